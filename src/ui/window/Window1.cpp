#include "ui/window/Window1.h"

#include "files/DocumentFile.h"
#include "model/RowSelection.h"
#include "model/RundownDocument.h"
#include "print/FontTextMeasurer.h"
#include "seams/Clock.h"
#include "ui/GuiDialogs.h"
#include "ui/ModalScope.h"
#include "ui/editing/MyPopup.h"
#include "ui/editing/WasteEdit.h"
#include "ui/grid/kuStyleGridRowReorderClass.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>

namespace {

// The window's content as it was designed, 640 wide: controls whose right edge is kept move with the
// window's right edge, the grid stretches on all four sides.
constexpr int kDesignWidth = 640;
constexpr int kGridTop = 36;
// Where the idle text editor waits, out of sight.
constexpr QPoint kEditorParked(-500, 75);
constexpr int kEditorFontPixels = 12;

struct KeptRight {
    QWidget* widget;
    QRect designed;
};

class ControlsPanel : public QWidget {
public:
    using QWidget::QWidget;
    QWidget* grid = nullptr;
    QList<KeptRight> keptRight;

protected:
    void resizeEvent(QResizeEvent*) override {
        const int shift = width() - kDesignWidth;
        for (const KeptRight& k : std::as_const(keptRight))
            k.widget->setGeometry(k.designed.translated(shift, 0));
        if (grid)
            grid->setGeometry(0, kGridTop, width(), std::max(0, height() - kGridTop));
    }
};

QLabel* makeLabel(QWidget* parent, const char* name, int pixelSize, Qt::Alignment align) {
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    QFont f = l->font();
    f.setPixelSize(pixelSize);
    l->setFont(f);
    l->setAlignment(align | Qt::AlignVCenter);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, Qt::black);
    l->setPalette(p);
    return l;
}

// How long the resizing must pause before every row is measured for the new widths.
constexpr int kRowHeightsPause = 150;
// How long after showing (or reading a document) the window manager's late answers to a size are
// still expected: until then they keep a document's column widths.
constexpr int kSettlePause = 1000;

} // namespace

Window1::Window1(Globals& globals, EasyPrefs& prefs, QWidget* parent) : Window1(globals, prefs, Seams(), parent) {}

Window1::Window1(Globals& globals, EasyPrefs& prefs, const Seams& seams, QWidget* parent) : QMainWindow(parent) {
    const Clock* clock = seams.clock;
    if (!clock) {
        m_ownClock = std::make_unique<SystemClock>();
        clock = m_ownClock.get();
    }
    Dialogs* dialogs = seams.dialogs;
    if (!dialogs) {
        // m_doc is made below; the choosers only ask for its folder once it is there.
        m_ownDialogs = std::make_unique<GuiDialogs>(
            this, [this] { return m_doc ? GuiDialogs::folderOf(m_doc->currentfilename()) : QString(); });
        dialogs = m_ownDialogs.get();
    }
    const TextMeasurer* measurer = seams.measurer;
    if (!measurer) {
        m_ownMeasurer = std::make_unique<FontTextMeasurer>();
        m_fontMeasurer = m_ownMeasurer.get();
        measurer = m_ownMeasurer.get();
    }
    m_doc = std::make_unique<RundownDocument>(globals, prefs, *clock, dialogs, measurer);

    auto* panel = new ControlsPanel(this);
    auto* grid = new kuStyleGridRowReorderClass(panel);
    grid->setClock(clock);
    m_view = grid;
    m_view->setObjectName(QStringLiteral("rundown"));
    // The columns are fitted to the width (the resize rule): only rows scroll. The vertical bar always
    // shows, so the width the columns have does not change with the number of rows.
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    panel->grid = m_view;
    // The editors live on the grid's viewport, so they scroll with the cell they edit.
    m_myeditfield = new WasteEdit(m_view->viewport());
    m_writerpop = new MyPopup(m_view->viewport());
    m_overunder = makeLabel(panel, "overunder", 18, Qt::AlignRight);
    m_totalLbl = makeLabel(panel, "total_lbl", 14, Qt::AlignRight);
    m_totalLbl->setText(QStringLiteral("Total:"));
    m_totalTime = makeLabel(panel, "TotalTime", 18, Qt::AlignLeft);
    panel->keptRight = {{m_overunder, QRect(256, 8, 243, 25)},
                        {m_totalLbl, QRect(508, 8, 50, 23)},
                        {m_totalTime, QRect(563, 8, 63, 22)}};
    // The show's line and its over/under sit at the header's free left end.
    m_showHeader = makeLabel(panel, "showheader", 12, Qt::AlignLeft | Qt::AlignVCenter);
    m_showHeader->setGeometry(8, 0, 240, 18);
    m_showOverUnder = makeLabel(panel, "showoverunder", 14, Qt::AlignLeft | Qt::AlignVCenter);
    m_showOverUnder->setGeometry(8, 17, 120, 18);
    m_showOverUnder->setAutoFillBackground(true);
    m_showHeader->hide();
    m_showOverUnder->hide();
    setCentralWidget(panel);

    m_doc->Event_Open();
    m_view->setGrid(&m_doc->rundown());
    m_rowHeightsLater = new QTimer(this);
    m_rowHeightsLater->setSingleShot(true);
    m_rowHeightsLater->setInterval(kRowHeightsPause);
    connect(m_rowHeightsLater, &QTimer::timeout, m_doc.get(), qOverload<>(&RundownDocument::resizerows));
    // Rows are as tall as their texts drawn in the rundown font need; a new font measures anew.
    measureWithRundownFont();
    connect(&globals, &Globals::settingsChanged, this, [this] {
        measureWithRundownFont();
        m_doc->resizerows();
    });
    m_myeditfield->move(kEditorParked);
    m_myeditfield->hide();
    m_writerpop->hide();
    m_writerpop->setItems(m_doc->writerpop());
    connect(m_doc.get(), &RundownDocument::writerpopChanged, m_writerpop,
            [this] { m_writerpop->setItems(m_doc->writerpop()); });
    connect(m_view, &StyleGridView::OnEditCell, this, &Window1::rundown_OnEditCell);
    // A tracker steps where it is clicked, never because the selection passed over it.
    connect(m_view, &StyleGridView::CellAction, m_doc.get(),
            [this](int column, int row) { m_doc->stepTracker(row, column); });
    // New widths wrap texts anew; a dropped row moves as the row operations move rows (renumbered and
    // retimed).
    connect(grid, &CColumnResize::columnResizeFinished, m_doc.get(), qOverload<>(&RundownDocument::resizerows));
    connect(grid, &kuStyleGridRowReorderClass::RowWasDragged, this, [this](int from, int to) {
        commitEdits();
        RowSelection(*m_doc).dragRows(from, to);
    });
    // Whichever comes first, the focus leaving an editor or the click's selection change, the edited
    // text is in its cell before the selection handler recomputes the running times.
    connect(m_doc.get(), &RundownDocument::selectionChanging, this, &Window1::closeEditors);
    auto editNext = [this](int x, int y) {
        m_doc->rundown().Selection().Set(x, y);
        m_view->EditCell(x, y);
    };
    connect(m_myeditfield, &WasteEdit::nextCellRequested, this, editNext);
    connect(m_writerpop, &MyPopup::nextCellRequested, this, editNext);
    m_view->installEventFilter(this);

    m_totalTime->setText(m_doc->TotalTime());
    m_overunder->setText(m_doc->overunder());
    showTitle(m_doc->title());
    connect(m_doc.get(), &RundownDocument::TotalTimeChanged, m_totalTime, &QLabel::setText);
    connect(m_doc.get(), &RundownDocument::overunderChanged, m_overunder, &QLabel::setText);
    // The show: its line and over/under follow every change at once, and the clock each second.
    m_showTick = new QTimer(this);
    m_showTick->setObjectName(QStringLiteral("showTick"));
    m_showTick->setInterval(1000);
    connect(m_showTick, &QTimer::timeout, this, &Window1::refreshShow);
    connect(m_doc.get(), &RundownDocument::showChanged, this, &Window1::refreshShow);
    connect(m_doc.get(), &RundownDocument::historyChanged, this, &Window1::refreshShow);
    connect(m_doc.get(), &RundownDocument::documentRead, this, &Window1::refreshShow);
    // A wider Back column takes its room from Slug and Writer, as the resize rule shares it.
    connect(m_doc.get(), &RundownDocument::backFormChanged, this, [this] {
        m_ruleSize = QSize();
        applyResizeRule();
    });
    connect(m_doc.get(), &RundownDocument::titleChanged, this, &Window1::showTitle);
    setWindowModified(!m_doc->saveflag());
    connect(m_doc.get(), &RundownDocument::saveflagChanged, this,
            [this](bool written) { setWindowModified(!written); });
    // A document read from a file brings the size its window had, and its own column widths: the
    // resizes that follow from it leave them as read.
    m_settle = new QTimer(this);
    m_settle->setSingleShot(true);
    m_settle->setInterval(kSettlePause);
    connect(m_settle, &QTimer::timeout, this, &Window1::endSettling);
    connect(m_doc.get(), &RundownDocument::windowSizeChanged, this,
            [this](int w, int h) { takeDocumentSize(QSize(w, h)); });

    setMinimumSize(kDesignWidth, 64);
    resize(m_doc->windowSize());
}

Window1::~Window1() {
    // The editors and the view let go of the document and its grid before they go.
    m_myeditfield->forget();
    m_writerpop->forget();
    m_view->setGrid(nullptr);
}

bool Window1::opentable(const QString& path) {
    return m_doc->opentable(path);
}

void Window1::commitEdits() {
    closeEditors();
    m_doc->session().runPendingTime();
}

void Window1::closeEditors() {
    m_writerpop->setrdcell();
    m_myeditfield->setrdcell();
}

void Window1::rundown_OnEditCell(int column, int row, const QRect& cellRect, const QString& typedText) {
    // An open text editor writes its text before the request recomputes a pending Time edit.
    m_myeditfield->setrdcell();
    const EditRules::CellEdit edit = m_doc->rundown_OnEditCell(column, row);
    if (edit.hidesPopup)
        m_writerpop->setrdcell();
    switch (edit.editor) {
    case EditRules::Editor::Text:
        m_myeditfield->edit(*m_doc, m_view, column, row, cellRect, rundownFont(), edit.align);
        m_myeditfield->typeAppended(typedText);
        break;
    case EditRules::Editor::WriterPopup:
        m_writerpop->edit(*m_doc, m_view, column, row, cellRect, rundownFont());
        m_writerpop->typeAppended(typedText);
        break;
    case EditRules::Editor::None:
        break;
    }
}

void Window1::measureWithRundownFont() {
    if (m_fontMeasurer && m_doc->globals().mystyle())
        m_fontMeasurer->setFont(m_view->fontFor(*m_doc->globals().mystyle()));
}

QFont Window1::rundownFont() const {
    StyleGridStyle style;
    style.FontName = m_doc->globals().myfontname();
    style.FontSize = kEditorFontPixels;
    return m_view->fontFor(style);
}

void Window1::closeEvent(QCloseEvent* event) {
    // A dialog of this window runs below us on the stack: the window and its document must outlive it.
    if (ModalScope::busyIn(this)) {
        ModalScope::bringForward();
        event->ignore();
        return;
    }
    // The close prompt and the save see the text still being typed.
    commitEdits();
    if (m_doc->Event_CancelClose())
        event->ignore();
    else
        event->accept();
}

void Window1::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    // The cells move under an open editor: it writes its text first.
    if (m_doc->rundownok())
        closeEditors();
    m_doc->setWindowSize(size());
    // A window manager answers a new size late, and sometimes more than once: until the window has
    // settled, none of its answers may replace the widths a document brought.
    if (!m_holdWidths)
        applyResizeRule();
}

void Window1::applyResizeRule() {
    // The same size again (a repeated event) is no change: a width dragged by hand stays.
    if (size() == m_ruleSize)
        return;
    m_ruleSize = size();
    // Rows on screen take their heights at once; the thousands below wait until the resizing pauses,
    // so dragging the window's edge stays smooth however long the rundown.
    if (m_doc->Event_Resized(resizeRuleWidth(), RundownDocument::RowHeights::Caller)) {
        const int first = std::max(1, m_view->rowAt(0) + 1);
        const int shown = m_view->viewport()->height() / std::max(1, m_doc->rundown().DefaultRowHeight()) + 1;
        m_doc->resizerows(first, first + shown);
        m_rowHeightsLater->start();
    }
}

void Window1::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (m_holdWidths) {
        placeOnScreen();
        m_settle->start();
    }
}

void Window1::takeDocumentSize(QSize wanted) {
    m_holdWidths = true;
    QSize room;
    if (const QScreen* s = screen()) {
        // The frame is outside the content size the document keeps.
        const QSize frame = isVisible() ? frameGeometry().size() - geometry().size() : QSize(0, 0);
        room = s->availableGeometry().size() - frame;
    }
    m_documentSize = DocumentFile::fitWindowSize(wanted, room);
    resize(m_documentSize);
    m_doc->setWindowSize(size());
    if (isVisible()) {
        placeOnScreen();
        m_settle->start();
    }
}

// A window that would start off the screen (or partly so) moves onto it; one whose frame makes it
// larger than the screen (the frame is known only once shown) shrinks by that much.
void Window1::placeOnScreen() {
    const QScreen* s = screen();
    if (!s)
        return;
    const QRect room = s->availableGeometry();
    QRect frame = frameGeometry();
    if (room.contains(frame))
        return;
    const QSize excess = (frame.size() - room.size()).expandedTo(QSize(0, 0));
    if (!excess.isNull()) {
        resize(size() - excess);
        m_documentSize = size();
        frame = frameGeometry();
    }
    const int x = std::clamp(frame.x(), room.left(), std::max(room.left(), room.right() + 1 - frame.width()));
    const int y = std::clamp(frame.y(), room.top(), std::max(room.top(), room.bottom() + 1 - frame.height()));
    move(x, y);
}

// From now on only a size other than the document's applies the rule.
void Window1::endSettling() {
    placeOnScreen();
    m_holdWidths = false;
    m_ruleSize = m_documentSize;
    applyResizeRule();
}

int Window1::resizeRuleWidth() const {
    const int scrollBar =
        m_view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_view->verticalScrollBar());
    const int viewport = width() - 2 * m_view->frameWidth() - scrollBar;
    return viewport + 10;
}

void Window1::keyPressEvent(QKeyEvent* event) {
    if (Event_KeyDown(event))
        event->accept();
    else
        QMainWindow::keyPressEvent(event);
}

// Tab on the grid would move the keyboard focus before any key handler sees it.
bool Window1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_view && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            return Event_KeyDown(key);
    }
    return QMainWindow::eventFilter(watched, event);
}

bool Window1::Event_KeyDown(const QKeyEvent* event) {
    if (m_doc->currentx() < 1 || m_doc->currenty() < 1)
        return false;
    const int key = event->key();
    if (key == Qt::Key_Escape || key == Qt::Key_QuoteLeft || event->text() == QStringLiteral("`")) {
        m_doc->timeoverunder();
        return true;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Tab) {
        const bool tab = key == Qt::Key_Tab;
        const QPoint next = m_doc->windowKeyTarget(tab ? EditRules::kTabLastColumn : EditRules::kReturnLastColumn);
        m_doc->rundown().Selection().Set(next.x(), next.y());
        return tab;
    }
    return false;
}

// "[*]" shows the unsaved state the desktop's way.
void Window1::showTitle(const QString& title) {
    setWindowTitle(title + QStringLiteral("[*]"));
}

// ---- The show ------------------------------------------------------------------------------------

void Window1::refreshShow() {
    const OnAir& show = m_doc->onAir();
    const bool hasShow = !show.settings().isEmpty() || show.live().started();
    m_showHeader->setVisible(hasShow);
    m_showOverUnder->setVisible(hasShow);
    if (hasShow != m_showTick->isActive()) {
        if (hasShow)
            m_showTick->start();
        else
            m_showTick->stop();
    }
    if (!hasShow) {
        markLiveRows(Live::Frame{});
        return;
    }
    const Live::Frame frame = show.frame();
    const QString lock = show.locked() ? QStringLiteral("  [LOCKED]") : QString();
    m_showHeader->setText(show.headerText() + lock);
    m_showOverUnder->setText(Live::overUnderText(frame.overUnder));
    const Live::Severity severity = Live::severity(frame.overUnder);
    QPalette p = m_showOverUnder->palette();
    p.setColor(QPalette::WindowText, Qt::white);
    p.setColor(QPalette::Window, QColor(QLatin1String(Live::severityColour(severity))));
    m_showOverUnder->setPalette(p);
    m_showOverUnder->setAccessibleName(
        QStringLiteral("Show %1, %2").arg(m_showOverUnder->text(), Live::severityWords(severity)));
    markLiveRows(frame);
    Q_EMIT liveFrame(frame);
}

// Rows done are grey, the row on air red and the next one amber, in colour and in words for a screen
// reader. They change only when the show moves on, so the tick costs nothing in between.
void Window1::markLiveRows(const Live::Frame& frame) {
    const Live::Timeline& line = m_doc->onAir().live().timeline(frame.now.toSecsSinceEpoch());
    StyleGrid& grid = m_doc->rundown();
    const int current = frame.live ? line.current() : 0;
    const int next = line.started() && !frame.ended ? line.nextCounted(current) : 0;
    const std::array<int, 4> marked{current, next, line.started() ? 1 : 0, grid.Rows()};
    if (marked == m_marked)
        return;
    m_marked = marked;
    QHash<int, QColor> marks;
    StyleGridDrawingLock lock(grid);
    for (int y = 1; y <= grid.Rows(); ++y) {
        QString words;
        if (y == current) {
            marks.insert(y, QColor(0xc6, 0x28, 0x28));
            words = QStringLiteral("on air");
        } else if (y == next) {
            marks.insert(y, QColor(0xe0, 0xa0, 0x00));
            words = QStringLiteral("next");
        } else if (y <= line.rows() && line.row(y).actualStart) {
            marks.insert(y, QColor(0x9e, 0x9e, 0x9e));
            words = QStringLiteral("done");
        }
        grid.setRowDescription(y, words);
    }
    m_view->setRowMarks(marks);
}
