#pragma once

#include <QColor>
#include <QString>

#include <initializer_list>

class QCheckBox;
class QFrame;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QVBoxLayout;
class QWidget;

namespace pg::controls {
class ImageButton;
}

// Building blocks shared by the four section pages, so that they look alike: sentences with
// inputs inline, a column of command buttons on the right, a framed information block.
namespace pg::core::pageparts {

// Pale yellow of an input holding a value not yet saved.
inline const QColor unsavedInputColor{255, 255, 192};

// Width of the command column on the right of every page.
inline constexpr int commandWidth = 136;

// Object name of element `index` of a control array ("TextMin_2").
QString elementName(const QString& array, int index);

QLabel* label(const QString& name, const QString& text);

// A text input sized for `widthChars` characters of `widthSample` (a digit for numbers, a
// capital for names), refusing more than `maxLength` characters.
QLineEdit* input(const QString& name, int maxLength, int widthChars, QChar widthSample);

QCheckBox* checkBox(const QString& name, const QString& caption);

// A command image button whose caption label carries `captionName`.
controls::ImageButton* commandButton(const QString& name, const QString& caption, const QString& captionName);

// The label beside the input becomes its buddy; the input's accessible name says what it holds,
// which the words around it in a sentence do not ("Ogni" alone says nothing).
void nameBy(QLabel* label, QWidget* input, const QString& name);

// Text colour of a label in its normal look; a disabled label still greys out.
void setTextColor(QWidget* widget, const QColor& color);

// Background of an input, set through the palette so that later code can repaint it the same way.
void setInputBackground(QLineEdit* input, const QColor& color);

// One line of a sentence: the widgets left to right. A label at the end takes the rest of the
// line and wraps there should a larger font need it; otherwise a stretch ends the line.
QHBoxLayout* sentence(std::initializer_list<QWidget*> parts);

// A framed block with a bold heading on its first line; the caller fills the returned layout.
QFrame* infoBlock(QLabel* heading, QVBoxLayout*& contents);

// The command column: buttons top down; a null entry leaves a gap between groups.
QWidget* commandColumn(std::initializer_list<QWidget*> buttons);

// The page's grid: the sentences in column 0, the command column in column 1 from the top,
// wide blocks below across both columns. The page gives its last row the stretch, and a command
// column taller than the rows beside it spans that row too, so that the rows keep their height.
QGridLayout* pageGrid(QWidget* page);

} // namespace pg::core::pageparts
