#include "model/RundownDocument.h"

#include "output/PageNumbering.h"

RundownDocument::RundownDocument(Globals& globals, EasyPrefs& prefs, const Clock& clock, Dialogs* dialogs,
                                 const TextMeasurer* measurer, QObject* parent)
    : QObject(parent), m_globals(globals), m_prefs(prefs), m_clock(clock), m_dialogs(dialogs),
      m_rundown(RundownColumns::Count), m_look(*this, measurer), m_timing(*this) {
    connect(&m_rundown, &StyleGrid::selectionChanged, this, &RundownDocument::rundown_SelectionChanged);
    connect(&m_globals, &Globals::writerslistChanged, this, &RundownDocument::buildwriterpop);
    connect(&m_globals, &Globals::interChanged, this, &RundownDocument::buildinters);
    connect(&m_globals, &Globals::settingsChanged, this, &RundownDocument::applySettings);
    connect(&m_session, &EditingSession::typedChanged, this, &RundownDocument::editingTextChanged);
}

RundownDocument::~RundownDocument() = default;

void RundownDocument::Event_Open() {
    rundown_ControlCreated();
    // The shared look is the application's: set up once, never redone by a window opening.
    m_globals.setUp(m_prefs);
    m_rundown.StartupMacFont = m_globals.myfontname;
    buildblackstyle();
    setCurrentCell(0, 0);
    setTimeedit(0);
    setAutopage(true);
    buildinters();
    buildwriterpop();
    m_pipeline.clear();
    // A new rundown has nothing to lose: closing it untouched asks nothing, and undoing every edit
    // brings it back to that state.
    m_pipeline.markClean();
    setSaveflag(true);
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

void RundownDocument::additup(int first) {
    additup(first, RundownColumns::Time, RundownColumns::TRT, RundownColumns::Back);
}

// ---- Skip ----------------------------------------------------------------------------------------

void RundownDocument::doskip() {
    if (m_rundown.Selection().FirstSelectedRow() <= 0)
        return;
    setskip(!m_rows.doskip());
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
    if (!m_pipeline.restoring())
        Q_EMIT selectionChanging();
    const int c = m_rundown.Selection().FirstSelectedColumn();
    const int r = m_rundown.Selection().FirstSelectedRow();
    if (const int shown = shownColumn(m_rundown, c, r); shown != c) {
        m_rundown.Selection().Set(shown, r);
        return;
    }
    setCurrentCell(c, r);
    if (timeedit() > 0)
        additup(timeedit());
    setskip(!RowKinds::isSkipped(m_rundown, r));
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
    if (timeedit() > 0)
        additup(timeedit());
    if (row < 1 || row > m_rundown.Rows() || RowKinds::isBreak(m_rundown, row))
        return {EditRules::Editor::None, u"cent", false, false};
    const EditRules::CellEdit edit = EditRules::editFor(column);
    if (edit.editor != EditRules::Editor::None)
        m_session.open(column, row, edit.editor);
    if (edit.marksTimeedit)
        setTimeedit(row);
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

// ---- Page numbering ------------------------------------------------------------------------------

void RundownDocument::doautopage(int) {
    if (m_autopage)
        renumberPages();
}

void RundownDocument::renumberPages() {
    StyleGridDrawingLock lock(m_rundown);
    if (PageNumbering::renumber(m_rundown) > 0)
        m_pipeline.changed();
}

void RundownDocument::MenuAutoPage() {
    switchautopage(autoPageMenuText().compare(QStringLiteral("Turn Autopage Off"), Qt::CaseInsensitive) != 0);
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

void RundownDocument::setWindowSize(QSize size) {
    m_windowWidth = size.width();
    m_windowHeight = size.height();
}

// ---- What the window shows -----------------------------------------------------------------------

QString RundownDocument::autoPageMenuText() const {
    return m_autopage ? QStringLiteral("Turn Autopage Off") : QStringLiteral("Turn Autopage On");
}

void RundownDocument::buildinters() {
    m_insertMenu = m_rows.insertMenu();
    Q_EMIT insertMenuChanged();
}

void RundownDocument::buildwriterpop() {
    QStringList items{QString()};
    for (const QString& w : m_globals.writerslist)
        if (!w.isEmpty())
            items.append(w);
    if (items == m_writerpop)
        return;
    m_writerpop = items;
    Q_EMIT writerpopChanged();
}
