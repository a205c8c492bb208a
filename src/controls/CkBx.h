#pragma once

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QString>
#include <QWidget>
#include <array>

namespace pg::controls {

class PropertyBag;

// A check box drawn by the program itself: a 16 x 16 box picture at the top left and the
// caption 20 pixels to its right, with a red, green or blue check mark and grey pictures for
// the disabled look.
//
// Enabled is a field of the control, not QWidget's enabled state: a grey box still takes the
// focus and its key presses, it only ignores clicks.
class CkBx : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString Caption READ caption WRITE setCaption)
    // The two numbers are 16-bit; the properties take a wider integer so that writing one that
    // does not fit raises OverflowError instead of being cut down silently.
    Q_PROPERTY(qlonglong CheckColor READ checkColor WRITE setCheckColor)
    Q_PROPERTY(bool Enabled READ boxEnabled WRITE setBoxEnabled)
    Q_PROPERTY(QFont Font READ captionFont WRITE setCaptionFont)
    Q_PROPERTY(QColor ForeColor READ foreColor WRITE setForeColor)
    Q_PROPERTY(qlonglong Value READ value WRITE setValue)

public:
    // The pictures the box can show; None is the empty picture (imgStore before any check mark
    // was stored in it).
    enum class BoxPicture {
        None,
        imgBlankCheck,
        imgRedCheck,
        imgGreenCheck,
        imgBlueCheck,
        imgGrayChecked,
        imgGrayUnChecked,
    };
    Q_ENUM(BoxPicture)

    static constexpr int defaultWidth = 150;
    static constexpr int defaultHeight = 28;
    static constexpr int captionLeft = 20;

    // A new instance: Caption is the name, the font Arial 10 points bold, Enabled true.
    explicit CkBx(QWidget* parent = nullptr);
    explicit CkBx(const QString& name, QWidget* parent = nullptr);

    QString caption() const { return m_caption; }
    void setCaption(const QString& caption);

    qint16 checkColor() const { return m_checkColor; }
    void setCheckColor(qint64 checkColor);

    bool boxEnabled() const { return m_enabled; }
    void setBoxEnabled(bool enabled);

    QFont captionFont() const { return font(); }
    void setCaptionFont(const QFont& font);

    QColor foreColor() const;
    void setForeColor(const QColor& color);

    qint16 value() const { return m_value; }
    void setValue(qint64 value);

    // What the container keeps: written and read in a fixed order, with the container's font
    // and text colour as the defaults of Font and ForeColor.
    void saveProperties(PropertyBag& bag) const;
    void loadProperties(const PropertyBag& bag);

    BoxPicture boxPicture() const { return m_inView; }
    BoxPicture storedPicture() const { return m_imgStore; }
    QPixmap picture(BoxPicture which) const;

    QSize sizeHint() const override;

signals:
    void Click();
    // The container learns which stored property changed (not raised while loading).
    void propertyChanged(const QString& name);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void initProperties();
    void SelectCheckPicture();
    void Redraw();
    void showPicture(BoxPicture which);
    void onClick();
    void markChanged(const QString& name);
    QFont containerFont() const;
    QColor containerForeColor() const;

    QString m_caption;
    qint16 m_checkColor = 0;
    bool m_enabled = true;
    qint16 m_value = 0;
    BoxPicture m_imgStore = BoxPicture::None;
    BoxPicture m_inView = BoxPicture::None;
    std::array<QPixmap, 7> m_pictures;
    bool m_loading = false;
    bool m_pressed = false;
};

} // namespace pg::controls
