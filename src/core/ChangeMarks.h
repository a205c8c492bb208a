#pragma once

class QLineEdit;
class QWidget;

namespace pg::controls {
class ImageButton;
}

namespace pg::core {

// An edited input turns pale yellow and the frame of its page's save button red, until a save.
void markChanged(QLineEdit* input, controls::ImageButton* saveButton);
// One input back to the system window colour.
void clearChangeMark(QLineEdit* input);
// Back to the system window colour and a black frame, for every input of the page.
void clearChangeMarks(QWidget* page, controls::ImageButton* saveButton);
bool isMarkedChanged(const QLineEdit* input);

} // namespace pg::core
