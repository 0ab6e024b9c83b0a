#include "ui/grid/StyleGridPainters.h"

#include "grid/ShownText.h"
#include "grid/StyleGrid.h"
#include "print/FontTextMeasurer.h"
#include "ui/grid/StyleGridView.h"

#include <QPainter>
#include <QTextLayout>

#include <algorithm>

namespace {
QColor toQColor(GridColor c) {
    return QColor::fromRgba(c);
}
} // namespace

StyleGridCellDelegate::StyleGridCellDelegate(StyleGridView* view) : QStyledItemDelegate(view), m_view(view) {}

void StyleGridCellDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const StyleGrid* grid = m_view->grid();
    if (!grid || !index.isValid())
        return;
    const int x = index.column() + 1;
    const int y = index.row() + 1;
    const StyleGridStylePtr style = grid->effectiveStyle(x, y);
    const QRect r = option.rect;

    const bool selected = grid->Selection().FirstSelectedColumn() == x && grid->Selection().FirstSelectedRow() == y;
    GridColor back;
    if (selected)
        back = grid->SelectionColor;
    else if (style->HasBackColor)
        back = style->BackColor;
    else
        back = (y % 2 == 0) ? grid->evenCellColor : grid->oddCellColor;
    p->fillRect(r, toQColor(back));
    // The other selected rows: a blue wash over their own colours, so trackers still read, and a
    // line along the top and bottom of the block.
    if (!selected && grid->Selection().selectedRows().size() > 1 && grid->Selection().isRowSelected(y)) {
        p->fillRect(r, StyleGridView::kSelectedRowTint);
        if (!grid->Selection().isRowSelected(y - 1))
            p->fillRect(QRect(r.left(), r.top(), r.width(), 2), StyleGridView::kSelectedRowEdge);
        if (!grid->Selection().isRowSelected(y + 1))
            p->fillRect(QRect(r.left(), r.bottom() - 1, r.width(), 2), StyleGridView::kSelectedRowEdge);
    }

    // A huge cell costs no more than a few screens of text; the document keeps all of it.
    const QString text = ShownText::of(grid->CellText(x, y));
    if (!text.isEmpty()) {
        p->save();
        p->setClipRect(r.adjusted(0, 0, -1, -1));
        const QFont font = m_view->fontFor(*style);
        const QFontMetrics metrics(font);
        p->setFont(font);
        p->setPen(toQColor(style->TextColor));
        const int left = grid->cellLeftIndent(x, y), right = grid->cellRightIndent(x, y);
        // One line sits in the middle of a row of the default height; taller rows hold wrapped
        // text, which starts at the cell's top indent.
        const int top = std::max(grid->cellTopIndent(x, y), (grid->DefaultRowHeight() - metrics.height()) / 2);
        QRect textRect = r.adjusted(left, top, -right, 0);
        // Narrow columns (the trackers) have less room than their indents: their letter is then
        // placed in the whole cell rather than squeezed out.
        if (textRect.width() < metrics.horizontalAdvance(text) && r.width() < left + right + metrics.height())
            textRect = QRect(r.left(), textRect.top(), r.width(), textRect.height());
        Qt::Alignment h = Qt::AlignLeft;
        switch (grid->effectiveAlignment(x, y)) {
        case GridAlign::Center:
            h = Qt::AlignHCenter;
            break;
        case GridAlign::Right:
            h = Qt::AlignRight;
            break;
        default:
            break;
        }
        drawLines(p, textRect, h, text, font, metrics);
        p->restore();
    }

    p->setPen(toQColor(grid->gridLineColor));
    p->drawLine(r.topRight(), r.bottomRight());
    p->drawLine(r.bottomLeft(), r.bottomRight());
}

void StyleGridCellDelegate::drawLines(QPainter* p, const QRect& rect, Qt::Alignment h, const QString& text,
                                      const QFont& font, const QFontMetrics& metrics) {
    const int lineHeight = std::max(1, metrics.height());
    const int fit = std::max(1, (rect.height() + lineHeight - 1) / lineHeight);
    const QStringList lines = shownLines(text, font, rect.width(), fit);
    for (qsizetype i = 0; i < lines.size(); ++i)
        p->drawText(QRect(rect.left(), rect.top() + int(i) * lineHeight, rect.width(), lineHeight),
                    int(h | Qt::AlignTop | Qt::TextSingleLine), lines.at(i));
}

QStringList StyleGridCellDelegate::shownLines(const QString& text, const QFont& font, int width, int maxLines) {
    const QFontMetrics metrics(font);
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(FontTextMeasurer::canBreak(text) ? QTextOption::WordWrap : QTextOption::NoWrap);
    layout.setTextOption(option);
    width = std::max(1, width);
    QStringList lines;
    layout.beginLayout();
    // Lines below the cell are not laid out: they would not show.
    while (lines.size() < maxLines) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        QString shown = text.mid(line.textStart(), line.textLength());
        while (!shown.isEmpty() && shown.back().isSpace())
            shown.chop(1);
        if (metrics.horizontalAdvance(shown) > width)
            shown = metrics.elidedText(shown, Qt::ElideRight, width);
        lines.append(shown);
    }
    layout.endLayout();
    return lines;
}

StyleGridHeader::StyleGridHeader(StyleGridView* view) : QHeaderView(Qt::Horizontal, view), m_view(view) {}

void StyleGridHeader::paintSection(QPainter* p, const QRect& r, int logicalIndex) const {
    const StyleGrid* grid = m_view->grid();
    p->save();
    p->fillRect(r, QColor(238, 238, 238));
    if (grid) {
        p->setPen(Qt::black);
        p->setFont(font());
        p->setClipRect(r);
        p->drawText(r, Qt::AlignCenter, grid->Column(logicalIndex + 1).header.text);
        p->setPen(toQColor(grid->gridLineColor));
    }
    p->drawLine(r.topRight(), r.bottomRight());
    p->drawLine(r.bottomLeft(), r.bottomRight());
    p->restore();
}
