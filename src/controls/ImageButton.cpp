/*
 * A push button whose caption is a child QLabel and whose face, checked bar, focus outline and
 * frame are painted by hand. The label ignores the mouse, so clicks on the caption reach the
 * button, and resizeEvent keeps it inset inside the frame. The painted face is the stored picture
 * when there is one, otherwise a rounded gradient face. A twin set by pairSwitch receives the
 * keyboard focus when this button hides while it holds it.
 */
#include "controls/ImageButton.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace pg::controls {

namespace {
constexpr int frameWidth = 2;
constexpr int framePadding = 2;
} // namespace

ImageButton::ImageButton(const QString& caption, QWidget* parent) : QAbstractButton(parent)
{
    m_caption = new QLabel(caption, this);
    m_caption->setAlignment(Qt::AlignCenter);
    m_caption->setWordWrap(true);
    m_caption->setAttribute(Qt::WA_TransparentForMouseEvents); // its clicks reach the button
    QFont font = m_caption->font();
    font.setBold(true);
    m_caption->setFont(font);
    // The button's own text and accessible name are kept equal to the label's text here and in
    // setCaption, so the three stay in step.
    setText(caption);
    setAccessibleName(caption);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
}

QString ImageButton::caption() const
{
    return m_caption->text();
}

void ImageButton::setCaption(const QString& caption)
{
    m_caption->setText(caption);
    setText(caption);
    setAccessibleName(caption);
}

void ImageButton::setFrameColor(const QColor& color)
{
    m_frameColor = color;
    update();
}

void ImageButton::setPicture(const QPixmap& picture)
{
    m_picture = picture;
    update();
}

QSize ImageButton::sizeHint() const
{
    const QSize text = m_caption->sizeHint();
    // The label's hint plus room for frame and padding, at least 34 high: a label hint of 80 x 14
    // gives 104 x 34, and one of 80 x 30 gives 104 x 46.
    return {text.width() + 24, std::max(34, text.height() + 16)};
}

void ImageButton::keyPressEvent(QKeyEvent* event)
{
    // Enter or Return with any modifier falls through to QAbstractButton; without one it is
    // accepted even when nothing is clicked, so it does not travel on to the parent.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier) {
        if (isEnabled() && isVisible()) {
            click();
        }
        event->accept();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void ImageButton::pairSwitch(ImageButton* first, ImageButton* second)
{
    first->m_twin = second;
    second->m_twin = first;
}

void ImageButton::hideEvent(QHideEvent* event)
{
    // This runs before the base hideEvent and only while this button holds the focus; otherwise
    // the focus would go wherever Qt's focus chain leads.
    if (hasFocus() && m_twin != nullptr && m_twin->isVisible() && m_twin->isEnabled()) {
        m_twin->setFocus(Qt::OtherFocusReason);
    }
    QAbstractButton::hideEvent(event);
}

void ImageButton::resizeEvent(QResizeEvent* event)
{
    QAbstractButton::resizeEvent(event);
    // The inset is 2 + 2 + 2 = 6, so a 100 x 40 button gets an 88 x 28 caption area.
    const int inset = frameWidth + framePadding + 2;
    m_caption->setGeometry(rect().adjusted(inset, inset, -inset, -inset));
}

void ImageButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF face = QRectF(rect()).adjusted(frameWidth + framePadding, frameWidth + framePadding,
                                               -(frameWidth + framePadding), -(frameWidth + framePadding));
    if (!m_picture.isNull()) {
        painter.drawPixmap(face.toRect(), m_picture);
    } else {
        QLinearGradient gradient(face.topLeft(), face.bottomLeft());
        // A checked button is drawn pressed in, like a button held down.
        const bool down = isDown() || isChecked();
        const QColor top = isEnabled() ? QColor(down ? 0xB8 : 0xF4, down ? 0xCC : 0xF8, 0xFF) : QColor(0xEE, 0xEE, 0xEE);
        const QColor bottom = isEnabled() ? QColor(down ? 0x9C : 0xC6, down ? 0xB4 : 0xD8, down ? 0xE8 : 0xF2)
                                          : QColor(0xD8, 0xD8, 0xD8);
        gradient.setColorAt(0, top);
        gradient.setColorAt(1, bottom);
        QPainterPath path;
        path.addRoundedRect(face, 5, 5);
        painter.fillPath(path, gradient);
        painter.setPen(QPen(isEnabled() ? QColor(0x5A, 0x7E, 0xB0) : QColor(0xA0, 0xA0, 0xA0), 1));
        painter.drawPath(path);
    }
    if (isChecked()) {
        // The entry of the page shown: a bar on its left edge, beside the pressed-in face.
        painter.fillRect(QRectF(face.left() + 2, face.top() + 4, 5, face.height() - 8), QColor(0, 0, 140));
    }
    if (hasFocus()) {
        painter.setPen(QPen(palette().highlight().color(), 1, Qt::DotLine));
        painter.drawRoundedRect(face.adjusted(3, 3, -3, -3), 3, 3);
    }
    // Antialiasing is off so the 2-pixel frame is drawn crisp, and the rectangle is shrunk by half
    // the pen width so the stroke falls inside the widget instead of half outside it.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(m_frameColor, frameWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(rect()).adjusted(frameWidth / 2.0, frameWidth / 2.0, -frameWidth / 2.0, -frameWidth / 2.0));
}

} // namespace pg::controls
