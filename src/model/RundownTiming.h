#pragma once

#include <QString>

class RundownDocument;

// The running times of one rundown and what the window shows of them: the total and the over/under of
// Time Me. A recomputation ends any pending one left by a Time edit.
class RundownTiming {
public:
    explicit RundownTiming(RundownDocument& document);

    // Rewrites the sums from row `first` down and every back time, and the total.
    void additup(int first, int timecol, int sumcol, int backcol);
    QString findstarttime(int row, int sumcol) const;
    // Time Me: the selected row's back time against the clock, and the selection moves one row down.
    void timeoverunder();
    // The over/under verdict of a row against the clock now; empty for a row without a back time.
    QString overUnderVerdict(int row) const;

    QString totalTime() const { return m_totalTime; }
    QString overunder() const { return m_overunder; }

private:
    void setTotalTime(const QString& text);
    void setOverunder(const QString& text);

    RundownDocument& m_document;
    QString m_totalTime;
    QString m_overunder;
};
