/*
 * Carries out the File menu's commands for one rundown window. It reaches the document, dialogs,
 * clock, window and application hooks through the shared WindowCommands. A caller first asks
 * handles() whether a command belongs here, and run() then sends it to the document, to Printing,
 * or to a private helper. Each export or import picks a path through the dialogs seam, stops
 * quietly when the path is empty, and reports any failure through failed(). New rundowns made from
 * a template or from this one travel as bytes through openUntitled, which opens them in a new
 * window. buildSubmenus runs once after the window's actions exist, and refresh keeps the
 * byte-order mark item's check in step with the stored preference.
 */
#include "ui/window/WindowFileCommands.h"

#include "exchange/RundownCsv.h"
#include "exchange/xlsx/RundownXlsx.h"
#include "files/Csv.h"
#include "files/DocumentFile.h"
#include "files/NextShow.h"
#include "files/RecentFiles.h"
#include "files/Settings.h"
#include "files/Templates.h"
#include "files/TextFile.h"
#include "model/RowExchange.h"
#include "model/RundownDocument.h"
#include "model/ShowReport.h"
#include "output/StyleGridExcelExporter.h"
#include "print/Printing.h"
#include "seams/Clock.h"
#include "seams/Dialogs.h"
#include "ui/PrintDialogs.h"
#include "ui/window/Window1.h"
#include "ui/window/WindowCommands.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QPrinter>
#include <QTemporaryDir>

using MenuTable::Command;

namespace {
// Chooser filters for the dialogs below. Each is a one-entry list, so the chooser offers only that
// kind of file.
const QStringList kExcelFilters{QStringLiteral("Excel (*.xls)")};
const QStringList kXlsxFilters{QStringLiteral("Excel workbooks (*.xlsx)")};
const QStringList kTemplateFilters{QStringLiteral("Rundown templates (*.rdk)")};

// The document's name without its suffix, for the name an export proposes.
QString baseName(const RundownDocument& doc) {
    // completeBaseName drops only the last suffix, so "Show.night.rdk" gives "Show.night". An
    // empty filename falls back to "Rundown".
    const QString name = QFileInfo(doc.currentfilename()).completeBaseName();
    return name.isEmpty() ? QStringLiteral("Rundown") : name;
}
} // namespace

WindowFileCommands::WindowFileCommands(WindowCommands& commands) : m_commands(commands) {}

// These are the same fourteen commands that run() has a case for. A command listed here but
// missing there would fall to run's default and do nothing.
bool WindowFileCommands::handles(Command c) {
    switch (c) {
    case Command::Save:
    case Command::SaveAs:
    case Command::ExportExcel:
    case Command::PageSetup:
    case Command::PrintOne:
    case Command::Print:
    case Command::PrintPreview:
    case Command::NewFromThis:
    case Command::CloseWindow:
    case Command::SaveAsTemplate:
    case Command::ImportCsv:
    case Command::ExportCsv:
    case Command::CsvByteOrderMark:
    case Command::ExportXlsx:
        return true;
    default:
        return false;
    }
}

// The document is fetched once per command. Helpers fetch whatever else they need themselves.
void WindowFileCommands::run(Command command) {
    RundownDocument& doc = m_commands.document();
    switch (command) {
    case Command::Save:
        doc.save();
        break;
    case Command::SaveAs:
        doc.Saveas();
        break;
    case Command::ExportExcel:
        exportExcel();
        break;
    case Command::PageSetup:
        Printing::printsetup(doc.globals(), m_commands.printDialogs());
        break;
    // Rows are numbered from 1, so a current row outside 1..Rows() prints nothing at all.
    case Command::PrintOne:
        // The page of the printout that holds the current row, alone.
        if (doc.currenty() >= 1 && doc.currenty() <= doc.rundown().Rows())
            Printing::printme(doc, doc.globals(), m_commands.printDialogs(), m_commands.clock(), &m_commands.dialogs(),
                              doc.currenty());
        break;
    case Command::Print:
        Printing::printme(doc, doc.globals(), m_commands.printDialogs(), m_commands.clock(), &m_commands.dialogs());
        break;
    case Command::PrintPreview:
        printPreview();
        break;
    case Command::NewFromThis:
        newFromThis();
        break;
    case Command::CloseWindow:
        m_commands.window().close();
        break;
    case Command::SaveAsTemplate:
        saveAsTemplate();
        break;
    case Command::ImportCsv:
        importCsv();
        break;
    case Command::ExportCsv:
        exportCsv();
        break;
    case Command::CsvByteOrderMark:
        // The stored preference is flipped, not the action's check, so the preference stays the
        // one source. refresh() then redraws this window's check from it.
        Settings::CsvByteOrderMark.write(doc.prefs(), !Settings::CsvByteOrderMark.read(doc.prefs()));
        refresh();
        break;
    case Command::ExportXlsx:
        exportXlsx();
        break;
    default:
        break;
    }
}

// The lambda attaches a submenu to an existing action found by object name, and skips it when no
// such action exists. Each submenu is filled once now and again on every aboutToShow, so it
// reflects recent files or templates that changed since.
void WindowFileCommands::buildSubmenus() {
    const auto submenu = [this](const char* name, void (WindowFileCommands::*fill)(QMenu*)) {
        QAction* item = m_commands.ownAction(QString::fromLatin1(name));
        if (!item)
            return;
        // Parented to the window so it is deleted with it, because setMenu does not take
        // ownership.
        auto* menu = new QMenu(&m_commands.window());
        menu->setObjectName(QString::fromLatin1(name) + QStringLiteral("Menu"));
        item->setMenu(menu);
        // The menu is the connection's context, so the connection ends when the menu is destroyed.
        QObject::connect(menu, &QMenu::aboutToShow, menu, [this, menu, fill] { (this->*fill)(menu); });
        (this->*fill)(menu);
    };
    submenu("MenuOpenRecent", &WindowFileCommands::fillRecent);
    submenu("MenuNewFromTemplate", &WindowFileCommands::fillTemplates);
    // The action is made checkable before refresh() runs, so its setChecked takes effect.
    if (QAction* bom = m_commands.ownAction(QStringLiteral("MenuCsvBom")))
        bom->setCheckable(true);
    refresh();
}

void WindowFileCommands::refresh() {
    // Every window's item shows the one preference, whichever window switched it.
    if (QAction* bom = m_commands.ownAction(QStringLiteral("MenuCsvBom")))
        bom->setChecked(Settings::CsvByteOrderMark.read(m_commands.document().prefs()));
}

// The menu is rebuilt from scratch each time: clear() deletes the previous actions. Each action
// captures its path by value. The openDocument hook is checked again when the action fires, and
// the menu is disabled when the list is empty or the hook is unset.
void WindowFileCommands::fillRecent(QMenu* menu) {
    menu->clear();
    RundownDocument& doc = m_commands.document();
    const QStringList paths = RecentFiles::read(doc.prefs());
    // The pruned list is kept, so a missing file is not offered again.
    Settings::RecentFiles.write(doc.prefs(), paths);
    for (const QString& path : paths) {
        QAction* a = menu->addAction(QFileInfo(path).fileName());
        a->setToolTip(path);
        a->setData(path);
        QObject::connect(a, &QAction::triggered, menu, [this, path] {
            if (m_commands.app().openDocument)
                m_commands.app().openDocument(path);
        });
    }
    menu->setEnabled(!paths.isEmpty() && m_commands.app().openDocument);
}

// Each action captures its template by value and reads it only when chosen. t.name serves only to
// label a failure.
void WindowFileCommands::fillTemplates(QMenu* menu) {
    menu->clear();
    for (const Templates::Template& t : Templates::list()) {
        QAction* a = menu->addAction(t.name);
        a->setData(t.path);
        QObject::connect(a, &QAction::triggered, menu, [this, t] {
            QByteArray bytes;
            QString error;
            if (!Templates::read(t, &bytes, &error))
                failed(QStringLiteral("The template \"%1\" could not be read."), t.name, error);
            else
                openUntitled(bytes, t.name);
        });
    }
    // The menu is disabled when no templates are listed.
    menu->setEnabled(!menu->isEmpty());
}

// Encodes the rundown together with the window's stored size and the show settings' fields, the
// same bytes a save writes.
QByteArray WindowFileCommands::documentBytes() const {
    const RundownDocument& doc = m_commands.document();
    const QSize size = doc.windowSize();
    return DocumentFile::encode(doc.rundown(), size.width(), size.height(), nullptr, doc.showSettings().toFields());
}

// Returns null when the application has no newWindow hook, and callers then do nothing more.
Window1* WindowFileCommands::newWindow() {
    return m_commands.app().newWindow ? m_commands.app().newWindow() : nullptr;
}

Window1* WindowFileCommands::openUntitled(const QByteArray& bytes, const QString& what) {
    // The document reader reads files: the bytes go through a private one that is gone afterwards.
    QTemporaryDir dir;
    // The QTemporaryDir removes its folder and the file when this function returns, so
    // openRecovered must finish reading before then. A window that cannot read the file is closed
    // and null is returned.
    const QString path = dir.filePath(QStringLiteral("rundown.rdk"));
    QString error;
    if (!dir.isValid() || !TextFile::write(path, bytes, &error)) {
        failed(QStringLiteral("\"%1\" could not be opened."), what, error);
        return nullptr;
    }
    Window1* w = newWindow();
    if (w && !w->document().openRecovered(path, QString())) {
        w->close();
        return nullptr;
    }
    return w;
}

void WindowFileCommands::newFromThis() {
    QByteArray next;
    QString error;
    // NextShow derives new document bytes from this document's encoded bytes. A failure names the
    // window by its title.
    if (!NextShow::fromDocument(documentBytes(), &next, &error)) {
        failed(QStringLiteral("A new rundown could not be made from \"%1\"."), m_commands.window().windowTitle(),
               error);
        return;
    }
    // The base name only labels a failure to open.
    openUntitled(next, baseName(m_commands.document()));
}

void WindowFileCommands::saveAsTemplate() {
    const QString folder = Templates::userFolder();
    // The folder is created first, so the proposed path lies in a folder that exists.
    QDir().mkpath(folder);
    const QString path = m_commands.dialogs().chooseSaveFile(
        QStringLiteral("Save as Template"), kTemplateFilters,
        QDir(folder).filePath(baseName(m_commands.document()) + QLatin1String(Templates::kSuffix)));
    if (path.isEmpty())
        return;
    // A template lives in the templates folder, whatever folder the chooser ended in.
    const QString name = QFileInfo(path).completeBaseName();
    QString error;
    // Only the chosen base name is kept. For example, choosing Late.rdk anywhere saves a template
    // named "Late" into the templates folder.
    if (!Templates::save(name, documentBytes(), folder, nullptr, &error))
        failed(QStringLiteral("The template \"%1\" could not be saved."), name, error);
}

void WindowFileCommands::importCsv() {
    const QString path = m_commands.dialogs().chooseOpenFile(QStringLiteral("Import CSV"), Csv::chooserFilters());
    if (path.isEmpty())
        return;
    RundownCsv::Imported imported;
    QString error;
    // The file is read fully before any window is made, so a bad file opens nothing.
    if (!RundownCsv::readFile(path, &imported, &error)) {
        failed(QStringLiteral("The file \"%1\" could not be imported."), QFileInfo(path).fileName(), error);
        return;
    }
    // The rows fill the new window's document, and resizerows then measures their heights. With no
    // newWindow hook the import is dropped.
    if (Window1* w = newWindow()) {
        RowExchange(w->document()).fillFrom(imported);
        w->document().resizerows();
    }
}

void WindowFileCommands::exportCsv() {
    RundownDocument& doc = m_commands.document();
    const QString path = m_commands.dialogs().chooseSaveFile(QStringLiteral("Export CSV"), Csv::chooserFilters(),
                                                             baseName(doc) + QStringLiteral(".csv"));
    if (path.isEmpty())
        return;
    QString error;
    // The byte-order mark preference is the write option, so the menu's check decides whether the
    // file begins with one.
    if (!RundownCsv::writeFile(path, doc.rundown(), {Settings::CsvByteOrderMark.read(doc.prefs())}, &error))
        failed(QStringLiteral("The rundown could not be exported to \"%1\"."), QFileInfo(path).fileName(), error);
}

void WindowFileCommands::exportXlsx() {
    RundownDocument& doc = m_commands.document();
    const QString path = m_commands.dialogs().chooseSaveFile(QStringLiteral("Export XLSX"), kXlsxFilters,
                                                             baseName(doc) + QStringLiteral(".xlsx"));
    if (path.isEmpty())
        return;
    QString error;
    // XLSX is written with no options and does not consult the byte-order mark preference.
    if (!RundownXlsx::writeFile(path, doc.rundown(), &error))
        failed(QStringLiteral("The rundown could not be exported to \"%1\"."), QFileInfo(path).fileName(), error);
}

void WindowFileCommands::exportExcel() {
    const QString path = m_commands.dialogs().chooseSaveFile(QStringLiteral("Export to Excel"), kExcelFilters,
                                                             QStringLiteral("Test.xls"));
    if (path.isEmpty())
        return;
    StyleGridExcelExporter exporter;
    // setUpForRundown takes the time from the clock seam, and the title lines come from the show
    // report, before Export writes the grid.
    exporter.setUpForRundown(m_commands.clock().now());
    exporter.TitleLines = ShowReport::titleLines(m_commands.document());
    QString error;
    if (!exporter.Export(m_commands.document().rundown(), path, &error))
        failed(QStringLiteral("The rundown could not be exported to \"%1\"."), QFileInfo(path).fileName(), error);
}

void WindowFileCommands::printPreview() {
    RundownDocument& doc = m_commands.document();
    Globals& globals = doc.globals();
    QPrinter printer(QPrinter::HighResolution);
    Printing::applyStoredSetup(printer, globals);
    const QDateTime now = m_commands.clock().now();
    // The printer starts from the stored page setup. Each time the preview asks for pages, the job
    // is rebuilt from that device's page layout. now is fixed once, so every repaint shows the
    // same time.
    m_commands.preview()(printer, [&doc, &globals, now](QPrinter* device) {
        const PrintJob job = Printing::jobFor(doc, device->pageLayout(), globals.printfontsize(), now);
        Printing::printOn(*device, doc.rundown(), job);
    });
}

// The name fills %1 of message, and the error is passed to inform separately.
void WindowFileCommands::failed(const QString& message, const QString& name, const QString& error) {
    m_commands.dialogs().inform(message.arg(name), error);
}
