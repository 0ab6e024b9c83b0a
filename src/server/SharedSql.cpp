/*
 * Turns the grid's cells, extra fields and column widths into the TAB-joined texts kept on the
 * server, and back again. It also reads one row from a query that selected the columns rowColumns
 * names. rowColumns and readRow must agree on the column order: id, version, position, the cell
 * columns, extras, deleted.
 */
#include "server/SharedSql.h"

#include "rundown/RundownColumns.h"
#include "rundown/ShowSettings.h"

#include <QDate>
#include <QSqlQuery>

namespace SharedSql {

const QStringList& cellColumns() {
    static const QStringList columns = {
        QStringLiteral("page"),     QStringLiteral("slug"),  QStringLiteral("script"), QStringLiteral("vtrack"),
        QStringLiteral("writer"),   QStringLiteral("video"), QStringLiteral("audio"),  QStringLiteral("graphics"),
        QStringLiteral("duration"), QStringLiteral("trt"),   QStringLiteral("marker"), QStringLiteral("back")};
    return columns;
}

QString joinFields(const QStringList& fields) {
    // An empty list becomes an empty text rather than a null one, and an empty text splits back
    // into an empty list rather than into one empty field.
    return fields.isEmpty() ? QStringLiteral("") : fields.join(u'\t');
}
QStringList splitFields(const QString& text) {
    return text.isEmpty() ? QStringList() : text.split(u'\t');
}

QString joinWidths(const QList<qint32>& widths) {
    QStringList w;
    for (qint32 v : widths)
        w.append(QString::number(v));
    return joinFields(w);
}

QList<qint32> splitWidths(const QString& text) {
    QList<qint32> widths;
    // A field that is not a number reads as 0.
    for (const QString& w : splitFields(text))
        widths.append(w.toInt());
    return widths;
}

QVariant airDateOf(const QStringList& showFields) {
    const QDate d = ShowSettings::fromFields(showFields).airDate;
    // An invalid date gives a null QVariant of type QDate, so the driver binds a typed NULL.
    return d.isValid() ? QVariant(d) : QVariant(QMetaType::fromType<QDate>());
}

QStringList twelve(QStringList cells) {
    // Pads a short list with empty texts and then cuts off anything beyond RundownColumns::Count,
    // so the result always has exactly Count entries.
    while (cells.size() < RundownColumns::Count)
        cells.append(QString());
    cells.resize(RundownColumns::Count);
    return cells;
}

QString rowColumns() {
    return QStringLiteral("id, version, position, ") + cellColumns().join(u", ") + QStringLiteral(", extras, deleted");
}

SharedRow readRow(const QSqlQuery& q) {
    SharedRow row;
    row.id = q.value(0).toLongLong();
    row.version = q.value(1).toLongLong();
    row.position = q.value(2).toString();
    row.cells.reserve(RundownColumns::Count);
    for (int x = 0; x < RundownColumns::Count; ++x)
        row.cells.append(q.value(3 + x).toString());
    // extras follow the cells at index 3 + Count, and deleted comes right after them.
    row.extras = splitFields(q.value(3 + RundownColumns::Count).toString());
    row.deleted = q.value(4 + RundownColumns::Count).toBool();
    return row;
}

QString channelFor(qint64 rundownId) {
    return QStringLiteral("kestrel_rundown_%1").arg(rundownId);
}

} // namespace SharedSql
