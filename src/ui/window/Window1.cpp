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
#include "ui/window/ShowBar.h"
#include "ui/window/WindowPanel.h"
#include "ui/window/WindowSizing.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>

namespace {
// Where the idle text editor waits, out of sight.
constexpr QPoint kEditorParked(-500, 75);
constexpr int kEditorFontPixels = 12;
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

    auto* panel = new WindowPanel(this);
    auto* grid = new kuStyleGridRowReorderClass(panel);
    grid->setClock(clock);
    m_view = grid;
    m_view->setObjectName(QStringLiteral("rundown"));
    // The columns are fitted to the width (the resize rule): only rows scroll. The vertical bar always
    // shows, so the width the columns have does not change with the number of rows.
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    panel->setGrid(m_view);
    // The editors live on the grid's viewport, so they scroll with the cell they edit.
    m_myeditfield = new WasteEdit(m_view->viewport());
    m_writerpop = new MyPopup(m_view->viewport());
    m_overunder = WindowPanel::makeLabel(panel, "overunder", 18, Qt::AlignRight);
    m_totalLbl = WindowPanel::makeLabel(panel, "total_lbl", 14, Qt::AlignRight);
    m_totalLbl->setText(QStringLiteral("Total:"));
    m_totalTime = WindowPanel::makeLabel(panel, "TotalTime", 18, Qt::AlignLeft);
    panel->keepRight(m_overunder, QRect(256, 8, 243, 25));
    panel->keepRight(m_totalLbl, QRect(508, 8, 50, 23));
    panel->keepRight(m_totalTime, QRect(563, 8, 63, 22));
    setCentralWidget(panel);

    m_doc->Event_Open();
    m_view->setGrid(&m_doc->rundown());
    m_showBar = new ShowBar(*this, *m_doc, *m_view, *panel);
    connect(m_showBar, &ShowBar::liveFrame, this, &Window1::liveFrame);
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
    connect(m_doc.get(), &RundownDocument::titleChanged, this, &Window1::showTitle);
    connect(m_doc.get(), &RundownDocument::showChanged, this, [this] { showTitle(m_doc->title()); });
    setWindowModified(!m_doc->saveflag());
    connect(m_doc.get(), &RundownDocument::saveflagChanged, this,
            [this](bool written) { setWindowModified(!written); });
    m_sizing = new WindowSizing(*this, *m_doc, *m_view);
    // A wider Back column takes its room from Slug and Writer, as the resize rule shares it.
    connect(m_doc.get(), &RundownDocument::backFormChanged, m_sizing, &WindowSizing::refit);

    setMinimumSize(WindowPanel::kDesignWidth, 64);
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
    if (m_sizing)
        m_sizing->resized();
}

void Window1::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    m_sizing->shown();
}

bool Window1::holdsDocumentWidths() const {
    return m_sizing->holdsDocumentWidths();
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

// "[*]" shows the unsaved state the desktop's way; a locked rundown says so where every window list
// shows it.
void Window1::showTitle(const QString& title) {
    const QString locked = m_doc->onAir().locked() ? QStringLiteral(" [Locked]") : QString();
    // The modified mark stays beside the name it belongs to: "show.rdk* [Locked]".
    setWindowTitle(title + QStringLiteral("[*]") + locked);
}

QLabel* Window1::showheader() const {
    return m_showBar->header();
}

QLabel* Window1::showoverunder() const {
    return m_showBar->overUnder();
}

void Window1::refreshShow() {
    m_showBar->refresh();
}
