/*
 * A window that collects a name, e-mail, phone and comment and posts them, URL-encoded through
 * FeedbackForm, to the feedback service. sendfeedback starts at most one post and holds its reply
 * in m_reply. replyFinished and dropReply clear m_reply before anything else, so isSending and a
 * second click see the post as ended. setSending keeps the busy bar and the OK button in step.
 * Closing or destroying the window aborts an unfinished post without a message, and okToDiscard
 * asks before typed text is lost.
 */
#include "feedback/feedback_win.h"

#include "feedback/FeedbackForm.h"
#include "files/EasyPrefs.h"
#include "files/Settings.h"
#include "seams/Dialogs.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#ifndef KESTREL_FEEDBACK_URL
#error "KESTREL_FEEDBACK_URL (the feedback service's address) is set by the build"
#endif
#ifndef KESTREL_MAKER_URL
#error "KESTREL_MAKER_URL (the maker's web address) is set by the build"
#endif
#ifndef KESTREL_LONG_VERSION
#error "KESTREL_LONG_VERSION (the version text sent with feedback) is set by the build"
#endif

namespace {

// Only an answer from the service (of any HTTP status) is a reply; no connection, a timeout, a broken
// transfer or a garbled answer means the post failed.
bool postFailed(const QNetworkReply& reply) {
    // A reply with no HTTP status never got an answer from the service, whatever its error code.
    if (!reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid())
        return true;
    const int error = reply.error();
    // These two ranges are Qt's errors for HTTP 4xx and 5xx statuses. The service did answer, so
    // they are not failures here; the body then decides between confirmed and unsure.
    const bool httpStatusError =
        (error >= QNetworkReply::ContentAccessDenied && error <= QNetworkReply::UnknownContentError) ||
        (error >= QNetworkReply::InternalServerError && error <= QNetworkReply::UnknownServerError);
    // Any other error, such as a timeout or an aborted transfer, is a failure even when a status
    // was received.
    return error != QNetworkReply::NoError && !httpStatusError;
}

// A plain top-level widget is announced as a "filler"; the form is a window with its title.
QAccessibleInterface* announceAsWindow(const QString& className, QObject* object) {
    // Qt asks this factory for every object that needs an accessible interface. Returning null for
    // anything else leaves those objects to the default factories.
    if (className == QLatin1String("feedback_win") && object && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
    return nullptr;
}

} // namespace

feedback_win::feedback_win(EasyPrefs& prefs, Dialogs& dialogs, QWidget* parent)
    : QWidget(parent, Qt::Window), m_prefs(prefs), m_dialogs(dialogs) {
    setObjectName(QStringLiteral("feedback_win"));
    // A function-local static runs the installation once per process, however many windows are
    // built.
    static const bool announced = [] {
        QAccessible::installFactory(announceAsWindow);
        return true;
    }();
    Q_UNUSED(announced);
    setWindowTitle(QStringLiteral("About Kestrel"));

    auto* intro = new QLabel(
        QStringLiteral("Tell us what you think of Kestrel Rundown: what works for your show, what gets in the way, "
                       "what you would like it to do next. Your name, email and phone are optional; leave them if "
                       "you would like an answer."),
        this);
    intro->setWordWrap(true);

    m_feedname = new QLineEdit(this);
    m_feedname->setObjectName(QStringLiteral("feedname"));
    m_feedemail = new QLineEdit(this);
    m_feedemail->setObjectName(QStringLiteral("feedemail"));
    m_feedphone = new QLineEdit(this);
    m_feedphone->setObjectName(QStringLiteral("feedphone"));
    m_feedcomment = new QPlainTextEdit(this);
    m_feedcomment->setObjectName(QStringLiteral("feedcomment"));
    // Tab moves focus on to the next control instead of typing a TAB into the comment.
    m_feedcomment->setTabChangesFocus(true);

    auto* form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    form->addRow(QStringLiteral("Name:"), m_feedname);
    form->addRow(QStringLiteral("Email:"), m_feedemail);
    form->addRow(QStringLiteral("Phone:"), m_feedphone);
    form->addRow(QStringLiteral("Comment:"), m_feedcomment);

    // An indeterminate bar is the busy indicator: it only says "under way".
    m_progressWheel = new QProgressBar(this);
    m_progressWheel->setObjectName(QStringLiteral("ProgressWheel1"));
    // A range of 0 to 0 makes the bar indeterminate. It stays hidden until setSending shows it.
    m_progressWheel->setRange(0, 0);
    m_progressWheel->setTextVisible(false);
    m_progressWheel->setMaximumWidth(120);
    m_progressWheel->hide();

    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("OKButton"));
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("CancelButton"));
    connect(m_ok, &QPushButton::clicked, this, &feedback_win::sendfeedback);
    // Cancel and Escape both go through close(), so closeEvent drops any post that is still
    // running.
    connect(m_cancel, &QPushButton::clicked, this, &feedback_win::close);
    auto* escape = new QShortcut(QKeySequence::Cancel, this);
    connect(escape, &QShortcut::activated, this, &feedback_win::close);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_progressWheel);
    buttons->addStretch(1);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_ok);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addSpacing(6);
    layout->addLayout(form, 1);
    layout->addSpacing(6);
    layout->addLayout(buttons);
    resize(460, 380);

    // The manager is a child of the window and is deleted with it.
    m_network = new QNetworkAccessManager(this);
}

feedback_win::~feedback_win() {
    // The reply must not report into a half-destroyed window.
    dropReply();
}

QUrl feedback_win::serviceUrl() const {
    // A preference that is empty or holds only spaces falls back to the build's address.
    QString address = Settings::FeedbackURL.read(m_prefs).trimmed();
    if (address.isEmpty())
        address = QStringLiteral(KESTREL_FEEDBACK_URL);
    return FeedbackForm::postUrl(address);
}

FeedbackForm feedback_win::form() const {
    FeedbackForm f;
    f.givenname = FeedbackForm::givenName(QCoreApplication::applicationName(), QStringLiteral(KESTREL_LONG_VERSION));
    f.name = m_feedname->text();
    f.email = m_feedemail->text();
    f.phone = m_feedphone->text();
    f.comment = m_feedcomment->toPlainText();
    return f;
}

bool feedback_win::isSending() const {
    return !m_reply.isNull();
}

void feedback_win::sendfeedback() {
    if (m_reply)
        return; // one click, one message
    QNetworkRequest request(serviceUrl());
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
    // QNetworkRequest takes the timeout as an int of milliseconds. A post that stalls for that
    // long ends with an error, which postFailed counts as a failure.
    request.setTransferTimeout(int(m_timeout.count()));
    m_reply = m_network->post(request, form().body());
    // The connection is made with this window as context, so it ends when the window is destroyed.
    connect(m_reply, &QNetworkReply::finished, this, &feedback_win::replyFinished);
    setSending(true);
}

void feedback_win::replyFinished() {
    // m_reply is cleared first, so a click while the message boxes below are open can start a new
    // post. The reply is only scheduled for deletion; its status and body are still read here.
    QNetworkReply* reply = m_reply;
    if (!reply)
        return;
    m_reply = nullptr;
    reply->deleteLater();
    const bool failed = postFailed(*reply);
    const bool confirmed = !failed && FeedbackForm::isConfirmation(reply->readAll());
    setSending(false);

    // Three outcomes: no answer gives the error with the maker's address, an answer with the
    // confirmation gives thanks and closes, and any other answer, such as a 4xx page, gives the
    // unsure message.
    if (failed) {
        m_dialogs.inform(QStringLiteral("Error: Failed to submit feedback. If this occurs repeatedly you can also "
                                        "submit feedback at the Orrin website.") +
                         u' ' + QStringLiteral(KESTREL_MAKER_URL));
    } else if (confirmed) {
        // The message box runs its own event loop; the window may be gone when it returns.
        const QPointer<feedback_win> self(this);
        m_dialogs.inform(QStringLiteral("Thanks for the feedback!"));
        if (self)
            close();
    } else {
        m_dialogs.inform(QStringLiteral("Hmm... I am not sure your feedback was received."));
    }
}

void feedback_win::setSending(bool sending) {
    m_progressWheel->setVisible(sending);
    // Cancel stays enabled during a post, so the person can still abandon it.
    m_ok->setEnabled(!sending);
}

void feedback_win::dropReply() {
    // The reply is cleared and disconnected before abort, so any finished signal the abort emits
    // reaches no handler.
    if (QNetworkReply* reply = m_reply) {
        m_reply = nullptr;
        disconnect(reply, nullptr, this, nullptr);
        reply->abort();
        reply->deleteLater();
    }
}

bool feedback_win::hasUnsentText() const {
    // A field holding only whitespace does not count as unsent text.
    for (const QLineEdit* field : {m_feedname, m_feedemail, m_feedphone})
        if (!field->text().trimmed().isEmpty())
            return true;
    return !m_feedcomment->toPlainText().trimmed().isEmpty();
}

bool feedback_win::okToDiscard() {
    if (!hasUnsentText())
        return true;
    // The window is restored and brought forward so the question appears next to the text it is
    // about.
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
    // Keeping the text is the default: only the destructive button discards it.
    const Dialogs::Button answer =
        m_dialogs.ask(QStringLiteral("Discard the feedback you have not sent?"),
                      QStringLiteral("The text typed in the feedback form is lost when Kestrel Rundown quits."),
                      QStringLiteral("Keep Writing"), QStringLiteral("Discard"), QString());
    // Only the Discard button gives true. Any other answer keeps the text and returns focus to the
    // comment.
    if (answer == Dialogs::Button::Alternate)
        return true;
    m_feedcomment->setFocus();
    return false;
}

void feedback_win::closeEvent(QCloseEvent* event) {
    // Nobody is left to tell how a dropped post went, so it goes without a message.
    dropReply();
    // Resetting the bar and button means a window shown again starts idle.
    setSending(false);
    QWidget::closeEvent(event);
}
