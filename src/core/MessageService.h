#pragma once

#include <QString>
#include <QStringList>

namespace pg::core {

// The call block of a message: body, title, kind (1 notice, 5 question) and button set.
struct MessageCall
{
    QString MsgBody;
    QString MsgTitle;
    qint16 MsgKind = kindNotice;
    qint16 MsgButtons = buttonsOk;
    // A notice that the program is ending on an error: drawn with the error icon.
    bool fatal = false;

    static constexpr qint16 kindNotice = 1;
    static constexpr qint16 kindQuestion = 5;
    static constexpr qint16 buttonsOk = 0;
    static constexpr qint16 buttonsYesNo = 1;
    static constexpr qint16 buttonsOkCancel = 2;
    static constexpr qint16 buttonsOkNoPrint = 3;

    static MessageCall notice(const QString& body, const QString& title = programTitle());
    static MessageCall question(const QString& body, const QString& title = programTitle());
    static QString programTitle() { return QStringLiteral("Ponteguard"); }
};

// The captions of a button set, in dialog order; a set outside 0..3 has none.
QStringList buttonCaptions(qint16 buttonSet);

// Shows a message modally and returns the position of the button pressed (0 for the first), or
// replyNone when the box was closed without a button (the program ending under it).
class MessageService
{
public:
    virtual ~MessageService() = default;
    virtual qint16 ShowMessage(const MessageCall& call) = 0;
};

// Reply positions of a question.
inline constexpr qint16 replyYes = 0;
inline constexpr qint16 replyNo = 1;
// No button was pressed: the caller does not act on the message.
inline constexpr qint16 replyNone = -1;

} // namespace pg::core
