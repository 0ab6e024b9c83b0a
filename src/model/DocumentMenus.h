#pragma once

#include "model/RowOperations.h"

#include <QStringList>
#include <QVector>

class RundownDocument;

// The document's two menus built from the shared lists: the Insert menu (the break row and each named
// insert) and the writers' pop-up (an empty item, then each writer). Each is rebuilt when its list
// changes and reported with the document's insertMenuChanged / writerpopChanged.
class DocumentMenus {
public:
    DocumentMenus(RundownDocument& document, const RowOperations& rows) : m_document(document), m_rows(rows) {}

    const QVector<InsertMenuItem>& insertMenu() const { return m_insertMenu; }
    const QStringList& writerpop() const { return m_writerpop; }
    void buildinters();
    void buildwriterpop();

private:
    RundownDocument& m_document;
    const RowOperations& m_rows;
    QVector<InsertMenuItem> m_insertMenu;
    QStringList m_writerpop;
};
