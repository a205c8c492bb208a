/*
 * Builds the parts shared by the settings pages: labels, inputs, check boxes and command buttons
 * sized from their fonts, rows that read as sentences, framed information blocks, a column of
 * command buttons and the page grid. Each widget is given the object name passed in. The widgets
 * are made without a parent, for the caller's layout to take.
 */
#include "core/pages/PageParts.h"

#include "controls/ImageButton.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace pg::core::pageparts {

namespace {
constexpr int commandHeight = 44;
constexpr int groupGap = 14;
// The button frame, padding and caption margins above and below the caption.
constexpr int captionInsets = 16;
// Room for the input's frame and text margins around the characters themselves.
constexpr int inputPadding = 16;
} // namespace

QString elementName(const QString& array, int index)
{
    // For example, "Lbl" and 3 give "Lbl_3".
    return array + QLatin1Char('_') + QString::number(index);
}

QLabel* label(const QString& name, const QString& text)
{
    auto* result = new QLabel(text);
    result->setObjectName(name);
    // An empty line keeps its height, so that lines filled later do not move the page.
    result->setMinimumHeight(result->fontMetrics().height());
    return result;
}

QLineEdit* input(const QString& name, int maxLength, int widthChars, QChar widthSample)
{
    auto* result = new QLineEdit;
    result->setObjectName(name);
    result->setMaxLength(maxLength);
    // For example, 8 characters of a sample 7 pixels wide measure 56, so the input is 72 pixels
    // wide.
    const int textWidth = result->fontMetrics().horizontalAdvance(QString(widthChars, widthSample));
    result->setFixedWidth(textWidth + inputPadding);
    return result;
}

QCheckBox* checkBox(const QString& name, const QString& caption)
{
    auto* result = new QCheckBox(caption);
    result->setObjectName(name);
    return result;
}

controls::ImageButton* commandButton(const QString& name, const QString& caption, const QString& captionName)
{
    auto* result = new controls::ImageButton(caption);
    result->setObjectName(name);
    result->captionLabel()->setObjectName(captionName);
    // Room for two lines of caption, so that "Disattiva questa sezione" fits in any font size.
    const int twoLines = 2 * result->captionLabel()->fontMetrics().lineSpacing() + captionInsets;
    result->setFixedSize(commandWidth, std::max(commandHeight, twoLines));
    return result;
}

void nameBy(QLabel* label, QWidget* input, const QString& name)
{
    // The buddy lets the label's mnemonic move focus to the input; the accessible name is what
    // assistive tools read for it.
    label->setBuddy(input);
    input->setAccessibleName(name);
}

void setTextColor(QWidget* widget, const QColor& color)
{
    QPalette palette = widget->palette();
    // Only the Active and Inactive groups are set, so a disabled widget keeps the style's disabled
    // text colour.
    palette.setColor(QPalette::Active, QPalette::WindowText, color);
    palette.setColor(QPalette::Inactive, QPalette::WindowText, color);
    widget->setPalette(palette);
}

void setInputBackground(QLineEdit* input, const QColor& color)
{
    QPalette palette = input->palette();
    palette.setColor(QPalette::Base, color);
    input->setPalette(palette);
}

QHBoxLayout* sentence(std::initializer_list<QWidget*> parts)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    for (QWidget* part : parts) {
        row->addWidget(part);
    }
    // A closing label wraps and takes the spare width; otherwise a stretch at the end keeps the
    // parts to the left.
    auto* last = qobject_cast<QLabel*>(*(parts.end() - 1));
    if (last != nullptr) {
        last->setWordWrap(true);
        row->setStretchFactor(last, 1);
    } else {
        row->addStretch(1);
    }
    return row;
}

QFrame* infoBlock(QLabel* heading, QVBoxLayout*& contents)
{
    auto* block = new QFrame;
    block->setFrameShape(QFrame::StyledPanel);
    block->setFrameShadow(QFrame::Sunken);
    QFont font = heading->font();
    font.setBold(true);
    heading->setFont(font);
    setTextColor(heading, QColor(0, 0, 128));
    // contents is handed back to the caller, which adds the block's lines below the heading; the
    // layout belongs to block.
    contents = new QVBoxLayout(block);
    contents->setContentsMargins(10, 6, 10, 8);
    contents->setSpacing(4);
    contents->addWidget(heading);
    return block;
}

QWidget* commandColumn(std::initializer_list<QWidget*> buttons)
{
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    for (QWidget* button : buttons) {
        if (button == nullptr) {
            // A nullptr in the list leaves a groupGap space between groups of buttons.
            layout->addSpacing(groupGap);
        } else {
            layout->addWidget(button);
        }
    }
    layout->addStretch(1);
    return column;
}

QGridLayout* pageGrid(QWidget* page)
{
    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(8, 10, 8, 10);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(14);
    // Column 0 takes the spare width.
    grid->setColumnStretch(0, 1);
    return grid;
}

} // namespace pg::core::pageparts
