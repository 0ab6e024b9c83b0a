#pragma once

#include "ui/window/MenuTable.h"

#include <QByteArray>
#include <QString>

class QMenu;
class Window1;
class WindowCommands;

// The File menu's window commands: save, print, the exports, and the ways a rundown comes in or goes
// out as a file: CSV and XLSX, templates, a new rundown from this one, recent documents, closing.
class WindowFileCommands {
public:
    explicit WindowFileCommands(WindowCommands& commands);

    static bool handles(MenuTable::Command command);
    void run(MenuTable::Command command);
    // Gives Open Recent and New from Template their submenus, filled each time they open, and the
    // byte-order mark item its check.
    void buildSubmenus();
    void refresh();

private:
    void exportExcel();
    void printPreview();
    void importCsv();
    void exportCsv();
    void exportXlsx();
    void saveAsTemplate();
    void newFromThis();
    void fillRecent(QMenu* menu);
    void fillTemplates(QMenu* menu);
    // The document's bytes as a save writes them.
    QByteArray documentBytes() const;
    // A new untitled, unwritten rundown window holding the document `bytes`; null when none opened.
    Window1* openUntitled(const QByteArray& bytes, const QString& what);
    Window1* newWindow();
    void failed(const QString& message, const QString& path, const QString& error);

    WindowCommands& m_commands;
};
