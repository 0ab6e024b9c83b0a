/*
 * A main window whose central widget is a read-only, word-wrapped plain-text view of the help
 * resource. It closes on Escape or the close key and deletes itself when closed. helpText() reads
 * the resource again on every call.
 */
#include "ui/dialogs/QuickHelpWin.h"

#include "ui/Resources.h"
#include "ui/dialogs/DialogParts.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QTextDocument>

QuickHelpWin::QuickHelpWin(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("QuickHelpWin"));
    setWindowTitle(QStringLiteral("Quick Help"));
    setAttribute(Qt::WA_DeleteOnClose);
    closeOnEscape(this);
    resize(427, 406);

    m_text = new QPlainTextEdit(this);
    m_text->setAccessibleName(QStringLiteral("Help text"));
    m_text->setObjectName(QStringLiteral("helpText"));
    m_text->setReadOnly(true);
    m_text->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_text->setPlainText(helpText());
    m_text->document()->setDocumentMargin(8);
    setCentralWidget(m_text);
}

QString QuickHelpWin::helpText() {
    Resources::ensure();
    QFile file(QStringLiteral(":/QuickHelp.txt"));
    // A resource that cannot be opened gives an empty help text rather than an error.
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QString text = QString::fromUtf8(file.readAll());
    if (text.endsWith(u'\n'))
        text.chop(1); // a text file's last line end ends its last line; it adds no empty line
    return text;
}
