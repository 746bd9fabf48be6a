#pragma once

#include <QString>

namespace HomeFolder {

// --home DIR, else $XDG_DATA_HOME/stationer (~/.local/share/stationer).
QString defaultPath();

// Where the shipped defaults are: share/stationer beside the installed
// program, else the source tree's resources/.
QString shippedDefaultsPath();

// A home folder that does not exist yet is created and filled from the
// shipped defaults and gets the demonstration shop (Data/SampleData.db); an
// existing one is left exactly as it is. Returns false
// with a reason when the folder cannot be made.
bool prepare(const QString &home, const QString &defaults, QString *error);

}
