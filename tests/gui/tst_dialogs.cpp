/*
 * Drives the preferences, inserts, writers, quick help and about windows against fixture globals
 * and a preference store, then the real file choosers and message boxes of GuiDialogs. Each slot
 * builds its own fixture (SeamsFixture, DocFixture or WindowFixture), edits widgets found by
 * object name, closes the window in one of several ways, and checks what reached the globals, the
 * files in the fixture folder and the signals. Windows made with new are watched through QPointer,
 * and flushDeletes confirms they deleted themselves on closing. Modal dialogs go through
 * withModalDialog, which runs the call that opens one and hands its widget to a second function
 * while it is up.
 */
#include "files/Settings.h"
#include "model/PrefsForm.h"
#include "support/ModalDialogs.h"
#include "support/WindowFixture.h"
#include "ui/GuiDialogs.h"
#include "ui/dialogs/AboutWin.h"
#include "ui/dialogs/EditableList.h"
#include "ui/dialogs/InsertsWin.h"
#include "ui/dialogs/PrefsWin.h"
#include "ui/dialogs/QuickHelpWin.h"
#include "ui/dialogs/WinEditWriters.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFontDatabase>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>

#include <utime.h>

namespace {
// Slots that pass this name to InitPrefFile afterwards compare the bytes of prefFile() with what
// the dialog stored.
const QString kPrefsName = QStringLiteral("KestrelRundownprefs");

// Lookup is by object name and a miss ends the whole run with qFatal instead of returning null, so
// a renamed widget fails at once rather than as a null dereference further on.
template <typename T> T* child(QWidget* w, const char* name) {
    T* c = w->findChild<T*>(QLatin1String(name));
    if (!c)
        qFatal("no child %s", name);
    return c;
}

// Shows the window and, when KESTREL_SHOT names a folder, keeps a picture of it there for a person to
// look at.
void shot(QWidget* w, const QString& name) {
    w->show();
    // Events are processed after showing so layout and painting settle before size checks and the
    // picture are taken.
    QCoreApplication::processEvents();
    const QString out = qEnvironmentVariable("KESTREL_SHOT");
    // With the variable unset or empty no picture is written; the result of save is not checked,
    // so an unwritable folder only means no picture.
    if (!out.isEmpty())
        w->grab().save(QStringLiteral("%1/%2.png").arg(out, name));
}

// Deleted-on-close windows go at the next pass of the event loop.
void flushDeletes() {
    // Only DeferredDelete events are delivered, for every receiver (nullptr), so deleteLater'd
    // windows are destroyed and their QPointers read null, while other posted events are left
    // alone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Types into the editor a list has open, without committing it.
void typeIntoOpenEditor(QAbstractItemView* view, const QString& text) {
    // When several visible editors are found the last one in findChildren order wins.
    QLineEdit* editor = nullptr;
    for (QLineEdit* e : view->viewport()->findChildren<QLineEdit*>())
        if (e->isVisible()) // closed editors linger until deleted
            editor = e;
    QVERIFY(editor);
    // Selecting first makes the typed text replace what the editor holds instead of adding to it.
    editor->selectAll();
    QTest::keyClicks(editor, text);
}

// The three ways a dialog can end other than OK: its cancelButton, the Escape key sent to the
// dialog, and QWidget::close as the window frame would ask.
enum class Closing { Button, Escape, Close };
void closeBy(QWidget* w, Closing how) {
    switch (how) {
    case Closing::Button:
        // Each dialog closed this way must have a child named cancelButton, or child aborts the
        // run.
        QTest::mouseClick(child<QPushButton>(w, "cancelButton"), Qt::LeftButton);
        break;
    case Closing::Escape:
        QTest::keyClick(w, Qt::Key_Escape);
        break;
    case Closing::Close:
        w->close();
        break;
    }
}

// Compared character for character with the quick help text, and its newline count is checked
// separately, so any edit to the help must be made here too.
const char* const kHelp = R"(Kestrel Rundown... Quick Help.

This application is designed to assist with the creation and management of a tevelision show running order or "rundown".

The process is fairly simple... you press the "+" button to add new items to the rundown, fill in the information you have, give the item a duration, and Kestrel Rundown will add up the running time and back time for you. You can then move items around and the application will recalculate the start times for each item in your show.

Let's go over the controls in the toolbar.

-"Add" adds an item at the currently selected row.
-"Delete" removes the currently selected item
-"Shift Up" moves the selected item up one position
-"Shift Down" moves the selected item down one position
-"Skip/Unskip" Skips or Unskips the currently selected item. When an item is skipped it will appear in gray on the rundown and its duration will not be counted towards the rundown total. In some shops this is called "floating" a story. You can always "Unskip" it laer if you want to include it in your show.
-"Insert" displays a popup menu of predefined inserts (You can edit the name and duration of the inserts from the "File" menu). A unique insert is a "Break" which will insert a gray bar at the current selection to divide the rundown into "Blocks". Items in a block will have page numbers that begin with the same letter A,B,C etc... by inserting "Breaks" into your rundown you create the boundarys for the show blocks.
-"Time Me" is useful during a show. If you press this button you will get a caluclation, based on the start time of the currently selected item, and the computers clock, as to if you are currently "heavy" or "light" on the timing of your show.
-"Print" prints the rundown.

Some notes on the columns.

The "V" and "S" columns are just simple manual "trackers" for keeping tabs on your video and script production. They will rotate through some symbols and colors to give you a visual indication on what is done and what is behind.

The "Writers" column displays a popup menu of writers which can be edited from the "File" menu

That's it for the quick help. Please use the feedback form to submit questions or suggestions.)";

} // namespace

// Registering Closing lets it be a QTest::addColumn type and be read back with QFETCH.
Q_DECLARE_METATYPE(Closing)

class TstDialogs : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each slot ending in _data supplies rows to the slot of the same name, which QtTest runs once
    // per row.
    void prefsOpensOnTheSettingsOfThisRun();
    void prefsMissingFontShowsTheGeneralFont();
    void durationKeys_data();
    void durationKeys();
    void prefsOkStoresAndTellsTheWindows();
    void prefsAutoStartShow();
    void prefsFontShowsAtOnceInAnOpenWindow();
    void prefsClosingOtherwiseStoresNothing_data();
    void prefsClosingOtherwiseStoresNothing();
    void insertsEditorShowsTheSlots();
    void insertsEditorOkAndCancel_data();
    void insertsEditorOkAndCancel();
    void writersEditorEditsAndSavesOnClose();
    void writersEditorEscapeClosesAndSaves();
    void quickHelpShowsTheHelp();
    void aboutShowsTheDateAndClosesOnAClick_data();
    void aboutShowsTheDateAndClosesOnAClick();
    void choosersStartInTheDocumentsFolder_data();
    void choosersStartInTheDocumentsFolder();
    void messageBoxesNameTheirWindowAndRestoreIt_data();
    void messageBoxesNameTheirWindowAndRestoreIt();
    void aDialogWhoseWindowGoesIsCancelled();
};

// The dialog reads the store when built, so settings written before construction show. The font is
// stored upper-cased yet the combo shows the family as listed, so matching the stored name ignores
// case.
void TstDialogs::prefsOpensOnTheSettingsOfThisRun() {
    SeamsFixture f;
    const QStringList fonts = QFontDatabase::families();
    QVERIFY(fonts.size() > 1);
    f.globals.setUp(*f.prefs);
    Settings::PrintFontSize.write(*f.prefs, 12);
    Settings::FontName.write(*f.prefs, fonts.last().toUpper());
    // 5430 seconds split into 90 minutes and 30 seconds, which the two duration fields are
    // expected to show.
    Settings::ShowSeconds.write(*f.prefs, 5430);
    f.globals.lists().setWriters({QString(), QStringLiteral("Ann")});
    auto* w = new PrefsWin(f.globals, *f.prefs, &f.dialogs);
    // The guard lets the final delete be harmless if the window has already deleted itself:
    // deleting a null pointer does nothing.
    QPointer<PrefsWin> guard(w);
    shot(w, QStringLiteral("prefs-display"));

    QCOMPARE(w->windowTitle(), QStringLiteral("Preferences"));
    QCOMPARE(w->size(), QSize(418, 439));
    // Equal minimum and maximum sizes mean the window cannot be resized.
    QCOMPARE(w->minimumSize(), w->maximumSize());
    QVERIFY(w->isModal());
    auto* tabs = child<QTabWidget>(w, "tabs");
    QCOMPARE(tabs->count(), 3);
    QCOMPARE(QStringList({tabs->tabText(0), tabs->tabText(1), tabs->tabText(2)}),
             (QStringList{"Display", "Rundown Format", "Writers"}));
    QCOMPARE(tabs->currentIndex(), 0);
    QStringList labels;
    for (QLabel* l : w->findChildren<QLabel*>())
        labels.append(l->text());
    for (const char* text :
         {"Display:", "Font:", "Printing:", "Font Size:", "Backtime Show Duration:", "Min", "Sec", ":"})
        QVERIFY2(labels.contains(QLatin1String(text)), text);
    QCOMPARE(child<QPushButton>(w, "okButton")->text(), QStringLiteral("OK"));
    QVERIFY(child<QPushButton>(w, "okButton")->isDefault());
    QCOMPARE(child<QPushButton>(w, "cancelButton")->text(), QStringLiteral("Cancel"));
    QCOMPARE(child<QPushButton>(w, "BevelButton1")->text(), QStringLiteral("+Add+"));
    QCOMPARE(child<QPushButton>(w, "BevelButton2")->text(), QStringLiteral("-Delete-"));

    auto* sizes = child<QComboBox>(w, "PopupMenu1");
    QStringList items;
    for (int i = 0; i < sizes->count(); ++i)
        items.append(sizes->itemText(i));
    QCOMPARE(items, PrefsForm::printSizes());
    QCOMPARE(sizes->currentText(), QStringLiteral("12"));
    auto* fontpop = child<QComboBox>(w, "fontpop");
    // The combo lists every family QFontDatabase reports, and picks the stored one among them.
    QCOMPARE(fontpop->count(), fonts.size());
    QCOMPARE(fontpop->currentText(), fonts.last());
    QCOMPARE(child<QLineEdit>(w, "showdurmin")->text(), QStringLiteral("90"));
    QVERIFY(child<QLineEdit>(w, "showdurmin")->alignment() & Qt::AlignRight);
    QCOMPARE(child<QLineEdit>(w, "showdursec")->text(), QStringLiteral("30"));
    // The writers list keeps the empty first entry as a row of its own.
    QCOMPARE(child<EditableList>(w, "ListBox1")->rows(), (QStringList{"", "Ann"}));

    tabs->setCurrentIndex(1);
    shot(w, QStringLiteral("prefs-format"));
    tabs->setCurrentIndex(2);
    shot(w, QStringLiteral("prefs-writers"));
    delete guard.data();
}

// The check is that a stored font name matching nothing falls back; if the fallback family is
// installed the case is not reached, so the slot is skipped.
void TstDialogs::prefsMissingFontShowsTheGeneralFont() {
    SeamsFixture f;
    const QStringList fonts = QFontDatabase::families();
    if (fonts.contains(QStringLiteral("Lucida Grande"), Qt::CaseInsensitive))
        QSKIP("Lucida Grande is installed here");
    PrefsWin w(f.globals, *f.prefs, &f.dialogs);
    // fontIndex is given no stored name and the fallback family, yielding the index the dialog is
    // expected to select.
    const int fallback = PrefsForm::fontIndex(fonts, QString(), PrefsWin::fallbackFont());
    QCOMPARE(child<QComboBox>(&w, "fontpop")->currentIndex(), fallback);
}

void TstDialogs::durationKeys_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("keys"); // "\b" is Backspace
    QTest::addColumn<QString>("text");
    // Typing 7 then 5 would make 75; the seconds field ends with 59, so values past 59 become 59
    // rather than the key being dropped.
    QTest::newRow("seconds above 59") << "showdursec"
                                      << "75"
                                      << "59";
    // The letter and the colon are refused keystroke by keystroke, leaving 9 and 0.
    QTest::newRow("letters and colon refused") << "showdurmin"
                                               << "9a:0"
                                               << "90";
    // Backspace removes the last digit: 123 becomes 12.
    QTest::newRow("backspace") << "showdurmin"
                               << "123\b"
                               << "12";
    // Minutes are not clamped: 1440 stays as typed.
    QTest::newRow("minutes without bound") << "showdurmin"
                                           << "1440"
                                           << "1440";
    // The minus key is dropped and the 5 after it is kept.
    QTest::newRow("a minus sign is refused") << "showdursec"
                                             << "-5"
                                             << "5";
}

void TstDialogs::durationKeys() {
    QFETCH(QString, field);
    QFETCH(QString, keys);
    QFETCH(QString, text);
    SeamsFixture f;
    PrefsWin w(f.globals, *f.prefs, &f.dialogs);
    auto* edit = child<QLineEdit>(&w, field.toLatin1().constData());
    edit->clear();
    // Characters are sent one at a time so the field's rule meets every keystroke; the backspace
    // character is turned into the Backspace key.
    for (QChar c : keys)
        if (c == u'\b')
            QTest::keyClick(edit, Qt::Key_Backspace);
        else
            QTest::keyClicks(edit, QString(c));
    QCOMPARE(edit->text(), text);
    // Pasted text meets the same rule.
    edit->clear();
    // insert goes through the same rule as typing, and the whole "4x" is refused, not just its
    // letter.
    edit->insert(QStringLiteral("4x"));
    QVERIFY(edit->text().isEmpty());
}

void TstDialogs::prefsOkStoresAndTellsTheWindows() {
    SeamsFixture f;
    // Giving the store a file lets the stored bytes be read back below.
    f.prefs->InitPrefFile(kPrefsName);
    f.globals.setUp(*f.prefs);
    f.globals.lists().setWriters({QString(), QStringLiteral("Ann")});
    QSignalSpy settings(&f.globals, &Globals::settingsChanged);
    QPointer<PrefsWin> w = new PrefsWin(f.globals, *f.prefs, &f.dialogs);
    w->show();

    child<QComboBox>(w, "PopupMenu1")->setCurrentText(QStringLiteral("14"));
    auto* fontpop = child<QComboBox>(w, "fontpop");
    fontpop->setCurrentIndex(fontpop->count() - 1);
    const QString font = fontpop->currentText();
    child<QLineEdit>(w, "showdurmin")->setText(QStringLiteral("30"));
    child<QLineEdit>(w, "showdursec")->setText(QStringLiteral("15"));
    child<QTabWidget>(w, "tabs")->setCurrentIndex(2);
    QTest::mouseClick(child<QPushButton>(w, "BevelButton1"), Qt::LeftButton);
    typeIntoOpenEditor(child<EditableList>(w, "ListBox1"), QStringLiteral("Zed")); // left open: OK commits it

    // OK both stores and closes; the window is expected to delete itself, so after flushDeletes
    // the QPointer is null.
    QTest::mouseClick(child<QPushButton>(w, "okButton"), Qt::LeftButton);
    flushDeletes();
    QVERIFY(w.isNull());
    QCOMPARE(f.globals.printfontsize(), 14);
    QCOMPARE(f.globals.myfontname(), font);
    // 30 minutes and 15 seconds give 30 * 60 + 15 = 1815 seconds, the number also written to the
    // file.
    QCOMPARE(f.globals.showseconds(), 30 * 60 + 15);
    // The file holds key and value pairs, each followed by a carriage return, in the order print
    // size, font name, show seconds.
    QCOMPARE(readAll(f.prefs->prefFile()), "Printfontsize\r14\rFontName\r" + font.toUtf8() + "\rShowSeconds\r1815\r");
    QCOMPARE(f.globals.lists().writers(), (QStringList{"", "Ann", "Zed"}));
    // Each of the three writers, the empty first one included, ends with a carriage return, and
    // one more ends the file.
    QCOMPARE(readAll(f.dir.filePath(QStringLiteral("KRDwriters.ini"))), QByteArray("\rAnn\rZed\r\r"));
    // One settingsChanged for the whole OK, not one per changed field.
    QCOMPARE(settings.size(), 1);
    // A successful OK shows no message.
    QVERIFY(f.dialogs.informed.isEmpty());
}

// The show's auto start is off until asked for, and OK keeps the choice for the next time.
void TstDialogs::prefsAutoStartShow() {
    SeamsFixture f;
    f.prefs->InitPrefFile(kPrefsName);
    f.globals.setUp(*f.prefs);
    QPointer<PrefsWin> w = new PrefsWin(f.globals, *f.prefs, &f.dialogs);
    w->show();
    // A fresh pref file leaves the box unchecked.
    QVERIFY(!child<QCheckBox>(w, "autoStartShow")->isChecked());
    child<QCheckBox>(w, "autoStartShow")->setChecked(true);
    QTest::mouseClick(child<QPushButton>(w, "okButton"), Qt::LeftButton);
    flushDeletes();
    QVERIFY(Settings::AutoStartShow.read(*f.prefs));
    // A second dialog on the same store reads the stored choice back, showing OK wrote it.
    PrefsWin again(f.globals, *f.prefs, &f.dialogs);
    QVERIFY(child<QCheckBox>(&again, "autoStartShow")->isChecked());
}

void TstDialogs::prefsFontShowsAtOnceInAnOpenWindow() {
    WindowFixture f;
    f.prefs->InitPrefFile(kPrefsName);
    f.addSample();
    f.shot();
    const QStringList fonts = QFontDatabase::families();
    const QString before = f.view()->fontFor(*f.grid().effectiveStyle(2, 1)).family();
    // Picks a family other than the one the cell uses now: index 1 when the current family is
    // first in the list, else index 0.
    const qsizetype other = fonts.indexOf(before) == 0 ? 1 : 0;
    QVERIFY(fonts.size() > 1);

    // The open window is the dialog's parent here.
    PrefsWin* w = new PrefsWin(f.globals, *f.prefs, &f.dialogs, f.window.get());
    w->show();
    child<QComboBox>(w, "fontpop")->setCurrentIndex(int(other));
    QTest::mouseClick(child<QPushButton>(w, "okButton"), Qt::LeftButton);
    // No event processing runs between the click and this check, so the view takes the new family
    // as part of OK.
    QCOMPARE(f.view()->fontFor(*f.grid().effectiveStyle(2, 1)).family(), fonts[other]);
    QCOMPARE(f.view()->fontFor(*f.grid().effectiveStyle(3, 1)).family(), fonts[other]); // tracker cells too
}

void TstDialogs::prefsClosingOtherwiseStoresNothing_data() {
    QTest::addColumn<Closing>("how");
    // Every non-OK way of closing must throw away all edits made below.
    QTest::newRow("Cancel") << Closing::Button;
    QTest::newRow("Escape") << Closing::Escape;
    QTest::newRow("window closed") << Closing::Close;
}

void TstDialogs::prefsClosingOtherwiseStoresNothing() {
    QFETCH(Closing, how);
    SeamsFixture f;
    f.prefs->InitPrefFile(kPrefsName);
    f.globals.setUp(*f.prefs);
    f.globals.lists().setWriters({QString(), QStringLiteral("Ann")});
    const QString font = f.globals.myfontname();
    QSignalSpy settings(&f.globals, &Globals::settingsChanged);
    QPointer<PrefsWin> w = new PrefsWin(f.globals, *f.prefs, &f.dialogs);
    w->show();
    child<QComboBox>(w, "PopupMenu1")->setCurrentText(QStringLiteral("16"));
    child<QComboBox>(w, "fontpop")->setCurrentIndex(1);
    child<QLineEdit>(w, "showdurmin")->setText(QStringLiteral("5"));
    auto* writers = child<EditableList>(w, "ListBox1");
    writers->setCurrentRow(1);
    // The delete button removes the selected writer from the dialog's list only; the globals still
    // hold it until OK.
    QTest::mouseClick(child<QPushButton>(w, "BevelButton2"), Qt::LeftButton);
    QCOMPARE(writers->rows(), QStringList{""});

    closeBy(w, how);
    flushDeletes();
    QVERIFY(w.isNull());
    // The globals keep the values they had before the dialog opened, here 10 and 3600, despite the
    // edits to 16, another font and 5 minutes.
    QCOMPARE(f.globals.printfontsize(), 10);
    QCOMPARE(f.globals.myfontname(), font);
    QCOMPARE(f.globals.showseconds(), 3600);
    QCOMPARE(f.globals.lists().writers(), (QStringList{"", "Ann"}));
    // The pref file stays empty and the writers file is never created.
    QCOMPARE(readAll(f.prefs->prefFile()), QByteArray());
    QVERIFY(!QFileInfo::exists(f.dir.filePath(QStringLiteral("KRDwriters.ini"))));
    QCOMPARE(settings.size(), 0);
}

void TstDialogs::insertsEditorShowsTheSlots() {
    SeamsFixture f;
    // Slot strings are comma-separated fields; the second has a tenth field beyond the table's
    // nine columns.
    f.globals.lists().setInsert(0, QStringLiteral("Commercial,Commercial,,,,,,,2:05"));
    f.globals.lists().setInsert(1, QStringLiteral("Tease,Tease,n,d,Ann,VO,SOT,FS,0:10,extra"));
    InsertsWin w(f.globals);
    shot(&w, QStringLiteral("inserts"));
    QCOMPARE(w.windowTitle(), QStringLiteral("Preferences"));
    QCOMPARE(w.size(), QSize(530, 312));
    QVERIFY(w.minimumSize() != w.maximumSize());
    auto* list = child<QTableWidget>(&w, "insertsList");
    // Every slot gets a row, filled or not, so unused slots show as empty rows.
    QCOMPARE(list->rowCount(), 11);
    QCOMPARE(list->columnCount(), 9);
    const QStringList headings{"Menu Name", "Slug", "", "", "", "Video", "Audio", "GFX", "Time"};
    for (int x = 0; x < 9; ++x) {
        QCOMPARE(list->horizontalHeaderItem(x)->text(), headings[x]);
        // Columns 2 to 4 are hidden with blank headings, yet still hold their fields, as the Ann
        // check in column 4 shows.
        QCOMPARE(list->isColumnHidden(x), x >= 2 && x <= 4);
    }
    QCOMPARE(list->columnWidth(0), 100);
    QCOMPARE(list->columnWidth(1), 100);
    // Columns 5 to 8 share the remaining width, equal within one pixel to allow for rounding.
    const int shared = list->columnWidth(5);
    QVERIFY(shared > 40);
    for (int x = 6; x < 9; ++x)
        QVERIFY(qAbs(list->columnWidth(x) - shared) <= 1);
    QCOMPARE(list->item(0, 8)->text(), QStringLiteral("2:05"));
    QCOMPARE(list->item(1, 4)->text(), QStringLiteral("Ann"));
    QCOMPARE(list->item(1, 7)->text(), QStringLiteral("FS"));
    QVERIFY(list->item(2, 0)->text().isEmpty());
}

void TstDialogs::insertsEditorOkAndCancel_data() {
    QTest::addColumn<bool>("ok");
    QTest::addColumn<Closing>("how");
    QTest::newRow("OK") << true << Closing::Button;
    QTest::newRow("Cancel") << false << Closing::Button;
    QTest::newRow("Escape") << false << Closing::Escape;
    QTest::newRow("window closed") << false << Closing::Close;
}

void TstDialogs::insertsEditorOkAndCancel() {
    QFETCH(bool, ok);
    QFETCH(Closing, how);
    DocFixture f; // a rundown whose Insert menu follows the slots
    const auto before = f.globals.lists().inserts();
    const auto menu = f.doc->insertMenu();
    QSignalSpy inter(&f.globals.lists(), &RundownLists::insertsChanged);
    QPointer<InsertsWin> w = new InsertsWin(f.globals);
    w->show();
    auto* list = child<QTableWidget>(w, "insertsList");
    // Slot 6 is empty to begin with and is given a menu name and slug directly.
    list->item(6, 0)->setText(QStringLiteral("Promo"));
    list->item(6, 1)->setText(QStringLiteral("Promo"));
    list->setCurrentCell(6, 8);
    // The time cell is opened for editing and its editor left uncommitted.
    list->editItem(list->item(6, 8));
    typeIntoOpenEditor(list, QStringLiteral("0:30")); // left open: OK commits it

    if (ok)
        QTest::mouseClick(child<QPushButton>(w, "okButton"), Qt::LeftButton);
    else
        closeBy(w, how);
    flushDeletes();
    QVERIFY(w.isNull());
    const QString insertsFile = f.dir.filePath(QStringLiteral("KRDinserts.ini"));
    if (ok) {
        // The saved line carries a trailing comma after the nine fields, as every line written by
        // the editor does.
        QCOMPARE(f.globals.lists().inserts()[6], QStringLiteral("Promo,Promo,,,,,,,0:30,"));
        QCOMPARE(f.globals.lists().inserts()[0], before[0] + u','); // every line is written with the editor's form
        QCOMPARE(inter.size(), 1);
        // The document's Insert menu picks up the new entry after the single insertsChanged.
        QVERIFY(f.doc->insertMenu().contains(InsertMenuItem{QStringLiteral("Promo"), QStringLiteral("8")}));
        // The file is rewritten with all 11 slots, one carriage return each.
        QCOMPARE(readAll(insertsFile).count('\r'), 11);
    } else {
        // Any non-OK closing leaves the slots, the menu and the file untouched.
        QCOMPARE(f.globals.lists().inserts(), before);
        QCOMPARE(inter.size(), 0);
        QCOMPARE(f.doc->insertMenu(), menu);
        QVERIFY(!QFileInfo::exists(insertsFile));
    }
}

// Unlike the preferences window there is no OK: closing the writers editor is what stores the
// list.
void TstDialogs::writersEditorEditsAndSavesOnClose() {
    DocFixture f;
    f.globals.lists().setWriters({QString(), QStringLiteral("Ann"), QStringLiteral("Bob"), QStringLiteral("Cy")});
    QSignalSpy writers(&f.globals.lists(), &RundownLists::writersChanged);
    QPointer<WinEditWriters> w = new WinEditWriters(f.globals);
    shot(w, QStringLiteral("writers"));
    QCOMPARE(w->windowTitle(), QStringLiteral("Edit Writers"));
    QCOMPARE(w->size(), QSize(300, 300));
    auto* list = child<EditableList>(w, "writersList");
    QCOMPARE(list->rows(), (QStringList{"", "Ann", "Bob", "Cy"}));
    QCOMPARE(list->dragDropMode(), QAbstractItemView::InternalMove);
    auto* add = child<QToolButton>(w, "addButton");
    auto* remove = child<QToolButton>(w, "removeButton");
    QCOMPARE(add->text(), QStringLiteral("+"));
    QCOMPARE(remove->text(), QStringLiteral("-"));

    // "-" with nothing selected does nothing; with a row selected removes it.
    list->clearSelection();
    QTest::mouseClick(remove, Qt::LeftButton);
    QCOMPARE(list->count(), 4);
    // Row 1 is the first named writer, after the empty entry.
    list->setCurrentRow(1);
    QTest::mouseClick(remove, Qt::LeftButton);
    QCOMPARE(list->rows(), (QStringList{"", "Bob", "Cy"}));
    // A drag moves a row within the list.
    QVERIFY(list->model()->moveRow(QModelIndex(), 2, QModelIndex(), 1));
    QCOMPARE(list->rows(), (QStringList{"", "Cy", "Bob"}));
    // "+" adds an empty row at the end, open for typing; an empty row is dropped on closing.
    QTest::mouseClick(add, Qt::LeftButton);
    QTest::mouseClick(add, Qt::LeftButton);
    // Two adds on three rows give five; typing fills only the last, and the other new empty row is
    // the one dropped on closing, while the empty first entry stays.
    QCOMPARE(list->count(), 5);
    typeIntoOpenEditor(list, QStringLiteral(" Dee "));
    QCOMPARE(writers.size(), 0); // nothing is stored before closing

    w->close();
    flushDeletes();
    QVERIFY(w.isNull());
    // Spaces around a typed name are kept, not trimmed.
    QCOMPARE(f.globals.lists().writers(), (QStringList{"", "Cy", "Bob", " Dee "}));
    QCOMPARE(readAll(f.dir.filePath(QStringLiteral("KRDwriters.ini"))), QByteArray("\rCy\rBob\r Dee \r\r"));
    // The open document's writer popup follows the stored list.
    QCOMPARE(f.doc->writerpop(), (QStringList{"", "Cy", "Bob", " Dee "}));
    QCOMPARE(writers.size(), 1);
}

void TstDialogs::writersEditorEscapeClosesAndSaves() {
    DocFixture f;
    f.globals.lists().setWriters({QString(), QStringLiteral("Ann"), QStringLiteral("Bob")});
    QPointer<WinEditWriters> w = new WinEditWriters(f.globals);
    w->show();
    w->activateWindow();
    // Waiting for the window to be active lets the Escape key reach the list as a person's key
    // press would.
    QVERIFY(QTest::qWaitForWindowActive(w));
    auto* list = child<EditableList>(w, "writersList");
    list->setCurrentRow(2);
    QTest::mouseClick(child<QToolButton>(w, "removeButton"), Qt::LeftButton);
    // Escape on the list closes the window and saves, the same as closing it: removing row 2
    // leaves the empty entry and one writer.
    QTest::keyClick(list, Qt::Key_Escape);
    flushDeletes();
    QVERIFY(w.isNull());
    QCOMPARE(f.globals.lists().writers(), (QStringList{"", "Ann"}));
    QCOMPARE(readAll(f.dir.filePath(QStringLiteral("KRDwriters.ini"))), QByteArray("\rAnn\r\r"));
}

void TstDialogs::quickHelpShowsTheHelp() {
    QuickHelpWin w;
    shot(&w, QStringLiteral("quickhelp"));
    QCOMPARE(w.windowTitle(), QStringLiteral("Quick Help"));
    QCOMPARE(w.size(), QSize(427, 406));
    // Differing minimum and maximum sizes mean the window can be resized.
    QVERIFY(w.minimumSize() != w.maximumSize());
    auto* text = child<QPlainTextEdit>(&w, "helpText");
    QVERIFY(text->isReadOnly());
    QCOMPARE(text->toPlainText(), QString::fromUtf8(kHelp));
    // The help text has 23 line breaks, blank lines included.
    QCOMPARE(text->toPlainText().count(u'\n'), 23);
    QVERIFY(text->verticalScrollBar()->maximum() > 0); // longer than the window: it scrolls
}

void TstDialogs::aboutShowsTheDateAndClosesOnAClick_data() {
    QTest::addColumn<QString>("where");
    // The three rows click the picture, the credits, and the window itself away from both.
    QTest::newRow("the picture") << "splash";
    QTest::newRow("the credits") << "credits";
    QTest::newRow("the margin") << "";
}

void TstDialogs::aboutShowsTheDateAndClosesOnAClick() {
    QFETCH(QString, where);
    QTemporaryDir folder;
    const QDateTime stamp(QDate(2021, 2, 3), QTime(12, 0));
    // Both access and modification times of the temporary folder are set to one fixed stamp; the
    // about window is built on that folder and shows its date in the locale's long format.
    utimbuf times{stamp.toSecsSinceEpoch(), stamp.toSecsSinceEpoch()};
    // utime returns 0 on success, so a failure to set the stamp stops the slot here.
    QCOMPARE(utime(QFile::encodeName(folder.path()).constData(), &times), 0);

    QPointer<AboutWin> w = new AboutWin(folder.path());
    shot(w, QStringLiteral("about"));
    QCOMPARE(child<QLabel>(w, "productName")->text(), QStringLiteral("Kestrel Rundown"));
    QCOMPARE(child<QLabel>(w, "dateLine")->text(), QLocale().toString(QDate(2021, 2, 3), QLocale::LongFormat));
    QVERIFY(!child<QLabel>(w, "splash")->pixmap().isNull());
    QVERIFY(!child<QLabel>(w, "credits")->text().isEmpty());

    // An empty place name means a click at a point near the window's corner rather than on a named
    // child.
    if (where.isEmpty())
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(4, 4));
    else
        QTest::mouseClick(child<QWidget>(w, where.toLatin1().constData()), Qt::LeftButton);
    flushDeletes();
    QVERIFY(w.isNull());
}

// ---- The real message boxes and choosers ---------------------------------------------------------

void TstDialogs::choosersStartInTheDocumentsFolder_data() {
    QTest::addColumn<bool>("save");
    QTest::addColumn<bool>("hasDocument");
    QTest::addColumn<bool>("chosenBefore");
    QTest::addColumn<QString>("expected"); // "document", "last" or "documents"
    // Six rows: each chooser kind with each of the three ways of choosing where to start.
    for (bool save : {false, true}) {
        const char* kind = save ? "save" : "open";
        QTest::addRow("%s: the document's folder first", kind) << save << true << true << "document";
        QTest::addRow("%s: else the last folder chosen", kind) << save << false << true << "last";
        QTest::addRow("%s: else Documents", kind) << save << false << false << "documents";
    }
}

// Open and Save As start where the person works: the current document's folder, else the folder last
// chosen in this run, else Documents. A choice becomes the last folder.
void TstDialogs::choosersStartInTheDocumentsFolder() {
    QFETCH(bool, save);
    QFETCH(bool, hasDocument);
    QFETCH(bool, chosenBefore);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    const QString documentFolder = dir.filePath(QStringLiteral("shows"));
    const QString lastFolder = dir.filePath(QStringLiteral("elsewhere"));
    QVERIFY(QDir().mkpath(documentFolder) && QDir().mkpath(lastFolder));
    // The last folder is set in every row, cleared when the row has none, so one row's choice does
    // not reach the next.
    GuiDialogs::setLastFolder(chosenBefore ? lastFolder : QString());
    QWidget window;
    window.show();
    // The second argument supplies the current document's folder, or an empty string when there is
    // no document, which sends the choice on to the last folder.
    GuiDialogs dialogs(&window, [&] {
        return hasDocument ? GuiDialogs::folderOf(documentFolder + QStringLiteral("/late.rdk")) : QString();
    });
    // Documents comes from QStandardPaths, the same lookup the chooser is expected to use when
    // nothing else applies.
    const QString want = expected == "document" ? documentFolder
                         : expected == "last"   ? lastFolder
                                                : QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);

    QCOMPARE(dialogs.startFolder(), want);
    QString startedIn;
    // A new name to save under (an existing one would ask about replacing it), an existing one to open.
    const QString pick = dir.filePath(QStringLiteral("picked.rdk"));
    if (!save)
        writeFile(pick, "x");
    QString chosen;
    QVERIFY(withModalDialog(
        [&] {
            chosen = save ? dialogs.chooseSaveFile(QStringLiteral("Save"), {QStringLiteral("Rundown (*.rdk)")},
                                                   QStringLiteral("3-7-2026"))
                          : dialogs.chooseOpenFile(QStringLiteral("Open"), {QStringLiteral("Rundown (*.rdk)")});
        },
        [&](QWidget* d) {
            auto* chooser = qobject_cast<QFileDialog*>(d);
            QVERIFY(chooser);
            startedIn = chooser->directory().absolutePath();
            // Typed as a person types it: selecting a file of another folder would load that folder in
            // the background and race with the accept.
            chooser->setDirectory(QFileInfo(pick).absolutePath());
            auto* name = chooser->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            QVERIFY(name);
            name->setText(QFileInfo(pick).fileName());
            // accept is invoked by name, as the chooser's button would, with the name already
            // typed into its field.
            QMetaObject::invokeMethod(chooser, "accept");
        }));
    if (QFileInfo(want).isDir()) // a chooser shows the home folder for a missing Documents
        QCOMPARE(startedIn, QDir(want).absolutePath());
    // (a save chooser may still put the suggested name in place of the pick as its folder loads)
    QCOMPARE(QFileInfo(chosen).absolutePath(), dir.path());
    // Whatever was chosen becomes the last folder, here the temporary folder that holds the picked
    // file.
    QCOMPARE(GuiDialogs::lastFolder(), dir.path());
}

void TstDialogs::messageBoxesNameTheirWindowAndRestoreIt_data() {
    QTest::addColumn<bool>("ask");
    QTest::newRow("question") << true;
    QTest::newRow("message") << false;
}

// A question about a document names it in its title, and a minimised window comes back to show it.
void TstDialogs::messageBoxesNameTheirWindowAndRestoreIt() {
    QFETCH(bool, ask);
    QWidget window;
    // The [*] marks where Qt shows the modified flag set on the next line.
    window.setWindowTitle(QStringLiteral("Kestrel Rundown: late show.rdk[*]"));
    window.setWindowModified(true);
    // Starting minimised is what lets the box be seen to bring the window back.
    window.showMinimized();
    GuiDialogs dialogs(&window);
    QString title;
    bool restored = false;
    QVERIFY(withModalDialog(
        [&] {
            if (ask)
                dialogs.ask(QStringLiteral("Save?"), QString(), QStringLiteral("Save"), QStringLiteral("Don't Save"),
                            QStringLiteral("Cancel"));
            else
                dialogs.inform(QStringLiteral("Done."));
        },
        [&](QWidget* box) {
            title = box->windowTitle();
            // Read while the box is still open, since that is when the window must be restored.
            restored = !window.isMinimized() && window.isVisible();
        }));
    // The box takes the window's title without the [*] marker.
    QCOMPARE(title, QStringLiteral("Kestrel Rundown: late show.rdk"));
    QVERIFY(restored);
}

// The window of an open message box is destroyed under it: the box goes with the window and the
// question counts as cancelled, with no double delete.
void TstDialogs::aDialogWhoseWindowGoesIsCancelled() {
    // The window is on the heap so the callback can delete it while ask is still waiting for an
    // answer.
    auto* window = new QWidget;
    window->show();
    GuiDialogs dialogs(window);
    // Starting from Action means only a Cancel returned by ask can pass the check at the end.
    Dialogs::Button answer = Dialogs::Button::Action;
    QVERIFY(withModalDialog(
        [&] {
            answer = dialogs.ask(QStringLiteral("Save?"), QString(), QStringLiteral("Save"), QString(),
                                 QStringLiteral("Cancel"));
        },
        [&](QWidget*) { delete window; }));
    QCOMPARE(answer, Dialogs::Button::Cancel);
}

// QTEST_MAIN creates the application object and runs every private slot of the class in order.
QTEST_MAIN(TstDialogs)
#include "tst_dialogs.moc"
