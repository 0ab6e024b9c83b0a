#pragma once

#include "seams/Dialogs.h"

#include <QPointer>
#include <QWidget>

#include <functional>

// The real message boxes and file choosers. With a parent window they are window-modal sheets of it,
// titled with its title; without one (at start-up, before any window) they are application-modal.
// Each runs inside a ModalScope, on the heap: the parent going away during the dialog takes the
// dialog with it, and the caller gets a cancel.
class GuiDialogs : public Dialogs {
public:
    // The folder of the document the parent window shows; empty when it has no file yet.
    using FolderHint = std::function<QString()>;

    explicit GuiDialogs(QWidget* parent = nullptr, FolderHint documentFolder = {})
        : m_parent(parent), m_documentFolder(std::move(documentFolder)) {}

    Button ask(const QString& message, const QString& explanation, const QString& action, const QString& alternate,
               const QString& cancel) override;
    void inform(const QString& message, const QString& explanation = QString()) override;
    QString chooseOpenFile(const QString& title, const QStringList& nameFilters) override;
    QStringList chooseOpenFiles(const QString& title, const QStringList& nameFilters) override;
    QString chooseSaveFile(const QString& title, const QStringList& nameFilters, const QString& suggestedName) override;

    // The suffix a save dialog adds to a name typed without one: the first pattern's extension
    // ("Rundown (*.rdk)" gives "rdk"), empty when the filter has none or only "*".
    static QString defaultSuffix(const QStringList& nameFilters);

    // Where a chooser starts: the document's folder when it has one, else the folder last chosen in
    // any chooser of this run, else the user's documents folder.
    QString startFolder() const;
    static QString lastFolder();
    // The folder of a document's file; empty for none.
    static QString folderOf(const QString& documentPath);
    static void setLastFolder(const QString& folder);

private:
    // The open-file chooser in a QFileDialog::FileMode.
    QStringList openDialog(const QString& title, const QStringList& nameFilters, int fileMode);
    // The parent, restored when minimised and raised: a question must be seen with its document.
    QWidget* shownParent() const;

    QPointer<QWidget> m_parent;
    FolderHint m_documentFolder;
};
