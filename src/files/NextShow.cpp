/*
 * Builds the next show's document by parsing this one, filling a plain grid with it, and rewriting
 * trackers and air moments row by row. The result is encoded with the original window size and the
 * show settings. No row styles are passed, since only the encoded text is kept.
 */
#include "files/NextShow.h"

#include "rundown/RowKinds.h"
#include "rundown/RundownColumns.h"
#include "rundown/ShowSettings.h"

namespace NextShow {

using namespace RundownColumns;

bool isDoneTracker(QStringView letter) {
    // Compared after trimming and without regard to case, so " D " counts as done.
    for (const char* done : {"a", "p", "d"})
        if (letter.trimmed().compare(QLatin1String(done), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool fromDocument(const QByteArray& bytes, QByteArray* out, QString* error) {
    DocumentFile::Contents contents;
    if (!DocumentFile::parse(bytes, Count, &contents, error))
        return false;
    StyleGrid grid(Count);
    DocumentFile::fillGrid(grid, contents, {});
    for (int y = 1; y <= grid.Rows(); ++y) {
        // Break rows keep their S and V texts; on other rows a done letter becomes "n" and any
        // other letter stays.
        if (!RowKinds::isBreakText(grid.cellTextView(PG, y)))
            for (int x : {S, V})
                if (isDoneTracker(grid.cellTextView(x, y)))
                    grid.setCellText(x, y, QStringLiteral("n"));
        RowExtras extras = RowExtras::fromFields(grid.rowExtras(y));
        // Only rows that had an on-air or off-air moment are rewritten; other rows keep their
        // extra fields exactly as the file had them.
        if (extras.onAir || extras.offAir) {
            extras.onAir.reset();
            extras.offAir.reset();
            grid.setRowExtras(y, extras.toFields());
        }
    }
    ShowSettings show = ShowSettings::fromFields(contents.windowExtras);
    // A missing or invalid air date is left as it is.
    if (show.airDate.isValid())
        show.airDate = show.airDate.addDays(1);
    *out = DocumentFile::encode(grid, contents.windowWidth, contents.windowHeight, nullptr, show.toFields());
    return true;
}

} // namespace NextShow
