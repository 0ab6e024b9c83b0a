/*
 * Each data row gives the connection form's fields and the exact text fromFields must build. The
 * test then checks that the driver accepts that text, that fieldsOf reads every field back except
 * the password, and that describe never shows it.
 */
#include "server/ConnInfo.h"

#include <QTest>

Q_DECLARE_METATYPE(ConnInfo::Fields)

// The connection form's fields become the words libpq reads, and come back from them without the
// password, which is never kept.
class TstConnInfo : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void formFieldsRoundTrip_data();
    void formFieldsRoundTrip();
};

void TstConnInfo::formFieldsRoundTrip_data() {
    QTest::addColumn<ConnInfo::Fields>("fields");
    QTest::addColumn<QString>("words");
    QTest::newRow("all")
        << ConnInfo::Fields{"db.example", "5433", "news", "ann", "require", "s3cret"}
        << "host='db.example' port='5433' dbname='news' user='ann' sslmode='require' password='s3cret'";
    // Fields left empty are dropped entirely instead of written as empty values.
    QTest::newRow("empty ones left to libpq") << ConnInfo::Fields{"", "", "news", "", "", ""} << "dbname='news'";
    // Inside single quotes a quote becomes \' and a backslash becomes \\, so o'hara is written
    // o\'hara; the host's outer spaces are trimmed.
    QTest::newRow("quotes, spaces, backslashes")
        << ConnInfo::Fields{" /run/pg ", "", "evening news", "o'hara", "prefer", "a b\\'c"}
        << "host='/run/pg' dbname='evening news' user='o\\'hara' sslmode='prefer' password='a b\\\\\\'c'";
}

void TstConnInfo::formFieldsRoundTrip() {
    QFETCH(ConnInfo::Fields, fields);
    QFETCH(QString, words);
    const QString conninfo = ConnInfo::fromFields(fields);
    QCOMPARE(conninfo, words);
    QString options, error;
    QVERIFY2(ConnInfo::driverOptions(conninfo, &options, &error), qPrintable(error));

    const ConnInfo::Fields back = ConnInfo::fieldsOf(conninfo);
    QCOMPARE(back.host, fields.host.trimmed());
    QCOMPARE(back.port, fields.port);
    QCOMPARE(back.database, fields.database);
    QCOMPARE(back.user, fields.user);
    QCOMPARE(back.sslmode, fields.sslmode);
    QVERIFY(back.password.isEmpty());
    QVERIFY(!ConnInfo::describe(conninfo).contains(QStringLiteral("password")));
}

QTEST_GUILESS_MAIN(TstConnInfo)
#include "tst_conninfo.moc"
