#include "sections/rejoin/RejoinSection.h"

#include "controls/ImageButton.h"
#include "core/ChangeMarks.h"
#include "core/FileNotices.h"
#include "core/Journal.h"
#include "core/MainEngine.h"
#include "core/MessageService.h"
#include "core/ReplacedValues.h"
#include "core/SharedState.h"
#include "core/pages/PageParts.h"
#include "core/pages/RejoinPage.h"
#include "host/HostError.h"
#include "host/MainObject.h"
#include "sections/rejoin/RejoinSaveCheck.h"
#include "sections/rejoin/RejoinTexts.h"
#include "text/EightBitFile.h"
#include "text/TextRules.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

namespace pg::rejoin {

namespace {
// The file has three lines; a damaged one is read only this far, so that it cannot fill memory.
constexpr int maxFileLines = 3 * 1000;
constexpr int maxLineLength = 256;
} // namespace

RejoinSection::RejoinSection(core::MainEngine& mainEngine, core::RejoinPage& page, QObject* parent)
    : QObject(parent), m_main(mainEngine), m_page(page), m_engine(mainEngine, page)
{
    mainEngine.hooks.loadRejoinSettings = [this] { loadSettings(); };
    for (QLineEdit* input : page.TextNomeConf) {
        m_upperCase.watch(input);
        connect(input, &QLineEdit::textChanged, this,
                [this, input] { core::markChanged(input, m_page.ImagePulsanteRec); });
    }
    connect(page.ImagePulsanteRec, &QAbstractButton::clicked, this, &RejoinSection::ImagePulsanteRec_Click);
    // The link's status lines live on this page, whoever writes them.
    connect(&mainEngine.panel, &core::MainState::statusChanged, this,
            [this](core::MainState::StatusLine line) {
                const int label = line == core::MainState::StatusLine::Link        ? 4
                                  : line == core::MainState::StatusLine::NextCheck ? 6
                                                                                   : 7;
                QLabel* status = m_page.LabelRec[std::size_t(label)];
                const QColor colour = m_main.panel.statusColour(line);
                if (colour.isValid() && status->palette().color(QPalette::Active, QPalette::WindowText) != colour) {
                    core::pageparts::setTextColor(status, colour);
                }
                status->setText(m_main.panel.status(line));
            });
    // While the link sleeps the Rejoin checks pause and their settings cannot be saved.
    connect(&mainEngine, &core::MainEngine::switchOffStarted, this, [this] {
        m_main.TimerRec.stop();
        m_page.ImagePulsanteRec->setEnabled(false);
    });
    connect(&mainEngine, &core::MainEngine::reactivated, this,
            [this] { m_page.ImagePulsanteRec->setEnabled(true); });
}

QString RejoinSection::filePath() const
{
    return m_main.services.dataFile(QString::fromLatin1(rejoinFileName));
}

QString RejoinSection::writeFile(const RejoinSettings& settings) const
{
    return text::writeLinesAtomically(filePath(), rejoinFileLines(settings));
}

void RejoinSection::showMessage(const QString& body)
{
    m_main.services.messages.ShowMessage(core::MessageCall::notice(body, texts::sectionTitle));
}

void RejoinSection::loadSettings()
{
    core::SharedState& s = m_main.state;
    core::RejoinPage& page = m_page;
    page.TextNomeConf[0]->clear();
    page.TextNomeConf[1]->clear();

    const RejoinSettings initial{QString(), s.RejoinPeriod, s.TwiceDailyDisconnect};
    text::removeInterruptedSaves(filePath());
    const text::ReadResult read = text::readLines(filePath(), maxFileLines, maxLineLength);
    RejoinSettings settings;
    if (!read.error.isEmpty()) {
        // Unreadable: the file is left as it is, for the user to mend; the engine runs on the defaults.
        settings = normaliseRejoinFile({}, initial, s.StationCallsign);
        core::fileNotice(m_main.services, core::unreadableFileNotice(filePath(), read.error),
                         texts::sectionTitle);
    } else if (read.damaged() || read.moreLines) {
        // Normalising would keep a cut or binary name: the file is set aside whole instead.
        settings = normaliseRejoinFile({}, initial, s.StationCallsign);
        core::fileNotice(m_main.services, core::replaceDamagedFile(filePath(), rejoinFileLines(settings)),
                         texts::sectionTitle);
    } else {
        // A missing or empty file gives no lines, hence the defaults.
        QList<core::ReplacedValue> replaced;
        settings = normaliseRejoinFile(read.lines, initial, s.StationCallsign, &replaced);
        core::journalReplacedValues(m_main.services.journal, QString::fromLatin1(rejoinFileName), replaced);
        const QString error = writeFile(settings);
        if (!error.isEmpty()) {
            core::fileNotice(m_main.services, core::unwritableFileNotice(filePath(), error),
                             texts::sectionTitle);
        }
    }

    page.TextNomeConf[0]->setText(settings.conference);
    page.TextNomeConf[1]->setText(text::numberAsText(settings.period));
    page.CheckDiscRec->setChecked(settings.twiceDailyDisconnect == 1);
    s.RejoinConference = settings.conference;
    s.RejoinPeriod = settings.period;
    s.TwiceDailyDisconnect = settings.twiceDailyDisconnect;

    // Host errors here belong to the start-up's own error handling.
    m_engine.showConferenceStatus(m_main.EchoL->IsConnectedTo(s.RejoinConference.toStdString()) != 0);
    page.Label1[2]->clear();
    m_engine.showCountdown();

    s.RejoinRunning = 1;
    s.RejoinMinuteCount = 1;
    m_main.TimerRec.start();
    m_engine.TimerRec_Timer();
}

void RejoinSection::restorePeriod(qint16 old)
{
    m_page.TextNomeConf[1]->setText(text::numberAsText(old));
    m_main.state.RejoinPeriod = old;
}

void RejoinSection::ImagePulsanteRec_Click()
{
    core::RejoinPage& page = m_page;
    const qint16 old = m_main.state.RejoinPeriod;
    // Written in the 8-bit code page, such a character would come back as another after a restart.
    const QStringList refused = text::charactersNotInWindows1252(page.TextNomeConf[0]->text());
    if (!refused.isEmpty()) {
        showMessage(texts::refusedConferenceCharacters(text::namedCharacters(refused)));
        return;
    }
    const SaveCheck check =
        checkSave(page.TextNomeConf[0]->text(), page.TextNomeConf[1]->text(), m_main.state.StationCallsign);
    if (check.outcome == SaveCheck::Outcome::MissingConference) {
        showMessage(texts::missingConference);
        return;
    }
    if (check.showCapped) {
        page.TextNomeConf[1]->setText(text::numberAsText(check.period));
    }
    if (check.outcome == SaveCheck::Outcome::InvalidPeriod) {
        showMessage(texts::invalidPeriod);
        restorePeriod(old);
        return;
    }
    if (check.outcome == SaveCheck::Outcome::AskShortPeriod) {
        const qint16 reply = m_main.services.messages.ShowMessage(
            core::MessageCall::question(texts::shortPeriodQuestion, texts::sectionTitle));
        if (reply != core::replyYes) {
            restorePeriod(old);
            return;
        }
    }
    // The period takes effect only now: no tick acts on one that is still being asked about.
    store(check.period);
}

void RejoinSection::store(qint16 period)
{
    core::SharedState& s = m_main.state;
    core::RejoinPage& page = m_page;
    const RejoinSettings settings{conferenceName(page.TextNomeConf[0]->text()), period,
                                  qint16(page.CheckDiscRec->isChecked() ? 1 : 0)};
    const QString error = writeFile(settings);
    if (!error.isEmpty()) {
        // The old file stays whole and the settings in force stay as they were; the inputs keep
        // their marks, as the values on the page are still unsaved.
        m_main.services.journal.record(texts::saveFileError(error).trimmed());
        showMessage(texts::saveFileError(error));
        return;
    }
    if (page.TextNomeConf[0]->text() != settings.conference) {
        page.TextNomeConf[0]->setText(settings.conference);
    }
    core::clearChangeMarks(&page, page.ImagePulsanteRec);
    s.RejoinPeriod = settings.period;
    s.TwiceDailyDisconnect = settings.twiceDailyDisconnect;
    s.RejoinConference = settings.conference;
    try {
        m_engine.showConferenceStatus(m_main.EchoL->IsConnectedTo(s.RejoinConference.toStdString()) != 0);
    } catch (const host::HostError& e) {
        if (host::isHostGone(e.number())) {
            m_main.HostLost();
            return;
        }
        if (e.number() == host::errnum::NotLoggedIn) {
            m_main.reportNotLoggedIn(QStringLiteral("Salva"));
        } else {
            showMessage(texts::saveHostError(e.number()));
        }
    }
    s.RejoinMinuteCount = 0;
    m_main.panel.setStatus(core::MainState::StatusLine::NextCheck, texts::countdownAfterSave(s.RejoinPeriod));
}

} // namespace pg::rejoin
