#include "sections/kerchunk/KerchunkSection.h"

#include "controls/ImageButton.h"
#include "core/ChangeMarks.h"
#include "core/FileNotices.h"
#include "core/Journal.h"
#include "core/MainEngine.h"
#include "core/MessageService.h"
#include "core/ReplacedValues.h"
#include "core/SharedState.h"
#include "core/pages/KerchunkPage.h"
#include "host/HostError.h"
#include "host/MainObject.h"
#include "sections/kerchunk/KerchunkPageView.h"
#include "sections/kerchunk/KerchunkTexts.h"
#include "sections/kerchunk/LogSnapshot.h"
#include "sections/kerchunk/VisualLog.h"
#include "text/TextRules.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>

namespace pg::kerchunk {

namespace {
const QString clickProcedure = QStringLiteral("ImagePulsanteKerchunk_Click");
}

KerchunkSection::KerchunkSection(core::MainEngine& mainEngine, core::KerchunkPage& page, QObject* parent)
    : QObject(parent), m_main(mainEngine), m_page(page),
      m_engine(mainEngine, page, m_settings, mainEngine.services.dataFile(texts::logFileName()))
{
    showViewer = [](VisualLog& viewer) { viewer.exec(); };
    mainEngine.addEventHandler(&m_engine);
    mainEngine.hooks.loadKerchunkSettings = [this] { LoadKerchunkSettings(); };
    mainEngine.hooks.restoreSection[1] = [this](bool on) { on ? switchOn() : switchOff(); };
    mainEngine.hooks.enableSection[1] = [this] { return open(); };
    mainEngine.hooks.disableSection[1] = [this] { lock(); };
    for (int i = 0; i < static_cast<int>(page.ImagePulsanteKerchunk.size()); ++i) {
        connect(page.ImagePulsanteKerchunk[std::size_t(i)], &QAbstractButton::clicked, this,
                [this, i] { ImagePulsanteKerchunk_Click(i); });
    }
    for (int i = 0; i < static_cast<int>(page.TextMin.size()); ++i) {
        // Only what a person types marks a value unsaved; the program's own writes do not.
        connect(page.TextMin[std::size_t(i)], &QLineEdit::textEdited, this, [this, i] { TextMin_Change(i); });
    }
}

QString KerchunkSection::settingsPath() const
{
    return m_main.services.dataFile(texts::settingsFileName());
}

QString KerchunkSection::logPath() const
{
    return m_engine.logPath();
}

void KerchunkSection::notice(const QString& text)
{
    m_main.services.messages.ShowMessage(
        core::MessageCall::notice(QStringLiteral("\r\n") + text, texts::sectionTitle()));
}

bool KerchunkSection::open()
{
    if (m_main.TimerLO.isActive()) {
        return false; // a listen-only procedure is running: its page stays as it is
    }
    m_page.ImagePulsanteKerchunk[0]->show();
    m_page.ImagePulsanteKerchunk[4]->show();
    m_page.ImagePulsanteKerchunk[1]->hide();
    for (QLineEdit* input : m_page.TextMin) {
        input->setEnabled(true);
    }
    m_page.ImageKerchunk->hide();
    m_page.LabelKerchunk[11]->clear();
    m_page.LabelKerchunk[12]->clear();
    return true;
}

void KerchunkSection::lock()
{
    // A listen-only procedure already under way runs to its end: stopping its minutes here would
    // leave the node in listen-only for good once the link is back.
    m_main.TimerReset.stop();
    m_main.TimerRXlocale.stop();
}

void KerchunkSection::LoadKerchunkSettings()
{
    const SettingsLoad load = loadSettingsFile(settingsPath());
    core::journalReplacedValues(m_main.services.journal, texts::settingsFileName(), load.replaced);
    if (!load.notice.isEmpty()) {
        core::fileNotice(m_main.services, load.notice, texts::sectionTitle());
    }
    m_settings = load.settings;
    core::KerchunkPage& page = m_page;
    page.TextMin[0]->setText(text::numberAsText(m_settings.KerchunkThreshold));
    page.TextMin[1]->setText(text::numberAsText(m_settings.ListenOnlyMinutes));
    page.TextMin[2]->setText(text::numberAsText(m_settings.DetectionResetMinutes));

    view::setDurationsIdle(page);
    m_engine.series().clear();
    view::setStatusLines(page, QString(), QString());
    page.LabelKerchunk[view::listenOnlyProgress]->setText(texts::idleProgress());
    page.LabelKerchunk[view::resetProgress]->setText(texts::idleProgress());
    page.ImageKerchunk->hide();
    view::setButtonShown(page, view::cancelButton, false);
}

void KerchunkSection::ImagePulsanteKerchunk_Click(int element)
{
    switch (element) {
    case view::saveButton:
        save();
        break;
    case view::cancelButton:
        cancel();
        break;
    case view::switchOnPicture:
        switchOn();
        break;
    case view::switchOffPicture:
        switchOff();
        break;
    case view::resetButton:
        resetNow();
        break;
    case view::logButton:
        viewLog();
        break;
    default:
        break;
    }
}

void KerchunkSection::TextMin_Change(int element)
{
    core::KerchunkPage& page = m_page;
    core::markChanged(page.TextMin[std::size_t(element)], page.ImagePulsanteKerchunk[view::saveButton]);
}

void KerchunkSection::switchOn()
{
    core::KerchunkPage& page = m_page;
    // The picture that stays shows first, so that the keyboard focus can pass to it.
    view::setButtonShown(page, view::switchOffPicture, true);
    view::setButtonShown(page, view::switchOnPicture, false);
    view::setSentenceEnabled(page, true);
    view::setInputsEnabled(page, true);
    view::setButtonShown(page, view::saveButton, true);
    view::setButtonShown(page, view::resetButton, true);
    view::setButtonShown(page, view::cancelButton, false);
    m_main.state.KerchunkActive = 1;
    m_main.SaveOptions();
}

void KerchunkSection::switchOff()
{
    core::KerchunkPage& page = m_page;
    view::setButtonShown(page, view::switchOnPicture, true);
    view::setButtonShown(page, view::switchOffPicture, false);
    view::setSentenceEnabled(page, false);
    view::setInputsEnabled(page, false);
    view::setButtonShown(page, view::saveButton, false);
    view::setButtonShown(page, view::resetButton, false);
    view::setButtonShown(page, view::cancelButton, false);
    m_main.state.KerchunkActive = 0;
    m_main.SaveOptions();
    m_main.TimerReset.stop();
    m_main.TimerRXlocale.stop();

    LocalRxSeries& series = m_engine.series();
    view::setDurationsIdle(page);
    series.clear();
    series.ResetMinuteCount = 0;
    series.ListenOnlyMinuteCount = 0;
    page.LabelKerchunk[view::listenOnlyProgress]->setText(texts::idleProgress());
    page.LabelKerchunk[view::resetProgress]->setText(texts::idleProgress());
    view::setStatusLines(page, QString(), QString());
    page.ImageKerchunk->hide();

    if (m_main.TimerLO.isActive()) {
        m_main.guarded(clickProcedure, [this] {
            // A failure is not fatal: the minute timer goes on trying, as at the end of a procedure.
            const std::int32_t error = m_engine.liftListenOnly();
            if (error != 0) {
                m_main.services.journal.record(texts::switchedOffListenOnlyKept(error));
                notice(texts::switchOffDuringProcedureNotLifted());
                return;
            }
            m_main.services.journal.record(texts::switchedOffListenOnlyLifted());
            m_main.setLamp(core::MainState::lampListenOnly, false);
            notice(texts::switchOffDuringProcedure());
        });
    }
}

void KerchunkSection::save()
{
    // Saved also before the next link check makes the section operative: they are only settings,
    // and a "Salva" that does nothing leaves the user believing they were kept.
    core::KerchunkPage& page = m_page;
    const SaveCheck check =
        checkSaveInputs(page.TextMin[0]->text(), page.TextMin[1]->text(), page.TextMin[2]->text());
    // Each message waits for its "OK"; the inputs change between them as the checks go.
    if (!check.thresholdMessage.isEmpty()) {
        notice(check.thresholdMessage);
    }
    m_settings.KerchunkThreshold = check.settings.KerchunkThreshold;
    page.TextMin[0]->setText(text::numberAsText(m_settings.KerchunkThreshold));
    if (!check.listenOnlyMessage.isEmpty()) {
        notice(check.listenOnlyMessage);
    }
    m_settings.ListenOnlyMinutes = check.settings.ListenOnlyMinutes;
    page.TextMin[1]->setText(text::numberAsText(m_settings.ListenOnlyMinutes));
    if (!check.resetRangeMessage.isEmpty()) {
        notice(check.resetRangeMessage);
    }
    if (!check.resetOrderMessage.isEmpty()) {
        notice(check.resetOrderMessage);
    }
    m_settings.DetectionResetMinutes = check.settings.DetectionResetMinutes;
    page.TextMin[2]->setText(text::numberAsText(m_settings.DetectionResetMinutes));
    core::clearChangeMarks(&page, page.ImagePulsanteKerchunk[view::saveButton]);

    const QString error = writeSettingsFile(settingsPath(), m_settings);
    if (!error.isEmpty()) {
        // The values hold until the program ends, but the file does not have them: say so, and
        // keep the marks of unsaved values.
        for (QLineEdit* input : page.TextMin) {
            core::markChanged(input, page.ImagePulsanteKerchunk[view::saveButton]);
        }
        m_main.services.journal.record(texts::settingsNotSaved(error));
        notice(texts::settingsNotSaved(error));
    }
}

void KerchunkSection::cancel()
{
    m_main.services.journal.record(QStringLiteral("Kerchunk: procedura annullata dall'utilizzatore"));
    // The minute tick then finds the time used up and ends the procedure as at its normal end.
    m_engine.series().ListenOnlyMinuteCount = static_cast<qint16>(m_settings.ListenOnlyMinutes - 1);
    m_engine.TimerLO_Timer();
}

void KerchunkSection::resetNow()
{
    // Acts also before the section is operative: the detection it clears is the user's to clear.
    core::KerchunkPage& page = m_page;
    LocalRxSeries& series = m_engine.series();
    series.ResetMinuteCount = 0;
    m_main.TimerLO.stop();
    m_main.TimerReset.stop();
    m_main.TimerRXlocale.stop();
    view::setDurationsIdle(page);
    series.clear();
    view::setStatusLines(page, QStringLiteral("-"), QStringLiteral("-"));
    page.LabelKerchunk[view::listenOnlyProgress]->setText(texts::idleProgress());
    page.LabelKerchunk[view::resetProgress]->setText(texts::idleProgress());
    view::setButtonShown(page, view::saveButton, true);
    view::setInputsEnabled(page, true);
    page.ImageKerchunk->hide();

    m_main.guarded(clickProcedure, [this] {
        core::SharedState& s = m_main.state;
        s.ListenOnlyState = m_main.EchoL->GetListenOnly();
        if (s.ListenOnlyState == 1) {
            const qint16 reply = m_main.services.messages.ShowMessage(
                core::MessageCall::question(QStringLiteral("\r\n") + texts::removeListenOnlyQuestion()));
            if (reply == core::replyYes) {
                m_main.EchoL->SetListenOnly(false);
            }
        }
    });
}

void KerchunkSection::viewLog()
{
    const QString path = logPath();
    QFile file(path);
    if (!file.exists() || file.size() == 0) {
        if (file.exists()) {
            file.remove();
        }
        notice(texts::logMissing());
        return;
    }
    LogSnapshot snapshot = LogSnapshot::open(path);
    if (!snapshot.error().isEmpty()) {
        core::fileNotice(m_main.services, texts::logNotRead(snapshot.error()), texts::sectionTitle());
        return;
    }
    if (snapshot.startsLate()) {
        core::fileNotice(
            m_main.services,
            texts::logShownInPart(text::numberInMessage(LogSnapshot::Limits{}.maxBytes / (1024 * 1024))),
            texts::sectionTitle());
    }
    VisualLog viewer(
        std::move(snapshot),
        [this](const QString& text, bool show) {
            if (show) {
                core::fileNotice(m_main.services, text, texts::sectionTitle());
            } else {
                m_main.services.journal.record(text);
            }
        },
        m_page.window());
    showViewer(viewer);
}

} // namespace pg::kerchunk
