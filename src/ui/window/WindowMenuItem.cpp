#include "ui/window/WindowMenuItem.h"

#include "ui/window/MenuTable.h"

WindowMenuItem::WindowMenuItem(QWidget* window, int index, QObject* parent)
    : QAction(parent), myindex(index), mywindow(window) {
    setObjectName(QString::fromLatin1(MenuTable::kWindowEntryName));
    // The window's title without the "[*]" placeholder of its unsaved mark.
    QString title = window ? window->windowTitle() : QString();
    title.remove(QStringLiteral("[*]"));
    title.replace(u'&', QStringLiteral("&&")); // a plain ampersand, not a mnemonic
    setText(title);
    setCheckable(true);
    setChecked(index == 0);
    connect(this, &QAction::triggered, this, &WindowMenuItem::bringForward);
}

void WindowMenuItem::bringForward() {
    if (!mywindow)
        return;
    if (mywindow->isMinimized())
        mywindow->showNormal();
    mywindow->raise();
    mywindow->activateWindow();
}
