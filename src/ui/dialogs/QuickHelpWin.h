#pragma once

#include <QMainWindow>

class QPlainTextEdit;

// The quick help: one read-only, scrollable text, the help of the application's resources. A main
// window, so assistive tools announce it as a window with its title.
class QuickHelpWin : public QMainWindow {
    Q_OBJECT
public:
    explicit QuickHelpWin(QWidget* parent = nullptr);

    // The help text, line for line (without the resource file's final line end).
    static QString helpText();

private:
    QPlainTextEdit* m_text = nullptr;
};
