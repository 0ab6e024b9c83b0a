#pragma once

#include "output/PrintLayout.h"

#include <QDateTime>
#include <QPageLayout>
#include <QString>

class QPagedPaintDevice;
class RundownDocument;
class StyleGrid;

// Printing a rundown on any paged device and into a PDF file, with QtGui alone: the command-line tool
// prints without widgets. The page setup is kept as text (Globals::mypsettings()). The printer and its
// dialogs live with the widgets (ui/PrintDialogs.h).
namespace Printing {

// The page-setup text: "page=Letter;orientation=portrait;margins=18,18,18,18" (sizes and margins in
// points; "size=WxH" for a page without a standard name).
QString pageLayoutText(const QPageLayout& layout);
// Reads a page-setup text over `base`: unknown keys and bad values are ignored, keeping base's.
QPageLayout pageLayoutFromText(const QString& text, const QPageLayout& base);
// The page of a PDF printed without a page setup: A4 portrait with 10-point margins, which is also what a
// fresh printer offers when no printer is installed.
QPageLayout defaultPageLayout();
// The printable width and height in 1/72 inch, cut to whole units.
QSize printableSize(const QPageLayout& layout);

// The job's values from a document: its file's display name, the short time of `now`, the total shown.
PrintJob jobFor(const RundownDocument& doc, const QPageLayout& layout, int fontSize, const QDateTime& now);
PrintJob jobFor(const QString& documentPath, const QString& totalTime, const QPageLayout& layout, int fontSize,
                const QDateTime& now);

// Prints the grid on a paged device that no painter is active on yet.
// With onlyRow (1-based), only the page of the job that holds that row, as the device's one page.
PrintOutcome printOn(QPagedPaintDevice& device, const StyleGrid& grid, const PrintJob& job, int onlyRow = 0);

// Prints into a PDF file, written whole or not at all. An empty page-setup text means the default page.
PrintOutcome printToPdf(const StyleGrid& grid, const PrintJob& job, const QPageLayout& layout, const QString& pdfPath);
PrintOutcome printToPdf(const RundownDocument& doc, const QString& pdfPath, const QString& pageSetupText, int fontSize,
                        const QDateTime& now);

} // namespace Printing
