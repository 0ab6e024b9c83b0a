#pragma once

#include <QString>
#include <QStringView>

// The part of a cell text that is measured, drawn and printed. A cell may hold megabytes (a document
// may carry anything up to its size limit), yet no cell shows more than a few screens of text: the
// first kMaxChars characters and an ellipsis stand for the rest. The document keeps the whole text.
namespace ShownText {

constexpr qsizetype kMaxChars = 4096;

inline bool isCut(QStringView text) {
    return text.size() > kMaxChars;
}

inline QString of(const QString& text) {
    if (!isCut(text))
        return text;
    qsizetype n = kMaxChars;
    // Never half a surrogate pair.
    if (text.at(n - 1).isHighSurrogate())
        --n;
    return text.left(n) + QChar(0x2026);
}

} // namespace ShownText
