#pragma once

#include "core/MessageService.h"

#include <QDialog>
#include <QStyle>
#include <QTimer>

class QFontMetrics;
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
    // The box's icon, `side` pixels square, painted for a screen of that pixel density.
    static QPixmap iconImage(QStyle::StandardPixmap kind, int side, qreal density);

    // The width of the text: its longest line, within a reading measure and the screen's room.
    static int bodyWidth(const QFontMetrics& metrics, const QString& text, int room);
    static constexpr int measureChars = 72;
    static constexpr int minimumChars = 48;

    // One second of the countdown.
    void TimerChiusura_Timer();
    QTimer TimerChiusura;

protected:
    void showEvent(QShowEvent* event) override;
    // Esc and the close box: "OK" for a one-button notice; a question must be answered.
    void reject() override;

private:
    void showIcon();

    QLabel* m_icon = nullptr;
    QLabel* m_body = nullptr;
    QStyle::StandardPixmap m_iconKind = QStyle::SP_MessageBoxInformation;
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
