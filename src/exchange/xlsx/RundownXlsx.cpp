/*
 * Writes the rundown grid as an Excel workbook through libxlsxwriter. A Formats object, made once
 * per workbook, gives each cell a format chosen by the row's look (item, skipped or break) and the
 * column's kind. Time cells become numbers counted in days, TRT cells become formulas with their
 * current values cached, and a Total formula sits under the rows. The workbook is written to a
 * temporary file beside the target and renamed over it only after libxlsxwriter has closed it
 * without error.
 */
#include "exchange/xlsx/RundownXlsx.h"

#include "exchange/RundownCsv.h"
#include "rundown/RowKinds.h"
#include "rundown/RundownColumns.h"
#include "timing/TimeText.h"
#include "timing/Timing.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <xlsxwriter.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>

namespace RundownXlsx {

namespace {
using namespace RundownColumns;

constexpr double kSecondsPerDay = 86400.0;
// Minutes and seconds under an hour, as the grid shows running times, hours beyond.
constexpr const char* kRunningFormat = "[<0.0416666666666667][m]:ss;[h]:mm:ss";
constexpr const char* kTimeFormat = "[m]:ss";
constexpr lxw_color_t kBreakBack = 0x646464;
constexpr lxw_color_t kSkipText = 0xAAAAAA;
constexpr lxw_color_t kHeaderBack = 0xDDDDDD;

// The formats of the sheet, made once per workbook.
struct Formats {
    // Look and Kind index the cell table; LookCount and KindCount only set its size.
    enum Look { Item, Skipped, Break, LookCount };
    enum Kind { Left, Centre, Right, Time, Running, KindCount };
    lxw_format* cell[LookCount][KindCount] = {};
    lxw_format* header = nullptr;
    lxw_format* totalLabel = nullptr;
    lxw_format* total = nullptr;

    // Makes 3 × 5 cell formats plus the header, total-label and total formats, all owned by the
    // workbook.
    explicit Formats(lxw_workbook* book) {
        for (int look = 0; look < LookCount; ++look) {
            for (int kind = 0; kind < KindCount; ++kind) {
                lxw_format* f = workbook_add_format(book);
                // The Time and Running kinds are right-aligned, like Right.
                format_set_align(f, kind == Left     ? LXW_ALIGN_LEFT
                                    : kind == Centre ? LXW_ALIGN_CENTER
                                                     : LXW_ALIGN_RIGHT);
                format_set_align(f, LXW_ALIGN_VERTICAL_TOP);
                if (kind == Time)
                    format_set_num_format(f, kTimeFormat);
                if (kind == Running)
                    format_set_num_format(f, kRunningFormat);
                if (look == Skipped)
                    format_set_font_color(f, kSkipText);
                if (look == Break) {
                    format_set_bg_color(f, kBreakBack);
                    format_set_font_color(f, LXW_COLOR_WHITE);
                    format_set_bold(f);
                }
                cell[look][kind] = f;
            }
        }
        header = workbook_add_format(book);
        format_set_bold(header);
        format_set_bg_color(header, kHeaderBack);
        format_set_bottom(header, LXW_BORDER_THIN);
        totalLabel = workbook_add_format(book);
        format_set_bold(totalLabel);
        format_set_align(totalLabel, LXW_ALIGN_RIGHT);
        total = workbook_add_format(book);
        format_set_bold(total);
        format_set_align(total, LXW_ALIGN_RIGHT);
        format_set_num_format(total, kRunningFormat);
    }
};

Formats::Kind textKind(const StyleGrid& grid, int x) {
    // The time columns and the marker are always right-aligned. Other columns follow the grid's
    // alignment, and any alignment that is neither Left nor Right is centred.
    if (x == Time || x == TRT || x == Back || x == Marker)
        return Formats::Right;
    const GridAlign a = grid.Column(x).alignment;
    return a == GridAlign::Left ? Formats::Left : a == GridAlign::Right ? Formats::Right : Formats::Centre;
}

// Width in characters: the longest text of the column, within bounds, and a little room.
double columnWidth(const StyleGrid& grid, int x, const QString& header) {
    if (x == Time || x == TRT || x == Back)
        return 9;
    qsizetype longest = header.size();
    for (int y = 1; y <= grid.Rows(); ++y) {
        if (x == Slug && RowKinds::isBreak(grid, y))
            continue; // a break's title runs across the shaded row
        longest = std::max(longest, grid.cellTextView(x, y).size());
    }
    // For example, a longest text of 60 characters gives a width of 50, and an empty column under
    // "PG" gives 5.
    return double(std::clamp<qsizetype>(longest, 3, 48) + 2);
}

QByteArray formulaFor(const char* pattern, int row) {
    return QString::fromLatin1(pattern).arg(row).toUtf8();
}

bool fail(QString* error, const QString& message) {
    if (error)
        *error = message;
    return false;
}
} // namespace

bool writeFile(const QString& path, const StyleGrid& grid, QString* error) {
    // Written beside the target and moved over it once complete: a failed export keeps what was there.
    const QFileInfo target(path);
    // QTemporaryFile replaces XXXXXX with a unique part, so the name does not clash with an
    // existing file.
    QTemporaryFile part(target.absoluteDir().filePath(target.fileName() + QStringLiteral(".XXXXXX.part")));
    if (!part.open())
        return fail(error, part.errorString());
    // The file is opened only to reserve its name, and libxlsxwriter writes to that path itself.
    // It is removed when part goes out of scope, unless the rename below succeeded.
    part.close();
    const QByteArray partName = QFile::encodeName(part.fileName());

    lxw_workbook* book = workbook_new(partName.constData());
    if (!book)
        return fail(error, QStringLiteral("The workbook could not be created."));
    lxw_worksheet* sheet = workbook_add_worksheet(book, "Rundown");
    const Formats formats(book);
    // Columns beyond Count are left out of the sheet.
    const int cols = std::min(grid.Cols(), Count);
    const int rows = grid.Rows();

    for (int x = 1; x <= cols; ++x) {
        QString name = grid.Column(x).header.text;
        if (name.isEmpty() && x == Marker)
            name = RundownCsv::kSkipColumnName;
        worksheet_write_string(sheet, 0, lxw_col_t(x - 1), name.toUtf8().constData(), formats.header);
        worksheet_set_column(sheet, lxw_col_t(x - 1), lxw_col_t(x - 1), columnWidth(grid, x, name), nullptr);
    }

    for (int y = 1; y <= rows; ++y) {
        // Sheet row 0 is the header, so grid row y goes to 0-based row y, which a formula calls
        // row y + 1.
        const lxw_row_t r = lxw_row_t(y); // sheet row y + 1, counted from 0
        const int sheetRow = y + 1;
        const bool isBreak = RowKinds::isBreak(grid, y);
        const bool skipped = RowKinds::isSkipped(grid, y);
        const Formats::Look look = isBreak ? Formats::Break : skipped ? Formats::Skipped : Formats::Item;
        for (int x = 1; x <= cols; ++x) {
            const lxw_col_t c = lxw_col_t(x - 1);
            const QStringView text = grid.cellTextView(x, y);
            if (x == Time) {
                const TimeText::Reading t = TimeText::read(text);
                // Sheet times are fractions of a day: 90 seconds is 90 / 86400, which [m]:ss shows
                // as 1:30. Text that does not read as a time is kept as right-aligned text, and
                // any other reading writes a formatted blank.
                if (t.kind == TimeText::Kind::Valid)
                    worksheet_write_number(sheet, r, c, double(t.seconds) / kSecondsPerDay,
                                           formats.cell[look][Formats::Time]);
                else if (t.kind == TimeText::Kind::Invalid)
                    worksheet_write_string(sheet, r, c, text.toUtf8().constData(), formats.cell[look][Formats::Right]);
                else
                    worksheet_write_blank(sheet, r, c, formats.cell[look][Formats::Time]);
            } else if (x == TRT) {
                const QByteArray formula = formulaFor(
                    R"(=IF(OR(K%1<>"",I%1=""),"",IF(ISNUMBER(I%1),SUMIF(K$2:K%1,"",I$2:I%1),"X:XX")))", sheetRow);
                lxw_format* f = formats.cell[look][Formats::Running];
                // The result as the grid shows it, for readers that do not calculate.
                const QString shown = text.trimmed().toString();
                // An empty or X:XX result is cached as a string; any other result is cached as its
                // seconds counted in days.
                if (shown.isEmpty() || shown.compare(QLatin1String("X:XX"), Qt::CaseInsensitive) == 0)
                    worksheet_write_formula_str(sheet, r, c, formula.constData(), f, shown.toUtf8().constData());
                else
                    worksheet_write_formula_num(sheet, r, c, formula.constData(), f,
                                                double(TimeText::readDisplayed(shown)) / kSecondsPerDay);
            } else if (x == Marker) {
                // Only the marker itself: the sums leave out exactly the rows whose Skip cell is not empty.
                if (skipped)
                    worksheet_write_string(sheet, r, c, "*SKIP", formats.cell[look][Formats::Right]);
                else
                    worksheet_write_blank(sheet, r, c, formats.cell[look][Formats::Right]);
            } else {
                lxw_format* f = formats.cell[look][textKind(grid, x)];
                if (text.isEmpty())
                    worksheet_write_blank(sheet, r, c, f);
                else
                    worksheet_write_string(sheet, r, c, text.toUtf8().constData(), f);
            }
        }
    }

    // The total, under one empty row.
    const lxw_row_t totalRow = lxw_row_t(rows + 2);
    // The grid fills sheet rows 2 to rows + 1, and the total goes at 0-based row rows + 2, leaving
    // one empty row between them. With no rows the range is K2:K2 rather than the reversed K2:K1.
    const int last = std::max(rows + 1, 2);
    const QByteArray total = QStringLiteral(R"(=SUMIF(K2:K%1,"",I2:I%1))").arg(last).toUtf8();
    const qint64 totalSeconds = TimeText::readDisplayed(Timing::findstarttime(grid, rows + 1, TRT));
    worksheet_write_string(sheet, totalRow, lxw_col_t(Time - 1), "Total", formats.totalLabel);
    worksheet_write_formula_num(sheet, totalRow, lxw_col_t(TRT - 1), total.constData(), formats.total,
                                double(totalSeconds) / kSecondsPerDay);

    // The header row stays frozen on screen and repeats on each printed page. Printing is
    // landscape, one page wide and as many pages tall as needed.
    worksheet_freeze_panes(sheet, 1, 0);
    worksheet_repeat_rows(sheet, 0, 0);
    worksheet_set_landscape(sheet);
    worksheet_fit_to_pages(sheet, 1, 0);

    // libxlsxwriter assembles the file when the workbook closes, so write failures show up here,
    // and the .part file is then removed.
    const lxw_error closed = workbook_close(book);
    if (closed != LXW_NO_ERROR)
        return fail(error, QString::fromUtf8(lxw_strerror(closed)));
    // A temporary file is private to its owner; the export takes the mode of the file it replaces, or
    // the one any new file gets.
    const QByteArray targetName = QFile::encodeName(target.absoluteFilePath());
    struct stat existing {};
    mode_t mode = 0;
    if (::stat(targetName.constData(), &existing) == 0 && S_ISREG(existing.st_mode)) {
        // An existing regular file keeps its permission bits, including the set-id and sticky
        // bits.
        mode = existing.st_mode & 07777;
    } else {
        // umask can only be read by setting it, so it is set to 0 and put straight back. With a
        // mask of 022, the new file gets 0644.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    ::chmod(partName.constData(), mode);
    // Within one file system, rename replaces the target in one step, so readers see either the
    // old workbook or the new one.
    if (std::rename(partName.constData(), targetName.constData()) != 0)
        return fail(error, QStringLiteral("The workbook could not be put in place of \"%1\".").arg(target.fileName()));
    // After the rename the part name no longer exists; turning auto-removal off stops the
    // destructor from trying to remove it.
    part.setAutoRemove(false);
    return true;
}

} // namespace RundownXlsx
