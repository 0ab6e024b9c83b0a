#pragma once

#include <QString>

// The height of a text wrapped to a width, in pixels (row heights). The real one uses QFontMetrics.
class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    virtual int textHeight(const QString& text, int wrapWidth) const = 0;
};
