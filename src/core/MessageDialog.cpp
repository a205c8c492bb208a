#include "core/MessageDialog.h"

#include "controls/WindowPlacement.h"
#include "core/Timers.h"
#include "text/TextRules.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace pg::core {

namespace {
constexpr int countdownTickMs = 1000;
}

QString MessageDialog::countdownText(int seconds)
{
    return seconds == 1 ? QStringLiteral("Questo messaggio si chiude da solo tra 1 secondo.")
                        : QStringLiteral("Questo messaggio si chiude da solo tra %1 secondi.").arg(seconds);
}

MessageDialog::MessageDialog(const MessageCall& call, QWidget* parent, host::Clock* clock) : QDialog(parent)
{
    setObjectName(QStringLiteral("MessageDialog"));
    setWindowTitle(call.MsgTitle);
    setModal(true);
    const bool oneButton = buttonCaptions(call.MsgButtons).size() == 1;
    // A notice with one button may be closed from the title bar like "OK"; a question may not.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   (oneButton ? Qt::WindowCloseButtonHint : Qt::WindowType(0)));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 14, 18, 14);
    layout->setSpacing(10);

    auto* header = new QHBoxLayout;
    auto* icon = new QLabel;
    icon->setObjectName(QStringLiteral("MessageIcon"));
    const QStyle::StandardPixmap kind = call.MsgKind == MessageCall::kindQuestion ? QStyle::SP_MessageBoxQuestion
                                        : call.fatal                              ? QStyle::SP_MessageBoxCritical
                                                                                  : QStyle::SP_MessageBoxInformation;
    icon->setPixmap(style()->standardIcon(kind).pixmap(32, 32));
    icon->setAlignment(Qt::AlignTop);
    auto* title = new QLabel(call.MsgTitle);
    title->setObjectName(QStringLiteral("MessageTitle"));
    title->setFont(QFont(QStringLiteral("Arial"), 12, QFont::Bold));
    QPalette titlePalette = title->palette();
    titlePalette.setColor(QPalette::WindowText, titleColor());
    title->setPalette(titlePalette);
    header->addWidget(icon);
    header->addWidget(title, 1);
    layout->addLayout(header);

    // The body begins with a line break by convention, so it starts on the dialog's second line.
    auto* body = new QLabel(text::displayLineBreaks(call.MsgBody));
    body->setObjectName(QStringLiteral("MessageBody"));
    body->setFont(QFont(QStringLiteral("Arial"), 11));
    body->setWordWrap(true);
    body->setTextInteractionFlags(Qt::TextSelectableByMouse);
    body->setMinimumWidth(380);
    body->setForegroundRole(QPalette::WindowText);
    layout->addWidget(body);

    m_unattendedReply = call.unattendedReply();
    if (call.closesItself && clock != nullptr) {
        m_secondsLeft = MessageCall::closeAfterSeconds;
        m_countdown = new QLabel(countdownText(m_secondsLeft));
        m_countdown->setObjectName(QStringLiteral("MessageCountdown"));
        m_countdown->setFont(QFont(QStringLiteral("Arial"), 9));
        layout->addWidget(m_countdown);
        // On the program's clock, so the simulated world's time runs through an open box too.
        setUpTimer(TimerChiusura, QStringLiteral("TimerChiusura"), countdownTickMs, false, *clock);
        connect(&TimerChiusura, &QTimer::timeout, this, &MessageDialog::TimerChiusura_Timer);
        TimerChiusura.start();
    }

    auto* row = new QHBoxLayout;
    row->addStretch(1);
    const QStringList captions = buttonCaptions(call.MsgButtons);
    for (int position = 0; position < captions.size(); ++position) {
        auto* button = new QPushButton(captions[position]);
        button->setObjectName(QStringLiteral("MessageButton_%1").arg(position));
        button->setMinimumWidth(90);
        button->setCursor(Qt::PointingHandCursor);
        connect(button, &QPushButton::clicked, this, [this, position] {
            TimerChiusura.stop();
            m_reply = static_cast<qint16>(position);
            accept();
        });
        row->addWidget(button);
        m_buttons.append(button);
    }
    layout->addLayout(row);
    if (!m_buttons.isEmpty()) {
        m_buttons.first()->setDefault(true);
        m_buttons.first()->setFocus();
    }
}

void MessageDialog::TimerChiusura_Timer()
{
    if (m_secondsLeft <= 0) {
        return;
    }
    --m_secondsLeft;
    if (m_secondsLeft > 0) {
        m_countdown->setText(countdownText(m_secondsLeft));
        return;
    }
    TimerChiusura.stop();
    m_reply = m_unattendedReply;
    m_closedByClock = true;
    accept();
}

void MessageDialog::reject()
{
    if (m_buttons.size() == 1) {
        m_reply = 0;
        TimerChiusura.stop();
        accept();
    } else if (m_buttons.isEmpty()) {
        // Without buttons the box could never be closed; then Esc may close it.
        QDialog::reject();
    }
}

MessageService::Outcome DialogMessageService::present(const MessageCall& call)
{
    MessageDialog dialog(call, QApplication::activeWindow(), &m_clock);
    dialog.adjustSize();
    controls::WindowPlacement::fitAndCentre(&dialog);
    dialog.exec();
    if (dialog.reply() == replyNone) {
        return {replyNone, ClosedBy::Nobody};
    }
    return {dialog.reply(), dialog.closedByClock() ? ClosedBy::Clock : ClosedBy::Person};
}

} // namespace pg::core
