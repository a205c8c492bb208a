/*
 * Builds the Tagline page's widgets, keeps them in step with TaglineState, and passes clicks and
 * typing on to TaglineEngine. TaglineSection::showOn creates the page once and gives it to the
 * main window. follow then shows every state value, connects each state signal to its show method,
 * and connects the buttons and inputs with the engine as context. Each show method touches a
 * widget only when it differs from the state, so showing the state again changes nothing.
 */
#include "sections/tagline/TaglinePage.h"

#include "controls/ImageButton.h"
#include "core/ChangeMarks.h"
#include "core/FrmMain.h"
#include "core/pages/PageParts.h"
#include "sections/tagline/TaglineEngine.h"
#include "sections/tagline/TaglineSection.h"
#include "sections/tagline/TaglineState.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace pg::tagline {

using namespace core::pageparts;

// Beside the page, so that only the page's own files know its widgets and the main window.
void TaglineSection::showOn(core::FrmMain& window)
{
    // A second call keeps the existing page instead of building another one.
    if (m_page != nullptr) {
        return;
    }
    m_page = new TaglinePage;
    // follow runs before setPage, so the page already shows the state when the window receives it.
    m_page->follow(m_state, m_engine);
    window.setPage(pageIndex, m_page);
}

TaglinePage* TaglineSection::page() const
{
    return m_page;
}

TaglinePage::TaglinePage(QWidget* parent) : SectionPage(parent)
{
    setObjectName(QStringLiteral("TaglinePage"));
    // Each label is stored in LabelName as it is made, so showCaptionsEnabled can reach all of
    // them through that array.
    const auto name = [this](int i, const QString& content) {
        LabelName[i] = label(elementName(QStringLiteral("LabelName"), i), content);
        return LabelName[i];
    };

    name(0, QStringLiteral("In forma ciclica, ogni"));
    // This is the period input. showPeriodLength can widen it later when the file holds a longer
    // period.
    TxtMinName = input(QStringLiteral("TxtMinName"), 2, 2, QLatin1Char('0'));
    name(1, QStringLiteral("minuti, cambia il dato Name del mio Link con le seguenti righe:"));
    nameBy(LabelName[0], TxtMinName, QStringLiteral("Minuti tra un cambio del Name e l'altro"));
    // The label after the input becomes its accessible description, so the sentence that follows
    // the number is attached to it.
    TxtMinName->setAccessibleDescription(LabelName[1]->text());

    auto* lines = new QGridLayout;
    lines->setContentsMargins(24, 0, 0, 0);
    lines->setHorizontalSpacing(8);
    lines->setVerticalSpacing(6);
    for (int line = 1; line <= 6; ++line) {
        // The line captions also go into LabelName, at the slot lineCaption gives, so they lock
        // together with the other labels.
        QLabel* caption = name(lineCaption[line - 1], QString::number(line) + QStringLiteral("°"));
        caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        TxtLabelName[line] =
            input(elementName(QStringLiteral("TxtLabelName"), line), 23, 23, QLatin1Char('W'));
        nameBy(caption, TxtLabelName[line], QStringLiteral("Riga %1 del Name").arg(line));
        lines->addWidget(caption, line - 1, 0);
        lines->addWidget(TxtLabelName[line], line - 1, 1);
    }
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
    grid->addWidget(
        commandColumn({ImagePulsanteName[4], ImagePulsanteName[5], nullptr, ImagePulsanteName[0]}), 0, 1, 2,
        1);
    grid->setRowStretch(2, 1);
}

QList<QWidget*> TaglinePage::focusOrder() const
{
    // Focus moves from the period to the six Name lines, then to both switch pictures and Salva.
    // The hidden switch picture is listed as well.
    QList<QWidget*> order{TxtMinName};
    for (int line = 1; line <= 6; ++line) {
        order.append(TxtLabelName[std::size_t(line)]);
    }
    order.append({ImagePulsanteName[4], ImagePulsanteName[5], ImagePulsanteName[0]});
    return order;
}

void TaglinePage::clearChangeMarks()
{
    core::clearChangeMarks(this, ImagePulsanteName[0]);
}

void TaglinePage::follow(TaglineState& state, TaglineEngine& engine)
{
    m_state = &state;
    m_engine = &engine;
    showPeriodLength();
    showPeriodText();
    for (int line = 1; line <= lineCount; ++line) {
        showLineText(line);
    }
    showSwitch();
    showLineInputsEnabled();
    showCaptionsEnabled();
    showSaveShown();
    showPeriodInputEnabled();

    // Each change is shown as it comes, in the order the section makes them: the keyboard focus
    // passes along the controls as they hide or lock.
    connect(&state, &TaglineState::switchChanged, this, &TaglinePage::showSwitch);
    connect(&state, &TaglineState::lineInputsEnabledChanged, this, &TaglinePage::showLineInputsEnabled);
    connect(&state, &TaglineState::captionsEnabledChanged, this, &TaglinePage::showCaptionsEnabled);
    connect(&state, &TaglineState::saveShownChanged, this, &TaglinePage::showSaveShown);
    connect(&state, &TaglineState::periodInputEnabledChanged, this, &TaglinePage::showPeriodInputEnabled);
    connect(&state, &TaglineState::lineTextChanged, this, &TaglinePage::showLineText);
    connect(&state, &TaglineState::periodTextChanged, this, &TaglinePage::showPeriodText);
    connect(&state, &TaglineState::periodLengthChanged, this, &TaglinePage::showPeriodLength);
    connect(&state, &TaglineState::saved, this, &TaglinePage::clearChangeMarks);

    // Tied to the engine, so that nothing reaches it once the section is gone.
    for (int index :
         {TaglineEngine::buttonSave, TaglineEngine::buttonActivate, TaglineEngine::buttonDeactivate}) {
        // index is captured by value, so each button keeps its own number after the loop moves on.
        connect(ImagePulsanteName[std::size_t(index)], &QAbstractButton::clicked, &engine,
                [this, index] { m_engine->ImagePulsanteName_Click(index); });
    }
    for (int line = 1; line <= lineCount; ++line) {
        connect(TxtLabelName[std::size_t(line)], &QLineEdit::textChanged, &engine,
                [this, line] { TxtLabelName_Change(line); });
    }
    connect(TxtMinName, &QLineEdit::textChanged, &engine, [this] { TxtMinName_Change(); });
}

void TaglinePage::TxtLabelName_Change(int index)
{
    // Indexes outside 1..lineCount are ignored, because slot 0 of TxtLabelName is never built.
    if (index < 1 || index > lineCount) {
        return;
    }
    QLineEdit* input = TxtLabelName[std::size_t(index)];
    core::markChanged(input, ImagePulsanteName[TaglineEngine::buttonSave]);
    // m_engine stays null until follow sets it, and the input connections are made only there.
    if (m_engine != nullptr) {
        m_engine->lineEdited(index, input->text());
    }
}

void TaglinePage::TxtMinName_Change()
{
    core::markChanged(TxtMinName, ImagePulsanteName[TaglineEngine::buttonSave]);
    if (m_engine != nullptr) {
        m_engine->periodEdited(TxtMinName->text());
    }
}

namespace {

// Each control is touched only when it differs from the state, so that showing the state on a new
// page changes nothing that is already right.
void setShown(QWidget* control, bool shown)
{
    // isHidden equals shown exactly when the control is in the wrong state: hidden when it should
    // show, or showing when it should hide.
    if (control->isHidden() == shown) {
        control->setVisible(shown);
    }
}

void setEnabledIn(QWidget* page, QWidget* control, bool enabled)
{
    // isEnabledTo(page) checks the control and its parents below the page, so the page's own
    // enabled state never counts as a difference.
    if (control->isEnabledTo(page) != enabled) {
        control->setEnabled(enabled);
    }
}

} // namespace

void TaglinePage::showSwitch()
{
    const bool on = m_state->switchOn();
    // The picture that stays shows first, so that the keyboard focus can pass to it.
    setShown(ImagePulsanteName[on ? TaglineEngine::buttonDeactivate : TaglineEngine::buttonActivate], true);
    // Example: when on is true, ImagePulsanteName[5], which switches the section off, is shown
    // first and then [4] is hidden.
    setShown(ImagePulsanteName[on ? TaglineEngine::buttonActivate : TaglineEngine::buttonDeactivate], false);
}

void TaglinePage::showLineInputsEnabled()
{
    for (int line = 1; line <= lineCount; ++line) {
        setEnabledIn(this, TxtLabelName[std::size_t(line)], m_state->lineInputsEnabled());
    }
}

void TaglinePage::showCaptionsEnabled()
{
    for (QLabel* label : LabelName) {
        setEnabledIn(this, label, m_state->captionsEnabled());
    }
}

void TaglinePage::showSaveShown()
{
    setShown(ImagePulsanteName[TaglineEngine::buttonSave], m_state->saveShown());
}

void TaglinePage::showPeriodInputEnabled()
{
    setEnabledIn(this, TxtMinName, m_state->periodInputEnabled());
}

void TaglinePage::showLineText(int line)
{
    QLineEdit* input = TxtLabelName[std::size_t(line)];
    // The texts are compared first because setText emits textChanged, which would mark the line as
    // edited.
    if (input->text() != m_state->lineText(line)) {
        input->setText(m_state->lineText(line));
    }
}

void TaglinePage::showPeriodText()
{
    // This is the same check as for the Name lines, so that restoring the period does not mark it
    // as changed.
    if (TxtMinName->text() != m_state->periodText()) {
        TxtMinName->setText(m_state->periodText());
    }
}

void TaglinePage::showPeriodLength()
{
    // The input grows by the width of the digits it takes on.
    const int extra = m_state->periodLength() - TxtMinName->maxLength();
    // Only growth is handled; a shorter length leaves the width and the limit as they are.
    // Example: a length of 5 against a limit of 2 adds the width of "000".
    if (extra > 0) {
        TxtMinName->setFixedWidth(TxtMinName->minimumWidth() + TxtMinName->fontMetrics().horizontalAdvance(
                                                                   QString(extra, QLatin1Char('0'))));
        TxtMinName->setMaxLength(m_state->periodLength());
    }
}

} // namespace pg::tagline
