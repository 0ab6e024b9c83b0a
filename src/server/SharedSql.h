#pragma once

#include "server/SharedRundown.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class QSqlQuery;

// How rundowns and rows are spelled in the server's tables: the cell columns and the texts the lists
// are kept in. Shared by the schema, the reads and the writes.
namespace SharedSql {
// The cell columns of kestrel_rows, in the grid's column order.
const QStringList& cellColumns();

// Never a null text: the driver would bind it as NULL.
QString joinFields(const QStringList& fields);
QStringList splitFields(const QString& text);
QString joinWidths(const QList<qint32>& widths);
QList<qint32> splitWidths(const QString& text);
// The show's air date for the rundowns' list, or NULL.
QVariant airDateOf(const QStringList& showFields);
// Exactly the grid's number of cells.
QStringList twelve(QStringList cells);

// The columns a row is read with, and reading them back in that order.
QString rowColumns();
SharedRow readRow(const QSqlQuery& q);

// The notification channel of a rundown.
QString channelFor(qint64 rundownId);
} // namespace SharedSql
