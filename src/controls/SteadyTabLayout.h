#pragma once

#include <QObject>
#include <QSize>
#include <optional>

class QTabWidget;

namespace pg::controls {

// QTabWidget lays itself out again and repaints its whole panel at every layout request, and a
// label on the shown page that gets a new text sends one up through the page. A page whose status
// lines change every minute would so be repainted whole every minute by an idle program, waking
// Qt's drawing threads for it. Only the tab bar's size and visibility place anything inside the
// tab widget: a request that changes neither is passed on to the tab widget's parent, as the tab
// widget itself would do, and the page repaints only what changed.
class SteadyTabLayout : public QObject
{
    Q_OBJECT
public:
    // Watches tabs for as long as it lives; it is made tabs' child.
    explicit SteadyTabLayout(QTabWidget& tabs);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Bar
    {
        bool shown = false;
        QSize hint;
        bool operator==(const Bar&) const = default;
    };
    Bar bar() const;

    QTabWidget& m_tabs;
    std::optional<Bar> m_laidOutFor;
};

} // namespace pg::controls
