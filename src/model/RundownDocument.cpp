#include "model/RundownDocument.h"

#include "files/EasyPrefs.h"
#include "files/Settings.h"
#include "model/RowDraft.h"
#include "seams/Clock.h"
#include "seams/Dialogs.h"
#include "timing/Timing.h"

#include <algorithm>

namespace {
// Tracker letters, in the order of Globals::mycolors.
constexpr char kTrackerLetters[6] = {'n', 'a', 'p', 'd', 'w', 'e'};
} // namespace

RundownDocument::RundownDocument(Globals& globals, EasyPrefs& prefs, const Clock& clock, Dialogs* dialogs,
                                 const TextMeasurer* measurer, QObject* parent)
    : QObject(parent), m_globals(globals), m_prefs(prefs), m_clock(clock), m_dialogs(dialogs), m_measurer(measurer),
      m_rundown(RundownColumns::Count) {
    connect(&m_rundown, &StyleGrid::selectionChanged, this, &RundownDocument::rundown_SelectionChanged);
    connect(&m_globals.lists(), &RundownLists::writersChanged, this, &RundownDocument::buildwriterpop);
    connect(&m_globals.lists(), &RundownLists::insertsChanged, this, &RundownDocument::buildinters);
    connect(&m_globals, &Globals::settingsChanged, this, &RundownDocument::applySettings);
}

RundownDocument::~RundownDocument() = default;

void RundownDocument::Event_Open() {
    rundown_ControlCreated();
    // The shared look is the application's: set up once, never redone by a window opening.
    m_globals.setUp(m_prefs);
    m_rundown.StartupMacFont = m_globals.myfontname();
    buildblackstyle();
    setCurrentCell(0, 0);
    m_timeedit = 0;
    setAutopage(true);
    buildinters();
    buildwriterpop();
    clearHistory();
    // A new rundown has nothing to lose: closing it untouched asks nothing, and undoing every edit
    // brings it back to that state.
    m_history.markClean();
    setSaveflag(true);
}

// ---- Grid model ----------------------------------------------------------------------------------

void RundownDocument::rundown_ControlCreated() {
    for (int x = 1; x <= RundownColumns::Count; ++x)
        m_rundown.setColumnHeader(x, QString::fromLatin1(RundownColumns::info(x).heading));
    for (int x = 1; x <= RundownColumns::Count; ++x) {
        m_rundown.setColumnWidth(x, RundownColumns::info(x).width);
        if (RundownColumns::info(x).minWidth >= 0)
            m_rundown.setColumnMinWidth(x, RundownColumns::info(x).minWidth);
    }
    for (int x = 1; x <= RundownColumns::Count; ++x)
        m_rundown.setColumnAlignment(x, RundownColumns::info(x).alignment);
    m_rundown.SelectionColor = gridRgb(255, 255, 0);
    m_rundownok = true;
    for (int x = 1; x <= m_rundown.Cols(); ++x) {
        m_rundown.CopyDefaultCell(x);
        m_rundown.Column(x).defaultCell.leftIndent = 5;
        m_rundown.Column(x).defaultCell.rightIndent = 10;
    }
}

void RundownDocument::buildstyles() {
    m_globals.buildStyles();
    buildblackstyle();
}

void RundownDocument::buildblackstyle() {
    m_blackstyle = m_rundown.GetDefaultStyle()->copy();
    m_blackstyle->Mutate();
    m_blackstyle->TextColor = gridRgb(0, 0, 0);
    m_blackstyle->setBackColor(gridRgb(0, 0, 0));
}

void RundownDocument::loadprefs() {
    m_rundown.StartupMacFont = m_globals.myfontname();
    setAutopage(Settings::AutoPage.read(m_prefs));
}

void RundownDocument::applySettings() {
    StyleGridDrawingLock lock(m_rundown);
    m_rundown.StartupMacFont = m_globals.myfontname();
    // The cells may carry an ordinary style other than the shared one (one built by an explicit
    // buildstyles); the ordinary style is the one that names a font.
    std::vector<StyleGridStyle*> seen;
    auto retarget = [&](StyleGridStyle* style) {
        if (!style || style->FontName.isEmpty() || std::find(seen.begin(), seen.end(), style) != seen.end())
            return;
        seen.push_back(style);
        if (style->FontName != m_globals.myfontname()) {
            style->FontName = m_globals.myfontname();
            style->Mutate();
        }
    };
    retarget(m_globals.mystyle().get());
    for (int y = 1; y <= m_rundown.Rows(); ++y)
        for (int x = 1; x <= m_rundown.Cols(); ++x)
            if (const StyleGridCellLook* cell = m_rundown.cellData(x, y))
                retarget(cell->style.get());
    if (m_rundown.Rows() > 0)
        additup(1);
    m_rundown.Refresh();
}

void RundownDocument::initrow(int y) {
    setcellstate(RundownColumns::S, y, QStringLiteral("n"), true);
    setcellstate(RundownColumns::V, y, QStringLiteral("n"), true);
    for (int x : {RundownColumns::Time, RundownColumns::TRT, RundownColumns::Back})
        m_rundown.setCellIndents(x, y, -1, 10, 3);
}

StyleGridStylePtr RundownDocument::styleForState(const QString& state) const {
    if (state.size() == 1) {
        const char16_t c = state.at(0).toLower().unicode();
        for (int i = 0; i < 6; ++i)
            if (c == char16_t(kTrackerLetters[i]))
                return m_globals.mycolors()[size_t(i)];
    }
    return m_globals.mystyle();
}

void RundownDocument::setcellstate(int x, int y, const QString& state, bool settext) {
    if (settext)
        m_rundown.setCellText(x, y, state);
    m_rundown.setCellStyle(x, y, styleForState(state));
}

QString RundownDocument::nextTrackerState(int column, const QString& text) {
    static const QStringList scriptCycle{QString(), "n", "w", "e", "a", "p"};
    static const QStringList videoCycle{QString(), "n", "d"};
    const QStringList& cycle = column == RundownColumns::S ? scriptCycle : videoCycle;
    for (qsizetype i = 0; i < cycle.size(); ++i)
        if (cycle[i].compare(text, Qt::CaseInsensitive) == 0)
            return cycle[(i + 1) % cycle.size()];
    return text;
}

// ---- Timing --------------------------------------------------------------------------------------

void RundownDocument::additup(int first, int timecol, int sumcol, int backcol) {
    StyleGridDrawingLock lock(m_rundown);
    m_timeedit = 0;
    setTotalTime(Timing::additup(m_rundown, first, timecol, sumcol, backcol, m_globals.showseconds()));
}

void RundownDocument::additup(int first) {
    additup(first, RundownColumns::Time, RundownColumns::TRT, RundownColumns::Back);
}

QString RundownDocument::findstarttime(int row, int sumcol) const {
    return Timing::findstarttime(m_rundown, row, sumcol);
}

void RundownDocument::timeoverunder() {
    const int row = m_rundown.Selection().FirstSelectedRow();
    if (row <= 0)
        return;
    setOverunder(overUnderVerdict(row));
    m_rundown.MoveSelectionDown();
}

QString RundownDocument::overUnderVerdict(int row) const {
    const QString back = m_rundown.CellText(RundownColumns::Back, row);
    if (back.isEmpty())
        return QString();
    const QTime now = m_clock.now().time();
    return Timing::overUnder(back, now.minute() * 60 + now.second());
}

// ---- Skip ----------------------------------------------------------------------------------------

void RundownDocument::doskip() {
    const int row = m_rundown.Selection().FirstSelectedRow();
    if (row <= 0)
        return;
    const bool skipping = !RowKinds::isSkipped(m_rundown, row);
    EditStep step = describe(skipping ? QStringLiteral("Skip") : QStringLiteral("UnSkip"), EditStep::Renumber::None);
    StyleGridRowContents before = m_rundown.rowContents(row);
    StyleGridRowContents after = before;
    RowDraft::setText(after, RundownColumns::Marker, skipping ? RowKinds::kSkip : QString());
    const StyleGridStylePtr style = skipping ? m_globals.skipstyle() : m_globals.mystyle();
    for (int x = 1; x <= m_rundown.Cols(); ++x)
        RowDraft::setStyle(after, x, style);
    step.change = EditRowsChange{row, {std::move(before)}, {std::move(after)}};
    step.unwrites = true;
    step.retimeFrom = row;
    apply(std::move(step));
    m_rundown.Refresh();
    setskip(!skipping);
}

void RundownDocument::setskip(bool canskip) {
    if (m_canSkip == canskip)
        return;
    m_canSkip = canskip;
    Q_EMIT skipLabelChanged(canskip);
}

QString RundownDocument::skipCaption() const {
    return m_canSkip ? QStringLiteral("Skip") : QStringLiteral("UnSkip");
}

// ---- Current cell --------------------------------------------------------------------------------

namespace {
// The column whose cell shows at (x, y): a cell spanning over x (a break row's bar) hides it.
int shownColumn(const StyleGrid& grid, int x, int y) {
    if (y < 1 || y > grid.Rows())
        return x;
    for (int c = 1; c < x; ++c)
        if (c + grid.CellColSpan(c, y) > x)
            return c;
    return x;
}
} // namespace

// A selection under a break row's bar is moved to the bar: Selection().Set delivers the notification
// synchronously, so the nested run sets the current cell and the outer one has nothing left to do.
void RundownDocument::rundown_SelectionChanged() {
    if (!m_restoring)
        Q_EMIT selectionChanging();
    const int c = m_rundown.Selection().FirstSelectedColumn();
    const int r = m_rundown.Selection().FirstSelectedRow();
    if (const int shown = shownColumn(m_rundown, c, r); shown != c) {
        m_rundown.Selection().Set(shown, r);
        return;
    }
    setCurrentCell(c, r);
    if (m_timeedit > 0)
        additup(m_timeedit);
    setskip(!RowKinds::isSkipped(m_rundown, r));
}

void RundownDocument::stepTracker(int row, int column) {
    if ((column != RundownColumns::S && column != RundownColumns::V) || row < 1 || row > m_rundown.Rows() ||
        RowKinds::isBreak(m_rundown, row))
        return;
    const QString text = m_rundown.CellText(column, row);
    const QString next = nextTrackerState(column, text);
    if (next == text)
        return;
    EditStep step = describe(QStringLiteral("Tracker"), EditStep::Renumber::None);
    StyleGridRowContents before = m_rundown.rowContents(row);
    StyleGridRowContents after = before;
    RowDraft::setText(after, column, next);
    RowDraft::setStyle(after, column, styleForState(next));
    step.change = EditRowsChange{row, {std::move(before)}, {std::move(after)}};
    step.unwrites = true;
    apply(std::move(step));
}

QPoint RundownDocument::windowKeyTarget(int lastColumn) const {
    const int rows = m_rundown.Rows();
    QPoint next(m_currentx, m_currenty);
    // Each step lands on a cell of the next row at the latest, and a row shows its column 1.
    do
        next = EditRules::windowKeyTarget(next.x(), next.y(), rows, lastColumn);
    while (shownColumn(m_rundown, next.x(), next.y()) != next.x());
    return next;
}

void RundownDocument::setCurrentCell(int x, int y) {
    m_currentx = x;
    m_currenty = y;
}

// ---- In-cell editing ----------------------------------------------------------------------------

EditRules::CellEdit RundownDocument::rundown_OnEditCell(int column, int row) {
    if (m_timeedit > 0)
        additup(m_timeedit);
    if (row < 1 || row > m_rundown.Rows() || RowKinds::isBreak(m_rundown, row))
        return {EditRules::Editor::None, GridAlign::Center, false, false};
    const EditRules::CellEdit edit = EditRules::editFor(column);
    if (edit.marksTimeedit)
        m_timeedit = row;
    // The editor grows its row while the person types: the row's height before belongs to the step.
    if (edit.editor != EditRules::Editor::None) {
        m_editRow = row;
        m_editRowHeight = m_rundown.rowOwnHeight(row);
    }
    return edit;
}

QString RundownDocument::cellTextFromEditor(const QString& text) {
    QString out = text;
    const qsizetype cr = out.indexOf(u'\r');
    if (cr >= 0)
        out.remove(cr, 1);
    for (QChar& c : out)
        if (c == u'\t' || c == u'\r' || c == u'\n')
            c = u' ';
    return out;
}

void RundownDocument::commitText(int x, int y, const QString& editorText) {
    commitCell(x, y, editorText, Editor::Text);
}

void RundownDocument::commitWriter(int x, int y, const QString& itemText) {
    commitCell(x, y, itemText, Editor::Writer);
}

void RundownDocument::commitCell(int x, int y, const QString& editorText, Editor editor) {
    clearEditingText();
    if (x < 1 || y < 1 || x > m_rundown.Cols() || y > m_rundown.Rows())
        return;
    const QString text = cellTextFromEditor(editorText);
    const bool page = editor == Editor::Text && x == RundownColumns::PG;
    EditStep step = describe(QString(), page ? EditStep::Renumber::IfAuto : EditStep::Renumber::None);
    // The row before the editor opened: its height may have followed the typing.
    StyleGridRowContents before = m_rundown.rowContents(y);
    if (m_editRow == y)
        before.height = m_editRowHeight;
    m_editRow = 0;
    StyleGridRowContents after = m_rundown.rowContents(y);
    if (editor == Editor::Text) {
        RowDraft::setStyle(after, x, m_globals.mystyle());
        RowDraft::setIndents(after, x, 4, -1, 3);
    }
    const bool textChanged = m_rundown.cellTextView(x, y) != text;
    if (textChanged)
        RowDraft::setText(after, x, text);
    // A commit that leaves the text as it was may still change the cell's look (its style, indents).
    step.name = textChanged || !step.pagesBefore.empty()
                    ? (editor == Editor::Text ? QStringLiteral("Typing") : QStringLiteral("Writer"))
                    : QStringLiteral("Edit Cell");
    step.change = EditRowsChange{y, {std::move(before)}, {std::move(after)}};
    step.unwrites = textChanged;
    step.fitHeight = true;
    // However a Time edit ends, the running times show its result at once.
    if (x == RundownColumns::Time && m_timeedit > 0)
        step.retimeFrom = m_timeedit;
    apply(std::move(step));
    m_rundown.Refresh();
}

void RundownDocument::cancelEdit() {
    // Abandoned text must not live on in the recovery copy.
    clearEditingText();
    if (m_editRow >= 1 && m_editRow <= m_rundown.Rows())
        m_rundown.setRowHeight(m_editRow, m_editRowHeight);
    m_editRow = 0;
    if (m_timeedit > 0)
        additup(m_timeedit);
    m_rundown.Refresh();
}

// ---- Window layout -------------------------------------------------------------------------------

bool RundownDocument::Event_Resized(int windowWidth, RowHeights rows) {
    if (!m_rundownok || m_nowopening)
        return false;
    const int cols = m_rundown.Cols();
    if (cols <= 5)
        return false;
    qint64 sum = 0;
    for (int x = 1; x <= cols; ++x)
        sum += m_rundown.ColumnWidth(x);
    const qint64 spare = qint64(windowWidth) + m_rundown.ColumnWidth(RundownColumns::Slug) +
                         m_rundown.ColumnWidth(RundownColumns::Writer) - sum - 10;
    if (spare <= 0)
        return false;
    const int slug = m_rundown.ColumnWidth(RundownColumns::Slug),
              writer = m_rundown.ColumnWidth(RundownColumns::Writer);
    {
        StyleGridDrawingLock lock(m_rundown);
        m_rundown.setColumnWidth(RundownColumns::Slug, int(spare * 6 / 10));
        m_rundown.setColumnWidth(RundownColumns::Writer, int(spare * 4 / 10));
    }
    m_rundown.Refresh();
    if (rows == RowHeights::All)
        resizerows();
    return m_rundown.ColumnWidth(RundownColumns::Slug) != slug ||
           m_rundown.ColumnWidth(RundownColumns::Writer) != writer;
}

// ---- The window's fields -------------------------------------------------------------------------

void RundownDocument::setAutopage(bool on) {
    if (m_autopage == on)
        return;
    m_autopage = on;
    Q_EMIT autopageChanged(on);
}

void RundownDocument::setSaveflag(bool written) {
    if (m_saveflag == written)
        return;
    m_saveflag = written;
    Q_EMIT saveflagChanged(written);
}

void RundownDocument::setEditingText(int x, int y, const QString& text) {
    if (m_editing && m_editingCell == QPoint(x, y) && m_editingText == text)
        return;
    m_editing = true;
    m_editingCell = QPoint(x, y);
    m_editingText = text;
    Q_EMIT editingTextChanged();
}

void RundownDocument::clearEditingText() {
    if (!m_editing)
        return;
    m_editing = false;
    m_editingText.clear();
    Q_EMIT editingTextChanged();
}

bool RundownDocument::editingDiffers() const {
    const int x = m_editingCell.x(), y = m_editingCell.y();
    return m_editing && x >= 1 && y >= 1 && x <= m_rundown.Cols() && y <= m_rundown.Rows() &&
           m_rundown.cellTextView(x, y) != cellTextFromEditor(m_editingText);
}

void RundownDocument::setWindowSize(QSize size) {
    m_windowWidth = size.width();
    m_windowHeight = size.height();
}

// ---- What the window shows -----------------------------------------------------------------------

void RundownDocument::setTotalTime(const QString& text) {
    if (m_totalTime == text)
        return;
    m_totalTime = text;
    Q_EMIT TotalTimeChanged(text);
}

void RundownDocument::setOverunder(const QString& text) {
    if (m_overunder == text)
        return;
    m_overunder = text;
    Q_EMIT overunderChanged(text);
}

void RundownDocument::setTitle(const QString& text) {
    if (m_title == text)
        return;
    m_title = text;
    Q_EMIT titleChanged(text);
}

void RundownDocument::reportError(const QString& message, const QString& explanation) {
    m_lastError = explanation.isEmpty() ? message : message + u' ' + explanation;
    if (m_dialogs)
        m_dialogs->inform(message, explanation);
}

QString RundownDocument::autoPageMenuText() const {
    return m_autopage ? QStringLiteral("Turn Autopage Off") : QStringLiteral("Turn Autopage On");
}

void RundownDocument::buildwriterpop() {
    QStringList items{QString()};
    for (const QString& w : m_globals.lists().writers())
        if (!w.isEmpty())
            items.append(w);
    if (items == m_writerpop)
        return;
    m_writerpop = items;
    Q_EMIT writerpopChanged();
}
