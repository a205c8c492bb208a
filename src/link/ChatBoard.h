#pragma once

#include <QString>
#include <QStringList>

namespace pg::link {

// The stations allowed to switch listen-only from the conference chat, and the node they address.
// Kept in ponte_cb.dat in the data folder: line 1 the addressed node, then one sender a line.
struct ChatBoardSettings
{
    static constexpr const char* fileName = "ponte_cb.dat";

    QString addressedNode;
    QStringList senders;

    static ChatBoardSettings defaults();
    // Reads the file; a missing, empty or unusable one is written back with the defaults.
    // error tells why the file could not be written (the defaults are then used all the same).
    static ChatBoardSettings load(const QString& path, QString* error = nullptr);
};

enum class ChatCommand { None, ListenOnlyOn, ListenOnlyOff, ListenOnlyQuery };

// What a received chat line asks of the node: whole-line comparison with the accepted lines,
// after trailing blanks are dropped and both sides are put in upper case.
ChatCommand chatCommandOf(const QString& line, const ChatBoardSettings& settings);

} // namespace pg::link
