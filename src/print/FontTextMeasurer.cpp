#include "print/FontTextMeasurer.h"

#include "grid/ShownText.h"

#include <algorithm>

namespace {
constexpr int kUnbounded = 1 << 20;
// Texts kept at most: a rundown's texts many times over, yet a bound for a window open for days.
constexpr qsizetype kMaxKept = 1 << 18;
} // namespace

bool FontTextMeasurer::canBreak(QStringView text) {
    // Between two words, that is: spaces before the first word or after the last make no new line.
    qsizetype first = 0, end = text.size();
    while (first < end && text.at(first).isSpace())
        ++first;
    while (end > first && text.at(end - 1).isSpace())
        --end;
    for (qsizetype i = first; i < end; ++i)
        if (text.at(i).isSpace())
            return true;
    return false;
}

void FontTextMeasurer::setFont(const QFont& font) {
    m_metrics = QFontMetrics(font);
    m_unwrapped.clear();
}

int FontTextMeasurer::wrappedHeight(const QString& text, int wrapWidth) const {
    const QRect r =
        m_metrics.boundingRect(QRect(0, 0, wrapWidth, 1 << 20), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text);
    return r.height();
}

int FontTextMeasurer::textHeight(const QString& fullText, int wrapWidth) const {
    // As much as the grid draws of it: a huge cell costs no more than a few screens of text.
    const QString text = ShownText::of(fullText);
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
        it = m_unwrapped.insert(QString(text.constData(), text.size()), {r.size(), canBreak(text)});
    }
    // A text without a space between words (a time, a page number, a tracker letter) is drawn on one
    // line, so it is as tall at any width.
    if (wrapWidth >= it->size.width() || !it->breakable)
        return it->size.height();
    return wrappedHeight(text, wrapWidth);
}
