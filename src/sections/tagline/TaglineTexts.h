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
// Our own second line: which characters, so the user need not guess.
inline QString refusedCharacters(const QString& named)
{
    return QStringLiteral("\rCaratteri non ammessi: ") + named + QStringLiteral(" ");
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
