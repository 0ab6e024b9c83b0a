/*
 * Rebuilds the Insert menu and the writers' pop-up, reporting each through the document's signals.
 */
#include "model/DocumentMenus.h"

#include "model/RundownDocument.h"

void DocumentMenus::buildinters() {
    m_insertMenu = m_rows.insertMenu();
    Q_EMIT m_document.insertMenuChanged();
}

void DocumentMenus::buildwriterpop() {
    QStringList items{QString()};
    for (const QString& w : m_document.globals().lists().writers())
        if (!w.isEmpty())
            items.append(w);
    // An unchanged pop-up returns before the signal is emitted.
    if (items == m_writerpop)
        return;
    m_writerpop = items;
    Q_EMIT m_document.writerpopChanged();
}
