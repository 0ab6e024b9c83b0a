#pragma once

#include <QKeySequence>
#include <QList>
#include <QString>
#include <QStringList>

#include <span>

// Every command of the menus and the toolbar, and the one table they are built from. Plain data and
// plain functions: what an item is called, where it sits, which key reaches it, who carries it out and
// how it shows for the front window are decided here, where tests can read them without a display.
namespace MenuTable {

enum class Command {
    None,
    // Application level: work with no rundown window.
    New,
    Open,
    EditInserts,
    EditWriters,
    Preferences,
    Quit,
    About,
    QuickHelp,
    OnlineGuide,
    Feedback,
    OnAirView, // the control room's view of whichever rundown is on air
    OpenFromServer,
    // The focused text editor's own operations; Undo and Redo act on the rundown's history when no text
    // editor has the focus.
    Undo,
    Redo,
    Cut,
    Copy,
    Paste,
    Clear,
    // Window level: carried out by the rundown window whose menu or toolbar was used.
    Save,
    SaveAs,
    ExportExcel,
    PageSetup,
    PrintOne,
    Print,
    PrintPreview,
    AddRow, // the menu's New Row and the toolbar's Add
    DeleteRow,
    ShiftUp,
    ShiftDown,
    Skip,
    StepScript,
    StepVideo,
    AutoPage,
    RenumberPages,
    TimeMe,
    // The show on air.
    ShowSettings,
    StartShow,
    NextOnAir,
    ResetShow,
    LockShow,
    BackAsClock,
    ExportAsRun,
    BlockBudget,
    // Shared rundowns.
    SaveToServer,
    ConflictCopies, // the versions of this person's kept when they met others' changes
    // Rows in and out: files, templates, the clipboard's row commands, find.
    OpenRecent,      // the submenu of the documents last opened or saved
    NewFromTemplate, // the submenu of the templates
    NewFromThis,
    CloseWindow,
    SaveAsTemplate,
    ImportCsv,
    ExportCsv,
    CsvByteOrderMark, // a check item: CSV files start with a byte-order mark
    ExportXlsx,
    DuplicateRow,
    Find,
    FindNext,
};

enum class Level { None, Application, TextEditor, Window };
Level levelOf(Command c);

struct Menu {
    const char* name;  // the QMenu's objectName
    const char* title; // the text on the menu bar, "&" before its mnemonic
};

struct Item {
    const char* menu;     // the name of the menu it belongs to
    const char* name;     // the QAction's objectName
    const char* text;     // "-" for a separator
    const char* shortcut; // portable text ("Ctrl+N"); several are separated by ", "; empty for none
    Command command;
    bool isSeparator() const { return text[0] == '-' && text[1] == '\0'; }
};

// The five menus, in order.
std::span<const Menu> menus();
// Every item of every menu, menu by menu, each menu's items in order.
std::span<const Item> items();
// The item of that name, or null.
const Item* item(const QString& name);
// The shortcuts of an item, in order (the first is the one the menu shows).
QList<QKeySequence> shortcuts(const Item& item);

// The Windows menu's fixed first entry, and the name every window entry after it carries.
inline constexpr const char* kWindowsMenuFirst = "awindowmenu";
inline constexpr const char* kWindowEntryName = "Awindowmenu";

enum class ToolKind { Button, DropDown, Separator, FlexibleSpace, FixedSpace };

struct ToolItem {
    const char* name;
    const char* caption; // empty for separators and spaces
    ToolKind kind;
    const char* icon; // the resource's base name, empty for none
    Command command;  // None for the Insert button itself, separators and spaces
};

// The toolbar RDTB's items, in order.
std::span<const ToolItem> toolItems();
// The command a toolbar click runs, by the clicked item's name; None for names that run nothing.
Command toolCommand(const QString& name);
// The Skip button's icon for the label it shows.
const char* skipIcon(bool canSkip);

// How an item shows for the front rundown window, decided on each menu refresh.
struct ItemState {
    bool enabled = true;
    QString text; // empty: the table's text
};
struct FrontWindow {
    bool autopage = true;
    QString autoPageText; // the document's words for switching automatic numbering
    QString skipText;     // "Skip" or "UnSkip", as the toolbar button shows
    bool hasCurrentRow = false;
    bool hasConflictCopies = false; // a server rundown keeps versions of this person's
    // The show: whether it can start, is running (Next has a row or the end to mark), has started (marks
    // to reset or log), is locked, has a planned start, and shows its back times as clock times.
    bool canStart = false;
    bool canAdvance = false;
    bool started = false;
    bool locked = false;
    bool hasStart = false;
    bool backAsClock = false;
};
ItemState itemState(const Item& item, const FrontWindow& front);

} // namespace MenuTable
