#include "controls/WindowAccessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>

namespace pg::controls {

namespace {

QAccessibleInterface* windowFactory(const QString& className, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget == nullptr || !widget->isWindow() || widget->windowType() != Qt::Window) {
        return nullptr;
    }
    // Only windows made directly of a QWidget: every other widget class keeps Qt's own reading.
    const QMetaObject* meta = object->metaObject();
    if (className != QLatin1String(meta->className()) || meta->superClass() != &QWidget::staticMetaObject) {
        return nullptr;
    }
    return new QAccessibleWidget(widget, QAccessible::Window);
}

} // namespace

void installWindowAccessibility()
{
    static bool installed = false;
    if (!installed) {
        QAccessible::installFactory(windowFactory);
        installed = true;
    }
}

} // namespace pg::controls
