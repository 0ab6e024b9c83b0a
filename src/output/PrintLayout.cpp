#include "output/PrintLayout.h"

#include "grid/ShownText.h"
#include "grid/StyleGrid.h"
#include "rundown/RowKinds.h"
#include "seams/PrintSurface.h"

#include <algorithm>
#include <limits>

PrintLayout::PrintLayout(const StyleGrid& grid, PrintJob job)
    : m_grid(grid), m_job(std::move(job)), m_edges(columnEdges(m_job.width)),
      m_lines(linesPerPage(m_job.height, m_job.fontSize)) {}

PrintLayout::Edges PrintLayout::columnEdges(int width) {
    // Each column's print width rule, from the left: the page column 39 wide, Slug about half the
    // width less 120, S and V 20 each, Writer about a quarter less 75, Video/Audio/GFX share the rest,
    // Time and TRT 45 each, the 1-unit marker column (a double rule before Back), and Back up to the
    // right edge.
    using Rule = RundownColumns::PrintWidth::Rule;
    int sharers = 0;
    int reserved = 0; // the room the columns after the sharing ones keep
    for (int x = 1; x <= RundownColumns::Count; ++x) {
        const RundownColumns::PrintWidth& w = RundownColumns::info(x).printWidth;
        if (w.rule == Rule::SharesRest)
            ++sharers;
        else if (sharers > 0 && (w.rule == Rule::Fixed || w.rule == Rule::ToEdge))
            reserved += w.units;
    }
    Edges e{};
    e[0] = 1;
    int share = 0;
    bool shared = false;
    for (int x = 1; x <= RundownColumns::Count; ++x) {
        const RundownColumns::PrintWidth& w = RundownColumns::info(x).printWidth;
        const int left = e[size_t(x - 1)];
        int& right = e[size_t(x)];
        switch (w.rule) {
        case Rule::Fixed:
            right = left + w.units;
            break;
        case Rule::PagePart:
            right = left + width / w.divisor + w.units;
            break;
        case Rule::SharesRest:
            if (!shared)
                share = (width - left - reserved) / sharers;
            shared = true;
            right = left + share;
            break;
        case Rule::ToEdge:
            right = width;
            break;
        }
    }
    return e;
}

int PrintLayout::linesPerPage(int height, int fontSize) {
    if (fontSize < 1 || height <= kTop)
        return 0;
    // (H - 50) / P as real numbers, cut to a whole number; both are positive here.
    return int((qint64(height) - kTop) / pitch(fontSize));
}

const QStringList& PrintLayout::labels() {
    static const QStringList l = [] {
        QStringList all;
        for (int x = 1; x <= RundownColumns::Count; ++x)
            all.append(QString::fromLatin1(RundownColumns::info(x).printLabel));
        return all;
    }();
    return l;
}

QString PrintLayout::titleText(int page) const {
    return QStringLiteral("Rundown   ") + m_job.documentName + QStringLiteral(" @ ") + m_job.shortTime +
           QStringLiteral(" Page ") + QString::number(page) + QStringLiteral("  Total Time: ") + m_job.totalTime;
}

bool PrintLayout::check(QString* error) const {
    QString why;
    if (m_job.fontSize < 1)
        why = QStringLiteral("The print font size must be at least 1 (it is %1).").arg(m_job.fontSize);
    else if (m_job.width < 1)
        why = QStringLiteral("The page has no printable width.");
    else if (m_lines < 1)
        // A page that holds no line would otherwise start new pages for ever.
        why = QStringLiteral("The page is too short to print: a printable height of %1 holds no line at "
                             "font size %2 (at least %3 is needed).")
                  .arg(m_job.height)
                  .arg(m_job.fontSize)
                  .arg(qint64(pitch()) + kTop);
    if (error)
        *error = why;
    return why.isEmpty();
}

int PrintLayout::baseline(qint64 slot) const {
    // A row of absurdly many wrapped lines must not overflow the coordinates.
    const qint64 y = slot * pitch() + kTop;
    return int(std::min<qint64>(y, std::numeric_limits<int>::max() / 2));
}

PrintOutcome PrintLayout::print(PrintSurface& surface) const {
    PrintOutcome out;
    if (!check(&out.error))
        return out;
    out.ok = true;
    const int rows = m_grid.Rows();
    if (rows < 1)
        return out;

    const int W = m_job.width;
    const int P = pitch();
    const QStringList& label = labels();
    surface.setFont(kFontName, m_job.fontSize);
    surface.setMaxLines(m_lines);
    surface.setBold(false);
    surface.setPenColor(0, 0, 0);

    int r = 1;
    int page = 1;
    while (r <= rows) {
        // The title, labels and rules take whatever pen colour the last row left (grey after a
        // skipped row at the foot of the previous page).
        surface.drawText(titleText(page), kTitleX, kTitleY, 0);
        if (!m_job.showLine.isEmpty())
            surface.drawText(m_job.showLine, kTitleX, kTitleY + m_job.fontSize + 4, 0);
        surface.drawLine(1, kHeaderRuleY, W, kHeaderRuleY);
        for (int j = 1; j <= RundownColumns::Count; ++j)
            surface.drawText(label[j - 1], x(j) + 5, kLabelY, x(j + 1) - x(j) - 10);

        qint64 k = 1;
        int b = kHeaderRuleY - 3;
        QList<std::pair<QString, int>> blockLines; // drawn after the rules, which would cross them
        while (k <= m_lines && r <= rows) {
            if (RowKinds::isBreak(m_grid, r)) {
                surface.setPenColor(kBreakGrey, kBreakGrey, kBreakGrey);
                surface.fillRect(1, baseline(k) - 15, W - 1, P);
                surface.setPenColor(0, 0, 0);
                if (const QString block = m_job.breakLines.value(r); !block.isEmpty())
                    blockLines.append({block, baseline(k)});
                b = baseline(k);
                k += 1;
            } else {
                if (RowKinds::isSkipped(m_grid, r))
                    surface.setPenColor(kSkipGrey, kSkipGrey, kSkipGrey);
                else
                    surface.setPenColor(0, 0, 0);
                const int y = baseline(k);
                int tallest = 0;
                for (int j = 1; j <= RundownColumns::Count; ++j) {
                    const RundownColumns::ColumnInfo& column = RundownColumns::info(j);
                    if (!column.printed)
                        continue;
                    surface.setBold(column.printedBold);
                    // A huge cell costs no more than a page of it.
                    const QString text = ShownText::of(m_grid.CellText(j, r));
                    const int wrap = x(j + 1) - x(j) - 10;
                    surface.drawText(text, x(j) + 5, y, wrap);
                    tallest = std::max(tallest, surface.textHeight(text, wrap));
                }
                // The extra lines the row needs; a row started in the last slot runs on below it, but
                // no row is taller than a page.
                const qint64 extra = std::min<qint64>(tallest / P, m_lines - 1);
                b = baseline(k + extra);
                k += extra + 1;
            }
            surface.drawLine(1, b + 3, W, b + 3);
            ++r;
        }

        surface.drawLine(1, kHeaderRuleY, 1, b + 3);
        for (int j = 1; j <= RundownColumns::Count; ++j)
            surface.drawLine(x(j), kHeaderRuleY, x(j), b + 3);
        surface.drawLine(W, kHeaderRuleY, W, b + 3);
        for (const auto& [text, y] : std::as_const(blockLines)) {
            surface.setPenColor(255, 255, 255);
            surface.setBold(true);
            surface.drawText(text, x(2) + 5, y, W - x(2) - 10);
            surface.setBold(false);
            surface.setPenColor(0, 0, 0);
        }

        if (r <= rows) {
            surface.nextPage();
            ++page;
        }
    }
    out.pages = m_job.asRun.isEmpty() ? page : printAsRun(surface, page);
    return out;
}

// A plain table: the slug takes what the six short columns leave, each of them 80 wide.
int PrintLayout::printAsRun(PrintSurface& surface, int page) const {
    const int W = m_job.width;
    const QStringList& header = m_job.asRun.first();
    const int columns = int(header.size());
    constexpr int kShort = 80;
    std::vector<int> left(size_t(columns + 1), 1);
    for (int j = 1; j <= columns; ++j)
        left[size_t(j)] = left[size_t(j - 1)] + (j == 2 ? std::max(kShort, W - kShort * (columns - 1)) : kShort);
    const auto drawRecord = [&](const QStringList& record, int y) {
        for (int j = 0; j < columns; ++j)
            surface.drawText(record.value(j), left[size_t(j)] + 5, y, left[size_t(j + 1)] - left[size_t(j)] - 10);
    };
    surface.setPenColor(0, 0, 0);
    qsizetype r = 1;
    do {
        surface.nextPage();
        ++page;
        surface.setBold(true);
        surface.drawText(QStringLiteral("As-Run Log   ") + m_job.documentName + QStringLiteral(" @ ") +
                             m_job.shortTime + QStringLiteral(" Page ") + QString::number(page),
                         kTitleX, kTitleY, 0);
        drawRecord(header, kLabelY);
        surface.setBold(false);
        surface.drawLine(1, kHeaderRuleY, W, kHeaderRuleY);
        for (int k = 1; k <= m_lines && r < m_job.asRun.size(); ++k, ++r)
            drawRecord(m_job.asRun[r], baseline(k));
    } while (r < m_job.asRun.size());
    return page;
}
