#pragma once

#include "seams/TextMeasurer.h"

#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QSize>

// Measures wrapped text with a font, as the window does for row heights.
//
// Row heights are measured for every cell of every row whenever a width changes, so the answers that
// do not depend on the width are kept: each text's size laid out on unbounded lines. Any width at
// least that wide lays the text out the same way, so only texts wider than their column are measured
// again, and the answer is the one a full measure gives.
class FontTextMeasurer : public TextMeasurer {
public:
    explicit FontTextMeasurer(const QFont& font = QFont()) : m_metrics(font) {}
    int textHeight(const QString& text, int wrapWidth) const override;
    // Whether a cell text wraps: only at a space between words. A text without one ("1:03:54", "VO/SOT")
    // stays on one line, where line breaking by the book would split it after a colon or a slash.
    static bool canBreak(QStringView text);

    // Measures with another font from now on (the rundown font changed).
    void setFont(const QFont& font);

private:
    int wrappedHeight(const QString& text, int wrapWidth) const;

    struct Unwrapped {
        QSize size;     // on unbounded lines
        bool breakable; // a narrower width can wrap it
    };

    QFontMetrics m_metrics;
    mutable QHash<QString, Unwrapped> m_unwrapped;
};
