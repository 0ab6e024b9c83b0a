/*
 * Runs a test driver's commands from standard input against the application's front window. A
 * socket notifier calls readable whenever input arrives; readable collects bytes, cuts out whole
 * lines and passes each to run, and answer writes run's answer lines to standard output. run
 * splits off the command word and hands the work to helpers that act as a person would: they set
 * the selection, ask the view to edit, send synthetic key events to the open editor and trigger
 * the window's menu actions. start must be called before any input is read, since readable uses
 * the application it stores.
 */
#include "ui/app/DriveChannel.h"

#include "grid/StyleGrid.h"
#include "model/RundownDocument.h"
#include "rundown/RundownColumns.h"
#include "ui/app/MyApp.h"
#include "ui/editing/MyPopup.h"
#include "ui/editing/WasteEdit.h"
#include "ui/grid/StyleGridView.h"
#include "ui/server/ServerCommands.h"
#include "ui/server/ServerLink.h"
#include "ui/window/Window1.h"
#include "ui/window/WindowCommands.h"

#include <QAction>
#include <QApplication>
#include <QHash>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPoint>
#include <QSocketNotifier>

#include <cerrno>
#include <cstdio>
#include <optional>
#include <unistd.h>
#include <utility>

namespace {

// With no value the answer is the bare word; otherwise the value follows after one space.
QStringList ok(const QString& value = QString()) {
    return {value.isEmpty() ? QStringLiteral("ok") : QStringLiteral("ok ") + value};
}

QStringList error(const QString& reason) {
    return {QStringLiteral("error ") + reason};
}

// A row or column number from 1 to last.
std::optional<int> number(const QString& word, int last) {
    bool isNumber = false;
    const int n = word.toInt(&isNumber);
    // Example with last 5: "3" gives 3, while "0", "6" and "x" give nothing.
    if (!isNumber || n < 1 || n > last)
        return std::nullopt;
    return n;
}

// The key a person presses for a character: for printable ASCII Qt's key code is the upper-case
// character itself; the text carries the character either way.
int keyFor(QChar c) {
    if (c == u' ')
        return Qt::Key_Space;
    // Example: 'a' gives Qt::Key_A, since Qt's letter key codes equal the upper-case ASCII
    // letters; a tab or a non-ASCII letter gets Key_unknown and still arrives through the text.
    if (c.unicode() > 0x20 && c.unicode() < 0x7f)
        return c.toUpper().unicode();
    return Qt::Key_unknown;
}

void press(QWidget* target, int key, Qt::KeyboardModifiers modifiers, const QString& text) {
    QKeyEvent down(QEvent::KeyPress, key, modifiers, text);
    // Both events are sent synchronously, so the widget has handled them before press returns.
    QApplication::sendEvent(target, &down);
    QKeyEvent up(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(target, &up);
}

QString oneLine(QString text) {
    // A cell's or copy's text must not break the rule of one line per answer line.
    return text.replace(u'\n', u' ').replace(u'\r', u' ');
}

} // namespace

DriveChannel::DriveChannel(QObject* parent) : QObject(parent) {}

DriveChannel::~DriveChannel() = default;

void DriveChannel::start(MyApp& app) {
    m_app = &app;
    m_input = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, this);
    connect(m_input, &QSocketNotifier::activated, this, &DriveChannel::readable);
}

void DriveChannel::readable() {
    char buffer[4096];
    // A read may return part of a line; the rest comes with a later notification.
    const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
    // An interrupted or would-block read is simply tried again when the notifier fires next.
    if (n < 0 && (errno == EINTR || errno == EAGAIN))
        return;
    // Zero bytes is end of input; a negative count here is any other read error, and it is treated
    // the same.
    if (n <= 0) {
        // The driver is gone: nobody is left to answer a question, so the program ends even when a
        // window would keep itself open (its recovery copy holds what it had).
        m_input->setEnabled(false);
        // doquit returning false means a window kept itself open; exit(1) then ends the event loop
        // with a failure code.
        if (!m_app->doquit())
            QCoreApplication::exit(1);
        return;
    }
    m_pending.append(buffer, n);
    // A command may run the event loop; no second one starts meanwhile.
    m_input->setEnabled(false);
    qsizetype end = 0;
    while ((end = m_pending.indexOf('\n')) >= 0) {
        QByteArray line = m_pending.left(end);
        // The line and its newline leave the buffer before the line runs; an unfinished tail stays
        // for the next read.
        m_pending.remove(0, end + 1);
        // Set when the buffer grew past kMaxLine without a newline: the first line ended
        // afterwards is that line's tail, and it gets one error answer instead of running.
        if (std::exchange(m_skipping, false)) {
            answer(error(QStringLiteral("line too long")));
            continue;
        }
        // Lines ended by CR LF are taken too.
        if (line.endsWith('\r'))
            line.chop(1);
        answer(run(*m_app, QString::fromUtf8(line)));
    }
    // Checked after whole lines are removed, so only the unfinished line counts. Example: 70000
    // bytes without a newline are dropped and the flag is set; later chunks of that line may be
    // dropped again before its newline comes.
    if (m_pending.size() > kMaxLine) {
        m_pending.clear();
        m_skipping = true;
    }
    m_input->setEnabled(true);
}

void DriveChannel::answer(const QStringList& lines) {
    for (const QString& line : lines) {
        const QByteArray bytes = line.toUtf8() + '\n';
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    }
    // Flushed after each answer so the driver, reading a pipe, gets it at once rather than when
    // the buffer fills.
    std::fflush(stdout);
}

QStringList DriveChannel::run(MyApp& app, const QString& line) {
    // Example: "edit 2 3 a  b" gives the command edit and the words 2, 3, a and b, while rest
    // keeps "2 3 a  b" with its double space for type and edit.
    const QString command = line.section(u' ', 0, 0);
    const QString rest = line.section(u' ', 1);
    const QStringList words = rest.split(u' ', Qt::SkipEmptyParts);

    if (command == QLatin1String("answer")) {
        static const QHash<QString, Dialogs::Button> answers{{QStringLiteral("take"), Dialogs::Button::Action},
                                                             {QStringLiteral("yes"), Dialogs::Button::Action},
                                                             {QStringLiteral("no"), Dialogs::Button::Alternate},
                                                             {QStringLiteral("cancel"), Dialogs::Button::Cancel}};
        // The whole rest is compared, so an extra word or a trailing space is refused.
        if (!answers.contains(rest))
            return error(QStringLiteral("answer take, yes, no or cancel"));
        return m_dialogs.queue(answers.value(rest)) ? ok() : error(QStringLiteral("too many answers wait"));
    }
    if (command == QLatin1String("said")) {
        QStringList out = m_dialogs.takeSaid();
        out.append(QStringLiteral("end"));
        return out;
    }
    // answer, said and quit come before the window check because they need no window.
    if (command == QLatin1String("quit"))
        return app.doquit() ? ok() : error(QStringLiteral("a window stays open"));

    Window1* window = app.frontWindow();
    if (!window)
        return error(QStringLiteral("no window"));
    RundownDocument& doc = window->document();
    const StyleGrid& grid = doc.rundown();
    // ROW and COL: the first two words, a cell of the rundown.
    const auto cellArgs = [&]() -> std::optional<QPoint> {
        const std::optional<int> row = words.size() >= 2 ? number(words[0], grid.Rows()) : std::nullopt;
        const std::optional<int> column = words.size() >= 2 ? number(words[1], grid.Cols()) : std::nullopt;
        if (!row || !column)
            return std::nullopt;
        // QPoint holds the column as x and the row as y, the order the grid's calls take.
        return QPoint(*column, *row);
    };
    const QString noCell =
        QStringLiteral("give a row from 1 to %1 and a column from 1 to %2").arg(grid.Rows()).arg(grid.Cols());

    if (command == QLatin1String("open") || command == QLatin1String("edit")) {
        const std::optional<QPoint> cell = cellArgs();
        if (!cell)
            return error(noCell);
        QStringList opened = openEditor(*window, cell->y(), cell->x());
        // open stops once the editor is up; edit also stops here when the open failed.
        if (command == QLatin1String("open") || opened != ok())
            return opened;
        // The text after ROW and COL, spaces and all, replaces the cell's.
        press(editorWidget(*window), Qt::Key_A, Qt::ControlModifier, QString());
        // The typing result is not checked; the commit reports whether the text was taken.
        typeKeys(*window, line.section(u' ', 3));
        return commitEditor(*window);
    }
    if (command == QLatin1String("type"))
        return typeKeys(*window, rest);
    if (command == QLatin1String("commit"))
        return commitEditor(*window);
    if (command == QLatin1String("cancel"))
        return cancelEditor(*window);
    if (command == QLatin1String("select")) {
        const std::optional<QPoint> cell = cellArgs();
        if (!cell)
            return error(noCell);
        doc.rundown().Selection().Set(cell->x(), cell->y());
        return ok();
    }
    if (command == QLatin1String("action"))
        return trigger(*window, rest);
    if (command == QLatin1String("add") || command == QLatin1String("delete")) {
        const bool adding = command == QLatin1String("add");
        // add without a row uses the current selection; delete always needs exactly one row, which
        // is first selected in the slug column.
        if (!words.isEmpty() || !adding) {
            const std::optional<int> row = words.size() == 1 ? number(words[0], grid.Rows()) : std::nullopt;
            if (!row)
                return error(QStringLiteral("give a row from 1 to %1").arg(grid.Rows()));
            doc.rundown().Selection().Set(RundownColumns::Slug, *row);
        }
        return trigger(*window, adding ? QStringLiteral("Menuaddrow") : QStringLiteral("MenuDeleteRow"));
    }
    if (command == QLatin1String("rows"))
        return rows(*window);
    if (command == QLatin1String("conflicts"))
        return conflicts(*window);
    ServerLink* link = ServerCommands::linkOf(doc);
    if (command == QLatin1String("revision") || command == QLatin1String("online")) {
        if (!link)
            return error(QStringLiteral("not a server rundown"));
        if (command == QLatin1String("revision"))
            return ok(QString::number(link->revision()));
        return ok(link->online() ? QStringLiteral("online") : QStringLiteral("offline"));
    }
    return error(QStringLiteral("unknown command \"%1\"").arg(command));
}

QWidget* DriveChannel::editorWidget(Window1& window) {
    // For the writer popup the key events go to its line edit when it has one, else to the popup
    // itself; every other editor is the window's edit field.
    if (window.document().session().isOpen(EditRules::Editor::WriterPopup))
        return window.writerpop()->lineEdit() ? static_cast<QWidget*>(window.writerpop()->lineEdit())
                                              : window.writerpop();
    return window.myeditfield();
}

// The view's own request, as F2 on the selected cell makes it: the window decides the editor.
QStringList DriveChannel::openEditor(Window1& window, int row, int column) {
    RundownDocument& doc = window.document();
    doc.rundown().Selection().Set(column, row);
    window.rundownView()->EditCell(column, row);
    // Success is judged by the session afterwards: an editor must be open on exactly this cell.
    if (!doc.session().isOpen() || doc.session().cell() != QPoint(column, row))
        return error(QStringLiteral("no editor opened on row %1 column %2").arg(row).arg(column));
    return ok();
}

QStringList DriveChannel::typeKeys(Window1& window, const QString& text) {
    if (!window.document().session().isOpen())
        return error(QStringLiteral("no editor is open"));
    QWidget* target = editorWidget(window);
    for (const QChar c : text) {
        // Each character is one press and release carrying the character as its text.
        press(target, keyFor(c), Qt::NoModifier, QString(c));
        // A key may end the edit (a Time filter commits on some).
        if (!window.document().session().isOpen())
            break;
    }
    return ok();
}

QStringList DriveChannel::commitEditor(Window1& window) {
    EditingSession& session = window.document().session();
    if (!session.isOpen())
        return error(QStringLiteral("no editor is open"));
    if (session.isOpen(EditRules::Editor::WriterPopup)) {
        // The writer popup commits through its own call rather than a Return key.
        window.writerpop()->setrdcell();
        return ok();
    }
    const QPoint cell = session.cell();
    press(window.myeditfield(), Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    // Still open on the same cell means Return was refused; an editor that moved on to another
    // cell counts as a commit.
    if (session.isOpen() && session.cell() == cell)
        return error(QStringLiteral("the text was refused; the editor stays open"));
    return ok();
}

QStringList DriveChannel::cancelEditor(Window1& window) {
    EditingSession& session = window.document().session();
    if (!session.isOpen())
        return error(QStringLiteral("no editor is open"));
    if (session.isOpen(EditRules::Editor::WriterPopup))
        window.writerpop()->cancelEdit();
    else
        press(window.myeditfield(), Qt::Key_Escape, Qt::NoModifier, QString());
    return ok();
}

// A menu item as a person picks it: its state is brought up to date as opening the menu would.
QStringList DriveChannel::trigger(Window1& window, const QString& name) {
    // Only a WindowCommands that is a direct child of the window is used.
    auto* commands = window.findChild<WindowCommands*>(QString(), Qt::FindDirectChildrenOnly);
    if (!commands)
        return error(QStringLiteral("no menus"));
    commands->refreshMenus();
    QAction* action = commands->action(name);
    if (!action)
        return error(QStringLiteral("no menu item \"%1\"").arg(name));
    // A disabled item is refused rather than triggered, as a person could not pick it.
    if (!action->isEnabled())
        return error(QStringLiteral("\"%1\" is disabled").arg(name));
    action->trigger();
    return ok();
}

QStringList DriveChannel::rows(Window1& window) {
    const StyleGrid& grid = window.document().rundown();
    QStringList out;
    for (int y = 1; y <= grid.Rows(); ++y) {
        QStringList cells;
        // Cells are numbered from 1; each row becomes one line with its cells separated by tabs.
        for (int x = 1; x <= grid.Cols(); ++x)
            cells.append(oneLine(grid.CellText(x, y)));
        out.append(cells.join(u'\t'));
    }
    out.append(QStringLiteral("end"));
    return out;
}

// One line a copy: its kind, the row as the person knows it, the column (0 for the whole row), and the
// text kept.
QStringList DriveChannel::conflicts(Window1& window) {
    QStringList out;
    if (ServerLink* link = ServerCommands::linkOf(window.document())) {
        for (const ConflictCopy& copy : link->conflicts().all()) {
            const QString kind =
                copy.kind == ConflictCopy::Kind::TakenOver ? QStringLiteral("taken") : QStringLiteral("conflict");
            // Example: column 2 answers mine[1]; column 0, or a column past the row's texts, joins
            // them all with " | ".
            const QString mine = copy.column > 0 && copy.column <= copy.mine.size()
                                     ? copy.mine[copy.column - 1]
                                     : copy.mine.join(QStringLiteral(" | "));
            out.append(
                QStringList{kind, oneLine(copy.rowLabel), QString::number(copy.column), oneLine(mine)}.join(u'\t'));
        }
    }
    out.append(QStringLiteral("end"));
    return out;
}
