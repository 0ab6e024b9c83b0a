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
    // Measures with another font from now on (the rundown font changed).
    void setFont(const QFont& font);

private:
    int wrappedHeight(const QString& text, int wrapWidth) const;

    QFontMetrics m_metrics;
    mutable QHash<QString, QSize> m_unwrapped; // text → its size on unbounded lines
};
