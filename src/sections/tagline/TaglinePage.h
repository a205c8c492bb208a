#pragma once

#include "core/SectionPage.h"

#include <QList>
#include <QWidget>
#include <array>

class QLabel;
class QLineEdit;

namespace pg::controls {
class ImageButton;
}

namespace pg::tagline {

class TaglineEngine;
class TaglineState;

// The Tagline page: the period and the six lines that take turns in the station's Name field.
// It shows the section's state, turns clicks and typing into calls on its engine, and keeps the
// marks of unsaved values.
class TaglinePage : public core::SectionPage
{
    Q_OBJECT
public:
    explicit TaglinePage(QWidget* parent = nullptr);

    // From now on the page shows this state and hands what a person does to this engine.
    void follow(TaglineState& state, TaglineEngine& engine);
    // An edited input is marked until the next save.
    void TxtLabelName_Change(int index);
    void TxtMinName_Change();

    // The controls a person reaches with Tab, in reading order: inputs top down, then the commands.
    QList<QWidget*> focusOrder() const override;
    void clearChangeMarks() override;

    // The captions of the six lines are elements 3, 4, 6, 7, 2 and 5, in the order of the lines.
    static constexpr std::array<int, 6> lineCaption{3, 4, 6, 7, 2, 5};

    std::array<QLabel*, 8> LabelName{};
    QLineEdit* TxtMinName = nullptr;
    // Elements 1 to 6; element 0 is not used.
    std::array<QLineEdit*, 7> TxtLabelName{};
    // 0 "Salva" (caption Label3_5; its own frame stands for ShapeName_1), 4 switches the section
    // on (shown while it is off), 5 switches it off (shown while it is on); 1 to 3 are not used.
    std::array<controls::ImageButton*, 6> ImagePulsanteName{};
    // The switch caption Label3_4. The two switch pictures are separate buttons with a caption
    // each: the one of element 5 ("Disattiva questa sezione") carries the name Label3_4 and is
    // this pointer, the one of element 4 ("Attiva questa sezione") is named Label3_4_off.
    QLabel* SwitchCaption = nullptr;

private:
    void showSwitch();
    void showLineText(int line);
    void showPeriodText();
    void showPeriodLength();
    void showLineInputsEnabled();
    void showCaptionsEnabled();
    void showSaveShown();
    void showPeriodInputEnabled();

    TaglineState* m_state = nullptr;
    TaglineEngine* m_engine = nullptr;
};

} // namespace pg::tagline
