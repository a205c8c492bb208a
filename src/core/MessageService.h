#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

class QObject;

namespace pg::core {

class Journal;

// The call block of a message: body, title, kind (1 notice, 5 question) and button set.
struct MessageCall
{
    QString MsgBody;
    QString MsgTitle;
    qint16 MsgKind = kindNotice;
    qint16 MsgButtons = buttonsOk;
    // A notice that the program is ending on an error: drawn with the error icon and shown at once,
    // even while the start-up keeps its other notices for later.
    bool fatal = false;
    // Raised by the program itself, not in reply to something the user just did: nobody may be at
    // the PC, so the box closes itself after closeAfterSeconds with its unattended answer.
    bool closesItself = false;

    static constexpr qint16 kindNotice = 1;
    static constexpr qint16 kindQuestion = 5;
    static constexpr qint16 buttonsOk = 0;
    static constexpr qint16 buttonsYesNo = 1;
    static constexpr qint16 buttonsOkCancel = 2;
    static constexpr qint16 buttonsOkNoPrint = 3;
    static constexpr int closeAfterSeconds = 60;

    // In reply to the user's own action: waits for the user.
    static MessageCall notice(const QString& body, const QString& title = programTitle());
    static MessageCall question(const QString& body, const QString& title = programTitle());
    // Raised by the program: closes itself.
    static MessageCall programNotice(const QString& body, const QString& title = programTitle());
    // The program is ending on this notice (exit codes 3 and 4): closes itself.
    static MessageCall endingNotice(const QString& body, const QString& title = programTitle());
    static QString programTitle() { return QStringLiteral("Ponteguard"); }

    // The answer taken when nobody answers: "OK" for a notice; for a question the second button
    // ("No"), which changes no setting and leaves the node as it is.
    qint16 unattendedReply() const;
};

// The captions of a button set, in dialog order; a set outside 0..3 has none.
QStringList buttonCaptions(qint16 buttonSet);

// Reply positions of a question.
inline constexpr qint16 replyYes = 0;
inline constexpr qint16 replyNo = 1;
// No button was pressed: the caller does not act on the message.
inline constexpr qint16 replyNone = -1;

// Shows messages and returns the position of the button pressed (0 for the first), or replyNone
// when the box was closed without a button (the program ending under it).
//
// While the start-up holds the messages, nothing that lets the program go on waits for a person:
// a notice is kept and shown once the program runs, a question takes its unattended answer at once.
// Only notices on which the program ends are shown then. Every box closed goes to the journal with
// who closed it.
class MessageService
{
public:
    enum class ClosedBy { Person, Clock, Nobody };
    struct Outcome
    {
        qint16 reply = replyNone;
        ClosedBy closedBy = ClosedBy::Nobody;
    };

    MessageService();
    virtual ~MessageService();

    qint16 ShowMessage(const MessageCall& call);

    void setJournal(Journal* journal) { m_journal = journal; }
    void holdUntilStarted() { m_holding = true; }
    // The start-up is over: the notices kept are shown one after another from the event loop
    // (or dropped, when the program ended during its start-up; the journal has them).
    void started(bool showKept = true);
    // Notices kept and not yet shown.
    const QList<MessageCall>& kept() const { return m_kept; }

protected:
    // Shows one box and waits until it closes.
    virtual Outcome present(const MessageCall& call) = 0;

private:
    qint16 showNow(const MessageCall& call);
    void showNextKept();
    void note(const QString& text);

    Journal* m_journal = nullptr;
    bool m_holding = false;
    QList<MessageCall> m_kept;
    // Owns the queued calls that show the kept notices, so none outlives the service.
    std::unique_ptr<QObject> m_context;
};

} // namespace pg::core
