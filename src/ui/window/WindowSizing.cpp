#include "ui/window/WindowSizing.h"

#include "files/DocumentFile.h"
#include "model/RundownDocument.h"
#include "ui/grid/StyleGridView.h"

#include <QMainWindow>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>

namespace {
// How long the resizing must pause before every row is measured for the new widths.
constexpr int kRowHeightsPause = 150;
// How long after showing (or reading a document) the window manager's late answers to a size are
// still expected: until then they keep a document's column widths.
constexpr int kSettlePause = 1000;
} // namespace

WindowSizing::WindowSizing(QMainWindow& window, RundownDocument& doc, StyleGridView& view)
    : QObject(&window), m_window(window), m_doc(doc), m_view(view) {
    m_rowHeightsLater = new QTimer(this);
    m_rowHeightsLater->setSingleShot(true);
    m_rowHeightsLater->setInterval(kRowHeightsPause);
    connect(m_rowHeightsLater, &QTimer::timeout, &m_doc, qOverload<>(&RundownDocument::resizerows));
    // A document read from a file brings the size its window had, and its own column widths: the
    // resizes that follow from it leave them as read.
    m_settle = new QTimer(this);
    m_settle->setSingleShot(true);
    m_settle->setInterval(kSettlePause);
    connect(m_settle, &QTimer::timeout, this, &WindowSizing::endSettling);
    connect(&m_doc, &RundownDocument::windowSizeChanged, this, [this](int w, int h) { takeDocumentSize(QSize(w, h)); });
}

void WindowSizing::resized() {
    m_doc.setWindowSize(m_window.size());
    // A window manager answers a new size late, and sometimes more than once: until the window has
    // settled, none of its answers may replace the widths a document brought.
    if (!m_holdWidths)
        applyResizeRule();
}

void WindowSizing::refit() {
    m_ruleSize = QSize();
    applyResizeRule();
}

void WindowSizing::applyResizeRule() {
    // The same size again (a repeated event) is no change: a width dragged by hand stays.
    if (m_window.size() == m_ruleSize)
        return;
    m_ruleSize = m_window.size();
    // Rows on screen take their heights at once; the thousands below wait until the resizing pauses,
    // so dragging the window's edge stays smooth however long the rundown.
    if (m_doc.Event_Resized(resizeRuleWidth(), RundownDocument::RowHeights::Caller)) {
        const int first = std::max(1, m_view.rowAt(0) + 1);
        const int shown = m_view.viewport()->height() / std::max(1, m_doc.rundown().DefaultRowHeight()) + 1;
        m_doc.resizerows(first, first + shown);
        m_rowHeightsLater->start();
    }
}

void WindowSizing::shown() {
    if (m_holdWidths) {
        placeOnScreen();
        m_settle->start();
    }
}

void WindowSizing::takeDocumentSize(QSize wanted) {
    m_holdWidths = true;
    QSize room;
    if (const QScreen* s = m_window.screen()) {
        // The frame is outside the content size the document keeps.
        const QSize frame =
            m_window.isVisible() ? m_window.frameGeometry().size() - m_window.geometry().size() : QSize(0, 0);
        room = s->availableGeometry().size() - frame;
    }
    m_documentSize = DocumentFile::fitWindowSize(wanted, room);
    m_window.resize(m_documentSize);
    m_doc.setWindowSize(m_window.size());
    if (m_window.isVisible()) {
        placeOnScreen();
        m_settle->start();
    }
}

// A window that would start off the screen (or partly so) moves onto it; one whose frame makes it
// larger than the screen (the frame is known only once shown) shrinks by that much.
void WindowSizing::placeOnScreen() {
    const QScreen* s = m_window.screen();
    if (!s)
        return;
    const QRect room = s->availableGeometry();
    QRect frame = m_window.frameGeometry();
    if (room.contains(frame))
        return;
    const QSize excess = (frame.size() - room.size()).expandedTo(QSize(0, 0));
    if (!excess.isNull()) {
        m_window.resize(m_window.size() - excess);
        m_documentSize = m_window.size();
        frame = m_window.frameGeometry();
    }
    const int x = std::clamp(frame.x(), room.left(), std::max(room.left(), room.right() + 1 - frame.width()));
    const int y = std::clamp(frame.y(), room.top(), std::max(room.top(), room.bottom() + 1 - frame.height()));
    m_window.move(x, y);
}

// From now on only a size other than the document's applies the rule.
void WindowSizing::endSettling() {
    placeOnScreen();
    m_holdWidths = false;
    m_ruleSize = m_documentSize;
    applyResizeRule();
}

int WindowSizing::resizeRuleWidth() const {
    const int scrollBar = m_view.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_view.verticalScrollBar());
    const int viewport = m_window.width() - 2 * m_view.frameWidth() - scrollBar;
    return viewport + 10;
}
