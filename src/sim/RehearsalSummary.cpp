/*
 * Tallies a rehearsal from the program's journal. Each line, stripped of its stamp, is matched
 * against fixed Italian openings and raises at most one counter; it may also be kept as an error
 * line. Refused scenario commands and message boxes are kept as one-line texts. text() lays all of
 * this out as the closing report, one item per line.
 */
#include "sim/RehearsalSummary.h"

#include <QLocale>

namespace pg::sim {

namespace {

// The text of a journal line without its date and time.
QString withoutStamp(const QString& line)
{
    // The stamp ends at the first double space, and a line without one is kept whole: "dd/MM/yyyy
    // HH:mm:ss  Link disconnesso" gives "Link disconnesso".
    const qsizetype gap = line.indexOf(QStringLiteral("  "));
    return gap < 0 ? line : line.mid(gap + 2);
}

constexpr const char* notLoggedIn = "Il software EchoLink non é connesso al server EchoLink";

bool starts(const QString& text, const char* prefix)
{
    return text.startsWith(QString::fromUtf8(prefix));
}

} // namespace

void RehearsalSummary::addJournalLine(const QString& line)
{
    const QString text = withoutStamp(line);
    // The tests run in this order and the first match wins. The two Kerchunk openings differ right
    // after "brevi", so each line reaches only its own counter.
    if (starts(text, "Connesso con ")) {
        ++connections;
    } else if (text == QStringLiteral("Link disconnesso")) {
        ++drops;
    } else if (starts(text, notLoggedIn)) {
        ++serverLost;
    } else if (starts(text, "Il software EchoLink é di nuovo connesso al server EchoLink")) {
        ++serverBack;
    } else if (starts(text, "Rejoin: il Link non é sulla Conferenza")) {
        ++rejoinAttempts;
    } else if (starts(text, "Rejoin: connesso sulla Conferenza")) {
        ++rejoinConnected;
    } else if (starts(text, "Rejoin: tentativo non riuscito")) {
        ++rejoinFailed;
    } else if (starts(text, "Rejoin: disconnessione delle ")) {
        ++rejoinDisconnects;
    } else if (starts(text, "Kerchunk: tre RX Locali brevi (")) {
        ++kerchunkProcedures;
    } else if (starts(text, "Kerchunk: tre RX Locali brevi, procedura non avviata")) {
        ++kerchunkNotStarted;
    } else if (starts(text, "Sleep: inizio della procedura di spegnimento")) {
        ++sleepSequences;
    } else if (starts(text, "Sleep: Spegnimento delle ore")) {
        ++sleepMissed;
    } else if (starts(text, "Tagline: Name cambiato in")) {
        ++nameChanges;
    } else if (starts(text, "ChatBoard: ")) {
        ++chatCommands;
    } else if (starts(text, "Ponteguard terminato")) {
        // The whole line is kept, stamp included, and text() strips the stamp when it prints the
        // outcome. A later end line replaces an earlier one.
        ending = line;
    }
    // The node off its server is a fault the operator must see too, though no error number comes with it.
    if (text.contains(QStringLiteral("errore"), Qt::CaseInsensitive) ||
        text.contains(QStringLiteral("ATTENZIONE")) || text.contains(QStringLiteral("non eseguito")) ||
        starts(text, notLoggedIn)) {
        // This test is separate from the counters, so one line can be counted and also listed here
        // with its stamp.
        errors.append(line);
    }
}

void RehearsalSummary::addRefusal(int line, const QString& command, const QString& answer)
{
    // Passing command and answer in one arg call fills %2 and %3 together, so a percent sign
    // inside the command is not replaced again.
    refusals.append(QStringLiteral("riga %1: %2 -> %3").arg(line).arg(command, answer));
}

void RehearsalSummary::addMessage(const QString& title, const QString& body)
{
    QString flat = body.trimmed();
    // CRLF pairs are replaced first so each becomes a single space; lone LFs follow, and a lone CR
    // is left in place.
    flat.replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace(QLatin1Char('\n'), QLatin1Char(' '));
    messages.append(title + QStringLiteral(": ") + flat);
}

QString RehearsalSummary::text(const QString& scenarioName, const QString& from, const QString& to, int exitCode,
                               double realSeconds, double cpuSeconds) const
{
    const QLocale italian(QLocale::Italian, QLocale::Italy);
    QStringList out;
    out << QStringLiteral("Prova di Ponteguard: %1").arg(scenarioName);
    out << QStringLiteral("Tempo simulato: dal %1 al %2").arg(from, to);
    out << QStringLiteral("Connessioni: %1, disconnessioni: %2").arg(connections).arg(drops);
    out << QStringLiteral("Server EchoLink: perso %1 volte, ritrovato %2 volte").arg(serverLost).arg(serverBack);
    out << QStringLiteral("Rejoin: %1 tentativi (%2 riusciti, %3 non riusciti), %4 disconnessioni programmate")
               .arg(rejoinAttempts)
               .arg(rejoinConnected)
               .arg(rejoinFailed)
               .arg(rejoinDisconnects);
    out << QStringLiteral("Kerchunk: %1 procedure di Listen Only, %2 non avviate")
               .arg(kerchunkProcedures)
               .arg(kerchunkNotStarted);
    out << QStringLiteral("Sleep: %1 procedure di spegnimento, %2 non eseguite").arg(sleepSequences).arg(sleepMissed);
    out << QStringLiteral("Tagline: %1 cambi del Name").arg(nameChanges);
    out << QStringLiteral("ChatBoard: %1 comandi").arg(chatCommands);
    out << QStringLiteral("Errori e avvisi: %1").arg(errors.size());
    // Only the first 20 errors are printed. With 25 errors, the closing line says 5 more are in
    // the journal.
    for (qsizetype i = 0; i < errors.size() && i < errorsShown; ++i) {
        out << QStringLiteral("  ") + errors[i];
    }
    if (errors.size() > errorsShown) {
        out << QStringLiteral("  ... e altri %1 (nel diario)").arg(errors.size() - errorsShown);
    }
    if (!messages.isEmpty()) {
        out << QStringLiteral("Finestre di messaggio (chiuse senza risposta): %1").arg(messages.size());
        // Messages are capped at the same 20, but no line says how many were left out.
        for (qsizetype i = 0; i < messages.size() && i < errorsShown; ++i) {
            out << QStringLiteral("  ") + messages[i];
        }
    }
    if (!refusals.isEmpty()) {
        out << QStringLiteral("Comandi dello scenario rifiutati dal nodo simulato: %1").arg(refusals.size());
        // Every refusal is printed, with no cap.
        for (const QString& refusal : refusals) {
            out << QStringLiteral("  ") + refusal;
        }
    }
    // An empty ending means no end line was seen, so the exit code is shown instead.
    out << (ending.isEmpty() ? QStringLiteral("Esito: Ponteguard ancora attivo alla fine dello scenario (codice di uscita %1)")
                                   .arg(exitCode)
                             : QStringLiteral("Esito: ") + withoutStamp(ending));
    // Italian formatting with one decimal turns 12.34 seconds into "12,3".
    out << QStringLiteral("Durata della prova: %1 s reali, %2 s di CPU")
               .arg(italian.toString(realSeconds, 'f', 1), italian.toString(cpuSeconds, 'f', 1));
    // The join leaves no newline after the last item, so one is appended.
    return out.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

} // namespace pg::sim
