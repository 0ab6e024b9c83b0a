#pragma once

#include <QObject>
#include <QSize>

class QMainWindow;
class QTimer;
class RundownDocument;
class StyleGridView;

// A rundown window's size and its columns: the size a document asks for, fitted to the screen and
// kept on it; the resize rule, which fits the columns to the grid's width; the rows measured once the
// resizing pauses. A document's own column widths are held until the window has settled.
class WindowSizing : public QObject {
    Q_OBJECT
public:
    WindowSizing(QMainWindow& window, RundownDocument& doc, StyleGridView& view);

    bool holdsDocumentWidths() const { return m_holdWidths; }
    // The window's resize and show events, after the base class has seen them.
    void resized();
    void shown();
    // The columns' needs changed (the Back column widened): the rule shares the width out anew.
    void refit();
    // Takes the size a document asks for, fitted to the screen, and holds its column widths meanwhile.
    void takeDocumentSize(QSize wanted);

private:
    void placeOnScreen();
    void endSettling();
    // The resize rule, for a window size it has not seen yet.
    void applyResizeRule();
    // The width the resize rule is given: it leaves 10 pixels of it, so this makes the columns fill the
    // grid's viewport exactly, beside the vertical scroll bar.
    int resizeRuleWidth() const;

    QMainWindow& m_window;
    RundownDocument& m_doc;
    StyleGridView& m_view;
    QTimer* m_rowHeightsLater = nullptr; // measures every row once the window stops changing size
    QTimer* m_settle = nullptr;          // ends the hold on a document's widths once the window settles
    bool m_holdWidths = false;
    QSize m_documentSize; // the size the document last read asked for, as fitted
    QSize m_ruleSize;     // the window size the resize rule last saw
};
