/*
 * Carries out a rundown window's show commands and keeps their menu and toolbar items in step with
 * the show. run() sends start, next and reset to the document, flips the on-air lock and
 * back-as-clock flags, and hands the settings and the as-run export to helpers. refresh() asks
 * MenuTable for each item's state for the front window and applies it to this window's actions and
 * toolbar buttons, leaving Show Settings alone.
 */
#include "ui/window/WindowShowCommands.h"

#include "files/TextFile.h"
#include "model/RundownDocument.h"
#include "seams/Clock.h"
#include "seams/Dialogs.h"
#include "ui/ModalScope.h"
#include "ui/dialogs/ShowDialog.h"
#include "ui/window/RDTB.h"
#include "ui/window/Window1.h"
#include "ui/window/WindowCommands.h"

#include <QAction>
#include <QFileInfo>
#include <QPointer>

using MenuTable::Command;

WindowShowCommands::WindowShowCommands(WindowCommands& commands) : m_commands(commands) {}

bool WindowShowCommands::handles(Command c) {
    switch (c) {
    case Command::ShowSettings:
    case Command::StartShow:
    case Command::NextOnAir:
    case Command::ResetShow:
    case Command::LockShow:
    case Command::BackAsClock:
    case Command::ExportAsRun:
        return true;
    default:
        return false;
    }
}

namespace {
// The items whose state follows the show (Show... is always there).
bool followsShow(Command c) {
    // Built on handles(), so any command added there is also managed by refresh().
    return c != Command::ShowSettings && WindowShowCommands::handles(c);
}
} // namespace

void WindowShowCommands::run(Command command) {
    RundownDocument& doc = m_commands.document();
    switch (command) {
    case Command::ShowSettings:
        editShow();
        break;
    case Command::StartShow:
        doc.startShow();
        break;
    case Command::NextOnAir:
        doc.nextOnAir();
        break;
    case Command::ResetShow:
        doc.resetShow();
        break;
    case Command::LockShow:
        // Each toggle reads the on-air flag and writes its opposite. The items' text is then
        // updated by refresh(), not here.
        doc.onAir().setLocked(!doc.onAir().locked());
        break;
    case Command::BackAsClock:
        doc.onAir().setBackAsClock(!doc.onAir().backAsClock());
        break;
    case Command::ExportAsRun:
        exportAsRun();
        break;
    default:
        break;
    }
}

void WindowShowCommands::refresh() {
    const MenuTable::FrontWindow front = m_commands.frontWindow();
    // Only items with an action of that name in this window change. A state with empty text
    // restores the table's own text.
    for (const MenuTable::Item& item : MenuTable::items())
        if (followsShow(item.command))
            if (QAction* a = m_commands.ownAction(QString::fromLatin1(item.name))) {
                const MenuTable::ItemState s = MenuTable::itemState(item, front);
                a->setEnabled(s.enabled);
                a->setText(s.text.isEmpty() ? QString::fromLatin1(item.text) : s.text);
            }
    RDTB* toolbar = m_commands.toolbar();
    if (!toolbar)
        return;
    for (const MenuTable::ToolItem& t : MenuTable::toolItems()) {
        if (!followsShow(t.command))
            continue;
        QAction* a = toolbar->item(QString::fromLatin1(t.name));
        if (!a)
            continue;
        // A tool has no menu Item, so one is built from its name, caption and command, only to ask
        // whether it is enabled. The Lock tool's text is set from front.locked instead.
        a->setEnabled(MenuTable::itemState(MenuTable::Item{"", t.name, t.caption, "", t.command}, front).enabled);
        if (t.command == Command::LockShow)
            a->setText(front.locked ? QStringLiteral("Unlock") : QStringLiteral("Lock"));
    }
}

void WindowShowCommands::editShow() {
    Window1& window = m_commands.window();
    RundownDocument& doc = m_commands.document();
    // A QPointer holds the dialog because exec() runs a nested event loop during which the window,
    // its parent, may be destroyed along with it. In that case nothing is applied.
    QPointer<ShowDialog> dialog =
        new ShowDialog(doc.showSettings(), doc.globals().showseconds(), m_commands.clock().now().date(), &window);
    int result = QDialog::Rejected;
    {
        ModalScope scope(dialog, &window);
        result = dialog->exec();
    }
    if (!dialog)
        return; // the window went away meanwhile
    if (result == QDialog::Accepted)
        doc.setShowSettings(dialog->settings());
    delete dialog.data();
}

void WindowShowCommands::exportAsRun() {
    static const QStringList kCsvFilters{QStringLiteral("CSV files (*.csv)"), QStringLiteral("All files (*)")};
    Dialogs& dialogs = m_commands.dialogs();
    const QString path =
        dialogs.chooseSaveFile(QStringLiteral("Export As-Run Log"), kCsvFilters, QStringLiteral("As-Run Log.csv"));
    if (path.isEmpty())
        return;
    QString error;
    // The log is encoded with toUtf8, and the byte-order mark preference is not consulted.
    if (!TextFile::write(path, m_commands.document().onAir().asRunCsv().toUtf8(), &error))
        dialogs.inform(QStringLiteral("The as-run log could not be written to \"%1\".").arg(QFileInfo(path).fileName()),
                       error);
}
