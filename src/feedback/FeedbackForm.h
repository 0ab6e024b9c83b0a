#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

#include <utility>

// What the feedback window posts, kept free of widgets and of the network so it can be checked on its
// own: the six form fields, their URL-encoded body, where they go and how the service's reply reads.
struct FeedbackForm {
    QString givenname; // who is writing from: application, version and platform
    QString name;
    QString email;
    QString phone;
    QString comment;

    // The service's fixed access key.
    static QString key() { return QStringLiteral("QmTz4RbK"); }

    // The six fields in the order they are posted.
    QList<std::pair<QString, QString>> fields() const;
    // application/x-www-form-urlencoded: every value is percent-encoded as UTF-8, so that "+", "&", "=",
    // line breaks and non-ASCII text arrive as typed (a space goes as %20, never as "+").
    QByteArray body() const;

    // "<application> <long version>" followed by this build's platform words, each after a space.
    static QString givenName(const QString& applicationName, const QString& longVersion);
    // The platform words of the build, chosen when it is compiled (" Linux" here).
    static QString platformWords();

    // The post goes to the path /tinc of the service address, whatever path the address carries.
    static QUrl postUrl(const QString& serviceAddress);
    // Whether a reply body carries the service's confirmation.
    static bool isConfirmation(const QByteArray& replyBody);
};
