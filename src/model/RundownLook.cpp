#include "model/RundownLook.h"

#include "files/EasyPrefs.h"
#include "files/Settings.h"
#include "model/RowDraft.h"
#include "model/RundownDocument.h"
#include "seams/TextMeasurer.h"

#include <algorithm>
#include <vector>

namespace {
// Tracker letters, in the order of Globals::mycolors.
constexpr char kTrackerLetters[6] = {'n', 'a', 'p', 'd', 'w', 'e'};
} // namespace

RundownLook::RundownLook(RundownDocument& document, const TextMeasurer* measurer)
    : m_document(document), m_rundown(document.rundown()), m_measurer(measurer) {}

void RundownLook::rundown_ControlCreated() {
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

void RundownLook::buildstyles() {
    m_document.globals().buildStyles();
    buildblackstyle();
}

void RundownLook::buildblackstyle() {
    m_blackstyle = m_rundown.GetDefaultStyle()->copy();
    m_blackstyle->Mutate();
    m_blackstyle->TextColor = gridRgb(0, 0, 0);
    m_blackstyle->setBackColor(gridRgb(0, 0, 0));
}

void RundownLook::loadprefs() {
    m_rundown.StartupMacFont = m_document.globals().myfontname();
    m_document.setAutopage(Settings::AutoPage.read(m_document.prefs()));
}

void RundownLook::applySettings() {
    StyleGridDrawingLock lock(m_rundown);
    const Globals& globals = m_document.globals();
    m_rundown.StartupMacFont = globals.myfontname();
    // The cells may carry an ordinary style other than the shared one (one built by an explicit
    // buildstyles); the ordinary style is the one that names a font.
    std::vector<StyleGridStyle*> seen;
    auto retarget = [&](StyleGridStyle* style) {
        if (!style || style->FontName.isEmpty() || std::find(seen.begin(), seen.end(), style) != seen.end())
            return;
        seen.push_back(style);
        if (style->FontName != globals.myfontname()) {
            style->FontName = globals.myfontname();
            style->Mutate();
        }
    };
    retarget(globals.mystyle().get());
    for (int y = 1; y <= m_rundown.Rows(); ++y)
        for (int x = 1; x <= m_rundown.Cols(); ++x)
            if (const StyleGridCellLook* cell = m_rundown.cellData(x, y))
                retarget(cell->style.get());
    if (m_rundown.Rows() > 0)
        m_document.additup(1);
    m_rundown.Refresh();
}

StyleGridRowContents RundownLook::newRow() const {
    const StyleGridStylePtr& plain = m_document.globals().mystyle();
    StyleGridRowContents row = RowDraft::blank(m_rundown.Cols());
    RowDraft::setStyle(row, RundownColumns::TRT, plain);
    RowDraft::setStyle(row, RundownColumns::Back, plain);
    RowDraft::setStyle(row, RundownColumns::Marker, m_blackstyle);
    initDraft(row);
    return row;
}

void RundownLook::initDraft(StyleGridRowContents& row) const {
    for (int x : {RundownColumns::S, RundownColumns::V}) {
        RowDraft::setText(row, x, QStringLiteral("n"));
        RowDraft::setStyle(row, x, styleForState(QStringLiteral("n")));
    }
    for (int x : {RundownColumns::Time, RundownColumns::TRT, RundownColumns::Back})
        RowDraft::setIndents(row, x, -1, 10, 3);
}

void RundownLook::initrow(int y) {
    if (y < 1 || y > m_rundown.Rows())
        return;
    StyleGridRowContents row = m_rundown.rowContents(y);
    initDraft(row);
    m_rundown.setRowContents(y, row);
}

StyleGridStylePtr RundownLook::styleForState(const QString& state) const {
    if (state.size() == 1) {
        const char16_t c = state.at(0).toLower().unicode();
        for (int i = 0; i < 6; ++i)
            if (c == char16_t(kTrackerLetters[i]))
                return m_document.globals().mycolors()[size_t(i)];
    }
    return m_document.globals().mystyle();
}

void RundownLook::setcellstate(int x, int y, const QString& state, bool settext) {
    if (settext)
        m_rundown.setCellText(x, y, state);
    m_rundown.setCellStyle(x, y, styleForState(state));
}

// ---- Row heights ---------------------------------------------------------------------------------

namespace {
// Text beyond this length cannot change a row's height any more (heights stop at 32,000 pixels), and
// measuring a pathological megabyte-long cell would stall the window.
constexpr qsizetype kMaxMeasuredChars = 1 << 16;

// Right edges of the columns from the left of column 1: columns i..j are edges[j] - edges[i - 1] wide.
std::vector<qint64> columnEdges(const StyleGrid& grid) {
    std::vector<qint64> edges(size_t(grid.Cols()) + 1, 0);
    for (int x = 1; x <= grid.Cols(); ++x)
        edges[size_t(x)] = edges[size_t(x) - 1] + grid.ColumnWidth(x);
    return edges;
}

// The height row `row` needs: its tallest cell text wrapped to the cell's width (spans included, the
// last column not measured, cells narrower than 3 pixels skipped), plus 5, at least the default.
// The width is the one the text is drawn in, inside the cell's left and right indents; a cell too
// narrow for its indents (a tracker) draws in its whole width.
int tallestCellHeight(const StyleGrid& grid, const TextMeasurer& measurer, const std::vector<qint64>& edges, int row) {
    const int cols = grid.Cols();
    qint64 tallest = 0;
    bool emptyMeasured = false;
    for (int i = 1; i <= cols - 1; ++i) {
        const int span = grid.CellColSpan(i, row);
        qint64 w = edges[size_t(std::max(i - 1, std::min(cols, i + span - 1)))] - edges[size_t(i) - 1];
        if (w <= 2)
            continue;
        if (const qint64 inside = w - grid.cellLeftIndent(i, row) - grid.cellRightIndent(i, row); inside > 2)
            w = inside;
        QStringView view = grid.cellTextView(i, row);
        // An empty text has no words to wrap: one of them tells the height of all. Most cells of a
        // rundown are empty or short, so this saves most of the calls.
        if (view.isEmpty()) {
            if (emptyMeasured)
                continue;
            emptyMeasured = true;
        }
        if (view.size() > kMaxMeasuredChars)
            view.truncate(kMaxMeasuredChars);
        // The measurer reads the text during the call only: no copy of the cell's text is needed.
        const QString text = QString::fromRawData(view.data(), view.size());
        tallest =
            std::max<qint64>(tallest, measurer.textHeight(text, int(std::min<qint64>(w, StyleGrid::kMaxColumnWidth))));
    }
    tallest += 5;
    const int defaultHeight = grid.DefaultRowHeight();
    return tallest < defaultHeight ? defaultHeight : int(std::min<qint64>(tallest, StyleGrid::kMaxColumnWidth));
}
} // namespace

int RundownLook::findtallestcellheight(int row) const {
    if (!m_measurer)
        return m_rundown.DefaultRowHeight();
    return tallestCellHeight(m_rundown, *m_measurer, columnEdges(m_rundown), row);
}

void RundownLook::resizerows(int first, int last) {
    {
        StyleGridDrawingLock lock(m_rundown);
        const std::vector<qint64> edges = columnEdges(m_rundown);
        for (int r = std::max(1, first); r <= std::min(last, m_rundown.Rows()); ++r)
            m_rundown.setRowHeight(r, m_measurer ? tallestCellHeight(m_rundown, *m_measurer, edges, r)
                                                 : m_rundown.DefaultRowHeight());
    }
    m_rundown.Refresh();
}

bool RundownLook::Event_Resized(int windowWidth, bool measureRows) {
    if (!m_rundownok || m_document.nowopening())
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
    if (measureRows)
        resizerows(1, m_rundown.Rows());
    return m_rundown.ColumnWidth(RundownColumns::Slug) != slug ||
           m_rundown.ColumnWidth(RundownColumns::Writer) != writer;
}
