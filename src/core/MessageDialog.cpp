#include "core/MessageDialog.h"

#include "controls/WindowPlacement.h"
#include "core/Timers.h"
#include "text/TextRules.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

namespace pg::core {

namespace {
constexpr int countdownTickMs = 1000;
constexpr int screenMarginPx = 24; // frame and a little air on either side
constexpr int iconMinimumPx = 32;
} // namespace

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
    // A box is neither minimised nor maximised: of a fixed size, so no window manager offers to.
    // (Openbox keeps a minimise button on every dialog whatever the hints, with or without a
    // parent, and draws its inactive maximise button beside it; Windows shows only the close box.)
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::MSWindowsFixedSizeDialogHint |
                   (oneButton ? Qt::WindowCloseButtonHint : Qt::WindowType(0)));

    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->setContentsMargins(18, 14, 18, 14);
    layout->setSpacing(10);

    auto* header = new QHBoxLayout;
    m_icon = new QLabel;
    m_icon->setObjectName(QStringLiteral("MessageIcon"));
    m_iconKind = call.MsgKind == MessageCall::kindQuestion ? QStyle::SP_MessageBoxQuestion
                 : call.fatal                              ? QStyle::SP_MessageBoxCritical
                                                           : QStyle::SP_MessageBoxInformation;
    m_icon->setAlignment(Qt::AlignTop);
    auto* title = new QLabel(call.MsgTitle);
    title->setObjectName(QStringLiteral("MessageTitle"));
    title->setFont(QFont(QStringLiteral("Arial"), 12, QFont::Bold));
    QPalette titlePalette = title->palette();
    titlePalette.setColor(QPalette::WindowText, titleColor());
    title->setPalette(titlePalette);
    header->addWidget(m_icon);
    header->addWidget(title, 1);
    layout->addLayout(header);

    // The body begins with a line break by convention, so it starts on the dialog's second line.
    auto* body = m_body = new QLabel(text::displayLineBreaks(call.MsgBody));
    body->setObjectName(QStringLiteral("MessageBody"));
    body->setFont(QFont(QStringLiteral("Arial"), 11));
    body->setWordWrap(true);
    body->setTextInteractionFlags(Qt::TextSelectableByMouse);
    body->setForegroundRole(QPalette::WindowText);
    // As wide as its longest line within a reading measure: the lines break where the text
    // breaks them, and only a line too long for the measure or the screen wraps.
    const int width =
        bodyWidth(body->fontMetrics(), body->text(),
                  controls::WindowPlacement::availableArea(parent).width() - 2 * 18 - 2 * screenMarginPx);
    body->setFixedWidth(width);
    body->setMinimumHeight(body->heightForWidth(width));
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
    showIcon();
}

int MessageDialog::bodyWidth(const QFontMetrics& metrics, const QString& text, int room)
{
    int longest = 0;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        longest = std::max(longest, metrics.horizontalAdvance(line));
    }
    const int measure = metrics.averageCharWidth() * measureChars;
    const int narrowest = metrics.averageCharWidth() * minimumChars;
    return std::max(std::min(narrowest, std::max(room, 1)),
                    std::min({longest + 2, measure, std::max(room, 1)}));
}

QPixmap MessageDialog::iconImage(QStyle::StandardPixmap kind, int side, qreal density)
{
    // Painted at the screen's own pixels: the styles hold these pictures at 32 pixels at most,
    // which came out blurred when blown up for a high-density screen.
    QPixmap image(QSize(side, side) * density);
    image.setDevicePixelRatio(density);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const bool critical = kind == QStyle::SP_MessageBoxCritical;
    painter.setPen(Qt::NoPen);
    painter.setBrush(critical ? QColor(209, 52, 56) : QColor(0, 99, 177));
    painter.drawEllipse(QRectF(0.5, 0.5, side - 1.0, side - 1.0));
    const qreal unit = side / 32.0; // drawn on a grid of 32 by 32
    if (critical) {
        painter.setPen(QPen(Qt::white, 3.5 * unit, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(10.5, 10.5) * unit, QPointF(21.5, 21.5) * unit);
        painter.drawLine(QPointF(21.5, 10.5) * unit, QPointF(10.5, 21.5) * unit);
    } else if (kind == QStyle::SP_MessageBoxQuestion) {
        QFont font(QStringLiteral("Arial"));
        font.setBold(true);
        font.setPixelSize(std::max(1, qRound(23 * unit)));
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(QRectF(0, 0, side, side), Qt::AlignCenter, QStringLiteral("?"));
    } else {
        painter.setBrush(Qt::white);
        painter.drawEllipse(QPointF(16, 9) * unit, 2.4 * unit, 2.4 * unit);
        painter.drawRoundedRect(QRectF(QPointF(13.8, 13.5) * unit, QSizeF(4.4, 11.5) * unit), unit, unit);
    }
    return image;
}

void MessageDialog::showIcon()
{
    // As tall as two lines of text, so that it stays in proportion with the text at any size.
    const int side = std::max(iconMinimumPx, m_body->fontMetrics().height() * 2);
    m_icon->setPixmap(iconImage(m_iconKind, side, devicePixelRatioF()));
}

void MessageDialog::showEvent(QShowEvent* event)
{
    showIcon(); // the screen, and its density, are known now
    QDialog::showEvent(event);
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
