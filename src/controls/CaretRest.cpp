/*
 * Turns the text caret's blinking off after restAfterMs without a key, mouse button, wheel or
 * input-method event anywhere in the application, and back on at the next such event. Each of
 * those events restarts the single-shot idle timer. The flash time read at construction is put
 * back on waking and on destruction.
 */
#include "controls/CaretRest.h"

#include <QApplication>
#include <QEvent>

namespace pg::controls {

CaretRest::CaretRest(QObject* parent) : QObject(parent), m_flashTime(QApplication::cursorFlashTime())
{
    m_idle.setObjectName(QStringLiteral("CaretRestTimer"));
    m_idle.setParent(this);
    m_idle.setSingleShot(true);
    m_idle.setInterval(restAfterMs);
    connect(&m_idle, &QTimer::timeout, this, &CaretRest::rest);
    qApp->installEventFilter(this);
    m_idle.start();
}

CaretRest::~CaretRest()
{
    if (m_resting) {
        QApplication::setCursorFlashTime(m_flashTime);
    }
}

void CaretRest::rest()
{
    // With a flash time of zero the caret never blinked, so resting would change nothing and would
    // later restore zero.
    if (!m_resting && m_flashTime > 0) {
        m_resting = true;
        // Blinking off: the caret stays drawn, steady.
        QApplication::setCursorFlashTime(0);
    }
}

bool CaretRest::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::Wheel:
    case QEvent::InputMethod:
        if (m_resting) {
            m_resting = false;
            QApplication::setCursorFlashTime(m_flashTime);
        }
        m_idle.start();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace pg::controls
