#pragma once

#include <QString>
#include <QStringList>

// Comma-separated values as RFC 4180 has them: a field holding a comma, a double quote, CR or LF is
// enclosed in double quotes, with each double quote inside doubled; records end with CR LF.
namespace Csv {
QString field(const QString& text);
QString record(const QStringList& fields);
QString table(const QList<QStringList>& records);
} // namespace Csv
