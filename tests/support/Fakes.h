#pragma once

#include "seams/Clock.h"
#include "seams/TextMeasurer.h"

// A clock that tells the time and the tick count it was given.
class FixedClock : public Clock {
public:
    explicit FixedClock(QDateTime t = QDateTime(QDate(2026, 3, 7), QTime(12, 0))) : m_now(std::move(t)) {}
    QDateTime now() const override { return m_now; }
    void set(QDateTime t) { m_now = std::move(t); }
    qint64 ticks() const override { return m_ticks; }
    void setTicks(qint64 t) { m_ticks = t; }
    void advanceTicks(qint64 n) { m_ticks += n; }

private:
    QDateTime m_now;
    qint64 m_ticks = 1000;
};

// Deterministic measuring: every line is `lineHeight` high and holds wrapWidth / charWidth characters;
// explicit line breaks start new lines.
class FixedTextMeasurer : public TextMeasurer {
public:
    explicit FixedTextMeasurer(int lineHeight = 15, int charWidth = 7) : m_line(lineHeight), m_char(charWidth) {}
    int textHeight(const QString& text, int wrapWidth) const override;

private:
    int m_line;
    int m_char;
};
