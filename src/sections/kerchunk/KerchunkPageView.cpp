#include "sections/kerchunk/KerchunkPageView.h"

#include "controls/ImageButton.h"
#include "core/pages/KerchunkPage.h"
#include "sections/kerchunk/KerchunkTexts.h"

#include <QLabel>
#include <QLineEdit>

namespace pg::kerchunk::view {

void setButtonShown(core::KerchunkPage& page, int element, bool shown)
{
    page.ImagePulsanteKerchunk[std::size_t(element)]->setVisible(shown);
}

void setInputsEnabled(core::KerchunkPage& page, bool enabled)
{
    for (QLineEdit* input : page.TextMin) {
        input->setEnabled(enabled);
    }
}

void setSentenceEnabled(core::KerchunkPage& page, bool enabled)
{
    for (int element : {13, 14, 0, 1, 15, 16, 2, 20, 21}) {
        page.LabelKerchunk[std::size_t(element)]->setEnabled(enabled);
    }
}

void setDurationsIdle(core::KerchunkPage& page)
{
    for (int n = 0; n < 3; ++n) {
        page.LabelKerchunk[std::size_t(firstDuration + n)]->setText(texts::noDuration());
    }
}

void setStatusLines(core::KerchunkPage& page, const QString& line1, const QString& line2)
{
    page.LabelKerchunk[statusLine1]->setText(line1);
    page.LabelKerchunk[statusLine2]->setText(line2);
}

} // namespace pg::kerchunk::view
