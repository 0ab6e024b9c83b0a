#include "cli/CliCommands.h"

#include "exchange/RundownCsv.h"
#include "model/RowExchange.h"

// import IN.csv OUT.rdk: a new rundown made of the CSV's rows, saved as a document. Its running and back
// times are computed as on opening; the sheet's page numbers are kept, and only a sheet without any gets
// the automatic ones.
int Cli::importCsv(const QStringList& args, Streams io) {
    if (args.size() != 2 || args[0].isEmpty() || args[1].isEmpty() || args[0].startsWith(u'-') ||
        args[1].startsWith(u'-')) {
        io.err << usage();
        return 2;
    }
    RundownCsv::Imported imported;
    QString error;
    if (!RundownCsv::readFile(args[0], &imported, &error)) {
        io.err << "kestrel-rundown-cli: the CSV file could not be read: " << error.replace(u'\n', u' ') << '\n';
        return 1;
    }

    HeadlessRundown rundown;
    RundownDocument& doc = rundown.doc;
    RowExchange(doc).fillFrom(imported);

    // A failed save is also logged for the desktop's diagnostics; here the one error line says it.
    const QtMessageHandler logger = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    const bool saved = doc.savetable(args[1]);
    qInstallMessageHandler(logger);
    if (!saved) {
        io.err << "kestrel-rundown-cli: " << doc.lastError().replace(u'\n', u' ') << '\n';
        return 1;
    }
    return 0;
}
