#pragma once

#include "core/MessageService.h"

#include <QList>
#include <deque>
#include <functional>

namespace pg::test {

// Records every message shown and answers with scripted replies (0, the first button, when none is
// left). A scripted replyNone is a box closed without a button.
class ScriptedMessages : public core::MessageService
{
public:

    void reply(qint16 position) { m_replies.push_back(position); }
    // Runs while the next message is open, before it is answered (the world going on under a box).
    void whileOpen(std::function<void()> action) { m_whileOpen.push_back(std::move(action)); }
    const QList<core::MessageCall>& shown() const { return m_shown; }
    QStringList bodies() const;
    void clear()
    {
        m_shown.clear();
        m_replies.clear();
        m_whileOpen.clear();
    }

protected:
    Outcome present(const core::MessageCall& call) override;

private:
    QList<core::MessageCall> m_shown;
    std::deque<qint16> m_replies;
    std::deque<std::function<void()>> m_whileOpen;
};

} // namespace pg::test
