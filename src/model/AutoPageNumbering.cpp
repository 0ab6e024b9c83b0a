/*
 * Turns automatic page numbering on and off, announcing each real change through the document, and
 * renumbers under a drawing lock, recording an edit only when some page changed.
 */
#include "model/AutoPageNumbering.h"

#include "model/RundownDocument.h"
#include "output/PageNumbering.h"

void AutoPageNumbering::set(bool on) {
    if (m_on == on)
        return;
    m_on = on;
    Q_EMIT m_document.autopageChanged(on);
}

void AutoPageNumbering::renumber() {
    StyleGridDrawingLock lock(m_grid);
    if (PageNumbering::renumber(m_grid) > 0)
        m_pipeline.changed();
}

void AutoPageNumbering::renumberIfOn() {
    if (m_on)
        renumber();
}

QString AutoPageNumbering::menuText() const {
    return m_on ? QStringLiteral("Turn Autopage Off") : QStringLiteral("Turn Autopage On");
}
