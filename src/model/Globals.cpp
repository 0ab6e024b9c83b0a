/*
 * Holds the settings store and the cell styles shared by every window. setUp runs once: it keeps
 * the store, builds the styles, then resets the default inserts and loads the lists. The settings
 * getters read the store on each call and give their defaults before setUp. settingsConfirmed
 * changes the ordinary style in place rather than replacing it, so cells holding that same pointer
 * pick up the new font.
 */
#include "model/Globals.h"

#include "files/EasyPrefs.h"

namespace {
// Back colours of the tracker styles, in the order of mycolors (n, a, p, d, w, e).
constexpr GridColor kTrackerColors[6] = {gridRgb(255, 0, 0), gridRgb(0, 255, 0),   gridRgb(255, 255, 255),
                                         gridRgb(0, 255, 0), gridRgb(255, 255, 0), gridRgb(0, 0, 255)};
} // namespace

Globals::Globals(QObject* parent) : QObject(parent) {}

void Globals::setUp(const EasyPrefs& prefs) {
    // A later call returns here, so a second store never replaces the first.
    if (m_prefs)
        return;
    m_prefs = &prefs;
    m_lists.setFolder(prefs.folder());
    buildStyles();
    m_lists.resetDefaultInserts();
    m_lists.load();
}

qint32 Globals::printfontsize() const {
    return m_prefs ? Settings::PrintFontSize.read(*m_prefs) : Settings::PrintFontSize.defaultValue;
}

QString Globals::myfontname() const {
    return m_prefs ? Settings::FontName.read(*m_prefs) : QString(Settings::FontName.defaultValue);
}

qint32 Globals::showseconds() const {
    return m_prefs ? Settings::ShowSeconds.read(*m_prefs) : Settings::ShowSeconds.defaultValue;
}

void Globals::buildStyles() {
    // Each shared style starts as a copy of the same plain base.
    const StyleGridStylePtr base = std::make_shared<StyleGridStyle>();
    m_skipstyle = base->copy();
    m_skipstyle->Mutate();
    m_skipstyle->TextColor = gridRgb(170, 170, 170);

    m_breakstyle = base->copy();
    m_breakstyle->Mutate();
    m_breakstyle->TextColor = gridRgb(100, 100, 100);
    m_breakstyle->setBackColor(gridRgb(100, 100, 100));

    // Entry i of kTrackerColors gives mycolors[i] its back colour; both hold six entries.
    for (size_t i = 0; i < m_mycolors.size(); ++i) {
        m_mycolors[i] = base->copy();
        m_mycolors[i]->Mutate();
        m_mycolors[i]->setBackColor(kTrackerColors[i]);
    }

    m_mystyle = base->copy();
    m_mystyle->TextColor = gridRgb(0, 0, 0);
    m_mystyle->setBackColor(gridRgb(255, 255, 255));
    // myfontname reads the store, which setUp has already kept before calling this.
    m_mystyle->FontName = myfontname();
    m_mystyle->Mutate();
}

void Globals::settingsConfirmed() {
    // In place: every cell that carries the shared style shows the new font without being restyled.
    if (m_mystyle) {
        m_mystyle->FontName = myfontname();
        m_mystyle->Mutate();
    }
    Q_EMIT settingsChanged();
}
