/*
 * Filters the layout requests sent to a tab widget and lets one through only when the tab bar's
 * visibility or size hint differs from the last one laid out while visible.
 */
#include "controls/SteadyTabLayout.h"

#include <QEvent>
#include <QTabBar>
#include <QTabWidget>

namespace pg::controls {

SteadyTabLayout::SteadyTabLayout(QTabWidget& tabs) : QObject(&tabs), m_tabs(tabs)
{
    setObjectName(QStringLiteral("SteadyTabLayout"));
    tabs.installEventFilter(this);
}

SteadyTabLayout::Bar SteadyTabLayout::bar() const
{
    const QTabBar* tabBar = m_tabs.tabBar();
    return Bar{tabBar->isVisibleTo(&m_tabs), tabBar->isVisibleTo(&m_tabs) ? tabBar->sizeHint() : QSize()};
}

bool SteadyTabLayout::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != &m_tabs || event->type() != QEvent::LayoutRequest) {
        return QObject::eventFilter(watched, event);
    }
    const Bar now = bar();
    // Hidden, the tab widget only notes that its layout is due; it must see every request then.
    if (m_tabs.isVisible() && m_laidOutFor == now) {
        // Returning true skips the tab widget's own relayout; updateGeometry still tells the
        // parent layout.
        m_tabs.updateGeometry();
        return true;
    }
    if (m_tabs.isVisible()) {
        m_laidOutFor = now;
    } else {
        // Forgetting the last state makes the first request after the widget shows again pass
        // through.
        m_laidOutFor.reset();
    }
    return QObject::eventFilter(watched, event);
}

} // namespace pg::controls
