#pragma once

#include "grid/StyleGrid.h"
#include "model/EditStep.h"
#include "server/SharedRundown.h"

#include <QStringList>

class RowMirror;
class RundownDocument;

// Brings a window to what the server holds: each row others changed is applied as a step with
// Direction::Remote (kept out of this person's undo, the selection staying on its rows), and the mirror
// follows. While one applies, `applying()` is true, so the link sends none of these steps back.
class RemoteSteps {
public:
    RemoteSteps(RundownDocument& document, RowMirror& mirror) : m_doc(document), m_mirror(mirror) {}

    bool applying() const { return m_applying; }
    // The rows changed on the server (changesSince), each to its place.
    void applyChanges(const SharedRundown& changes);
    // Writes texts of this person's into the row with this id, leaving the mirror as the server has it
    // (so they go out with the next commit).
    void writeRow(qint64 id, const QStringList& cells, const QStringList& extras);
    // Every row of the rundown, replacing the window's.
    void replaceAll(const SharedRundown& rundown);
    // The show settings the server holds, when they differ from the window's.
    void applyShowSettings(const QStringList& fields);
    // Reads a rundown fetched whole into a document, as its file would be read, so the window shows it
    // the same way; false with the reason in `error`.
    static bool readWhole(RundownDocument& document, const SharedRundown& rundown, QString* error);
    // A row as the grid holds one, styled as a document reader styles it.
    StyleGridRowContents contentsOf(const QStringList& cells, const QStringList& extras) const;

private:
    void applyRemote(EditRowsChange change);

    RundownDocument& m_doc;
    RowMirror& m_mirror;
    bool m_applying = false;
};
