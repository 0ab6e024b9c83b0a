#include "ui/server/PresenceView.h"

#include "model/RundownDocument.h"
#include "ui/grid/StyleGridView.h"
#include "ui/server/ServerLink.h"
#include "ui/server/ServerLocks.h"
#include "ui/server/ServerPresence.h"
#include "ui/window/Window1.h"

#include <QLabel>
#include <QMap>
#include <QPointer>
#include <QStatusBar>

#include <QTimer>

#include <algorithm>
#include <memory>

namespace PresenceView {

QString rowDescription(const QStringList& people) {
    return QStringLiteral("being edited by ") + people.join(QStringLiteral(", "));
}

namespace {

constexpr int kKeepMarksMs = 500;

void update(Window1& window, ServerLink& link, ServerPresence& presence, const ServerLocks* locks, QLabel& label,
            QList<int>& shown) {
    StyleGridView* view = window.rundownView();
    StyleGrid& grid = window.document().rundown();
    // Only the marks this shows are replaced: the live show marks rows too.
    QHash<int, QColor> marks = view->rowMarks();
    for (int y : std::as_const(shown)) {
        marks.remove(y);
        grid.setRowDescription(y, QString());
    }
    shown.clear();
    QMap<int, QStringList> editing; // row → people
    QStringList people;
    for (const SharedPresent& p : presence.others()) {
        const int index = p.rowId ? link.mirror().indexOf(p.rowId) : -1;
        if (index >= 0 && !editing[index + 1].contains(p.person))
            editing[index + 1].append(p.person);
        const QString who = index >= 0 ? QStringLiteral("%1 (row %2)").arg(p.person).arg(index + 1) : p.person;
        if (!people.contains(who))
            people.append(who);
    }
    // A cell locked before anything is typed there is being edited too.
    for (const SharedLock& l : locks ? locks->others() : std::vector<SharedLock>()) {
        const int index = link.mirror().indexOf(l.rowId);
        if (index >= 0 && !editing[index + 1].contains(l.person))
            editing[index + 1].append(l.person);
    }
    for (auto it = editing.cbegin(); it != editing.cend(); ++it) {
        marks.insert(it.key(), kEditedElsewhere);
        grid.setRowDescription(it.key(), rowDescription(it.value()));
        shown.append(it.key());
    }
    view->setRowMarks(marks);
    label.setText(people.isEmpty() ? QString() : QStringLiteral("Also here: ") + people.join(QStringLiteral(", ")));
    label.setAccessibleName(label.text());
}

} // namespace

void follow(Window1& window, ServerLink& link, ServerPresence& presence, ServerLocks* locks) {
    // A window that follows another rundown (Save to Server again) keeps its one label.
    auto* label = window.findChild<QLabel*>(QStringLiteral("PresenceLabel"));
    if (!label) {
        label = new QLabel(&window);
        label->setObjectName(QStringLiteral("PresenceLabel"));
        window.statusBar()->addPermanentWidget(label);
    }
    auto shown = std::make_shared<QList<int>>();
    const QPointer<ServerLocks> held(locks);
    const auto refresh = [&window, &link, &presence, held, label, shown] {
        update(window, link, presence, held.data(), *label, *shown);
    };
    // Each connection goes with the presence (a link replaced takes its presence along).
    QObject::connect(&presence, &ServerPresence::othersChanged, &presence, refresh);
    // Rows others are editing may have moved.
    QObject::connect(&link, &ServerLink::caughtUp, &presence, refresh);
    if (locks)
        QObject::connect(locks, &ServerLocks::othersChanged, &presence, refresh);
    QObject::connect(&window.document(), &RundownDocument::stepApplied, &presence, refresh);
    // The live show replaces every row mark when its rows change; ours are put back soon after.
    auto* keep = new QTimer(&presence);
    QObject::connect(keep, &QTimer::timeout, &presence, [&window, shown, refresh] {
        const QHash<int, QColor>& marks = window.rundownView()->rowMarks();
        if (std::any_of(shown->cbegin(), shown->cend(), [&](int y) { return marks.value(y) != kEditedElsewhere; }))
            refresh();
    });
    keep->start(kKeepMarksMs);
    refresh();
}

} // namespace PresenceView
