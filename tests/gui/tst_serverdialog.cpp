#include "ui/server/PasswordStore.h"
#include "ui/server/ServerDialog.h"

#include <QCheckBox>
#include <QHash>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

// A keyring in memory. It answers a read on the next turn of the event loop, as the real one answers
// later; a failing one answers nothing, as when no keyring service runs.
class FakePasswords : public PasswordStore {
public:
    QHash<QString, QString> kept;
    bool fails = false;

    void read(const QString& key, QObject* context, ReadDone done) override {
        std::optional<QString> answer;
        if (!fails && kept.contains(key))
            answer = kept.value(key);
        QTimer::singleShot(0, context, [done = std::move(done), answer] { done(answer); });
    }
    void write(const QString& key, const QString& password) override {
        if (!fails)
            kept.insert(key, password);
    }
    void remove(const QString& key) override { kept.remove(key); }
};

// The connection dialog with a keyring: a password remembered is offered, one typed is remembered only
// when asked, and a keyring that fails leaves the password to libpq's own files.
class TstServerDialog : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void aRememberedPasswordIsOffered();
    void rememberingIsAsked_data();
    void rememberingIsAsked();
    void aFailingKeyringFallsBack();
    void okWaitsForTheKeyringOfTheConnectionShown();

private:
    static ConnInfo::Fields annOnNews() { return {"db.example", "", "news", "ann", "require", ""}; }
    static QString annKey() { return PasswordStore::keyFor(annOnNews()); }
    static QLineEdit* password(ServerDialog& d) { return d.findChild<QLineEdit*>(QStringLiteral("password")); }
    static QCheckBox* remember(ServerDialog& d) { return d.findChild<QCheckBox*>(QStringLiteral("rememberPassword")); }
};

void TstServerDialog::aRememberedPasswordIsOffered() {
    FakePasswords keyring;
    keyring.kept.insert(annKey(), QStringLiteral("s3cret"));
    // Another user of the same database has a password of their own.
    ConnInfo::Fields bob = annOnNews();
    bob.user = QStringLiteral("bob");
    keyring.kept.insert(PasswordStore::keyFor(bob), QStringLiteral("bobs"));

    ServerDialog dialog(ServerDialog::Mode::Open, annOnNews(), QString(), nullptr, &keyring);
    QVERIFY(!remember(dialog)->isChecked());
    QTRY_COMPARE(password(dialog)->text(), QStringLiteral("s3cret"));
    QVERIFY(remember(dialog)->isChecked());
    QVERIFY(dialog.conninfo().contains(QStringLiteral("password='s3cret'")));
    QVERIFY(!dialog.conninfoToKeep().contains(QStringLiteral("s3cret")));
}

void TstServerDialog::rememberingIsAsked_data() {
    QTest::addColumn<QString>("before"); // in the keyring when the dialog opens
    QTest::addColumn<QString>("typed");  // typed over what was offered
    QTest::addColumn<bool>("ticked");    // "Remember" ticked at OK
    QTest::addColumn<QString>("after");  // in the keyring after OK
    QTest::newRow("not asked: nothing kept") << QString() << "typed" << false << QString();
    QTest::newRow("asked: kept") << QString() << "typed" << true << "typed";
    QTest::newRow("a new password replaces the kept one") << "old"
                                                          << "new" << true << "new";
    QTest::newRow("unticked: forgotten") << "old" << QString() << false << QString();
    QTest::newRow("ticked without a password: nothing kept") << QString() << QString() << true << QString();
}

void TstServerDialog::rememberingIsAsked() {
    QFETCH(QString, before);
    QFETCH(QString, typed);
    QFETCH(bool, ticked);
    QFETCH(QString, after);
    FakePasswords keyring;
    if (!before.isEmpty())
        keyring.kept.insert(annKey(), before);
    ServerDialog dialog(ServerDialog::Mode::Save, annOnNews(), QStringLiteral("Six"), nullptr, &keyring);
    QSignalSpy answered(&dialog, &ServerDialog::passwordLookedUp);
    QVERIFY(answered.wait(2000));
    if (!typed.isEmpty())
        password(dialog)->setText(typed);
    remember(dialog)->setChecked(ticked);
    dialog.accept();
    QCOMPARE(keyring.kept.value(annKey()), after);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
}

void TstServerDialog::aFailingKeyringFallsBack() {
    FakePasswords keyring;
    keyring.fails = true;
    keyring.kept.insert(annKey(), QStringLiteral("s3cret"));
    ServerDialog dialog(ServerDialog::Mode::Save, annOnNews(), QStringLiteral("Six"), nullptr, &keyring);
    QSignalSpy answered(&dialog, &ServerDialog::passwordLookedUp);
    QVERIFY(answered.wait(2000));
    // Nothing offered and nothing said: libpq reads its password file for a connection without one.
    QVERIFY(password(dialog)->text().isEmpty());
    QVERIFY(!remember(dialog)->isChecked());
    QVERIFY(!dialog.conninfo().contains(QStringLiteral("password")));
    // What the person types is used.
    password(dialog)->setText(QStringLiteral("typed"));
    remember(dialog)->setChecked(true);
    dialog.accept();
    QVERIFY(dialog.conninfo().contains(QStringLiteral("password='typed'")));
}

// OK straight after opening (the keyring has not answered yet) takes the password once it has; an
// answer for a connection the person has changed meanwhile is not used.
void TstServerDialog::okWaitsForTheKeyringOfTheConnectionShown() {
    FakePasswords keyring;
    keyring.kept.insert(annKey(), QStringLiteral("s3cret"));
    {
        ServerDialog dialog(ServerDialog::Mode::Save, annOnNews(), QStringLiteral("Six"), nullptr, &keyring);
        dialog.accept();
        QVERIFY(dialog.conninfo().contains(QStringLiteral("password='s3cret'")));
    }
    ServerDialog dialog(ServerDialog::Mode::Save, annOnNews(), QStringLiteral("Six"), nullptr, &keyring);
    dialog.findChild<QLineEdit*>(QStringLiteral("user"))->setText(QStringLiteral("cy"));
    dialog.accept();
    QVERIFY(password(dialog)->text().isEmpty());
    QVERIFY(!dialog.conninfo().contains(QStringLiteral("password")));
}

QTEST_MAIN(TstServerDialog)
#include "tst_serverdialog.moc"
