#include "support/ModalDialogs.h"
#include "support/WindowFixture.h"
#include "ui/dialogs/ShowDialog.h"
#include "ui/window/WindowCommands.h"

#include <QAccessible>
#include <QAction>
#include <QCheckBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimeEdit>
#include <QTimer>

namespace C = RundownColumns;

// A show run from the window: the Show dialog, Start Show and Next from the menu and F12, the show's
// line and over/under in the header, the rows marked, the lock and the as-run log.
class TstShowWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void runAShowFromTheWindow();
    void plainRundownsLookAsBefore();
};

namespace {
QDateTime at(int h, int m, int s = 0) {
    return QDateTime(QDate(2026, 12, 12), QTime(h, m, s));
}
QAction* action(WindowFixture& f, const char* name) {
    return f.window->findChild<QAction*>(QString::fromLatin1(name));
}
} // namespace

void TstShowWindow::runAShowFromTheWindow() {
    WindowFixture f;
    WindowCommands::install(*f.window, {&f.dialogs, nullptr, &f.clock, {}}, {});
    f.addRows({"A1|Open|||||||5:00", "A3|Lead|||||||8:00", "Break|Break one", "B1|Close|||||||2:30"});
    f.doc().additup(1);
    f.window->show();
    QVERIFY(!f.window->showheader()->isVisible());

    // Show...: the dialog, its start and length filled in, confirmed.
    f.clock.set(at(17, 20));
    const bool shown = withModalDialog([&] { action(f, "MenuShow")->trigger(); },
                                       [](QWidget* modal) {
                                           auto* d = qobject_cast<ShowDialog*>(modal);
                                           QVERIFY(d);
                                           d->findChild<QLineEdit*>("showName")->setText("Evening News");
                                           d->findChild<QCheckBox*>("hasStart")->setChecked(true);
                                           d->findChild<QTimeEdit*>("start")->setTime(QTime(17, 30));
                                           d->findChild<QLineEdit*>("lengthMinutes")->setText("16");
                                           d->findChild<QLineEdit*>("lengthSeconds")->setText("00");
                                           d->accept();
                                       });
    QVERIFY(shown);
    QCOMPARE(f.doc().showSettings().start, 17 * 3600 + 30 * 60);
    QVERIFY(f.window->showheader()->isVisible());
    QCOMPARE(f.window->showheader()->text(), "Evening News  17:30:00  16:00");
    QCOMPARE(f.window->showoverunder()->text(), "UNDER 0:30"); // 15:30 of rows in 16:00
    QVERIFY(action(f, "MenuStartShow")->isEnabled());

    // Back as clock times: the column widens and the window's columns still fill the same width.
    const auto columnsWidth = [&f] {
        int w = 0;
        for (int x = 1; x <= C::Count; ++x)
            w += f.grid().ColumnWidth(x);
        return w;
    };
    const int across = columnsWidth();
    action(f, "MenuBackClock")->trigger();
    QCOMPARE(f.grid().CellText(C::Back, 1), "17:30:30");
    QVERIFY(f.grid().ColumnWidth(C::Back) >= 74);
    QCOMPARE(columnsWidth(), across);
    action(f, "MenuBackClock")->trigger();
    QCOMPARE(columnsWidth(), across);
    QVERIFY(!action(f, "MenuNext")->isEnabled());

    // Block Budget... on the break row gives block B its budget, an undoable edit kept on that row.
    f.grid().Selection().Set(C::Slug, 3);
    QVERIFY(withModalDialog([&] { action(f, "MenuBlockBudget")->trigger(); },
                            [](QWidget* modal) {
                                auto* d = qobject_cast<QInputDialog*>(modal);
                                QVERIFY(d);
                                QCOMPARE(d->textValue(), QString());
                                d->setTextValue("2:00");
                                d->accept();
                            }));
    QCOMPARE(f.grid().rowExtras(3), QStringList{"budget=120"});
    QCOMPARE(f.doc().undoText(), "Undo Block Budget");

    f.clock.set(at(17, 30, 10));
    action(f, "MenuStartShow")->trigger();
    QVERIFY(action(f, "MenuNext")->isEnabled());
    QCOMPARE(f.grid().rowDescription(1), "on air");
    QCOMPARE(f.grid().rowDescription(2), "next");
    QCOMPARE(f.view()->rowMarks().value(1), QColor(0xc6, 0x28, 0x28));

    // F12 is Next; the clock runs on and the header follows each second.
    f.clock.set(at(17, 36, 0));
    QVERIFY(f.showActive());
    QTest::keyClick(f.window.get(), Qt::Key_F12);
    QCOMPARE(f.grid().rowDescription(1), "done");
    QCOMPARE(f.grid().rowDescription(2), "on air");
    QCOMPARE(f.grid().rowDescription(4), "next");
    f.clock.set(at(17, 45, 0)); // Lead planned to end at 17:44:00
    f.window->refreshShow();
    QCOMPARE(f.window->showoverunder()->text(), "OVER 1:30"); // ends 17:47:30 against 17:46:00
    QVERIFY(f.window->showoverunder()->accessibleName().endsWith("over"));
    // The status line below the grid counts the row on air, the break and the hard out.
    auto* live = f.window->findChild<QLabel*>("showlive");
    QVERIFY(live && live->isVisible());
    QCOMPARE(live->text(), "ON AIR Lead  9:00 / -1:00 left   BREAK in 0:00   OUT in 1:00");
    // Over the cells, never in them: Back shows when rows started and are expected to, the break bar
    // its block line; the grid keeps the plan's texts for the file and the printout.
    QCOMPARE(f.view()->cellOverlay(C::Back, 1)->text, "0:10");
    QCOMPARE(f.view()->cellOverlay(C::Back, 4)->text, QStringLiteral("\u224815:00"));
    QCOMPARE(f.view()->cellOverlay(C::Slug, 3)->text, "Break one    Block B  2:30 of 2:00  OVER 0:30");
    QVERIFY(!f.view()->cellOverlay(C::Slug, 2));
    QCOMPARE(f.grid().CellText(C::Back, 4), "13:30");

    // Locked, the rundown takes no edit but the show's own.
    action(f, "MenuLockShow")->trigger();
    QVERIFY(f.window->showheader()->text().endsWith("[LOCKED]"));
    QVERIFY(f.window->windowTitle().contains(" [Locked]"));
    QVERIFY(action(f, "TBLock")->isChecked());
    QCOMPARE(action(f, "MenuLockShow")->text(), "Unlock Rundown");
    action(f, "Menuaddrow")->trigger();
    QCOMPARE(f.grid().Rows(), 4);
    f.clock.set(at(17, 45, 10));
    action(f, "MenuNext")->trigger();
    QCOMPARE(f.grid().rowDescription(4), "on air");
    action(f, "MenuLockShow")->trigger();
    QVERIFY(!f.window->windowTitle().contains("[Locked]"));
    QVERIFY(!action(f, "TBLock")->isChecked());

    // The as-run log, written where the person chose.
    const QString path = f.dir.filePath("asrun.csv");
    f.dialogs.savePaths << path;
    action(f, "MenuExportAsRun")->trigger();
    QVERIFY(readAll(path).startsWith("Page,Slug,Planned start,Actual start,Planned,Actual,Over/Under\r\n"
                                     "A1,Open,17:30:00,17:30:10,5:00,5:50,+0:50\r\n"));
    QVERIFY(f.window->findChild<QTimer*>("showTick")->isActive());
}

// A rundown without a show of its own shows nothing new and ticks no clock.
void TstShowWindow::plainRundownsLookAsBefore() {
    WindowFixture f;
    f.addRows({"A1|Open|||||||5:00"});
    f.doc().additup(1);
    f.window->show();
    QVERIFY(!f.window->showheader()->isVisible());
    QVERIFY(!f.window->showoverunder()->isVisible());
    QVERIFY(!f.window->findChild<QTimer*>("showTick")->isActive());
    QVERIFY(f.view()->rowMarks().isEmpty());
    QVERIFY(!f.window->findChild<QLabel*>("showlive"));
    QVERIFY(!f.view()->cellOverlay(C::Back, 1));
}

QTEST_MAIN(TstShowWindow)
#include "tst_showwindow.moc"
