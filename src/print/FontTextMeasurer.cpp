#include "print/FontTextMeasurer.h"

#include <algorithm>

namespace {
constexpr int kUnbounded = 1 << 20;
// Texts kept at most: a rundown's texts many times over, yet a bound for a window open for days.
constexpr qsizetype kMaxKept = 1 << 18;
} // namespace

void FontTextMeasurer::setFont(const QFont& font) {
    m_metrics = QFontMetrics(font);
    m_unwrapped.clear();
}

int FontTextMeasurer::wrappedHeight(const QString& text, int wrapWidth) const {
    const QRect r =
        m_metrics.boundingRect(QRect(0, 0, wrapWidth, 1 << 20), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text);
    return r.height();
}

int FontTextMeasurer::textHeight(const QString& text, int wrapWidth) const {
    if (text.isEmpty())
        return m_metrics.height();
    wrapWidth = std::max(1, wrapWidth);
    auto it = m_unwrapped.constFind(text);
    if (it == m_unwrapped.constEnd()) {
        const QRect r = m_metrics.boundingRect(QRect(0, 0, kUnbounded, 1 << 20),
                                               Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text);
        if (m_unwrapped.size() >= kMaxKept)
            m_unwrapped.clear();
        // The caller's text may be a view into its own storage: the key keeps a copy.
        it = m_unwrapped.insert(QString(text.constData(), text.size()), r.size());
    }
    if (wrapWidth >= it->width())
        return it->height();
    return wrappedHeight(text, wrapWidth);
}
