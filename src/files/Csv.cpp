/*
 * Writes and reads comma-separated text. field quotes a value only when it must, and record and
 * table join fields and records, ending every record with CR LF. parse reads such text back
 * leniently with any one-character separator, and guessSeparator judges from the first line alone.
 */
#include "files/Csv.h"

namespace Csv {

QString field(const QString& text) {
    // Only comma, quote, CR and LF cause quoting: a"b is written as "a""b", while a;b stays bare.
    const bool quote = text.contains(QLatin1Char(',')) || text.contains(QLatin1Char('"')) ||
                       text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'));
    if (!quote)
        return text;
    QString out = text;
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
    // Every record ends with CR LF, the last one too, and an empty list gives just CR LF.
    return line + QLatin1String("\r\n");
}

QString table(const QList<QStringList>& records) {
    QString out;
    for (const QStringList& r : records)
        out += record(r);
    return out;
}

bool parse(QStringView text, QChar separator, QList<QStringList>* out, qsizetype maxRecords, qsizetype maxFields) {
    out->clear();
    const qsizetype n = text.size();
    const char16_t sep = separator.unicode();
    qsizetype i = 0;
    QStringList record;
    QString value;
    // Every pass of the loop consumes at least one character, so no input can make it spin.
    while (i < n) {
        value.clear();
        // Inside quotes a doubled quote stands for one, so "a""b",c reads as a"b and c.
        if (text[i] == u'"') {
            ++i;
            for (;;) {
                const qsizetype q = text.indexOf(u'"', i);
                if (q < 0) { // never closed: the rest of the text is the field
                    value += text.mid(i);
                    i = n;
                    break;
                }
                value += text.mid(i, q - i);
                i = q + 1;
                if (i < n && text[i] == u'"') {
                    value += u'"';
                    ++i;
                    continue;
                }
                break;
            }
        }
        // The unquoted field, or whatever follows a closing quote, up to the separator or the line end.
        const qsizetype start = i;
        while (i < n && text[i] != sep && text[i] != u'\r' && text[i] != u'\n')
            ++i;
        value += text.mid(start, i - start);
        // Fields past maxFields are still read through, so the next record starts at the right
        // place; they are just not kept.
        if (record.size() < maxFields)
            record.append(value);
        if (i < n && text[i] == sep) {
            ++i;
            // For example "a," gives the fields "a" and "". A separator before a line end needs no
            // special case: the next pass reads the empty field itself.
            if (i == n && record.size() < maxFields) // a separator at the very end leaves one empty field
                record.append(QString());
            continue;
        }
        if (i < n && text[i] == u'\r') {
            ++i;
            if (i < n && text[i] == u'\n')
                ++i;
        } else if (i < n && text[i] == u'\n') {
            ++i;
        }
        // The test comes before the append, so out never holds more than maxRecords records.
        if (out->size() == maxRecords)
            return false;
        out->append(std::move(record));
        record = QStringList();
    }
    // A final record with no line end after it is kept here. Text ending in a line end leaves
    // record empty, so no extra record is added.
    if (!record.isEmpty()) {
        if (out->size() == maxRecords)
            return false;
        out->append(std::move(record));
    }
    return true;
}

QChar guessSeparator(QStringView text) {
    qsizetype commas = 0, semicolons = 0, tabs = 0;
    bool quoted = false;
    for (const QChar c : text) {
        // The flag flips at every quote, so a doubled quote inside a quoted field leaves it
        // unchanged.
        if (c == u'"')
            quoted = !quoted;
        else if (quoted)
            continue;
        else if (c == u'\r' || c == u'\n')
            break;
        else if (c == u',')
            ++commas;
        else if (c == u';')
            ++semicolons;
        else if (c == u'\t')
            ++tabs;
    }
    // With no comma, TAB wins a tie: "a;b\tc" gives TAB.
    if (commas > 0 || (semicolons == 0 && tabs == 0))
        return u',';
    return tabs >= semicolons ? QChar(u'\t') : QChar(u';');
}

} // namespace Csv
