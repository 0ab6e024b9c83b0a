#pragma once

#include "grid/StyleGrid.h"
#include "model/EditHistory.h"
#include "model/EditRules.h"
#include "model/Globals.h"
#include "rundown/RowKinds.h"

#include <QObject>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QVector>

class Clock;
class Dialogs;
class DocumentSharing;
class EasyPrefs;
class TextMeasurer;

// One item of the toolbar's Insert menu: its text and its tag (a number as text).
struct InsertMenuItem {
    QString text;
    QString tag;
    bool operator==(const InsertMenuItem&) const = default;
};

// The non-visual half of a rundown window: the grid `rundown`, the window's fields and its methods
// under their domain names. What the window shows (total, over/under, skip label, title, menus) is
// exposed as properties with change signals; Window1 owns one document and delegates to it.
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

    // ---- The window's fields ----
    // The current cell (1-based, 0 for none); it follows the selection outside the tracker columns.
    qint32 currentx() const { return m_currentx; }
    qint32 currenty() const { return m_currenty; }
    // The row whose Time cell was opened for editing and whose running times are still to be
    // recomputed; 0 for none. Every recomputation clears it.
    qint32 timeedit() const { return m_timeedit; }
    void setTimeedit(qint32 row) { m_timeedit = row; }
    // Absolute path of the document's file; empty for a rundown never saved or read.
    QString currentfilename() const { return m_currentfilename; }
    void setCurrentfilename(const QString& path) { m_currentfilename = path; }
    bool autopage() const { return m_autopage; }
    void setAutopage(bool on); // without touching the preference (switchautopage does both)
    // True while the rundown is as it was last read, saved or opened new: closing then asks nothing.
    // Every change to the rundown clears it; undoing back to that state sets it again.
    bool saveflag() const { return m_saveflag; }
    void setSaveflag(bool written);
    // True while a document is being read: the window's resize rule then keeps the widths it brings.
    bool nowopening() const { return m_nowopening; }
    bool rundownok() const { return m_rundownok; }
    const StyleGridStylePtr& blackstyle() const { return m_blackstyle; }
    // The text typed so far in an open cell editor on cell (x, y), not yet in the cell: the recovery
    // copy holds it. Committing an edit clears it; an edit left without committing must clear it.
    void setEditingText(int x, int y, const QString& text);
    void clearEditingText();
    bool isEditing() const { return m_editing; }
    QPoint editingCell() const { return m_editingCell; }
    QString editingText() const { return m_editingText; }
    // An editor is open on text that differs from its cell's: work that is not in the rundown yet.
    bool editingDiffers() const;
    // The window's size, as stored in the document (kept in step with the window).
    QSize windowSize() const { return QSize(m_windowWidth, m_windowHeight); }
    void setWindowSize(QSize size);

    // Window opening, headless part, in order: grid set-up, column globals, default inserts, preferences,
    // styles, lists, idle current cell, autopage on, Insert menu, nothing to save.
    void Event_Open();

    // ---- Grid model (set-up, styles, rows, trackers) ----
    void rundown_ControlCreated();
    // Rebuilds the shared styles (a window opening does not) and this grid's black style.
    void buildstyles();
    void buildblackstyle();
    // Reads this grid's font and automatic page numbering.
    void loadprefs();
    // The preferences were confirmed: the grid and every cell of the ordinary style take the font of
    // Globals.myfontname at once, and the back times count from the new show length.
    void applySettings();
    void initrow(int y);
    void setcellstate(int x, int y, const QString& state, bool settext);
    StyleGridStylePtr styleForState(const QString& state) const;
    // The next letter of the column's tracker cycle, or the text itself when it is not in the cycle.
    static QString nextTrackerState(int column, const QString& text);

    // ---- Timing ----
    void additup(int first, int timecol, int sumcol, int backcol);
    void additup(int first); // with the column globals
    QString findstarttime(int row, int sumcol) const;
    // Time Me: shows the selected row's over/under verdict, then moves the selection one row down, so
    // that pressing it again walks the rundown.
    void timeoverunder();
    // The over/under verdict of a row against the clock now; empty for a row without a back time.
    QString overUnderVerdict(int row) const;

    // ---- Skip ----
    void doskip();
    void setskip(bool canskip);

    // ---- Current cell ----
    // The current cell follows the selection to any cell the person can see; a selection under a break
    // row's bar moves to the bar. Selecting changes no cell.
    void rundown_SelectionChanged();
    // Steps the S or V tracker of a row to its next letter (a click on the cell, or Step Script / Step
    // Video on the current row). Nothing for other columns, rows outside the rundown or a break row.
    void stepTracker(int row, int column);
    // Where the window's Return (Tab: kTabLastColumn) moves the selection from the current cell,
    // passing over the cells a break row's bar hides.
    QPoint windowKeyTarget(int lastColumn) const;

    // ---- In-cell editing ----
    // The grid asks for cell (column, row) to be edited: a pending Time recomputation runs first; then the
    // answer says which editor the cell gets (none on a break row), and a Time row becomes pending.
    EditRules::CellEdit rundown_OnEditCell(int column, int row);
    // What committing the cell text editor writes into cell (x, y): the text without its first carriage
    // return and with any other TAB, CR or LF as a space (a cell cannot hold them), the ordinary style
    // and the editor's indents; then the row's height, and the page numbers after a PG edit. A Time
    // commit recomputes the running times at once.
    void commitText(int x, int y, const QString& editorText);
    // What a pick in the writer pop-up writes into cell (x, y), then the row's height.
    void commitWriter(int x, int y, const QString& itemText);
    // An open edit ends without writing: the row gets back the height it had, nothing is recorded, and a
    // pending Time recomputation runs.
    void cancelEdit();
    // A cell text as it may be stored: first carriage return removed, other TAB, CR, LF as spaces.
    static QString cellTextFromEditor(const QString& text);

    // ---- Window layout ----
    // The window's resize rule: Slug and Writer share the width the other columns leave, 60 to 40,
    // and the rows take their heights anew. Does nothing while a document is being read.
    // With RowHeights::Caller the caller measures the rows (the window measures the visible ones at
    // once and the rest when the resizing pauses). True when a width changed.
    enum class RowHeights { All, Caller };
    bool Event_Resized(int windowWidth, RowHeights rows = RowHeights::All);

    // ---- Row operations ----
    void myaddrow();
    // The toolbar's Add: the same as myaddrow.
    void myadd();
    void mydeleterow();
    void shiftup();
    void shiftdown();
    void myinsert(int kind);
    void initinters();
    void buildinters();
    // Moves a row as a drag and drop does; the moved row becomes current. Renumbers and recomputes.
    void DragRow(int from, int to);

    // ---- Page numbering ----
    // The automatic page numbering every row operation ends with: renumbers when it is on. The
    // argument is unused and kept for the callers that have always passed one.
    void doautopage(int unused = 1);
    // Renumbers the pages once, whether automatic numbering is on or not.
    void Menurenumberpages();
    void switchautopage(bool on);
    void MenuAutoPage();

    // ---- Files ----
    bool savetable(const QString& path);
    bool opentable(const QString& path);
    // Reads a recovery copy: the rundown opens unwritten, named after the file it came from (empty for
    // one never saved), so that Save writes back there.
    bool openRecovered(const QString& copyPath, const QString& originalPath);
    bool save();
    bool Saveas();
    bool Event_CancelClose(); // true keeps the window open
    QString suggestedSaveName() const;

    // ---- Row heights ----
    int findtallestcellheight(int row) const;
    void resizerows();
    void resizerows(int first, int last); // rows first..last, clipped to the rundown

    // ---- Writers pop-up ----
    void buildwriterpop();

    // ---- Edit history ----
    // Every edit of the rundown is one step that can be taken back and done again, in order. Undo and
    // redo leave the document unwritten, unless they reach the state last saved.
    bool canUndo() const { return m_history.canUndo(); }
    bool canRedo() const { return m_history.canRedo(); }
    // The menu texts: "Undo Delete Row", "Redo Typing"; plain "Undo" / "Redo" when there is nothing.
    QString undoText() const;
    QString redoText() const;
    void undo();
    void redo();
    const EditHistory& history() const { return m_history; }
    // The one road of every change: Do writes the step's rows (or move, or switch), renumbers and retimes
    // as the step says, moves the current cell, marks the document unwritten and records the step (not
    // when it changed nothing). Undo and Redo are for the history's own next step (undo() and redo() pass
    // it): they put back the rows recorded before or after and move over it. A step may hold any number
    // of rows.
    enum class Direction { Do, Undo, Redo };
    void apply(EditStep step, Direction direction = Direction::Do);
    // A step named `name`, holding the current cell, the selection and (when the action renumbers) the
    // page numbers a renumbering would not give back: what every builder of a step starts from.
    EditStep describe(const QString& name, EditStep::Renumber renumber) const;
    void setHistoryLimit(int steps) { m_history.setLimit(steps); }

    // ---- What the window shows ----
    QString TotalTime() const { return m_totalTime; }
    QString overunder() const { return m_overunder; }
    bool canSkip() const { return m_canSkip; }
    QString skipCaption() const;
    QString title() const { return m_title; }
    QString autoPageMenuText() const;
    const QVector<InsertMenuItem>& insertMenu() const { return m_insertMenu; }
    const QStringList& writerpop() const { return m_writerpop; }
    // The last error told to the user by a file operation (also sent through dialogs).
    QString lastError() const { return m_lastError; }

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

protected:
    void setTotalTime(const QString& text);
    void setOverunder(const QString& text);
    void setTitle(const QString& text);
    // "Kestrel Rundown: " and the file's name, marked when the window may not write it.
    QString titleFor(const QString& fileName) const;
    void reportError(const QString& message, const QString& explanation = QString());
    // Every change to the rundown's rows or cells makes the document unwritten.
    void changed() {
        m_stepUnwrites = true;
        setSaveflag(false);
        Q_EMIT edited();
    }
    void setCurrentCell(int x, int y);

private:
    // Shift Up, Shift Down and Drag Row: the row moves, the rundown is renumbered and retimed from
    // `retimeFrom`, and the moved row is selected in `selectColumn`.
    void moveRow(const QString& name, int from, int to, int retimeFrom, int selectColumn);
    void renumberPages();
    void renumberIfAutopage();
    void clearHistory();
    void afterHistoryMove();
    // The one commit both editors share: the text editor also sets the ordinary style and its indents.
    enum class Editor { Text, Writer };
    void commitCell(int x, int y, const QString& editorText, Editor editor);

    Globals& m_globals;
    EasyPrefs& m_prefs;
    const Clock& m_clock;
    Dialogs* m_dialogs;
    const TextMeasurer* m_measurer;
    DocumentSharing* m_sharing = nullptr;
    StyleGrid m_rundown;

    qint32 m_currentx = 0;
    qint32 m_currenty = 0;
    qint32 m_timeedit = 0;
    QString m_currentfilename;
    bool m_autopage = true;
    bool m_saveflag = false;
    bool m_nowopening = false;
    bool m_rundownok = false;
    StyleGridStylePtr m_blackstyle;
    bool m_editing = false;
    QPoint m_editingCell;
    QString m_editingText;
    int m_windowWidth = 640;
    int m_windowHeight = 423;

    QString m_totalTime;
    QString m_overunder;
    bool m_canSkip = true;
    QString m_title = QStringLiteral("Kestrel Rundown");
    QVector<InsertMenuItem> m_insertMenu;
    QStringList m_writerpop;
    QString m_lastError;

    EditHistory m_history;
    bool m_restoring = false;    // undo or redo is putting rows back: nothing is recorded
    bool m_stepUnwrites = false; // the action being recorded made the document unwritten
    int m_editRow = 0;           // the row an editor was opened on, and its height then
    int m_editRowHeight = 0;
};
