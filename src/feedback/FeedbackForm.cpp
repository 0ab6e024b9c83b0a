/*
 * Builds the feedback post from the form's values. fields() fixes the order of the six pairs, and
 * body() joins them as name=value with "&" between, percent-encoding each side. The static helpers
 * give the sender text, the post address and the check on the reply.
 */
#include "feedback/FeedbackForm.h"

#include <QtGlobal>

QList<std::pair<QString, QString>> FeedbackForm::fields() const {
    return {{QStringLiteral("givenname"), givenname}, {QStringLiteral("name"), name},
            {QStringLiteral("email"), email},         {QStringLiteral("phone"), phone},
            {QStringLiteral("comment"), comment},     {QStringLiteral("key"), key()}};
}

QByteArray FeedbackForm::body() const {
    QByteArray out;
    for (const auto& [field, value] : fields()) {
        // The separator goes before every pair but the first, so the body never starts or ends
        // with "&".
        if (!out.isEmpty())
            out += '&';
        out += QUrl::toPercentEncoding(field) + '=' + QUrl::toPercentEncoding(value);
    }
    return out;
}

QString FeedbackForm::givenName(const QString& applicationName, const QString& longVersion) {
    // platformWords supplies its own leading spaces: for example "App" and "1.2" on Linux give
    // "App 1.2 Linux".
    return applicationName + u' ' + longVersion + platformWords();
}

QString FeedbackForm::platformWords() {
    QString words;
#if defined(Q_OS_MACOS)
    // Every Mac build of ours is a Mach-O Cocoa program; the PowerPC word only for such a build.
    words += QStringLiteral(" MachO");
    words += QStringLiteral(" Cocoa");
#if defined(__ppc__) || defined(__ppc64__)
    words += QStringLiteral(" PPC");
#endif
#elif defined(Q_OS_WIN)
    words += QStringLiteral(" Win32");
#elif defined(Q_OS_LINUX)
    words += QStringLiteral(" Linux");
#endif
    return words;
}

QUrl FeedbackForm::postUrl(const QString& serviceAddress) {
    QUrl url(serviceAddress.trimmed());
    url.setPath(QStringLiteral("/tinc"));
    url.setQuery(QString());
    url.setFragment(QString());
    return url;
}

bool FeedbackForm::isConfirmation(const QByteArray& replyBody) {
    // Two spaces after "sent": that is how the service words it.
    return QString::fromUtf8(replyBody).contains(QStringLiteral("You have sent  the following message:"),
                                                 Qt::CaseInsensitive);
}
