/*
 * Marks an edited input by painting its base colour pale yellow and, when a save button is given,
 * framing that button red. Clearing gives each line edit under a page the application palette's
 * base colour and the button a black frame. isMarkedChanged reads the mark back from the palette
 * alone.
 */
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

void clearChangeMark(QLineEdit* input)
{
    QPalette palette = input->palette();
    palette.setColor(QPalette::Base, QApplication::palette().color(QPalette::Base));
    input->setPalette(palette);
}

void clearChangeMarks(QWidget* page, controls::ImageButton* saveButton)
{
    for (QLineEdit* input : page->findChildren<QLineEdit*>()) {
        clearChangeMark(input);
    }
    if (saveButton != nullptr) {
        saveButton->setFrameColor(Qt::black);
    }
}

bool isMarkedChanged(const QLineEdit* input)
{
    // Any input whose base colour equals this exact yellow counts as marked, whoever set it.
    return input->palette().color(QPalette::Base) == changedColour;
}

} // namespace pg::core
