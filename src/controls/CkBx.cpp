#include "controls/CkBx.h"

#include "controls/BoxArtwork.h"
#include "controls/OverflowError.h"
#include "controls/PropertyBag.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScopeGuard>
#include <limits>

namespace pg::controls {

namespace {

const QString captionName = QStringLiteral("Caption");
const QString checkColorName = QStringLiteral("CheckColor");
const QString enabledName = QStringLiteral("Enabled");
const QString valueName = QStringLiteral("Value");
const QString fontName = QStringLiteral("Font");
const QString foreColorName = QStringLiteral("ForeColor");

const QColor redMark(0xD0, 0x1C, 0x1C);
const QColor greenMark(0x18, 0x8C, 0x2A);
const QColor blueMark(0x1E, 0x50, 0xD2);
const QColor grayMark(0x8C, 0x8C, 0x8C);

qint16 toInt16(qint64 number)
{
    if (number < std::numeric_limits<qint16>::min() || number > std::numeric_limits<qint16>::max())
        throw OverflowError();
    return static_cast<qint16>(number);
}

std::size_t indexOf(CkBx::BoxPicture which)
{
    return static_cast<std::size_t>(which);
}

// The caption breaks lines at CR LF, LF and a lone CR alike; Qt's text drawing only breaks at LF.
QString captionLines(const QString& caption)
{
    QString lines = caption;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return lines;
}

// What a screen reader should say: the caption without its mnemonic ampersands.
QString withoutMnemonics(const QString& caption)
{
    QString text;
    text.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption.at(i) == QLatin1Char('&')) {
            ++i;
            if (i == caption.size())
                break;
        }
        text.append(caption.at(i));
    }
    return text;
}

} // namespace

CkBx::CkBx(QWidget* parent) : CkBx(QString(), parent) {}

CkBx::CkBx(const QString& name, QWidget* parent) : QWidget(parent)
{
    setObjectName(name);
    m_pictures = {
        QPixmap(),
        drawBoxPicture(BoxLook::Enabled),
        drawBoxPicture(BoxLook::Enabled, redMark),
        drawBoxPicture(BoxLook::Enabled, greenMark),
        drawBoxPicture(BoxLook::Enabled, blueMark),
        drawBoxPicture(BoxLook::Disabled, grayMark),
        drawBoxPicture(BoxLook::Disabled),
    };
    setFocusPolicy(Qt::StrongFocus);
    // Qt shows a widget's cursor on every mouse move over it, which is what the hand cursor needs.
    setCursor(Qt::PointingHandCursor);
    resize(defaultWidth, defaultHeight);
    initProperties();
}

void CkBx::initProperties()
{
    setCaption(objectName());
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(10);
    font.setBold(true);
    setCaptionFont(font);
    setBoxEnabled(true);
}

void CkBx::setCaption(const QString& caption)
{
    m_caption = caption;
    setAccessibleName(withoutMnemonics(caption));
    markChanged(captionName);
    Redraw();
}

void CkBx::setCheckColor(qint64 checkColor)
{
    m_checkColor = toInt16(checkColor);
    SelectCheckPicture();
    // The picture in view stays: a checked box shows the new colour from the next set of Value or
    // Enabled on.
    markChanged(checkColorName);
    Redraw();
}

void CkBx::setBoxEnabled(bool enabled)
{
    m_enabled = enabled;
    setValue(m_value);
    if (m_value != 0)
        showPicture(m_enabled ? m_imgStore : BoxPicture::imgGrayChecked);
    else
        showPicture(m_enabled ? BoxPicture::imgBlankCheck : BoxPicture::imgGrayUnChecked);
    SelectCheckPicture();
    markChanged(enabledName);
    Redraw();
}

void CkBx::setCaptionFont(const QFont& font)
{
    setFont(font);
    markChanged(fontName);
    Redraw();
}

QColor CkBx::foreColor() const
{
    return palette().color(QPalette::WindowText);
}

void CkBx::setForeColor(const QColor& color)
{
    QPalette colors = palette();
    colors.setColor(QPalette::WindowText, color);
    setPalette(colors);
    markChanged(foreColorName);
    Redraw();
}

void CkBx::setValue(qint64 value)
{
    m_value = toInt16(value);
    SelectCheckPicture();
    // Values other than 0 and 1 keep the picture in view.
    if (m_value == 0)
        showPicture(m_enabled ? BoxPicture::imgBlankCheck : BoxPicture::imgGrayUnChecked);
    else if (m_value == 1)
        showPicture(m_enabled ? m_imgStore : BoxPicture::imgGrayChecked);
    markChanged(valueName);
    Redraw();
}

void CkBx::saveProperties(PropertyBag& bag) const
{
    bag.writeProperty(captionName, m_caption, objectName());
    bag.writeProperty(checkColorName, int(m_checkColor), 0);
    bag.writeProperty(enabledName, m_enabled, true);
    bag.writeProperty(valueName, int(m_value), 0);
    bag.writeProperty(fontName, QVariant::fromValue(font()), QVariant::fromValue(containerFont()));
    bag.writeProperty(foreColorName, QVariant::fromValue(foreColor()),
                      QVariant::fromValue(containerForeColor()));
}

void CkBx::loadProperties(const PropertyBag& bag)
{
    // The container has just stored these values, so loading them is no change to report.
    m_loading = true;
    const auto endLoading = qScopeGuard([this] { m_loading = false; });
    setCaption(bag.readProperty(captionName, objectName()).toString());
    // CheckColor comes before Enabled and Value so that the first set of Value fills imgStore
    // with the stored colour.
    setCheckColor(bag.readProperty(checkColorName, 0).toLongLong());
    setBoxEnabled(bag.readProperty(enabledName, true).toBool());
    setValue(bag.readProperty(valueName, 0).toLongLong());
    setCaptionFont(bag.readProperty(fontName, QVariant::fromValue(containerFont())).value<QFont>());
    setForeColor(bag.readProperty(foreColorName, QVariant::fromValue(containerForeColor())).value<QColor>());
    Redraw();
}

QPixmap CkBx::picture(BoxPicture which) const
{
    return m_pictures.at(indexOf(which));
}

QSize CkBx::sizeHint() const
{
    return {defaultWidth, defaultHeight};
}

void CkBx::SelectCheckPicture()
{
    if (!m_enabled || m_value != 1)
        return;
    switch (m_checkColor) {
    case 0:
        m_imgStore = BoxPicture::imgRedCheck;
        break;
    case 1:
        m_imgStore = BoxPicture::imgGreenCheck;
        break;
    case 2:
        m_imgStore = BoxPicture::imgBlueCheck;
        break;
    default:
        break; // another colour keeps the previous mark
    }
}

void CkBx::Redraw()
{
    // paintEvent draws the picture in view and the caption afresh each time, so the drawing
    // survives every repaint without keeping a copy of it.
    update();
}

void CkBx::showPicture(BoxPicture which)
{
    m_inView = which;
    update();
}

void CkBx::onClick()
{
    if (!m_enabled)
        return;
    setValue(m_value == 1 ? 0 : 1);
    emit Click();
    Redraw();
}

void CkBx::markChanged(const QString& name)
{
    if (!m_loading)
        emit propertyChanged(name);
}

QFont CkBx::containerFont() const
{
    return parentWidget() ? parentWidget()->font() : QApplication::font();
}

QColor CkBx::containerForeColor() const
{
    return (parentWidget() ? parentWidget()->palette() : QApplication::palette()).color(QPalette::WindowText);
}

void CkBx::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QPixmap& box = m_pictures.at(indexOf(m_inView));
    if (!box.isNull())
        painter.drawPixmap(0, 0, box);
    painter.setFont(font());
    painter.setPen(foreColor());
    // Top-left aligned without word wrap, the ampersand underlining the next character.
    painter.drawText(QRect(captionLeft, 0, width() - captionLeft, height()),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic, captionLines(m_caption));
}

void CkBx::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Qt hands a hidden widget its size, without a previous one, only when it is shown or
    // rendered; that is its placement, not a resize, and must not hide the check of a control
    // just loaded.
    if (!event->oldSize().isValid())
        return;
    showPicture(BoxPicture::imgBlankCheck);
    Redraw();
}

void CkBx::keyPressEvent(QKeyEvent* event)
{
    showPicture(m_inView == m_imgStore ? BoxPicture::imgBlankCheck : m_imgStore);
    // Left unaccepted, so the window still sees keys such as Enter and Escape.
    QWidget::keyPressEvent(event);
}

void CkBx::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_pressed = true;
    event->accept();
}

void CkBx::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_pressed) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    m_pressed = false;
    event->accept();
    if (rect().contains(event->position().toPoint()))
        onClick();
}

} // namespace pg::controls
