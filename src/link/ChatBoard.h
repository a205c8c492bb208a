#pragma once

#include <QString>
#include <QStringList>

namespace pg::link {

// The stations allowed to switch listen-only from the conference chat, and the node they address.
// Kept in ponte_cb.dat in the data folder: line 1 the addressed node, then one sender a line;
// blank lines and lines beginning with '#' are comments.
struct ChatBoardSettings
{
    static constexpr const char* fileName = "ponte_cb.dat";

    QString addressedNode;
    QStringList senders;

    static ChatBoardSettings defaults();
    // Reads the file. A missing one is written with the defaults. One that cannot be read as a
    // list is left as it is and nobody is accepted until it is mended; so is an empty list.
    // notice tells the person at the PC why nobody is accepted, or why the file could not be written.
    static ChatBoardSettings load(const QString& path, QString* notice = nullptr);

    // Nobody's chat line is obeyed.
    bool acceptsNobody() const { return addressedNode.isEmpty() || senders.isEmpty(); }
};

enum class ChatCommand { None, ListenOnlyOn, ListenOnlyOff, ListenOnlyQuery };

// What a received chat line asks of the node: whole-line comparison with the accepted lines,
// after trailing blanks are dropped and both sides are put in upper case.
ChatCommand chatCommandOf(const QString& line, const ChatBoardSettings& settings);

} // namespace pg::link
