#include "sections/rejoin/UpperCaseTyping.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>

namespace pg::rejoin {

void UpperCaseTyping::watch(QLineEdit* input)
{
    input->installEventFilter(this);
}

bool UpperCaseTyping::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || m_forwarding) {
        return false;
    }
    auto* key = static_cast<QKeyEvent*>(event);
    const QString typed = key->text();
    const QString upper = typed.toUpper();
    auto* input = qobject_cast<QLineEdit*>(watched);
    if (input == nullptr || typed.isEmpty() || upper == typed || !typed.at(0).isPrint() ||
        input->isReadOnly()) {
        return false;
    }
    // The input inserts the upper-case text as it would the typed one (over a selection,
    // within its maximum length).
    QKeyEvent upperKey(QEvent::KeyPress, key->key(), key->modifiers(), upper, key->isAutoRepeat(),
                       static_cast<ushort>(key->count()));
    m_forwarding = true;
    QCoreApplication::sendEvent(input, &upperKey);
    m_forwarding = false;
    return true;
}

} // namespace pg::rejoin
