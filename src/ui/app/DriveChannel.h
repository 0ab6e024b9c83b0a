#pragma once

#include "ui/app/DriveDialogs.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

class MyApp;
class QSocketNotifier;
class QWidget;
class Window1;

// A program started with --drive reads commands from its standard input, one a line, and carries each
// out on its front window the way a person would: cells are opened by the view's edit request, typed
// into with key events and committed with Return; row commands are the window's menu actions by name.
// Each command is answered on standard output with one line, "ok", "ok VALUE" or "error REASON";
// `rows`, `said` and `conflicts` print their lines and then "end". It lets a test make several real
// processes edit one server rundown. Only a process started with the option reads its input.
//
//   open ROW COL / type TEXT / commit / cancel   an editor, kept open across commands
//   edit ROW COL TEXT                            open, replace the text, commit
//   select ROW COL, action NAME                  a cell; a menu item by its objectName
//   add [ROW], delete ROW                        New Row (after ROW), Delete Row
//   answer take|yes|no|cancel                    the next question a dialog asks
//   rows, revision, online, conflicts, said, quit
class DriveChannel : public QObject {
    Q_OBJECT
public:
    // A line longer than this is refused whole.
    static constexpr qsizetype kMaxLine = 64 * 1024;

    explicit DriveChannel(QObject* parent = nullptr);
    ~DriveChannel() override;

    // The message boxes the application and its windows are to use.
    DriveDialogs& dialogs() { return m_dialogs; }
    // Reads standard input from now on; its end quits the application.
    void start(MyApp& app);
    // Carries out one command line; the lines of its answer.
    QStringList run(MyApp& app, const QString& line);

private:
    void readable();
    void answer(const QStringList& lines);

    QStringList openEditor(Window1& window, int row, int column);
    QStringList typeKeys(Window1& window, const QString& text);
    QStringList commitEditor(Window1& window);
    QStringList cancelEditor(Window1& window);
    QStringList trigger(Window1& window, const QString& name);
    QStringList rows(Window1& window);
    QStringList conflicts(Window1& window);
    QWidget* editorWidget(Window1& window);

    DriveDialogs m_dialogs;
    MyApp* m_app = nullptr;
    QSocketNotifier* m_input = nullptr;
    QByteArray m_pending;
    bool m_skipping = false; // the rest of a line too long is dropped
};
