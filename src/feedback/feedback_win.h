#pragma once

#include "feedback/FeedbackForm.h"

#include <QPointer>
#include <QWidget>

#include <chrono>

class Dialogs;
class EasyPrefs;
class QLineEdit;
class QNetworkAccessManager;
class QNetworkReply;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

// The feedback window: a name, e-mail, phone and comment posted to the maker's feedback service.
// The application keeps at most one (in a QPointer, with WA_DeleteOnClose set) and brings it forward
// with show(), raise() and activateWindow(). Closing it while a post is under way drops the post.
// The preference store and the dialogs must outlive it; messages go through the dialogs.
class feedback_win : public QWidget {
    Q_OBJECT
public:
    feedback_win(EasyPrefs& prefs, Dialogs& dialogs, QWidget* parent = nullptr);
    ~feedback_win() override;

    // Posts the form (the OK button). Does nothing while a post is already under way.
    void sendfeedback();
    bool isSending() const;

    // Text typed in the form and not yet sent (what ending the program would drop).
    bool hasUnsentText() const;
    // Before the program ends with the form open: true when nothing typed would be lost or the person
    // chose to discard it; otherwise the window comes forward and the caller keeps running.
    bool okToDiscard();

    // A post that makes no progress for this long counts as failed (30 s unless set).
    void setTransferTimeout(std::chrono::milliseconds timeout) { m_timeout = timeout; }
    // Where the form goes: the preference "FeedbackURL", else the build's service address, at /tinc.
    QUrl serviceUrl() const;
    // The form as it would be posted now.
    FeedbackForm form() const;

    QLineEdit* feedname() const { return m_feedname; }
    QLineEdit* feedemail() const { return m_feedemail; }
    QLineEdit* feedphone() const { return m_feedphone; }
    QPlainTextEdit* feedcomment() const { return m_feedcomment; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }
    QProgressBar* ProgressWheel1() const { return m_progressWheel; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void replyFinished();
    void setSending(bool sending);
    void dropReply();

    EasyPrefs& m_prefs;
    Dialogs& m_dialogs;
    QLineEdit* m_feedname;
    QLineEdit* m_feedemail;
    QLineEdit* m_feedphone;
    QPlainTextEdit* m_feedcomment;
    QPushButton* m_ok;
    QPushButton* m_cancel;
    QProgressBar* m_progressWheel;
    QNetworkAccessManager* m_network;
    QPointer<QNetworkReply> m_reply;
    std::chrono::milliseconds m_timeout{std::chrono::seconds(30)};
};
