#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QPixmap>

class QLabel;

namespace pg::controls {

// A command of a page: a picture with a caption on it and a frame around it. Picture, caption
// and frame are shown, hidden and enabled together, and a click on the caption is a click on
// the button. The caption is a child label of its own, so it can carry its own object name.
class ImageButton : public QAbstractButton
{
    Q_OBJECT
    Q_PROPERTY(QColor frameColor READ frameColor WRITE setFrameColor)
public:
    explicit ImageButton(const QString& caption = {}, QWidget* parent = nullptr);

    QString caption() const;
    void setCaption(const QString& caption);
    QLabel* captionLabel() const { return m_caption; }

    QColor frameColor() const { return m_frameColor; }
    void setFrameColor(const QColor& color);

    // An optional picture drawn under the caption; without one a plain button face is drawn.
    void setPicture(const QPixmap& picture);

    QSize sizeHint() const override;

    // The other picture of a section switch: the two take turns, and the keyboard focus passes
    // from the one that hides to the one that shows, instead of jumping down the page.
    static void pairSwitch(ImageButton* first, ImageButton* second);

protected:
    void paintEvent(QPaintEvent* event) override;
    // Enter and Return press the button as Space does.
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QLabel* m_caption;
    QColor m_frameColor{Qt::black};
    QPixmap m_picture;
    ImageButton* m_twin = nullptr;
};

} // namespace pg::controls
