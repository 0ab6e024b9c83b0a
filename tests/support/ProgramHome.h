#pragma once

#include <QDir>
#include <QFile>
#include <QList>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

// A home of its own for the real program (KESTREL_APP_PATH) in process tests: settings, data and
// runtime folders, so it is the only instance there, offscreen. The programs it launched are killed
// when it goes.
struct ProgramHome {
    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    QList<QProcess*> started;

    // talkToIt: this test process also uses the program's runtime folder, so that it reaches the
    // program's socket as a later launch does (put back when the home goes).
    explicit ProgramHome(bool talkToIt = false) {
        const QString runtime = home.filePath(QStringLiteral("run"));
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QDir().mkpath(home.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        env.insert(QStringLiteral("HOME"), home.path());
        if (talkToIt) {
            m_oldRuntime = qgetenv("XDG_RUNTIME_DIR");
            m_talking = true;
            qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
        }
    }
    ~ProgramHome() {
        for (QProcess* p : started) {
            p->kill();
            p->waitForFinished(5000);
            delete p;
        }
        if (m_talking)
            qputenv("XDG_RUNTIME_DIR", m_oldRuntime);
    }
    ProgramHome(const ProgramHome&) = delete;
    ProgramHome& operator=(const ProgramHome&) = delete;

    QString prefsFile() const { return home.filePath(QStringLiteral("config/KestrelRundownprefs")); }
    // Where the program keeps its recovery copies: the data folder of "Kestrel" / "Kestrel Rundown".
    QString recoveryFolder() const { return home.filePath(QStringLiteral("data/Kestrel/Kestrel Rundown/recovery")); }

    // Starts the program with these arguments; the home owns the process.
    QProcess* launch(const QStringList& args) {
        auto* p = new QProcess;
        p->setProcessEnvironment(env);
        p->setProgram(QStringLiteral(KESTREL_APP_PATH));
        p->setArguments(args);
        p->start();
        started.append(p);
        return p;
    }

private:
    QByteArray m_oldRuntime;
    bool m_talking = false;
};
