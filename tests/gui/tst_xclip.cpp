#include "model/RundownDocument.h"
#include "support/AppFixture.h"
#include "support/TestSupport.h"
#include "ui/PrintDialogs.h"
#include "ui/app/MyApp.h"
#include "ui/window/Window1.h"
#include "ui/window/WindowCommands.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace C = RundownColumns;

// The clipboard with a real selection owner: under an X server of its own, xclip reads what the window
// copies, and what xclip offers the window pastes. Skipped only when no X server can be started.
class TstXclip : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void xclipReadsWhatWeCopy();
    void wePasteWhatXclipOffers();
};

namespace {

pid_t g_server = 0;
bool g_display = false;

// Starts Xvfb on a display number it picks itself (-displayfd), waiting at most a few seconds.
bool startServer() {
    if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
        return false;
    int fds[2];
    if (pipe(fds) != 0)
        return false;
    const pid_t pid = fork();
    if (pid < 0)
        return false;
    if (pid == 0) {
        close(fds[0]);
        const int null = open("/dev/null", O_RDWR);
        dup2(null, 1);
        dup2(null, 2);
        const QByteArray fd = QByteArray::number(fds[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.constData(), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
               static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    g_server = pid;
    // The number arrives once the server listens; a server that dies closes the pipe first.
    fcntl(fds[0], F_SETFL, O_NONBLOCK);
    QByteArray number;
    for (int i = 0; i < 100 && !number.endsWith('\n'); ++i) {
        char buffer[16];
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n > 0)
            number.append(buffer, n);
        else if (n == 0)
            break;
        else
            usleep(50 * 1000);
    }
    close(fds[0]);
    if (!number.endsWith('\n')) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        g_server = 0;
        return false;
    }
    qputenv("DISPLAY", ":" + number.trimmed());
    return true;
}

void stopServer() {
    if (g_server > 0) {
        kill(g_server, SIGTERM);
        waitpid(g_server, nullptr, 0);
        g_server = 0;
    }
}

// Runs xclip to its end while this program keeps serving the selection; at most ten seconds.
bool runXclip(const QStringList& args, QByteArray* out, const QByteArray& in = QByteArray()) {
    QProcess xclip;
    xclip.start(QStringLiteral("xclip"), args);
    if (!xclip.waitForStarted(5000))
        return false;
    if (!in.isNull()) {
        xclip.write(in);
        xclip.closeWriteChannel();
    }
    QElapsedTimer clock;
    clock.start();
    while (xclip.state() != QProcess::NotRunning && clock.elapsed() < 10000)
        QTest::qWait(20);
    if (xclip.state() != QProcess::NotRunning) {
        xclip.kill();
        xclip.waitForFinished(1000);
        return false;
    }
    if (out)
        *out = xclip.readAllStandardOutput();
    return xclip.exitStatus() == QProcess::NormalExit && xclip.exitCode() == 0;
}

} // namespace

void TstXclip::initTestCase() {
    if (!g_display)
        QSKIP("no X server could be started here");
    if (QStandardPaths::findExecutable(QStringLiteral("xclip")).isEmpty())
        QSKIP("xclip is not installed (scripts/install-deps.sh installs it)");
}

void TstXclip::xclipReadsWhatWeCopy() {
    AppFixture f;
    addRowsAsRead(f.doc(), {"A1|Top story|n|w|Ann|VO|||1:30|||", "A2|Weather, \"live\"|||||||0:45|||"});
    f.doc().additup(1);
    f.doc().rundown().Selection().Set(C::Slug, 1);
    f.doc().rundown().Selection().extendTo(C::Slug, 2);
    f.trigger("EditCopy");
    QByteArray text;
    QVERIFY(runXclip({"-o", "-selection", "clipboard", "-t", "text/plain"}, &text));
    QCOMPARE(QString::fromUtf8(text), QStringLiteral("A1\tTop story\tn\tw\tAnn\tVO\t\t\t1:30\t\t\t\n"
                                                     "A2\t\"Weather, \"\"live\"\"\"\t\t\t\t\t\t\t0:45\t\t\t\n"));
    QByteArray html;
    QVERIFY(runXclip({"-o", "-selection", "clipboard", "-t", "text/html"}, &html));
    QVERIFY(html.contains("<td>Top story</td>"));

    // One cell: its text alone.
    f.doc().rundown().Selection().Set(C::Time, 2);
    f.trigger("EditCopy");
    QVERIFY(runXclip({"-o", "-selection", "clipboard", "-t", "text/plain"}, &text));
    QCOMPARE(text, QByteArray("0:45"));
}

void TstXclip::wePasteWhatXclipOffers() {
    AppFixture f;
    addRowsAsRead(f.doc(), {"A1|Top story|||||||1:00|||"});
    f.doc().additup(1);
    f.doc().rundown().Selection().Set(C::Slug, 1);
    // xclip keeps offering the text from the background until another program takes the clipboard.
    const QByteArray sheet = "Slug\tTime\nFrom the sheet\t2:00\nAnother\t0:30\n";
    QVERIFY(runXclip({"-i", "-selection", "clipboard"}, nullptr, sheet));
    QTRY_COMPARE_WITH_TIMEOUT(QGuiApplication::clipboard()->text(), QString::fromUtf8(sheet), 5000);
    f.trigger("EditPaste");
    const StyleGrid& grid = f.doc().rundown();
    QCOMPARE(grid.Rows(), 3);
    QCOMPARE(grid.CellText(C::Slug, 2), QStringLiteral("From the sheet"));
    QCOMPARE(grid.CellText(C::Slug, 3), QStringLiteral("Another"));
    QCOMPARE(f.doc().TotalTime(), QStringLiteral("3:30"));
}

int main(int argc, char** argv) {
    g_display = startServer();
    // The window works on the X server started here; with none, the tests skip.
    qputenv("QT_QPA_PLATFORM", g_display ? "xcb" : "offscreen");
    int result = 0;
    {
        QApplication app(argc, argv);
        TstXclip test;
        result = QTest::qExec(&test, argc, argv);
    }
    stopServer();
    return result;
}

#include "tst_xclip.moc"
