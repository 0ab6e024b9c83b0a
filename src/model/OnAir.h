#pragma once

#include "model/EditStep.h"
#include "model/LiveShow.h"
#include "rundown/ShowSettings.h"
#include "timing/Timing.h"

#include <QString>

class RundownDocument;
class StyleGrid;

// The rundown's own show and its time on air: the show settings (saved in the document, changed as
// steps of the edit pipeline), the length every recomputation times against, the live show's marks
// (Start Show, Next, Reset Show: steps too), the lock against edits while live, and what the window and
// the on-air view show of it each second.
class OnAir {
public:
    explicit OnAir(RundownDocument& document);

    const ShowSettings& settings() const { return m_settings; }
    // The length the back times count from: the show's own, else the preferences'.
    qint64 length() const;
    // How Back cells are written: clock times when asked for and the show has a start.
    Timing::BackForm backForm() const;
    bool backAsClock() const { return m_backAsClock; }
    void setBackAsClock(bool on);

    // The person confirmed the Show dialog: one step, undoable.
    void editSettings(const ShowSettings& settings);
    // A document was read or made new: its settings, with nothing to undo.
    void loadSettings(const ShowSettings& settings);
    // The pipeline puts settings in place (do, undo, redo).
    void putSettings(const ShowSettings& settings);

    // The show's edits; each does nothing when it has nothing to do.
    void startShow();
    void next();
    void reset();
    // With the preference on, the show starts by itself once the clock reaches its planned start (its
    // first row on air at that moment); once per planned start, so a reset show stays reset. True when
    // it started.
    bool startIfDue();
    // The budget of the block holding row y: the first block's in the settings, any other's on its
    // break row. One step, undoable.
    void setBlockBudget(int y, std::optional<qint32> budget);
    bool canStart() const;
    bool canAdvance() const;
    bool isLive() const;
    // Rows changed (any step, undo, redo, reading): the live timing reads them again when next asked.
    void rowsChanged() { m_live.invalidate(); }

    // While locked and live, nothing but the show's own edits changes the rundown.
    bool locked() const { return m_locked; }
    void setLocked(bool on);
    bool refuses(const EditStep& step) const { return m_locked && !step.live; }

    const LiveShow& live() const { return m_live; }
    const StyleGrid& grid() const;
    Live::Frame frame() const;
    // The header: "Evening News  17:30:00  28:30" (the parts the show has).
    QString headerText() const;
    QString asRunCsv() const;
    QList<QStringList> asRunRecords() const;

private:
    void apply(const QString& name, std::optional<EditRowsChange> change);
    void showChanged();

    RundownDocument& m_document;
    ShowSettings m_settings;
    LiveShow m_live;
    bool m_locked = false;
    bool m_backAsClock = false;
    std::optional<qint64> m_autoStarted; // the planned start the show last started by itself at
};
