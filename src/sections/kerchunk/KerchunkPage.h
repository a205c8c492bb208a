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

namespace pg::kerchunk {

// The Kerchunk page: the sentence with the threshold, listen-only and reset inputs, the block
// that shows the local receives of the running series, and the section's commands. Layout
// only; its view mirrors the section's state on these controls.
class KerchunkPage : public core::SectionPage
{
    Q_OBJECT
public:
    explicit KerchunkPage(QWidget* parent = nullptr);

    // The controls a person reaches with Tab, in reading order: inputs top down, then the commands.
    QList<QWidget*> focusOrder() const override;
    void clearChangeMarks() override;

    // 0: seconds threshold, 1: listen-only minutes, 2: detection-reset minutes.
    std::array<QLineEdit*, 3> TextMin{};
    // 0 "Salva" (caption Label3_1), 1 "Annulla" (Label3_6), 2 the switch shown while the
    // section is off, 3 the switch shown while it is on, 4 "Resetta adesso" (Label3_7),
    // 5 "Vedi LOG" (Label3_8). Each button's own frame stands for its ShapeKerchunk element.
    std::array<controls::ImageButton*, 6> ImagePulsanteKerchunk{};
    // The switch caption Label3_2. The two switch pictures are separate buttons with a caption
    // each: the one of element 3 ("Disattiva questa sezione") carries the name Label3_2 and is
    // this pointer, the one of element 2 ("Attiva questa sezione") is named Label3_2_off.
    QLabel* SwitchCaption = nullptr;
    // Elements 3, 4, 6, 7 and 19 are not on this page.
    std::array<QLabel*, 22> LabelKerchunk{};
    // Alert picture beside the status lines; hidden until a series is evaluated.
    QLabel* ImageKerchunk = nullptr;
};

} // namespace pg::kerchunk
