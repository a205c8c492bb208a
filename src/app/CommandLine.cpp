/*
 * Turns the program's arguments into a CommandLine value and supplies the usage and help texts.
 * wantsHelp and wantsRehearsal look at the raw argv before any application object exists, matching
 * exact option names or "name=value". parse then runs a QCommandLineParser over the full list and
 * checks the values in a fixed order, stopping at the first refusal: error holds the reason, and
 * only the fields read before it are filled. Host names come from knownHosts, which differs by
 * platform and whose first entry is the default of --host. A rehearsal always ends with the
 * simulated host.
 */
#include "app/CommandLine.h"

#include <QCommandLineParser>

namespace pg::app {

namespace {

// The node programs this build can drive; the first is the default.
QStringList knownHosts()
{
#ifdef Q_OS_WIN
    // echolink comes first on Windows, so it is the default host there; on other systems the
    // simulated node is the only choice.
    return {QStringLiteral("echolink"), QStringLiteral("simulated")};
#else
    return {QStringLiteral("simulated")};
#endif
}
} // namespace

QString CommandLine::usage()
{
    return QStringLiteral(
        "Uso: ponteguard [--data-dir CARTELLA] [--host simulated] [--sim-control NOME]\n"
        "                [--sim-speed N|max|0] [--sim-start AAAA-MM-GGTHH:MM:SS]\n"
        "       ponteguard [--data-dir CARTELLA] [--sim-start AAAA-MM-GGTHH:MM:SS] --rehearse SCENARIO\n");
}

QString CommandLine::help()
{
    return usage() + QStringLiteral(
        "\n"
        "Ponteguard assiste il programma EchoLink di un Link Radio (-L) o di un ripetitore (-R).\n"
        "\n"
        "Opzioni:\n"
        "  --data-dir CARTELLA     cartella dei file di impostazione, del log e di simulated-node.ini\n"
        "                          (se manca: la cartella del programma)\n"
        "  --host NOME             il programma del nodo da comandare: simulated (il nodo simulato);\n"
        "                          su Windows anche echolink, che lì è il predefinito\n"
        "  --sim-speed N           l'orologio simulato e tutti i timer vanno N volte più veloci\n"
        "                          del tempo reale (da 1 a 3600, anche con decimali come 1.5);\n"
        "                          max: più veloce che si può; 0: fermo, avanza solo con i comandi\n"
        "                          advance e until del socket di controllo\n"
        "  --sim-start AAAA-MM-GGTHH:MM:SS\n"
        "                          l'orologio simulato parte da quell'ora locale\n"
        "  --sim-control NOME      apre il socket di controllo del nodo simulato con quel nome\n"
        "  --rehearse SCENARIO     prova generale sul nodo simulato, senza finestre e alla massima\n"
        "                          velocità: esegue lo scenario (un comando a orario per riga) su una\n"
        "                          copia delle impostazioni della cartella dei dati, poi stampa un\n"
        "                          riepilogo ed esce con il codice di uscita del programma\n"
        "  --restarted             data da Ponteguard stesso alla copia che avvia dopo un errore\n"
        "                          interno (sezione Riavvio): attende che la copia precedente termini\n"
        "  -h, --help              mostra questo aiuto ed esce\n"
        "\n"
        "Codici di uscita: 0 fine normale; 1 avvio fermato (EchoLink non attivo, oppure Esci; un\n"
        "EchoLink non ancora connesso al server viene atteso); 2 riga di comando errata; 3 avvio\n"
        "rifiutato (la stazione non è -L o -R, oppure manca fv/MSG_OFF.WAV); 4 errore interno;\n"
        "5 EchoLink chiuso o non risponde;\n"
        "6 un'altra copia di Ponteguard è già in funzione sulla stessa cartella dei dati.\n");
}

namespace {

// Whether an argument is one of the names, or for an option that takes a value "name=value".
bool given(int argc, const char* const* argv, std::initializer_list<const char*> names, bool takesValue)
{
    // Starts at 1 to skip the program name; every later argument is looked at, wherever it stands.
    for (int i = 1; i < argc; ++i) {
        const QByteArray argument(argv[i]);
        for (const char* name : names) {
            // With takesValue, "--rehearse=s.txt" matches as well as a bare "--rehearse" (the
            // value then being the next argument); "--helpme" never matches, since only the whole
            // name or the name followed by '=' counts.
            if (argument == name || (takesValue && argument.startsWith(QByteArray(name) + '='))) {
                return true;
            }
        }
    }
    return false;
}

} // namespace

bool CommandLine::wantsHelp(int argc, const char* const* argv)
{
    // takesValue is false, so "--help=x" is not taken as a request for help; "-help" matches
    // because parse reads single-dash words as long options.
    return given(argc, argv, {"--help", "-h", "-help"}, false);
}

bool CommandLine::wantsRehearsal(int argc, const char* const* argv)
{
    // "-rehearse" is the spelling that parse, with ParseAsLongOptions, also reads as --rehearse.
    return given(argc, argv, {"--rehearse", "-rehearse"}, true);
}

CommandLine CommandLine::parse(const QStringList& arguments)
{
    CommandLine result;
    QCommandLineParser parser;
    // "-host simulated" is then read as "--host simulated", not as the short options h, o, s, t.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption dataDir(QStringLiteral("data-dir"), QStringLiteral("Settings and log folder."),
                                     QStringLiteral("dir"));
    // Without --host, value(host) gives this default while isSet(host) stays false; the rehearsal
    // check below relies on that difference.
    const QCommandLineOption host(QStringLiteral("host"), QStringLiteral("Node program to drive."),
                                  QStringLiteral("host"), knownHosts().first());
    const QCommandLineOption simControl(QStringLiteral("sim-control"),
                                        QStringLiteral("Control socket of the simulated node."),
                                        QStringLiteral("name"));
    // The default "1" means parseClockSpeed always gets a text; isSet(simSpeed) tells an explicit
    // "--sim-speed 1" from the default.
    const QCommandLineOption simSpeed(QStringLiteral("sim-speed"), QStringLiteral("Clock speed-up."),
                                      QStringLiteral("n"), QStringLiteral("1"));
    const QCommandLineOption simStart(QStringLiteral("sim-start"), QStringLiteral("Start of the simulated clock."),
                                      QStringLiteral("when"));
    const QCommandLineOption rehearse(QStringLiteral("rehearse"), QStringLiteral("Scenario to rehearse."),
                                      QStringLiteral("file"));
    // Given by the copy that started this one after an internal error.
    const QCommandLineOption restarted(QStringLiteral("restarted"),
                                       QStringLiteral("Started again after an internal error."));
    parser.addOptions({dataDir, host, simControl, simSpeed, simStart, rehearse, restarted});
    // parse returns false rather than exiting, so an unknown option or a missing value reaches the
    // caller as error text.
    if (!parser.parse(arguments)) {
        result.error = parser.errorText();
        return result;
    }
    // Only the first stray argument is named in the refusal.
    if (!parser.positionalArguments().isEmpty()) {
        result.error = QStringLiteral("Argomento non previsto: ") + parser.positionalArguments().first();
        return result;
    }
    result.dataDir = parser.value(dataDir);
    result.restarted = parser.isSet(restarted);
    result.host = parser.value(host);
    // For example "--host echolink" on Linux is refused with "(previsti: simulated)".
    if (!knownHosts().contains(result.host)) {
        result.error = QStringLiteral("Host sconosciuto: ") + result.host + QStringLiteral(" (previsti: ") +
                       knownHosts().join(QStringLiteral(", ")) + QLatin1Char(')');
        return result;
    }
    result.simControl = parser.value(simControl);
    // An empty result means the text was refused; the message below states the accepted forms.
    const auto speed = sim::parseClockSpeed(parser.value(simSpeed), true);
    if (!speed) {
        result.error = QStringLiteral("--sim-speed vuole un numero da 1 a 3600 (anche con decimali, come 1.5), "
                                      "max oppure 0 (orologio fermo); ricevuto: ") +
                       parser.value(simSpeed);
        return result;
    }
    result.simSpeed = *speed;
    if (parser.isSet(simStart)) {
        // A text without an offset, such as "2026-12-11T21:59:00", is read as local time, as the
        // help describes.
        const QDateTime when = QDateTime::fromString(parser.value(simStart), Qt::ISODate);
        if (!when.isValid()) {
            result.error = QStringLiteral("--sim-start vuole una data e ora come 2026-12-11T21:59:00");
            return result;
        }
        result.simStart = when;
    }
    // Comes after the --sim-start check, so a badly written date is reported as such even with
    // another host; isSet keeps the default speed from counting.
    if (result.host != QStringLiteral("simulated") && (parser.isSet(simSpeed) || parser.isSet(simStart))) {
        // The real node program lives in real time: the program keeps the system clock with it.
        result.error = QStringLiteral("--sim-speed e --sim-start valgono solo con il nodo simulato (--host simulated)");
        return result;
    }
    if (parser.isSet(rehearse)) {
        result.rehearse = parser.value(rehearse);
        // A rehearsal runs on the simulated node only, at its own pace, with nobody at the socket.
        if (result.host != QStringLiteral("simulated") && parser.isSet(host)) {
            result.error = QStringLiteral("--rehearse prova solo sul nodo simulato (--host simulated)");
            return result;
        }
        // --sim-start stays allowed with --rehearse; the rehearsal uses it as the clock's start.
        if (parser.isSet(simSpeed) || parser.isSet(simControl)) {
            result.error = QStringLiteral("--rehearse va da solo, senza --sim-speed né --sim-control");
            return result;
        }
        result.host = QStringLiteral("simulated");
    }
    return result;
}

} // namespace pg::app
