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

void MessageDialog::showIcon()
{
    // Drawn for the screen's pixel density and as tall as two lines of text, so that it stays
    // sharp beside sharp text on a high-density screen.
    const int side = std::max(iconMinimumPx, m_body->fontMetrics().height() * 2);
    const qreal density = devicePixelRatioF();
    const QIcon source = style()->standardIcon(m_iconKind, nullptr, this);
    QPixmap image = source.pixmap(QSize(side, side), density);
    if (image.deviceIndependentSize().height() < side) {
        // The style holds no picture this large: its largest one, scaled to the size wanted.
        QSize largest(side, side);
        for (const QSize& size : source.availableSizes()) {
            largest = size.height() > largest.height() ? size : largest;
        }
        image = source.pixmap(largest).scaled(QSize(side, side) * density, Qt::KeepAspectRatio,
                                              Qt::SmoothTransformation);
        image.setDevicePixelRatio(density);
    }
    m_icon->setPixmap(image);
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
