// Wrong: print has QtGui but not QtPrintSupport, which brings the widgets.
#include "model/RundownDocument.h"
#include <QtPrintSupport/QPrinter>
