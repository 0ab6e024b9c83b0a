/*
 * Sets up a rundown document for the command line, with its preferences read from the preferences
 * file. It then opens the rundown from a file or from the server.
 */
#include "cli/CliCommands.h"

namespace {
EasyPrefs readOnlyPrefs() {
    EasyPrefs prefs;
    prefs.readPrefFile(EasyPrefs::kFileName);
    return prefs;
}
} // namespace

Cli::HeadlessRundown::HeadlessRundown(const TextMeasurer* measurer)
    : prefs(readOnlyPrefs()), doc(globals, prefs, clock, &dialogs, measurer) {
    globals.setDialogs(&dialogs);
    doc.Event_Open();
}

bool Cli::HeadlessRundown::open(const QString& file, Streams io) {
    if (readsFromServer())
        return openFromServer(file, io);
    if (doc.opentable(file))
        return true;
    io.err << "kestrel-rundown-cli: " << doc.lastError().replace(u'\n', u' ') << '\n';
    return false;
}
