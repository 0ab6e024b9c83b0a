#pragma once

#include <QWidget>

class EditableList;
class Globals;

// The writers editor: one editable row per writer (the empty entry 0 included), reordered by
// dragging, with + and -. Closing it, however it is closed, stores the list and writes the list files
// (see ListEditors::closeWriters). Deleted when closed.
class WinEditWriters : public QWidget {
    Q_OBJECT
public:
    explicit WinEditWriters(Globals& globals, QWidget* parent = nullptr);

    EditableList* list() const { return m_list; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    Globals& m_globals;
    EditableList* m_list = nullptr;
    bool m_stored = false;
};
