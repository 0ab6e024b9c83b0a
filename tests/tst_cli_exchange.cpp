#include "files/DocumentFile.h"
#include "rundown/RundownColumns.h"
#include "support/CliRunner.h"
#include "support/TestSupport.h"

#include <QTemporaryDir>
#include <QTest>

// The command-line tool moves rundowns to and from spreadsheet files: export picks the format by the
// output's extension, import writes a document from a CSV.
namespace {
namespace C = RundownColumns;

// Reads the written document back with C::Count columns and joins each row's fields with '|' to
// match the expected lines. A failed read gives the single line "unreadable", so it shows up in
// the comparison.
QStringList documentRows(const QString& path) {
    DocumentFile::Contents contents;
    if (!DocumentFile::readFile(path, C::Count, &contents))
        return {QStringLiteral("unreadable")};
    QStringList rows;
    // Document rows are numbered from 1.
    for (qsizetype y = 1; y <= contents.rowCount(); ++y) {
        QStringList fields;
        for (int x = 1; x <= C::Count; ++x)
            fields << contents.field(y, x).toString();
        rows << fields.join(u'|');
    }
    return rows;
}
} // namespace

class TstCliExchange : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void exportByExtension_data();
    void exportByExtension();
    void import_data();
    void import();
    void failures_data();
    void failures();
};

// Each row names an output file and extra options; the written file must begin with the given
// bytes.
void TstCliExchange::exportByExtension_data() {
    QTest::addColumn<QString>("out");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QByteArray>("start");
    const QByteArray csv = "PG,Slug,S,V,Writer,Video,Audio,Graphics,Time,TRT,Skip,Back\r\n"
                           "A1,Open,n,N,Ann,VO,SOT,OTS,0:30,0:30,,54:10\r\n";
    QTest::newRow("csv") << "show.csv" << QStringList{} << csv;
    // The upper-case ".CSV" shows that the extension matches regardless of case, and --bom puts
    // the UTF-8 byte-order mark before the same text.
    QTest::newRow("csv with the byte-order mark") << "show.CSV" << QStringList{"--bom"} << "\xef\xbb\xbf" + csv;
    // Workbook formats are checked only by their leading bytes; the SpreadsheetML content itself
    // is covered by the export test.
    QTest::newRow("xlsx: a zip package") << "show.xlsx" << QStringList{} << QByteArray("PK\x03\x04");
    QTest::newRow("xls: the SpreadsheetML workbook") << "Test.xls" << QStringList{} << QByteArray("<?xml");
    QTest::newRow("any other: the same workbook") << "show.out" << QStringList{} << QByteArray("<?xml");
}

void TstCliExchange::exportByExtension() {
    QFETCH(QString, out);
    QFETCH(QStringList, options);
    QFETCH(QByteArray, start);
    QTemporaryDir dir;
    const QString path = dir.filePath(out);
    // The temporary folder also serves as the tool's configuration folder, so no user settings
    // reach the run.
    const CliRun r = runCli(QStringList{"export"} + options + QStringList{kSampleRundown, path}, dir.path());
    QCOMPARE(r.err, QByteArray());
    QCOMPARE(r.status, 0);
    // Readable as any new file of this user is, not private as a temporary file.
    QFile fresh(dir.filePath(QStringLiteral("fresh")));
    QVERIFY(fresh.open(QIODevice::WriteOnly));
    QCOMPARE(QFile::permissions(path), fresh.permissions());
    const QByteArray written = readAll(path);
    QVERIFY2(written.startsWith(start), written.left(80).constData());
    // Only CSV output is checked for content; the case-insensitive match also covers "show.CSV".
    if (out.endsWith(QLatin1String("csv"), Qt::CaseInsensitive)) {
        // A break row keeps its page and slug, and its other ten cells are empty.
        QVERIFY(written.contains("\r\nBreak,Break One,,,,,,,,,,\r\n"));
        // The last row ends with CRLF like the others, and the slug's non-ASCII characters are
        // written as UTF-8.
        QVERIFY(written.endsWith("B2,Weather \xc3\xa9t\xc3\xa9,p,,Cid,,,,3:05,5:50,,56:55\r\n"));
    }
}

void TstCliExchange::import_data() {
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<QStringList>("rows"); // the document's row lines, fields joined by '|'
    // Columns are matched by the header's names, with a quoted field holding a comma and doubled
    // quotes. The sheet's TRT of 9:99 is ignored. Duration 30 becomes 0:30, and TRT runs 0:30 then
    // 2:30. Back times step by the earlier row's length: 57:30 + 0:30 = 58:00.
    QTest::newRow("times recomputed, the sheet's pages kept")
        << QByteArray("Page,Story,Duration,TRT\r\n7,Open,30,9:99\r\nBreak,Block B\r\n8,\"Fire, \"\"big\"\"\",2:00,\r\n")
        << QStringList{"7|Open|||||||0:30|0:30 ||57:30", "Break|Block B||||||||||",
                       "8|Fire, \"big\"|||||||2:00|2:30 ||58:00"};
    // LF line endings are accepted too. A non-empty Skip cell marks the row *SKIP, and that row
    // gets no TRT and is left out of the totals. TRT goes 1:00 then 1:30, and the back time 58:30
    // + 1:00 = 59:30 passes over the skipped row.
    QTest::newRow("no pages: numbered as the program numbers them")
        << QByteArray("Slug,Time,Skip\nOne,1:00,\nTwo,1:00,x\nBreak,B\nThree,0:30,\n")
        << QStringList{"A1|One|||||||1:00|1:00 ||58:30", "A3|Two|||||||1:00||*SKIP|", "Break|B||||||||||",
                       "B1|Three|||||||0:30|1:30 ||59:30"};
    // A document with no rows reads back as one empty row.
    QTest::newRow("an empty file: a rundown with no rows") << QByteArray() << QStringList{QString(11, u'|')};
}

void TstCliExchange::import() {
    QFETCH(QByteArray, csv);
    QFETCH(QStringList, rows);
    QTemporaryDir dir;
    const QString in = dir.filePath(QStringLiteral("in.csv"));
    // writeFile stops the run if the input cannot be created, so a missing input never reaches the
    // tool.
    writeFile(in, csv);
    const QString out = dir.filePath(QStringLiteral("out.rdk"));
    const CliRun r = runCli({QStringLiteral("import"), in, out}, dir.path());
    QCOMPARE(r.err, QByteArray());
    QCOMPARE(r.status, 0);
    QCOMPARE(documentRows(out), rows);
}

void TstCliExchange::failures_data() {
    // Status 2 marks a usage error and status 1 a failure while working, as checked in failures().
    QTest::addColumn<QStringList>("args"); // {dir} is put in place; {dir}/in.csv exists
    QTest::addColumn<int>("status");
    QTest::newRow("import without the output") << QStringList{"import", "{dir}/in.csv"} << 2;
    QTest::newRow("import with an option") << QStringList{"import", "--fast", "{dir}/in.csv", "{dir}/out.rdk"} << 2;
    // --bom is a usage error with a workbook output, even though the same option is accepted for a
    // CSV.
    QTest::newRow("export --bom to a workbook") << QStringList{"export", "--bom", "{sample}", "{dir}/out.xlsx"} << 2;
    QTest::newRow("import of a missing file") << QStringList{"import", "{dir}/none.csv", "{dir}/out.rdk"} << 1;
    QTest::newRow("import of a folder") << QStringList{"import", "{dir}", "{dir}/out.rdk"} << 1;
    QTest::newRow("import into a missing folder") << QStringList{"import", "{dir}/in.csv", "{dir}/gone/out.rdk"} << 1;
    QTest::newRow("csv into a missing folder") << QStringList{"export", "{sample}", "{dir}/gone/out.csv"} << 1;
    QTest::newRow("xlsx into a missing folder") << QStringList{"export", "{sample}", "{dir}/gone/out.xlsx"} << 1;
    // folder.xlsx is a directory created by failures(), so the export's target exists but is not a
    // file.
    QTest::newRow("xlsx onto a folder") << QStringList{"export", "{sample}", "{dir}/folder.xlsx"} << 1;
}

void TstCliExchange::failures() {
    QFETCH(QStringList, args);
    QFETCH(int, status);
    QTemporaryDir dir;
    // A valid input exists for every row, so each failure comes from the arguments or the output
    // and not from a missing source.
    writeFile(dir.filePath(QStringLiteral("in.csv")), "Slug,Time\nOne,1:00\n");
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder.xlsx")));
    // Placeholders are replaced in place in the fetched copy of the arguments.
    for (QString& a : args) {
        a.replace(QLatin1String("{dir}"), dir.path());
        a.replace(QLatin1String("{sample}"), kSampleRundown);
    }
    const CliRun r = runCli(args, dir.path());
    QCOMPARE(r.status, status);
    // Usage errors print the usage text; other failures print exactly one line that starts with
    // the tool's name.
    if (status == 2) {
        QVERIFY(r.err.startsWith("usage:"));
    } else {
        QCOMPARE(r.err.count('\n'), 1);
        QVERIFY(r.err.startsWith("kestrel-rundown-cli: "));
    }
    // Nothing is left behind: no output, no partly written file.
    QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    // Sorting makes the comparison independent of the order in which the folder is listed.
    left.sort();
    // Only the two entries the test made remain, so a failed run created no output or temporary
    // file.
    QCOMPARE(left, (QStringList{"folder.xlsx", "in.csv"}));
}

QTEST_GUILESS_MAIN(TstCliExchange)
#include "tst_cli_exchange.moc"
