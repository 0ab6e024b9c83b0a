#pragma once

#include "files/Settings.h"
#include "grid/StyleGridStyle.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <array>

class Dialogs;

// State shared by all rundown windows: settings, insert lines, the writers list, the shared cell styles
// and the quit flag. The application owns one and sets it up once (setUp); tests build their own.
// Opening a window changes none of it.
class Globals : public QObject {
    Q_OBJECT
public:
    explicit Globals(QObject* parent = nullptr);

    // The first call reads the settings, builds the shared styles, puts the default insert lines in
    // slots 0 to 4 and reads both list files; later calls do nothing. The application calls it at
    // start-up; a document opened without one (tests, the command-line tool) calls it on opening.
    void setUp(const EasyPrefs& prefs);
    bool isSetUp() const { return m_setUp; }

    // Settings of this run, read through the settings table; PrefsForm::accept keeps them in step
    // with the store.
    qint32 printfontsize = Settings::PrintFontSize.defaultValue;
    QString myfontname = Settings::FontName.defaultValue;
    qint32 showseconds = Settings::ShowSeconds.defaultValue;

    // The eleven insert slots and the writers list (entry 0 always empty).
    std::array<QString, 11> inter;
    QStringList writerslist{QString()};

    // Shared styles, built by setUp (or an explicit buildStyles); the preferences' OK retargets the
    // ordinary style's font in place.
    StyleGridStylePtr mystyle;
    StyleGridStylePtr skipstyle;
    StyleGridStylePtr breakstyle;
    std::array<StyleGridStylePtr, 6> mycolors;

    bool oktoquit = true;
    QString mypsettings; // the confirmed page setup, serialised; empty until one is confirmed

    // The folder of the preference and list files.
    QString prefsFolder;
    Dialogs* dialogs = nullptr;

    // Reads the three settings from the store.
    void loadSettings(const EasyPrefs& prefs);
    // Builds every shared style anew from a plain style, the ordinary one in the font of this run.
    void buildStyles();
    // The default insert lines in slots 0 to 4; the other slots keep theirs. Every window's Insert
    // menu follows.
    void resetDefaultInserts();

    // Stores the insert lines; every window's Insert menu follows when they differ from what was held.
    // (The writers list changes through ListEditors::closeWriters and loadlists, which tell the windows.)
    void setInserts(const std::array<QString, 11>& lines);

    // Reads both list files into inter and writerslist; every window rebuilds its writer pop-up, and
    // its Insert menu when the insert lines changed.
    void loadlists();
    // Writes both list files; a file that cannot be written is told through dialogs. False on failure.
    bool savelists();

Q_SIGNALS:
    void writerslistChanged(); // every window runs buildwriterpop
    void interChanged();       // every window runs buildinters (after the inserts editor's OK)
    // The preferences were confirmed: every document takes the new font and show length at once.
    void settingsChanged();

private:
    bool m_setUp = false;
};
