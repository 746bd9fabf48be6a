#pragma once

#include <QString>

class TDM_frm;

// Opens `path` as the program's database and runs the start-up sweep on it,
// as at program start; the caller then runs the start-up sequence with a new
// login. False with the reason in *error when the file could not be opened
// (the data module is then closed).
bool reconnectDatabase(TDM_frm &dm, const QString &path, QString *error);
