#include "controls/WindowAccessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QMetaClassInfo>
#include <QWidget>

namespace pg::controls {

namespace {

// Decided by the class, not by where the widget sits: an input that has no parent yet when it is
// first asked about is a top-level widget too, and must still read as an input.
bool declaresWindow(const QString& className, const QObject* object)
{
    for (const QMetaObject* meta = object->metaObject(); meta != nullptr; meta = meta->superClass()) {
        if (className == QLatin1String(meta->className())) {
            const int index = meta->indexOfClassInfo("readsAsWindow");
            return index >= meta->classInfoOffset() && qstrcmp(meta->classInfo(index).value(), "true") == 0;
        }
    }
    return false;
}

QAccessibleInterface* windowFactory(const QString& className, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget == nullptr || !widget->isWindow() || widget->windowType() != Qt::Window ||
        !declaresWindow(className, object)) {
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
