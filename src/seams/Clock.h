#pragma once

#include <QDateTime>

// Now, for the over/under check, the Save As name, the print time and the workbook date.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
};

class SystemClock : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};
