#pragma once

#include <QString>
#include <functional>
#include <optional>

class QWidget;

// Opens the goods list as a chooser over `parent` and gives the chosen goods
// code, or nothing when the user closed it without choosing.
using GoodsChooser = std::function<std::optional<QString>(QWidget *parent)>;
