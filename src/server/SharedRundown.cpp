/*
 * Converts a parsed document (DocumentFile::Contents) or a StyleGrid into a SharedRundown, and
 * writes a SharedRundown back out as encoded document text. Both builders give every row exactly
 * RundownColumns::Count cells. They pad with empty strings past the source's columns and drop any
 * beyond. Row id, version and position stay at their defaults.
 */
#include "server/SharedRundown.h"

#include "files/TextFile.h"
#include "rundown/RundownColumns.h"

namespace {
// Walks rowExtras with a cursor that advances only on a match. Rows without extras get an empty
// list, and the whole pass stays linear. Entries must be in ascending row order for each to be
// found.
QStringList extrasOfRow(const DocumentFile::Contents& contents, size_t& next, qsizetype y) {
    if (next < contents.rowExtras.size() && contents.rowExtras[next].first == y)
        return contents.rowExtras[next++].second;
    return {};
}
} // namespace

SharedRundown SharedRundown::fromContents(const QString& name, const DocumentFile::Contents& contents) {
    SharedRundown r;
    r.name = name;
    r.showFields = contents.windowExtras;
    r.widths = contents.widths;
    const qsizetype rows = contents.rowCount();
    r.rows.reserve(size_t(rows));
    size_t nextExtras = 0;
    for (qsizetype y = 1; y <= rows; ++y) {
        SharedRow row;
        row.cells.reserve(RundownColumns::Count);
        for (int x = 1; x <= RundownColumns::Count; ++x)
            row.cells.append(x <= contents.cols ? contents.field(y, x).toString() : QString());
        row.extras = extrasOfRow(contents, nextExtras, y);
        r.rows.push_back(std::move(row));
    }
    return r;
}

SharedRundown SharedRundown::fromGrid(const QString& name, const StyleGrid& grid, const QStringList& showFields) {
    SharedRundown r;
    r.name = name;
    r.showFields = showFields;
    // Widths are taken for every grid column, even where cells stop at RundownColumns::Count.
    for (int x = 1; x <= grid.Cols(); ++x)
        r.widths.append(grid.ColumnWidth(x));
    r.rows.reserve(size_t(grid.Rows()));
    for (int y = 1; y <= grid.Rows(); ++y) {
        SharedRow row;
        for (int x = 1; x <= RundownColumns::Count; ++x)
            row.cells.append(x <= grid.Cols() ? grid.CellText(x, y) : QString());
        row.extras = grid.rowExtras(y);
        r.rows.push_back(std::move(row));
    }
    return r;
}

QByteArray SharedRundown::toDocument(int windowWidth, int windowHeight) const {
    QString out;
    // A size guess of two header lines plus one per row, about 8 characters per cell. For 100 rows
    // of twelve columns that is 102 * 12 * 8 = 9792.
    out.reserve(qsizetype(rows.size() + 2) * RundownColumns::Count * 8);
    DocumentFile::appendWindowLine(out, windowWidth, windowHeight, showFields);
    DocumentFile::appendWidthsLine(out, widths);
    for (const SharedRow& row : rows) {
        for (int x = 0; x < RundownColumns::Count; ++x)
            DocumentFile::appendCell(out, x < row.cells.size() ? QStringView(row.cells[x]) : QStringView());
        DocumentFile::endRow(out, row.extras);
    }
    return TextFile::encode(out);
}
