/*
 * Defines the five menus, every menu item and the toolbar's items as constant tables, and answers
 * lookups on them by scanning in table order. Each item names its menu by that menu's objectName,
 * and the items sit menu by menu, so walking them in order fills each menu in turn; separators are
 * items with text "-" and no command. A command's level decides who carries it out, an item's
 * shortcut text becomes key sequences, a toolbar name maps to its command, and a snapshot of the
 * front window decides each item's enabled state and text. No function here creates or touches a
 * widget.
 */
#include "ui/window/MenuTable.h"

#include <array>

namespace MenuTable {

namespace {

// Each title has a mnemonic: Alt with the underlined letter opens the menu from the keyboard.
constexpr std::array kMenus{
    Menu{"UntitledMenu4", "&File"},  Menu{"UntitledMenu2", "&Edit"}, Menu{"MenuRundown", "&Rundown"},
    Menu{"windowsmenu", "&Windows"}, Menu{"MenuHelp", "&Help"},
};

// Linux shortcuts: Ctrl stands for the command key. Undo keeps Ctrl+Z, Redo takes Ctrl+Shift+Z and
// Ctrl+Y (the two habits desktops have), and the editor keeps Ctrl+A
// (select all); moving rows takes Alt+Up and Alt+Down instead, so the undo key can never reorder a
// running order.
constexpr std::array kItems{
    Item{"UntitledMenu4", "MenuNew", "New", "Ctrl+N", Command::New},
    Item{"UntitledMenu4", "MenuOpen", "Open", "Ctrl+O", Command::Open},
    Item{"UntitledMenu4", "MenuOpenServer", "Open from Server...", "", Command::OpenFromServer},
    Item{"UntitledMenu4", "MenuOpenRecent", "Open Recent", "", Command::OpenRecent},
    Item{"UntitledMenu4", "MenuNewFromTemplate", "New from Template", "", Command::NewFromTemplate},
    Item{"UntitledMenu4", "MenuNewFromThis", "New from This Rundown", "", Command::NewFromThis},
    Item{"UntitledMenu4", "MenuClose", "Close", "Ctrl+W", Command::CloseWindow},
    Item{"UntitledMenu4", "MenuSave", "Save", "Ctrl+S", Command::Save},
    Item{"UntitledMenu4", "MenuSaveAs", "Save As...", "", Command::SaveAs},
    Item{"UntitledMenu4", "MenuSaveServer", "Save to Server...", "", Command::SaveToServer},
    Item{"UntitledMenu4", "MenuExportExcel", "Export to Excel", "", Command::ExportExcel},
    Item{"UntitledMenu4", "MenuExportAsRun", "Export As-Run Log...", "", Command::ExportAsRun},
    Item{"UntitledMenu4", "MenuSaveTemplate", "Save as Template...", "", Command::SaveAsTemplate},
    Item{"UntitledMenu4", "MenuImportCsv", "Import CSV...", "", Command::ImportCsv},
    Item{"UntitledMenu4", "MenuExportCsv", "Export CSV...", "", Command::ExportCsv},
    Item{"UntitledMenu4", "MenuCsvBom", "CSV with Byte-Order Mark", "", Command::CsvByteOrderMark},
    Item{"UntitledMenu4", "MenuExportXlsx", "Export XLSX...", "", Command::ExportXlsx},
    Item{"UntitledMenu4", "Menubreak2", "-", "", Command::None},
    Item{"UntitledMenu4", "MenuPagesetup", "Page Setup...", "", Command::PageSetup},
    Item{"UntitledMenu4", "MenuPrintone", "Print One", "", Command::PrintOne},
    Item{"UntitledMenu4", "Menuprint", "Print...", "Ctrl+P", Command::Print},
    Item{"UntitledMenu4", "MenuPrintPreview", "Print Preview...", "", Command::PrintPreview},
    Item{"UntitledMenu4", "Menublank1", "-", "", Command::None},
    Item{"UntitledMenu4", "FileInserts", "Edit Inserts", "", Command::EditInserts},
    Item{"UntitledMenu4", "MenuEdWriters", "Edit Writers List", "", Command::EditWriters},
    Item{"UntitledMenu4", "menu12", "-", "", Command::None},
    Item{"UntitledMenu4", "FilePreferences", "Preferences", "", Command::Preferences},
    Item{"UntitledMenu4", "menu13", "-", "", Command::None},
    Item{"UntitledMenu4", "MenuQuit", "Quit", "Ctrl+Q", Command::Quit},

    Item{"UntitledMenu2", "EditUndo", "Undo", "Ctrl+Z", Command::Undo},
    Item{"UntitledMenu2", "EditRedo", "Redo", "Ctrl+Shift+Z, Ctrl+Y", Command::Redo},
    Item{"UntitledMenu2", "UntitledMenu3", "-", "", Command::None},
    Item{"UntitledMenu2", "EditCut", "Cut", "Ctrl+X", Command::Cut},
    Item{"UntitledMenu2", "EditCopy", "Copy", "Ctrl+C", Command::Copy},
    Item{"UntitledMenu2", "EditPaste", "Paste", "Ctrl+V", Command::Paste},
    Item{"UntitledMenu2", "EditClear", "Clear", "", Command::Clear},
    Item{"UntitledMenu2", "EditFindBreak", "-", "", Command::None},
    Item{"UntitledMenu2", "EditFind", "Find...", "Ctrl+F", Command::Find},
    Item{"UntitledMenu2", "EditFindNext", "Find Next", "F3", Command::FindNext},
    Item{"UntitledMenu2", "EditConflictsBreak", "-", "", Command::None},
    Item{"UntitledMenu2", "EditConflictCopies", "Conflict Copies...", "", Command::ConflictCopies},

    Item{"MenuRundown", "Menuaddrow", "New Row", "Ctrl+R", Command::AddRow},
    Item{"MenuRundown", "MenuDeleteRow", "Delete Row", "Ctrl+D", Command::DeleteRow},
    // Ctrl+D is Delete Row's; duplicating takes Shift with it.
    Item{"MenuRundown", "MenuDuplicateRow", "Duplicate Row", "Ctrl+Shift+D", Command::DuplicateRow},
    Item{"MenuRundown", "Menublank", "-", "", Command::None},
    Item{"MenuRundown", "MenuMup", "Shift Up", "Alt+Up", Command::ShiftUp},
    Item{"MenuRundown", "MenuMDwn", "Shift Down", "Alt+Down", Command::ShiftDown},
    Item{"MenuRundown", "UntitledMenu1", "-", "", Command::None},
    Item{"MenuRundown", "MenuSkip", "Skip", "", Command::Skip},
    // The trackers of the current row step from the keyboard only through these.
    Item{"MenuRundown", "MenuStepScript", "Step Script", "Ctrl+1", Command::StepScript},
    Item{"MenuRundown", "MenuStepVideo", "Step Video", "Ctrl+2", Command::StepVideo},
    Item{"MenuRundown", "UntitledMenu0", "-", "", Command::None},
    Item{"MenuRundown", "MenuAutoPage", "Auto Page Number", "", Command::AutoPage},
    Item{"MenuRundown", "Menurenumberpages", "Renumber Pages", "", Command::RenumberPages},
    Item{"MenuRundown", "MenuShowBreak", "-", "", Command::None},
    Item{"MenuRundown", "MenuShow", "Show...", "", Command::ShowSettings},
    Item{"MenuRundown", "MenuBlockBudget", "Block Budget...", "", Command::BlockBudget},
    // Next is one key a producer finds without looking: the far corner of the function row.
    Item{"MenuRundown", "MenuStartShow", "Start Show", "", Command::StartShow},
    Item{"MenuRundown", "MenuNext", "Next", "F12", Command::NextOnAir},
    Item{"MenuRundown", "MenuResetShow", "Reset Show", "", Command::ResetShow},
    Item{"MenuRundown", "MenuLockShow", "Lock Rundown", "", Command::LockShow},
    Item{"MenuRundown", "MenuBackClock", "Back as Clock Times", "", Command::BackAsClock},
    Item{"MenuRundown", "MenuShowBreak2", "-", "", Command::None},
    Item{"MenuRundown", "MenuAbout", "About Kestrel Rundown...", "", Command::About},

    Item{"windowsmenu", "MenuOnAirView", "On Air View", "", Command::OnAirView},
    Item{"windowsmenu", kWindowsMenuFirst, "-", "", Command::None},

    Item{"MenuHelp", "MenuQHelp", "Quick Help", "Ctrl+?, F1", Command::QuickHelp},
    Item{"MenuHelp", "MenOnlineUsers", "Online Users Guide", "", Command::OnlineGuide},
    Item{"MenuHelp", "MenuFeedback", "Feedback", "", Command::Feedback},
};

// The toolbar's entries in display order. Separators, spaces and the Insert drop-down carry
// Command::None, so toolCommand gives None for them. The buttons run the same commands as their
// menu items, for example Add runs AddRow like New Row, so both routes run one command. Skip's
// icon here is the skippable form; skipIcon picks between the two forms.
constexpr std::array kToolItems{
    ToolItem{"TBAdd", "Add", ToolKind::Button, "iadd", Command::AddRow},
    ToolItem{"TBDel", "Delete", ToolKind::Button, "idelete", Command::DeleteRow},
    ToolItem{"ToolItem1", "", ToolKind::Separator, "", Command::None},
    ToolItem{"TBShiftUp", "Shift Up", ToolKind::Button, "ishiftup", Command::ShiftUp},
    ToolItem{"TBShiftDwn", "Shift Dwn", ToolKind::Button, "ishiftdwn", Command::ShiftDown},
    ToolItem{"ToolItem4", "", ToolKind::Separator, "", Command::None},
    ToolItem{"TBSkip", "Skip", ToolKind::Button, "iskip", Command::Skip},
    // The click on Insert itself runs nothing: its menu's entries do.
    ToolItem{"TBInsert", "Insert", ToolKind::DropDown, "iinsert", Command::None},
    ToolItem{"ToolItem7", "", ToolKind::Separator, "", Command::None},
    // The flexible space keeps Time Me and Print at the right-hand end.
    ToolItem{"ToolItem2", "", ToolKind::FlexibleSpace, "", Command::None},
    ToolItem{"TBStartShow", "Start Show", ToolKind::Button, "", Command::StartShow},
    ToolItem{"TBNext", "Next", ToolKind::Button, "", Command::NextOnAir},
    ToolItem{"TBLock", "Lock", ToolKind::Button, "", Command::LockShow},
    ToolItem{"ToolItem10", "", ToolKind::FixedSpace, "", Command::None},
    ToolItem{"TBTimeMe", "Time Me", ToolKind::Button, "itimer", Command::TimeMe},
    ToolItem{"ToolItem9", "", ToolKind::FixedSpace, "", Command::None},
    ToolItem{"TBPrint", "Print", ToolKind::Button, "printericon", Command::Print},
};

} // namespace

// Only the commands named in the cases are sorted explicitly; every other command, Save, Print and
// the row and show commands among them, falls through default to Window. So Open gives
// Application, Copy gives TextEditor and Save gives Window.
Level levelOf(Command c) {
    switch (c) {
    // Separators, spaces and the Insert button carry None, which belongs to no level.
    case Command::None:
        return Level::None;
    case Command::New:
    case Command::Open:
    case Command::EditInserts:
    case Command::EditWriters:
    case Command::Preferences:
    case Command::Quit:
    case Command::About:
    case Command::QuickHelp:
    case Command::OnlineGuide:
    case Command::Feedback:
    case Command::OnAirView:
    case Command::OpenFromServer:
        return Level::Application;
    case Command::Undo:
    case Command::Redo:
    case Command::Cut:
    case Command::Copy:
    case Command::Paste:
    case Command::Clear:
        return Level::TextEditor;
    default:
        return Level::Window;
    }
}

// The constexpr arrays have static storage, so the spans returned here stay valid for the whole
// run and may be kept.
std::span<const Menu> menus() {
    return kMenus;
}

std::span<const Item> items() {
    return kItems;
}

// A linear scan in table order, compared case-sensitively against the Latin-1 name. The table's
// names are all distinct, so at most one item matches. The window entries' name differs from the
// fixed first entry's only by its capital letter, so item("Awindowmenu") gives null while
// item("awindowmenu") gives the separator.
const Item* item(const QString& name) {
    for (const Item& i : kItems)
        if (name == QLatin1String(i.name))
            return &i;
    return nullptr;
}

// Splits on ", " before parsing: a single QKeySequence built from "Ctrl+Shift+Z, Ctrl+Y" would be
// one two-chord sequence, while this gives two alternatives, Ctrl+Shift+Z first. An empty shortcut
// gives an empty list, since SkipEmptyParts drops the lone empty part. PortableText reads the
// English key names, so the table parses the same whatever the user's language.
QList<QKeySequence> shortcuts(const Item& item) {
    QList<QKeySequence> keys;
    for (const QString& key : QString::fromLatin1(item.shortcut).split(QStringLiteral(", "), Qt::SkipEmptyParts))
        keys << QKeySequence(key, QKeySequence::PortableText);
    return keys;
}

std::span<const ToolItem> toolItems() {
    return kToolItems;
}

// Unknown names and entries that run nothing both give None: TBShiftDwn gives ShiftDown, while
// TBInsert and ToolItem2 give None.
Command toolCommand(const QString& name) {
    for (const ToolItem& t : kToolItems)
        if (name == QLatin1String(t.name))
            return t.command;
    return Command::None;
}

// The true case matches the icon the table gives TBSkip.
const char* skipIcon(bool canSkip) {
    return canSkip ? "iskip" : "iunskip";
}

// Starts as enabled with empty text, which means the table's own text; each case changes only what
// it needs, and every command without a case, separators included, keeps that default.
ItemState itemState(const Item& item, const FrontWindow& front) {
    ItemState s;
    switch (item.command) {
    case Command::AutoPage:
        s.text = front.autoPageText;
        break;
    // FrontWindow's default autopage is true, so a default snapshot leaves Renumber Pages
    // disabled.
    case Command::RenumberPages:
        // While pages number themselves a renumbering would change nothing.
        s.enabled = !front.autopage;
        break;
    // Skip takes its text from the snapshot, so one command serves both skipping and unskipping.
    case Command::Skip:
        s.text = front.skipText;
        break;
    case Command::ConflictCopies:
        s.enabled = front.hasConflictCopies;
        break;
    case Command::PrintOne:
        // It prints the page of the current row: with none there is nothing to print.
        s.enabled = front.hasCurrentRow;
        break;
    case Command::StartShow:
        s.enabled = front.canStart;
        break;
    case Command::NextOnAir:
        s.enabled = front.canAdvance;
        break;
    // Reset and the as-run export share one flag and fall through to one assignment.
    case Command::ResetShow:
    case Command::ExportAsRun:
        s.enabled = front.started;
        break;
    case Command::LockShow:
        // The item toggles, so its text names what it would do: a locked rundown offers Unlock
        // Rundown.
        s.text = front.locked ? QStringLiteral("Unlock Rundown") : QStringLiteral("Lock Rundown");
        break;
    case Command::BackAsClock:
        // Clock times need a planned start.
        s.enabled = front.hasStart;
        // Enabled and text are set separately: with hasStart false and backAsClock true, the item
        // is greyed yet reads Back as Show Times, the mode it would switch to.
        s.text = front.backAsClock ? QStringLiteral("Back as Show Times") : QStringLiteral("Back as Clock Times");
        break;
    default:
        break;
    }
    return s;
}

} // namespace MenuTable
