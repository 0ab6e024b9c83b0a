#include "rundown/RundownColumns.h"
#include "support/AppFixture.h"
#include "ui/app/DriveChannel.h"

#include <QTest>

using namespace RundownColumns;

// The application as --drive starts it, on test seams: its message boxes are the channel's.
struct DrivenApp : SeamsFixture {
    NoPrintDialogs printDialogs;
    DriveChannel channel;
    std::unique_ptr<MyApp> app;

    DrivenApp() {
        MyApp::Seams seams;
        seams.clock = &clock;
        seams.dialogs = &channel.dialogs();
        seams.measurer = &measurer;
        seams.printDialogs = &printDialogs;
        seams.openUrl = [](const QUrl&) { return true; };
        app = std::make_unique<MyApp>(seams, dir.path());
        app->Event_Open();
    }
    QStringList run(const QString& line) { return channel.run(*app, line); }
    StyleGrid& grid() { return app->frontWindow()->document().rundown(); }
};

// Commands on the front window, as a test process sends them one line at a time.
class TstDriveChannel : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void editsGoThroughTheEditor();
    void refusedCommands_data();
    void refusedCommands();
    void questionsTakeTheAnswersGiven_data();
    void questionsTakeTheAnswersGiven();
};

const QStringList kOk{"ok"};

void TstDriveChannel::editsGoThroughTheEditor() {
    DrivenApp d;
    QCOMPARE(d.run("add"), kOk);
    QCOMPARE(d.run("add 1"), kOk);
    QCOMPARE(d.grid().Rows(), 2);
    // Keys pass the Time column's filter, and the commit reads the time: "90" is a minute and a half.
    QCOMPARE(d.run(QStringLiteral("edit 1 %1 90").arg(Time)), kOk);
    QCOMPARE(d.grid().CellText(Time, 1), QStringLiteral("1:30"));
    QCOMPARE(d.run(QStringLiteral("edit 2 %1 Weather and sport").arg(Slug)), kOk);
    // An editor kept open across commands: typed text goes after the cell's, Escape drops it all.
    QCOMPARE(d.run(QStringLiteral("open 2 %1").arg(Slug)), kOk);
    QCOMPARE(d.run("type  today"), kOk);
    QCOMPARE(d.run("cancel"), kOk);
    QCOMPARE(d.grid().CellText(Slug, 2), QStringLiteral("Weather and sport"));
    QCOMPARE(d.run(QStringLiteral("open 2 %1").arg(Slug)), kOk);
    QCOMPARE(d.run("type  today"), kOk);
    QCOMPARE(d.run("commit"), kOk);
    QCOMPARE(d.grid().CellText(Slug, 2), QStringLiteral("Weather and sport today"));

    const QStringList rows = d.run("rows");
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows[1].split(u'\t').size(), Count);
    QCOMPARE(rows[1].split(u'\t')[Slug - 1], QStringLiteral("Weather and sport today"));
    QCOMPARE(rows[2], QStringLiteral("end"));
    QCOMPARE(d.run("delete 1"), kOk);
    QCOMPARE(d.grid().Rows(), 1);
    QCOMPARE(d.grid().CellText(Slug, 1), QStringLiteral("Weather and sport today"));
}

void TstDriveChannel::refusedCommands_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("answer"); // how the answer starts
    QTest::newRow("unknown") << "bogus 1"
                             << "error unknown command \"bogus\"";
    QTest::newRow("row beyond the rundown") << "edit 2 2 x"
                                            << "error give a row from 1 to 1";
    QTest::newRow("column beyond the rundown") << "open 1 13"
                                               << "error give a row";
    QTest::newRow("no row") << "delete"
                            << "error give a row";
    QTest::newRow("typing with no editor") << "type x"
                                           << "error no editor is open";
    QTest::newRow("committing with no editor") << "commit"
                                               << "error no editor is open";
    QTest::newRow("no such menu item") << "action MenuNothing"
                                       << "error no menu item";
    QTest::newRow("an answer a dialog has not") << "answer maybe"
                                                << "error answer take, yes, no or cancel";
    QTest::newRow("a file window") << "revision"
                                   << "error not a server rundown";
    QTest::newRow("no editor on a tracker") << "open 1 3"
                                            << "error no editor opened";
}

// A refused command says why and changes nothing.
void TstDriveChannel::refusedCommands() {
    QFETCH(QString, line);
    QFETCH(QString, answer);
    DrivenApp d;
    QCOMPARE(d.run("add"), kOk);
    QCOMPARE(d.run(QStringLiteral("edit 1 %1 Kept").arg(Slug)), kOk);
    const QStringList before = d.run("rows");
    const QStringList got = d.run(line);
    QCOMPARE(got.size(), 1);
    QVERIFY2(got[0].startsWith(answer), qPrintable(got[0]));
    QCOMPARE(d.run("rows"), before);
}

void TstDriveChannel::questionsTakeTheAnswersGiven_data() {
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<QString>("quit");
    QTest::newRow("none: cancelled") << QStringList{} << "error a window stays open";
    QTest::newRow("don't save") << QStringList{"answer no"} << "ok";
    // Saving an untitled rundown needs a file, and no chooser opens.
    QTest::newRow("save") << QStringList{"answer yes"} << "error a window stays open";
}

// Quitting with unsaved work asks whether to save; the answer given before decides, and the question
// is there to read.
void TstDriveChannel::questionsTakeTheAnswersGiven() {
    QFETCH(QStringList, answers);
    QFETCH(QString, quit);
    DrivenApp d;
    QCOMPARE(d.run("add"), kOk);
    for (const QString& a : answers)
        QCOMPARE(d.run(a), kOk);
    QCOMPARE(d.run("quit"), QStringList{quit});
    const QStringList said = d.run("said");
    QVERIFY2(said.size() >= 2 && said[0].startsWith(QLatin1String("asked ")), qPrintable(said.join(u'\n')));
    QCOMPARE(said.constLast(), QStringLiteral("end"));
}

QTEST_MAIN(TstDriveChannel)
#include "tst_drivechannel.moc"
