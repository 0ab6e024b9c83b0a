/*
 * Tests conversion between rundown rows and CSV. decode turns CSV bytes into twelve-column rows,
 * finding columns by header name or, when no header is recognised, by position, and reports
 * whether it saw a header. encode writes a header line and every grid row, including the computed
 * TRT and Back. The helpers flatten rows into '|'-joined strings so whole tables compare as string
 * lists. roundTrip feeds encode's output back to decode, and looksAsRead checks that rowContents
 * styles imported rows as the grid styles the same rows.
 */
#include "exchange/RundownCsv.h"
#include "rundown/RundownColumns.h"
#include "support/TestSupport.h"

#include <QTest>

namespace {
// Joins one row's cells with '|' so a row compares as a single string.
QString joined(const RundownCsv::Row& row) {
    return QStringList(row.begin(), row.end()).join(u'|');
}
QStringList joined(const RundownCsv::Imported& imported) {
    QStringList out;
    for (const RundownCsv::Row& r : imported.rows)
        out << joined(r);
    return out;
}
} // namespace

// A rundown to CSV and back: what a spreadsheet writes becomes rows, columns found by name or place.
class TstCsvImport : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void decode_data();
    void decode();
    void encode();
    void roundTrip();
    void bounds();
    void looksAsRead();
};

void TstCsvImport::decode_data() {
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<bool>("header");
    QTest::addColumn<QStringList>("rows"); // columns 1..12 joined by '|'
    // decode drops TRT and Back whatever the file holds, so columns 10 and 12 are empty in every
    // expectation. The Break row keeps only its marker and slug.
    QTest::newRow("own header, break, skip, TRT and Back dropped")
        << QByteArray("PG,Slug,S,V,Writer,Video,Audio,Graphics,Time,TRT,Skip,Back\r\n"
                      "A1,Open,n,d,Ann,VO,SOT,OTS,0:30,0:30 ,,59:30\r\n"
                      "Break,Break One,,,,,,,,,,\r\n"
                      "B1,Gone,w,,,,,,1:00,,*SKIP,\r\n")
        << true
        << QStringList{"A1|Open|n|d|Ann|VO|SOT|OTS|0:30|||", "Break|Break One||||||||||",
                       "B1|Gone|w||||||1:00||*SKIP|"};
    // Header names are trimmed and matched without case, and Notes matches no column and is
    // ignored. In Skipped, x becomes *SKIP while no and an empty value do not. Durations: 90 and
    // 0:01:30 both give 1:30, 1:02:03 gives 62:03, 1:75 is kept as written, 12:00:45 AM gives
    // 0:45, and 01:00:00 pm is thirteen hours, 780:00.
    QTest::newRow("aliases in any order and case, durations normalised")
        << QByteArray("DURATION, story ,Page,Skipped,Notes\n90,Fire,3,x,ignored\n0:01:30,Rain,4,,\n"
                      "1:02:03,Long,5,no,\n1:75,Odd,6,,\n12:00:45 AM,Night,7,,\n01:00:00 pm,Noon,8,,\n")
        << true << QStringList{"3|Fire|||||||1:30||*SKIP|", "4|Rain|||||||1:30|||",  "5|Long|||||||62:03|||",
                               "6|Odd|||||||1:75|||",       "7|Night|||||||0:45|||", "8|Noon|||||||780:00|||"};
    // Without a header the fields go by position: 45 reads as 0:45, 9:99 in TRT and 1:00 in Back
    // are dropped, and the lower-case break row is written as Break.
    QTest::newRow("no header: by position, TRT and Back dropped")
        << QByteArray("1,Open,N,,Ann,,,,45,9:99,,1:00\nbreak,Second block\n") << false
        << QStringList{"1|Open|N||Ann||||0:45|||", "Break|Second block||||||||||"};
    // With no PG column the item's PG stays empty, yet a BREAK in the first field still marks a
    // break row.
    QTest::newRow("a break under a header without PG takes its slug from the next field")
        << QByteArray("Slug,Time\nOpen,0:30\nBREAK,Block B\n") << true
        << QStringList{"|Open|||||||0:30|||", "Break|Block B||||||||||"};
    // The empty line, the ",," record and the " , " record carry no text and give no rows, and the
    // header is found on the record after them.
    QTest::newRow("blank records passed over, line breaks and TABs in fields become spaces")
        << QByteArray("\n,,\nSlug,Video\n\n\"two\nlines\",\"a\tb\"\n , \n") << true
        << QStringList{"|two lines||||a b||||||"};
    QTest::newRow("byte-order mark and semicolons")
        << QByteArray("\xef\xbb\xbfPG;Slug;Time\n1;\"a;b\";2:00\n") << true << QStringList{"1|a;b|||||||2:00|||"};
    // The explicit length 30 keeps the NUL bytes of the UTF-16 text, which would otherwise end the
    // literal. The 90 in Time becomes 1:30.
    QTest::newRow("UTF-16 with TABs") << QByteArray("\xff\xfeS\0l\0u\0g\0\t\0T\0i\0m\0e\0\n\0\xe9\0\t\0\x39\0\x30\0",
                                                    30)
                                      << true << QStringList{QString::fromUtf8("|é|||||||1:30|||")};
    // Bytes that are not valid UTF-8 are read as Latin-1.
    QTest::newRow("Latin-1 bytes") << QByteArray("Slug,Writer\nM\xe9t\xe9o,Zo\xeb\n") << true
                                   << QStringList{QString::fromUtf8("|Météo|||Zoë|||||||")};
    // Only Video matches a column name here, so this line is read as data and 1 goes to PG.
    QTest::newRow("one named field is not a header")
        << QByteArray("1,Video\n") << false << QStringList{"1|Video||||||||||"};
    // The unclosed quote swallows the rest of the text, and every line end in it turns into a
    // space, including the last one.
    QTest::newRow("a malformed quote keeps the rest as one field")
        << QByteArray("Slug,Time\n\"Open,0:30\nNext,1:00\n") << true << QStringList{"|Open,0:30 Next,1:00 ||||||||||"};
}

void TstCsvImport::decode() {
    QFETCH(QByteArray, csv);
    QFETCH(bool, header);
    QFETCH(QStringList, rows);
    RundownCsv::Imported imported;
    QString error;
    QVERIFY2(RundownCsv::decode(csv, &imported, &error), qPrintable(error));
    QCOMPARE(imported.header, header);
    QCOMPARE(joined(imported), rows);
}

// The header line is written even though the grid has none. A field with a comma, quote or line
// end is quoted, with inner quotes doubled. TRT is written without the grid's trailing space. Back
// 59:30 is 60:00 minus the 0:30 total, since the skipped row does not count.
void TstCsvImport::encode() {
    DocFixture f;
    f.addRows({"1|Fire, \"big\" one|n||Ann||||0:30", "Break|Block B", "2|Two\nlines|||||||1:00||*SKIP"});
    f.doc->additup(1);
    const QByteArray header = "PG,Slug,S,V,Writer,Video,Audio,Graphics,Time,TRT,Skip,Back\r\n";
    const QByteArray rows = "1,\"Fire, \"\"big\"\" one\",n,,Ann,,,,0:30,0:30,,59:30\r\n"
                            "Break,Block B,,,,,,,,,,\r\n"
                            "2,\"Two\nlines\",,,,,,,1:00,,*SKIP,\r\n";
    QCOMPARE(RundownCsv::encode(f.grid()), header + rows);
    // The {true} option changes nothing but a UTF-8 byte-order mark in front.
    QCOMPARE(RundownCsv::encode(f.grid(), {true}), "\xef\xbb\xbf" + header + rows);
}

// The encoded text starts with a byte-order mark and decode still finds its header. The inputs
// leave TRT and Back empty, as decode does.
void TstCsvImport::roundTrip() {
    DocFixture f;
    const QStringList rows{"A1|Open|n|d|Ann|VO|SOT|OTS|0:30", "Break|Break One", "B1|Gone|w|n|Bob|||GFX, 2|1:00||*SKIP",
                           QString::fromUtf8("B2|Météo \"live\"|p||Cid|||||||"), "B3|Late|||||||12:05"};
    f.addRows(rows);
    f.doc->additup(1);
    RundownCsv::Imported imported;
    QVERIFY(RundownCsv::decode(RundownCsv::encode(f.grid(), {true}), &imported));
    QVERIFY(imported.header);
    QStringList expected;
    for (const QString& r : rows) {
        QStringList fields = r.split(u'|');
        // Inputs shorter than twelve fields are padded with empties to match decode's full-width
        // rows.
        while (fields.size() < RundownColumns::Count)
            fields << QString();
        expected << fields.join(u'|');
    }
    QCOMPARE(joined(imported), expected);
}

void TstCsvImport::bounds() {
    RundownCsv::Imported imported;
    QString error;
    const QByteArray header = "Slug,Time\n";
    QByteArray rows;
    // Exactly kMaxRows data rows are accepted; one more makes decode fail with an error that names
    // the limit.
    for (int i = 0; i < RundownCsv::kMaxRows; ++i)
        rows += "a,1\n";
    QVERIFY(RundownCsv::decode(header + rows, &imported, &error));
    QCOMPARE(imported.rows.size(), size_t(RundownCsv::kMaxRows));
    QVERIFY(!RundownCsv::decode(header + rows + "b,2\n", &imported, &error));
    QVERIFY(error.contains(QString::number(RundownCsv::kMaxRows)));

    // A file too large is refused before it is read.
    QTemporaryDir dir;
    const QString big = dir.filePath(QStringLiteral("big.csv"));
    QFile file(big);
    // resize makes the file one byte over kMaxBytes without writing content. readFile refuses it
    // by size, and it also refuses a path that does not exist.
    QVERIFY(file.open(QIODevice::WriteOnly) && file.resize(RundownCsv::kMaxBytes + 1));
    file.close();
    QVERIFY(!RundownCsv::readFile(big, &imported, &error));
    QVERIFY(!RundownCsv::readFile(dir.filePath(QStringLiteral("none.csv")), &imported, &error));
}

// Imported rows look as the same rows read from a document: break bar, grey skipped rows, trackers.
void TstCsvImport::looksAsRead() {
    DocFixture f;
    const QStringList rows{"1|Open|n|d||||||||", "Break|Block B||||||||||", "2|Gone|w|n||||||||*SKIP|",
                           "3|Plain|N|x||||||||"};
    f.addRows(rows);
    std::vector<RundownCsv::Row> imported;
    for (const QString& r : rows) {
        const QStringList fields = r.split(u'|');
        RundownCsv::Row row;
        // QStringList::value returns an empty string past the end, so short inputs fill their
        // remaining columns with empties.
        for (int x = 0; x < RundownColumns::Count; ++x)
            row[size_t(x)] = fields.value(x);
        imported.push_back(row);
    }
    const Globals& g = f.doc->globals();
    RundownDocument& doc = *f.doc;
    const std::vector<StyleGridRowContents> contents =
        RundownCsv::rowContents(imported, {{g.mystyle(), g.breakstyle(), g.skipstyle()},
                                           [&doc](const QString& s) { return doc.styleForState(s); }});
    QCOMPARE(contents.size(), size_t(rows.size()));
    // Grid rows and columns count from 1 and the vectors from 0, hence the y - 1 and x - 1. Styles
    // are compared with ==, and a failure message names the cell.
    for (int y = 1; y <= f.grid().Rows(); ++y) {
        const StyleGridRowContents read = f.grid().rowContents(y);
        for (int x = 1; x <= RundownColumns::Count; ++x) {
            QCOMPARE(contents[size_t(y - 1)].texts[size_t(x - 1)].view(), read.texts[size_t(x - 1)].view());
            QVERIFY2(contents[size_t(y - 1)].looks[size_t(x - 1)].style == read.looks[size_t(x - 1)].style,
                     qPrintable(QStringLiteral("row %1 column %2").arg(y).arg(x)));
            QCOMPARE(contents[size_t(y - 1)].looks[size_t(x - 1)].colSpan, read.looks[size_t(x - 1)].colSpan);
        }
    }
}

QTEST_GUILESS_MAIN(TstCsvImport)
#include "tst_csvimport.moc"
