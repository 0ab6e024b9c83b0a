#pragma once

#include "support/TestSupport.h"
#include "ui/grid/StyleGridView.h"
#include "ui/window/Window1.h"

#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QTest>

// A rundown window opened as the program opens one, on the test seams. Header-only: the test support
// library links no widgets, and only the widget tests include this.
struct WindowFixture : SeamsFixture {
    std::unique_ptr<Window1> window;

    WindowFixture() {
        window = std::make_unique<Window1>(globals, *prefs, Window1::Seams{&clock, &dialogs, &measurer});
    }
    RundownDocument& doc() { return window->document(); }
    StyleGrid& grid() { return doc().rundown(); }
    StyleGridView* view() { return window->rundownView(); }

    // Rows given as "col1|col2|...|col12", styled as a document reader styles them.
    void addRows(const QStringList& rows) { addRowsAsRead(doc(), rows); }

    // The sample rundown: an item with trackers n/w, a break, a skipped item, two timed items.
    void addSample() {
        addRows({"A1|Top story|n|w|Ann|VO|SOT|OTS|1:30|||", "Break|Commercial 1||||||||||",
                 "A2|Skipped story|a|d|Bob||||||*SKIP|", "B1|Weather|p|n|Cy|PKG|||2:00|||",
                 "B2|Kicker|e|||||FS|0:45|||", "B3|A long slug that wraps to a second line|n|n|||||||"});
        grid().setRowHeight(6, 38);
        doc().additup(1);
    }

    QImage shot() {
        window->show();
        QCoreApplication::processEvents();
        view()->syncSpans();
        QImage img = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // KESTREL_SHOT names a folder where the pictures are kept for a person to look at.
        const QString out = qEnvironmentVariable("KESTREL_SHOT");
        if (!out.isEmpty())
            img.save(QStringLiteral("%1/%2.png").arg(out, QString::fromLatin1(QTest::currentTestFunction())));
        return img;
    }

    // Shows the window as the one the user works in: clicks then move the keyboard focus as they do on a
    // desktop. False when the window never became active.
    bool showActive() {
        window->show();
        QApplication::setActiveWindow(window.get());
        if (!QTest::qWaitForWindowActive(window.get()))
            return false;
        view()->syncSpans();
        return true;
    }

    // Window coordinates of a point inside cell (x, y).
    QPoint inCell(int x, int y, int dx, int dy) {
        const QRect r = view()->cellRect(x, y);
        return view()->viewport()->mapTo(window.get(), r.topLeft() + QPoint(dx, dy));
    }
    QPoint cellCentre(int x, int y) { return view()->viewport()->mapTo(window.get(), view()->cellRect(x, y).center()); }
};
