/*
 * Runs the command-line tool's show command and checks its stdout, stderr and exit status. Each
 * run gets a fresh temporary folder as its configuration location, so a preferences file exists
 * only when a data row writes one first. The sample rundown prints as tab-separated rows followed
 * by a total line. The Back column is the only part that changes with the show length, so
 * expected() fills it in for each case. Other cases cover renumbering of page names and the exit
 * codes and messages for help, unreadable files and usage errors.
 */
#include "support/CliRunner.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Printed form of the sample rundown. Each row is one line of twelve tab-separated columns, with
// TRT keeping its trailing space and the break and skipped rows having no Back. A closing total
// line follows, and %1 to %3 stand for the Back times of the three counted items.
const QByteArray kRows = "A1\tOpen\tn\tN\tAnn\tVO\tSOT\tOTS\t0:30\t0:30 \t\t%1\n"
                         "A2\tLead story\ta\td\tBob\tPKG\t\t\t2:15\t2:45 \t\t%2\n"
                         "Break\tBreak One\t\t\t\t\t\t\t\t\t\t\n"
                         "B1\tSkipped story\tw\tn\tAnn\t\t\t\t1:00\t\t*SKIP\t\n"
                         "B2\tWeather \xc3\xa9t\xc3\xa9\tp\t\tCid\t\t\t\t3:05\t5:50 \t\t%3\n"
                         "Total: 5:50\n";

// Fills the three placeholders in one QString::arg call and returns UTF-8 bytes, so the non-ASCII
// slug of B2 survives the trip through QString.
QByteArray expected(const char* b1, const char* b2, const char* b3) {
    return QString::fromUtf8(kRows).arg(QLatin1String(b1), QLatin1String(b2), QLatin1String(b3)).toUtf8();
}
} // namespace

class TstCliShow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void printsTheRundown_data();
    void printsTheRundown();
    void renumbersOnlyWhenAsked();
    void failures_data();
    void failures();
};

// Back times count up from the show length minus the 5:50 total. With the expected default that is
// 60:00 - 5:50 = 54:10 for A1, plus A1's 0:30 gives 54:40 for A2, and plus A2's 2:15 gives 56:55
// for B2; the skipped row adds nothing. A length of 1800 seconds moves all three down by 30
// minutes, and 600 seconds gives 4:10, 4:40 and 6:55.
void TstCliShow::printsTheRundown_data() {
    QTest::addColumn<QStringList>("args");
    // Bytes written to the preferences file before the run, keys and values each ended by CR;
    // empty means no file is written at all.
    QTest::addColumn<QByteArray>("prefs");
    QTest::addColumn<QByteArray>("out");
    QTest::newRow("default hour") << QStringList{"show", kSampleRundown} << QByteArray()
                                  << expected("54:10", "54:40", "56:55");
    QTest::newRow("show length from the preferences")
        << QStringList{"show", kSampleRundown} << QByteArray("showseconds\r1800\r")
        << expected("24:10", "24:40", "26:55");
    // The option's 600 seconds is used even though the preferences file holds 1800.
    QTest::newRow("--show-length wins") << QStringList{"show", "--show-length", "600", kSampleRundown}
                                        << QByteArray("ShowSeconds\r1800\r") << expected("4:10", "4:40", "6:55");
}

void TstCliShow::printsTheRundown() {
    QFETCH(QStringList, args);
    QFETCH(QByteArray, prefs);
    QFETCH(QByteArray, out);
    // A fresh folder per case keeps preferences written for one row from reaching the next.
    QTemporaryDir config;
    if (!prefs.isEmpty()) {
        // Written only when the row supplies bytes, so the final existence check can tell a file
        // the tool created from one this test created.
        QFile f(config.filePath(QStringLiteral("KestrelRundownprefs")));
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(prefs) == prefs.size());
    }
    const CliRun r = runCli(args, config.path());
    QCOMPARE(r.err, QByteArray());
    QCOMPARE(r.status, 0);
    QCOMPARE(r.out, out);
    // Looking at a rundown leaves no settings file behind.
    QCOMPARE(QFileInfo::exists(config.filePath(QStringLiteral("KestrelRundownprefs"))), !prefs.isEmpty());
}

// The file holds a window-size line, a widths line, then rows whose PG cells are empty, odd or
// numeric, all separated by CR. Plain show prints them as stored, while --renumber gives A1 to A3
// before the Break row and B1, B2 after it. The total is 1:00 because only One has a time.
void TstCliShow::renumbersOnlyWhenAsked() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pages.rdk"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("640\t423\r50\t145\t20\t20\t65\t65\t65\t60\t60\t60\t3\t60\r"
            "\tOne\t\t\t\t\t\t\t1:00\t\t\t\t\rx\tTwo\r\tThree\rBreak\tB\r7\tFour\r2b\tFive\r");
    f.close();
    // Keeps each output line's text up to its first TAB, that is the PG column or the whole total
    // line. Splitting on '\n' leaves an empty string after the last line end, hence the final ""
    // in both expectations.
    auto pages = [](const QByteArray& out) {
        QStringList first;
        for (const QByteArray& line : out.split('\n'))
            first.append(QString::fromUtf8(line.indexOf('\t') < 0 ? line : line.left(line.indexOf('\t'))));
        return first;
    };
    const CliRun asRead = runCli({QStringLiteral("show"), path}, dir.path());
    QCOMPARE(asRead.status, 0);
    QCOMPARE(pages(asRead.out), (QStringList{"", "x", "", "Break", "7", "2b", "Total: 1:00", ""}));
    const CliRun renumbered = runCli({QStringLiteral("show"), QStringLiteral("--renumber"), path}, dir.path());
    QCOMPARE(renumbered.status, 0);
    QCOMPARE(pages(renumbered.out), (QStringList{"A1", "A2", "A3", "Break", "B1", "B2", "Total: 1:00", ""}));
}

// Status 0 with usage on stdout for help, 1 for a file that cannot be read, and 2 for bad
// arguments.
void TstCliShow::failures_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("usageOnStdout");
    QTest::newRow("--help") << QStringList{"--help"} << 0 << true;
    QTest::newRow("show --help") << QStringList{"show", "--help"} << 0 << true;
    QTest::newRow("missing file") << QStringList{"show", "/nonexistent/x.rdk"} << 1 << false;
    QTest::newRow("a folder") << QStringList{"show", QStringLiteral(KESTREL_TEST_DATA)} << 1 << false;
    QTest::newRow("no file") << QStringList{"show"} << 2 << false;
    QTest::newRow("two files") << QStringList{"show", kSampleRundown, kSampleRundown} << 2 << false;
    QTest::newRow("unknown option") << QStringList{"show", "--fast", kSampleRundown} << 2 << false;
    QTest::newRow("length not a number") << QStringList{"show", "--show-length", "1h", kSampleRundown} << 2 << false;
    // The option comes last with no value after it, so it is a usage error rather than a read of
    // the file.
    QTest::newRow("length missing") << QStringList{"show", kSampleRundown, "--show-length"} << 2 << false;
}

// Help prints usage to stdout and nothing to stderr. Status 1 prints nothing to stdout and a
// single stderr line that starts with the program-name prefix. Any other status prints nothing to
// stdout and puts the usage text somewhere in stderr.
void TstCliShow::failures() {
    QFETCH(QStringList, args);
    QFETCH(int, status);
    QFETCH(bool, usageOnStdout);
    QTemporaryDir config;
    const CliRun r = runCli(args, config.path());
    QCOMPARE(r.status, status);
    if (usageOnStdout) {
        QVERIFY(r.out.startsWith("usage: kestrel-rundown-cli show"));
        QVERIFY(r.err.isEmpty());
    } else if (status == 1) {
        QVERIFY(r.out.isEmpty());
        // Exactly one line end means the message is one line, with no usage text appended.
        QCOMPARE(r.err.count('\n'), 1);
        QVERIFY2(r.err.startsWith("kestrel-rundown-cli: "), r.err.constData());
    } else {
        QVERIFY(r.out.isEmpty());
        QVERIFY2(r.err.contains("usage: kestrel-rundown-cli show"), r.err.constData());
    }
}

QTEST_GUILESS_MAIN(TstCliShow)
#include "tst_cli_show.moc"
