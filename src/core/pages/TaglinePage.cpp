/*
 * Builds the page for the cyclic change of the link's Name: a sentence holding the minutes input,
 * six numbered line inputs below it, and a command column with the section switch and Save.
 * Widgets go into indexed members and get object names made by elementName. focusOrder lists the
 * same widgets for keyboard travel. clearChangeMarks hands the Save button to the shared
 * change-mark routine.
 */
#include "core/pages/TaglinePage.h"

#include "controls/ImageButton.h"
#include "core/ChangeMarks.h"
#include "core/pages/PageParts.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace pg::core {

using namespace pageparts;

TaglinePage::TaglinePage(QWidget* parent) : SectionPage(parent)
{
    setObjectName(QStringLiteral("TaglinePage"));
    // Stores each label in LabelName and also returns it, so a caller can use the result at once.
    const auto name = [this](int i, const QString& content) {
        LabelName[i] = label(elementName(QStringLiteral("LabelName"), i), content);
        return LabelName[i];
    };

    name(0, QStringLiteral("In forma ciclica, ogni"));
    TxtMinName = input(QStringLiteral("TxtMinName"), 2, 2, QLatin1Char('0'));
    name(1, QStringLiteral("minuti, cambia il dato Name del mio Link con le seguenti righe:"));
    nameBy(LabelName[0], TxtMinName, QStringLiteral("Minuti tra un cambio del Name e l'altro"));
    // The words after the input become its description, so a screen reader also says what the
    // minutes are for.
    TxtMinName->setAccessibleDescription(LabelName[1]->text());

    auto* lines = new QGridLayout;
    lines->setContentsMargins(24, 0, 0, 0);
    lines->setHorizontalSpacing(8);
    lines->setVerticalSpacing(6);
    for (int line = 1; line <= 6; ++line) {
        QLabel* caption = name(lineCaption[line - 1], QString::number(line) + QStringLiteral("°"));
        caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        TxtLabelName[line] =
            input(elementName(QStringLiteral("TxtLabelName"), line), 23, 23, QLatin1Char('W'));
        nameBy(caption, TxtLabelName[line], QStringLiteral("Riga %1 del Name").arg(line));
        lines->addWidget(caption, line - 1, 0);
        lines->addWidget(TxtLabelName[line], line - 1, 1);
    }
    // The empty third column takes the spare width, so the inputs keep their set size.
    lines->setColumnStretch(2, 1);

    const auto button = [this](int i, const QString& caption, const QString& captionName) {
        ImagePulsanteName[i] =
            commandButton(elementName(QStringLiteral("ImagePulsanteName"), i), caption, captionName);
    };
    button(0, QStringLiteral("Salva"), QStringLiteral("Label3_5"));
    button(4, QStringLiteral("Attiva questa sezione"), QStringLiteral("Label3_4_off"));
    button(5, QStringLiteral("Disattiva questa sezione"), QStringLiteral("Label3_4"));
    SwitchCaption = ImagePulsanteName[5]->captionLabel();
    controls::ImageButton::pairSwitch(ImagePulsanteName[4], ImagePulsanteName[5]);
    // Drawn as the section on: only one of the two switch pictures shows at a time.
    ImagePulsanteName[4]->hide();

    QGridLayout* grid = pageGrid(this);
    grid->addLayout(sentence({LabelName[0], TxtMinName, LabelName[1]}), 0, 0);
    grid->addLayout(lines, 1, 0);
    // Spanning rows 0 and 1 keeps the column beside both the sentence and the lines.
    grid->addWidget(
        commandColumn({ImagePulsanteName[4], ImagePulsanteName[5], nullptr, ImagePulsanteName[0]}), 0, 1, 2,
        1);
    grid->setRowStretch(2, 1);
}

QList<QWidget*> TaglinePage::focusOrder() const
{
    QList<QWidget*> order{TxtMinName};
    for (int line = 1; line <= 6; ++line) {
        order.append(TxtLabelName[std::size_t(line)]);
    }
    // Buttons follow the inputs in the order they stand in the column: the switch pair, then Save.
    order.append({ImagePulsanteName[4], ImagePulsanteName[5], ImagePulsanteName[0]});
    return order;
}

void TaglinePage::clearChangeMarks()
{
    core::clearChangeMarks(this, ImagePulsanteName[0]);
}

} // namespace pg::core
