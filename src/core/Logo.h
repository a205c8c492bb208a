#pragma once

#include <QIcon>
#include <QWidget>

namespace pg::core {

// The program's logo: a radio mast sending waves over a bridge, drawn at any size.
class Logo : public QWidget
{
    Q_OBJECT
public:
    explicit Logo(QWidget* parent = nullptr);
    QSize sizeHint() const override { return {120, 120}; }
    static void paint(QPainter& painter, const QRectF& area);
    // The logo as the windows' icon, drawn at every size a desktop asks for (up to 256 px) when
    // it is asked for.
    static QIcon icon();
    static constexpr int iconSides[] = {16, 24, 32, 48, 64, 128, 256};

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace pg::core
