#pragma once

#include <QObject>
#include <QTimer>

namespace pg::controls {

// A text caret blinks while someone uses the keyboard or the mouse, and rests steady after a
// while without them, as desktop toolkits do: a caret blinking for weeks in front of an empty
// chair would redraw the window twice a second for nobody.
class CaretRest : public QObject
{
    Q_OBJECT
public:
    static constexpr int restAfterMs = 10000;

    // Watches the whole application's input; the QApplication must exist.
    explicit CaretRest(QObject* parent = nullptr);
    ~CaretRest() override;

    void rest();
    bool resting() const { return m_resting; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTimer m_idle;
    int m_flashTime;
    bool m_resting = false;
};

} // namespace pg::controls
