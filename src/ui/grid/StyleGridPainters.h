#pragma once

#include <QColor>
#include <QHeaderView>
#include <QStyledItemDelegate>

#include <functional>
#include <optional>

class StyleGridView;

// Draws one cell from the grid's own description of it: style colours and font, alignment, indents,
// the grid line on its right and bottom edge, and the grid's selection colour.
class StyleGridCellDelegate : public QStyledItemDelegate {
public:
    explicit StyleGridCellDelegate(StyleGridView* view);
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // A text drawn over a cell in place of its own, in its own colour (invalid: the cell style's); the
    // grid's text stays as it is. The hook answers for (column, row), nullopt for the cell's own.
    struct Overlay {
        QString text;
        QColor colour;
    };
    using OverlayHook = std::function<std::optional<Overlay>(int x, int y)>;
    void setOverlay(OverlayHook hook) { m_overlay = std::move(hook); }
    std::optional<Overlay> overlay(int x, int y) const { return m_overlay ? m_overlay(x, y) : std::nullopt; }

    // The lines of a cell text as the cell shows them (StyleGridView::shownLines).
    static QStringList shownLines(const QString& text, const QFont& font, int width, int maxLines);

private:
    // Draws the lines of the text that show in the rectangle, each aligned in it.
    static void drawLines(QPainter* p, const QRect& rect, Qt::Alignment h, const QString& text, const QFont& font,
                          const QFontMetrics& metrics);

    StyleGridView* m_view;
    OverlayHook m_overlay;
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
