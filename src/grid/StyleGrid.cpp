/*
 * Implements the grid's row, cell, selection and Qt model calls by handing them to its parts: the
 * row store holds the cells, the notifier reports or batches changes, the looks give headers, and
 * the selection is kept in range. A row change takes one of two paths. When unlocked, it is
 * wrapped in Qt's begin/end insert or remove calls and followed by rowHeightsChanged and
 * spansChanged. Under a drawing lock, it only opens the notifier's structure change, which is
 * reported once at the last unlock. After any drop in row count, afterRowCountDrop pulls the
 * selection back in range.
 */
#include "grid/StyleGrid.h"

#include <algorithm>

StyleGrid::StyleGrid(int cols, QObject* parent)
    : QAbstractTableModel(parent), m_store(std::max(1, cols)), m_notifier(*this), m_looks(*this), m_selection(this) {}

StyleGrid::~StyleGrid() = default;

void StyleGrid::insertRowAt(int row, const QString& col1Text) {
    m_store.insertAt(row, col1Text);
    m_selection.collapse();
}

void StyleGrid::eraseRowAt(int row) {
    m_store.eraseAt(row);
    m_selection.collapse();
}

void StyleGrid::afterRowCountDrop() {
    if (Rows() == 0) {
        // The selection vanished with the last row: report it, so the current cell reads 0.
        m_selection.Set(0, 0);
    } else if (m_selection.m_row > Rows()) {
        // A selection past the end moves to the new last row: with row 9 selected in 10 rows and 3
        // rows removed, it becomes row 7.
        m_selection.m_row = Rows();
    }
    m_selection.collapse();
}

void StyleGrid::setRows(int n) {
    n = std::max(0, n);
    if (n == Rows())
        return;
    const bool shrinking = n < Rows();
    // Only growth while unlocked gets an exact Qt insert; going from 3 rows to 5 inserts Qt rows 3
    // and 4. Shrinking always goes through the notifier's structure change, even when unlocked.
    if (!m_notifier.isLocked() && !shrinking) {
        beginInsertRows(QModelIndex(), Rows(), n - 1);
        while (Rows() < n)
            insertRowAt(Rows() + 1, QString());
        endInsertRows();
        return;
    }
    m_notifier.beginStructureChange();
    if (shrinking) {
        m_store.truncate(n);
    } else {
        while (Rows() < n)
            insertRowAt(Rows() + 1, QString());
    }
    m_notifier.endStructureChange();
    if (shrinking)
        afterRowCountDrop();
}

void StyleGrid::reserveRows(int n) {
    if (n > Rows())
        m_store.reserve(n);
}

void StyleGrid::AppendRow(const QString& col1Text) {
    InsertRow(Rows() + 1, col1Text);
}

void StyleGrid::InsertRow(int row, const QString& col1Text) {
    // Row 0 becomes 1, and row 99 on a 5-row grid becomes 6, an append.
    row = std::clamp(row, 1, Rows() + 1);
    // While locked, only the structure change is opened, with no end call here; the batching turns
    // it into one reset at the last unlock.
    if (m_notifier.isLocked()) {
        m_notifier.beginStructureChange();
        insertRowAt(row, col1Text);
        return;
    }
    beginInsertRows(QModelIndex(), row - 1, row - 1);
    insertRowAt(row, col1Text);
    endInsertRows();
    // The inserted row and every row below it shift, so heights are reported changed down to the
    // last row.
    Q_EMIT rowHeightsChanged(row, Rows());
    Q_EMIT spansChanged();
}

void StyleGrid::RemoveRow(int row) {
    if (row < 1 || row > Rows())
        return;
    if (m_notifier.isLocked()) {
        m_notifier.beginStructureChange();
        eraseRowAt(row);
    } else {
        beginRemoveRows(QModelIndex(), row - 1, row - 1);
        eraseRowAt(row);
        endRemoveRows();
        Q_EMIT rowHeightsChanged(row, Rows());
        Q_EMIT spansChanged();
    }
    // Runs on both paths, because the selection may now point past the last row.
    afterRowCountDrop();
}

void StyleGrid::SwapRows(int a, int b) {
    if (a < 1 || b < 1 || a > Rows() || b > Rows() || a == b)
        return;
    m_store.swap(a, b);
    m_selection.collapse();
    // Everything between the two rows is reported: moving row 2 to row 5 shifts rows 3 to 5 up, so
    // rows 2 to 5 change.
    m_notifier.rowsChanged(std::min(a, b), std::max(a, b));
}

void StyleGrid::MoveRow(int from, int to) {
    if (from < 1 || to < 1 || from > Rows() || to > Rows() || from == to)
        return;
    m_store.move(from, to);
    m_selection.collapse();
    m_notifier.rowsChanged(std::min(from, to), std::max(from, to));
}

StyleGridRowContents StyleGrid::rowContents(int y) const {
    return m_store.hasRow(y) ? m_store.contents(y) : StyleGridRowContents();
}

void StyleGrid::setRowContents(int y, const StyleGridRowContents& contents) {
    if (!m_store.hasRow(y) || contents.looks.size() != size_t(Cols()) || contents.texts.size() != size_t(Cols()))
        return;
    const bool sameSpans = m_store.assign(y, contents);
    // The flag asks for spans to be redone only when the new contents' spans differ from the old
    // ones.
    m_notifier.rowsChanged(y, y, !sameSpans);
    setRowHeight(y, contents.height);
}

void StyleGrid::insertRowContents(int y, const StyleGridRowContents& contents) {
    // Checked before InsertRow, so mismatched contents add no empty row. The lock then folds the
    // contents write into one notification.
    if (contents.looks.size() != size_t(Cols()) || contents.texts.size() != size_t(Cols()))
        return;
    y = std::clamp(y, 1, Rows() + 1);
    InsertRow(y);
    StyleGridDrawingLock lock(*this);
    setRowContents(y, contents);
}

void StyleGrid::insertRowsContents(int y, std::span<const StyleGridRowContents> rows) {
    y = std::clamp(y, 1, Rows() + 1);
    StyleGridDrawingLock lock(*this);
    m_notifier.beginStructureChange();
    // One insertAt for all the rows moves the later rows only once. A row whose column count
    // differs stays inserted but empty, because setRowContents ignores it.
    m_store.insertAt(y, QString(), int(rows.size()));
    m_selection.collapse();
    for (size_t i = 0; i < rows.size(); ++i)
        setRowContents(y + int(i), rows[i]);
}

void StyleGrid::removeRowRange(int y, int count) {
    // Clamped to the rows that are left: with 10 rows, y 8 and count 5, three rows go.
    count = std::min(count, Rows() - y + 1);
    if (y < 1 || count < 1)
        return;
    StyleGridDrawingLock lock(*this);
    m_notifier.beginStructureChange();
    m_store.eraseAt(y, count);
    afterRowCountDrop();
}

QString StyleGrid::CellText(int x, int y) const {
    return m_store.inRange(x, y) ? m_store.text(x, y).toString() : QString();
}

QStringView StyleGrid::cellTextView(int x, int y) const {
    // The view refers to the cell's own storage, not to a copy.
    return m_store.inRange(x, y) ? m_store.text(x, y).view() : QStringView();
}

template <typename Text> void StyleGrid::writeText(int x, int y, const Text& text) {
    if (!m_store.inRange(x, y))
        return;
    GridText& t = m_store.text(x, y);
    // Equal text changes nothing and reports nothing, so writing an unchanged value marks no cell
    // dirty.
    if (t.view() == text)
        return;
    // A QStringView of up to 11 characters is copied into the cell without allocating; a longer
    // QString shares its data.
    t.assign(text);
    m_notifier.cellChanged(x, y);
}

void StyleGrid::setCellText(int x, int y, const QString& text) {
    writeText(x, y, text);
}
void StyleGrid::setCellTextView(int x, int y, QStringView text) {
    writeText(x, y, text);
}

void StyleGrid::MoveSelectionDown() {
    const int row = m_selection.FirstSelectedRow();
    if (row < 1 || row >= Rows())
        return; // nothing selected, or already on the last row
    // Keeps the selected column, or uses column 1 when the first selected column reads below 1.
    m_selection.Set(std::max(1, m_selection.FirstSelectedColumn()), row + 1);
}

void StyleGrid::Refresh() {
    Q_EMIT refreshRequested();
}

int StyleGrid::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : Rows();
}
int StyleGrid::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : Cols();
}

QVariant StyleGrid::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return QVariant();
    if (role == Qt::AccessibleDescriptionRole) {
        // Qt rows are 0-based and grid rows 1-based. An empty description returns no value, so
        // assistive tools read nothing.
        const QString d = rowDescription(index.row() + 1);
        return d.isEmpty() ? QVariant() : QVariant(d);
    }
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return QVariant();
    return CellText(index.column() + 1, index.row() + 1);
}

QVariant StyleGrid::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= Cols())
        return QVariant();
    return m_looks.headerText(section);
}

Qt::ItemFlags StyleGrid::flags(const QModelIndex& index) const {
    // Cells can be selected but are never editable through the view.
    return index.isValid() ? (Qt::ItemIsEnabled | Qt::ItemIsSelectable) : Qt::NoItemFlags;
}
