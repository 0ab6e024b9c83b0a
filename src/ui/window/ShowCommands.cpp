/*
 * Runs a rundown window's show commands and keeps their menu and toolbar items in step with the
 * show's state. handles() names the eight commands served here. run() sends each one to the
 * document, to its OnAir, or to one of three dialog helpers, then calls refreshItems. refreshItems
 * fills the show's part of a MenuTable::FrontWindow through describe and asks MenuTable::itemState
 * for each handled item; it also runs whenever the document's history or show changes. Each dialog
 * runs inside a ModalScope and is held by a QPointer, because the window may go away while exec()
 * is waiting.
 */
#include "ui/window/ShowCommands.h"

#include "files/Csv.h"
#include "files/TextFile.h"
#include "model/RundownDocument.h"
#include "model/ShowReport.h"
#include "seams/Clock.h"
#include "seams/Dialogs.h"
#include "timing/TimeText.h"
#include "ui/ModalScope.h"
#include "ui/dialogs/ShowDialog.h"
#include "ui/window/RDTB.h"
#include "ui/window/Window1.h"
#include "ui/window/WindowCommands.h"

#include <QAction>
#include <QFileInfo>
#include <QInputDialog>
#include <QPointer>

using MenuTable::Command;

// The object is parented to commands; it keeps references to commands, window, dialogs and clock,
// so these must outlive it.
ShowCommands::ShowCommands(WindowCommands& commands, Window1& window, Dialogs& dialogs, const Clock& clock)
    : QObject(&commands), m_commands(commands), m_window(window), m_doc(window.document()), m_dialogs(dialogs),
      m_clock(clock) {
    // The show's commands follow its state: started, advanced, undone, locked.
    connect(&m_doc, &RundownDocument::historyChanged, this, &ShowCommands::refreshItems);
    connect(&m_doc, &RundownDocument::showChanged, this, &ShowCommands::refreshItems);
}

bool ShowCommands::handles(Command c) {
    switch (c) {
    case Command::ShowSettings:
    case Command::StartShow:
    case Command::NextOnAir:
    case Command::ResetShow:
    case Command::LockShow:
    case Command::BackAsClock:
    case Command::ExportAsRun:
    case Command::BlockBudget:
        return true;
    default:
        return false;
    }
}

// Only the show's fields are written; the caller's other fields in front keep their values.
void ShowCommands::describe(const RundownDocument& doc, MenuTable::FrontWindow& front) {
    const OnAir& show = doc.onAir();
    front.canStart = show.canStart();
    front.canAdvance = show.canAdvance();
    front.started = show.live().started();
    front.locked = show.locked();
    front.hasStart = show.settings().start.has_value();
    front.backAsClock = show.backAsClock();
}

void ShowCommands::refreshItems() {
    MenuTable::FrontWindow front;
    describe(m_doc, front);
    for (const MenuTable::Item& item : MenuTable::items())
        if (handles(item.command) && item.command != Command::ShowSettings && item.command != Command::BlockBudget)
            if (QAction* a = m_commands.action(QString::fromLatin1(item.name))) {
                const MenuTable::ItemState s = MenuTable::itemState(item, front);
                a->setEnabled(s.enabled);
                // An empty text from itemState falls back to the item's text in the table.
                a->setText(s.text.isEmpty() ? QString::fromLatin1(item.text) : s.text);
            }
    RDTB* toolbar = m_commands.toolbar();
    if (!toolbar)
        return;
    for (const MenuTable::ToolItem& t : MenuTable::toolItems()) {
        if (!handles(t.command))
            continue;
        QAction* a = toolbar->item(QString::fromLatin1(t.name));
        if (!a)
            continue;
        // A toolbar entry has no menu Item, so a temporary one is built from its name, caption and
        // command for itemState to judge. Only the enabled flag is taken; the caption stays.
        a->setEnabled(MenuTable::itemState(MenuTable::Item{"", t.name, t.caption, "", t.command}, front).enabled);
        if (t.command == Command::LockShow) {
            // Pressed in while locked, so the state shows without reading the words.
            a->setCheckable(true);
            a->setChecked(front.locked);
            a->setText(front.locked ? QStringLiteral("Unlock") : QStringLiteral("Lock"));
        }
    }
}

void ShowCommands::run(Command command) {
    switch (command) {
    case Command::ShowSettings:
        editShow();
        break;
    case Command::StartShow:
        m_doc.startShow();
        break;
    case Command::NextOnAir:
        m_doc.nextOnAir();
        break;
    case Command::ResetShow:
        m_doc.resetShow();
        break;
    case Command::LockShow:
        m_doc.onAir().setLocked(!m_doc.onAir().locked());
        break;
    case Command::BackAsClock:
        m_doc.onAir().setBackAsClock(!m_doc.onAir().backAsClock());
        break;
    case Command::ExportAsRun:
        exportAsRun();
        break;
    case Command::BlockBudget:
        editBlockBudget();
        break;
    default:
        break;
    }
    // This runs after every command, including ones this class does not handle, so the items also
    // follow changes that raise no document signal.
    refreshItems();
}

void ShowCommands::editShow() {
    QPointer<ShowDialog> dialog =
        new ShowDialog(m_doc.showSettings(), m_doc.globals().showseconds(), m_clock.now().date(), &m_window);
    int result = QDialog::Rejected;
    {
        ModalScope scope(dialog, &m_window);
        result = dialog->exec();
    }
    // The QPointer is null if the dialog was deleted along with its parent window during exec().
    if (!dialog)
        return; // the window went away meanwhile
    if (result == QDialog::Accepted)
        m_doc.setShowSettings(dialog->settings());
    // The dialog is deleted here; otherwise it would live as the window's child until the window
    // closes.
    delete dialog.data();
}

// The budget of the current row's block, as a time ("7:00"); an empty answer takes it away.
void ShowCommands::editBlockBudget() {
    const int y = m_doc.currenty();
    const Live::Timeline& line = m_doc.onAir().live().timeline(0);
    // With no current row, or one outside the timeline, no dialog opens.
    if (y < 1 || y > line.rows())
        return;
    const int block = line.blockOf(y);
    // The block's current budget fills the field, so an accepted dialog with unchanged text sets
    // the same value again.
    const std::optional<qint32> budget = ShowReport::blockBudget(m_doc.onAir(), block);
    QPointer<QInputDialog> dialog = new QInputDialog(&m_window);
    dialog->setObjectName(QStringLiteral("blockBudget"));
    dialog->setWindowTitle(QStringLiteral("Block Budget"));
    dialog->setLabelText(
        QStringLiteral("Budget of block %1 (M:SS, empty for none):").arg(ShowReport::blockName(block)));
    dialog->setTextValue(budget ? TimeText::display(*budget) : QString());
    int result = QDialog::Rejected;
    {
        ModalScope scope(dialog, &m_window);
        result = dialog->exec();
    }
    if (!dialog)
        return;
    // The text is read before the dialog is deleted; a cancel then throws it away.
    const QString text = dialog->textValue().trimmed();
    delete dialog.data();
    if (result != QDialog::Accepted)
        return;
    if (text.isEmpty()) {
        // The budget is set through the current row y, not through the block number found above.
        m_doc.onAir().setBlockBudget(y, std::nullopt);
        return;
    }
    const std::optional<QString> typed = TimeText::typedTime(text);
    const TimeText::Reading reading = typed ? TimeText::read(*typed) : TimeText::Reading{};
    // The budget is stored as qint32, so a valid reading above its range is refused along with
    // text that is not a time.
    if (reading.kind != TimeText::Kind::Valid || reading.seconds > std::numeric_limits<qint32>::max()) {
        m_dialogs.inform(QStringLiteral("\"%1\" is not a time.").arg(text),
                         QStringLiteral("Type the budget as minutes and seconds, such as 7:00."));
        return;
    }
    m_doc.onAir().setBlockBudget(y, qint32(reading.seconds));
}

void ShowCommands::exportAsRun() {
    const QString path = m_dialogs.chooseSaveFile(QStringLiteral("Export As-Run Log"), Csv::chooserFilters(),
                                                  QStringLiteral("As-Run Log.csv"));
    // An empty path from the chooser ends the export quietly.
    if (path.isEmpty())
        return;
    QString error;
    // The log is written as UTF-8; on failure the message names only the file, and the writer's
    // error text goes with it.
    if (!TextFile::write(path, m_doc.onAir().asRunCsv().toUtf8(), &error))
        m_dialogs.inform(
            QStringLiteral("The as-run log could not be written to \"%1\".").arg(QFileInfo(path).fileName()), error);
}
