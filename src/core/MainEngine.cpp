/*
 * Runs the guard's life beside the node program. load holds message boxes, runs the start window
 * and the numbered start-up steps, which mix host calls with hooks set by other sections, then
 * releases the held notices. Host errors are sorted in one place each (hostStep while loading,
 * guarded afterwards): not logged in is passing and journaled once, a lost host leads to recovery
 * or to an end after Timer5, and anything else is a fatal notice. endProgram ends at most once,
 * and m_ended and m_hostLost stop work after either. Host events arrive as listener calls that
 * dispatch forwards to every registered handler.
 */
#include "core/MainEngine.h"

#include "core/FileNotices.h"
#include "core/Journal.h"
#include "core/MessageService.h"
#include "core/OptionsFile.h"
#include "core/SharedState.h"
#include "core/SystemServices.h"
#include "core/Timers.h"
#include "core/VoiceFiles.h"
#include "host/Clock.h"
#include "host/HostFactory.h"
#include "host/MainObject.h"
#include "host/ReleasedObjects.h"
#include "text/TextRules.h"

#include <QDir>
#include <QFileInfo>

namespace pg::core {

namespace {

// Timer5's wait matches the "tra 5 secondi" the journal announces when the host is lost.
constexpr int timer5Ms = 5000;

// After the fixed text, what to change and where, so the operator can put it right.
QString callsignHowTo(const QString& callsign)
{
    return QStringLiteral("\rIl nominativo \"") + callsign +
           QStringLiteral(
               "\" non termina con -L o -R: in EchoLink apri Tools > Setup, scheda My Station, "
               "indica il nominativo del Link (-L) o del ripetitore (-R), poi riavvia Ponteguard. ");
}

QString voiceFileHowTo(const QString& programFolder)
{
    // The folder is derived with the same voiceFilePath the file is looked up with, so the hint
    // names that folder.
    const QString folder = QDir::toNativeSeparators(
        QFileInfo(voiceFilePath(programFolder, QStringLiteral("MSG_OFF.WAV"))).absolutePath());
    return QStringLiteral("\rCartella: ") + folder +
           QStringLiteral("\rCopia in questa cartella il file MSG_OFF.WAV (WAV 8 kHz, 8 bit, mono) e riavvia "
                          "Ponteguard. ");
}

QString exitLine(ProgramEnd reason, const QString& why)
{
    // The number shown is the ProgramEnd value, the same one emitted with programEnded.
    return QStringLiteral("Ponteguard terminato (codice di uscita %1): ").arg(static_cast<int>(reason)) + why;
}

QString fromHost(const std::string& text)
{
    return QString::fromStdString(text);
}

} // namespace

MainEngine::MainEngine(Services& services_, SharedState& state_, QObject* parent)
    : QObject(parent), services(services_), state(state_)
{
    setObjectName(QStringLiteral("MainEngine"));
    host::Clock& clock = services.clock;
    setUpTimer(Timer5, QStringLiteral("Timer5"), timer5Ms, true, clock);
    // Timer5 is started only by endAfterHostLost.
    connect(&Timer5, &QTimer::timeout, this, &MainEngine::Timer5_Timer);
}

MainEngine::~MainEngine()
{
    if (EchoL != nullptr) {
        // The main object keeps no pointer to this engine once it is destroyed.
        EchoL->setListener(nullptr);
    }
}

void MainEngine::typeCaption(const std::function<void(const QString&)>& show,
                             const std::function<void(int designMs)>& pause)
{
    constexpr int firstTypingPauseMs = 100;
    constexpr int typingPauseMs = 50;
    const QString caption = panel.title();
    // n runs from 0 to the full length: for a title "Ab " it shows "", "A", "Ab", "Ab " with
    // pauses of 100, 50, 50 and 50. show is optional, pause is not, and an ended program stops the
    // typing.
    for (qsizetype n = 0; n <= caption.size() && !m_ended; ++n) {
        if (show) {
            show(caption.left(n));
        }
        pause(n == 0 ? firstTypingPauseMs : typingPauseMs);
    }
}

void MainEngine::addEventHandler(host::HostEvents* handler)
{
    m_eventHandlers.push_back(handler);
}

void MainEngine::load()
{
    // Nobody may be at the PC after a power cut: no box of the start-up holds it. Its notices are
    // shown once the program guards the node.
    services.messages.holdUntilStarted();
    loadAll();
    // started learns whether loading left the program running.
    services.messages.started(!m_ended);
}

void MainEngine::loadAll()
{
    if (hooks.loadRecoverySettings) {
        hooks.loadRecoverySettings();
    }
    if (hooks.runStartWindow) { // 2, 3
        hooks.runStartWindow();
    }
    // A 1 after the start window ends the program with QuitAtStart and no message box, so the
    // reason also goes to standard error.
    if (state.QuitRequested == 1) {
        endProgram(ProgramEnd::QuitAtStart,
                   QStringLiteral(
                       "la finestra di avvio si é chiusa senza proseguire (Esci, oppure EchoLink assente)"),
                   false);
        return;
    }
    try {
        if (!loadingSteps()) {
            return;
        }
    } catch (const host::HostError& e) {
        // Not logged in was already handled in hostStep; an error that escapes here is either a
        // lost host or a fatal error reported as Form_Load.
        if (host::isHostGone(e.number(), host::NotLoggedInMeans::HostGone)) {
            services.journal.record(
                QStringLiteral("Errore %1 durante l'avvio: il software EchoLink non risponde")
                    .arg(e.number()));
            HostLost();
        } else {
            ReportFatalError(QStringLiteral("Form_Load"), e.number());
        }
    }
}

bool MainEngine::loadingSteps()
{
    createHostObjects(); // 4
    // A node not yet logged in to its server is a passing state: the step is left out, the
    // periodic handlers do it again later, and the loading goes on.
    const auto hostStep = [this](const std::function<void()>& body) {
        // hostStep gives false, stopping the loading, when the program ended or the host was lost,
        // before or after the body. Only NotLoggedIn is swallowed; other errors are rethrown to
        // loadAll.
        if (m_ended || m_hostLost) {
            return false;
        }
        try {
            body();
        } catch (const host::HostError& e) {
            if (e.number() != host::errnum::NotLoggedIn) {
                throw;
            }
            reportNotLoggedIn(QStringLiteral("Form_Load"));
        }
        return !m_ended && !m_hostLost;
    };
    bool stationAccepted = true;
    // If not logged in, stationAccepted stays true and loading goes on; a refusal has already
    // ended the program inside ControllaQRZ.
    if (!hostStep([&] { stationAccepted = ControllaQRZ(); }) || !stationAccepted) { // 5
        return false;
    }
    // The trailing space becomes part of the title that typeCaption types out.
    panel.setTitle(state.ProgramTitle + QLatin1Char(' ')); // 6
    panel.openPage(0);                                     // 7
    panel.showClockAndDate();                              // 8
    if (!hostStep([&] { readStation(); })) {               // 9
        return false;
    }
    if (hooks.startLinkChecks) { // 10
        hooks.startLinkChecks();
    }
    // A section's loading may end the program (a fatal error, the host lost): stop there.
    const auto run = [&](const std::function<void()>& hook) {
        // An absent hook counts as done, unless the program ended meanwhile.
        return hostStep([&] {
            if (hook) {
                hook();
            }
        });
    };
    if (!run(hooks.loadRejoinSettings) || !run(hooks.loadKerchunkSettings)) { // 11, 12
        return false;
    }
    panel.hideNotice();
    // Every lamp goes off first; only the Listen Only lamp is then set from the host.
    for (int lamp = 0; lamp < MainState::lampCount; ++lamp) {
        setLamp(lamp, false);
    }
    if (!hostStep([&] {
            state.ListenOnlyState = EchoL->GetListenOnly();
            setLamp(MainState::lampListenOnly, state.ListenOnlyState == 1);
        })) {
        return false;
    }
    if (!checkVoiceFile()) { // 13
        return false;
    }
    if (!run(hooks.loadSleepSettings) || !run(hooks.loadTaglineSettings)) { // 14, 15
        return false;
    }
    // read returns a notice to show, or an empty string when the options loaded cleanly.
    const QString optionsNotice = // 16
        OptionsFile::read(services.dataFile(QString::fromLatin1(OptionsFile::fileName)), state);
    if (!optionsNotice.isEmpty()) {
        fileNotice(services, optionsNotice, MessageCall::programTitle());
        if (m_ended || m_hostLost) {
            return false; // the program ended while the notice was open
        }
    }
    // The link checks are started again once the options have been read.
    if (hooks.startLinkChecks) { // 17
        hooks.startLinkChecks();
    }
    if (!run(hooks.linkCheck)) {
        return false;
    }
    if (hooks.showWindow) { // 18
        hooks.showWindow();
    }
    if (m_ended) {
        return false;
    }
    // Index 0 is unused, so each page number picks its own section flag; a restore hook gets true
    // only when the flag is 1.
    const qint16 flags[4] = {0, state.KerchunkActive, state.SleepActive, state.TaglineActive}; // 19
    for (int page = 1; page <= 3; ++page) {
        const auto& restore = hooks.restoreSection[std::size_t(page)];
        if (!run([&] {
                if (restore) {
                    restore(flags[page] == 1);
                }
            })) {
            return false;
        }
    }
    if (state.MinimiseAfterMinute == 1 && hooks.minimiseAfterMinute) { // 20
        hooks.minimiseAfterMinute();
    }
    if (hooks.clearChangeMarks) { // 21
        hooks.clearChangeMarks();
    }
    if (!run(hooks.sleepInputsAvailability)) { // 22
        return false;
    }
    // Step 23's result is ignored; the check below decides whether start-up is complete.
    hostStep([&] { setLamp(MainState::lampBusy, EchoL->GetBusy() != 0); }); // 23
    if (!m_ended && !m_hostLost) {
        services.journal.record(QStringLiteral("Avvio completato: stazione ") + state.StationCallsign);
        emit startUpCompleted();
    }
    return !m_ended;
}

void MainEngine::createHostObjects()
{
    releaseHostObjects();
    EchoL = services.host.createMainObject();
    EchoL->setListener(this);
    SettingsWriter = services.host.createStationSettings();
}

void MainEngine::readStation()
{
    // The settings are read once; panel fields 0, 1 and 2 take the callsign, name and location.
    const auto settings = EchoL->GetStationSettings();
    state.StationCallsign = fromHost(settings->GetCallsign());
    panel.setStation(0, state.StationCallsign);
    panel.setStation(1, fromHost(settings->GetName()));
    panel.setStation(2, fromHost(settings->GetLocation()));
}

bool MainEngine::checkVoiceFile()
{
    const VoiceFileCheck check = checkStartVoiceFile(services.system.programFolder());
    // A missing folder is a fatal error, with pathNotFound as its code; a missing or empty file
    // ends the program as Refused, after a notice that says what to copy and where.
    if (check == VoiceFileCheck::FolderMissing) {
        ReportFatalError(QStringLiteral("Form_Load"), pathNotFound);
        return false;
    }
    if (check == VoiceFileCheck::FileMissing) {
        panel.announceEnding(QStringLiteral("file fv/MSG_OFF.WAV mancante o vuoto"));
        services.messages.ShowMessage(
            MessageCall::endingNotice(QStringLiteral("\r\nFile MSG_OFF.WAV non trovato in cartella. ") +
                                      QStringLiteral("\rQuesto programma verrà terminato. ") +
                                      voiceFileHowTo(services.system.programFolder())));
        endProgram(ProgramEnd::Refused, QStringLiteral("file fv/MSG_OFF.WAV mancante o vuoto"), true);
        return false;
    }
    return true;
}

void MainEngine::SaveOptions()
{
    // Called after every switch of a section, three times at the start-up: the journal keeps
    // which sections were on, once for each change.
    const QString sections =
        QStringLiteral("Sezioni: Kerchunk %1, Sleep %2, Tagline %3")
            .arg(state.KerchunkActive == 1 ? QStringLiteral("attiva") : QStringLiteral("disattivata"),
                 state.SleepActive == 1 ? QStringLiteral("attiva") : QStringLiteral("disattivata"),
                 state.TaglineActive == 1 ? QStringLiteral("attiva") : QStringLiteral("disattivata"));
    // A line is journaled only when it changes: three start-up calls with the same sections write
    // one line.
    if (sections != m_sectionsJournaled) {
        m_sectionsJournaled = sections;
        services.journal.record(sections);
    }
    const QString error =
        OptionsFile::write(services.dataFile(QString::fromLatin1(OptionsFile::fileName)), state);
    if (!error.isEmpty()) {
        const QString text = QStringLiteral("Impossibile salvare il file delle opzioni opz.dat: ") + error;
        services.journal.record(text);
        services.messages.ShowMessage(MessageCall::programNotice(QStringLiteral("\r\n") + text));
    }
}

void MainEngine::ReportFatalError(const QString& procedure, std::int32_t number)
{
    // The report reads "ERRORE INTERNO CODICE <number> SU <procedure>", used alike for the
    // journal, the panel and the notice.
    const QString report = QStringLiteral("ERRORE INTERNO CODICE ") + text::numberInMessage(number) +
                           QStringLiteral(" SU ") + procedure;
    // After the end, an error is only journaled.
    if (m_ended) {
        services.journal.record(report + QStringLiteral(" (a programma già terminato)"));
        return;
    }
    // One notice at a time: a failing call hit again and again while it is open would stack
    // boxes until the program falls over.
    if (m_fatalNoticeOpen) {
        services.journal.record(report + QStringLiteral(" (durante un avviso di errore già aperto)"));
        return;
    }
    services.journal.record(report);
    panel.announceEnding(report);
    m_fatalNoticeOpen = true;
    // Nobody may be at the PC: the notice closes itself and the program ends all the same.
    services.messages.ShowMessage(MessageCall::endingNotice(
        QStringLiteral("\r\n") + report + QStringLiteral(" \rPONTEGUARD VERRA' TERMINATO. ")));
    // The flag is cleared once the box returns; any error reported while it was open was only
    // journaled.
    m_fatalNoticeOpen = false;
    if (hooks.afterFatalError && !m_ended) {
        hooks.afterFatalError(report);
    }
    // endProgram does nothing if the hook already ended the program.
    endProgram(ProgramEnd::Fatal, report, true);
}

QString MainEngine::notLoggedInStatus()
{
    return QStringLiteral(
        "Il tuo Link Radio non é connesso al server EchoLink: nuovo tentativo al prossimo controllo");
}

void MainEngine::reportNotLoggedIn(const QString& procedure)
{
    if (m_ended) {
        return;
    }
    // The status line is set on every report, but the journal gets one line per run of failures,
    // until loggedInAgain.
    panel.setStatus(MainState::StatusLine::Link, notLoggedInStatus(), QColor(255, 0, 0));
    if (!m_notLoggedIn) {
        m_notLoggedIn = true;
        services.journal.record(
            QStringLiteral("Il software EchoLink non é connesso al server EchoLink (su ") + procedure +
            QStringLiteral("): nuovo tentativo al prossimo controllo"));
    }
}

void MainEngine::loggedInAgain()
{
    if (m_notLoggedIn) {
        m_notLoggedIn = false;
        services.journal.record(
            QStringLiteral("Il software EchoLink é di nuovo connesso al server EchoLink"));
    }
}

bool MainEngine::guarded(const QString& procedure, const std::function<void()>& body,
                         host::NotLoggedInMeans notLoggedIn)
{
    try {
        body();
        return true;
    } catch (const host::HostError& e) {
        // NotLoggedIn is passing unless the caller says it means a lost host; isHostGone then
        // decides between a lost host and a fatal error. Any std::exception is fatal with
        // unexpectedError. The result is true only when the body finished.
        if (e.number() == host::errnum::NotLoggedIn && notLoggedIn != host::NotLoggedInMeans::HostGone) {
            reportNotLoggedIn(procedure);
        } else if (host::isHostGone(e.number(), notLoggedIn)) {
            services.journal.record(QStringLiteral("Errore %1 su ").arg(e.number()) + procedure +
                                    QStringLiteral(": il software EchoLink non risponde"));
            HostLost();
        } else {
            ReportFatalError(procedure, e.number());
        }
    } catch (const std::exception&) {
        ReportFatalError(procedure, unexpectedError);
    }
    return false;
}

bool MainEngine::ControllaQRZ()
{
    const QString callsign = fromHost(EchoL->GetStationSettings()->GetCallsign());
    // The test is case-sensitive: "AB1CD-L" is accepted, while "AB1CD-l" and a one-letter callsign
    // are refused.
    const QString suffix = callsign.size() >= 2 ? callsign.right(2) : QString();
    if (suffix == QStringLiteral("-L") || suffix == QStringLiteral("-R")) {
        return true;
    }
    // On refusal: signal, ending note, box, then an end as Refused; the false result stops the
    // caller.
    emit stationRefused();
    panel.announceEnding(QStringLiteral("la stazione ") + callsign +
                         QStringLiteral(" non é un Link Radio -L o -R"));
    services.messages.ShowMessage(MessageCall::endingNotice(
        QStringLiteral(
            "\r\nQuesto software é utilizzabile con l'accesso a EchoLink come Link Radio -L o -R") +
        callsignHowTo(callsign)));
    endProgram(ProgramEnd::Refused,
               QStringLiteral("la stazione ") + callsign + QStringLiteral(" non é un Link Radio -L o -R"),
               true);
    return false;
}

void MainEngine::HostLost(HostLoss loss)
{
    if (m_hostLost || m_ended) {
        return; // a second report of the same loss changes nothing
    }
    // An orderly close and the Sleep sequence's own close are never undone.
    const bool recovering =
        loss == HostLoss::Vanished && !m_hostClosedByProgram && hooks.recoverHost && hooks.recoverHost();
    if (m_ended) {
        return;
    }
    m_hostLost = true;
    if (recovering) {
        services.journal.record(QStringLiteral(
            "Il software EchoLink si é chiuso da solo oppure non risponde: viene avviato di nuovo"));
    } else {
        services.journal.record(
            QStringLiteral("Il software EchoLink é stato chiuso oppure non risponde: Ponteguard verrà "
                           "terminato tra 5 secondi"));
    }
    // Sections stop and the station fields show "-" whether or not recovery runs.
    state.SectionsEnabled = 0;
    for (int field = 0; field < 3; ++field) {
        panel.setStation(field, QStringLiteral("-"));
    }
    panel.setStatus(MainState::StatusLine::NextCheck, QStringLiteral("-"));
    if (recovering) {
        panel.showNotice(QStringLiteral("Il software EchoLink si é chiuso da solo oppure non risponde:"),
                         QStringLiteral("riavvio del software EchoLink in corso..."));
        emit hostLost();
    } else {
        endAfterHostLost();
    }
    // Input stays off until restoreHost succeeds.
    panel.setInputEnabled(false);
}

void MainEngine::endAfterHostLost()
{
    panel.showNotice(
        QStringLiteral(
            "Il software EchoLink é stato chiuso oppure é rimasto attivo in memoria in maniera errata:"),
        QStringLiteral("Ponteguard verrà terminato tra qualche secondo..."));
    panel.announceEnding(QStringLiteral("il software EchoLink é stato chiuso oppure non risponde"));
    // After 5 s, Timer5_Timer terminates the host's processes and ends the program as HostGone.
    Timer5.start();
    emit hostLost();
}

void MainEngine::giveUpHost(const QString& why)
{
    if (m_ended) {
        return;
    }
    services.journal.record(why + QStringLiteral(": Ponteguard verrà terminato tra 5 secondi"));
    // giveUpHost skips the recovery attempt and goes straight to the timed end.
    m_hostLost = true;
    endAfterHostLost();
    panel.setInputEnabled(false);
}

bool MainEngine::restoreHost()
{
    // Only a lost host is restored, and never after the end.
    if (m_ended || !m_hostLost) {
        return false;
    }
    try {
        // createHostObjects releases the old objects first. m_hostLost is cleared before
        // ControllaQRZ, so a refused callsign ends the program rather than leaving it lost.
        createHostObjects();
        m_hostLost = false;
        m_notLoggedIn = false;
        if (!ControllaQRZ()) {
            return false;
        }
        readStation();
        state.ListenOnlyState = EchoL->GetListenOnly();
        setLamp(MainState::lampListenOnly, state.ListenOnlyState == 1);
        setLamp(MainState::lampBusy, EchoL->GetBusy() != 0);
    } catch (const host::HostError& e) {
        // A failure leaves the host lost again; the notice stays up and input stays off.
        m_hostLost = true;
        services.journal.record(
            QStringLiteral("Errore %1 alla ripresa: il software EchoLink non risponde").arg(e.number()));
        return false;
    }
    panel.hideNotice();
    panel.setInputEnabled(true);
    services.journal.record(QStringLiteral("Software EchoLink di nuovo attivo: stazione ") +
                            state.StationCallsign + QStringLiteral(", la sorveglianza riprende"));
    emit hostRestored();
    return true;
}

void MainEngine::Timer5_Timer()
{
    if (m_ended) {
        return;
    }
    TerminateHostProcesses(services.system);
    // Stopping the timer and ending the program together make this act once.
    Timer5.stop();
    endProgram(
        ProgramEnd::HostGone,
        QStringLiteral(
            "il software EchoLink é stato chiuso oppure non risponde; i suoi processi sono stati terminati"),
        false);
}

void MainEngine::OpenGuide()
{
    // Without the file or a PDF viewer the shell opens nothing and says nothing: tell where the
    // guide is, so the user can open it by other means.
    const QString path = services.programFile(QStringLiteral("Guida_Ponteguard_plx.pdf"));
    const QString where = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
    QString why;
    // A missing file is reported first, then a viewer that fails to open it; both messages give
    // the absolute native path.
    if (!QFileInfo(path).isFile()) {
        why = QStringLiteral("\r\nLa Guida di Ponteguard non è stata trovata: \r") + where +
              QStringLiteral(" ");
    } else if (!services.system.openDocument(path)) {
        why = QStringLiteral("\r\nNessun programma per file PDF ha aperto la Guida di Ponteguard. ") +
              QStringLiteral("\rLa Guida si trova in: \r") + where + QStringLiteral(" ");
    }
    if (!why.isEmpty()) {
        // The journal takes the same text, with its line breaks converted by displayLineBreaks and
        // trimmed.
        services.journal.record(text::displayLineBreaks(why).trimmed());
        services.messages.ShowMessage(MessageCall::notice(why));
    }
}

void MainEngine::ExitProcedure()
{
    if (hooks.disableKerchunkSection) {
        hooks.disableKerchunkSection();
    }
    requestRejoinTicking(false);
    Timer5.stop();
    QString why = QStringLiteral("uscita richiesta dall'utilizzatore");
    try {
        if (EchoL != nullptr) {
            state.ListenOnlyState = EchoL->GetListenOnly();
            if (state.ListenOnlyState == 1) {
                // Only a Listen Only state of 1 raises the question.
                const qint16 reply = services.messages.ShowMessage(MessageCall::question(
                    QStringLiteral("\r\nIl tuo Link Radio risulta in modalità Listen Only: ") +
                    QStringLiteral("\rripristinare il tuo Link togliendo il Listen Only ")));
                // Only a person's "Si" lifts it; a box closed by the program ending answers nothing.
                if (reply == replyYes && !m_ended) {
                    EchoL->SetListenOnly(false);
                    why += QStringLiteral(", Listen Only tolto");
                } else if (reply == replyNo) {
                    why += QStringLiteral(", Listen Only lasciato attivo");
                }
            }
        }
    } catch (const host::HostError& e) {
        // The node program no longer answers: there is nothing left to restore; leave anyway.
        why += QStringLiteral(" (EchoLink non risponde, errore %1)").arg(e.number());
    }
    endProgram(ProgramEnd::Normal, why, false);
}

void MainEngine::closeByProgram(const QString& why)
{
    if (m_ended) {
        return;
    }
    panel.announceEnding(why);
    endProgram(ProgramEnd::Normal, why, false);
}

void MainEngine::windowClosed()
{
    if (m_ended) {
        return;
    }
    if (m_hostLost) {
        // After a host loss there is nothing to ask the host: closing the window ends the program
        // as HostGone.
        endProgram(ProgramEnd::HostGone,
                   QStringLiteral("finestra chiusa dopo la perdita del software EchoLink"), false);
    } else {
        ExitProcedure();
    }
}

void MainEngine::endProgram(ProgramEnd reason, const QString& why, bool messageShown)
{
    if (m_ended) {
        return;
    }
    // An exit that showed nobody a message tells why on standard error as well.
    if (messageShown) {
        services.journal.record(exitLine(reason, why));
    } else {
        services.journal.recordAndPrint(exitLine(reason, why));
    }
    // m_ended is set before unload and the signal, so calls made by their receivers return early.
    m_ended = true;
    m_endReason = reason;
    unload();
    emit programEnded(static_cast<int>(reason));
}

void MainEngine::unload()
{
    if (m_unloaded) {
        return;
    }
    m_unloaded = true;
    Timer5.stop(); // each engine stops its own timers on programEnded
    // After unload, EchoL and SettingsWriter are not null if they were set before; they hold
    // ReleasedMainObject and ReleasedStationSettings.
    const bool hadHost = EchoL != nullptr;
    const bool hadSettings = SettingsWriter != nullptr;
    releaseHostObjects();
    if (hadHost) {
        EchoL = std::make_unique<host::ReleasedMainObject>();
    }
    if (hadSettings) {
        SettingsWriter = std::make_unique<host::ReleasedStationSettings>();
    }
}

void MainEngine::releaseHostObjects()
{
    if (EchoL != nullptr) {
        EchoL->setListener(nullptr);
        // Released objects are kept in the vectors and destroyed with the engine, not here.
        m_releasedMain.push_back(std::move(EchoL));
    }
    if (SettingsWriter != nullptr) {
        m_releasedSettings.push_back(std::move(SettingsWriter));
    }
}

template <typename F> void MainEngine::dispatch(const char* event, F&& deliver)
{
    if (m_ended) {
        return;
    }
    // The loop runs over a copy, so a handler added during delivery does not disturb it.
    const auto handlers = m_eventHandlers;
    for (host::HostEvents* handler : handlers) {
        // Once the program has ended or the host is lost, the remaining handlers get nothing.
        if (m_ended || m_hostLost) {
            return;
        }
        // A host call failing inside an event handler follows the program's error policy.
        guarded(QStringLiteral("EchoL_") + QString::fromLatin1(event), [&] { deliver(*handler); });
    }
}

void MainEngine::Closing()
{
    // A host closing counts as HostLoss::Closed, which never attempts recovery.
    HostLost(HostLoss::Closed);
}

void MainEngine::Disconnected(const std::string& sText)
{
    dispatch("Disconnected", [&](host::HostEvents& h) { h.Disconnected(sText); });
}

void MainEngine::Connected(const std::string& sCall, const std::string& sName, const std::string& sAddr)
{
    dispatch("Connected", [&](host::HostEvents& h) { h.Connected(sCall, sName, sAddr); });
}

void MainEngine::RX(bool on)
{
    dispatch("RX", [&](host::HostEvents& h) { h.RX(on); });
}

void MainEngine::PTT(bool on)
{
    dispatch("PTT", [&](host::HostEvents& h) { h.PTT(on); });
}

void MainEngine::TX(bool on)
{
    dispatch("TX", [&](host::HostEvents& h) { h.TX(on); });
}

void MainEngine::CarrierDetect(bool on)
{
    dispatch("CarrierDetect", [&](host::HostEvents& h) { h.CarrierDetect(on); });
}

void MainEngine::ChatTextReceived(const std::string& sText)
{
    dispatch("ChatTextReceived", [&](host::HostEvents& h) { h.ChatTextReceived(sText); });
}

} // namespace pg::core
