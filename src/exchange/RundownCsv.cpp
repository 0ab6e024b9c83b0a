/*
 * Reads and writes rundown rows as CSV. Writing takes the grid through Csv::record into UTF-8
 * bytes. Reading decodes the bytes by their byte-order mark, else as UTF-8, else as Latin-1, and
 * parses records with a guessed or given separator. The first non-blank record decides whether
 * columns are mapped by header names or by position, and each later record becomes a Row with its
 * times normalised and its skip and break markers read. rowContents then gives imported rows the
 * styles a document's rows would get.
 */
#include "exchange/RundownCsv.h"

#include "files/Csv.h"
#include "files/TextFile.h"
#include "rundown/RowKinds.h"
#include "timing/TimeText.h"

#include <QStringDecoder>

#include <algorithm>

namespace RundownCsv {

namespace {
using namespace RundownColumns;

// Names a header field may give each column, compared without case and surrounding blanks.
struct ColumnName {
    const char* name;
    int column;
};
// Several names may map to one column; a header that names a column twice feeds it from the first
// such field.
constexpr ColumnName kNames[] = {
    {"pg", PG},
    {"page", PG},
    {"page no", PG},
    {"page number", PG},
    {"slug", Slug},
    {"story", Slug},
    {"title", Slug},
    {"item", Slug},
    {"s", S},
    {"script", S},
    {"v", V},
    {"writer", Writer},
    {"author", Writer},
    {"reporter", Writer},
    {"video", Video},
    {"audio", Audio},
    {"sound", Audio},
    {"graphics", Graphics},
    {"gfx", Graphics},
    {"time", Time},
    {"duration", Time},
    {"dur", Time},
    {"length", Time},
    {"trt", TRT},
    {"running", TRT},
    {"running time", TRT},
    {"skip", Marker},
    {"skipped", Marker},
    {"*skip", Marker},
    {"back", Back},
    {"back time", Back},
    {"backtime", Back},
};

bool isSkipValue(QStringView text) {
    const QStringView t = text.trimmed();
    // The test trims and ignores case, so " YES " marks a row skipped.
    for (const char* yes : {"*skip", "skip", "skipped", "x", "yes", "true", "1"})
        if (t.compare(QLatin1String(yes), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool blankRecord(const QStringList& record) {
    return std::all_of(record.begin(), record.end(), [](const QString& f) { return f.trimmed().isEmpty(); });
}

// Which field feeds each column (-1: none). A first record is a header when at least two of its fields
// name columns and they are at least half of its non-blank fields: a row of a rundown rarely does that.
bool headerMapping(const QStringList& first, std::array<int, Count + 1>* fieldOf) {
    // Index 0 is never used, since columns count from 1.
    fieldOf->fill(-1);
    int named = 0, nonBlank = 0;
    for (qsizetype k = 0; k < first.size(); ++k) {
        if (first[k].trimmed().isEmpty())
            continue;
        ++nonBlank;
        const int c = columnForName(first[k]);
        if (c > 0) {
            ++named;
            if ((*fieldOf)[size_t(c)] < 0)
                (*fieldOf)[size_t(c)] = int(k);
        }
    }
    // For example, "Page, Slug, Notes" has two names among three fields, and 4 >= 3, so it is a
    // header. "1, Slug, a, b, c" names only one column and is read as data.
    if (named >= 2 && named * 2 >= nonBlank)
        return true;
    // By position: column c comes from field c - 1, and index 0 stays -1.
    for (int c = 1; c <= Count; ++c)
        (*fieldOf)[size_t(c)] = c - 1;
    return false;
}

QString decodeText(const QByteArray& bytes) {
    // "Unicode text" from a spreadsheet is UTF-16 with its byte-order mark.
    const std::optional<QStringConverter::Encoding> marked = QStringConverter::encodingForData(bytes);
    // A UTF-8 byte-order mark goes down the UTF-8 path below, which strips it as well.
    if (marked && *marked != QStringConverter::Utf8) {
        QStringDecoder decoder(*marked, QStringDecoder::Flag::Stateless);
        QString text = decoder.decode(bytes);
        if (text.startsWith(QChar(0xFEFF)))
            text.remove(0, 1);
        return text;
    }
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    // Latin-1 maps every byte to a character, so this fallback cannot fail.
    if (utf8.hasError()) // a sheet saved in a Windows code page: its letters are Latin-1's mostly
        text = QString::fromLatin1(bytes);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}
} // namespace

int columnForName(QStringView name) {
    // simplified also collapses inner runs of blanks, so "Page   No" matches "page no".
    const QString key = name.toString().simplified().toLower();
    for (const ColumnName& n : kNames)
        if (key == QLatin1String(n.name))
            return n.column;
    return 0;
}

QString importedTime(QStringView text) {
    QStringView t = text.trimmed();
    if (t.isEmpty())
        return QString();
    // A duration kept in a sheet as a time of day shows as "12:01:30 AM" in English.
    int meridiem = -1;
    // The size check leaves at least one character before the " AM" or " PM".
    if (t.size() > 3 && (t.endsWith(QLatin1String(" AM"), Qt::CaseInsensitive) ||
                         t.endsWith(QLatin1String(" PM"), Qt::CaseInsensitive))) {
        // The hour is first taken modulo 12, then PM adds 12 and AM adds nothing. For example,
        // "12:01:30 AM" becomes hour 0, which is 90 seconds and gives "1:30".
        meridiem = t.at(t.size() - 2).toUpper() == u'P' ? 12 : 0;
        t = t.chopped(3).trimmed();
    }
    // H:MM:SS, as a sheet shows a longer time: the Time column counts minutes and seconds.
    const QList<QStringView> parts = t.split(u':');
    const auto digits = [](QStringView p) {
        // Allowing at most six digits per part keeps the sum far inside qint64.
        return !p.isEmpty() && p.size() <= 6 && std::all_of(p.begin(), p.end(), [](QChar c) { return c.isDigit(); });
    };
    if (parts.size() == 3 && digits(parts[0]) && digits(parts[1]) && digits(parts[2])) {
        qint64 hours = parts[0].toLongLong();
        if (meridiem >= 0)
            hours = hours % 12 + meridiem;
        const qint64 seconds = hours * 3600 + parts[1].toLongLong() * 60 + parts[2].toLongLong();
        // Minutes are not capped at 60: "1:05:00" is 3900 seconds and is stored as "65:00".
        return QString::number(seconds / 60) + u':' + QString::number(seconds % 60).rightJustified(2, u'0');
    }
    // What the editor refuses (a seconds part of 60 or more) is kept as written rather than lost.
    return TimeText::typedTime(t).value_or(t.toString());
}

QByteArray encode(const StyleGrid& grid, WriteOptions options) {
    const int cols = grid.Cols();
    QStringList fields;
    for (int x = 1; x <= cols; ++x) {
        const QString name = grid.Column(x).header.text;
        // Only the marker column's blank header is given a name; any other blank header stays
        // blank.
        fields << (name.isEmpty() && x == Marker ? kSkipColumnName : name);
    }
    QString out;
    out.reserve(qsizetype(grid.Rows() + 1) * cols * 10);
    if (options.byteOrderMark)
        out += QChar(0xFEFF);
    out += Csv::record(fields);
    for (int y = 1; y <= grid.Rows(); ++y) {
        for (int x = 1; x <= cols; ++x) {
            QString text = grid.cellTextView(x, y).toString();
            if (x == TRT || x == Back)
                text = text.trimmed();
            // The same field list is reused for every record and always holds cols entries, one
            // per column.
            fields[x - 1] = std::move(text);
        }
        out += Csv::record(fields);
    }
    return out.toUtf8();
}

bool writeFile(const QString& path, const StyleGrid& grid, WriteOptions options, QString* error) {
    return TextFile::write(path, encode(grid, options), error);
}

bool decode(const QByteArray& bytes, Imported* out, QString* error) {
    const QString text = decodeText(bytes);
    return decodeText(text, Csv::guessSeparator(text), out, error);
}

bool decodeText(QStringView text, QChar separator, Imported* out, QString* error) {
    out->rows.clear();
    out->header = false;
    QList<QStringList> records;
    // One record more than the rows allowed: a header line may come first.
    if (!Csv::parse(text, separator, &records, qsizetype(kMaxRows) + 1)) {
        if (error)
            *error = QStringLiteral("It has more than %1 rows.").arg(kMaxRows);
        return false;
    }
    qsizetype first = 0;
    // Leading blank records are passed over, so the header test looks at the first record that has
    // text.
    while (first < records.size() && blankRecord(records[first]))
        ++first;
    std::array<int, Count + 1> fieldOf;
    if (first < records.size()) {
        out->header = headerMapping(records[first], &fieldOf);
        if (out->header)
            ++first;
    }
    const auto fieldText = [](const QStringList& record, int k) {
        // A field the record lacks, or a column that no header named, reads as empty.
        return k >= 0 && k < record.size() ? TextFile::oneLine(record[k]) : QString();
    };
    out->rows.reserve(size_t(records.size() - first));
    for (qsizetype r = first; r < records.size(); ++r) {
        const QStringList& record = records[r];
        if (blankRecord(record))
            continue;
        // The check runs before each new row, so exactly kMaxRows rows are allowed and one more
        // fails.
        if (out->rows.size() == size_t(kMaxRows)) {
            if (error)
                *error = QStringLiteral("It has more than %1 rows.").arg(kMaxRows);
            return false;
        }
        Row row;
        // record.first() exists here, because a blank record, including one with no fields at all,
        // was skipped above.
        if (RowKinds::isBreakText(QStringView(record.first()).trimmed())) {
            row[PG - 1] = RowKinds::kBreak;
            // The slug follows the marker when the marker stands in the Slug field.
            const int slug = fieldOf[Slug] > 0 ? fieldOf[Slug] : 1;
            row[Slug - 1] = fieldText(record, slug).trimmed();
            out->rows.push_back(std::move(row));
            continue;
        }
        for (int c = 1; c <= Count; ++c) {
            if (c == TRT || c == Back)
                continue;
            const QString t = fieldText(record, fieldOf[size_t(c)]);
            if (c == Time)
                row[c - 1] = importedTime(t);
            else if (c == Marker)
                row[c - 1] = isSkipValue(t) ? RowKinds::kSkip : QString();
            else if (c == PG || c == S || c == V)
                row[c - 1] = t.trimmed();
            else
                row[c - 1] = t;
        }
        out->rows.push_back(std::move(row));
    }
    return true;
}

bool readFile(const QString& path, Imported* out, QString* error) {
    QByteArray bytes;
    if (!TextFile::read(path, kMaxBytes, &bytes, error))
        return false;
    return decode(bytes, out, error);
}

std::vector<StyleGridRowContents> rowContents(const std::vector<Row>& rows, const RowLooks& looks) {
    std::vector<StyleGridRowContents> out;
    out.reserve(rows.size());
    for (const Row& texts : rows) {
        StyleGridRowContents row;
        row.texts.resize(size_t(Count));
        row.looks.resize(size_t(Count));
        for (int x = 1; x <= Count; ++x)
            row.texts[size_t(x - 1)].assign(texts[size_t(x - 1)]);
        // PG keeps the default look, and every later column gets the item style.
        for (int x = PG + 1; x <= Count; ++x)
            row.looks[size_t(x - 1)].style = looks.styles.mystyle;
        const bool isBreak = RowKinds::isBreakText(texts[PG - 1]);
        const bool skipped = RowKinds::isSkipText(texts[Marker - 1]);
        if (isBreak) {
            row.looks[PG - 1].style = looks.styles.breakstyle;
            row.looks[Slug - 1].style = looks.styles.breakstyle;
            row.looks[Slug - 1].colSpan = BreakBarSpan;
        }
        // Skipping wins over both the tracker styles and a break's styles: every cell, PG
        // included, takes the skip style.
        if (skipped) {
            for (StyleGridCellLook& look : row.looks)
                look.style = looks.styles.skipstyle;
        } else if (looks.trackerStyle) {
            row.looks[S - 1].style = looks.trackerStyle(texts[S - 1]);
            row.looks[V - 1].style = looks.trackerStyle(texts[V - 1]);
        }
        // The three time columns get the same right and top indents, whatever the row's kind.
        for (int x : {Time, TRT, Back}) {
            row.looks[size_t(x - 1)].rightIndent = 3;
            row.looks[size_t(x - 1)].topIndent = 3;
        }
        out.push_back(std::move(row));
    }
    return out;
}

} // namespace RundownCsv
