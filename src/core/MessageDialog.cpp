#include "core/MessageDialog.h"

#include "controls/WindowPlacement.h"
#include "text/TextRules.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace pg::core {

MessageDialog::MessageDialog(const MessageCall& call, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("MessageDialog"));
    setWindowTitle(call.MsgTitle);
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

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

    auto* row = new QHBoxLayout;
    row->addStretch(1);
    const QStringList captions = buttonCaptions(call.MsgButtons);
    for (int position = 0; position < captions.size(); ++position) {
        auto* button = new QPushButton(captions[position]);
        button->setObjectName(QStringLiteral("MessageButton_%1").arg(position));
        button->setMinimumWidth(90);
        button->setCursor(Qt::PointingHandCursor);
        connect(button, &QPushButton::clicked, this, [this, position] {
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

void MessageDialog::reject()
{
    // Without buttons the box could never be closed; then Esc may close it.
    if (m_buttons.isEmpty()) {
        QDialog::reject();
    }
}

qint16 DialogMessageService::ShowMessage(const MessageCall& call)
{
    MessageDialog dialog(call, QApplication::activeWindow());
    dialog.adjustSize();
    controls::WindowPlacement::fitAndCentre(&dialog);
    dialog.exec();
    return dialog.reply();
}

} // namespace pg::core
