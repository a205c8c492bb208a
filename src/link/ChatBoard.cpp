#include "link/ChatBoard.h"

#include "text/EightBitFile.h"

#include <QFile>
#include <QRegularExpression>

namespace pg::link {

namespace {

constexpr int maxLines = 64;

bool isCallsign(const QString& text)
{
    static const QRegularExpression callsign(QStringLiteral("^[A-Z0-9*/-]{1,16}$"));
    return callsign.match(text).hasMatch();
}

QString withoutTrailingBlanks(const QString& text)
{
    qsizetype end = text.size();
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

ChatBoardSettings ChatBoardSettings::load(const QString& path, QString* error)
{
    const text::ReadResult file = text::readLines(path, maxLines, 64);
    ChatBoardSettings settings;
    bool usable = file.error.isEmpty() && file.exists && !file.lines.isEmpty();
    if (usable) {
        settings.addressedNode = file.lines.first().trimmed().toUpper();
        for (qsizetype i = 1; i < file.lines.size(); ++i) {
            const QString sender = file.lines.at(i).trimmed().toUpper();
            if (sender.isEmpty()) {
                continue;
            }
            usable = usable && isCallsign(sender);
            settings.senders.append(sender);
        }
        usable = usable && isCallsign(settings.addressedNode) && !settings.senders.isEmpty();
    }
    if (usable) {
        return settings;
    }
    // Keep what was there beside the new file, so a hand-edited list is not lost.
    if (file.exists && file.size > 0) {
        QFile::remove(path + QStringLiteral(".bak"));
        QFile::copy(path, path + QStringLiteral(".bak"));
    }
    settings = defaults();
    const QString written = text::writeLinesAtomically(path, QStringList{settings.addressedNode} + settings.senders);
    if (error != nullptr) {
        *error = written;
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
