#pragma once

#include "print/Printing.h"

#include <QPointer>
#include <QWidget>

class Clock;
class Dialogs;
class Globals;
class QPrinter;
class RundownDocument;

// The page-setup and print dialogs of printsetup and printme. The window answers with Qt's dialogs;
// tests answer in advance.
class PrintDialogs {
public:
    virtual ~PrintDialogs() = default;
    // The page-setup dialog for the printer; true when the user confirmed.
    virtual bool pageSetup(QPrinter& printer) = 0;
    // The print dialog for the printer; true when the user chose to print.
    virtual bool print(QPrinter& printer) = 0;
};

class QtPrintDialogs : public PrintDialogs {
public:
    // window: the rundown window the dialogs serve (the page-setup dialog's parent).
    explicit QtPrintDialogs(QWidget* window = nullptr) : m_parent(window) {}
    bool pageSetup(QPrinter& printer) override;
    bool print(QPrinter& printer) override; // shown with no parent window, yet busy for the window

private:
    QPointer<QWidget> m_parent;
};

// "Page Setup..." and "Print..." of the window: the printer, its page-setup text kept in Globals::mypsettings(),
// and the print dialog. Printing itself is the print library's.
namespace Printing {

// "Page Setup...": a fresh printer's page-setup dialog; a confirmed setup replaces mypsettings.
void printsetup(Globals& globals, PrintDialogs& dialogs);
// The printer takes the stored page setup, when one is stored.
void applyStoredSetup(QPrinter& printer, const Globals& globals);
// "Print...": the stored page setup (or the page-setup dialog when none is stored), the print dialog,
// then the pages. Cancelling prints nothing and says nothing. A job that cannot be printed (a page too
// short for one line) is told through `dialogs` when given; the outcome carries the reason.
// With onlyRow ("Print One"), only the page that holds that row.
PrintOutcome printme(const RundownDocument& doc, Globals& globals, PrintDialogs& printDialogs, const Clock& clock,
                     Dialogs* dialogs = nullptr, int onlyRow = 0);

} // namespace Printing
