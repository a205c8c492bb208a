#pragma once

#include <QString>

// Every text the Tagline section shows, side by side.
namespace pg::tagline::texts {

inline QString title()
{
    return QStringLiteral("Sezione Ponte_Tag");
}

inline QString noLine()
{
    return QStringLiteral("Indicare almeno una riga per il cambio ciclico del dato Name ");
}

inline QString periodTooShort()
{
    return QStringLiteral("L'indicazione dei minuti é errata: minimo 1 minuto. ");
}

inline QString refusedCharacter(int line)
{
    return QStringLiteral("Errore nella riga ") + QString::number(line) +
           QStringLiteral("° -> carattere non ammesso. ");
}
// Which characters may be used, so the user need not guess.
inline QString admittedCharacters()
{
    return QStringLiteral(u"\rSono ammessi: lettere senza accento, cifre, spazio, le vocali accentate "
                          u"\u00E0 \u00E8 \u00EC \u00F2 \u00F9 e i segni ' \" [ ] { } ( ) < > : ~ & \u00B0 - "
                          u"_ + # @ / \\ . , ");
}
// Our own second line: which characters, then which ones are admitted.
inline QString refusedCharacters(const QString& named)
{
    return QStringLiteral("\rCaratteri non ammessi: ") + named + QStringLiteral(" ") + admittedCharacters();
}

// The settings file could not be read or replaced; the operating system's reason follows.

inline QString cannotSave()
{
    return QStringLiteral("Impossibile salvare il file ponte_tl.dat: ");
}

// Put into the period input when the save finds it below one minute.
inline QString minimumPeriod()
{
    return QStringLiteral("1");
}

// Every message body begins on a new line.
inline QString body(const QString& text)
{
    return QStringLiteral("\r\n") + text;
}

} // namespace pg::tagline::texts
