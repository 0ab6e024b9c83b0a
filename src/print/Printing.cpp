/*
 * Turns page setups into a text form and back, builds the PrintJob for a rundown, and prints it to
 * a paged device or a PDF file. printToPdf(doc) reads the page layout from the setup text, builds
 * the job with jobFor and hands both to printToPdf(grid). That function checks the job, opens a
 * QSaveFile and a QPdfWriter on it, and calls printOn. printOn runs PrintLayout::print on a
 * PainterPrintSurface. The file is committed only when every page printed, and is otherwise
 * discarded. pageLayoutText writes the "page=…;orientation=…;margins=…" form that
 * pageLayoutFromText reads.
 */
#include "print/Printing.h"

#include "grid/StyleGrid.h"
#include "model/RundownDocument.h"
#include "model/ShowReport.h"
#include "output/PageFilterSurface.h"
#include "print/PainterPrintSurface.h"

#include <QFileInfo>
#include <QLocale>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSaveFile>

#include <cmath>

namespace Printing {

namespace {
// Anything larger than a 200-inch sheet is a typo, not a page.
constexpr double kMaxPoints = 14400;

QString number(double v) {
    // Eight significant digits, 'g' style: 10 prints as "10" and 595.2755906 as "595.27559".
    return QString::number(v, 'g', 8);
}

// A finite number of points in [0, kMaxPoints], or -1.
double points(QStringView text) {
    bool ok = false;
    // Examples: " 72 " gives 72, "-5", "inf" and "20000" give -1, and "0" gives 0, so zero margins
    // are allowed. Callers require sizes above 0.
    const double v = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(v) && v >= 0 && v <= kMaxPoints ? v : -1;
}

bool pageSizeFromKey(QStringView key, QPageSize* out) {
    // Every standard id is tried against both its key and its name, ignoring case. When none
    // match, *out is left as it was.
    for (int id = 0; id <= int(QPageSize::LastPageSize); ++id) {
        const auto pid = QPageSize::PageSizeId(id);
        if (pid == QPageSize::Custom)
            continue;
        if (key.compare(QPageSize::key(pid), Qt::CaseInsensitive) == 0 ||
            key.compare(QPageSize::name(pid), Qt::CaseInsensitive) == 0) {
            *out = QPageSize(pid);
            return true;
        }
    }
    return false;
}

QString fileDisplayName(const QString& path) {
    // An empty path, such as an unsaved rundown, gives an empty name and no QFileInfo.
    return path.isEmpty() ? QString() : QFileInfo(path).fileName();
}
} // namespace

QString pageLayoutText(const QPageLayout& layout) {
    QStringList parts;
    const QPageSize size = layout.pageSize();
    // A standard size is written by its key, for example
    // "page=A4;orientation=portrait;margins=10,10,10,10". A custom or invalid size is written as
    // "size=WxH" in points, which pageLayoutFromText reads back.
    if (size.isValid() && size.id() != QPageSize::Custom) {
        parts << QStringLiteral("page=") + QPageSize::key(size.id());
    } else {
        const QSizeF s = size.size(QPageSize::Point);
        parts << QStringLiteral("size=%1x%2").arg(number(s.width()), number(s.height()));
    }
    parts << QStringLiteral("orientation=") + (layout.orientation() == QPageLayout::Landscape
                                                   ? QStringLiteral("landscape")
                                                   : QStringLiteral("portrait"));
    const QMarginsF m = layout.margins(QPageLayout::Point);
    parts << QStringLiteral("margins=%1,%2,%3,%4")
                 .arg(number(m.left()), number(m.top()), number(m.right()), number(m.bottom()));
    return parts.join(u';');
}

QPageLayout pageLayoutFromText(const QString& text, const QPageLayout& base) {
    QPageSize size = base.pageSize();
    QPageLayout::Orientation orientation = base.orientation();
    QMarginsF margins = base.margins(QPageLayout::Point);
    bool marginsGiven = false;

    // Items separated by ';' or line ends; a name and its value around the first '='.
    const QStringList items = text.split(QRegularExpression(QStringLiteral("[;\\r\\n]")), Qt::SkipEmptyParts);
    for (const QString& item : items) {
        const qsizetype eq = item.indexOf(u'=');
        // Items without '=' and unknown names are ignored, so bad text leaves the base's values in
        // place.
        if (eq < 0)
            continue;
        const QString key = item.left(eq).trimmed().toLower();
        const QString value = item.mid(eq + 1).trimmed();
        if (key == u"page") {
            // An unknown page name keeps the size found so far.
            pageSizeFromKey(value, &size);
        } else if (key == u"size") {
            // The separator ignores case, so "612X792" works. ExactMatch keeps the given points
            // instead of snapping to a nearby standard size.
            const QStringList wh = value.split(u'x', Qt::KeepEmptyParts, Qt::CaseInsensitive);
            if (wh.size() == 2) {
                const double w = points(wh[0]), h = points(wh[1]);
                if (w > 0 && h > 0) {
                    const QPageSize custom(QSizeF(w, h), QPageSize::Point, QString(), QPageSize::ExactMatch);
                    if (custom.isValid())
                        size = custom;
                }
            }
        } else if (key == u"orientation") {
            // Any other value keeps the current orientation.
            if (value.compare(u"landscape", Qt::CaseInsensitive) == 0)
                orientation = QPageLayout::Landscape;
            else if (value.compare(u"portrait", Qt::CaseInsensitive) == 0)
                orientation = QPageLayout::Portrait;
        } else if (key == u"margins") {
            const QStringList m = value.split(u',');
            // All four values must parse, or the whole margins item is ignored.
            if (m.size() == 4) {
                const double l = points(m[0]), t = points(m[1]), r = points(m[2]), b = points(m[3]);
                if (l >= 0 && t >= 0 && r >= 0 && b >= 0) {
                    margins = QMarginsF(l, t, r, b);
                    marginsGiven = true;
                }
            }
        }
    }

    if (!size.isValid())
        size = base.pageSize().isValid() ? base.pageSize() : QPageSize(QPageSize::A4);
    // Built with zero margins and zero minimum margins, so that margins are judged only by the fit
    // test below.
    QPageLayout layout(size, orientation, QMarginsF(), QPageLayout::Point, QMarginsF());
    // Margins that leave no page are refused: the base's then, else none.
    const QRectF full = layout.fullRect(QPageLayout::Point);
    auto fits = [&](const QMarginsF& m) {
        // The sums must be strictly smaller. On an A4 portrait page, about 595 points wide, left
        // and right margins of 300 each (600) are refused.
        return m.left() + m.right() < full.width() && m.top() + m.bottom() < full.height();
    };
    // Margins that do not fit fall back to the base's, but only when margins were given. If those
    // do not fit either, the layout keeps zero margins.
    if (fits(margins))
        layout.setMargins(margins);
    else if (marginsGiven && fits(base.margins(QPageLayout::Point)))
        layout.setMargins(base.margins(QPageLayout::Point));
    return layout;
}

QPageLayout defaultPageLayout() {
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10), QPageLayout::Point);
}

QSize printableSize(const QPageLayout& layout) {
    // Flooring keeps drawing inside the paint rect. The default A4 layout gives 575 × 821, from
    // 575.28 × 821.89.
    const QRectF r = layout.paintRect(QPageLayout::Point);
    return QSize(int(std::floor(r.width())), int(std::floor(r.height())));
}

PrintJob jobFor(const QString& documentPath, const QString& totalTime, const QPageLayout& layout, int fontSize,
                const QDateTime& now) {
    PrintJob job;
    const QSize size = printableSize(layout);
    job.width = size.width();
    job.height = size.height();
    job.fontSize = fontSize;
    job.documentName = fileDisplayName(documentPath);
    // The time is formatted once, in the system locale's short format, so every page shows the
    // same time.
    job.shortTime = QLocale::system().toString(now.time(), QLocale::ShortFormat);
    job.totalTime = totalTime;
    return job;
}

PrintJob jobFor(const RundownDocument& doc, const QPageLayout& layout, int fontSize, const QDateTime& now) {
    // The as-run log is filled only once the show has started; otherwise it stays empty and no
    // as-run pages follow.
    PrintJob job = jobFor(doc.currentfilename(), doc.TotalTime(), layout, fontSize, now);
    // A show that went on air prints its as-run log after the rundown.
    if (doc.onAir().live().started())
        job.asRun = doc.onAir().asRunRecords();
    // Only a rundown with a show of its own prints the show: any other prints as it always did.
    const QStringList show = ShowReport::titleLines(doc);
    if (show.isEmpty())
        return job;
    // All show title lines go on one printed line, separated by four spaces.
    job.showLine = show.join(QStringLiteral("    "));
    // Every block line is worked out for the same instant, so the bars agree with one another.
    const qint64 t = now.toSecsSinceEpoch();
    for (int y = 1; y <= doc.rundown().Rows(); ++y)
        if (const QString block = ShowReport::breakBar(doc.onAir(), y, t); !block.isEmpty())
            job.breakLines.insert(y, block);
    return job;
}

PrintOutcome printOn(QPagedPaintDevice& device, const StyleGrid& grid, const PrintJob& job, int onlyRow) {
    PrintOutcome out;
    const PrintLayout layout(grid, job);
    // The job is checked before the painter starts, so a job that cannot print never opens the
    // device.
    if (!layout.check(&out.error))
        return out;
    QPainter painter;
    if (!painter.begin(&device)) {
        out.error = QStringLiteral("The printer could not be started.");
        return out;
    }
    PainterPrintSurface surface(painter, device);
    // A positive onlyRow sends the drawing through a PageFilterSurface set to the page pageOfRow
    // gives for that row. Zero or less prints every page.
    if (onlyRow > 0) {
        PageFilterSurface onePage(surface, PageFilterSurface::pageOfRow(grid, job, onlyRow, surface));
        out = layout.print(onePage);
    } else {
        out = layout.print(surface);
    }
    // end() runs even after a failed print. A device that refused a new page also turns the
    // outcome into a failure.
    if (!painter.end() || !surface.ok()) {
        out.ok = false;
        out.error = QStringLiteral("The printer could not finish the pages.");
    }
    return out;
}

PrintOutcome printToPdf(const StyleGrid& grid, const PrintJob& job, const QPageLayout& layout, const QString& pdfPath) {
    PrintOutcome out;
    // A job that cannot print leaves any existing file alone.
    if (!PrintLayout(grid, job).check(&out.error))
        return out;
    // QSaveFile writes aside and replaces the target only on commit().
    QSaveFile file(pdfPath);
    if (!file.open(QIODevice::WriteOnly)) {
        out.error = QStringLiteral("Cannot write %1: %2").arg(pdfPath, file.errorString());
        return out;
    }
    {
        // The writer lives in its own scope, so it is gone before the file is committed or
        // cancelled.
        QPdfWriter writer(&file);
        writer.setPageLayout(layout);
        writer.setCreator(QStringLiteral("Kestrel Rundown"));
        // An unsaved rundown is titled "Rundown".
        writer.setTitle(job.documentName.isEmpty() ? QStringLiteral("Rundown") : job.documentName);
        out = printOn(writer, grid, job);
    }
    if (!out.ok) {
        // The partial output is thrown away, and any earlier file at the path is left as it was.
        file.cancelWriting();
        return out;
    }
    if (!file.commit()) {
        out.ok = false;
        out.error = QStringLiteral("Cannot write %1: %2").arg(pdfPath, file.errorString());
    }
    return out;
}

PrintOutcome printToPdf(const RundownDocument& doc, const QString& pdfPath, const QString& pageSetupText, int fontSize,
                        const QDateTime& now) {
    const QPageLayout base = defaultPageLayout();
    // An empty setup text gives the default layout. Any other text is read against that default,
    // so items it leaves out keep the default's values.
    const QPageLayout layout = pageSetupText.isEmpty() ? base : pageLayoutFromText(pageSetupText, base);
    return printToPdf(doc.rundown(), jobFor(doc, layout, fontSize, now), layout, pdfPath);
}

} // namespace Printing
