#pragma once

#include <QToolBar>

class QLabel;
class QLineEdit;

// The find bar at the foot of a rundown window: the text to look for, and a word when it is nowhere.
// Return finds the next match, Escape puts the bar away; the window does the finding.
class FindBar : public QToolBar {
    Q_OBJECT
public:
    explicit FindBar(QWidget* parent = nullptr);

    QString text() const;
    // Shows the bar with its text selected, ready for a new one.
    void open();
    void setNotFound(bool notFound);

Q_SIGNALS:
    void findNext();
    void closed();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QLineEdit* m_field;
    QLabel* m_status;
};
