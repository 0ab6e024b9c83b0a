#include "ui/PrintDialogs.h"

#include "model/Globals.h"
#include "model/RundownDocument.h"
#include "seams/Clock.h"
#include "seams/Dialogs.h"
#include "ui/ModalScope.h"

#include <QPageSetupDialog>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>

namespace {

// On the heap behind a guard, inside a ModalScope: the window going away during the dialog takes the
// dialog with it and counts as a cancel.
bool confirmed(QDialog* dialog, QWidget* owner) {
    const QPointer<QDialog> d(dialog);
    int result = QDialog::Rejected;
    {
        const ModalScope busy(dialog, owner);
        result = d->exec();
    }
    const bool ok = d && result == QDialog::Accepted;
    delete d.data();
    return ok;
}

} // namespace

bool QtPrintDialogs::pageSetup(QPrinter& printer) {
    return confirmed(new QPageSetupDialog(&printer, m_parent), m_parent);
}

bool QtPrintDialogs::print(QPrinter& printer) {
    return confirmed(new QPrintDialog(&printer, nullptr), m_parent);
}

namespace Printing {

void printsetup(Globals& globals, PrintDialogs& dialogs) {
    // A fresh printer: the stored setup is not applied first.
    QPrinter printer(QPrinter::HighResolution);
    if (dialogs.pageSetup(printer))
        globals.setMypsettings(pageLayoutText(printer.pageLayout()));
}

void applyStoredSetup(QPrinter& printer, const Globals& globals) {
    if (!globals.mypsettings().isEmpty())
        printer.setPageLayout(pageLayoutFromText(globals.mypsettings(), printer.pageLayout()));
}

PrintOutcome printme(const RundownDocument& doc, Globals& globals, PrintDialogs& printDialogs, const Clock& clock,
                     Dialogs* dialogs, int onlyRow) {
    QPrinter printer(QPrinter::HighResolution);
    if (!globals.mypsettings().isEmpty())
        applyStoredSetup(printer, globals);
    else if (printDialogs.pageSetup(printer))
        globals.setMypsettings(pageLayoutText(printer.pageLayout()));
    // Confirmed or not, on to the print dialog.

    PrintOutcome out;
    if (!printDialogs.print(printer)) {
        out.ok = true; // cancelled: nothing printed, nothing said
        return out;
    }
    // The page is read after the print dialog, which may have changed the paper.
    const PrintJob job = jobFor(doc, printer.pageLayout(), globals.printfontsize(), clock.now());
    if (doc.rundown().Rows() == 0) {
        // No page content at all: no blank sheet either.
        out.ok = PrintLayout(doc.rundown(), job).check(&out.error);
    } else {
        out = printOn(printer, doc.rundown(), job, onlyRow);
    }
    if (!out.ok && dialogs)
        dialogs->inform(QStringLiteral("The rundown could not be printed."), out.error);
    return out;
}

} // namespace Printing
