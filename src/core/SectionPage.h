#pragma once

#include <QList>
#include <QWidget>

namespace pg::core {

// What the main window needs of a section's page: where Tab goes on it, and its marks of unsaved
// values cleared once the start-up has filled it. The section builds its page and shows its state
// on it; the window only holds it.
class SectionPage : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;

    // The controls a person reaches with Tab, in reading order.
    virtual QList<QWidget*> focusOrder() const = 0;
    // The values the start-up wrote are not unsaved changes.
    virtual void clearChangeMarks() = 0;
    // The page comes to the front.
    virtual void opening() {}
};

} // namespace pg::core
