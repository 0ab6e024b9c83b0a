/*
 * Tests the feedback window against a small HTTP service on 127.0.0.1. FeedbackFixture points the
 * FeedbackURL preference at the service before it builds the window, shows the window as the
 * application does, and lets a test type the four fields and click OK. LoopbackService reads each
 * request off its socket until headers and body are complete, records it, and then answers, holds
 * or hangs up as its public mode, status and replyBody say; tests set these before the click.
 * Results are read back from the recorded requests (decoded by decodeForm), from the messages the
 * scripted dialogs were given, and from the OK button and progress wheel through idle and busy.
 */
#include "feedback/FeedbackForm.h"
#include "feedback/feedback_win.h"
#include "support/TestSupport.h"

#include <QFormLayout>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <algorithm>
#include <utility>

using namespace std::chrono_literals;

namespace {

// The three outcomes the window reports; each test expects exactly one of them in the dialogs'
// informed list.
const QString kThanks = QStringLiteral("Thanks for the feedback!");
const QString kNotSure = QStringLiteral("Hmm... I am not sure your feedback was received.");
// The failure text ends with the maker's address, appended after the sentence's trailing space.
const QString kFailed =
    QStringLiteral("Error: Failed to submit feedback. If this occurs repeatedly you can also submit "
                   "feedback at the Orrin website. ") +
    QStringLiteral(KESTREL_MAKER_URL);
// Two spaces after "sent": replyDecidesTheOutcome shows that a reply with one space is not taken
// as a confirmation, while the same words in upper case are.
const QByteArray kConfirmation = "You have sent  the following message:";

// A feedback service on 127.0.0.1: it records each request (method, path, content type, body) and then
// answers with a status and body, holds the request unanswered, or hangs up.
class LoopbackService : public QObject {
public:
    // Answer replies at once; Hold keeps the socket in m_held until answerHeld; HangUp aborts it
    // right after the request is recorded.
    enum class Mode { Answer, Hold, HangUp };
    struct Request {
        QByteArray method, path, contentType, body;
    };

    Mode mode = Mode::Answer;
    int status = 200;
    QByteArray replyBody = "<html><body><p>" + kConfirmation + "</p></body></html>";
    // Appended only once a request's headers and its whole Content-Length body have arrived, in
    // arrival order.
    QList<Request> requests;
    // Counts the disconnected signals of accepted sockets, whichever side closed them.
    int disconnects = 0;

    LoopbackService() {
        // No port is given, so the system picks a free one; address reads it back with serverPort.
        if (!m_server.listen(QHostAddress::LocalHost))
            qFatal("cannot listen on 127.0.0.1");
        connect(&m_server, &QTcpServer::newConnection, this, &LoopbackService::accept);
    }
    ~LoopbackService() override {
        // Sockets still open report their end when the server deletes them, after this object's lists
        // are gone: nobody may hear it.
        for (QTcpSocket* s : m_server.findChildren<QTcpSocket*>())
            disconnect(s, nullptr, this, nullptr);
    }
    // The address as a preference would give it; the window posts to its /tinc, not to this path.
    QString address() const { return QStringLiteral("http://127.0.0.1:%1/ignored/path").arg(m_server.serverPort()); }

    // Answers every held request now.
    void answerHeld() {
        // std::exchange empties m_held before any answer, so the disconnected handler's removeOne
        // never edits the list this loop walks.
        for (QTcpSocket* s : std::exchange(m_held, {}))
            answer(s);
    }

private:
    void accept() {
        // One newConnection signal may stand for several pending sockets, so the loop drains them
        // all; the server is each socket's parent, which is how the destructor finds the ones
        // still open.
        while (QTcpSocket* s = m_server.nextPendingConnection()) {
            connect(s, &QTcpSocket::readyRead, this, [this, s] { read(s); });
            // Forgetting the socket's buffer and held entry here keeps read and answerHeld from
            // touching it once deleteLater has freed it.
            connect(s, &QTcpSocket::disconnected, this, [this, s] {
                ++disconnects;
                m_buffers.remove(s);
                m_held.removeOne(s);
                s->deleteLater();
            });
        }
    }

    // Bytes may arrive in pieces, so each readyRead appends to the socket's buffer, and parsing
    // waits until the blank line after the headers is there.
    void read(QTcpSocket* s) {
        QByteArray& buf = m_buffers[s];
        buf += s->readAll();
        const qsizetype headerEnd = buf.indexOf("\r\n\r\n");
        if (headerEnd < 0)
            return;
        const QList<QByteArray> lines = buf.left(headerEnd).split('\n');
        // Splitting on '\n' leaves "\r" at each line's end, which trimmed drops: "POST /tinc
        // HTTP/1.1" gives method POST and path /tinc.
        const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
        Request r{requestLine.value(0), requestLine.value(1), {}, {}};
        qsizetype length = 0;
        for (const QByteArray& line : lines.mid(1)) {
            const qsizetype colon = line.indexOf(':');
            // Header names are lowercased, so Content-Length matches in any letter case; without
            // it the length stays 0 and the body is empty.
            const QByteArray name = line.left(colon).trimmed().toLower();
            const QByteArray value = line.mid(colon + 1).trimmed();
            if (name == "content-length")
                length = value.toLongLong();
            else if (name == "content-type")
                r.contentType = value;
        }
        // The 4 is the "\r\n\r\n" itself: with headerEnd at 120 and a Content-Length of 40 the
        // request is whole at 164 bytes.
        if (buf.size() < headerEnd + 4 + length)
            return;
        r.body = buf.mid(headerEnd + 4, length);
        // Cleared so another request on the same connection starts on an empty buffer; any bytes
        // past the body are dropped with it.
        buf.clear();
        requests.append(r);
        switch (mode) {
        case Mode::Answer:
            answer(s);
            break;
        case Mode::Hold:
            m_held.append(s);
            break;
        case Mode::HangUp:
            s->abort();
            break;
        }
    }

    void answer(QTcpSocket* s) {
        // The reason phrase is arbitrary, so only the status and body can matter to the window;
        // Content-Length is the body's exact size.
        s->write("HTTP/1.1 " + QByteArray::number(status) + " Whatever\r\nContent-Type: text/html; charset=utf-8\r\n" +
                 "Content-Length: " + QByteArray::number(replyBody.size()) + "\r\nConnection: close\r\n\r\n" +
                 replyBody);
        s->disconnectFromHost();
    }

    QTcpServer m_server;
    // Partial request bytes per connection, kept until the request is complete or the socket
    // disconnects.
    QHash<QTcpSocket*, QByteArray> m_buffers;
    QList<QTcpSocket*> m_held;
};

// Form fields decoded as a web server decodes them ("+" is a space there, so a raw "+" would not survive).
QList<std::pair<QString, QString>> decodeForm(const QByteArray& body) {
    QList<std::pair<QString, QString>> out;
    const auto decode = [](QByteArray part) {
        // '+' becomes a space before percent-decoding, so an encoded "%2B" survives as a plus:
        // "a%2Bb+c" decodes to "a+b c".
        return QString::fromUtf8(QByteArray::fromPercentEncoding(part.replace('+', ' ')));
    };
    for (const QByteArray& pair : body.split('&')) {
        const qsizetype eq = pair.indexOf('=');
        // A pair without '=' gets a null value; with eq at -1, left keeps the whole pair as the
        // name.
        out.append({decode(pair.left(eq)), eq < 0 ? QString() : decode(pair.mid(eq + 1))});
    }
    return out;
}

// A feedback window as the application opens one (deleted on close), pointed at a loopback service.
struct FeedbackFixture {
    // Declaration order matters: the folder exists before prefs uses it, and the service is
    // listening before the constructor asks for its address.
    QTemporaryDir dir;
    EasyPrefs prefs{dir.path()};
    ScriptedDialogs dialogs;
    LoopbackService service;
    // Turns null when the window deletes itself on close, so tests can see the close and the
    // destructor deletes only a window that is still there.
    QPointer<feedback_win> window;

    FeedbackFixture() {
        // Set before the window is created, so its first post already goes to the loopback
        // service.
        prefs.SetPrefString(QStringLiteral("FeedbackURL"), service.address());
        window = new feedback_win(prefs, dialogs);
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->show();
    }
    ~FeedbackFixture() { delete window.data(); }

    void type(const QString& name, const QString& email, const QString& phone, const QString& comment) {
        window->feedname()->setText(name);
        window->feedemail()->setText(email);
        window->feedphone()->setText(phone);
        window->feedcomment()->setPlainText(comment);
    }
    void clickOK() { QTest::mouseClick(window->okButton(), Qt::LeftButton); }
    // Idle means OK enabled and the progress wheel hidden; busy is the exact opposite, so a window
    // caught between the two fails both.
    bool idle() const { return window->okButton()->isEnabled() && window->ProgressWheel1()->isHidden(); }
    bool busy() const { return !window->okButton()->isEnabled() && window->ProgressWheel1()->isVisible(); }
};

} // namespace

class TstFeedback : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void formArrivesAsTyped_data();
    void formArrivesAsTyped();
    void replyDecidesTheOutcome_data();
    void replyDecidesTheOutcome();
    void failedPostTellsTheMakersAddress_data();
    void failedPostTellsTheMakersAddress();
    void oneMessageAtATimeThenRetry();
    void closingDropsThePost_data();
    void closingDropsThePost();
    void serviceAddress();
    void looksOfTheWindow();
};

void TstFeedback::initTestCase() {
    // The application name is the first part of the givenname field that formArrivesAsTyped
    // expects.
    QCoreApplication::setApplicationName(QStringLiteral("Kestrel Rundown"));
}

void TstFeedback::formArrivesAsTyped_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("phone");
    QTest::addColumn<QString>("comment");
    QTest::newRow("plain") << "Ann Lee"
                           << "ann@example.org"
                           << "555 0100"
                           << "Good show";
    // Each value holds characters that form encoding must escape: '&', '=', '+', '%', ';',
    // newlines and non-ASCII letters.
    QTest::newRow("awkward") << "Zoë & Co"
                             << "a+b@example.org"
                             << "+1 (555) 0100"
                             << "1+1=2 & 50% off;\nsecond line\n  Ünïcödé 漢字 ✓";
    // Values shaped like extra fields; they must arrive as the values typed, not as new or
    // replaced fields.
    QTest::newRow("forged fields") << "x&key=forged"
                                   << "="
                                   << "&&"
                                   << "name=evil&comment=";
    QTest::newRow("empty") << ""
                           << ""
                           << ""
                           << "";
}

void TstFeedback::formArrivesAsTyped() {
    QFETCH(QString, name);
    QFETCH(QString, email);
    QFETCH(QString, phone);
    QFETCH(QString, comment);
    FeedbackFixture f;
    f.type(name, email, phone, comment);
    f.clickOK();
    // QTRY_COMPARE runs the event loop until the request has been recorded or the wait times out.
    QTRY_COMPARE(f.service.requests.size(), 1);

    const LoopbackService::Request& r = f.service.requests.first();
    QCOMPARE(r.method, QByteArray("POST"));
    QCOMPARE(r.path, QByteArray("/tinc"));
    QCOMPARE(r.contentType, QByteArray("application/x-www-form-urlencoded"));
#if defined(Q_OS_LINUX)
    const QString platform = QStringLiteral(" Linux");
#elif defined(Q_OS_WIN)
    const QString platform = QStringLiteral(" Win32");
#else
    // Elsewhere the expected platform words come from the form itself.
    const QString platform = FeedbackForm::platformWords();
#endif
    const QString givenname = QStringLiteral("Kestrel Rundown ") + QStringLiteral(KESTREL_LONG_VERSION) + platform;
    // Six fields, each once, in any order.
    auto received = decodeForm(r.body);
    // Sorting by name, then value, makes the order of the fields irrelevant; comparing the whole
    // list also proves that no field is missing or repeated.
    std::sort(received.begin(), received.end());
    QList<std::pair<QString, QString>> expected{{"comment", comment}, {"email", email}, {"givenname", givenname},
                                                {"key", "QmTz4RbK"},  {"name", name},   {"phone", phone}};
    QCOMPARE(received, expected);
    QTRY_COMPARE(f.dialogs.informed, QStringList{kThanks});
}

void TstFeedback::replyDecidesTheOutcome_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("message");
    // The outcome depends on the reply body alone: a body holding the confirmation, in any letter
    // case, earns the thanks even under status 500, and anything else, even 200 with no body, gets
    // the not-sure message.
    QTest::newRow("confirmed") << 200 << "<p>" + kConfirmation + "<br>Good show</p>" << kThanks;
    QTest::newRow("confirmed with an error status") << 500 << kConfirmation << kThanks;
    QTest::newRow("confirmed in other letter case") << 200 << kConfirmation.toUpper() << kThanks;
    QTest::newRow("one space after sent") << 200 << QByteArray("You have sent the following message:") << kNotSure;
    QTest::newRow("empty reply") << 200 << QByteArray() << kNotSure;
    QTest::newRow("not found") << 404 << QByteArray("<h1>Not Found</h1>") << kNotSure;
}

void TstFeedback::replyDecidesTheOutcome() {
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, message);
    FeedbackFixture f;
    f.service.status = status;
    f.service.replyBody = body;
    f.type("Ann", "", "", "Good show");
    f.clickOK();
    QTRY_COMPARE(f.dialogs.informed, QStringList{message});

    if (message == kThanks) {
        // Closed, and with WA_DeleteOnClose gone, as the application keeps it.
        QTRY_VERIFY(f.window.isNull());
    } else {
        // Still open with what was typed, and ready to send again.
        QVERIFY(f.window && f.window->isVisible());
        QCOMPARE(f.window->feedcomment()->toPlainText(), QStringLiteral("Good show"));
        QVERIFY(f.idle());
    }
    // However it ended, exactly one request was posted: nothing is resent on its own.
    QCOMPARE(f.service.requests.size(), 1);
}

void TstFeedback::failedPostTellsTheMakersAddress_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("nobody listening") << "refused";
    QTest::newRow("connection dropped") << "hang up";
    QTest::newRow("no answer within the timeout") << "timeout";
}

void TstFeedback::failedPostTellsTheMakersAddress() {
    QFETCH(QString, how);
    FeedbackFixture f;
    if (how == "refused") {
        // This server listens only to obtain a free port; it is destroyed at the end of this
        // block, so by the time of the click nobody listens there.
        QTcpServer gone;
        QVERIFY(gone.listen(QHostAddress::LocalHost));
        // No path is given: the window posts to /tinc on this host and port.
        f.prefs.SetPrefString("FeedbackURL", QStringLiteral("http://127.0.0.1:%1").arg(gone.serverPort()));
    } else if (how == "hang up") {
        f.service.mode = LoopbackService::Mode::HangUp;
    } else {
        f.service.mode = LoopbackService::Mode::Hold;
        // Shortened so that a held request ends in failure within the QTRY wait.
        f.window->setTransferTimeout(300ms);
    }
    f.clickOK();
    // Busy at once, before any event loop runs.
    QVERIFY(f.busy());
    QTRY_COMPARE(f.dialogs.informed, QStringList{kFailed});
    QVERIFY(f.window && f.window->isVisible());
    QVERIFY(f.idle());
}

void TstFeedback::oneMessageAtATimeThenRetry() {
    FeedbackFixture f;
    f.service.mode = LoopbackService::Mode::Hold;
    // Not a confirmation, so the held answer leads to the not-sure message.
    f.service.replyBody = "Sorry, try later";
    f.clickOK();
    QVERIFY(f.busy());
    QTRY_COMPARE(f.service.requests.size(), 1);
    f.clickOK(); // disabled: nothing happens
    // Calling the slot directly while a post is in flight sends nothing either: the request count
    // is still 1 after the answer.
    f.window->sendfeedback();
    QVERIFY(f.busy());

    f.service.answerHeld();
    // answerHeld replies on the held socket, which ends the first post.
    QTRY_COMPARE(f.dialogs.informed, QStringList{kNotSure});
    QVERIFY(f.idle());
    QCOMPARE(f.service.requests.size(), 1);

    // The user tries again, and this time the service confirms.
    f.service.mode = LoopbackService::Mode::Answer;
    f.service.replyBody = kConfirmation;
    f.clickOK();
    // informed keeps every message, so the second outcome follows the first.
    QTRY_COMPARE(f.dialogs.informed, (QStringList{kNotSure, kThanks}));
    QCOMPARE(f.service.requests.size(), 2);
    QTRY_VERIFY(f.window.isNull());
}

void TstFeedback::closingDropsThePost_data() {
    QTest::addColumn<bool>("deleteOnClose");
    QTest::newRow("deleted on close") << true;
    QTest::newRow("kept after close") << false;
}

void TstFeedback::closingDropsThePost() {
    QFETCH(bool, deleteOnClose);
    FeedbackFixture f;
    f.window->setAttribute(Qt::WA_DeleteOnClose, deleteOnClose);
    f.service.mode = LoopbackService::Mode::Hold;
    f.clickOK();
    QTRY_COMPARE(f.service.requests.size(), 1);
    // Cancel while the request is held unanswered.
    f.window->cancelButton()->click();

    // The connection goes at once (the 30 s timeout would keep it much longer) and nothing is told.
    QTRY_COMPARE(f.service.disconnects, 1);
    QTRY_COMPARE(f.window.isNull(), deleteOnClose);
    // Lets any late signal from the dropped transfer run before checking that no message was
    // given.
    QCoreApplication::processEvents();
    QCOMPARE(f.dialogs.informed, QStringList());
    if (f.window) {
        QVERIFY(!f.window->isSending());
        QVERIFY(f.idle());
    }
}

void TstFeedback::serviceAddress() {
    QTemporaryDir dir;
    EasyPrefs prefs(dir.path());
    ScriptedDialogs dialogs;
    feedback_win w(prefs, dialogs);
    // Personal data goes encrypted unless a preference says otherwise.
    QCOMPARE(w.serviceUrl().scheme(), QStringLiteral("https"));
    QCOMPARE(w.serviceUrl().path(), QStringLiteral("/tinc"));
    // The default host is the one the built-in feedback address names, while its path is replaced
    // by /tinc.
    QCOMPARE(w.serviceUrl().host(), QUrl(QStringLiteral(KESTREL_FEEDBACK_URL)).host());
    // Set after the window is built, under a lower-case name and with blanks around it, and still
    // read: only the scheme, host and port are kept, and the path and query give way to /tinc.
    prefs.SetPrefString(QStringLiteral("feedbackurl"), QStringLiteral(" http://127.0.0.1:8080/old/path?x=1 "));
    QCOMPARE(w.serviceUrl(), QUrl(QStringLiteral("http://127.0.0.1:8080/tinc")));
}

void TstFeedback::looksOfTheWindow() {
    QTemporaryDir dir;
    EasyPrefs prefs(dir.path());
    ScriptedDialogs dialogs;
    feedback_win w(prefs, dialogs);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(w.windowTitle(), QStringLiteral("About Kestrel"));

    // Object names and label texts of the form's rows, top to bottom.
    const QList<std::pair<QString, QString>> fields{
        {"feedname", "Name:"}, {"feedemail", "Email:"}, {"feedphone", "Phone:"}, {"feedcomment", "Comment:"}};
    auto* form = w.findChild<QFormLayout*>();
    QVERIFY(form);
    // A null QRect's bottom() is -1, so the first field passes the below-the-last check at any top
    // from 0.
    QRect above;
    for (const auto& [objectName, labelText] : fields) {
        auto* field = w.findChild<QWidget*>(objectName);
        QVERIFY2(field, qPrintable(objectName));
        auto* label = qobject_cast<QLabel*>(form->labelForField(field));
        QVERIFY(label);
        QCOMPARE(label->text(), labelText);
        // Labels left of their fields, rows top to bottom, all inside the window.
        QVERIFY(label->geometry().right() < field->geometry().left());
        QVERIFY(field->geometry().top() > above.bottom());
        QVERIFY(w.rect().contains(field->geometry()));
        above = field->geometry();
    }
    QVERIFY(w.ProgressWheel1()->isHidden());
    QCOMPARE(w.ProgressWheel1()->objectName(), QStringLiteral("ProgressWheel1"));
    QCOMPARE(w.okButton()->text(), QStringLiteral("OK"));
    QCOMPARE(w.cancelButton()->text(), QStringLiteral("Cancel"));
    // OK sits below the last form row.
    QVERIFY(w.okButton()->geometry().top() > above.bottom());

    // KESTREL_SHOT names a folder where the picture is kept for a person to look at.
    const QString out = qEnvironmentVariable("KESTREL_SHOT");
    // The second picture shows the sending state set by hand: the wheel shown and OK disabled.
    if (!out.isEmpty()) {
        w.feedname()->setText("Ann Lee");
        w.feedcomment()->setPlainText("The back times are a great help.\nCould the total show seconds?");
        w.grab().save(out + "/feedback.png");
        w.ProgressWheel1()->show();
        w.okButton()->setEnabled(false);
        w.grab().save(out + "/feedback-sending.png");
    }
}

QTEST_MAIN(TstFeedback)
#include "tst_feedback.moc"
