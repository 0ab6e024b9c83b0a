#include "print/TextLines.h"

#include <QTextBoundaryFinder>

namespace TextLines {

namespace {

// Breaks one word wider than `width` into pieces that fit, each as long as it can be (at least one
// character, so the narrowest column still makes progress). All pieces but the last are appended to
// `lines`; the last is returned to start the next line.
QString breakWord(QStringView word, qreal width, const QFontMetricsF& metrics, QStringList& lines) {
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, word.data(), word.size());
    qsizetype start = 0;
    qsizetype lastFit = 0; // end of the longest piece from `start` known to fit
    qreal sum = 0;
    for (qsizetype end = graphemes.toNextBoundary(); end > 0; end = graphemes.toNextBoundary()) {
        const qreal add = metrics.horizontalAdvance(word.sliced(lastFit, end - lastFit).toString());
        if (lastFit > start && sum + add > width) {
            QStringView piece = word.sliced(start, lastFit - start);
            lines.append(piece.toString());
            start = lastFit;
            sum = 0;
        }
        sum += add;
        lastFit = end;
    }
    return word.sliced(start).toString();
}

} // namespace

QStringList wrap(QStringView text, qreal width, const QFontMetricsF& metrics) {
    QStringList lines;
    if (width <= 0) {
        lines.append(text.trimmed().toString());
        return lines;
    }
    QString line;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        while (i < n && text.at(i).isSpace())
            ++i;
        qsizetype end = i;
        while (end < n && !text.at(end).isSpace())
            ++end;
        if (end == i)
            break;
        const QStringView word = text.sliced(i, end - i);
        i = end;
        if (!line.isEmpty()) {
            const QString joined = line + u' ' + word.toString();
            if (metrics.horizontalAdvance(joined) <= width) {
                line = joined;
                continue;
            }
            lines.append(line);
            line.clear();
        }
        const QString whole = word.toString();
        line = metrics.horizontalAdvance(whole) <= width ? whole : breakWord(word, width, metrics, lines);
    }
    if (!line.isEmpty() || lines.isEmpty())
        lines.append(line);
    return lines;
}

} // namespace TextLines
