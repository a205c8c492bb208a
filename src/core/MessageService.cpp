/*
 * Shows messages through the box a subclass's present() draws, or holds them while the start-up
 * runs. ShowMessage either shows a call at once through showNow, answers a question itself, or
 * appends a notice to m_kept. started() ends the hold and drains m_kept one box at a time through
 * queued calls on m_context. Each box shown is journalled with who closed it and the caption of
 * the reply.
 */
#include "core/MessageService.h"

#include "core/Journal.h"
#include "text/TextRules.h"

#include <QMetaObject>
#include <QObject>

namespace pg::core {

MessageCall MessageCall::notice(const QString& body, const QString& title)
{
    // Waits for a person: closesItself stays false.
    return MessageCall{body, title, kindNotice, buttonsOk};
}

MessageCall MessageCall::question(const QString& body, const QString& title)
{
    return MessageCall{body, title, kindQuestion, buttonsYesNo};
}

MessageCall MessageCall::programNotice(const QString& body, const QString& title)
{
    MessageCall call = notice(body, title);
    // Same kind and buttons as notice(); only the self-closing flag differs.
    call.closesItself = true;
    return call;
}

MessageCall MessageCall::endingNotice(const QString& body, const QString& title)
{
    MessageCall call = programNotice(body, title);
    // Built on programNotice(), so an ending notice also closes itself.
    call.fatal = true;
    return call;
}

qint16 MessageCall::unattendedReply() const
{
    // Only a question with at least two buttons falls back to replyNo (1). A question given
    // buttonsOk has one caption and so gets 0, the same as any notice.
    return MsgKind == kindQuestion && buttonCaptions(MsgButtons).size() > 1 ? replyNo : 0;
}

QStringList buttonCaptions(qint16 buttonSet)
{
    switch (buttonSet) {
    case MessageCall::buttonsOk:
        return {QStringLiteral("OK")};
    case MessageCall::buttonsYesNo:
        return {QStringLiteral("Si"), QStringLiteral("No")};
    case MessageCall::buttonsOkCancel:
        return {QStringLiteral("OK"), QStringLiteral("Annulla")};
    case MessageCall::buttonsOkNoPrint:
        return {QStringLiteral("OK"), QStringLiteral("No stampa")};
    default:
        return {};
    }
}

namespace {

QString oneLine(const MessageCall& call)
{
    // Line breaks become spaces through simplified(), so each journalled message fits on one line.
    return QStringLiteral("\"") + call.MsgTitle + QStringLiteral("\": ") +
           text::displayLineBreaks(call.MsgBody).simplified();
}

QString captionOf(const MessageCall& call, qint16 reply)
{
    const QStringList captions = buttonCaptions(call.MsgButtons);
    // replyNone (-1), or any position past the set's last caption, gives an empty caption.
    return reply >= 0 && reply < captions.size() ? captions[reply] : QString();
}

} // namespace

MessageService::MessageService() : m_context(std::make_unique<QObject>()) {}

MessageService::~MessageService() = default;

qint16 MessageService::ShowMessage(const MessageCall& call)
{
    // Fatal calls bypass the hold, so an ending notice is shown even during start-up.
    if (m_holding && !call.fatal) {
        if (call.MsgKind == MessageCall::kindQuestion) {
            const qint16 reply = call.unattendedReply();
            note(QStringLiteral("Domanda %1 durante l'avvio, senza attendere risposta: vale \"%2\"")
                     .arg(oneLine(call), captionOf(call, reply)));
            return reply;
        }
        // A kept notice reports 0, as if "OK" had been pressed.
        m_kept.append(call);
        return 0;
    }
    return showNow(call);
}

qint16 MessageService::showNow(const MessageCall& call)
{
    const Outcome outcome = present(call);
    switch (outcome.closedBy) {
    case ClosedBy::Person:
        note(QStringLiteral("Messaggio %1 (chiuso da una persona: \"%2\")").arg(oneLine(call), captionOf(call, outcome.reply)));
        break;
    case ClosedBy::Clock:
        note(QStringLiteral("Messaggio %1 (chiuso da solo dopo %2 secondi: \"%3\")")
                 .arg(oneLine(call))
                 .arg(MessageCall::closeAfterSeconds)
                 .arg(captionOf(call, outcome.reply)));
        break;
    case ClosedBy::Nobody:
        note(QStringLiteral("Messaggio %1 (chiuso senza risposta)").arg(oneLine(call)));
        break;
    }
    return outcome.reply;
}

void MessageService::started(bool showKept)
{
    if (!m_holding) {
        return;
    }
    // The hold is cleared before anything is queued, so a message raised while a kept notice is on
    // screen is shown at once and not kept again.
    m_holding = false;
    if (!showKept) {
        m_kept.clear();
        return;
    }
    if (!m_kept.isEmpty()) {
        // Queued, so started() returns to its caller before the first box opens.
        QMetaObject::invokeMethod(m_context.get(), [this] { showNextKept(); }, Qt::QueuedConnection);
    }
}

void MessageService::showNextKept()
{
    if (m_kept.isEmpty()) {
        return;
    }
    // Taken off the list before it is shown, so nothing started from inside that box can show it a
    // second time.
    const MessageCall call = m_kept.takeFirst();
    showNow(call);
    // One at a time, each from the event loop: the next waits for the one before to close.
    if (!m_kept.isEmpty()) {
        QMetaObject::invokeMethod(m_context.get(), [this] { showNextKept(); }, Qt::QueuedConnection);
    }
}

void MessageService::note(const QString& text)
{
    // With no journal set, the record is dropped.
    if (m_journal != nullptr) {
        m_journal->record(text);
    }
}

} // namespace pg::core
