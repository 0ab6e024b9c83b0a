#include "exchange/RundownCsv.h"
#include "exchange/xlsx/RundownXlsx.h"
#include "files/Csv.h"
#include "rundown/RundownColumns.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// Our files judged by a real spreadsheet: LibreOffice Calc, headless, converts them and recomputes the
// formulas; what it writes back is compared with the grid.
namespace {
namespace C = RundownColumns;

// Calc's CSV: comma, double quote, UTF-8, cells as shown.
const QString kCsvOut = QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1,,1033,false,true,true");

// The rundown every check uses: a break, a skipped row with a time, a time that is no time, a row
// without time, texts a CSV must quote, and a running time past the hour.
const QStringList kRows{
    "A1|Open, \"cold\"|n|d|Ann|VO|SOT|OTS|0:30", "A2|Lead story|a||Bob|PKG|||12:15", "Break|Break One",
    "B1|Skipped story|w|n|Ann||||1:00||*SKIP",   "B2|Typo time|p||||||abc",          "B3|No time|e||Cid",
    "B4|Long|||Dee|||Two\nlines|50:05",          "B5|Météo été||||||GFX|3:05",
};

class Calc {
public:
    Calc() : m_program(QStandardPaths::findExecutable(QStringLiteral("soffice"))) {
        // Its own profile, so tests running side by side do not wait on each other's, set to recompute
        // every formula of a workbook it opens rather than trust the results stored in it.
        const QString user = m_profile.filePath(QStringLiteral("user"));
        QDir().mkpath(user);
        writeFile(user + QStringLiteral("/registrymodifications.xcu"),
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                  "<oor:items xmlns:oor=\"http://openoffice.org/2001/registry\" "
                  "xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" "
                  "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n"
                  "<item oor:path=\"/org.openoffice.Office.Calc/Formula/Load\">"
                  "<prop oor:name=\"OOXMLRecalcMode\" oor:op=\"fuse\"><value>0</value></prop></item>\n"
                  "</oor:items>\n");
    }
    bool available() const { return !m_program.isEmpty(); }

    // Converts `file` with Calc into `outDir`; the path of the result, empty when it failed.
    QString convert(const QString& file, const QString& to, const QString& outDir,
                    const QString& inFilter = QString()) const {
        QStringList args{QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(m_profile.path()).toString(),
                         QStringLiteral("--headless"), QStringLiteral("--norestore")};
        if (!inFilter.isEmpty())
            args << QStringLiteral("--infilter=") + inFilter;
        args << QStringLiteral("--convert-to") << to << QStringLiteral("--outdir") << outDir << file;
        QProcess p;
        p.start(m_program, args);
        if (!p.waitForFinished(120000)) {
            p.kill();
            p.waitForFinished();
            return QString();
        }
        const QString result =
            QDir(outDir).filePath(QFileInfo(file).completeBaseName() + u'.' + to.section(u':', 0, 0));
        return QFile::exists(result) ? result : QString();
    }

private:
    QString m_program;
    QTemporaryDir m_profile;
};

QList<QStringList> readCsv(const QString& path) {
    QList<QStringList> records;
    Csv::parse(QString::fromUtf8(readAll(path)), u',', &records, 1000);
    return records;
}

// The grid's texts as a sheet shows them: the running and back times without their padding blank.
QList<QStringList> gridTexts(const StyleGrid& grid) {
    QList<QStringList> out;
    for (int y = 1; y <= grid.Rows(); ++y) {
        QStringList row;
        for (int x = 1; x <= grid.Cols(); ++x)
            row << grid.CellText(x, y).trimmed();
        out << row;
    }
    return out;
}
} // namespace

class TstXlsxCalc : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void xlsxRecomputesAsTheGrid();
    void xlsxLooks();
    void ourCsvOpensCellForCell();
    void calcCsvImports();

private:
    std::unique_ptr<Calc> m_calc;
};

void TstXlsxCalc::initTestCase() {
    m_calc = std::make_unique<Calc>();
    if (!m_calc->available())
        QSKIP("LibreOffice (soffice) is not installed");
}

void TstXlsxCalc::xlsxRecomputesAsTheGrid() {
    DocFixture f;
    f.addRows(kRows);
    f.doc->additup(1);
    const QList<QStringList> expected = gridTexts(f.grid());
    const QString total = f.doc->TotalTime();
    QCOMPARE(total, QStringLiteral("1:05:55"));
    QCOMPARE(expected[6][C::TRT - 1], QStringLiteral("1:02:50")); // past the hour: H:MM:SS
    // Running times the grid shows wrongly: the sheet must compute its own, not copy them.
    for (int y = 1; y <= f.grid().Rows(); ++y)
        if (!f.grid().CellText(C::TRT, y).isEmpty())
            f.grid().setCellText(C::TRT, y, QStringLiteral("0:01 "));

    QTemporaryDir dir;
    const QString xlsx = dir.filePath(QStringLiteral("show.xlsx"));
    QString error;
    QVERIFY2(RundownXlsx::writeFile(xlsx, f.grid(), &error), qPrintable(error));
    const QString csv = m_calc->convert(xlsx, kCsvOut, dir.filePath(QStringLiteral("out")));
    QVERIFY(!csv.isEmpty());
    const QList<QStringList> sheet = readCsv(csv);

    QCOMPARE(sheet.value(0), (QStringList{"PG", "Slug", "S", "V", "Writer", "Video", "Audio", "Graphics", "Time", "TRT",
                                          "Skip", "Back"}));
    for (qsizetype y = 0; y < expected.size(); ++y)
        QCOMPARE(sheet.value(y + 1), expected[y]);
    QCOMPARE(sheet.value(expected.size() + 1).join(QString()), QString());
    QStringList totalRow(C::Count);
    totalRow[C::Time - 1] = QStringLiteral("Total");
    totalRow[C::TRT - 1] = total;
    QCOMPARE(sheet.value(expected.size() + 2), totalRow);
}

// How Calc lays out our workbook, read from its flat OpenDocument: break rows shaded, skipped rows
// grey, the header row repeated on every page, landscape one page wide, columns as wide as their texts.
void TstXlsxCalc::xlsxLooks() {
    DocFixture f;
    f.addRows(kRows);
    f.doc->additup(1);
    QTemporaryDir dir;
    const QString xlsx = dir.filePath(QStringLiteral("show.xlsx"));
    QVERIFY(RundownXlsx::writeFile(xlsx, f.grid()));
    const QString fods = m_calc->convert(xlsx, QStringLiteral("fods"), dir.filePath(QStringLiteral("out")));
    QVERIFY(!fods.isEmpty());
    QDomDocument doc;
    QVERIFY(doc.setContent(readAll(fods)));

    // Cell styles: back colour and text colour; column styles: width.
    QHash<QString, QPair<QString, QString>> cellLooks;
    QHash<QString, double> columnWidths;
    const QDomNodeList styles = doc.elementsByTagName(QStringLiteral("style:style"));
    for (int i = 0; i < styles.size(); ++i) {
        const QDomElement e = styles.at(i).toElement();
        const QString name = e.attribute(QStringLiteral("style:name"));
        const QDomElement cell = e.firstChildElement(QStringLiteral("style:table-cell-properties"));
        const QDomElement text = e.firstChildElement(QStringLiteral("style:text-properties"));
        const QDomElement column = e.firstChildElement(QStringLiteral("style:table-column-properties"));
        cellLooks[name] = {cell.attribute(QStringLiteral("fo:background-color")),
                           text.attribute(QStringLiteral("fo:color"))};
        // "2.258in": the number before the unit; styles that are no column's have none.
        const QString columnWidth = column.attribute(QStringLiteral("style:column-width"));
        if (columnWidth.size() > 2)
            columnWidths[name] = columnWidth.chopped(2).toDouble();
    }
    const QDomElement sheet = doc.elementsByTagName(QStringLiteral("table:table")).at(0).toElement();
    QStringList columns; // style of each column
    for (QDomElement c = sheet.firstChildElement(QStringLiteral("table:table-column"));
         !c.isNull() && columns.size() < 12; c = c.nextSiblingElement(QStringLiteral("table:table-column")))
        for (int k = 0; k < std::max(1, c.attribute(QStringLiteral("table:number-columns-repeated")).toInt()); ++k)
            columns << c.attribute(QStringLiteral("table:style-name"));
    QCOMPARE(columns.size(), 12);
    const auto width = [&](int x) { return columnWidths.value(columns[x - 1]); };
    QVERIFY(width(C::Slug) > width(C::Writer));
    QVERIFY(width(C::Writer) > width(C::S));

    const QDomElement header = sheet.firstChildElement(QStringLiteral("table:table-header-rows"));
    QCOMPARE(header.elementsByTagName(QStringLiteral("table:table-row")).size(), 1);
    QList<QDomElement> rows;
    for (QDomElement r = sheet.firstChildElement(QStringLiteral("table:table-row")); !r.isNull();
         r = r.nextSiblingElement(QStringLiteral("table:table-row")))
        rows << r;
    for (int y = 1; y <= f.grid().Rows(); ++y) {
        QStringList looks; // "back/text" of each of the twelve cells
        for (QDomElement c = rows.value(y - 1).firstChildElement(); !c.isNull() && looks.size() < 12;
             c = c.nextSiblingElement()) {
            const auto look = cellLooks.value(c.attribute(QStringLiteral("table:style-name")));
            for (int k = 0; k < std::max(1, c.attribute(QStringLiteral("table:number-columns-repeated")).toInt()); ++k)
                looks << look.first + u'/' + look.second;
        }
        const QString expected = y == 3   ? QStringLiteral("#646464/#ffffff")
                                 : y == 4 ? QStringLiteral("/#aaaaaa")
                                          : QString();
        for (int x = 1; x <= C::Count; ++x) {
            const QString look = looks.value(x - 1);
            if (expected.isEmpty())
                QVERIFY2(!look.contains(QLatin1String("#646464")) && !look.contains(QLatin1String("#aaaaaa")),
                         qPrintable(QStringLiteral("row %1 column %2: %3").arg(y).arg(x).arg(look)));
            else
                QVERIFY2(look == expected, qPrintable(QStringLiteral("row %1 column %2: %3").arg(y).arg(x).arg(look)));
        }
    }

    const QDomNodeList pages = doc.elementsByTagName(QStringLiteral("style:page-layout-properties"));
    bool landscapeOnePageWide = false;
    for (int i = 0; i < pages.size(); ++i) {
        const QDomElement p = pages.at(i).toElement();
        landscapeOnePageWide |= p.attribute(QStringLiteral("style:print-orientation")) == QLatin1String("landscape") &&
                                p.attribute(QStringLiteral("style:scale-to-X")) == QLatin1String("1");
    }
    QVERIFY(landscapeOnePageWide);
}

void TstXlsxCalc::ourCsvOpensCellForCell() {
    DocFixture f;
    f.addRows(kRows);
    f.doc->additup(1);
    QTemporaryDir dir;
    const QString ours = dir.filePath(QStringLiteral("show.csv"));
    QVERIFY(RundownCsv::writeFile(ours, f.grid(), {true}));
    // Every column read as text, so Calc keeps each cell as it stands.
    QStringList asText;
    for (int x = 1; x <= C::Count; ++x)
        asText << QStringLiteral("%1/2").arg(x);
    const QString csv = m_calc->convert(ours, kCsvOut, dir.filePath(QStringLiteral("out")),
                                        QStringLiteral("CSV:44,34,76,1,") + asText.join(u'/'));
    QVERIFY(!csv.isEmpty());
    const QList<QStringList> sheet = readCsv(csv);
    const QList<QStringList> expected = gridTexts(f.grid());
    QCOMPARE(sheet.size(), expected.size() + 1);
    for (qsizetype y = 0; y < expected.size(); ++y)
        QCOMPARE(sheet[y + 1], expected[y]);
}

// A newsroom's sheet, made into a workbook by Calc, saved by Calc as CSV: the import finds its columns
// by their names and turns its time values back into Time texts.
void TstXlsxCalc::calcCsvImports() {
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("newsroom.csv"));
    writeFile(source, "Page,Story,Reporter,Duration,Notes,Graphics\n"
                      "1,\"Fire, downtown\",Ann,0:01:30,ignored,\"OTS \"\"fire\"\"\"\n"
                      "2,Council vote,Bob,0:02:15,,\n"
                      "Break,Second block,,,,\n"
                      "3,Météo,Cid,1:00:05,,\"two\nlines\"\n");
    const QString workbook = m_calc->convert(source, QStringLiteral("xlsx"), dir.filePath(QStringLiteral("book")),
                                             QStringLiteral("CSV:44,34,76,1,,1033,false,true"));
    QVERIFY(!workbook.isEmpty());
    const QString csv = m_calc->convert(workbook, kCsvOut, dir.filePath(QStringLiteral("out")));
    QVERIFY(!csv.isEmpty());

    RundownCsv::Imported imported;
    QString error;
    QVERIFY2(RundownCsv::readFile(csv, &imported, &error), qPrintable(error));
    QVERIFY(imported.header);
    QStringList rows;
    for (const RundownCsv::Row& r : imported.rows)
        rows << QStringList(r.begin(), r.end()).join(u'|');
    QCOMPARE(rows,
             (QStringList{"1|Fire, downtown|||Ann|||OTS \"fire\"|1:30|||", "2|Council vote|||Bob||||2:15|||",
                          "Break|Second block||||||||||", QString::fromUtf8("3|Météo|||Cid|||two lines|60:05|||")}));
}

QTEST_GUILESS_MAIN(TstXlsxCalc)
#include "tst_xlsx_calc.moc"
