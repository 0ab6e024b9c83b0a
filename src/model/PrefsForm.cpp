/*
 * Fills the preferences window's texts from this run's globals when it opens and writes them back
 * on OK. printSizes and the two index lookups decide which pop-up item is selected, and opening
 * uses them to build Values. accept turns the texts back into stored preferences, then writes the
 * file and tells the globals.
 */
#include "model/PrefsForm.h"

#include "files/EasyPrefs.h"
#include "files/ListFiles.h"
#include "files/Settings.h"
#include "model/Globals.h"
#include "model/ListEditors.h"
#include "timing/TimeText.h"

namespace PrefsForm {

const QStringList& printSizes() {
    static const QStringList sizes{"6", "8", "9", "10", "12", "14", "16"};
    return sizes;
}

int printSizeIndex(qint32 printfontsize) {
    const qsizetype i = printSizes().indexOf(QString::number(printfontsize));
    // A size not in the list, such as 11, gives index 0, so the form shows "6".
    return i < 0 ? 0 : int(i);
}

int fontIndex(const QStringList& fonts, const QString& name, const QString& fallback) {
    if (fonts.isEmpty())
        return -1;
    // The name is tried before the fallback, and each is scanned from the end, so the last
    // case-insensitive match wins: fonts {"Arial", "arial"} with name "ARIAL" give 1. An empty
    // name is skipped.
    for (const QString& wanted : {name, fallback})
        for (qsizetype i = fonts.size() - 1; i >= 0; --i)
            if (!wanted.isEmpty() && fonts[i].compare(wanted, Qt::CaseInsensitive) == 0)
                return int(i);
    return 0;
}

Values opening(const Globals& globals, const QStringList& fonts, const QString& fallbackFont) {
    Values v;
    v.printSize = printSizes().at(printSizeIndex(globals.printfontsize()));
    // With no fonts the index is -1, and value() then gives an empty name.
    v.fontName = fonts.value(fontIndex(fonts, globals.myfontname(), fallbackFont));
    const qint32 showseconds = globals.showseconds();
    v.minutes = TimeText::showMinutesField(showseconds);
    v.seconds = TimeText::showSecondsField(showseconds);
    v.writerRows = ListFiles::writersEditorRows(globals.lists().writers());
    return v;
}

bool accept(const Values& form, Globals& globals, EasyPrefs& prefs, QString* error) {
    Settings::PrintFontSize.write(prefs, TimeText::leadingNumber(form.printSize));
    Settings::FontName.write(prefs, form.fontName);
    Settings::ShowSeconds.write(
        prefs, TimeText::showLengthFromFields(form.minutes, TimeText::clampSecondsField(form.seconds)));

    // The list files are rewritten only when the tab changed something, so an OK about the font
    // cannot fail over a list file.
    if (ListFiles::writersFromEditorRows(form.writerRows) != globals.lists().writers())
        ListEditors::closeWriters(globals, form.writerRows);

    const bool written = prefs.WritePrefsFile(error);
    // The globals are told even when the preferences file could not be written.
    globals.settingsConfirmed();
    return written;
}

} // namespace PrefsForm
