/*
 * Builds the rundown window's toolbar from MenuTable's toolbar table, one QAction per entry, and
 * turns clicks into signals. Every action's triggered goes to RDTB1_Action, which maps the
 * action's name to a command through MenuTable::toolCommand. The drop-down entry shares the single
 * m_insertMenu, which setInsertEntries refills; picking an entry emits insertRequested with its
 * tag. item() finds an action by name, and setSkipLabel uses it to reword the Skip button.
 */
#include "ui/window/RDTB.h"

#include "model/RundownDocument.h"
#include "ui/Resources.h"

#include <QMenu>
#include <QToolButton>

namespace {
constexpr int kFixedSpaceWidth = 16;
constexpr int kIconSize = 24;
} // namespace

RDTB::RDTB(QWidget* parent) : QToolBar(parent) {
    setObjectName(QStringLiteral("RDTB1"));
    setWindowTitle(QStringLiteral("Toolbar"));
    setMovable(false);
    setFloatable(false);
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setIconSize(QSize(kIconSize, kIconSize));
    setContextMenuPolicy(Qt::PreventContextMenu);
    // The window's context menu (a right click on the menu bar) offers to hide toolbars; nothing would
    // bring this one back, so it is not offered.
    toggleViewAction()->setVisible(false);

    m_insertMenu = new QMenu(this);
    m_insertMenu->setObjectName(QStringLiteral("InsertMenu"));
    // The tag stored by setInsertEntries comes back as text and is turned into an int; text that
    // is not a number gives 0.
    connect(m_insertMenu, &QMenu::triggered, this,
            [this](QAction* entry) { Q_EMIT insertRequested(entry->data().toString().toInt()); });

    for (const MenuTable::ToolItem& t : MenuTable::toolItems()) {
        QAction* a = nullptr;
        switch (t.kind) {
        case MenuTable::ToolKind::Button:
        case MenuTable::ToolKind::DropDown:
            a = addAction(icon(t.icon), QString::fromLatin1(t.caption));
            break;
        case MenuTable::ToolKind::Separator:
            a = addSeparator();
            break;
        case MenuTable::ToolKind::FlexibleSpace:
        case MenuTable::ToolKind::FixedSpace: {
            auto* space = new QWidget(this);
            if (t.kind == MenuTable::ToolKind::FlexibleSpace)
                space->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
            else
                space->setFixedWidth(kFixedSpaceWidth);
            a = addWidget(space);
            break;
        }
        }
        // Separators and spacer widgets get their table name too, so item() can find them.
        a->setObjectName(QString::fromLatin1(t.name));
        connect(a, &QAction::triggered, this, [this, a] { RDTB1_Action(a); });
        if (t.kind == MenuTable::ToolKind::DropDown) {
            a->setMenu(m_insertMenu);
            // A press opens the entries at once: the button has nothing of its own to do.
            if (auto* button = qobject_cast<QToolButton*>(widgetForAction(a)))
                button->setPopupMode(QToolButton::InstantPopup);
        }
    }
}

QAction* RDTB::item(const QString& name) const {
    // A linear scan in toolbar order: if two actions share a name, the first wins, and an unknown
    // name gives null.
    for (QAction* a : actions())
        if (a->objectName() == name)
            return a;
    return nullptr;
}

void RDTB::setInsertEntries(const QVector<InsertMenuItem>& entries) {
    // Clearing first makes each call replace the entries rather than add to them.
    m_insertMenu->clear();
    for (const InsertMenuItem& e : entries) {
        QAction* a = m_insertMenu->addAction(e.text);
        a->setData(e.tag);
    }
}

void RDTB::setSkipLabel(const QString& caption, bool canSkip) {
    if (QAction* skip = item(QStringLiteral("TBSkip"))) {
        skip->setText(caption);
        // Without a "TBSkip" action nothing changes.
        skip->setIcon(icon(MenuTable::skipIcon(canSkip)));
    }
}

QIcon RDTB::icon(const char* name) {
    if (!name || !*name)
        return QIcon(); // a button of words alone
    Resources::ensure();
    // For example, "iadd" gives the path ":/icons/iadd.svg".
    return QIcon(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(name)));
}

void RDTB::RDTB1_Action(QAction* clicked) {
    if (!clicked)
        return;
    const MenuTable::Command c = MenuTable::toolCommand(clicked->objectName());
    // Names the table maps to no command, such as those of separators and spaces, emit nothing.
    if (c != MenuTable::Command::None)
        Q_EMIT commandRequested(c);
}
