#pragma once

#include <QToolBar>

class QLabel;
class QMainWindow;
class ServerLink;

// The bar across the top of a server rundown's window while the server does not answer: the status
// line alone is easily missed, and a person must know that what they type has not reached the others
// yet. It sits on its own line above the toolbar and cannot be moved or hidden from a menu.
class ServerBanner : public QToolBar {
    Q_OBJECT
public:
    explicit ServerBanner(QMainWindow& window);
    // The window's bar for the link from now on (a window that follows another rundown gets a new one).
    static ServerBanner* follow(QMainWindow& window, ServerLink& link);

    // Shows the bar (the server is away) or hides it (it is back).
    void setOffline(bool offline);
    QString text() const;

private:
    QLabel* m_label = nullptr;
};
