#pragma once

#include "text/TextRules.h"

#include <QString>

// Every text the Rejoin section shows, side by side.
namespace pg::rejoin::texts {

inline const QString sectionTitle = QStringLiteral("Sezione Ponte_Rejoin");

// Messages of the save; bodies begin with an empty line, CR breaks a line inside.
inline const QString missingConference =
    QStringLiteral("\r\nIndicare il nome della Conferenza per l'AutoRejoin");
inline const QString invalidPeriod =
    QStringLiteral("\r\nIndicare il valore dei minuti di controllo per l'AutoRejoin. "
                   "\rValori ammessi: da 1 a 15 minuti ");
inline const QString shortPeriodQuestion =
    QStringLiteral("\r\nPer evitare errori sul software EchoLink, non é consigliabile effettuare "
                   "\ril controllo per l'AutoRejoin ogni minuto oppure ogni 2 minuti. "
                   "\rVuoi salvare le impostazioni dei minuti che hai indicato? ");
// Our own: the conference name holds characters the settings file cannot keep.
inline QString refusedConferenceCharacters(const QString& named)
{
    return QStringLiteral("\r\nIl nome della Conferenza contiene caratteri che non possono essere salvati: ") + named +
           QStringLiteral(" \rCorreggere il nome e salvare di nuovo. ");
}
// Our own: the save could not write its file, or could not ask the node about the link.
inline QString saveFileError(const QString& error)
{
    return QStringLiteral("\r\nImpossibile salvare le impostazioni nel file ponte_rj.dat: ") + error +
           QStringLiteral("\rLe impostazioni precedenti restano in vigore. ");
}
inline QString saveHostError(qint32 number)
{
    return QStringLiteral("\r\nImpostazioni salvate, ma non é stato possibile verificare la connessione: "
                          "\rerrore codice ") +
           QString::number(number);
}

// Status line.
inline QString connectedOnConference(const QString& name)
{
    return QStringLiteral("Il tuo Link Radio è connesso sulla Conferenza ") + name;
}
inline QString notConnectedOnConference(const QString& name)
{
    return QStringLiteral("Il tuo Link Radio non é connesso sulla Conferenza ") + name;
}
inline QString connectedWith(const QString& name)
{
    return QStringLiteral("Il tuo Link Radio è connesso con ") + name;
}
inline const QString linkDisconnected = QStringLiteral("Il tuo Link Radio é disconnesso");
inline QString connectionAttempt(const QString& name)
{
    return QStringLiteral("Tentativo di connessione con ") + name + QStringLiteral(" ...");
}
inline QString conferenceNotFound(const QString& name)
{
    return QStringLiteral("Conferenza ") + name + QStringLiteral(" non trovata in rete Echolink");
}
inline QString timeOutOrBusy(const QString& target)
{
    return QStringLiteral("ID ") + target + QStringLiteral(" TIME OUT / BUSY - NON CONNESSO");
}

// Error line: the time (hh:mm:ss) and the report.
inline QString errorLine(const QString& hhmmss, const QString& report)
{
    return hhmmss + QStringLiteral(" -> ERRORE: ") + report;
}

// Countdown line: minutes left before the next check.
inline QString countdown(qint64 remaining)
{
    if (remaining == 1) {
        return QStringLiteral("Manca 1 minuto al prossimo controllo Rejoin sulla Conferenza indicata");
    }
    return QStringLiteral("Mancano") + text::numberInMessage(remaining) +
           QStringLiteral(" minuti al prossimo controllo Rejoin sulla Conferenza indicata");
}

// After a save the full period, always in the plural form.
inline QString countdownAfterSave(qint64 period)
{
    return QStringLiteral("Mancano") + text::numberInMessage(period) +
           QStringLiteral(" minuti al prossimo controllo Rejoin sulla Conferenza indicata");
}

// Information line.
inline const QString noInformation = QStringLiteral("-");
inline const QString reactivated = QStringLiteral(
    "Il tuo Link é stato riattivato: il controllo Rejoin lo connetterà sulla Conferenza indicata");

// Our own: busy could not be cleared at the reactivation; the engine tries again each minute.
inline const QString busyNotCleared = QStringLiteral(
    "Il tuo Link é stato riattivato, ma la modalità BUSY non é stata tolta: nuovo tentativo tra un minuto");

} // namespace pg::rejoin::texts
