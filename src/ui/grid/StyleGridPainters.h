#pragma once

#include <QHeaderView>
#include <QStyledItemDelegate>

class StyleGridView;

// Draws one cell from the grid's own description of it: style colours and font, alignment, indents,
// the grid line on its right and bottom edge, and the grid's selection colour.
class StyleGridCellDelegate : public QStyledItemDelegate {
public:
    explicit StyleGridCellDelegate(StyleGridView* view);
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The lines of a cell text as the cell shows them (StyleGridView::shownLines).
    static QStringList shownLines(const QString& text, const QFont& font, int width, int maxLines);

private:
    // Draws the lines of the text that show in the rectangle, each aligned in it.
    static void drawLines(QPainter* p, const QRect& rect, Qt::Alignment h, const QString& text, const QFont& font,
                          const QFontMetrics& metrics);

    StyleGridView* m_view;
};

// Column headings: the grid's header texts, centred, ruled in the grid line colour.
class StyleGridHeader : public QHeaderView {
public:
    explicit StyleGridHeader(StyleGridView* view);

protected:
    void paintSection(QPainter* p, const QRect& r, int logicalIndex) const override;

private:
    StyleGridView* m_view;
};
