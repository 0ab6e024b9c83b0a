#pragma once

#include <QDialog>
#include <QList>
#include <QStringList>

class Globals;
class QTableWidget;

// The inserts editor: the eleven insert slots as rows of nine cells (name, slug, three hidden tracker
// and writer fields, video, audio, graphics, time). OK stores every row in its slot, rebuilds the
// Insert menus and writes the list files; Cancel or closing leaves everything as it was. Deleted when
// closed.
class InsertsWin : public QDialog {
    Q_OBJECT
public:
    explicit InsertsWin(Globals& globals, QWidget* parent = nullptr);

    // The cells as they stand, a cell being typed into included.
    QList<QStringList> rows();

    void accept() override;

private:
    Globals& m_globals;
    QTableWidget* m_list = nullptr;
};
