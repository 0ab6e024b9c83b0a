#include "print/PrintFixtures.h"
#include "support/TestSupport.h"
#include "ui/PrintDialogs.h"

#include <QFile>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTest>

using namespace PrintFixtures;

namespace {

// Answers the page-setup and print dialogs in advance; a confirmed print goes into a PDF file.
class ScriptedPrintDialogs : public PrintDialogs {
public:
    bool confirmPageSetup = true;
    QPageLayout pageSetupChoice;
    bool confirmPrint = true;
    QString pdfPath;
    int pageSetups = 0;
    int prints = 0;

    bool pageSetup(QPrinter& printer) override {
        ++pageSetups;
        if (confirmPageSetup && pageSetupChoice.isValid())
            printer.setPageLayout(pageSetupChoice);
        return confirmPageSetup;
    }
    bool print(QPrinter& printer) override {
        ++prints;
        if (!confirmPrint)
            return false;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdfPath);
        return true;
    }
};

} // namespace

// "Page Setup..." and "Print..." with the printer and its dialogs, answered in advance.
class TstPrintDialogs : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { QVERIFY(m_dir.isValid()); }
    void printsetupAndPrintme();
    void defaultPageMatchesAFreshPrinter();

private:
    QString path(const QString& name) const { return m_dir.filePath(name); }
    QTemporaryDir m_dir;
};

void TstPrintDialogs::printsetupAndPrintme() {
    DocFixture f;
    f.addRows(rundownRows(30));
    f.doc->additup(1);
    ScriptedPrintDialogs pd;
    pd.pdfPath = path(QStringLiteral("printme.pdf"));

    // No page setup stored: the page-setup dialog comes first; cancelling it goes on with the default page.
    pd.confirmPageSetup = false;
    PrintOutcome r = Printing::printme(*f.doc, f.globals, pd, f.clock, &f.dialogs);
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(pd.pageSetups, 1);
    QCOMPARE(pd.prints, 1);
    QVERIFY(f.globals.mypsettings().isEmpty());
    QCOMPARE(pdfPages(pd.pdfPath), r.pages);
    QVERIFY(r.pages >= 1);

    // Confirmed: stored, and used from then on without the page-setup dialog.
    pd.confirmPageSetup = true;
    pd.pageSetupChoice = a5Landscape();
    r = Printing::printme(*f.doc, f.globals, pd, f.clock, &f.dialogs);
    QCOMPARE(pd.pageSetups, 2);
    QCOMPARE(f.globals.mypsettings(), Printing::pageLayoutText(a5Landscape()));
    const int a5Pages = r.pages;
    QFile::remove(pd.pdfPath);
    r = Printing::printme(*f.doc, f.globals, pd, f.clock, &f.dialogs);
    QCOMPARE(pd.pageSetups, 2);
    QCOMPARE(r.pages, a5Pages);
    QCOMPARE(pdfPages(pd.pdfPath), a5Pages);

    // Cancelling the print dialog prints nothing and says nothing.
    QFile::remove(pd.pdfPath);
    pd.confirmPrint = false;
    r = Printing::printme(*f.doc, f.globals, pd, f.clock, &f.dialogs);
    QVERIFY(r.ok);
    QCOMPARE(r.pages, 0);
    QVERIFY(!QFile::exists(pd.pdfPath));
    QVERIFY(f.dialogs.informed.isEmpty());

    // "Page Setup...": a cancel keeps the stored setup, a confirm replaces it.
    pd.confirmPageSetup = false;
    Printing::printsetup(f.globals, pd);
    QCOMPARE(f.globals.mypsettings(), Printing::pageLayoutText(a5Landscape()));
    pd.confirmPageSetup = true;
    pd.pageSetupChoice = QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(20, 20, 20, 20));
    Printing::printsetup(f.globals, pd);
    QCOMPARE(f.globals.mypsettings(), Printing::pageLayoutText(pd.pageSetupChoice));

    // An empty rundown sends nothing to the printer, not even a blank sheet.
    DocFixture empty;
    r = Printing::printme(*empty.doc, f.globals, pd, empty.clock, &empty.dialogs);
    QVERIFY(r.ok);
    QCOMPARE(r.pages, 0);
    QVERIFY(!QFile::exists(pd.pdfPath));

    // A stored page too short for one line: nothing printed, the reason told.
    f.globals.setMypsettings(QStringLiteral("page=A6;orientation=landscape;margins=10,120,10,120"));
    pd.confirmPrint = true;
    r = Printing::printme(*f.doc, f.globals, pd, f.clock, &f.dialogs);
    QVERIFY(!r.ok);
    QVERIFY(!QFile::exists(pd.pdfPath));
    QCOMPARE(f.dialogs.informed.size(), 1);
    QVERIFY(f.dialogs.informed.first().startsWith(QStringLiteral("The rundown could not be printed.")));
}

void TstPrintDialogs::defaultPageMatchesAFreshPrinter() {
    // The command-line tool cannot ask a printer for its page: it must give the one the window's Print
    // to a PDF gives where no printer is set up.
    if (!QPrinterInfo::availablePrinterNames().isEmpty())
        QSKIP("a printer is installed: its own page is the default");
    const QPageLayout fresh = QPrinter(QPrinter::HighResolution).pageLayout();
    const QPageLayout pdf = Printing::defaultPageLayout();
    QCOMPARE(pdf.pageSize().id(), fresh.pageSize().id());
    QCOMPARE(pdf.orientation(), fresh.orientation());
    QCOMPARE(pdf.margins(QPageLayout::Point), fresh.margins(QPageLayout::Point));
}

QTEST_MAIN(TstPrintDialogs)
#include "tst_printdialogs.moc"
