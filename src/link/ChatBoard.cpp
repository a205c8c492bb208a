/*
 * Reads the list of stations allowed to give chat commands and matches received chat lines against
 * it. load turns the list file into a ChatBoardSettings. It writes the built-in defaults when the
 * file is missing, and it returns empty settings, which accept nobody, when the file or any line
 * fails a check. chatCommandOf builds the exact lines each accepted sender may send and compares
 * the received line with each one.
 */
#include "link/ChatBoard.h"

#include "core/FileNotices.h"
#include "text/EightBitFile.h"

#include <QRegularExpression>

namespace pg::link {

namespace {

// Far more than any list needs; a longer file is refused, never read in part.
constexpr int maxLines = 1000;
// Longest line accepted, in characters; a single longer line refuses the whole list.
constexpr int maxLineLength = 64;

bool isCallsign(const QString& text)
{
    // Only upper case matches, which is why load upper-cases each line before the test. A callsign
    // has 1 to 16 letters, digits, '*', '/' or '-'.
    static const QRegularExpression callsign(QStringLiteral("^[A-Z0-9*/-]{1,16}$"));
    return callsign.match(text).hasMatch();
}

QString withoutTrailingBlanks(const QString& text)
{
    qsizetype end = text.size();
    // Only spaces are dropped, not tabs: "MLO  " becomes "MLO".
    while (end > 0 && text.at(end - 1) == QLatin1Char(' ')) {
        --end;
    }
    return text.left(end);
}

} // namespace

ChatBoardSettings ChatBoardSettings::defaults()
{
    return {QStringLiteral("QX2DD-R"),
            {QStringLiteral("QX9AAA-L"), QStringLiteral("QX9AAA"), QStringLiteral("QX2BBB"),
             QStringLiteral("QX2BBB-L"), QStringLiteral("QX2BBB-R"), QStringLiteral("QX2CC-R")}};
}

ChatBoardSettings ChatBoardSettings::load(const QString& path, QString* notice)
{
    text::removeInterruptedSaves(path);
    const text::ReadResult file = text::readLines(path, maxLines, maxLineLength);
    // A list that cannot be read as one obeys nobody: guessing, or falling back to the built-in
    // stations, would let in someone the operator meant to leave out.
    const auto refuse = [notice](const QString& reason) {
        if (notice != nullptr) {
            *notice = QStringLiteral("Il file %1 non può essere letto come elenco (%2): è stato lasciato com'è e "
                                     "nessuna stazione può dare comandi dalla ChatBoard finché non viene corretto. ")
                          .arg(QString::fromLatin1(fileName), reason);
        }
        return ChatBoardSettings{};
    };
    if (!file.error.isEmpty()) {
        return refuse(file.error);
    }
    // The defaults are used even when they could not be written; the notice then says why.
    if (!file.exists) {
        const ChatBoardSettings settings = defaults();
        const QString written =
            text::writeLinesAtomically(path, QStringList{settings.addressedNode} + settings.senders);
        if (!written.isEmpty() && notice != nullptr) {
            *notice = core::unwritableFileNotice(path, written);
        }
        return settings;
    }
    if (file.moreLines) {
        return refuse(QStringLiteral("più di %1 righe").arg(maxLines));
    }
    if (file.longLine) {
        return refuse(QStringLiteral("una riga più lunga di %1 caratteri").arg(maxLineLength));
    }
    if (file.controlCharacters) {
        return refuse(QStringLiteral("contiene caratteri di controllo"));
    }
    // The first entry that is neither blank nor a comment becomes the addressed node, and every
    // later one becomes a sender; duplicates are kept as they come.
    ChatBoardSettings settings;
    for (qsizetype i = 0; i < file.lines.size(); ++i) {
        const QString entry = file.lines.at(i).trimmed().toUpper();
        if (entry.isEmpty() || entry.startsWith(QLatin1Char('#'))) {
            continue;
        }
        if (!isCallsign(entry)) {
            // The line number is 1-based, and the offending text is quoted as written, not
            // upper-cased.
            return refuse(QStringLiteral("la riga %1 non è un nominativo: %2").arg(i + 1).arg(file.lines.at(i).trimmed()));
        }
        if (settings.addressedNode.isEmpty()) {
            settings.addressedNode = entry;
        } else {
            settings.senders.append(entry);
        }
    }
    return settings;
}

ChatCommand chatCommandOf(const QString& line, const ChatBoardSettings& settings)
{
    const QString received = withoutTrailingBlanks(line).toUpper();
    const struct
    {
        const char* code;
        ChatCommand command;
    } codes[] = {{"MLO", ChatCommand::ListenOnlyOn}, {"TLO", ChatCommand::ListenOnlyOff},
                 {"?LO", ChatCommand::ListenOnlyQuery}};
    // Codes are tried in the order MLO, TLO, ?LO, and the first exact match wins. With no senders
    // the loops find nothing and None is returned.
    for (const auto& code : codes) {
        for (const QString& sender : settings.senders) {
            const QString accepted =
                (sender + QLatin1Char('>') + QString::fromLatin1(code.code) + settings.addressedNode).toUpper();
            if (received == accepted) {
                return code.command;
            }
        }
    }
    return ChatCommand::None;
}

} // namespace pg::link
