/*
 * Builds a black window of eight white labels on a six-row grid and fills them from a Live::Frame
 * on each showFrame call. The constructor shows a default frame, so every label gets its text
 * through the same path a real frame takes. showFrame keeps the frame and rewrites the texts, the
 * over/under colour and the screen-reader names together. Each resize rescales every label's font
 * from the window's size, and F11 and Escape switch full screen. The labels' object names are the
 * role keys that label() and text() look up.
 */
#include "ui/onair/OnAirView.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>

namespace {
// The role becomes the object name that label() finds later; plain text shows a slug that looks
// like markup as typed, not rendered.
QLabel* makeLabel(QWidget* parent, const QString& role, Qt::Alignment align) {
    auto* l = new QLabel(parent);
    l->setObjectName(role);
    l->setAlignment(align);
    l->setTextFormat(Qt::PlainText);
    return l;
}

} // namespace

OnAirView::OnAirView(QWidget* parent) : QWidget(parent) {
    setWindowTitle(tr("On Air"));
    setObjectName(QStringLiteral("OnAirView"));
    setAutoFillBackground(true);
    setStyleSheet(QStringLiteral("OnAirView { background: black; } QLabel { color: white; }"));
    m_clock = makeLabel(this, QStringLiteral("clock"), Qt::AlignCenter);
    m_show = makeLabel(this, QStringLiteral("show"), Qt::AlignCenter);
    m_current = makeLabel(this, QStringLiteral("current"), Qt::AlignLeft | Qt::AlignVCenter);
    m_countdown = makeLabel(this, QStringLiteral("countdown"), Qt::AlignRight | Qt::AlignVCenter);
    m_next = makeLabel(this, QStringLiteral("next"), Qt::AlignLeft | Qt::AlignVCenter);
    m_overUnder = makeLabel(this, QStringLiteral("overunder"), Qt::AlignCenter);
    m_hardOut = makeLabel(this, QStringLiteral("hardout"), Qt::AlignLeft | Qt::AlignVCenter);
    m_break = makeLabel(this, QStringLiteral("break"), Qt::AlignRight | Qt::AlignVCenter);
    m_current->setWordWrap(true);
    m_next->setWordWrap(true);

    auto* grid = new QGridLayout(this);
    grid->addWidget(m_clock, 0, 0, 1, 2);
    grid->addWidget(m_show, 1, 0, 1, 2);
    grid->addWidget(m_current, 2, 0);
    grid->addWidget(m_countdown, 2, 1);
    grid->addWidget(m_next, 3, 0, 1, 2);
    grid->addWidget(m_overUnder, 4, 0, 1, 2);
    grid->addWidget(m_hardOut, 5, 0);
    grid->addWidget(m_break, 5, 1);
    // Spare height goes to the clock and the on-air row (3 each) and less to the over/under (2);
    // rows 1, 3 and 5 get none and keep their text's height.
    grid->setRowStretch(0, 3);
    grid->setRowStretch(2, 3);
    grid->setRowStretch(4, 2);
    // Spare width splits 3:2, so the slug's column is wider than the countdown's.
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(1, 2);
    resize(960, 540);
    showFrame(Live::Frame{});
}

void OnAirView::showFrame(const Live::Frame& f) {
    m_frame = f;
    // An invalid `now` leaves the clock blank.
    m_clock->setText(f.now.isValid() ? Live::clockText(f.now.time()) : QString());
    m_show->setText(f.showName);
    if (f.live) {
        m_current->setText(tr("ON AIR: %1").arg(f.currentSlug));
        m_countdown->setText(Live::signedDuration(f.remaining));
        // A null nextSlug means no next row; an empty but non-null one still shows "NEXT: " with
        // nothing after it.
        m_next->setText(f.nextSlug.isNull() ? tr("NEXT: end of show") : tr("NEXT: %1").arg(f.nextSlug));
    } else {
        m_current->setText(f.ended ? tr("OFF AIR") : tr("STANDING BY"));
        // Off air, there is nothing to count down; the next line names the first row only while
        // standing by.
        m_countdown->clear();
        m_next->setText(f.ended || f.nextSlug.isNull() ? QString() : tr("FIRST: %1").arg(f.nextSlug));
    }
    const Live::Severity sev = Live::severity(f.overUnder);
    m_overUnder->setText(Live::overUnderText(f.overUnder));
    // The severity colour is set on this label alone, overriding the view's white-on-black rule
    // for it on every frame.
    m_overUnder->setStyleSheet(
        QStringLiteral("QLabel { background: %1; color: white; }").arg(QLatin1String(Live::severityColour(sev))));
    // Once the show has ended the hard-out and break lines are blank; the break line is also blank
    // when the frame has no next break.
    m_hardOut->setText(f.ended ? QString() : tr("HARD OUT %1").arg(Live::signedDuration(f.toHardOut)));
    m_break->setText(f.toNextBreak && !f.ended ? tr("BREAK %1").arg(Live::signedDuration(*f.toNextBreak)) : QString());
    // A screen reader hears what the colour says.
    m_overUnder->setAccessibleName(tr("Show over/under: %1, %2").arg(m_overUnder->text(), Live::severityWords(sev)));
    // The name follows the label's text, so while not live it reads with an empty time.
    m_countdown->setAccessibleName(tr("Time left in the row on air: %1").arg(m_countdown->text()));
}

QLabel* OnAirView::label(const QString& role) const {
    // Only direct children are searched; a role that matches no label gives null, and text() then
    // returns an empty string.
    return findChild<QLabel*>(role, Qt::FindDirectChildrenOnly);
}

QString OnAirView::text(const QString& role) const {
    const QLabel* l = label(role);
    return l ? l->text() : QString();
}

// The texts keep their proportions as the window grows: the base size follows the smaller of the
// window's width and height.
void OnAirView::scaleFonts() {
    // The base is the smaller of width/32 and height/18, never below 8: 960×540 gives min(30, 30)
    // = 30, 1920×1080 gives 60, and 200×100 gives min(6, 5) = 5, raised to 8.
    const int base = std::max(8, std::min(width() / 32, height() / 18));
    const struct {
        QLabel* label;
        int halves; // the size in halves of the base
        bool bold;
    } sizes[] = {{m_clock, 10, true}, {m_show, 2, false},     {m_current, 3, true},  {m_countdown, 8, true},
                 {m_next, 3, false},  {m_overUnder, 6, true}, {m_hardOut, 4, false}, {m_break, 4, false}};
    for (const auto& s : sizes) {
        QFont f = s.label->font();
        // At base 30 the clock is 30·10/2 = 150 px and the show name 30 px; integer division drops
        // the half pixel of odd products, so 3 halves at base 25 is 37 px.
        f.setPixelSize(base * s.halves / 2);
        f.setBold(s.bold);
        s.label->setFont(f);
    }
}

void OnAirView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    scaleFonts();
}

// F11 and Escape: full screen on and off, as in a presentation program.
void OnAirView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F11) {
        // XOR flips only the full-screen flag and leaves the other window-state flags as they are.
        setWindowState(windowState() ^ Qt::WindowFullScreen);
        return;
    }
    // Escape acts only in full screen; otherwise it goes on to QWidget like every other key.
    if (event->key() == Qt::Key_Escape && isFullScreen()) {
        setWindowState(windowState() & ~Qt::WindowFullScreen);
        return;
    }
    QWidget::keyPressEvent(event);
}
