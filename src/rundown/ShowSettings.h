#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

// Fields a document keeps beyond the ones every reader knows: after the window's size on the window
// line, and after the twelfth cell on a row line. A reader that follows the plain rules stops at the
// fields it knows, so a document with these opens there with the same rows. Each field is
// "key=value", the value percent-encoded so that it never holds a TAB or a line end; fields with keys
// this version does not know are kept as they were read.
namespace ExtraFields {
QString field(const QString& key, const QString& value);
// The value of `key` among the fields, or nullopt.
std::optional<QString> value(const QStringList& fields, QStringView key);
// The fields whose key is not one of `known`.
QStringList unknown(const QStringList& fields, const QStringList& known);
} // namespace ExtraFields

// The rundown's own show: its name, air date, planned start (time of day) and length, and the budget of
// its first block (every other block keeps its budget on its break row). None of it is set in a new
// rundown, which then times against the preferences' show length, as a document without them does.
struct ShowSettings {
    QString name;
    QDate airDate;
    std::optional<int> start;     // seconds after midnight
    std::optional<qint32> length; // seconds; none: the preferences' show length
    std::optional<qint32> firstBlockBudget;
    QStringList otherFields; // fields of a later version, written back unchanged

    bool isEmpty() const;
    qint64 lengthOr(qint64 preference) const { return length ? *length : preference; }
    // The planned start as a moment, local time: on the air date; without one, on the day (of the
    // three around `near`) that puts it closest to `near`, so a show past midnight keeps last night's start.
    std::optional<QDateTime> plannedStart(const QDateTime& near) const;

    // The window line's fields after the size; none at all for empty settings.
    QStringList toFields() const;
    static ShowSettings fromFields(const QStringList& fields);

    bool operator==(const ShowSettings&) const = default;
};

// What a row keeps beyond its cells: when it went on air (and, for the show's last row, off air), and
// the budget of the block it starts.
struct RowExtras {
    std::optional<qint64> onAir;  // seconds since the epoch
    std::optional<qint64> offAir; // the show ended with this row
    std::optional<qint32> budget; // on a break row: the budget of its block, seconds
    QStringList otherFields;

    bool isEmpty() const { return !onAir && !offAir && !budget && otherFields.isEmpty(); }
    QStringList toFields() const;
    static RowExtras fromFields(const QStringList& fields);

    bool operator==(const RowExtras&) const = default;
};
