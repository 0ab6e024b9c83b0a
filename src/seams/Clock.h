#pragma once

#include <QDateTime>

#include <chrono>

// Now, for the over/under check, the Save As name, the print time and the workbook date; and the tick
// count, in sixtieths of a second since an arbitrary start, for delays such as the row-drag hold.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    virtual qint64 ticks() const = 0;
};

class SystemClock : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
    // A steady clock: a change of the wall clock must not start or stop a gesture.
    qint64 ticks() const override {
        using Ticks = std::chrono::duration<qint64, std::ratio<1, 60>>;
        return std::chrono::duration_cast<Ticks>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }
};
