#include "core/Start.h"

#include "controls/ImageButton.h"
#include "controls/WindowPlacement.h"
#include "core/FileNotices.h"
#include "core/Journal.h"
#include "core/Logo.h"
#include "core/MessageService.h"
#include "core/OptionsFile.h"
#include "core/Scramble.h"
#include "core/SharedState.h"
#include "core/Timers.h"
#include "host/HostError.h"
#include "host/HostFactory.h"
#include "host/MainObject.h"
#include "text/TextRules.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace pg::core {

namespace {

const QString checkingLine = QStringLiteral("E' in corso il controllo della lista nodi per verficare ") +
                             QStringLiteral("la corretta presenza in memoria del software EchoLink... ");
const QString waitingLine =
    QStringLiteral("Software EchoLink attivo, in attesa della connessione al server generale EchoLink...");
const QString adviceLine = QStringLiteral("Se questa finestra dovesse rimanere aperta per più di un minuto, ") +
                           QStringLiteral("fare click sul pulsante Esci e controllare la corretta installazione ") +
                           QStringLiteral("e la connessione alla rete Internet del software principale EchoLink di QX1GG");

// HRESULTs read best in hexadecimal, as the node program's documentation writes them.
QString errorNumberText(std::int32_t number)
{
    return number < 0 ? QStringLiteral("0x") + QString::number(quint32(number), 16).toUpper() : QString::number(number);
}

QString optionsPath(const Services& services)
{
    return services.dataFile(QString::fromLatin1(OptionsFile::fileName));
}

} // namespace

Start::Start(Services& services, SharedState& state, QWidget* parent)
    : QDialog(parent), m_services(services), m_state(state)
{
    setObjectName(QStringLiteral("Start"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);

    setUpTimer(TimerAvvioSoft, QStringLiteral("TimerAvvioSoft"), timerAvvioSoftMs, true, services.clock);
    setUpTimer(TimerStart, QStringLiteral("TimerStart"), timerStartMs, false, services.clock);
    setUpTimer(TimerRit, QStringLiteral("TimerRit"), timerRitMs, true, services.clock);
    connect(&TimerAvvioSoft, &QTimer::timeout, this, &Start::TimerAvvioSoft_Timer);
    connect(&TimerStart, &QTimer::timeout, this, &Start::TimerStart_Timer);
    connect(&TimerRit, &QTimer::timeout, this, &Start::TimerRit_Timer);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 16, 20, 14);
    layout->setSpacing(8);

    for (std::size_t i = 0; i < LblInfoStart.size(); ++i) {
        LblInfoStart[i] = new QLabel;
        LblInfoStart[i]->setObjectName(QStringLiteral("LblInfoStart_%1").arg(i));
        LblInfoStart[i]->setWordWrap(true);
        LblInfoStart[i]->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    }
    LblInfoStart[0]->setFont(QFont(QStringLiteral("Arial"), 16, QFont::Bold));
    LblInfoStart[0]->setStyleSheet(QStringLiteral("color: rgb(0, 0, 160);"));
    LblInfoStart[1]->setFont(QFont(QStringLiteral("Arial"), 10, QFont::Normal, true));
    LblInfoStart[2]->setFont(QFont(QStringLiteral("Arial"), 10, QFont::Bold));
    LblInfoStart[3]->setFont(QFont(QStringLiteral("Arial"), 9));
    layout->addWidget(LblInfoStart[0]);
    layout->addWidget(LblInfoStart[1]);

    ShapeLogo = new QFrame;
    ShapeLogo->setObjectName(QStringLiteral("ShapeLogo"));
    ShapeLogo->setFrameShape(QFrame::Box);
    ShapeLogo->setLineWidth(2);
    ShapeLogo->setStyleSheet(QStringLiteral("#ShapeLogo { border: 2px solid rgb(0, 0, 160); border-radius: 8px; }"));
    auto* logoLayout = new QHBoxLayout(ShapeLogo);
    ImageLogo = new Logo;
    ImageLogo->setObjectName(QStringLiteral("ImageLogo"));
    ImageLogo->setFixedSize(130, 130);
    logoLayout->addWidget(ImageLogo);
    auto* logoRow = new QHBoxLayout;
    logoRow->addStretch(1);
    logoRow->addWidget(ShapeLogo);
    logoRow->addStretch(1);
    layout->addLayout(logoRow);

    LineSeparator = new QFrame;
    LineSeparator->setObjectName(QStringLiteral("LineSeparator"));
    LineSeparator->setFrameShape(QFrame::HLine);
    LineSeparator->setFrameShadow(QFrame::Sunken);
    layout->addWidget(LineSeparator);
    layout->addWidget(LblInfoStart[2]);
    layout->addWidget(LblInfoStart[3]);
    layout->addStretch(1);

    auto* bottom = new QHBoxLayout;
    CheckRidIcona = new QCheckBox(QStringLiteral("Riduci ad icona dopo 60 sec. dall'avvio"));
    CheckRidIcona->setObjectName(QStringLiteral("CheckRidIcona"));
    ImagePulsanteStart = new controls::ImageButton(QStringLiteral("Esci"));
    ImagePulsanteStart->setObjectName(QStringLiteral("ImagePulsanteStart"));
    ImagePulsanteStart->captionLabel()->setObjectName(QStringLiteral("LabelPulsanteStart"));
    ImagePulsanteStart->setToolTip(QStringLiteral(" Esci "));
    ImagePulsanteStart->setFixedSize(110, 38);
    connect(ImagePulsanteStart, &QAbstractButton::clicked, this, &Start::ImagePulsanteStart_Click);
    bottom->addWidget(CheckRidIcona);
    bottom->addStretch(1);
    bottom->addWidget(ImagePulsanteStart);
    layout->addLayout(bottom);

    setFixedSize(600, 380);
    Form_Load();
}

Start::~Start() = default;

void Start::Form_Load()
{
    controls::WindowPlacement::fitAndCentre(this);
    setWindowTitle(QStringLiteral("Avvio del Software"));
    m_state.ProgramTitle = programTitleText();
    m_state.CreditLine = creditLineText();
    LblInfoStart[0]->setText(m_state.ProgramTitle);
    LblInfoStart[1]->setText(m_state.CreditLine);
    LblInfoStart[2]->setText(checkingLine);
    LblInfoStart[3]->setText(adviceLine);
    LblInfoStart[2]->hide();
    LblInfoStart[3]->hide();
    LineSeparator->hide();
    ImageLogo->show();
    ShapeLogo->show();

    const QString notice = OptionsFile::read(optionsPath(m_services), m_state);
    if (!notice.isEmpty()) {
        fileNotice(m_services, notice, MessageCall::programTitle());
    }
    CheckRidIcona->setChecked(m_state.MinimiseAfterMinute == 1);
    TimerAvvioSoft.start();
}

void Start::TimerAvvioSoft_Timer()
{
    TimerAvvioSoft.stop();
    try {
        ImageLogo->hide();
        ShapeLogo->hide();
        LblInfoStart[2]->show();
        LblInfoStart[3]->show();
        LineSeparator->show();
        m_probeHost = m_services.host.createMainObject();
        TimerStart.start();
    } catch (const host::HostError& e) {
        m_services.journal.record(QStringLiteral("Avvio: errore %1 su TimerAvvioSoft_Timer").arg(e.number()));
        m_services.messages.ShowMessage(MessageCall::endingNotice(QStringLiteral("\r\nErrore interno codice") +
                                                                  text::numberInMessage(e.number()) +
                                                                  QStringLiteral(" su TimerAvvioSoft_Timer ")));
        m_state.QuitRequested = 1;
        closeWindow();
    }
}

void Start::TimerStart_Timer()
{
    try {
        if (m_probeHost == nullptr) {
            throw host::HostError(host::errnum::ObjectMissing, "no probe object");
        }
        const std::unique_ptr<host::NodeList> list = m_probeHost->GetNodeList();
        if (list == nullptr) {
            throw host::HostError(host::errnum::ObjectMissing, "no node list object");
        }
        for (int entry = 1; entry <= probedEntries; ++entry) {
            list->Item(entry);
        }
    } catch (const host::HostError& e) {
        const std::int32_t number = e.number();
        if (number == host::errnum::NotLoggedIn) {
            // Started together at boot, the node program takes a while to log in: keep probing.
            LblInfoStart[2]->setText(text::displayLineBreaks(QStringLiteral("\r\n") + waitingLine));
            if (!m_waitingForServer) {
                m_waitingForServer = true;
                m_services.journal.record(QStringLiteral("Avvio: ") + waitingLine);
            }
            return;
        }
        TimerStart.stop();
        TimerRit.stop();
        if (number == host::errnum::ObjectMissing) {
            // The list object is missing: the start goes on without the probe's verdict.
            m_services.journal.record(QStringLiteral("Avvio: lista nodi non disponibile (errore 91), si prosegue"));
            closeWindow();
        } else if (host::isHostGone(number)) {
            // This end shows no message: whoever started the program reads why on the console.
            m_services.journal.recordAndPrint(
                QStringLiteral("Avvio interrotto: il programma EchoLink non è attivo oppure non è "
                               "connesso al server EchoLink (errore %1 nel controllo della lista nodi).")
                    .arg(errorNumberText(number)));
            TerminateHostProcesses(m_services.system);
            m_state.QuitRequested = 1;
            closeWindow();
        } else {
            m_services.journal.recordAndPrint(
                QStringLiteral("Avvio interrotto: il controllo della lista nodi di EchoLink è fallito "
                               "con l'errore %1.")
                    .arg(errorNumberText(number)));
            m_state.QuitRequested = 1;
            closeWindow();
        }
        return;
    }
    TimerStart.stop();
    m_services.journal.record(QStringLiteral("Avvio: software EchoLink attivo e connesso al server generale EchoLink"));
    LblInfoStart[2]->setText(text::displayLineBreaks(
        QStringLiteral("\r\nSoftware EchoLink attivo e connesso al server generale EchoLink:")));
    LblInfoStart[3]->setText(QStringLiteral("Attendere qualche secondo per il corretto avvio di Ponteguard..."));
    TimerRit.start();
}

void Start::TimerRit_Timer()
{
    TimerRit.stop();
    m_state.MinimiseAfterMinute = CheckRidIcona->isChecked() ? 1 : 0;
    const QString error = OptionsFile::write(optionsPath(m_services), m_state);
    if (!error.isEmpty()) {
        reportFileError(error);
    }
    closeWindow();
}

void Start::ImagePulsanteStart_Click()
{
    if (!m_closing) {
        m_services.journal.record(QStringLiteral("Avvio: Esci premuto nella finestra di avvio"));
    }
    TimerAvvioSoft.stop();
    TimerStart.stop();
    TimerRit.stop();
    m_state.QuitRequested = 1;
    closeWindow();
}

void Start::reportFileError(const QString& error)
{
    // The options cannot be kept; the program still runs with the flags it has.
    const QString text = QStringLiteral("Impossibile leggere o scrivere il file delle opzioni ") +
                         optionsPath(m_services) + QStringLiteral(": \r") + error + QStringLiteral(" ");
    m_services.journal.record(text);
    m_services.messages.ShowMessage(MessageCall::programNotice(QStringLiteral("\r\n") + text));
}

void Start::closeWindow()
{
    m_closing = true;
    m_probeHost.reset();
    done(m_state.QuitRequested == 0 ? QDialog::Accepted : QDialog::Rejected);
}

void Start::reject()
{
    // Esc or the close box: the same as "Esci".
    if (!m_closing) {
        ImagePulsanteStart_Click();
    }
}

void Start::closeEvent(QCloseEvent* event)
{
    if (!m_closing) {
        event->ignore();
        ImagePulsanteStart_Click();
        return;
    }
    QDialog::closeEvent(event);
}

} // namespace pg::core
