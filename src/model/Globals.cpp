#include "model/Globals.h"

#include "files/EasyPrefs.h"

namespace {
// Back colours of the tracker styles, in the order of mycolors (n, a, p, d, w, e).
constexpr GridColor kTrackerColors[6] = {gridRgb(255, 0, 0), gridRgb(0, 255, 0),   gridRgb(255, 255, 255),
                                         gridRgb(0, 255, 0), gridRgb(255, 255, 0), gridRgb(0, 0, 255)};
} // namespace

Globals::Globals(QObject* parent) : QObject(parent) {}

void Globals::setUp(const EasyPrefs& prefs) {
    if (m_setUp)
        return;
    m_setUp = true;
    loadSettings(prefs);
    buildStyles();
    resetDefaultInserts();
    loadlists();
}

void Globals::loadSettings(const EasyPrefs& prefs) {
    printfontsize = Settings::PrintFontSize.read(prefs);
    myfontname = Settings::FontName.read(prefs);
    showseconds = Settings::ShowSeconds.read(prefs);
}

void Globals::buildStyles() {
    const StyleGridStylePtr base = std::make_shared<StyleGridStyle>();
    skipstyle = base->copy();
    skipstyle->Mutate();
    skipstyle->TextColor = gridRgb(170, 170, 170);

    breakstyle = base->copy();
    breakstyle->Mutate();
    breakstyle->TextColor = gridRgb(100, 100, 100);
    breakstyle->setBackColor(gridRgb(100, 100, 100));

    for (size_t i = 0; i < mycolors.size(); ++i) {
        mycolors[i] = base->copy();
        mycolors[i]->Mutate();
        mycolors[i]->setBackColor(kTrackerColors[i]);
    }

    mystyle = base->copy();
    mystyle->TextColor = gridRgb(0, 0, 0);
    mystyle->setBackColor(gridRgb(255, 255, 255));
    mystyle->FontName = myfontname;
    mystyle->Mutate();
}
