/*
 * Feeds journal lines, refusals and messages into RehearsalSummary, then checks its counters and
 * the Italian report text. addJournalLine sorts each line by its wording into counters and an
 * error list. text() lays these out with the run's name, times, exit code and timings. An ending
 * appears only once a termination line is seen, and the error list is cut after a fixed number of
 * entries.
 */
#include "sim/RehearsalSummary.h"

#include <gtest/gtest.h>

using namespace pg::sim;

// The two "Connesso con" lines count as connections, while the "Rejoin: connesso" line counts only
// as a rejoin success. The two "connessione in corso" lines are the rejoin attempts. Of the three
// Kerchunk lines, only the one that starts a procedure counts as a procedure; the closing line
// adds nothing.
TEST(RehearsalSummary, CountsWhatTheJournalTells)
{
    RehearsalSummary summary;
    for (const char* line : {
             "14/12/2026 21:00:03  Ponteguard avviato",
             "14/12/2026 21:00:12  Connesso con *ITALINK*",
             "14/12/2026 21:30:36  Kerchunk: tre RX Locali brevi (1, 1, 2 sec.): Listen Only per 5 min.",
             "14/12/2026 21:35:00  Kerchunk: fine della procedura, Listen Only tolto",
             "14/12/2026 22:10:00  Link disconnesso",
             "14/12/2026 22:12:00  Rejoin: il Link non é sulla Conferenza *ITALINK*: connessione in corso",
             "14/12/2026 22:12:05  Rejoin: tentativo non riuscito (errore -2147023174)",
             "14/12/2026 22:15:00  Rejoin: il Link non é sulla Conferenza *ITALINK*: connessione in corso",
             "14/12/2026 22:15:02  Rejoin: connesso sulla Conferenza *ITALINK*",
             "14/12/2026 22:15:02  Connesso con *ITALINK*",
             "14/12/2026 23:05:30  Il software EchoLink non é connesso al server EchoLink (su TimerRec_Timer): nuovo "
             "tentativo al prossimo controllo",
             "14/12/2026 23:15:10  Il software EchoLink é di nuovo connesso al server EchoLink",
             "15/12/2026 00:05:00  Rejoin: disconnessione delle 00:05",
             "15/12/2026 01:00:00  Tagline: Name cambiato in \"Link Radio Roma\"",
             "15/12/2026 01:30:00  Sleep: inizio della procedura di spegnimento (01:30)",
             "15/12/2026 01:31:00  Sleep: passo 1: ATTENZIONE: SetListenOnly non riuscito (errore 462)",
             "15/12/2026 02:00:00  Kerchunk: tre RX Locali brevi, procedura non avviata: il Link é già in Listen Only",
             "15/12/2026 03:00:00  ChatBoard: Listen Only attivato su richiesta: QX9AAA-L",
         }) {
        summary.addJournalLine(QString::fromUtf8(line));
    }
    EXPECT_EQ(summary.connections, 2);
    EXPECT_EQ(summary.drops, 1);
    EXPECT_EQ(summary.serverLost, 1);
    EXPECT_EQ(summary.serverBack, 1);
    EXPECT_EQ(summary.rejoinAttempts, 2);
    EXPECT_EQ(summary.rejoinConnected, 1);
    EXPECT_EQ(summary.rejoinFailed, 1);
    EXPECT_EQ(summary.rejoinDisconnects, 1);
    EXPECT_EQ(summary.kerchunkProcedures, 1);
    EXPECT_EQ(summary.kerchunkNotStarted, 1);
    EXPECT_EQ(summary.sleepSequences, 1);
    EXPECT_EQ(summary.nameChanges, 1);
    EXPECT_EQ(summary.chatCommands, 1);
    EXPECT_EQ(summary.errors.size(), 3); // the failed attempt, the server lost and the failed Sleep step
    // No termination line has been seen yet.
    EXPECT_TRUE(summary.ending.isEmpty());

    // The termination line becomes the ending. A refusal keeps its scenario line, command and
    // answer, and a message loses its leading line break in the report.
    summary.addJournalLine(QStringLiteral("15/12/2026 04:00:00  Ponteguard terminato (codice di uscita 5): il "
                                          "software EchoLink é stato chiuso"));
    summary.addRefusal(12, QStringLiteral("connect QX2BBB-R"),
                       QStringLiteral("error: the node does not accept connections now"));
    summary.addMessage(QStringLiteral("Ponteguard"), QStringLiteral("\r\nERRORE INTERNO CODICE 7"));
    // The last three arguments are the exit code, the real seconds and the CPU seconds. They are
    // shown with one decimal and a comma, so 2.25 appears as "2,3".
    const QString text = summary.text(QStringLiteral("notte.txt"), QStringLiteral("14/12/2026 21:00:00"),
                                      QStringLiteral("15/12/2026 04:00:00"), 5, 2.25, 1.5);
    EXPECT_TRUE(text.contains(QStringLiteral("Rejoin: 2 tentativi (1 riusciti, 1 non riusciti)"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("riga 12: connect QX2BBB-R -> error: the node does not accept")));
    EXPECT_TRUE(text.contains(QStringLiteral("Ponteguard: ERRORE INTERNO CODICE 7")));
    EXPECT_TRUE(text.contains(QStringLiteral("Esito: Ponteguard terminato (codice di uscita 5)")));
    EXPECT_TRUE(text.contains(QStringLiteral("2,3 s reali, 1,5 s di CPU")));
}

TEST(RehearsalSummary, ManyErrorsAreCutShort)
{
    RehearsalSummary summary;
    // Seconds are padded to two digits and wrap at 60 so that each line stays a valid time. With
    // errorsShown + 5 lines, the report counts 25 and notes the 5 that are not listed.
    for (int i = 0; i < RehearsalSummary::errorsShown + 5; ++i) {
        summary.addJournalLine(QStringLiteral("14/12/2026 21:00:%1  Errore 462 su TimerRec_Timer").arg(i % 60, 2, 10, QLatin1Char('0')));
    }
    // Empty times and zero timings are accepted. With no termination line, the ending says the
    // program is still running with exit code 0.
    const QString text = summary.text(QStringLiteral("s"), QString(), QString(), 0, 0, 0);
    EXPECT_TRUE(text.contains(QStringLiteral("Errori e avvisi: 25")));
    EXPECT_TRUE(text.contains(QStringLiteral("... e altri 5 (nel diario)")));
    EXPECT_TRUE(text.contains(QStringLiteral("Esito: Ponteguard ancora attivo alla fine dello scenario (codice di uscita 0)")));
}

// Each line goes into a fresh summary. A fault line must appear verbatim, indented two spaces
// under a count of 1, and any other line must leave the count at 0.
TEST(RehearsalSummary, ErrorsAndWarningsHoldEveryFaultLineAndNothingElse)
{
    struct Case
    {
        const char* line;
        bool listed;
    };
    const Case cases[] = {
        {"14/12/2026 23:05:30  Il software EchoLink non é connesso al server EchoLink (su TimerRec_Timer): "
         "nuovo "
         "tentativo al prossimo controllo",
         true},
        {"14/12/2026 23:06:00  Il software EchoLink non é connesso al server EchoLink (su Form_Load): nuovo "
         "tentativo "
         "al prossimo controllo",
         true},
        {"14/12/2026 22:12:05  Rejoin: tentativo non riuscito (errore -2147023174)", true},
        {"15/12/2026 01:31:00  Sleep: passo 1: ATTENZIONE: SetListenOnly non riuscito (errore 462)", true},
        {"14/12/2026 23:15:10  Il software EchoLink é di nuovo connesso al server EchoLink", false},
        {"14/12/2026 22:15:02  Connesso con *ITALINK*", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        RehearsalSummary summary;
        summary.addJournalLine(QString::fromUtf8(c.line));
        const QString text = summary.text(QStringLiteral("s"), QString(), QString(), 0, 0, 0);
        const QString listed =
            QStringLiteral("Errori e avvisi: 1\n  ") + QString::fromUtf8(c.line) + QLatin1Char('\n');
        EXPECT_EQ(text.contains(listed), c.listed) << text.toStdString();
        EXPECT_EQ(text.contains(QStringLiteral("Errori e avvisi: 0\n")), !c.listed) << text.toStdString();
    }
}
