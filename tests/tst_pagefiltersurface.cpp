#include "grid/StyleGrid.h"
#include "output/PageFilterSurface.h"
#include "output/PrintLayout.h"

#include <QTest>

namespace {

// Keeps the texts drawn and counts page breaks. A text is one line per 40 characters; as on paper, every
// line but the last takes a pitch and the last a little less.
class TextSurface : public PrintSurface {
public:
    QStringList texts;
    int pageBreaks = 0;
    int lines = 0;
    int size = 10;
    void setFont(const QString&, int s) override { size = s; }
    void setBold(bool) override {}
    void setPenColor(int, int, int) override {}
    void drawText(const QString& text, int, int, int) override { texts.append(text); }
    int textHeight(const QString& text, int) override {
        return int(std::max<qsizetype>(1, (text.size() + 39) / 40)) * (size + 6) - 1;
    }
    void drawLine(int, int, int, int) override { ++lines; }
    void fillRect(int, int, int, int) override {}
    void nextPage() override { ++pageBreaks; }
};

// 100 rows at 42 lines a page; row 40's slug wraps to four lines, so rows 41 on start one page later.
void fill(StyleGrid& grid) {
    grid.setRows(100);
    for (int y = 1; y <= 100; ++y)
        grid.setCellText(2, y, y == 40 ? QString(150, u'x') : QStringLiteral("Row %1").arg(y));
}

PrintJob letterJob() {
    PrintJob job;
    job.width = 576;
    job.height = 734; // 42 lines at size 10
    job.fontSize = 10;
    return job;
}

} // namespace

class TstPageFilterSurface : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void pageOfRow_data();
    void pageOfRow();
    void onlyTheChosenPageIsDrawn();
};

void TstPageFilterSurface::pageOfRow_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("page");
    QTest::newRow("first") << 1 << 1;
    QTest::newRow("the tall row, last to start on page 1") << 40 << 1;
    QTest::newRow("after the tall row") << 41 << 2;
    QTest::newRow("last on page 2") << 82 << 2;
    QTest::newRow("first on page 3") << 83 << 3;
    QTest::newRow("last row") << 100 << 3;
    QTest::newRow("beyond the last row") << 500 << 3;
}

void TstPageFilterSurface::pageOfRow() {
    QFETCH(int, row);
    QFETCH(int, page);
    StyleGrid grid;
    fill(grid);
    TextSurface measurer;
    QCOMPARE(PageFilterSurface::pageOfRow(grid, letterJob(), row, measurer), page);
    QVERIFY(measurer.texts.isEmpty()); // measuring draws nothing
}

void TstPageFilterSurface::onlyTheChosenPageIsDrawn() {
    StyleGrid grid;
    fill(grid);
    TextSurface target;
    PageFilterSurface onePage(target, 2);
    QCOMPARE(PrintLayout(grid, letterJob()).print(onePage).pages, 3);
    QCOMPARE(target.pageBreaks, 0);
    QVERIFY(target.texts.constFirst().contains(QStringLiteral(" Page 2 ")));
    QVERIFY(target.texts.contains(QStringLiteral("Row 41")));
    QVERIFY(target.texts.contains(QStringLiteral("Row 82")));
    QVERIFY(!target.texts.contains(QStringLiteral("Row 39")));
    QVERIFY(!target.texts.contains(QStringLiteral("Row 83")));
}

QTEST_GUILESS_MAIN(TstPageFilterSurface)
#include "tst_pagefiltersurface.moc"
