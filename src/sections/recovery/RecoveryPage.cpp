/*
 * Builds and drives the recovery settings page, which holds no settings of its own. follow shows
 * RecoveryState's inputs, path check, status and restart list, and redraws each part on the
 * matching state signal. It also hands every edit, click and browse to RecoveryEngine, which
 * updates the state in turn. Edits that differ from the state mark the field and the Save button
 * as changed until the state reports saved. RecoverySection::showOn creates the page once and puts
 * it on the main window.
 */
#include "sections/recovery/RecoveryPage.h"

#include "controls/ImageButton.h"
#include "core/ChangeMarks.h"
#include "core/FrmMain.h"
#include "core/pages/PageParts.h"
#include "sections/recovery/RecoveryEngine.h"
#include "sections/recovery/RecoverySection.h"
#include "sections/recovery/RecoveryState.h"
#include "sections/recovery/RecoveryTexts.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

namespace pg::recovery {

using namespace core::pageparts;

namespace {
const QColor faultColour(192, 0, 0);
const QColor fineColour(0, 96, 0);
constexpr int maxPathLength = 260; // what a Windows path holds
} // namespace

// Beside the page, so that only the page's own files know its widgets and the main window.
void RecoverySection::showOn(core::FrmMain& window)
{
    // Later calls keep the page that was already built and followed.
    if (m_page != nullptr) {
        return;
    }
    m_page = new RecoveryPage;
    m_page->follow(m_state, m_engine);
    window.setPage(pageIndex, m_page);
}

RecoveryPage* RecoverySection::page() const
{
    return m_page;
}

RecoveryPage::RecoveryPage(QWidget* parent) : SectionPage(parent)
{
    setObjectName(QStringLiteral("RecoveryPage"));
    // Held as a member so the file dialog can be swapped. The browse handler treats an empty
    // function as a cancelled choice.
    choosePath = [this](const QString& start) {
        return QFileDialog::getOpenFileName(this, texts::browseTitle, start,
                                            QStringLiteral("Programmi (*.exe);;Tutti i file (*)"));
    };

    CheckRiavvio = checkBox(QStringLiteral("CheckRiavvio"), texts::enabledCaption);
    LabelRiavvio[0] = label(elementName(QStringLiteral("LabelRiavvio"), 0), texts::pathCaption);
    TxtPercorso = input(QStringLiteral("TxtPercorso"), maxPathLength, 34, QLatin1Char('W'));
    // Lets the path field shrink below the width that input gave it.
    TxtPercorso->setMinimumWidth(0);
    nameBy(LabelRiavvio[0], TxtPercorso, QStringLiteral("Percorso del software EchoLink"));
    LabelPercorso = label(QStringLiteral("LabelPercorso"), QString());
    LabelPercorso->setWordWrap(true);
    LabelRiavvio[1] = label(elementName(QStringLiteral("LabelRiavvio"), 1), texts::limitCaption);
    // Two characters at most, so an hourly limit of up to 99.
    TxtRiavviOra = input(QStringLiteral("TxtRiavviOra"), 2, 2, QLatin1Char('0'));
    nameBy(LabelRiavvio[1], TxtRiavviOra, QStringLiteral("Numero massimo di riavvii in 60 minuti"));
    CheckRiavvioErrore = checkBox(QStringLiteral("CheckRiavvioErrore"), texts::errorRestartCaption);
    LabelStatoRiavvio = label(QStringLiteral("LabelStatoRiavvio"), QString());
    LabelStatoRiavvio->setWordWrap(true);
    LabelRiavvio[2] = label(elementName(QStringLiteral("LabelRiavvio"), 2), texts::listCaption);
    ListRiavvii = new QListWidget;
    ListRiavvii->setObjectName(QStringLiteral("ListRiavvii"));
    ListRiavvii->setAccessibleName(texts::listCaption);
    // At least four lines tall, so a few records show even when the page is short.
    ListRiavvii->setMinimumHeight(ListRiavvii->fontMetrics().lineSpacing() * 4);
    // Long causes wrap inside the list instead of hiding behind a sideways scroll.
    ListRiavvii->setWordWrap(true);
    ListRiavvii->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ListRiavvii->setResizeMode(QListView::Adjust);
    LabelRiavvio[2]->setBuddy(ListRiavvii);

    ImagePulsanteRiavvio[0] = commandButton(elementName(QStringLiteral("ImagePulsanteRiavvio"), 0),
                                            texts::saveCaption, QStringLiteral("Label3_13"));
    ImagePulsanteRiavvio[1] = commandButton(elementName(QStringLiteral("ImagePulsanteRiavvio"), 1),
                                            texts::browseCaption, QStringLiteral("Label3_14"));

    auto* settings = new QVBoxLayout;
    settings->setSpacing(6);
    settings->addWidget(CheckRiavvio);
    settings->addWidget(LabelRiavvio[0]);
    settings->addWidget(TxtPercorso);
    settings->addWidget(LabelPercorso);
    settings->addLayout(sentence({LabelRiavvio[1], TxtRiavviOra}));
    settings->addWidget(CheckRiavvioErrore);
    settings->addWidget(LabelStatoRiavvio);
    settings->addWidget(LabelRiavvio[2]);
    settings->addWidget(ListRiavvii, 1);

    QGridLayout* grid = pageGrid(this);
    grid->addLayout(settings, 0, 0);
    // Browse comes first and Save last in the command column.
    grid->addWidget(commandColumn({ImagePulsanteRiavvio[1], nullptr, ImagePulsanteRiavvio[0]}), 0, 1);
    grid->setRowStretch(0, 1);
}

QList<QWidget*> RecoveryPage::focusOrder() const
{
    // Follows the page from top to bottom, then the command column in the order it is shown.
    return {CheckRiavvio,           TxtPercorso, TxtRiavviOra,
            CheckRiavvioErrore,     ListRiavvii, ImagePulsanteRiavvio[1],
            ImagePulsanteRiavvio[0]};
}

void RecoveryPage::clearChangeMarks()
{
    core::clearChangeMarks(this, ImagePulsanteRiavvio[0]);
}

void RecoveryPage::markSaveChanged()
{
    // Only the Save button's frame turns red here. clearChangeMarks runs on the state's saved
    // signal.
    ImagePulsanteRiavvio[0]->setFrameColor(QColor(255, 0, 0));
}

void RecoveryPage::follow(RecoveryState& state, RecoveryEngine& engine)
{
    m_state = &state;
    m_engine = &engine;
    // The current state is shown before the signals are connected, so setting the widgets here
    // reaches no handler and marks nothing.
    showInputs();
    showPathCheck();
    showStatus();
    showRestarts();
    connect(&state, &RecoveryState::inputsChanged, this, &RecoveryPage::showInputs);
    connect(&state, &RecoveryState::pathCheckChanged, this, &RecoveryPage::showPathCheck);
    connect(&state, &RecoveryState::statusChanged, this, &RecoveryPage::showStatus);
    connect(&state, &RecoveryState::restartsChanged, this, &RecoveryPage::showRestarts);
    connect(&state, &RecoveryState::saved, this, &RecoveryPage::clearChangeMarks);

    // Tied to the engine, so that nothing reaches it once the section is gone.
    connect(CheckRiavvio, &QCheckBox::toggled, &engine, [this](bool checked) {
        // Comparing with the state ignores the toggles that showInputs itself causes, so loading
        // or saving never marks the page as changed.
        if (checked != m_state->enabledChecked()) {
            markSaveChanged();
            m_engine->enabledToggled(checked);
        }
    });
    connect(CheckRiavvioErrore, &QCheckBox::toggled, &engine, [this](bool checked) {
        if (checked != m_state->errorRestartChecked()) {
            markSaveChanged();
            m_engine->errorRestartToggled(checked);
        }
    });
    // textChanged also fires for setText from showInputs and from the browse button. Only text
    // that differs from the state is marked and passed on.
    connect(TxtPercorso, &QLineEdit::textChanged, &engine, [this](const QString& text) {
        if (text != m_state->pathText()) {
            core::markChanged(TxtPercorso, ImagePulsanteRiavvio[0]);
            m_engine->pathEdited(text);
        }
    });
    connect(TxtRiavviOra, &QLineEdit::textChanged, &engine, [this](const QString& text) {
        if (text != m_state->limitText()) {
            core::markChanged(TxtRiavviOra, ImagePulsanteRiavvio[0]);
            m_engine->limitEdited(text);
        }
    });
    connect(ImagePulsanteRiavvio[0], &QAbstractButton::clicked, &engine, [this] { m_engine->save(); });
    connect(ImagePulsanteRiavvio[1], &QAbstractButton::clicked, &engine, [this] {
        // The dialog opens in the folder of the typed path, or at its default place when the field
        // is empty. A chosen file goes through setText, and so through the textChanged handler
        // above.
        const QString current = TxtPercorso->text().trimmed();
        const QString start = current.isEmpty() ? QString() : QFileInfo(current).absolutePath();
        const QString chosen = choosePath ? choosePath(start) : QString();
        if (!chosen.isEmpty()) {
            TxtPercorso->setText(QDir::toNativeSeparators(chosen));
        }
    });
}

void RecoveryPage::showInputs()
{
    // Each widget is set only when it differs, so no handler fires for a value already shown.
    if (CheckRiavvio->isChecked() != m_state->enabledChecked()) {
        CheckRiavvio->setChecked(m_state->enabledChecked());
    }
    if (CheckRiavvioErrore->isChecked() != m_state->errorRestartChecked()) {
        CheckRiavvioErrore->setChecked(m_state->errorRestartChecked());
    }
    if (TxtPercorso->text() != m_state->pathText()) {
        TxtPercorso->setText(m_state->pathText());
    }
    if (TxtRiavviOra->text() != m_state->limitText()) {
        TxtRiavviOra->setText(m_state->limitText());
    }
}

void RecoveryPage::showPathCheck()
{
    LabelPercorso->setText(m_state->pathCheck());
    // Green when the path check is fine, dark red otherwise. The status uses its alarm flag the
    // same way.
    setTextColor(LabelPercorso, m_state->pathFine() ? fineColour : faultColour);
}

void RecoveryPage::showStatus()
{
    LabelStatoRiavvio->setText(m_state->status());
    setTextColor(LabelStatoRiavvio, m_state->statusAlarm() ? faultColour : fineColour);
}

void RecoveryPage::showRestarts()
{
    ListRiavvii->clear();
    const QList<RestartRecord>& records = m_state->restarts();
    // An empty history shows one placeholder line instead of an empty list.
    if (records.isEmpty()) {
        ListRiavvii->addItem(texts::noRestarts);
        return;
    }
    // The newest first: it is the one the operator looks for.
    for (qsizetype i = records.size() - 1; i >= 0; --i) {
        const RestartRecord& r = records.at(i);
        // Each item has two lines: the time and cause, then the outcome indented below.
        ListRiavvii->addItem(r.when.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) + QStringLiteral("  ") +
                             r.cause + QStringLiteral("\n    esito: ") + r.outcome);
    }
}

} // namespace pg::recovery
