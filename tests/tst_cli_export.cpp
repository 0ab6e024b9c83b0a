/*
 * Tests the command-line export to the SpreadsheetML workbook by running the tool and parsing its
 * output with QDomDocument. The checks cover the workbook properties and creation stamp, the
 * column widths stored in the document, the rows with their typed page cells, the merged break
 * cell, and the recomputed times. A second export checks the title lines added when the rundown
 * names a show. failures() checks exit status 2 for argument errors and 1 for failures while
 * working, and that an existing output file is left as it was.
 */
#include "support/CliRunner.h"
#include "support/TestSupport.h"

#include <QDateTime>
#include <QDomDocument>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {
// Runs "kestrel-rundown-cli export" with its own configuration folder.
CliRun runExport(const QStringList& args, const QString& configHome) {
    // Every call gets the "export" subcommand in front of the given arguments.
    return runCli(QStringList{QStringLiteral("export")} + args, configHome);
}

} // namespace

class TstCliExport : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void exportsTheRundown();
    void failures_data();
    void failures();
};

void TstCliExport::exportsTheRundown() {
    QTemporaryDir dir;
    // The sample with a plain page number in its first row.
    QByteArray rdk = readAll(kSampleRundown);
    // The sample's rows are separated by \r and its fields by tabs. Checking first makes sure the
    // replacement really changes the first row's page to a plain number.
    QVERIFY(rdk.contains("\rA1\tOpen"));
    rdk.replace("\rA1\tOpen", "\r7\tOpen");
    const QString file = dir.filePath(QStringLiteral("show.rdk"));
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly) && f.write(rdk) == rdk.size());
    f.close();
    const QString out = dir.filePath(QStringLiteral("Test.xls"));

    // Created carries whole seconds, so the window starts a second early and gets another second
    // of slack on each side below.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    const CliRun r = runExport({file, out}, dir.path());
    QCOMPARE(r.err, QByteArray());
    QCOMPARE(r.status, 0);
    // A successful export writes nothing to standard output.
    QCOMPARE(r.out, QByteArray());

    QDomDocument doc;
    QVERIFY(doc.setContent(readAll(out)));
    const QDomElement root = doc.documentElement();
    QCOMPARE(elementsByTag(root, QStringLiteral("Author"))[0].text(), QStringLiteral("Kestrel Rundown"));
    QCOMPARE(elementsByTag(root, QStringLiteral("LastAuthor"))[0].text(), QStringLiteral("Kestrel Rundown"));
    QCOMPARE(elementsByTag(root, QStringLiteral("Company"))[0].text(), QStringLiteral("Orrin Software"));
    const QString created = elementsByTag(root, QStringLiteral("Created"))[0].text();
    QVERIFY2(
        QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\dZ$")).match(created).hasMatch(),
        qPrintable(created));
    // Dropping the trailing Z lets fromString read the fields as local time, matching the local
    // clock used for the window.
    const QDateTime stamped = QDateTime::fromString(created.chopped(1), Qt::ISODate); // local fields
    QVERIFY(stamped >= before.addSecs(-1) && stamped <= QDateTime::currentDateTime().addSecs(1));
    QCOMPARE(elementsByTag(root, QStringLiteral("Worksheet"))[0].attribute(QStringLiteral("ss:Name")),
             QStringLiteral("Sheet1"));
    QCOMPARE(elementsByTag(root, QStringLiteral("ShowPageLayoutZoom")).size(), 1);

    // The column widths stored in the document.
    QStringList widths;
    for (const QDomElement& c : elementsByTag(root, QStringLiteral("Column")))
        widths << c.attribute(QStringLiteral("ss:Width"));
    // One width per column in document order; the 11th column, the skip marker, is only 3 wide.
    QCOMPARE(widths, QStringList({"50", "145", "20", "20", "65", "65", "65", "60", "60", "60", "3", "60"}));

    // Header and the five rows, in order, with their page cells typed.
    const QList<QDomElement> rows = elementsByTag(root, QStringLiteral("Row"));
    // The header plus the five rows of the sample, and ExpandedRowCount must agree with that
    // count.
    QCOMPARE(rows.size(), 6);
    QCOMPARE(elementsByTag(root, QStringLiteral("Table"))[0].attribute(QStringLiteral("ss:ExpandedRowCount")),
             QStringLiteral("6"));
    QStringList pages, types;
    for (const QDomElement& row : rows) {
        const QDomElement data =
            row.firstChildElement(QStringLiteral("Cell")).firstChildElement(QStringLiteral("Data"));
        pages << data.text();
        types << data.attribute(QStringLiteral("ss:Type"));
    }
    // Only the plain number 7 is typed Number; pages such as A2 and the header's PG stay String.
    QCOMPARE(pages, QStringList({"PG", "7", "A2", "Break", "B1", "B2"}));
    QCOMPARE(types, QStringList({"String", "Number", "String", "String", "String", "String"}));

    // The break row: its slug merged to the marker column, the back time at column 12.
    const QList<QDomElement> breakCells = elementsByTag(rows[3], QStringLiteral("Cell"));
    // The break row has three cells: the page, the slug merged across 9 more columns (columns 2 to
    // 11), and the back time. That last cell needs ss:Index 12 because columns 3 to 11 are left
    // out.
    QCOMPARE(breakCells.size(), 3);
    QCOMPARE(breakCells[1].attribute(QStringLiteral("ss:MergeAcross")), QStringLiteral("9"));
    QCOMPARE(breakCells[1].text(), QStringLiteral("Break One"));
    QCOMPARE(breakCells[2].attribute(QStringLiteral("ss:Index")), QStringLiteral("12"));

    // Times as Open recomputes them, the weather row's text in UTF-8.
    const QList<QDomElement> last = elementsByTag(rows[5], QStringLiteral("Data"));
    QCOMPARE(last[1].text(), QString::fromUtf8("Weather \xc3\xa9t\xc3\xa9"));
    // The tenth Data cell is the TRT column; the trailing space is part of the recomputed text.
    QCOMPARE(last[9].text(), QStringLiteral("5:50 "));

    // The same rundown with a show of its own: the show's lines above the table, which is unchanged.
    rdk.replace("700\t480\r", "700\t480\tshow=Evening News\tlength=1800\r");
    const QString showFile = dir.filePath(QStringLiteral("evening.rdk"));
    QFile g(showFile);
    QVERIFY(g.open(QIODevice::WriteOnly) && g.write(rdk) == rdk.size());
    g.close();
    const QString showOut = dir.filePath(QStringLiteral("Evening.xls"));
    QCOMPARE(runExport({showFile, showOut}, dir.path()).status, 0);
    QDomDocument titled;
    QVERIFY(titled.setContent(readAll(showOut)));
    const QList<QDomElement> titledRows = elementsByTag(titled.documentElement(), QStringLiteral("Row"));
    // Two title rows come before the unchanged table.
    QCOMPARE(titledRows.size(), rows.size() + 2); // the empty row between is not written
    QCOMPARE(titledRows[0].text(), QStringLiteral("Evening News"));
    QVERIFY2(titledRows[1].text().startsWith(QStringLiteral("Length 30:00  Total ")), qPrintable(titledRows[1].text()));
    // The third row is the unchanged header, starting with PG.
    QCOMPARE(titledRows[2].firstChildElement(QStringLiteral("Cell")).text(), QStringLiteral("PG"));
}

void TstCliExport::failures_data() {
    QTest::addColumn<QStringList>("args"); // {in} and {out} are put in place
    QTest::addColumn<int>("status");
    QTest::newRow("no arguments") << QStringList{} << 2;
    QTest::newRow("one argument") << QStringList{"{in}"} << 2;
    QTest::newRow("three arguments") << QStringList{"{in}", "{out}", "more"} << 2;
    // An unknown option is a usage error, even with only one file given.
    QTest::newRow("an option") << QStringList{"--fast", "{in}"} << 2;
    QTest::newRow("missing file") << QStringList{"{dir}/none.rdk", "{out}"} << 1;
    QTest::newRow("a folder as the file") << QStringList{"{dir}", "{out}"} << 1;
    // Reading a pipe nobody writes to would wait for ever.
    QTest::newRow("a named pipe as the file") << QStringList{"{fifo}", "{out}"} << 1;
    QTest::newRow("output under a missing folder") << QStringList{"{in}", "{dir}/gone/Test.xls"} << 1;
    QTest::newRow("a folder as the output") << QStringList{"{in}", "{dir}"} << 1;
}

void TstCliExport::failures() {
    QFETCH(QStringList, args);
    QFETCH(int, status);
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("Test.xls"));
    // An earlier export that a failed one must leave alone.
    QFile earlier(out);
    // The 7-byte check confirms the earlier file was fully written before the tool runs.
    QVERIFY(earlier.open(QIODevice::WriteOnly) && earlier.write("earlier") == 7);
    earlier.close();
    for (QString& a : args) {
        a.replace(QLatin1String("{in}"), kSampleRundown);
        a.replace(QLatin1String("{out}"), out);
        a.replace(QLatin1String("{dir}"), dir.path());
        // The pipe is created only for the row that asks for it, readable and writable by the
        // owner alone.
        if (a == QLatin1String("{fifo}")) {
            a = dir.filePath(QStringLiteral("pipe.rdk"));
            QCOMPARE(mkfifo(QFile::encodeName(a).constData(), 0600), 0);
        }
    }
    const CliRun r = runExport(args, dir.path());
    QCOMPARE(r.status, status);
    if (status == 2) {
        QVERIFY(r.err.startsWith("usage:"));
    } else {
        QCOMPARE(r.err.count('\n'), 1);
        QVERIFY(r.err.startsWith("kestrel-rundown-cli: "));
    }
    // A failed export, usage errors included, must not overwrite or remove an existing output.
    QCOMPARE(readAll(out), QByteArray("earlier"));
}

QTEST_GUILESS_MAIN(TstCliExport)
#include "tst_cli_export.moc"
