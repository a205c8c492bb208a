/*
 * Holds the fixed captions and the text builders of the restart section. These cover the causes
 * and outcomes kept in the restart list, the page's status and path-check lines, and the bodies of
 * the save messages.
 */
#pragma once

#include <QString>

// Every text of the Riavvio section, side by side.
namespace pg::recovery::texts {

inline const QString sectionTitle = QStringLiteral("Sezione Ponte_Riavvio");
inline const QString menuCaption = QStringLiteral("Riavvio");
inline const QString enabledCaption =
    QStringLiteral("Riavvia il software EchoLink se si chiude da solo o non risponde");
inline const QString pathCaption =
    QStringLiteral("Percorso del software EchoLink (vuoto: quello della sua installazione):");
inline const QString browseCaption = QStringLiteral("Sfoglia…");
inline const QString browseTitle = QStringLiteral("Scegli il programma del software EchoLink");
// The range 1 to 10 in this caption is fixed text; it matches lowestHourlyLimit and
// highestHourlyLimit but is not built from them.
inline const QString limitCaption = QStringLiteral("Numero massimo di riavvii in 60 minuti (da 1 a 10):");
inline const QString errorRestartCaption =
    QStringLiteral("Riavvia Ponteguard dopo un errore interno (se il riavvio di EchoLink è attivo)");
inline const QString saveCaption = QStringLiteral("Salva");
// Names the fields in the order date and time, cause, outcome, the same order RestartRecord keeps
// them apart from its counted flag.
inline const QString listCaption = QStringLiteral("Ultimi riavvii (data e ora, causa, esito):");
// The text for an empty restart list.
inline const QString noRestarts = QStringLiteral("Nessun riavvio registrato.");

// Causes.
inline const QString causeVanished = QStringLiteral("EchoLink si é chiuso da solo oppure non risponde");
inline const QString causeAbsentAtStart = QStringLiteral("EchoLink non attivo all'avvio di Ponteguard");
inline const QString causeNeverLoggedIn = QStringLiteral("EchoLink avviato non si é connesso al server");
// Wraps the report in parentheses; if the report holds a tab, restartLines writes it as a space,
// so the stored cause can differ from this text.
inline QString causeInternalError(const QString& report)
{
    return QStringLiteral("errore interno di Ponteguard (") + report + QStringLiteral(")");
}

// Outcomes.
inline const QString outcomeUnderWay = QStringLiteral("in corso");
inline const QString outcomeBack = QStringLiteral("EchoLink di nuovo attivo e connesso al server");
inline const QString outcomeNewCopy = QStringLiteral("nuova copia di Ponteguard avviata");
// The reason follows a colon and a space, with nothing added after it.
inline QString outcomeStartFailed(const QString& why)
{
    return QStringLiteral("avvio di EchoLink non riuscito: ") + why;
}
inline QString outcomeNewCopyFailed(const QString& why)
{
    return QStringLiteral("avvio di una nuova copia di Ponteguard non riuscito: ") + why;
}
// arg puts the number in place of %1: outcomeNotReady(5) ends in "entro 5 minuti".
inline QString outcomeNotReady(int minutes)
{
    return QStringLiteral("EchoLink non pronto entro %1 minuti").arg(minutes);
}
// With a limit of 3, the text says the limit of 3 restarts in 60 minutes was reached and that no
// new attempt follows.
inline QString outcomeLimit(int limit)
{
    return QStringLiteral("limite di %1 riavvii in 60 minuti raggiunto: nessun nuovo tentativo").arg(limit);
}
inline const QString outcomeNotRestored = QStringLiteral("EchoLink avviato ma non risponde a Ponteguard");

// Status line of the page.
inline const QString statusOff =
    QStringLiteral("Riavvio automatico disattivato: se EchoLink si chiude, Ponteguard termina.");
// Whatever number is passed is shown; it is not checked against 1 to 10 here.
inline QString statusOn(int limit)
{
    return QStringLiteral("Riavvio automatico attivo: al massimo %1 riavvii in 60 minuti.").arg(limit);
}
inline const QString statusRestarting = QStringLiteral("Riavvio del software EchoLink in corso...");
inline const QString statusWaiting =
    QStringLiteral("EchoLink avviato: in attesa della connessione al server EchoLink...");
// The reason is followed directly by ". " and the closing sentence, so "x" becomes "Riavvio
// interrotto: x. …".
inline QString statusGivenUp(const QString& why)
{
    return QStringLiteral("Riavvio interrotto: ") + why + QStringLiteral(". Ponteguard viene terminato.");
}

// The path's check.
inline const QString pathFine = QStringLiteral("Il programma indicato esiste.");
// Adds a full stop after the reason.
inline QString pathProblem(const QString& why)
{
    return QStringLiteral("Percorso non valido: ") + why + QStringLiteral(".");
}
// The path is appended exactly as given, with nothing after it.
inline QString pathRegistered(const QString& path)
{
    return QStringLiteral("Sarà avviato il programma dell'installazione di EchoLink: ") + path;
}
inline const QString pathNotRegistered =
    QStringLiteral("Nessun percorso indicato: il programma sarà cercato nell'installazione di EchoLink.");

// Messages of "Salva" (bodies begin with CR LF).
inline const QString invalidLimit =
    QStringLiteral("\r\nIl numero massimo di riavvii in 60 minuti deve essere compreso tra 1 e 10. ");
// Ends with a full stop and a space, as invalidLimit does.
inline QString invalidPath(const QString& why)
{
    return QStringLiteral("\r\nIl percorso del software EchoLink non è valido: ") + why +
           QStringLiteral(". ");
}
// Takes the refused characters already named as one text and places it after the colon.
inline QString refusedPathCharacters(const QString& named)
{
    return QStringLiteral("\r\nIl percorso contiene caratteri che non possono essere salvati: ") + named +
           QStringLiteral(". ");
}

} // namespace pg::recovery::texts
