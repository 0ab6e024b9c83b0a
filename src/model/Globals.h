#pragma once

#include "files/Settings.h"
#include "grid/StyleGridStyle.h"
#include "model/RundownLists.h"

#include <QObject>
#include <QString>

#include <array>

class Dialogs;

// State shared by all rundown windows: the settings (read from the preference store), the insert and
// writers lists, the shared cell styles and the quit flag. The application owns one and sets it up
// once (setUp); tests build their own. Opening a window changes none of it.
class Globals : public QObject {
    Q_OBJECT
public:
    explicit Globals(QObject* parent = nullptr);

    // The first call keeps the store the settings are read from, builds the shared styles, puts the
    // default insert lines in slots 0 to 4 and reads both list files from the store's folder; later
    // calls do nothing. The application calls it at start-up; a document opened without one (tests,
    // the command-line tool) calls it on opening. The store must outlive every reader.
    void setUp(const EasyPrefs& prefs);
    bool isSetUp() const { return m_prefs != nullptr; }

    // The settings, read from the store each time (their defaults before setUp): a value written to
    // the store is what every reader sees at once.
    qint32 printfontsize() const;
    QString myfontname() const;
    qint32 showseconds() const;

    // The insert slots and the writers list, and their files.
    RundownLists& lists() { return m_lists; }
    const RundownLists& lists() const { return m_lists; }

    // Shared styles, built by setUp and again by buildStyles; the preferences' OK retargets the
    // ordinary style's font in place.
    const StyleGridStylePtr& mystyle() const { return m_mystyle; }
    const StyleGridStylePtr& skipstyle() const { return m_skipstyle; }
    const StyleGridStylePtr& breakstyle() const { return m_breakstyle; }
    const std::array<StyleGridStylePtr, 6>& mycolors() const { return m_mycolors; }
    // Builds every shared style anew from a plain style, the ordinary one in the font of the settings.
    void buildStyles();

    // The preferences were confirmed (their values already in the store): the ordinary style takes the
    // font, then every document is told.
    void settingsConfirmed();

    // False while a quit is refused or a window's save prompt was cancelled during one.
    bool oktoquit() const { return m_oktoquit; }
    void setOktoquit(bool ok) { m_oktoquit = ok; }

    // The confirmed page setup, serialised; empty until one is confirmed.
    const QString& mypsettings() const { return m_mypsettings; }
    void setMypsettings(const QString& setup) { m_mypsettings = setup; }

    // Where a list file that cannot be read or written is told.
    Dialogs* dialogs() const { return m_lists.dialogs(); }
    void setDialogs(Dialogs* dialogs) { m_lists.setDialogs(dialogs); }

Q_SIGNALS:
    // The preferences were confirmed: every document takes the new font and show length at once.
    void settingsChanged();

private:
    const EasyPrefs* m_prefs = nullptr;
    RundownLists m_lists;
    StyleGridStylePtr m_mystyle;
    StyleGridStylePtr m_skipstyle;
    StyleGridStylePtr m_breakstyle;
    std::array<StyleGridStylePtr, 6> m_mycolors;
    bool m_oktoquit = true;
    QString m_mypsettings;
};
