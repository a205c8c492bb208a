/*
 * Runs the start-up sequence on three timers. begin() loads the options and starts TimerAvvioSoft.
 * Its tick creates a probe object of the node program and starts TimerStart, which probes the node
 * list on every tick until it succeeds or fails for good. Success starts TimerRit, whose tick
 * saves the options and finishes. Every path ends in finish(), which drops m_probeHost, sets
 * m_closing and emits finished. QuitRequested in the shared state carries the verdict: "Esci" and
 * every failure except a missing list set it to 1.
 */
#include "core/StartEngine.h"

#include "core/FileNotices.h"
#include "core/Journal.h"
#include "core/MessageService.h"
#include "core/OptionsFile.h"
#include "core/Scramble.h"
#include "core/SharedState.h"
#include "core/Timers.h"
#include "host/HostError.h"
#include "host/HostFactory.h"
#include "host/MainObject.h"
#include "text/TextRules.h"

#include <QEventLoop>

namespace pg::core {

namespace {

const QString checkingLine = QStringLiteral("E' in corso il controllo della lista nodi per verficare ") +
                             QStringLiteral("la corretta presenza in memoria del software EchoLink... ");
const QString waitingLine =
    QStringLiteral("Software EchoLink attivo, in attesa della connessione al server generale EchoLink...");
const QString startingLine =
    QStringLiteral("Software EchoLink non attivo: avviato da Ponteguard, in attesa che sia pronto...");
const QString adviceLine =
    QStringLiteral("Se questa finestra dovesse rimanere aperta per più di un minuto, ") +
    QStringLiteral("fare click sul pulsante Esci e controllare la corretta installazione ") +
    QStringLiteral("e la connessione alla rete Internet del software principale EchoLink di QX1GG");

// HRESULTs read best in hexadecimal, as the node program's documentation writes them.
QString errorNumberText(std::int32_t number)
{
    // A negative number is shown as its unsigned 32-bit pattern: -1 gives 0xFFFFFFFF, while 5
    // stays "5".
    return number < 0 ? QStringLiteral("0x") + QString::number(quint32(number), 16).toUpper()
                      : QString::number(number);
}

QString optionsPath(const Services& services)
{
    return services.dataFile(QString::fromLatin1(OptionsFile::fileName));
}

} // namespace

StartEngine::StartEngine(Services& services, SharedState& state, QObject* parent)
    : QObject(parent), m_services(services), m_state(state)
{
    setObjectName(QStringLiteral("StartEngine"));
    setUpTimer(TimerAvvioSoft, QStringLiteral("TimerAvvioSoft"), timerAvvioSoftMs, true, services.clock);
    setUpTimer(TimerStart, QStringLiteral("TimerStart"), timerStartMs, false, services.clock);
    setUpTimer(TimerRit, QStringLiteral("TimerRit"), timerRitMs, true, services.clock);
    connect(&TimerAvvioSoft, &QTimer::timeout, this, &StartEngine::TimerAvvioSoft_Timer);
    connect(&TimerStart, &QTimer::timeout, this, &StartEngine::TimerStart_Timer);
    connect(&TimerRit, &QTimer::timeout, this, &StartEngine::TimerRit_Timer);
}

StartEngine::~StartEngine() = default;

void StartEngine::begin()
{
    m_state.ProgramTitle = programTitleText();
    m_state.CreditLine = creditLineText();
    m_screen.infoText = {m_state.ProgramTitle, m_state.CreditLine, checkingLine, adviceLine};
    // Only the title and credit show at first, with the logo. showProbePhase swaps the logo for
    // the lower two lines.
    m_screen.infoShown[2] = false;
    m_screen.infoShown[3] = false;
    m_screen.separatorShown = false;
    m_screen.logoShown = true;
    emit screenChanged();

    const QString notice = OptionsFile::read(optionsPath(m_services), m_state);
    if (!notice.isEmpty()) {
        // A problem with the options file is reported, but the start-up still goes on.
        fileNotice(m_services, notice, MessageCall::programTitle());
    }
    // Emits minimiseChoiceChanged only when the file's flag differs from the current choice.
    setMinimiseChoice(m_state.MinimiseAfterMinute == 1);
    TimerAvvioSoft.start();
}

void StartEngine::runToEnd()
{
    QEventLoop loop;
    connect(this, &StartEngine::finished, &loop, &QEventLoop::quit);
    begin();
    // If finished was already emitted inside begin(), the loop would never see it and exec() would
    // never return.
    if (!m_closing) {
        loop.exec();
    }
}

bool StartEngine::goesOn() const
{
    return m_state.QuitRequested == 0;
}

void StartEngine::setMinimiseChoice(bool minimise)
{
    if (m_minimiseChoice == minimise) {
        return;
    }
    m_minimiseChoice = minimise;
    emit minimiseChoiceChanged(minimise);
}

void StartEngine::showProbePhase()
{
    m_screen.logoShown = false;
    m_screen.infoShown[2] = true;
    m_screen.infoShown[3] = true;
    m_screen.separatorShown = true;
    emit screenChanged();
}

void StartEngine::setInfoText(int line, const QString& text)
{
    // line indexes the four-element screen and must be 0 to 3.
    m_screen.infoText[std::size_t(line)] = text;
    emit screenChanged();
}

void StartEngine::TimerAvvioSoft_Timer()
{
    // Stopped first, so this step runs only once.
    TimerAvvioSoft.stop();
    try {
        showProbePhase();
        // May throw HostError. The catch then ends the program with an ending notice.
        m_probeHost = m_services.host.createMainObject();
        TimerStart.start();
    } catch (const host::HostError& e) {
        m_services.journal.record(QStringLiteral("Avvio: errore %1 su TimerAvvioSoft_Timer").arg(e.number()));
        m_services.messages.ShowMessage(MessageCall::endingNotice(
            QStringLiteral("\r\nErrore interno codice") + text::numberInMessage(e.number()) +
            QStringLiteral(" su TimerAvvioSoft_Timer ")));
        m_state.QuitRequested = 1;
        finish();
    }
}

void StartEngine::TimerStart_Timer()
{
    try {
        // A missing object is thrown so that it takes the same handling as a failed call.
        if (m_probeHost == nullptr) {
            throw host::HostError(host::errnum::ObjectMissing, "no probe object");
        }
        const std::unique_ptr<host::NodeList> list = m_probeHost->GetNodeList();
        if (list == nullptr) {
            throw host::HostError(host::errnum::ObjectMissing, "no node list object");
        }
        // The items read are discarded. Only whether reading entries 1 to probedEntries throws
        // matters.
        for (int entry = 1; entry <= probedEntries; ++entry) {
            list->Item(entry);
        }
    } catch (const host::HostError& e) {
        const std::int32_t number = e.number();
        if (number == host::errnum::NotLoggedIn) {
            // Started together at boot, the node program takes a while to log in: keep probing.
            setInfoText(2, text::displayLineBreaks(QStringLiteral("\r\n") + waitingLine));
            // The screen is updated on every tick, but the journal gets the line only once.
            if (!m_waitingForServer) {
                m_waitingForServer = true;
                m_services.journal.record(QStringLiteral("Avvio: ") + waitingLine);
            }
            return;
        }
        // startAbsentHost is optional. Without it, or when it returns false, a host that has gone
        // is a final failure below.
        if (host::isHostGone(number) && startAbsentHost && startAbsentHost()) {
            setInfoText(2, text::displayLineBreaks(QStringLiteral("\r\n") + startingLine));
            if (!m_waitingForHost) {
                m_waitingForHost = true;
                m_services.journal.record(QStringLiteral("Avvio: ") + startingLine);
            }
            // An object of a process that has gone stays dead: the next probe asks the new one.
            try {
                m_probeHost = m_services.host.createMainObject();
            } catch (const host::HostError&) {
                m_probeHost.reset();
            }
            return;
        }
        // Both timers stop, so no further probe or save tick can follow a final verdict.
        TimerStart.stop();
        TimerRit.stop();
        // QuitRequested is not set on this path, so the start goes on.
        if (number == host::errnum::ObjectMissing) {
            // The list object is missing: the start goes on without the probe's verdict.
            m_services.journal.record(
                QStringLiteral("Avvio: lista nodi non disponibile (errore 91), si prosegue"));
            finish();
        } else if (host::isHostGone(number)) {
            // This end shows no message: whoever started the program reads why on the console.
            m_services.journal.recordAndPrint(
                QStringLiteral("Avvio interrotto: il programma EchoLink non è attivo oppure non è "
                               "connesso al server EchoLink (errore %1 nel controllo della lista nodi).")
                    .arg(errorNumberText(number)));
            // Any processes still left of the node program are ended before quitting.
            TerminateHostProcesses(m_services.system);
            m_state.QuitRequested = 1;
            finish();
        } else {
            m_services.journal.recordAndPrint(
                QStringLiteral("Avvio interrotto: il controllo della lista nodi di EchoLink è fallito "
                               "con l'errore %1.")
                    .arg(errorNumberText(number)));
            m_state.QuitRequested = 1;
            finish();
        }
        return;
    }
    // Success: the probing stops, and TimerRit gives the delay before finish.
    TimerStart.stop();
    m_services.journal.record(
        QStringLiteral("Avvio: software EchoLink attivo e connesso al server generale EchoLink"));
    m_screen.infoText[2] = text::displayLineBreaks(
        QStringLiteral("\r\nSoftware EchoLink attivo e connesso al server generale EchoLink:"));
    m_screen.infoText[3] = QStringLiteral("Attendere qualche secondo per il corretto avvio di Ponteguard...");
    emit screenChanged();
    TimerRit.start();
}

void StartEngine::TimerRit_Timer()
{
    TimerRit.stop();
    // The check box's choice is saved as the fourth line of the options file.
    m_state.MinimiseAfterMinute = m_minimiseChoice ? 1 : 0;
    const QString error = OptionsFile::write(optionsPath(m_services), m_state);
    if (!error.isEmpty()) {
        // A save failure is reported, but finish() still follows, with QuitRequested unchanged.
        reportFileError(error);
    }
    finish();
}

void StartEngine::ImagePulsanteStart_Click()
{
    // After finish, a later click, for example from closeEvent, is no longer journalled.
    if (!m_closing) {
        m_services.journal.record(QStringLiteral("Avvio: Esci premuto nella finestra di avvio"));
    }
    TimerAvvioSoft.stop();
    TimerStart.stop();
    TimerRit.stop();
    // Set even after a successful probe, so "Esci" always quits.
    m_state.QuitRequested = 1;
    finish();
}

void StartEngine::reportFileError(const QString& error)
{
    // The options cannot be kept; the program still runs with the flags it has.
    const QString text = QStringLiteral("Impossibile leggere o scrivere il file delle opzioni ") +
                         optionsPath(m_services) + QStringLiteral(": \r") + error + QStringLiteral(" ");
    m_services.journal.record(text);
    // A programNotice, so the box closes itself if nobody is at the PC.
    m_services.messages.ShowMessage(MessageCall::programNotice(QStringLiteral("\r\n") + text));
}

void StartEngine::finish()
{
    // Set before the signal, so handlers and runToEnd see the engine as closing.
    m_closing = true;
    // The node program's object is released before the window reacts to finished.
    m_probeHost.reset();
    emit finished();
}

} // namespace pg::core
