/*
 * Builds a fixed-colour bar with one label saying the server does not answer. The bar sits on its
 * own line above the window's first top toolbar and stays hidden until the link reports it is
 * offline. follow replaces any banner already on the window, ties the new one's life to the link
 * and keeps its visibility matching connectionChanged.
 */
#include "ui/server/ServerBanner.h"

#include "ui/server/ServerLink.h"

#include <QLabel>
#include <QMainWindow>

ServerBanner::ServerBanner(QMainWindow& window) : QToolBar(&window), m_label(new QLabel(this)) {
    setObjectName(QStringLiteral("ServerBanner"));
    setMovable(false);
    setFloatable(false);
    // Hiding the view action keeps the bar out of the window's toolbar menu, so it cannot be
    // switched off there.
    toggleViewAction()->setVisible(false);
    setAccessibleName(QStringLiteral("Server connection"));
    m_label->setObjectName(QStringLiteral("ServerBannerText"));
    m_label->setText(QStringLiteral("The server does not answer. Editing goes on here; your changes are sent when "
                                    "it is back."));
    m_label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred); // the bar's whole width
    m_label->setContentsMargins(8, 4, 8, 4);
    m_label->setAccessibleName(m_label->text());
    // A warning's colours, whatever the desktop's theme: dark text on amber.
    setStyleSheet(QStringLiteral("QToolBar#ServerBanner { background: #ffd54f; border: none; }"
                                 "QLabel#ServerBannerText { color: #1a1a1a; font-weight: bold; }"));
    addWidget(m_label);
    // Above the window's own toolbar, on a line of its own.
    QToolBar* first = nullptr;
    // Only direct children are searched, and the first one found in the top area is kept.
    for (QToolBar* bar : window.findChildren<QToolBar*>(Qt::FindDirectChildrenOnly))
        if (bar != this && window.toolBarArea(bar) == Qt::TopToolBarArea && !first)
            first = bar;
    if (first) {
        window.insertToolBar(first, this);
        // The break before `first` pushes that toolbar onto a new line below the banner.
        window.insertToolBarBreak(first);
    } else {
        window.addToolBar(Qt::TopToolBarArea, this);
    }
    hide();
}

void ServerBanner::setOffline(bool offline) {
    setVisible(offline);
}

QString ServerBanner::text() const {
    return m_label->text();
}

ServerBanner* ServerBanner::follow(QMainWindow& window, ServerLink& link) {
    // Deleting a null pointer does nothing, so a window without a banner simply gets one.
    delete window.findChild<ServerBanner*>(QString(), Qt::FindDirectChildrenOnly);
    auto* banner = new ServerBanner(window);
    // deleteLater removes the banner together with the link.
    connect(&link, &QObject::destroyed, banner, &QObject::deleteLater);
    connect(&link, &ServerLink::connectionChanged, banner, [banner](bool online) { banner->setOffline(!online); });
    banner->setOffline(!link.online());
    return banner;
}
