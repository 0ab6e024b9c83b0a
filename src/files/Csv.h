#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

// Comma-separated values as RFC 4180 has them: a field holding a comma, a double quote, CR or LF is
// enclosed in double quotes, with each double quote inside doubled; records end with CR LF.
namespace Csv {
// What a chooser of CSV files offers.
inline QStringList chooserFilters() {
    return {QStringLiteral("CSV files (*.csv)"), QStringLiteral("All files (*)")};
}
QString field(const QString& text);
QString record(const QStringList& fields);
QString table(const QList<QStringList>& records);

// The records of a text, read leniently: records may end with CR LF, LF or CR; a quoted field may hold
// separators and line ends; a quote inside an unquoted field, or text after a closing quote, is kept as
// it stands; a quote never closed runs to the end of the text. A line end after the last record adds no
// empty record. Fields past `maxFields` in a record are dropped. Reading stops, returning false, once
// more than `maxRecords` records have been found; `out` then holds the first `maxRecords`.
bool parse(QStringView text, QChar separator, QList<QStringList>* out, qsizetype maxRecords, qsizetype maxFields = 256);

// The separator a text written by a spreadsheet most likely uses: comma, unless its first line has
// none outside quotes and does have semicolons (the comma is a decimal mark there) or TABs.
QChar guessSeparator(QStringView text);
} // namespace Csv
