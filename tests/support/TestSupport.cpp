/*
 * Implements the helpers declared in TestSupport.h: file reading and writing for test data, a DOM
 * lookup, dialogs that replay queued answers and record every prompt, and the fixtures that put a
 * RundownDocument on the test seams. SeamsFixture builds the temporary preferences folder and
 * points the globals at the scripted dialogs. DocFixture's constructor can then hand those to the
 * document, since C++ constructs the base before the derived part. addRowsAsRead styles rows as a
 * document reader does, and DocFixture's row helpers build on it.
 */
#include "support/TestSupport.h"

#include <QDomElement>
#include <QFile>

QByteArray readAll(const QString& path) {
    QFile f(path);
    // A placeholder instead of an empty array keeps an unreadable file from passing for an empty
    // one in a comparison.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    // A short write counts as a failure too; qFatal ends the whole run, because every later check
    // would read a wrong file.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

QList<QDomElement> elementsByTag(const QDomElement& root, const QString& tag) {
    QList<QDomElement> out;
    // elementsByTagName searches every descendant, not only children; copying into a QList lets
    // callers index and range-loop over the result.
    const QDomNodeList l = root.elementsByTagName(tag);
    for (int i = 0; i < l.size(); ++i)
        out << l.at(i).toElement();
    return out;
}

Dialogs::Button ScriptedDialogs::ask(const QString& message, const QString& explanation, const QString&, const QString&,
                                     const QString&) {
    asked.append(message);
    explained.append(explanation);
    // With no scripted answer left, the question is declined, so an unexpected prompt cancels
    // rather than hangs.
    return answers.isEmpty() ? Button::Cancel : answers.takeFirst();
}

void ScriptedDialogs::inform(const QString& message, const QString& explanation) {
    // The explanation joins only when present: ("Saved", "") records "Saved", ("Saved", "to x")
    // records "Saved\nto x".
    informed.append(explanation.isEmpty() ? message : message + u'\n' + explanation);
}

QString ScriptedDialogs::chooseOpenFile(const QString&, const QStringList&) {
    return openPaths.isEmpty() ? QString() : openPaths.takeFirst();
}

QString ScriptedDialogs::chooseSaveFile(const QString&, const QStringList&, const QString& suggestedName) {
    // The suggested name is recorded even when no path is queued and the chooser returns empty.
    suggested.append(suggestedName);
    return savePaths.isEmpty() ? QString() : savePaths.takeFirst();
}

SeamsFixture::SeamsFixture() {
    globals.setDialogs(&dialogs);
    // Settings and list files go to the temporary folder and vanish with the fixture.
    prefs = std::make_unique<EasyPrefs>(dir.path());
}

DocFixture::DocFixture() {
    doc = std::make_unique<RundownDocument>(globals, *prefs, clock, &dialogs, &measurer);
    // Opened as a window opens its document, so tests start from that state.
    doc->Event_Open();
}

void addRowsAsRead(RundownDocument& doc, const QStringList& rows) {
    StyleGrid& g = doc.rundown();
    const Globals& globals = doc.globals();
    // Drawing stays locked for the whole batch and is released once at the end.
    g.LockDrawing(true);
    for (const QString& line : rows) {
        const QStringList f = line.split(u'|');
        // Field 0 goes through AppendRow; field x-1 goes to column x, and value() gives empty text
        // for missing fields.
        g.AppendRow(f.value(0));
        const int y = g.Rows();
        for (int x = 2; x <= g.Cols(); ++x) {
            g.setCellText(x, y, f.value(x - 1));
            g.setCellStyle(x, y, globals.mystyle());
        }
        namespace C = RundownColumns;
        doc.setcellstate(C::S, y, g.CellText(C::S, y), false);
        doc.setcellstate(C::V, y, g.CellText(C::V, y), false);
        // A break row's page and slug take the break style, and the slug spans BreakBarSpan
        // columns.
        if (RowKinds::isBreak(g, y)) {
            g.setCellStyle(C::PG, y, globals.breakstyle());
            g.setCellStyle(C::Slug, y, globals.breakstyle());
            g.setCellColSpan(C::Slug, y, C::BreakBarSpan);
        }
        // Applied after the break styling, so a skipped break ends up wholly in the skip style.
        if (RowKinds::isSkipped(g, y))
            for (int x = 1; x <= g.Cols(); ++x)
                g.setCellStyle(x, y, globals.skipstyle());
    }
    g.LockDrawing(false);
}

void DocFixture::addRows(const QStringList& rows) {
    addRowsAsRead(*doc, rows);
}

void DocFixture::addTimedRows(const QStringList& times) {
    QStringList rows;
    for (const QString& t : times)
        rows.append(QStringLiteral("||||||||%1").arg(t));
    addRows(rows);
    doc->additup(1);
}

QStringList DocFixture::column(int x) const {
    QStringList out;
    const StyleGrid& g = doc->rundown();
    for (int y = 1; y <= g.Rows(); ++y)
        out.append(g.CellText(x, y));
    return out;
}
