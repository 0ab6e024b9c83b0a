#include "model/RundownDocument.h"

RundownDocument::RundownDocument(Globals& globals, EasyPrefs& prefs, const Clock& clock, Dialogs* dialogs,
                                 const TextMeasurer* measurer, QObject* parent)
    : QObject(parent), m_globals(globals), m_prefs(prefs), m_clock(clock), m_dialogs(dialogs),
      m_rundown(RundownColumns::Count), m_look(*this, measurer), m_timing(*this) {
    connect(&m_rundown, &StyleGrid::selectionChanged, this, [this] { m_current.rundown_SelectionChanged(); });
    connect(&m_globals.lists(), &RundownLists::writersChanged, this, &RundownDocument::buildwriterpop);
    connect(&m_globals.lists(), &RundownLists::insertsChanged, this, &RundownDocument::buildinters);
    // A new show length reaches the live timing before the back times are recomputed from it.
    connect(&m_globals, &Globals::settingsChanged, this, [this] { m_onAir.loadSettings(m_onAir.settings()); });
    connect(&m_globals, &Globals::settingsChanged, this, &RundownDocument::applySettings);
    connect(&m_session, &EditingSession::typedChanged, this, &RundownDocument::editingTextChanged);
}

RundownDocument::~RundownDocument() = default;

void RundownDocument::Event_Open() {
    rundown_ControlCreated();
    // The shared look is the application's: set up once, never redone by a window opening.
    m_globals.setUp(m_prefs);
    m_rundown.StartupMacFont = m_globals.myfontname();
    buildblackstyle();
    m_current.set(0, 0);
    setTimeedit(0);
    setAutopage(true);
    buildinters();
    buildwriterpop();
    m_pipeline.clear();
    // A new rundown has nothing to lose: closing it untouched asks nothing, and undoing every edit
    // brings it back to that state.
    m_pipeline.markClean();
    setSaveflag(true);
}

void RundownDocument::additup(int first) {
    additup(first, RundownColumns::Time, RundownColumns::TRT, RundownColumns::Back);
}

// ---- Skip ----------------------------------------------------------------------------------------

void RundownDocument::doskip() {
    if (m_rundown.Selection().FirstSelectedRow() <= 0)
        return;
    m_current.setskip(!m_rows.doskip());
}

// ---- Page numbering ------------------------------------------------------------------------------

void RundownDocument::MenuAutoPage() {
    // The item's label follows the state: it always offers the other one.
    switchautopage(!autopage());
}

// ---- The window's fields -------------------------------------------------------------------------

void RundownDocument::setSaveflag(bool written) {
    if (m_saveflag == written)
        return;
    m_saveflag = written;
    Q_EMIT saveflagChanged(written);
}

void RundownDocument::setWindowSize(QSize size) {
    m_windowWidth = size.width();
    m_windowHeight = size.height();
}
