/*
 * Prints a rundown into a PDF the way the desktop's Print does, reading it from a file or, with
 * --server, from the server. Options are parsed first, and any bad one exits 2 with the usage
 * text. A failure to open or to print exits 1 with one error line.
 */
#include "cli/CliCommands.h"

#include "print/Printing.h"

namespace {
constexpr int kMaxFontSize = 1000;
} // namespace

// print [--font-size N] [--page-setup TEXT] FILE OUT.pdf: the rundown as Print prints it, into a PDF.
int Cli::print(const QStringList& args, Streams io) {
    int fontSize = 0; // 0: the preference
    QString pageSetup;
    QStringList files;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        // An option given last, with no value after it, is not taken here and falls to the
        // unknown-option branch below.
        if (a == QLatin1String("--font-size") && i + 1 < args.size()) {
            bool ok = false;
            fontSize = args[++i].toInt(&ok);
            if (!ok || fontSize < 1 || fontSize > kMaxFontSize) {
                io.err << "kestrel-rundown-cli: --font-size needs a whole number from 1 to " << kMaxFontSize << "\n"
                       << usage();
                return 2;
            }
        } else if (a == QLatin1String("--page-setup") && i + 1 < args.size()) {
            pageSetup = args[++i];
        } else if (a.startsWith(u'-') && a.size() > 1) {
            io.err << "kestrel-rundown-cli: unknown option " << a << "\n" << usage();
            return 2;
        } else {
            files << a;
        }
    }
    if (files.size() != 2) {
        io.err << usage();
        return 2;
    }
    const QString& in = files[0];
    const QString& out = files[1];

    HeadlessRundown rundown;
    if (!rundown.open(in, io))
        return 1;
    // The preference is used only when no --font-size was given, and a preference below 1 counts
    // as unusable.
    if (fontSize == 0)
        fontSize =
            rundown.globals.printfontsize() >= 1 ? rundown.globals.printfontsize() : 10; // an unusable preference: 10

    const PrintOutcome result = Printing::printToPdf(rundown.doc, out, pageSetup, fontSize, rundown.clock.now());
    if (!result.ok) {
        io.err << "kestrel-rundown-cli: " << QString(result.error).replace(u'\n', u' ') << "\n";
        return 1;
    }
    return 0;
}
