/*
 * Turns show and row settings into "key=value" field lists and back. ExtraFields does the encoding
 * and lookup, and ShowSettings and RowExtras build on it through the range-checked number()
 * reader. Writing puts known keys first, in a fixed order, and then the unread fields. Reading
 * takes the first field for each known key and keeps every other field unchanged in otherFields.
 */
#include "rundown/ShowSettings.h"

#include <QByteArray>
#include <QUrl>

namespace ExtraFields {

QString field(const QString& key, const QString& value) {
    // Characters other than the unreserved ones and " :/-+" are percent-encoded, so "a=b\tc"
    // becomes "a%3Db%09c" and a value never holds a TAB or a line end. The key is written as
    // given.
    return key + QLatin1Char('=') + QString::fromLatin1(QUrl::toPercentEncoding(value, " :/-+"));
}

std::optional<QString> value(const QStringList& fields, QStringView key) {
    for (const QString& f : fields) {
        const qsizetype eq = f.indexOf(QLatin1Char('='));
        // The first field with the key wins over any later duplicates. A field that starts with
        // '=' has no key and never matches.
        if (eq > 0 && QStringView(f).left(eq) == key)
            return QUrl::fromPercentEncoding(f.mid(eq + 1).toUtf8());
    }
    return std::nullopt;
}

QStringList unknown(const QStringList& fields, const QStringList& known) {
    QStringList rest;
    for (const QString& f : fields) {
        if (f.isEmpty())
            continue;
        const qsizetype eq = f.indexOf(QLatin1Char('='));
        // Empty fields are dropped. A field with no '=', or with nothing before it, counts as
        // unknown and is kept.
        if (eq <= 0 || !known.contains(f.left(eq)))
            rest.append(f);
    }
    return rest;
}

} // namespace ExtraFields

namespace {
const QString kShow = QStringLiteral("show");
const QString kDate = QStringLiteral("date");
const QString kStart = QStringLiteral("start");
const QString kLength = QStringLiteral("length");
const QString kBudget = QStringLiteral("budget");
const QString kOnAir = QStringLiteral("onair");
const QString kOffAir = QStringLiteral("offair");

// A whole number within [low, high], or nothing: a value from a file is never trusted.
std::optional<qint64> number(const QStringList& fields, const QString& key, qint64 low, qint64 high) {
    const auto text = ExtraFields::value(fields, key);
    if (!text)
        return std::nullopt;
    bool ok = false;
    const qint64 v = text->toLongLong(&ok);
    // A value that is not a whole number, or that is out of range, reads as absent, so the setting
    // keeps its default.
    if (!ok || v < low || v > high)
        return std::nullopt;
    return v;
}
// One week in seconds (604800), the cap on any length or budget. kMaxMoment caps epoch seconds at
// 2^40.
constexpr qint64 kMaxDuration = 7 * 86400;
constexpr qint64 kMaxMoment = qint64(1) << 40;
} // namespace

bool ShowSettings::isEmpty() const {
    return name.isEmpty() && !airDate.isValid() && !start && !length && !firstBlockBudget && otherFields.isEmpty();
}

std::optional<QDateTime> ShowSettings::plannedStart(const QDateTime& near) const {
    if (!start)
        return std::nullopt;
    const QTime time = QTime(0, 0).addSecs(*start);
    if (airDate.isValid())
        return QDateTime(airDate, time);
    QDateTime best;
    // Yesterday, today and tomorrow are tried in that order, and the strict < lets the earlier day
    // win a tie. With a 23:30 start and near at 00:15, yesterday's 23:30 is 45 minutes away
    // against 23h15 for today's, so yesterday is chosen.
    for (int day : {-1, 0, 1}) {
        const QDateTime candidate(near.date().addDays(day), time);
        if (!best.isValid() || qAbs(candidate.secsTo(near)) < qAbs(best.secsTo(near)))
            best = candidate;
    }
    return best;
}

QStringList ShowSettings::toFields() const {
    QStringList f;
    if (!name.isEmpty())
        f << ExtraFields::field(kShow, name);
    if (airDate.isValid())
        f << ExtraFields::field(kDate, airDate.toString(Qt::ISODate));
    if (start)
        f << ExtraFields::field(kStart, QString::number(*start));
    if (length)
        f << ExtraFields::field(kLength, QString::number(*length));
    if (firstBlockBudget)
        f << ExtraFields::field(kBudget, QString::number(*firstBlockBudget));
    // otherFields go after the known keys, so a read followed by a write keeps the unread fields
    // in their original order.
    return f + otherFields;
}

ShowSettings ShowSettings::fromFields(const QStringList& fields) {
    ShowSettings s;
    s.name = ExtraFields::value(fields, kShow).value_or(QString());
    s.airDate = QDate::fromString(ExtraFields::value(fields, kDate).value_or(QString()), Qt::ISODate);
    // Start is a time of day, 0..86399 seconds. A value like 86400 leaves start unset.
    if (const auto v = number(fields, kStart, 0, 86399))
        s.start = int(*v);
    if (const auto v = number(fields, kLength, 0, kMaxDuration))
        s.length = qint32(*v);
    if (const auto v = number(fields, kBudget, 0, kMaxDuration))
        s.firstBlockBudget = qint32(*v);
    // Known keys are never kept in otherFields, so a known key with a rejected value is dropped on
    // the next write.
    s.otherFields = ExtraFields::unknown(fields, {kShow, kDate, kStart, kLength, kBudget});
    return s;
}

QStringList RowExtras::toFields() const {
    QStringList f;
    if (onAir)
        f << ExtraFields::field(kOnAir, QString::number(*onAir));
    if (offAir)
        f << ExtraFields::field(kOffAir, QString::number(*offAir));
    if (budget)
        f << ExtraFields::field(kBudget, QString::number(*budget));
    return f + otherFields;
}

RowExtras RowExtras::fromFields(const QStringList& fields) {
    RowExtras r;
    r.onAir = number(fields, kOnAir, 0, kMaxMoment);
    r.offAir = number(fields, kOffAir, 0, kMaxMoment);
    if (const auto v = number(fields, kBudget, 0, kMaxDuration))
        r.budget = qint32(*v);
    // "budget" is also a show key, but it is read here on its own from the row's fields.
    r.otherFields = ExtraFields::unknown(fields, {kOnAir, kOffAir, kBudget});
    return r;
}
