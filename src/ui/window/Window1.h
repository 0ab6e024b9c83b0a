#pragma once

#include "timing/LiveTimeline.h"

#include <QMainWindow>

#include <memory>

class Clock;
class Dialogs;
class EasyPrefs;
class FontTextMeasurer;
class Globals;
class MyPopup;
class QLabel;
class RundownDocument;
class ShowBar;
class WasteEdit;
class StyleGridView;
class TextMeasurer;
class WindowSizing;

// One rundown window: it owns its RundownDocument, shows the grid `rundown` through a StyleGridView and
// the labels `total_lbl`, `TotalTime` and `overunder` at the top right, bound to the document.
class Window1 : public QMainWindow {
    Q_OBJECT
public:
    // The outside world a window works with; each null member gets the real one (the system clock,
    // message boxes and file choosers on this window, font metrics).
    struct Seams {
        const Clock* clock = nullptr;
        Dialogs* dialogs = nullptr;
        const TextMeasurer* measurer = nullptr;
    };

    // Opens the window as the program does: the document's Event_Open runs before this returns.
    Window1(Globals& globals, EasyPrefs& prefs, QWidget* parent = nullptr);
    Window1(Globals& globals, EasyPrefs& prefs, const Seams& seams, QWidget* parent = nullptr);
    ~Window1() override;

    RundownDocument& document() { return *m_doc; }
    StyleGridView* rundownView() const { return m_view; }
    QLabel* total_lbl() const { return m_totalLbl; }
    QLabel* TotalTime() const { return m_totalTime; }
    QLabel* overunder() const { return m_overunder; }
    // The show's line (name, date, start, length) and its over/under, at the header's left; hidden for
    // a rundown without a show of its own that is not on air.
    QLabel* showheader() const;
    QLabel* showoverunder() const;
    // Brings the show's line, its over/under and the marks of the rows done, on air and next up to
    // date; runs every second while a show is set up or on air.
    void refreshShow();
    WasteEdit* myeditfield() const { return m_myeditfield; }
    MyPopup* writerpop() const { return m_writerpop; }

    // Reads a document into this window (the document's opentable).
    bool opentable(const QString& path);

    // Ends any open in-cell edit, writing its text, and runs a pending Time recomputation: every window
    // command starts with this, so it sees the rundown as the user left it.
    void commitEdits();

    // True while a document's column widths are kept whatever resize events arrive: from reading it
    // until the window has been shown and its size has settled.
    bool holdsDocumentWidths() const;

    // The grid asks for cell (column, row) to be edited; cellRect is its viewport rectangle and typedText
    // the character that started the edit, if any. Lays the column's editor over the cell.
    void rundown_OnEditCell(int column, int row, const QRect& cellRect, const QString& typedText);

Q_SIGNALS:
    // Each second while the show is set up or on air: what the on-air view shows.
    void liveFrame(const Live::Frame& frame);

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showTitle(const QString& title);
    // A key that reached the window: Escape and ` run Time Me, Return and Tab move the selection. True
    // when the key is used up.
    bool Event_KeyDown(const QKeyEvent* event);
    void closeEditors();
    QFont rundownFont() const;
    void measureWithRundownFont();

    std::unique_ptr<Clock> m_ownClock;
    std::unique_ptr<Dialogs> m_ownDialogs;
    std::unique_ptr<FontTextMeasurer> m_ownMeasurer;
    FontTextMeasurer* m_fontMeasurer = nullptr; // the own measurer, told the rundown font
    std::unique_ptr<RundownDocument> m_doc;
    StyleGridView* m_view = nullptr;
    QLabel* m_totalLbl = nullptr;
    QLabel* m_totalTime = nullptr;
    QLabel* m_overunder = nullptr;
    ShowBar* m_showBar = nullptr;
    WindowSizing* m_sizing = nullptr;
    WasteEdit* m_myeditfield = nullptr;
    MyPopup* m_writerpop = nullptr;
};
