#pragma once

#include <QDialog>

class QMainWindow;
class QPushButton;
class QTableWidget;
class QTreeWidget;
class RundownDocument;
class ServerLink;
class Window1;

// Edit > "Conflict Copies…": the versions of this person's that could not stay in a shared rundown.
// The list names each copy's row, the column (or the whole row), who made the other version and when;
// below it both versions stand side by side, the cells that differ marked. Per copy: "Use Mine" puts
// this person's texts into the row as a new step everyone sees, "Keep Theirs" drops the copy, "Copy"
// puts this person's texts on the clipboard. Not modal: a person may look at the rundown meanwhile.
class ConflictView : public QDialog {
    Q_OBJECT
public:
    ConflictView(ServerLink& link, RundownDocument& document, QWidget* parent);

    // Tells the person once, in the document's message boxes, when steps of theirs met others' changes,
    // and keeps the window's Edit menu item following the copies.
    static void follow(RundownDocument& document, ServerLink& link, QMainWindow* window);
    // What the person is told: `rows` rows kept as copies, the show settings made here given up.
    static QString message(int rows, bool showSettings);
    // Opens the window's view, or brings it to the front; null for a window on no server rundown.
    static ConflictView* showFor(Window1& window);
    // Copy `index`'s texts back in its row (the row comes back at the end when it is gone), as a step of
    // this person's, and forgets the copy.
    static void useMine(ServerLink& link, RundownDocument& document, int index);

    int current() const;
    void select(int index);
    // What "Copy" puts on the clipboard: the cell's text, or the row's texts separated by TABs.
    static QString clipboardText(const QStringList& mine, int column);

private:
    void refill();
    void showCopy();

    ServerLink& m_link;
    RundownDocument& m_doc;
    QTreeWidget* m_list = nullptr;
    QTableWidget* m_versions = nullptr;
    QPushButton* m_useMine = nullptr;
    QPushButton* m_keepTheirs = nullptr;
    QPushButton* m_copy = nullptr;
};
