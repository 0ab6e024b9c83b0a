#pragma once

#include <QString>
#include <QStringList>

class EasyPrefs;
class Globals;

// The preferences window's decisions, without widgets: what its controls show when it opens and what
// its OK does. The window only fills its controls from Values and hands them back.
namespace PrefsForm {

// The print size pop-up's items.
const QStringList& printSizes();
// The size item selected for a print font size: the first whose text is its decimal text; the first
// item ("6") when none is.
int printSizeIndex(qint32 printfontsize);
// The font item selected for a font name: the last installed name equal to it without regard to case.
// When it is not installed (a Mac newsroom's "Lucida Grande" on Linux), the fallback's item, the
// system's general font; the first item when neither is there; -1 for no fonts at all.
int fontIndex(const QStringList& fonts, const QString& name, const QString& fallback);

// The form's texts.
struct Values {
    QString printSize;      // the print size pop-up's selected text
    QString fontName;       // the font pop-up's selected text
    QString minutes;        // showdurmin
    QString seconds;        // showdursec
    QStringList writerRows; // the Writers tab, entry 0 (the empty text) included
    bool operator==(const Values&) const = default;
};

// What the form shows when it opens: the globals of this run, not the file.
Values opening(const Globals& globals, const QStringList& fonts, const QString& fallbackFont);

// OK, in order: the print size, the font and the show length go into the store (so every reader has
// them at once); changed writers are stored as the writers editor stores them; the preferences file is
// written; then the shared cell style takes the font and every document is told. False with a reason
// when the preferences file could not be written (the settings of the run are changed anyway).
bool accept(const Values& form, Globals& globals, EasyPrefs& prefs, QString* error = nullptr);

} // namespace PrefsForm
