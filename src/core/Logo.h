#pragma once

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

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace pg::core
