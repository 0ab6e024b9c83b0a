#include "cli/CliCommands.h"

#include "exchange/RundownCsv.h"
#include "exchange/xlsx/RundownXlsx.h"
#include "model/ShowReport.h"
#include "output/StyleGridExcelExporter.h"
#include "print/CellFont.h"
#include "print/FontTextMeasurer.h"

#include <QFileInfo>

#include <memory>

namespace {
// Row heights are measured with the cell font, which is known only once the document has loaded its
// settings; until then nothing is measured.
class CellFontMeasurer : public TextMeasurer {
public:
    void setFont(const QFont& font) { m_measurer = std::make_unique<FontTextMeasurer>(font); }
    int textHeight(const QString& text, int wrapWidth) const override {
        return m_measurer ? m_measurer->textHeight(text, wrapWidth) : 0;
    }

private:
    std::unique_ptr<FontTextMeasurer> m_measurer;
};
} // namespace

// export [--bom] FILE OUT: FILE, read as Open reads it, written in the format OUT's extension names:
// .csv, .xlsx, anything else what "Export to Excel" writes. The settings are read, never created or
// written.
int Cli::exportWorkbook(const QStringList& args, Streams io) {
    QStringList files = args;
    const bool bom = files.removeAll(QStringLiteral("--bom")) > 0;
    if (files.size() != 2 || files[0].isEmpty() || files[1].isEmpty() || files[0].startsWith(u'-') ||
        files[1].startsWith(u'-')) {
        io.err << usage();
        return 2;
    }
    const QString file = files[0];
    const QString out = files[1];
    const QString suffix = QFileInfo(out).suffix().toLower();
    if (bom && suffix != QLatin1String("csv")) {
        io.err << usage();
        return 2;
    }

    CellFontMeasurer measurer;
    HeadlessRundown rundown(&measurer);
    // The font the window measures with, so both give the same row heights.
    measurer.setFont(CellFont::forStyle(*rundown.globals.mystyle(), rundown.doc.rundown().StartupMacFont));
    if (!rundown.open(file, io))
        return 1;

    QString error;
    bool written = false;
    if (suffix == QLatin1String("csv")) {
        written = RundownCsv::writeFile(out, rundown.doc.rundown(), {bom}, &error);
    } else if (suffix == QLatin1String("xlsx")) {
        written = RundownXlsx::writeFile(out, rundown.doc.rundown(), &error);
    } else {
        StyleGridExcelExporter exporter;
        exporter.setUpForRundown(rundown.clock.now());
        exporter.TitleLines = ShowReport::titleLines(rundown.doc);
        written = exporter.Export(rundown.doc.rundown(), out, &error);
    }
    if (!written) {
        io.err << "kestrel-rundown-cli: the " << (suffix == QLatin1String("csv") ? "CSV file" : "workbook")
               << " could not be written: " << error.replace(u'\n', u' ') << '\n';
        return 1;
    }
    return 0;
}
