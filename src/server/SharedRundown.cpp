#include "server/SharedRundown.h"

#include "files/TextFile.h"
#include "rundown/RundownColumns.h"

namespace {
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
    out.reserve(qsizetype(rows.size() + 2) * RundownColumns::Count * 8);
    out += QString::number(windowWidth);
    out += u'\t';
    out += QString::number(windowHeight);
    for (const QString& f : showFields) {
        out += u'\t';
        TextFile::appendOneLine(out, f);
    }
    out += u'\r';
    for (qsizetype x = 0; x < widths.size(); ++x) {
        if (x > 0)
            out += u'\t';
        out += QString::number(widths[x]);
    }
    out += u'\r';
    for (const SharedRow& row : rows) {
        for (int x = 0; x < RundownColumns::Count; ++x) {
            if (x < row.cells.size())
                TextFile::appendOneLine(out, row.cells[x]);
            out += u'\t';
        }
        for (const QString& f : row.extras) {
            TextFile::appendOneLine(out, f);
            out += u'\t';
        }
        out += u'\r';
    }
    return TextFile::encode(out);
}
