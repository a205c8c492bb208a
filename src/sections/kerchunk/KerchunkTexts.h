/*
 * Keeps each Italian text of the Kerchunk section as an inline function: file names, journal
 * lines, notices, pieces of log records and the viewer's captions. Texts that take a value join it
 * either by concatenation or with QString::arg. Those joined by concatenation add no space of
 * their own before the value. In the notices, \r breaks the line, and many of the texts end with a
 * space.
 */
#pragma once

#include <QString>

// Every text the Kerchunk section shows or writes, side by side, exactly as the user reads them.
namespace pg::kerchunk::texts {

inline QString sectionTitle()
{
    return QStringLiteral("Sezione Ponte_Kerchunk");
}

// Progress texts while nothing is counted: 37 hyphens in parentheses.
inline QString idleProgress()
{
    // Also the starting text of both progress labels in KerchunkState.
    return QStringLiteral("(-------------------------------------)");
}

// The text each duration label shows while no receive is measured, set by KerchunkState's
// constructor and by setDurationsIdle.
inline QString noDuration()
{
    return QStringLiteral("-");
}

// The \r\r leaves an empty line after the first sentence.
inline QString switchOffDuringProcedure()
{
    return QStringLiteral("C'era una procedura Listen Only in corso per 3 rilevamenti RX locale: \r\r"
                          "disattivando questa sezione sono stati azzerati tutti i rilevamenti RX locale, \r"
                          "la procedura in corso é stata annullata ed é stato tolto il Listen Only sul tuo Link Radio ");
}

// Listen-only could not be taken off: the minute timer tries again.
inline QString switchOffDuringProcedureNotLifted()
{
    return QStringLiteral("C'era una procedura Listen Only in corso per 3 rilevamenti RX locale: \r\r"
                          "disattivando questa sezione sono stati azzerati tutti i rilevamenti RX locale "
                          "e la procedura in corso é stata annullata, \r"
                          "ma non é stato possibile togliere il Listen Only sul tuo Link Radio: "
                          "verrà riprovato ogni minuto ");
}

// Journal lines of a switch-off during a procedure.
inline QString switchedOffListenOnlyLifted()
{
    return QStringLiteral("Kerchunk: sezione disattivata durante la procedura, Listen Only tolto");
}

// The error number fills %1 as a decimal.
inline QString switchedOffListenOnlyKept(qint32 error)
{
    return QStringLiteral(
               "Kerchunk: sezione disattivata durante la procedura, impossibile togliere il Listen Only "
               "(errore %1): nuovo tentativo tra un minuto")
        .arg(error);
}

// Journal lines of a series that brought no listen-only; durations as "2, 1, 5".
inline QString seriesNotShort(const QString& durations, qint16 threshold)
{
    // The durations text fills %1 and the threshold fills %2, following the order of the arg
    // calls.
    return QStringLiteral(
               "Kerchunk: tre RX Locali (%1 sec.), non tutti inferiori a %2 sec.: nessun Listen Only")
        .arg(durations)
        .arg(threshold);
}

inline QString seriesDropped(int count, const QString& durations, qint16 minutes)
{
    // Each arg fills the lowest placeholder still open. With count 2, durations "2, 1" and minutes
    // 10, this reads "azzerato dopo 10 min. con 2 RX Locali (2, 1 sec.)". A count of 1 takes the
    // singular "1 RX Locale".
    return QStringLiteral("Kerchunk: rilevamento azzerato dopo %1 min. con %2 (%3 sec.): nessun Listen Only")
        .arg(minutes)
        .arg(count == 1 ? QStringLiteral("1 RX Locale") : QStringLiteral("%1 RX Locali").arg(count))
        .arg(durations);
}

inline QString thresholdRange()
{
    // The bounds in these three range texts are written out by hand. They must match
    // thresholdMin/Max, listenOnlyMin/Max and resetMin/Max in KerchunkSettings, which
    // checkSaveInputs enforces.
    return QStringLiteral("RX Locale, valori ammessi: da 3 a 30 secondi ");
}

inline QString listenOnlyRange()
{
    return QStringLiteral("Listen Only, valori ammessi: da 5 a 30 minuti ");
}

inline QString resetRange()
{
    return QStringLiteral("Reset rilevamento, valori ammessi: da 5 a 31 minuti ");
}

inline QString resetAfterListenOnly()
{
    // The message checkSaveInputs sets when the listen-only minutes are not below the reset
    // minutes.
    return QStringLiteral("Il valore dei minuti del Reset deve essere superiore a quello dei minuti del Listen Only ");
}

inline QString removeListenOnlyQuestion()
{
    return QStringLiteral("Il tuo Link Radio risulta in modalità Listen Only: \r"
                          "ripristinare il tuo Link togliendo il Listen Only ");
}

inline QString seriesDetected(const QString& threshold)
{
    // The threshold text is joined straight after "a", with no space added.
    return QStringLiteral("Sono stati rilevati tre RX Locali di durata inferiore a") + threshold +
           QStringLiteral(" sec.");
}

inline QString procedureNotStarted()
{
    return QStringLiteral("La procedura non é stata avviata perchè il tuo Link risulta già in Listen Only");
}

inline QString procedureStarted(const QString& minutes)
{
    return QStringLiteral("La procedura é stata avviata: il tuo Link rimarrà in Listen Only per") + minutes +
           QStringLiteral(" min.");
}

inline QString minutesPassed(const QString& minutes)
{
    // The minutes text is joined straight after "trascorsi", with no space added.
    return QStringLiteral("(sono trascorsi") + minutes + QStringLiteral(" minuti)");
}

inline QString seconds(const QString& value)
{
    return value + QStringLiteral(" sec.");
}

inline QString logFileName()
{
    // The same name is also written literally in several texts below, so a change of name must be
    // made in each of them.
    return QStringLiteral("Log_Ponte_Kerchunk.txt");
}

inline QString settingsFileName()
{
    // The same name is also written literally in settingsNotSaved.
    return QStringLiteral("ponte_kc.dat");
}

inline QString logRecordHead(const QString& date, const QString& time, const QString& threshold)
{
    // Date and time are joined as given, with " ore " between them, followed by the threshold text
    // with no space added.
    return date + QStringLiteral(" ore ") + time +
           QStringLiteral(" - Sono stati rilevati tre RX Locali di durata inferiore a") + threshold +
           QStringLiteral(" secondi per come definito.");
}

inline QString logRecordDurations(const QString& first, const QString& second, const QString& third)
{
    // The three durations are given as text and placed in the order first, second, third receive.
    return QStringLiteral("1° RX Locale di") + first + QStringLiteral(" secondi - ") + QStringLiteral("2° RX Locale di") +
           second + QStringLiteral(" secondi - ") + QStringLiteral("3° RX Locale di") + third +
           QStringLiteral(" secondi");
}

inline QString logRecordStarted(const QString& minutes)
{
    return QStringLiteral("La procedura é stata avviata: il tuo Link é rimasto in Listen Only per") + minutes +
           QStringLiteral(" minuti, per come definito.");
}

inline QString logRecordNotStarted()
{
    return QStringLiteral("La procedura non é stata avviata perchè il tuo Link risulta già in Listen Only");
}

inline QString logRecordEnd()
{
    // A rule of 110 hyphens, built at run time rather than written out.
    return QString(110, QLatin1Char('-'));
}

inline QString logMissing()
{
    return QStringLiteral("File Log_Ponte_Kerchunk.txt vuoto oppure non trovato. ");
}

inline QString viewerCaption()
{
    return QStringLiteral("Visualizzazione file Log_Ponte_Kerchunk.txt");
}

inline QString closeViewerTip()
{
    return QStringLiteral(" Chiudi finestra ");
}

inline QString deleteLogTip()
{
    return QStringLiteral(" Cancella il file Log_Ponte_Kerchunk.txt ");
}

// Failures of files that the program cannot leave unreported.
inline QString logNotWritten(const QString& reason)
{
    // The closing sentence, after a \r, tells the user that the procedure goes on despite the
    // failed write.
    return QStringLiteral("Impossibile scrivere nel file Log_Ponte_Kerchunk.txt: ") + reason +
           QStringLiteral(" \rLa procedura prosegue comunque. ");
}

inline QString logNotRead(const QString& reason)
{
    return QStringLiteral("Impossibile leggere il file Log_Ponte_Kerchunk.txt: ") + reason + QStringLiteral(" ");
}

inline QString logNotDeleted(const QString& reason)
{
    return QStringLiteral("Impossibile cancellare il file Log_Ponte_Kerchunk.txt: ") + reason + QStringLiteral(" ");
}

inline QString logShownInPart(const QString& megabytes)
{
    // The size is passed as text and joined straight after "ultimi".
    return QStringLiteral("Il file Log_Ponte_Kerchunk.txt è molto grande: sono mostrate solo le righe degli ultimi") +
           megabytes + QStringLiteral(" MB. ");
}

inline QString logLinesShownInPart(const QString& lines)
{
    return QStringLiteral("Il file Log_Ponte_Kerchunk.txt ha troppe righe: sono mostrate solo le ultime") + lines +
           QStringLiteral(". ");
}

inline QString logChangedNotDeleted()
{
    return QStringLiteral("Il file Log_Ponte_Kerchunk.txt è cambiato mentre era mostrato: non è stato cancellato. ");
}

// Journal lines of a deletion.
inline QString logDeleted()
{
    return QStringLiteral("File Log_Ponte_Kerchunk.txt cancellato dal visualizzatore.");
}

inline QString logDeletedNewerKept()
{
    return QStringLiteral("File Log_Ponte_Kerchunk.txt: cancellate le righe mostrate, conservati i record scritti "
                          "mentre erano mostrate.");
}

inline QString settingsNotSaved(const QString& reason)
{
    // The second sentence, after a \r, says the new values hold only until the program closes.
    return QStringLiteral("Impossibile salvare il file ponte_kc.dat: ") + reason +
           QStringLiteral(" \rI nuovi valori valgono fino alla chiusura del programma. ");
}

} // namespace pg::kerchunk::texts
