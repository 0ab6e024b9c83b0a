#pragma once

#include <QStringView>
#include <QtGlobal>

#include <algorithm>
#include <limits>

namespace Rundown {

// The number at the start of a text (optional blanks, sign, digits, fraction), made whole by truncation
// toward zero and saturated to the 32-bit range; 0 when the text starts with no number. Every number the
// program reads from text (times, settings, document sizes) is read this way.
// Inline: reading Time cells is the timing engine's inner loop.
inline qint32 leadingNumber(QStringView text) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    // Digits beyond the 32-bit range only keep the value saturated; the fraction is dropped,
    // which truncates toward zero.
    constexpr qint64 limit = qint64(std::numeric_limits<qint32>::max()) + 1;
    qint64 value = 0;
    while (i < n && text[i] >= u'0' && text[i] <= u'9') {
        value = std::min(limit, value * 10 + (text[i].unicode() - u'0'));
        ++i;
    }
    if (negative)
        value = -value;
    return qint32(std::clamp<qint64>(value, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()));
}

} // namespace Rundown
