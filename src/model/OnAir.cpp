/*
 * Keeps the rundown's show settings and turns the show's actions into steps of the document's edit
 * pipeline. Settings changes become EditShowSettings steps. The pipeline puts settings back
 * through putSettings, which, like loadSettings, passes the settings and the current length to the
 * LiveShow and signals showChanged. Start Show, Next and Reset ask the LiveShow for row changes at
 * the document clock's time in seconds since the epoch, and apply wraps any returned change in a
 * live step. The Back column's clock form and width follow m_backAsClock together with a planned
 * start.
 */
#include "model/OnAir.h"

#include "files/Settings.h"
#include "model/RundownDocument.h"
#include "seams/Clock.h"
#include "timing/TimeText.h"

namespace {
// The Back column's width for "18:03:35" and for "6:03:35 PM" in the rundown's font.
constexpr int kClockBackWidth = 74;
constexpr int kClockBackWidth12 = 96;
} // namespace

// The LiveShow holds a reference to the same rundown grid that grid() returns.
OnAir::OnAir(RundownDocument& document) : m_document(document), m_live(document.rundown()) {}

const StyleGrid& OnAir::grid() const {
    return m_document.rundown();
}

qint64 OnAir::length() const {
    return m_settings.lengthOr(m_document.globals().showseconds());
}

Timing::BackForm OnAir::backForm() const {
    Timing::BackForm form;
    if (m_backAsClock && m_settings.start) {
        form.clockStart = *m_settings.start;
        form.clock = Live::ClockForm::of(QLocale());
    }
    return form;
}

void OnAir::setBackAsClock(bool on) {
    if (m_backAsClock == on)
        return;
    m_backAsClock = on;
    // A time of day needs more room than a point of the show: the Back column widens to hold one (and
    // goes back to its usual width after); the window then lets its resize rule share out the rest.
    const bool twelveHour = Live::ClockForm::of(QLocale()).twelveHour;
    // Off gives the column's usual width, on gives the wider width that fits the locale's 12- or
    // 24-hour clock.
    const int width = !on          ? RundownColumns::info(RundownColumns::Back).width
                      : twelveHour ? kClockBackWidth12
                                   : kClockBackWidth;
    StyleGrid& grid = m_document.rundown();
    // Turning the clock on only widens a narrower column, so a column the person already made
    // wider stays as it is; turning it off restores the usual width.
    if (on ? grid.ColumnWidth(RundownColumns::Back) < width : grid.ColumnWidth(RundownColumns::Back) != width) {
        grid.setColumnWidth(RundownColumns::Back, width);
    }
    // The times are added up again from row 1, so the Back cells are rewritten in the new form
    // before listeners hear of the change.
    m_document.additup(1);
    Q_EMIT m_document.backFormChanged();
}

void OnAir::editSettings(const ShowSettings& settings) {
    // Unchanged settings make no step, so confirming the dialog without changes leaves nothing to
    // undo.
    if (settings == m_settings)
        return;
    EditStep step = m_document.describe(QStringLiteral("Show Settings"), EditStep::Renumber::None);
    step.change = EditShowSettings{m_settings, settings};
    step.unwrites = true;
    // A new start or length moves every back time, so recomputation starts at the first row.
    step.retimeFrom = 1;
    step.live = true; // the show may be set up while locked
    m_document.apply(std::move(step));
}

void OnAir::loadSettings(const ShowSettings& settings) {
    m_settings = settings;
    showChanged();
}

void OnAir::putSettings(const ShowSettings& settings) {
    m_settings = settings;
    showChanged();
}

void OnAir::showChanged() {
    // length() is read after m_settings changed, so a length in the new settings takes over from
    // the preferences' one.
    m_live.setShow(m_settings, length());
    Q_EMIT m_document.showChanged();
}

void OnAir::apply(const QString& name, std::optional<EditRowsChange> change) {
    // LiveShow returns no change when there is nothing to do, and then no step enters the history.
    if (!change)
        return;
    EditStep step = m_document.describe(name, EditStep::Renumber::None);
    step.change = std::move(*change);
    step.unwrites = true;
    step.live = true;
    m_document.apply(std::move(step));
}

void OnAir::startShow() {
    apply(QStringLiteral("Start Show"), m_live.startShow(m_document.clock().now().toSecsSinceEpoch()));
}

void OnAir::next() {
    apply(QStringLiteral("Next"), m_live.next(m_document.clock().now().toSecsSinceEpoch()));
}

void OnAir::reset() {
    apply(QStringLiteral("Reset Show"), m_live.reset());
}

bool OnAir::startIfDue() {
    if (!m_settings.start || !canStart() || !Settings::AutoStartShow.read(m_document.prefs()))
        return false;
    const QDateTime now = m_document.clock().now();
    const std::optional<QDateTime> planned = m_settings.plannedStart(now);
    if (!planned)
        return false;
    const qint64 at = planned->toSecsSinceEpoch();
    const qint64 t = now.toSecsSinceEpoch();
    // A rundown opened after its show's planned end is history, not a show to start.
    if (t < at || t >= at + length() || m_autoStarted == at)
        return false;
    m_autoStarted = at;
    // The first row goes on air at the planned moment, not at the moment of the check: a check at
    // 17:30:04 still marks 17:30:00.
    apply(QStringLiteral("Start Show"), m_live.startShow(at));
    return true;
}

void OnAir::setBlockBudget(int y, std::optional<qint32> budget) {
    const Live::Timeline& line = m_live.timeline(0);
    if (y < 1 || y > line.rows())
        return;
    // Whatever row of its block y names, the budget belongs to the block's first row: y = 7 in a
    // block starting at row 5 gives row 5.
    const int first = line.blocks()[size_t(line.blockOf(y))].first;
    // The first block's budget is a show setting, so it goes through editSettings as a Show
    // Settings step rather than as a row change.
    if (line.blockOf(y) == 0) {
        ShowSettings s = m_settings;
        s.firstBlockBudget = budget;
        editSettings(s);
        return;
    }
    std::optional<EditRowsChange> change = m_live.setBudget(first, budget);
    if (!change)
        return;
    EditStep step = m_document.describe(QStringLiteral("Block Budget"), EditStep::Renumber::None);
    step.change = std::move(*change);
    step.unwrites = true;
    m_document.apply(std::move(step));
}

bool OnAir::canStart() const {
    // The show can start only before it has started and while there is a counted row for Next to
    // put on air.
    return !m_live.started() && m_live.nextRow() > 0;
}

bool OnAir::canAdvance() const {
    return m_live.started() && !m_live.ended();
}

bool OnAir::isLive() const {
    return m_live.started() && !m_live.ended();
}

void OnAir::setLocked(bool on) {
    if (m_locked == on)
        return;
    m_locked = on;
    // Locking changes no step but does change what the views show, so they are told.
    Q_EMIT m_document.showChanged();
}

Live::Frame OnAir::frame() const {
    return m_live.frame(m_document.clock().now());
}

QString OnAir::headerText() const {
    QStringList parts;
    if (!m_settings.name.isEmpty())
        parts << m_settings.name;
    if (m_settings.airDate.isValid())
        parts << QLocale().toString(m_settings.airDate, QLocale::ShortFormat);
    // The start counts seconds from midnight: 63000 added to 0:00 gives 17:30:00.
    if (m_settings.start)
        parts << Live::clockText(QTime(0, 0).addSecs(*m_settings.start));
    // The length is always appended, so the header is never empty.
    parts << TimeText::display(length());
    return parts.join(QStringLiteral("  "));
}

QString OnAir::asRunCsv() const {
    return m_live.asRunCsv(m_document.clock().now());
}

QList<QStringList> OnAir::asRunRecords() const {
    return m_live.asRunRecords(m_document.clock().now());
}
