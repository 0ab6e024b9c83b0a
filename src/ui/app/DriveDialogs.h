#pragma once

#include "seams/Dialogs.h"

#include <QList>
#include <QStringList>

#include <utility>

// The message boxes of a driven program (--drive): a question takes the answer the driver gave
// beforehand, or Cancel when none is left; what was asked or told is kept for the driver to read. No
// chooser opens. Both lists are bounded, so a driver that never reads them costs little.
class DriveDialogs : public Dialogs {
public:
    static constexpr int kMaxKept = 64;

    // False when kMaxKept answers wait already.
    bool queue(Button answer) {
        if (m_answers.size() >= kMaxKept)
            return false;
        m_answers.append(answer);
        return true;
    }
    // What was asked or told since the last call, oldest first.
    QStringList takeSaid() { return std::exchange(m_said, {}); }

    Button ask(const QString& message, const QString& explanation, const QString&, const QString&,
               const QString&) override {
        keep(QStringLiteral("asked"), message, explanation);
        return m_answers.isEmpty() ? Button::Cancel : m_answers.takeFirst();
    }
    void inform(const QString& message, const QString& explanation) override {
        keep(QStringLiteral("told"), message, explanation);
    }
    QString chooseOpenFile(const QString&, const QStringList&) override { return QString(); }
    QString chooseSaveFile(const QString&, const QStringList&, const QString&) override { return QString(); }

private:
    void keep(const QString& kind, const QString& message, const QString& explanation) {
        if (m_said.size() >= kMaxKept)
            m_said.removeFirst();
        QString line = kind + u' ' + message;
        if (!explanation.isEmpty())
            line += QStringLiteral(" (") + explanation + u')';
        // One line each: the driver reads line by line.
        m_said.append(line.replace(u'\n', u' '));
    }

    QList<Button> m_answers;
    QStringList m_said;
};
