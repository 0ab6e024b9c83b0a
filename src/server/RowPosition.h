#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

// Sortable keys that keep the rows of a shared rundown in order. A key is a string of base-36 digits
// compared byte by byte (the column is collated "C"), never ending in "0", so there is always room
// for another key between two neighbours: inserting a row writes one key and renumbers nothing.
namespace RowPosition {
// A key after `low` and before `high`; an empty `low` is the top, an empty `high` the end.
// Requires low < high when both are given.
QString between(QStringView low, QStringView high);
// `count` keys between `low` and `high`, ascending, spread evenly so they stay short (a few characters
// for thousands of rows).
QStringList spread(const QString& low, const QString& high, int count);
} // namespace RowPosition
