/*
 * Answers message boxes from a script: each call shown is kept, one queued action runs while the
 * box is open, and then one queued reply closes it.
 */
#include "ScriptedMessages.h"

namespace pg::test {

core::MessageService::Outcome ScriptedMessages::present(const core::MessageCall& call)
{
    m_shown.append(call);
    if (!m_whileOpen.empty()) {
        // The action is moved out and popped before it runs, so an action that shows another
        // message gives that message the next queued action, not itself.
        const std::function<void()> action = std::move(m_whileOpen.front());
        m_whileOpen.pop_front();
        action();
    }
    if (m_replies.empty()) {
        return {0, ClosedBy::Person};
    }
    const qint16 answer = m_replies.front();
    m_replies.pop_front();
    return {answer, answer == core::replyNone ? ClosedBy::Nobody : ClosedBy::Person};
}

QStringList ScriptedMessages::bodies() const
{
    QStringList list;
    for (const core::MessageCall& call : m_shown) {
        list.append(call.MsgBody);
    }
    return list;
}

} // namespace pg::test
