/*
 * Italian texts for the Sleep section, each returned as a QString by its own inline function, so
 * any file that includes this header gets the same wording without a shared object to set up.
 * Three of them place a caller's value in the sentence: leftOpen, refusedChatCharacters and
 * switchOffMissed. They are grouped by when they appear: the section switch, the checks on the
 * switch-off and reactivation times, the countdown, the steps of the switch-off sequence, and the
 * warnings that take a step's place when its operation failed.
 */
#pragma once

#include <QString>

// The Italian texts of the Sleep section, side by side.
namespace pg::sections::sleep::texts {

inline QString title() { return QStringLiteral("Sezione Ponte_Sleep"); }
inline QString switchOn() { return QStringLiteral("Attiva questa sezione"); }
inline QString switchOff() { return QStringLiteral("Disattiva questa sezione"); }
inline QString deactivated()
{
    return QStringLiteral("Nessuna procedura in corso: questa sezione é stata disattivata dall'utilizzatore.");
}

// Save and change messages.
inline QString offFormat()
{
    // The example "oo:mm" stands for hours and minutes, and the text ends with a blank.
    return QStringLiteral("L'indicazione dell'orario di disconnessione é errata. Esempio del formato: oo:mm ");
}
inline QString offRange()
{
    return QStringLiteral("Nell'orario di disconnessione, l'indicazione delle ore o dei minuti é errata ");
}
inline QString offIsNow()
{
    return QStringLiteral("L'indicazione dell'orario di disconnessione non può essere uguale all'ora attuale del PC. ");
}
inline QString offIsReactivation()
{
    return QStringLiteral("L'indicazione dell'orario di disconnessione non può essere uguale a quello di riattivazione.");
}
inline QString onFormat()
{
    return QStringLiteral("L'indicazione dell'orario di riattivazione é errata. Esempio del formato: oo:mm ");
}
inline QString onRange()
{
    return QStringLiteral("Nell'orario di riattivazione, l'indicazione delle ore o dei minuti é errata ");
}
// This text and onIsNow have the same sentence, but only this one ends with a blank.
inline QString onIsNowAtSave()
{
    return QStringLiteral("L'indicazione dell'orario di riattivazione non può essere uguale all'ora attuale del PC. ");
}
inline QString onIsNow()
{
    return QStringLiteral("L'indicazione dell'orario di riattivazione non può essere uguale all'ora attuale del PC.");
}
inline QString onIsSwitchOff()
{
    return QStringLiteral("L'indicazione dell'orario di riattivazione non può essere uguale a quello di disconnessione.");
}

// Countdown.
inline QString countdownStart() { return QStringLiteral("Sezione attiva, procedura in corso:"); }

// The switch-off sequence.
inline QString soonBusy() { return QStringLiteral("A breve, il tuo Link Radio verrà disconnesso e messo in modalità BUSY..."); }
// This is one of three announcements of the coming disconnection. Unlike the texts beside it, it
// mentions neither BUSY mode nor closing EchoLink.
inline QString soonDisconnected() { return QStringLiteral("A breve, il tuo Link Radio verrà disconnesso..."); }
inline QString soonClosing()
{
    return QStringLiteral("A breve, il tuo Link Radio verrà disconnesso e verrà terminato il software principale EchoLink...");
}
inline QString hostStaysOpen()
{
    return QStringLiteral("Come da te impostato, il software principale EchoLink rimarrà aperto sul tuo PC");
}
inline QString disconnected() { return QStringLiteral("Il tuo Link Radio é stato disconnesso dalla Conferenza"); }
inline QString busy()
{
    return QStringLiteral("Il tuo Link é stato disconnesso dalla Conferenza e messo in modalità BUSY (non connettibile)");
}
inline QString rejoinHeld()
{
    return QStringLiteral("Come da te impostato, il controllo Rejoin é stato disattivato dalla sezione Ponte_Sleep");
}
// With the host left open and the Rejoin control left on: the engine goes on checking once the
// sequence ends, so the countdown line says that, not that EchoLink will be closed.
inline QString rejoinGoesOn()
{
    // QStringLiteral receives the two adjacent literals as one literal, joined at compile time, so
    // the source line break adds nothing. The space between the halves comes from the end of the
    // first literal.
    return QStringLiteral("Come impostato nella sezione Ponte_Sleep, il tuo Link é stato disconnesso dalla Conferenza "
                          "e messo in modalità BUSY: il controllo Rejoin riprenderà al termine della procedura");
}
inline QString sendingVoice() { return QStringLiteral("Invio del messaggio vocale sul tuo Link..."); }
inline QString voiceSent() { return QStringLiteral("Messaggio vocale inviato."); }
inline QString wrongWave()
{
    // The two literals are joined at run time with +. The bracket gives the WAV format the check
    // expects: 8 kHz, 8 bit, mono.
    return QStringLiteral("File WAV non corretto. ") + QStringLiteral("(Formato corretto: 8 Khz, 8 Bit, Mono).");
}
inline QString closingSoon() { return QStringLiteral("A breve, verrà chiuso il software principale Echolink..."); }
inline QString closingAsSet()
{
    return QStringLiteral("Come da te impostato nella sezione Ponte_Sleep, verrà chiuso il software principale Echolink...");
}
inline QString closingThisProgram()
{
    return QStringLiteral("Avendo chiuso il software principale EchoLink, verrà chiuso anche questo programmino...");
}
inline QString leftOpen(const QString& reactivationTime)
{
    // reactivationTime is placed after "alle ore", and the CR-LF puts the BUSY sentence on a
    // second line.
    return QStringLiteral("Come da te impostato, il programma principale EchoLink e questo programmino sono stati "
                          "lasciati aperti:") +
           QStringLiteral("\r\n") + QStringLiteral("il tuo Link é in modalità BUSY, verrà riattivato alle ore ") +
           reactivationTime + QStringLiteral(" e il controllo Rejoin lo connetterà in Conferenza");
}
// Our own: the chat text holds characters the settings file cannot keep.
inline QString refusedChatCharacters(const QString& named)
{
    // named is placed after the colon. A lone \r, not \r\n, comes before the request to correct
    // the text and save again.
    return QStringLiteral("Il messaggio testo per la ChatBoard contiene caratteri che non possono essere salvati: ") +
           named + QStringLiteral(" \rCorreggere il testo e salvare di nuovo. ");
}
inline QString powerOff() { return QStringLiteral("Chiusura di Windows e spegimento del tuo PC..."); }

// Our own: a step whose operation failed says so on its line instead of its usual text.
inline QString notDisconnected()
{
    // Each failure text begins with ATTENZIONE, which sets it apart from the step's usual wording.
    return QStringLiteral("ATTENZIONE: non é stato possibile disconnettere il tuo Link Radio dalla Conferenza");
}
inline QString busyNotSet()
{
    return QStringLiteral("ATTENZIONE: non é stato possibile mettere il tuo Link in modalità BUSY");
}
inline QString voiceFailed()
{
    // This text says the message went out but nothing answered; voiceIncomplete says part of the
    // message was never sent.
    return QStringLiteral("ATTENZIONE: messaggio vocale inviato, ma il trasmettitore o il Listen Only non hanno risposto");
}
inline QString voiceIncomplete()
{
    return QStringLiteral("ATTENZIONE: il messaggio vocale non é stato inviato per intero (file mancanti o non corretti)");
}
inline QString hostNotClosed()
{
    return QStringLiteral("ATTENZIONE: non é stato possibile chiudere il software principale EchoLink; "
                          "verrà chiuso comunque questo programmino...");
}
inline QString powerOffFailed()
{
    return QStringLiteral("ATTENZIONE: non é stato possibile avviare lo spegnimento del tuo PC");
}
// A switch-off minute found the link down and the link did not come back in time.
inline QString switchOffMissed(const QString& hhmm)
{
    // hhmm goes after "delle ore". The 15-minute limit is part of the text, not a parameter.
    return QStringLiteral("Spegnimento delle ore ") + hhmm +
           QStringLiteral(" non eseguito: il tuo Link Radio non é stato connesso entro 15 minuti");
}

} // namespace pg::sections::sleep::texts
