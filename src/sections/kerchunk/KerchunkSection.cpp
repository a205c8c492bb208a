/*
 * Runs the Kerchunk section: it owns the state and the engine, registers the engine for host
 * events, and hands the main engine the hooks that load settings and switch, enable or lock the
 * section at index 1. Clicks from the page arrive at ImagePulsanteKerchunk_Click, which sends each
 * button to save, cancel, switch on or off, reset or the log viewer. Each command sets the state,
 * which the view mirrors, and touches the engine's timers and series; host calls that may fail run
 * inside the main engine's guarded. The log viewer opens through showLog, set only while a view
 * exists.
 */
#include "sections/kerchunk/KerchunkSection.h"

#include "core/FileNotices.h"
#include "core/Journal.h"
#include "core/MainEngine.h"
#include "core/MessageService.h"
#include "core/ReplacedValues.h"
#include "core/SharedState.h"
#include "host/HostError.h"
#include "host/MainObject.h"
#include "sections/kerchunk/KerchunkPageView.h"
#include "sections/kerchunk/KerchunkTexts.h"
#include "text/TextRules.h"

#include <QFile>

namespace pg::kerchunk {

namespace {
// The procedure name under which guarded runs the host calls of the clicks.
const QString clickProcedure = QStringLiteral("ImagePulsanteKerchunk_Click");
}

// The log's path is taken once here from dataFile and kept by the engine for the section's life.
KerchunkSection::KerchunkSection(core::MainEngine& mainEngine, QObject* parent)
    : QObject(parent), m_main(mainEngine),
      m_engine(mainEngine, m_state, mainEngine.services.dataFile(texts::logFileName()))
{
    mainEngine.addEventHandler(&m_engine);
    mainEngine.hooks.loadKerchunkSettings = [this] { LoadKerchunkSettings(); };
    // Hook index 1 is this section; restoring switches it on or off through the same code as the
    // switch pictures.
    mainEngine.hooks.restoreSection[1] = [this](bool on) { on ? switchOn() : switchOff(); };
    mainEngine.hooks.enableSection[1] = [this] { return open(); };
    mainEngine.hooks.disableSection[1] = [this] { lock(); };
}

KerchunkSection::~KerchunkSection() = default;

void KerchunkSection::showOn(core::FrmMain& window)
{
    m_view = KerchunkPageView::showOn(*this, window);
}

KerchunkPageView* KerchunkSection::view() const
{
    return m_view;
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
    if (m_engine.TimerLO.isActive()) {
        return false; // a listen-only procedure is running: its page stays as it is
    }
    // With no procedure running, enabling restores the idle page: save and reset shown, cancel
    // hidden, inputs on, alert and status lines cleared.
    m_state.setButtonShown(KerchunkState::saveButton, true);
    m_state.setButtonShown(KerchunkState::resetButton, true);
    m_state.setButtonShown(KerchunkState::cancelButton, false);
    m_state.setInputsEnabled(true);
    m_state.setAlertShown(false);
    m_state.setText(KerchunkState::statusLine1, QString());
    m_state.setText(KerchunkState::statusLine2, QString());
    return true;
}

void KerchunkSection::lock()
{
    // A listen-only procedure already under way runs to its end: stopping its minutes here would
    // leave the node in listen-only for good once the link is back.
    m_engine.TimerReset.stop();
    m_engine.TimerRXlocale.stop();
}

void KerchunkSection::LoadKerchunkSettings()
{
    const SettingsLoad load = loadSettingsFile(settingsPath());
    // Values the loader replaced go to the journal, and a notice is shown only when the load
    // produced one.
    core::journalReplacedValues(m_main.services.journal, texts::settingsFileName(), load.replaced);
    if (!load.notice.isEmpty()) {
        core::fileNotice(m_main.services, load.notice, texts::sectionTitle());
    }
    m_state.settings = load.settings;
    const KerchunkSettings& settings = m_state.settings;
    m_state.setInput(0, text::numberAsText(settings.KerchunkThreshold));
    m_state.setInput(1, text::numberAsText(settings.ListenOnlyMinutes));
    m_state.setInput(2, text::numberAsText(settings.DetectionResetMinutes));

    // A load also drops any series in progress and shows both progress texts idle.
    m_state.setDurationsIdle();
    m_state.series.clear();
    m_state.setStatusLines(QString(), QString());
    m_state.setText(KerchunkState::listenOnlyProgress, texts::idleProgress());
    m_state.setText(KerchunkState::resetProgress, texts::idleProgress());
    m_state.setAlertShown(false);
    m_state.setButtonShown(KerchunkState::cancelButton, false);
}

void KerchunkSection::ImagePulsanteKerchunk_Click(int element)
{
    switch (element) {
    case KerchunkState::saveButton:
        save();
        break;
    case KerchunkState::cancelButton:
        cancel();
        break;
    case KerchunkState::switchOnPicture:
        switchOn();
        break;
    case KerchunkState::switchOffPicture:
        switchOff();
        break;
    case KerchunkState::resetButton:
        resetNow();
        break;
    case KerchunkState::logButton:
        viewLog();
        break;
    // Any other element number does nothing.
    default:
        break;
    }
}

void KerchunkSection::switchOn()
{
    // The picture that stays shows first, so that the keyboard focus can pass to it.
    m_state.setButtonShown(KerchunkState::switchOffPicture, true);
    m_state.setButtonShown(KerchunkState::switchOnPicture, false);
    m_state.setSentenceEnabled(true);
    m_state.setInputsEnabled(true);
    m_state.setButtonShown(KerchunkState::saveButton, true);
    m_state.setButtonShown(KerchunkState::resetButton, true);
    m_state.setButtonShown(KerchunkState::cancelButton, false);
    // The on flag is stored and written out through SaveOptions at once.
    m_main.state.KerchunkActive = 1;
    m_main.SaveOptions();
}

void KerchunkSection::switchOff()
{
    m_state.setButtonShown(KerchunkState::switchOnPicture, true);
    m_state.setButtonShown(KerchunkState::switchOffPicture, false);
    m_state.setSentenceEnabled(false);
    m_state.setInputsEnabled(false);
    m_state.setButtonShown(KerchunkState::saveButton, false);
    m_state.setButtonShown(KerchunkState::resetButton, false);
    m_state.setButtonShown(KerchunkState::cancelButton, false);
    m_main.state.KerchunkActive = 0;
    m_main.SaveOptions();
    // Unlike lock, switching off ends the series too: the reset and receive timers stop and both
    // minute counts go to zero.
    m_engine.TimerReset.stop();
    m_engine.TimerRXlocale.stop();

    LocalRxSeries& series = m_engine.series();
    m_state.setDurationsIdle();
    series.clear();
    series.ResetMinuteCount = 0;
    series.ListenOnlyMinuteCount = 0;
    m_state.setText(KerchunkState::listenOnlyProgress, texts::idleProgress());
    m_state.setText(KerchunkState::resetProgress, texts::idleProgress());
    m_state.setStatusLines(QString(), QString());
    m_state.setAlertShown(false);

    // Only a running procedure needs listen-only lifted; TimerLO is not stopped here, so that
    // after a failure its ticks go on trying.
    if (m_engine.TimerLO.isActive()) {
        m_main.guarded(clickProcedure, [this] {
            // A failure is not fatal: the minute timer goes on trying, as at the end of a procedure.
            const std::int32_t error = m_engine.liftListenOnly();
            if (error != 0) {
                m_main.services.journal.record(texts::switchedOffListenOnlyKept(error));
                notice(texts::switchOffDuringProcedureNotLifted());
                return;
            }
            m_main.services.journal.record(texts::switchedOffListenOnlyLifted());
            // The lamp goes off only once listen-only is lifted; on failure it is left as it is.
            m_main.setLamp(core::MainState::lampListenOnly, false);
            notice(texts::switchOffDuringProcedure());
        });
    }
}

void KerchunkSection::save()
{
    // Saved also before the next link check makes the section operative: they are only settings,
    // and a "Salva" that does nothing leaves the user believing they were kept.
    const SaveCheck check = checkSaveInputs(m_state.input(0), m_state.input(1), m_state.input(2));
    // Each message waits for its "OK"; the inputs change between them as the checks go.
    if (!check.thresholdMessage.isEmpty()) {
        notice(check.thresholdMessage);
    }
    KerchunkSettings& settings = m_state.settings;
    settings.KerchunkThreshold = check.settings.KerchunkThreshold;
    m_state.setInput(0, text::numberAsText(settings.KerchunkThreshold));
    if (!check.listenOnlyMessage.isEmpty()) {
        notice(check.listenOnlyMessage);
    }
    settings.ListenOnlyMinutes = check.settings.ListenOnlyMinutes;
    m_state.setInput(1, text::numberAsText(settings.ListenOnlyMinutes));
    if (!check.resetRangeMessage.isEmpty()) {
        notice(check.resetRangeMessage);
    }
    if (!check.resetOrderMessage.isEmpty()) {
        notice(check.resetOrderMessage);
    }
    settings.DetectionResetMinutes = check.settings.DetectionResetMinutes;
    m_state.setInput(2, text::numberAsText(settings.DetectionResetMinutes));
    // The marks of unsaved values go before the write; a failed write brings them back through
    // reportNotSaved.
    m_state.reportSaved();

    const QString error = writeSettingsFile(settingsPath(), settings);
    if (!error.isEmpty()) {
        // The values hold until the program ends, but the file does not have them: say so, and
        // keep the marks of unsaved values.
        m_state.reportNotSaved();
        m_main.services.journal.record(texts::settingsNotSaved(error));
        notice(texts::settingsNotSaved(error));
    }
}

void KerchunkSection::cancel()
{
    m_main.services.journal.record(QStringLiteral("Kerchunk: procedura annullata dall'utilizzatore"));
    // The minute tick then finds the time used up and ends the procedure as at its normal end.
    m_engine.series().ListenOnlyMinuteCount = static_cast<qint16>(m_state.settings.ListenOnlyMinutes - 1);
    // With 30 listen-only minutes set, the count has just become 29 when this tick runs.
    m_engine.TimerLO_Timer();
}

void KerchunkSection::resetNow()
{
    // Acts also before the section is operative: the detection it clears is the user's to clear.
    LocalRxSeries& series = m_engine.series();
    series.ResetMinuteCount = 0;
    // Unlike lock and switchOff, the reset stops TimerLO as well, ending a procedure's minutes at
    // once; the question below is then the user's way to lift listen-only.
    m_engine.TimerLO.stop();
    m_engine.TimerReset.stop();
    m_engine.TimerRXlocale.stop();
    m_state.setDurationsIdle();
    series.clear();
    // The status lines show "-" rather than empty, unlike switchOff and a load.
    m_state.setStatusLines(QStringLiteral("-"), QStringLiteral("-"));
    m_state.setText(KerchunkState::listenOnlyProgress, texts::idleProgress());
    m_state.setText(KerchunkState::resetProgress, texts::idleProgress());
    m_state.setButtonShown(KerchunkState::saveButton, true);
    m_state.setInputsEnabled(true);
    m_state.setAlertShown(false);

    m_main.guarded(clickProcedure, [this] {
        core::SharedState& s = m_main.state;
        // The host's listen-only state is read fresh and stored in the shared state before asking.
        s.ListenOnlyState = m_main.EchoL->GetListenOnly();
        if (s.ListenOnlyState == 1) {
            const qint16 reply = m_main.services.messages.ShowMessage(
                core::MessageCall::question(QStringLiteral("\r\n") + texts::removeListenOnlyQuestion()));
            // Only a yes reply lifts listen-only; any other leaves the node as it is.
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
    // A log that is missing or empty counts as no log: an empty file is removed and the same
    // notice is shown.
    if (!file.exists() || file.size() == 0) {
        if (file.exists()) {
            file.remove();
        }
        notice(texts::logMissing());
        return;
    }
    LogSnapshot snapshot = LogSnapshot::open(path);
    // A snapshot that could not be read reports its error as a file notice and nothing opens.
    if (!snapshot.error().isEmpty()) {
        core::fileNotice(m_main.services, texts::logNotRead(snapshot.error()), texts::sectionTitle());
        return;
    }
    if (snapshot.startsLate()) {
        // A log longer than the snapshot's limit opens from a later point; the notice gives the
        // limit as the default maxBytes divided by 1024 × 1024.
        core::fileNotice(
            m_main.services,
            texts::logShownInPart(text::numberInMessage(LogSnapshot::Limits{}.maxBytes / (1024 * 1024))),
            texts::sectionTitle());
    }
    // Without a view showLog is empty and the snapshot is dropped.
    if (showLog) {
        showLog(std::move(snapshot));
    }
}

void KerchunkSection::logViewerReport(const QString& text, bool notice)
{
    // The viewer's reports are notices shown to the user or, when notice is false, lines in the
    // journal only.
    if (notice) {
        core::fileNotice(m_main.services, text, texts::sectionTitle());
    } else {
        m_main.services.journal.record(text);
    }
}

} // namespace pg::kerchunk
