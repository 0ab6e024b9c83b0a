/*
 * Implements the Dialogs seam with Qt message boxes and file choosers. Each dialog is created on
 * the heap behind a QPointer. It is made window-modal or application-modal depending on whether
 * its parent is visible, and run through runModal inside a ModalScope. After exec the pointer is
 * checked, because destroying the parent destroys the dialog, and a vanished dialog is answered as
 * a cancel. Choosers start in the document's folder, the folder last chosen in this run, or the
 * documents folder, and record the folder of what was picked in one process-wide slot.
 */
#include "ui/GuiDialogs.h"

#include "ui/ModalScope.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {

// Window-modal on a visible parent, so other rundown windows stay usable; application-modal otherwise.
void setModality(QDialog& d, QWidget* parent) {
    d.setWindowModality(parent && parent->isVisible() ? Qt::WindowModal : Qt::ApplicationModal);
}

QString documentsFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

QString& lastFolderSlot() {
    // One folder for the whole process, shared by every GuiDialogs; empty until setLastFolder is
    // first called.
    static QString folder;
    return folder;
}

// A box names the document it speaks for: the window's title without its modified mark.
QString boxTitle(const QWidget* parent) {
    if (!parent)
        return QString();
    QString title = parent->window()->windowTitle();
    // "[*]" is Qt's placeholder for the modified mark; removing it keeps the mark out of the box's
    // title.
    title.remove(QStringLiteral("[*]"));
    return title;
}

// Runs the dialog modally; the dialog may be gone afterwards (its parent was destroyed meanwhile).
template <typename D> int runModal(const QPointer<D>& d, QWidget* owner) {
    // The scope lives until runModal returns, so ModalScope::busy() reports this dialog for as
    // long as its event loop runs.
    const ModalScope busy(d.data(), owner);
    const int result = d->exec();
    // exec returns even when the dialog was deleted during it; the guard then reads null, and
    // Rejected is reported instead of exec's result.
    return d ? result : int(QDialog::Rejected);
}

void rememberFolder(const QStringList& chosen) {
    if (!chosen.isEmpty())
        GuiDialogs::setLastFolder(QFileInfo(chosen.constFirst()).absolutePath());
}

// Runs a file chooser; what was chosen (nothing when cancelled), its folder remembered for the next one.
QStringList runChooser(const QPointer<QFileDialog>& d, QWidget* parent) {
    // The dialog must still exist on entry; after runModal it may not, and deleting through a null
    // guard does nothing.
    setModality(*d, parent);
    QStringList chosen;
    if (runModal(d, parent) == QDialog::Accepted)
        chosen = d->selectedFiles();
    delete d.data();
    rememberFolder(chosen);
    return chosen;
}

// A box on the heap, titled with the document it speaks for, modal as its parent allows.
QPointer<QMessageBox> newBox(QWidget* parent, QMessageBox::Icon icon, const QString& message,
                             const QString& explanation) {
    // With a parent, the box is its child and goes away with it; the QPointer lets callers see
    // that.
    const QPointer<QMessageBox> box = new QMessageBox(parent);
    box->setIcon(icon);
    box->setWindowTitle(boxTitle(parent));
    box->setText(message);
    box->setInformativeText(explanation);
    setModality(*box, parent);
    return box;
}

} // namespace

QWidget* GuiDialogs::shownParent() const {
    QWidget* parent = m_parent.data();
    // Only a minimised window is restored and raised; a window that is merely behind others is
    // left where it is.
    if (parent && parent->window()->isMinimized()) {
        parent->window()->showNormal();
        parent->window()->raise();
        parent->window()->activateWindow();
    }
    return parent;
}

Dialogs::Button GuiDialogs::ask(const QString& message, const QString& explanation, const QString& action,
                                const QString& alternate, const QString& cancel) {
    QWidget* parent = shownParent();
    const QPointer<QMessageBox> box = newBox(parent, QMessageBox::Warning, message, explanation);
    QAbstractButton* actionButton = nullptr;
    QAbstractButton* alternateButton = nullptr;
    QAbstractButton* cancelButton = nullptr;
    // A question with no captions at all still needs a way out.
    const bool noCaptions = action.isEmpty() && alternate.isEmpty() && cancel.isEmpty();
    if (!action.isEmpty() || noCaptions)
        actionButton = box->addButton(noCaptions ? QStringLiteral("OK") : action, QMessageBox::AcceptRole);
    if (!alternate.isEmpty())
        alternateButton = box->addButton(alternate, QMessageBox::DestructiveRole);
    if (!cancel.isEmpty())
        cancelButton = box->addButton(cancel, QMessageBox::RejectRole);
    // addButton's result is stored as an abstract button, so it is cast back for setDefaultButton.
    if (actionButton)
        box->setDefaultButton(qobject_cast<QPushButton*>(actionButton));
    if (cancelButton)
        box->setEscapeButton(cancelButton);
    runModal(box, parent);
    // The box was destroyed with its parent during exec: answered as Cancel.
    if (!box)
        return Button::Cancel;
    // Read before the box, which owns its buttons, is deleted; afterwards only the button's
    // address is compared.
    QAbstractButton* clicked = box->clickedButton();
    delete box.data();
    if (clicked && clicked == actionButton)
        return Button::Action;
    if (clicked && clicked == alternateButton)
        return Button::Alternate;
    return Button::Cancel; // the cancel button, Escape, or the box closed by the window manager
}

void GuiDialogs::inform(const QString& message, const QString& explanation) {
    QWidget* parent = shownParent();
    const QPointer<QMessageBox> box = newBox(parent, QMessageBox::Information, message, explanation);
    box->setStandardButtons(QMessageBox::Ok);
    runModal(box, parent);
    delete box.data();
}

QString GuiDialogs::chooseOpenFile(const QString& title, const QStringList& nameFilters) {
    // One existing file only; a cancel gives an empty string.
    const QStringList chosen = openDialog(title, nameFilters, QFileDialog::ExistingFile);
    return chosen.isEmpty() ? QString() : chosen.constFirst();
}

QStringList GuiDialogs::chooseOpenFiles(const QString& title, const QStringList& nameFilters) {
    return openDialog(title, nameFilters, QFileDialog::ExistingFiles);
}

QString GuiDialogs::startFolder() const {
    // The hint is optional, and a folder that no longer exists falls through to the next choice.
    const QString own = m_documentFolder ? m_documentFolder() : QString();
    if (!own.isEmpty() && QFileInfo(own).isDir())
        return own;
    const QString last = lastFolder();
    if (!last.isEmpty() && QFileInfo(last).isDir())
        return last;
    return documentsFolder();
}

QString GuiDialogs::folderOf(const QString& documentPath) {
    return documentPath.isEmpty() ? QString() : QFileInfo(documentPath).absolutePath();
}

QString GuiDialogs::lastFolder() {
    return lastFolderSlot();
}

void GuiDialogs::setLastFolder(const QString& folder) {
    lastFolderSlot() = folder;
}

QStringList GuiDialogs::openDialog(const QString& title, const QStringList& nameFilters, int fileMode) {
    QWidget* parent = shownParent();
    // With no parent (at start-up), the chooser is top-level and setModality makes it
    // application-modal.
    const QPointer<QFileDialog> d = new QFileDialog(parent, title, startFolder());
    d->setAcceptMode(QFileDialog::AcceptOpen);
    d->setFileMode(QFileDialog::FileMode(fileMode));
    if (!nameFilters.isEmpty())
        d->setNameFilters(nameFilters);
    return runChooser(d, parent);
}

QString GuiDialogs::chooseSaveFile(const QString& title, const QStringList& nameFilters, const QString& suggestedName) {
    QWidget* parent = shownParent();
    const QPointer<QFileDialog> d = new QFileDialog(parent, title, startFolder());
    d->setAcceptMode(QFileDialog::AcceptSave);
    d->setFileMode(QFileDialog::AnyFile);
    if (!nameFilters.isEmpty())
        d->setNameFilters(nameFilters);
    // Qt adds this suffix to a name typed without one.
    d->setDefaultSuffix(defaultSuffix(nameFilters));
    if (!suggestedName.isEmpty())
        d->selectFile(suggestedName);
    const QStringList chosen = runChooser(d, parent);
    return chosen.isEmpty() ? QString() : chosen.constFirst();
}

QString GuiDialogs::defaultSuffix(const QStringList& nameFilters) {
    if (nameFilters.isEmpty())
        return QString();
    // Compiled once. Only the first filter is searched, and its first "*." pattern wins: "Text
    // (*.txt *.csv)" gives "txt", while "*.*" has no match.
    static const QRegularExpression pattern(QStringLiteral(R"(\*\.([A-Za-z0-9_]+))"));
    const QRegularExpressionMatch m = pattern.match(nameFilters.constFirst());
    return m.hasMatch() ? m.captured(1) : QString();
}
