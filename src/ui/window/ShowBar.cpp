#include "ui/window/ShowBar.h"

#include "model/RundownDocument.h"
#include "model/ShowReport.h"
#include "rundown/RowKinds.h"
#include "ui/window/WindowPanel.h"

#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>
#include <QTimer>

ShowBar::ShowBar(QMainWindow& window, RundownDocument& doc, StyleGridView& view, WindowPanel& panel)
    : QObject(&panel), m_window(window), m_doc(doc), m_view(view) {
    // The show's line and its over/under sit at the header's free left end.
    m_header = WindowPanel::makeLabel(&panel, "showheader", 12, Qt::AlignLeft | Qt::AlignVCenter);
    m_header->setGeometry(8, 0, 240, 18);
    m_overUnder = WindowPanel::makeLabel(&panel, "showoverunder", 14, Qt::AlignLeft | Qt::AlignVCenter);
    m_overUnder->setGeometry(8, 17, 120, 18);
    m_overUnder->setAutoFillBackground(true);
    m_header->hide();
    m_overUnder->hide();

    // The line and over/under follow every change at once, and the clock each second.
    m_tick = new QTimer(this);
    m_tick->setObjectName(QStringLiteral("showTick"));
    m_tick->setInterval(1000);
    connect(m_tick, &QTimer::timeout, this, &ShowBar::refresh);
    connect(&m_doc, &RundownDocument::showChanged, this, &ShowBar::refresh);
    connect(&m_doc, &RundownDocument::historyChanged, this, &ShowBar::refresh);
    connect(&m_doc, &RundownDocument::documentRead, this, &ShowBar::refresh);
    m_view.setCellOverlay([this](int x, int y) { return overlay(x, y); });
}

std::optional<StyleGridView::CellOverlay> ShowBar::overlay(int x, int y) const {
    if (!m_showing)
        return std::nullopt;
    if (x == RundownColumns::Back) {
        if (const std::optional<QString> back = ShowReport::liveBack(m_doc.onAir(), y, m_now))
            return StyleGridView::CellOverlay{*back, QColor()};
    } else if (x == RundownColumns::Slug && RowKinds::isBreak(m_doc.rundown(), y)) {
        // The bar hides its own text (its colour is the bar's); the block line stands out in white.
        const QString bar = ShowReport::breakBar(m_doc.onAir(), y, m_now);
        if (!bar.isEmpty())
            return StyleGridView::CellOverlay{bar, QColor(Qt::white)};
    }
    return std::nullopt;
}

// The expected starts move only while the row on air runs long (the over/under moves with them) or
// when the show moves on; otherwise a second costs the repaint of the one bar that counts down.
void ShowBar::repaintOverlays(const Live::Frame& frame) {
    QWidget* port = m_view.viewport();
    const Live::Timeline& line = m_doc.onAir().live().timeline(m_now);
    const std::array<qint64, 4> drawn{frame.overUnder, line.current(), frame.live ? 1 : 0, m_doc.rundown().Rows()};
    if (drawn != m_drawn) {
        m_drawn = drawn;
        const int back = RundownColumns::Back - 1;
        port->update(QRect(m_view.columnViewportPosition(back), 0, m_view.columnWidth(back), port->height()));
        const int first = std::max(0, m_view.rowAt(0));
        int last = m_view.rowAt(port->height() - 1);
        if (last < 0)
            last = m_doc.rundown().Rows() - 1;
        for (int row = first; row <= last; ++row)
            if (RowKinds::isBreak(m_doc.rundown(), row + 1))
                port->update(QRect(0, m_view.rowViewportPosition(row), port->width(), m_view.rowHeight(row)));
        return;
    }
    if (!frame.live || frame.ended)
        return;
    const int bar = line.blocks()[size_t(line.blockOf(line.current()))].first;
    if (line.row(bar).isBreak)
        port->update(QRect(0, m_view.rowViewportPosition(bar - 1), port->width(), m_view.rowHeight(bar - 1)));
}

void ShowBar::refresh() {
    OnAir& show = m_doc.onAir();
    // Starting edits the rundown, which calls back here with the show on air.
    if (show.startIfDue())
        return;
    const bool hasShow = !show.settings().isEmpty() || show.live().started();
    m_header->setVisible(hasShow);
    m_overUnder->setVisible(hasShow);
    if (hasShow != m_tick->isActive()) {
        if (hasShow)
            m_tick->start();
        else
            m_tick->stop();
    }
    const bool wasShowing = m_showing;
    m_showing = hasShow;
    if (!hasShow) {
        // A plain rundown asks this after every edit: only a show that just went away leaves marks,
        // and finding them means reading the whole rundown's times.
        if (wasShowing) {
            markLiveRows(Live::Frame{});
            showLiveLine(Live::Frame{});
            m_view.viewport()->update();
        }
        m_drawn.fill(-1);
        return;
    }
    const Live::Frame frame = show.frame();
    m_now = frame.now.toSecsSinceEpoch();
    repaintOverlays(frame);
    const QString lock = show.locked() ? QStringLiteral("  [LOCKED]") : QString();
    m_header->setText(show.headerText() + lock);
    m_overUnder->setText(Live::overUnderText(frame.overUnder));
    const Live::Severity severity = Live::severity(frame.overUnder);
    QPalette p = m_overUnder->palette();
    p.setColor(QPalette::WindowText, Qt::white);
    p.setColor(QPalette::Window, QColor(QLatin1String(Live::severityColour(severity))));
    m_overUnder->setPalette(p);
    m_overUnder->setAccessibleName(
        QStringLiteral("Show %1, %2").arg(m_overUnder->text(), Live::severityWords(severity)));
    markLiveRows(frame);
    showLiveLine(frame);
    Q_EMIT liveFrame(frame);
}

// The status bar exists only once a show went live here, so a plain rundown's window keeps its layout.
void ShowBar::showLiveLine(const Live::Frame& frame) {
    const QString text = ShowReport::liveLine(frame);
    if (!m_liveLine) {
        if (text.isEmpty())
            return;
        m_liveLine = new QLabel(&m_window);
        m_liveLine->setObjectName(QStringLiteral("showlive"));
        QFont f = m_liveLine->font();
        f.setPixelSize(14);
        f.setBold(true);
        m_liveLine->setFont(f);
        m_window.statusBar()->addWidget(m_liveLine, 1);
    }
    m_liveLine->setText(text);
    m_liveLine->setAccessibleName(text);
    m_window.statusBar()->setVisible(!text.isEmpty());
}

// Rows done are grey, the row on air red and the next one amber, in colour and in words for a screen
// reader. They change only when the show moves on, so the tick costs nothing in between.
void ShowBar::markLiveRows(const Live::Frame& frame) {
    const Live::Timeline& line = m_doc.onAir().live().timeline(frame.now.toSecsSinceEpoch());
    StyleGrid& grid = m_doc.rundown();
    const int current = frame.live ? line.current() : 0;
    const int next = line.started() && !frame.ended ? line.nextCounted(current) : 0;
    const std::array<int, 4> marked{current, next, line.started() ? 1 : 0, grid.Rows()};
    if (marked == m_marked)
        return;
    m_marked = marked;
    QHash<int, QColor> marks;
    StyleGridDrawingLock lock(grid);
    for (int y = 1; y <= grid.Rows(); ++y) {
        QString words;
        if (y == current) {
            marks.insert(y, QColor(0xc6, 0x28, 0x28));
            words = QStringLiteral("on air");
        } else if (y == next) {
            marks.insert(y, QColor(0xe0, 0xa0, 0x00));
            words = QStringLiteral("next");
        } else if (y <= line.rows() && line.row(y).actualStart) {
            marks.insert(y, QColor(0x9e, 0x9e, 0x9e));
            words = QStringLiteral("done");
        }
        grid.setRowDescription(y, words);
    }
    m_view.setRowMarks(marks);
}
