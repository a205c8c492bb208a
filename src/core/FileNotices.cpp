/*
 * Builds the Italian notices for settings files that cannot be used and delivers them to the
 * journal and the screen. replaceDamagedFile moves the file to a .bak before writing the defaults
 * and stops at the first step that fails, so its notice says how far it got. fileNotice records a
 * notice and then shows it.
 */
#include "core/FileNotices.h"

#include "core/Journal.h"
#include "core/MessageService.h"
#include "core/Services.h"
#include "text/EightBitFile.h"

#include <QFileInfo>

namespace pg::core {

namespace {
QString nameOf(const QString& path)
{
    // Only the file name, without its folders, appears in the notices.
    return QFileInfo(path).fileName();
}
} // namespace

QString replaceDamagedFile(const QString& path, const QStringList& defaults)
{
    const QString name = nameOf(path);
    // The copy sits beside the file, so the %1.bak shown in the notices names it.
    const QString aside = path + QStringLiteral(".bak");
    // An empty result means the move worked; any other text is the reason, placed in the notice as
    // %2.
    const QString moveError = text::moveAside(path, aside);
    // Nothing is written after a failed move, so the damaged file is never overwritten without its
    // copy.
    if (!moveError.isEmpty()) {
        return QStringLiteral("Il file %1 è danneggiato, ma non è stato possibile conservarlo come %1.bak (%2): "
                              "il file è stato lasciato com'è e fino alla sua correzione valgono le impostazioni "
                              "predefinite. ")
            .arg(name, moveError);
    }
    // Reached only once the original is aside; an empty result again means success.
    const QString writeError = text::writeLinesAtomically(path, defaults);
    if (!writeError.isEmpty()) {
        return QStringLiteral("Il file %1 era danneggiato ed è stato conservato come %1.bak, ma non è stato possibile "
                              "scrivere le impostazioni predefinite al suo posto (%2): valgono comunque le "
                              "impostazioni predefinite. ")
            .arg(name, writeError);
    }
    return QStringLiteral("Il file %1 era danneggiato: è stato conservato come %1.bak e sostituito con le "
                          "impostazioni predefinite. ")
        .arg(name);
}

QString unreadableFileNotice(const QString& path, const QString& reason)
{
    return QStringLiteral("Il file %1 non può essere letto (%2): è stato lasciato com'è e fino alla sua correzione "
                          "valgono le impostazioni predefinite. ")
        .arg(nameOf(path), reason);
}

QString unwritableFileNotice(const QString& path, const QString& reason)
{
    return QStringLiteral("Impossibile scrivere il file %1 (%2). ").arg(nameOf(path), reason);
}

void fileNotice(Services& services, const QString& text, const QString& title)
{
    services.journal.record(text);
    // The leading CRLF opens the box with a blank line; the journal gets the text without it.
    services.messages.ShowMessage(MessageCall::programNotice(QStringLiteral("\r\n") + text, title));
}

} // namespace pg::core
