#include "core/ChangeMarks.h"

#include "controls/ImageButton.h"

#include <QApplication>
#include <QLineEdit>

namespace pg::core {

namespace {
const QColor changedColour(255, 255, 192);
const QColor changedFrame(255, 0, 0);
} // namespace

void markChanged(QLineEdit* input, controls::ImageButton* saveButton)
{
    QPalette palette = input->palette();
    palette.setColor(QPalette::Base, changedColour);
    input->setPalette(palette);
    if (saveButton != nullptr) {
        saveButton->setFrameColor(changedFrame);
    }
}

void clearChangeMarks(QWidget* page, controls::ImageButton* saveButton)
{
    const QColor window = QApplication::palette().color(QPalette::Base);
    for (QLineEdit* input : page->findChildren<QLineEdit*>()) {
        QPalette palette = input->palette();
        palette.setColor(QPalette::Base, window);
        input->setPalette(palette);
    }
    if (saveButton != nullptr) {
        saveButton->setFrameColor(Qt::black);
    }
}

bool isMarkedChanged(const QLineEdit* input)
{
    return input->palette().color(QPalette::Base) == changedColour;
}

} // namespace pg::core
