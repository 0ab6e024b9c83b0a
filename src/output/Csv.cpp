/*
 * Writes RFC 4180 text. field quotes a value only when it holds a comma, double quote, CR or LF;
 * record joins fields with commas and ends the line; table simply concatenates records.
 */
#include "output/Csv.h"

namespace Csv {

QString field(const QString& text) {
    const bool quote = text.contains(QLatin1Char(',')) || text.contains(QLatin1Char('"')) ||
                       text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'));
    if (!quote)
        return text;
    QString out = text;
    // Quotes are doubled before the value is wrapped, so a"b becomes "a""b".
    out.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + out + QLatin1Char('"');
}

QString record(const QStringList& fields) {
    QString line;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            line += QLatin1Char(',');
        line += field(fields[i]);
    }
    return line + QLatin1String("\r\n");
}

QString table(const QList<QStringList>& records) {
    QString out;
    for (const QStringList& r : records)
        out += record(r);
    return out;
}

} // namespace Csv
