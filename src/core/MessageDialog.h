#pragma once

#include "core/MessageService.h"

#include <QDialog>

class QLabel;
class QPushButton;

namespace pg::core {

// The program's own modal message box: the title, the text and the buttons of a message.
class MessageDialog : public QDialog
{
    Q_OBJECT
public:
    explicit MessageDialog(const MessageCall& call, QWidget* parent = nullptr);

    // The button pressed; replyNone while none was.
    qint16 reply() const { return m_reply; }
    QList<QPushButton*> buttons() const { return m_buttons; }

    // Dark blue of the title line.
    static QColor titleColor() { return QColor(0, 0, 192); }

protected:
    void reject() override; // Esc and the close box do not answer a message

private:
    QList<QPushButton*> m_buttons;
    qint16 m_reply = replyNone;
};

// Production message service: shows a MessageDialog over the active window.
class DialogMessageService : public MessageService
{
public:
    qint16 ShowMessage(const MessageCall& call) override;
};

} // namespace pg::core
