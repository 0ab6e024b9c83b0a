#pragma once

#include "grid/StyleGrid.h"
#include "model/AutoPageNumbering.h"
#include "model/CurrentCell.h"
#include "model/DocumentLifecycle.h"
#include "model/DocumentMenus.h"
#include "model/EditPipeline.h"
#include "model/EditRules.h"
#include "model/EditingSession.h"
#include "model/Globals.h"
#include "model/OnAir.h"
#include "model/RowOperations.h"
#include "model/RundownLook.h"
#include "model/RundownTiming.h"
#include "rundown/RowKinds.h"

#include <QObject>
#include <QSize>

#include <functional>

class Clock;
class Dialogs;
class DocumentSharing;
class EasyPrefs;
class TextMeasurer;

// The non-visual half of a rundown window: the grid `rundown`, the window's fields and its methods
// under their domain names. What the window shows (total, over/under, skip label, title, menus) is
// exposed as properties with change signals; Window1 owns one document and delegates to it.
// Its parts do the work, one per responsibility: the rows' operations (RowOperations), the edit
// pipeline and history (EditPipeline), timing (RundownTiming), the current cell (CurrentCell), the open
// in-cell edit (EditingSession), the file (DocumentLifecycle), the look (RundownLook), the show (OnAir),
// the automatic page numbering (AutoPageNumbering) and the menus built from the shared lists
// (DocumentMenus); the methods here forward to them under the names the window, the menu table and the
// tests use.
class RundownDocument : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString TotalTime READ TotalTime NOTIFY TotalTimeChanged)
    Q_PROPERTY(QString overunder READ overunder NOTIFY overunderChanged)
    Q_PROPERTY(bool canSkip READ canSkip NOTIFY skipLabelChanged)
    Q_PROPERTY(QString title READ title NOTIFY titleChanged)

public:
    // The seams outlive the document. dialogs and measurer may be null (headless use without them).
    RundownDocument(Globals& globals, EasyPrefs& prefs, const Clock& clock, Dialogs* dialogs = nullptr,
                    const TextMeasurer* measurer = nullptr, QObject* parent = nullptr);
    ~RundownDocument() override;

    StyleGrid& rundown() { return m_rundown; }
    const StyleGrid& rundown() const { return m_rundown; }
    Globals& globals() { return m_globals; }
    EasyPrefs& prefs() { return m_prefs; }
    Dialogs* dialogs() const { return m_dialogs; }
    // Locks and watches the document's file for this window; null (the default) shares nothing. It
    // outlives the document's use of it.
    void setSharing(DocumentSharing* sharing) { m_sharing = sharing; }
    DocumentSharing* sharing() const { return m_sharing; }
    // False for a rundown this person may only read (a server role without the right to write): no
    // editor opens and no step of this person's is applied. True by default.
    bool editable() const { return m_editable; }
    void setEditable(bool on) { m_editable = on; }

    // ---- The window's fields ----
    // The current cell (1-based, 0 for none); it follows the selection outside the tracker columns.
    qint32 currentx() const { return m_current.x(); }
    qint32 currenty() const { return m_current.y(); }
    // The row whose Time cell was opened for editing and whose running times are still to be
    // recomputed; 0 for none. Every recomputation clears it.
    qint32 timeedit() const { return m_session.pendingTimeRow(); }
    void setTimeedit(qint32 row) { m_session.setPendingTimeRow(row); }
    // Absolute path of the document's file; empty for a rundown never saved or read.
    QString currentfilename() const { return m_files.currentfilename(); }
    void setCurrentfilename(const QString& path) { m_files.setCurrentfilename(path); }
    bool autopage() const { return m_autoPage.on(); }
    void setAutopage(bool on) { m_autoPage.set(on); } // without touching the preference (switchautopage does both)
    // True while the rundown is as it was last read, saved or opened new: closing then asks nothing.
    // Every change to the rundown clears it; undoing back to that state sets it again.
    bool saveflag() const { return m_saveflag; }
    void setSaveflag(bool written);
    // True while a document is being read: the window's resize rule then keeps the widths it brings.
    bool nowopening() const { return m_files.nowopening(); }
    bool rundownok() const { return m_look.rundownok(); }
    const StyleGridStylePtr& blackstyle() const { return m_look.blackstyle(); }
    // The text typed so far in an open cell editor on cell (x, y), not yet in the cell: the recovery
    // copy holds it. Committing an edit clears it; an edit left without committing must clear it.
    void setEditingText(int x, int y, const QString& text) { m_session.type(x, y, text); }
    void clearEditingText() { m_session.clearTyped(); }
    bool isEditing() const { return m_session.hasTyped(); }
    QPoint editingCell() const { return m_session.typedCell(); }
    QString editingText() const { return m_session.typedText(); }
    // An editor is open on text that differs from its cell's: work that is not in the rundown yet.
    bool editingDiffers() const { return m_session.typedDiffers(); }
    // The open in-cell edit, if any: the editor widgets show it and report to it.
    EditingSession& session() { return m_session; }
    const EditingSession& session() const { return m_session; }
    // The window's size, as stored in the document (kept in step with the window).
    QSize windowSize() const { return QSize(m_windowWidth, m_windowHeight); }
    void setWindowSize(QSize size);

    // Window opening, headless part, in order: grid set-up, the shared look (once per program), this
    // grid's font and black style, idle current cell, autopage on, menus, an empty history, nothing to save.
    void Event_Open();

    // ---- Grid model (set-up, styles, rows, trackers) ----
    void rundown_ControlCreated() { m_look.rundown_ControlCreated(); }
    // Rebuilds the shared styles (a window opening does not) and this grid's black style.
    void buildstyles() { m_look.buildstyles(); }
    void buildblackstyle() { m_look.buildblackstyle(); }
    // Reads this grid's font and automatic page numbering.
    void loadprefs() { m_look.loadprefs(); }
    // The preferences were confirmed: the grid and every cell of the ordinary style take the font of
    // Globals.myfontname at once, and the back times count from the new show length.
    void applySettings() { m_look.applySettings(); }
    void initrow(int y) { m_look.initrow(y); }
    void setcellstate(int x, int y, const QString& state, bool settext) { m_look.setcellstate(x, y, state, settext); }
    StyleGridStylePtr styleForState(const QString& state) const { return m_look.styleForState(state); }
    static QString nextTrackerState(int column, const QString& text) {
        return RowOperations::nextTrackerState(column, text);
    }

    // ---- Timing ----
    void additup(int first, int timecol, int sumcol, int backcol) { m_timing.additup(first, timecol, sumcol, backcol); }
    void additup(int first); // with the column globals
    QString findstarttime(int row, int sumcol) const { return m_timing.findstarttime(row, sumcol); }
    // Time Me: shows the selected row's over/under verdict, then moves the selection one row down, so
    // that pressing it again walks the rundown.
    void timeoverunder() { m_timing.timeoverunder(); }
    // The over/under verdict of a row against the clock now; empty for a row without a back time.
    QString overUnderVerdict(int row) const { return m_timing.overUnderVerdict(row); }

    // ---- Skip ----
    void doskip();
    void setskip(bool canskip) { m_current.setskip(canskip); }

    // ---- Current cell ----
    void rundown_SelectionChanged() { m_current.rundown_SelectionChanged(); }
    // Steps the S or V tracker of a row to its next letter (a click on the cell, or Step Script / Step
    // Video on the current row). Nothing for other columns, rows outside the rundown or a break row.
    void stepTracker(int row, int column) { m_rows.stepTracker(row, column); }
    QPoint windowKeyTarget(int lastColumn) const { return m_current.windowKeyTarget(lastColumn); }

    // ---- In-cell editing (EditingSession) ----
    EditRules::CellEdit rundown_OnEditCell(int column, int row) { return m_session.request(column, row); }
    // What committing the cell text editor writes into cell (x, y): the text without its first carriage
    // return and with any other TAB, CR or LF as a space (a cell cannot hold them), the ordinary style
    // and the editor's indents; then the row's height, and the page numbers after a PG edit. A Time
    // commit recomputes the running times at once.
    void commitText(int x, int y, const QString& editorText) {
        m_rows.commitCell(x, y, editorText, EditRules::Editor::Text);
    }
    // What a pick in the writer pop-up writes into cell (x, y), then the row's height.
    void commitWriter(int x, int y, const QString& itemText) {
        m_rows.commitCell(x, y, itemText, EditRules::Editor::WriterPopup);
    }
    // An open edit ends without writing: the row gets back the height it had, nothing is recorded, and a
    // pending Time recomputation runs.
    void cancelEdit() { m_session.cancel(); }
    static QString cellTextFromEditor(const QString& text) { return EditingSession::cellTextFromEditor(text); }

    // ---- Window layout ----
    // The window's resize rule: Slug and Writer share the width the other columns leave, 60 to 40,
    // and the rows take their heights anew. Does nothing while a document is being read.
    // With RowHeights::Caller the caller measures the rows (the window measures the visible ones at
    // once and the rest when the resizing pauses). True when a width changed.
    enum class RowHeights { All, Caller };
    bool Event_Resized(int windowWidth, RowHeights rows = RowHeights::All) {
        return m_look.Event_Resized(windowWidth, rows == RowHeights::All);
    }

    // ---- Row operations ----
    void myaddrow() { m_rows.myaddrow(); }
    void myadd() { m_rows.myaddrow(); } // the toolbar's Add
    void mydeleterow() { m_rows.mydeleterow(); }
    void shiftup() { m_rows.shiftup(); }
    void shiftdown() { m_rows.shiftdown(); }
    void myinsert(int kind) { m_rows.myinsert(kind); }
    void initinters() { m_globals.lists().resetDefaultInserts(); }
    void buildinters() { m_menus.buildinters(); }
    // Moves a row as a drag and drop does; the moved row becomes current. Renumbers and recomputes.
    void DragRow(int from, int to) { m_rows.DragRow(from, to); }

    // ---- Page numbering ----
    // The automatic page numbering every row operation ends with: renumbers when it is on. The
    // argument is unused and kept for the callers that have always passed one.
    void doautopage(int /*unused*/ = 1) { renumberIfAutopage(); }
    // Renumbers the pages once, whether automatic numbering is on or not.
    void Menurenumberpages() { m_rows.Menurenumberpages(); }
    void switchautopage(bool on) { m_rows.switchautopage(on); }
    void MenuAutoPage();

    // ---- Files ----
    bool savetable(const QString& path) { return m_files.savetable(path); }
    bool opentable(const QString& path) { return m_files.opentable(path); }
    // Reads a recovery copy: the rundown opens unwritten, named after the file it came from (empty for
    // one never saved), so that Save writes back there.
    bool openRecovered(const QString& copyPath, const QString& originalPath) {
        return m_files.openRecovered(copyPath, originalPath);
    }
    bool save() { return m_files.save(); }
    bool Saveas() { return m_files.Saveas(); }
    bool Event_CancelClose() { return m_files.Event_CancelClose(); } // true keeps the window open
    QString suggestedSaveName() const { return m_files.suggestedSaveName(); }

    // ---- Row heights ----
    int findtallestcellheight(int row) const { return m_look.findtallestcellheight(row); }
    void resizerows() { m_look.resizerows(1, m_rundown.Rows()); }
    void resizerows(int first, int last) { m_look.resizerows(first, last); } // clipped to the rundown

    // ---- Writers pop-up ----
    void buildwriterpop() { m_menus.buildwriterpop(); }

    // ---- Edit history ----
    // Every edit of the rundown is one step that can be taken back and done again, in order. Undo and
    // redo leave the document unwritten, unless they reach the state last saved.
    bool canUndo() const { return m_pipeline.history().canUndo(); }
    bool canRedo() const { return m_pipeline.history().canRedo(); }
    // The menu texts: "Undo Delete Row", "Redo Typing"; plain "Undo" / "Redo" when there is nothing.
    QString undoText() const { return m_pipeline.undoText(); }
    QString redoText() const { return m_pipeline.redoText(); }
    void undo() { m_pipeline.undo(); }
    void redo() { m_pipeline.redo(); }
    const EditHistory& history() const { return m_pipeline.history(); }
    // The one road of every change (EditPipeline::apply).
    using Direction = EditPipeline::Direction;
    void apply(EditStep step, Direction direction = Direction::Do) {
        if (direction != Direction::Do || !m_stepGuard || m_stepGuard(step))
            m_pipeline.apply(std::move(step), direction);
    }
    // Asked before each action's step lands (a shared rundown asks about rows others edit); false drops it.
    void setStepGuard(std::function<bool(const EditStep&)> guard) { m_stepGuard = std::move(guard); }
    EditStep describe(const QString& name, EditStep::Renumber renumber) const {
        return m_pipeline.describe(name, renumber);
    }
    void setHistoryLimit(int steps) { m_pipeline.setLimit(steps); }

    // ---- The show and its time on air (OnAir) ----
    OnAir& onAir() { return m_onAir; }
    const OnAir& onAir() const { return m_onAir; }
    const ShowSettings& showSettings() const { return m_onAir.settings(); }
    // The Show dialog was confirmed: one undoable step.
    void setShowSettings(const ShowSettings& settings) { m_onAir.editSettings(settings); }
    // The length the back times count from: the show's own, else the preferences'.
    qint64 showLength() const { return m_onAir.length(); }
    void startShow() { m_onAir.startShow(); }
    void nextOnAir() { m_onAir.next(); }
    void resetShow() { m_onAir.reset(); }

    // ---- What the window shows ----
    QString TotalTime() const { return m_timing.totalTime(); }
    QString overunder() const { return m_timing.overunder(); }
    bool canSkip() const { return m_current.canSkip(); }
    QString skipCaption() const { return m_current.skipCaption(); }
    QString title() const { return m_files.title(); }
    // For a rundown that lives elsewhere than in a file (on a server): the window's title.
    void setTitle(const QString& text) { m_files.setTitle(text); }
    QString autoPageMenuText() const { return m_autoPage.menuText(); }
    const QVector<InsertMenuItem>& insertMenu() const { return m_menus.insertMenu(); }
    const QStringList& writerpop() const { return m_menus.writerpop(); }
    // The last error told to the user by a file operation (also sent through dialogs).
    QString lastError() const { return m_files.lastError(); }

Q_SIGNALS:
    void TotalTimeChanged(const QString& text);
    void overunderChanged(const QString& text);
    void skipLabelChanged(bool canSkip);
    void titleChanged(const QString& title);
    void insertMenuChanged();
    void writerpopChanged();
    void autopageChanged(bool on);
    void saveflagChanged(bool written);
    // Sent as the selection handler starts, before it recomputes a pending Time edit: an editor still
    // open writes its text now, so the recomputation sees it.
    void selectionChanging();
    void windowSizeChanged(int width, int height);
    // The rows or cells changed by an edit (every change that makes the document unwritten).
    void edited();
    // A document was read into this window.
    void documentRead(const QString& path);
    // The text of an open cell editor changed, or the edit ended.
    void editingTextChanged();
    // A step was added, undone or redone, or the history was emptied.
    void historyChanged();
    // This person's step was done, undone or redone (the step as it landed; for Undo, the step undone).
    // Not for the steps of others (Remote). Connect directly: the step is not copied.
    void stepApplied(const EditStep& step, EditPipeline::Direction direction);
    // The show's settings, its lock or the form of its back times changed.
    void showChanged();
    // The back times turned to or from clock times; the Back column's width changed with them.
    void backFormChanged();

private:
    // The parts work on the document through its methods, and these few meant for them alone.
    friend class CurrentCell;
    friend class DocumentLifecycle;
    friend class EditPipeline;
    friend class OnAir;
    friend class RowOperations;
    friend class RundownTiming;
    const Clock& clock() const { return m_clock; }
    EditPipeline& pipeline() { return m_pipeline; }
    const RundownLook& look() const { return m_look; }
    void setCurrentCell(int x, int y) { m_current.set(x, y); }
    void renumberPages() { m_autoPage.renumber(); }
    void renumberIfAutopage() { m_autoPage.renumberIfOn(); }

    Globals& m_globals;
    EasyPrefs& m_prefs;
    const Clock& m_clock;
    Dialogs* m_dialogs;
    DocumentSharing* m_sharing = nullptr;
    StyleGrid m_rundown;

    bool m_saveflag = false;
    bool m_editable = true;
    std::function<bool(const EditStep&)> m_stepGuard;
    int m_windowWidth = 640;
    int m_windowHeight = 423;

    CurrentCell m_current{*this};
    RundownLook m_look;
    RundownTiming m_timing;
    EditingSession m_session{*this};
    EditPipeline m_pipeline{*this};
    RowOperations m_rows{*this};
    DocumentLifecycle m_files{*this};
    OnAir m_onAir{*this};
    AutoPageNumbering m_autoPage{*this, m_rundown, m_pipeline};
    DocumentMenus m_menus{*this, m_rows};
};
