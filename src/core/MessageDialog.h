#pragma once

#include "core/MessageService.h"

#include <QDialog>
#include <QTimer>

class QLabel;
class QPushButton;

namespace pg::host {
class Clock;
}

namespace pg::core {

// The program's own modal message box: the title, the text and the buttons of a message. A box
// the program raised by itself counts down on the program's clock and closes with its unattended
// answer when the time is up.
class MessageDialog : public QDialog
{
    Q_OBJECT
public:
    // Without a clock the box never closes itself (a picture of it, a box the user asked for).
    explicit MessageDialog(const MessageCall& call, QWidget* parent = nullptr, host::Clock* clock = nullptr);

    // The button pressed; replyNone while none was.
    qint16 reply() const { return m_reply; }
    bool closedByClock() const { return m_closedByClock; }
    QList<QPushButton*> buttons() const { return m_buttons; }

    // Dark blue of the title line.
    static QColor titleColor() { return QColor(0, 0, 192); }
    static QString countdownText(int seconds);

    // One second of the countdown.
    void TimerChiusura_Timer();
    QTimer TimerChiusura;

protected:
    // Esc and the close box: "OK" for a one-button notice; a question must be answered.
    void reject() override;

private:
    QList<QPushButton*> m_buttons;
    QLabel* m_countdown = nullptr;
    qint16 m_reply = replyNone;
    qint16 m_unattendedReply = 0;
    int m_secondsLeft = 0;
    bool m_closedByClock = false;
};

// Production message service: shows a MessageDialog over the active window.
class DialogMessageService : public MessageService
{
public:
    explicit DialogMessageService(host::Clock& clock) : m_clock(clock) {}

protected:
    Outcome present(const MessageCall& call) override;

private:
    host::Clock& m_clock;
};

} // namespace pg::core
