#include "sections/tagline/TaglineEngine.h"

#include "core/FileNotices.h"
#include "core/Journal.h"
#include "core/MainEngine.h"
#include "core/MessageService.h"
#include "core/ReplacedValues.h"
#include "core/SharedState.h"
#include "core/Timers.h"
#include "host/HostError.h"
#include "host/MainObject.h"
#include "sections/tagline/StationName.h"
#include "sections/tagline/TaglineFile.h"
#include "sections/tagline/TaglineState.h"
#include "sections/tagline/TaglineTexts.h"
#include "text/EightBitFile.h"
#include "text/TextRules.h"

namespace pg::tagline {

namespace {

constexpr int timerNPMs = 60000;
constexpr int page = 3;

} // namespace

TaglineEngine::TaglineEngine(core::MainEngine& mainEngine, TaglineState& state, QObject* parent)
    : QObject(parent), m_main(mainEngine), m_state(state)
{
    core::setUpTimer(TimerNP, QStringLiteral("TimerNP"), timerNPMs, false, mainEngine.services.clock);
    connect(&TimerNP, &QTimer::timeout, this, &TaglineEngine::TimerNP_Timer);
    mainEngine.hooks.enableSection[page] = [this] { return open(); };
    mainEngine.hooks.disableSection[page] = [this] { lock(); };
    // The Name stays as it is while the link sleeps, and changes again once the sequence is over
    // with the node program left open.
    connect(&mainEngine, &core::MainEngine::switchOffStarted, this, [this] { TimerNP.stop(); });
    connect(&mainEngine, &core::MainEngine::switchOffEnded, this, [this] { TimerNP.start(); });
    connect(&mainEngine, &core::MainEngine::hostLost, this, [this] { TimerNP.stop(); });
    connect(&mainEngine, &core::MainEngine::programEnded, this, [this] { TimerNP.stop(); });
    mainEngine.hooks.loadTaglineSettings = [this] { loadSettings(); };
    mainEngine.hooks.restoreSection[page] = [this](bool on) {
        ImagePulsanteName_Click(on ? buttonActivate : buttonDeactivate);
    };
}

bool TaglineEngine::open()
{
    if (TimerNP.isActive()) {
        return false; // the Name cycling runs already: its count goes on
    }
    m_state.setPeriodInputEnabled(true);
    m_state.setLineInputsEnabled(true);
    m_state.setSaveShown(true);
    m_main.state.TaglineMinuteCount = 0;
    TimerNP.start();
    return true;
}

void TaglineEngine::lock()
{
    m_state.setPeriodInputEnabled(false);
    m_state.setLineInputsEnabled(false);
    m_state.setSaveShown(false);
    m_main.state.TaglineMinuteCount = 0;
    TimerNP.stop();
}

QString TaglineEngine::filePath() const
{
    return m_main.services.dataFile(QString::fromLatin1(taglineFileName));
}

void TaglineEngine::showNotice(const QString& text)
{
    m_main.services.messages.ShowMessage(core::MessageCall::notice(texts::body(text), texts::title()));
}

void TaglineEngine::ImagePulsanteName_Click(int index)
{
    if (index == buttonActivate) {
        setSectionOn(true);
    } else if (index == buttonDeactivate) {
        setSectionOn(false);
    } else if (index == buttonSave) {
        save();
    }
}

void TaglineEngine::lineEdited(int line, const QString& text)
{
    m_state.setLineText(line, text);
}

void TaglineEngine::periodEdited(const QString& text)
{
    m_state.setPeriodText(text);
}

void TaglineEngine::setSectionOn(bool on)
{
    m_state.setSwitchOn(on);
    m_state.setLineInputsEnabled(on);
    m_state.setCaptionsEnabled(on);
    m_state.setSaveShown(on);
    m_state.setPeriodInputEnabled(on);
    // Switching off keeps the Name applied last: nothing is put back on the station.
    m_main.state.TaglineActive = on ? 1 : 0;
    m_main.SaveOptions();
}

void TaglineEngine::save()
{
    NameLines typed;
    for (int line = 1; line <= lineCount; ++line) {
        // Stored as the person sees it, so an accent typed as a separate mark survives the 8-bit file.
        typed[std::size_t(line - 1)] = composed(m_state.lineText(line));
    }
    const SaveVerdict verdict = checkSave(typed, m_state.periodText());
    switch (verdict.kind) {
    case SaveVerdict::Kind::NoLine:
        showNotice(texts::noLine());
        return;
    case SaveVerdict::Kind::PeriodTooShort:
        m_state.setPeriodText(texts::minimumPeriod());
        showNotice(texts::periodTooShort());
        return;
    case SaveVerdict::Kind::RefusedCharacter:
        showNotice(texts::refusedCharacter(verdict.line) +
                   texts::refusedCharacters(text::namedCharacters(verdict.refused)));
        return;
    case SaveVerdict::Kind::Accepted:
        break;
    }
    // The file first: when it cannot be written the marks stay and the values in use do not change.
    const QString error = text::writeLinesAtomically(filePath(), composeTaglineFile(verdict.period, typed));
    if (!error.isEmpty()) {
        m_main.services.journal.record(texts::cannotSave() + error);
        showNotice(texts::cannotSave() + error);
        return;
    }
    for (int line = 1; line <= lineCount; ++line) {
        m_state.setLineText(line, typed[std::size_t(line - 1)]);
    }
    m_state.TaglineLines = typed;
    m_state.TaglinePeriod = verdict.period;
    m_state.markSaved();
}

void TaglineEngine::showPeriod(const QString& text, qint16 period)
{
    if (text.size() <= m_state.periodLength()) {
        m_state.setPeriodText(text);
        return;
    }
    // Cut to the two digits a person types, a longer period from the file would show another
    // value, and the next save would store it: the input grows to hold the period whole.
    const QString digits = text::numberAsText(period);
    if (digits.size() > m_state.periodLength()) {
        m_state.setPeriodLength(int(digits.size()));
    }
    m_state.setPeriodText(digits);
}

void TaglineEngine::loadSettings()
{
    for (int line = 1; line <= lineCount; ++line) {
        m_state.setLineText(line, QString());
    }
    m_state.setPeriodText(QString());

    const TaglineFileRead read = readTaglineFile(filePath());
    switch (read.outcome) {
    case TaglineFileRead::Outcome::Read:
        core::journalReplacedValues(m_main.services.journal, QString::fromLatin1(taglineFileName),
                                    read.contents.replaced);
        showPeriod(read.contents.periodText, read.contents.period);
        m_state.TaglinePeriod = read.contents.period;
        for (qsizetype i = 0; i < read.contents.names.size(); ++i) {
            m_state.setLineText(int(i + 1), read.contents.names.at(i));
        }
        break;
    case TaglineFileRead::Outcome::Empty:
    case TaglineFileRead::Outcome::TooManyNames:
    case TaglineFileRead::Outcome::Damaged:
    case TaglineFileRead::Outcome::Unreadable: {
        const auto defaults = [this] { return defaultTaglineFile(currentStationName(*m_main.EchoL)); };
        if (read.outcome == TaglineFileRead::Outcome::Unreadable) {
            // Left as it is: a file that cannot be read is not replaced by the defaults.
            core::fileNotice(m_main.services, core::unreadableFileNotice(filePath(), read.error),
                             texts::title());
        } else if (read.outcome == TaglineFileRead::Outcome::Empty) {
            const QString error = text::writeLinesAtomically(filePath(), defaults());
            if (!error.isEmpty()) {
                core::fileNotice(m_main.services, core::unwritableFileNotice(filePath(), error),
                                 texts::title());
            }
        } else {
            core::fileNotice(m_main.services, core::replaceDamagedFile(filePath(), defaults()),
                             texts::title());
        }
        m_state.setPeriodText(text::numberAsText(defaultPeriod));
        m_state.TaglinePeriod = defaultPeriod;
        m_state.setLineText(1, currentStationName(*m_main.EchoL));
        break;
    }
    }
    for (int line = 1; line <= lineCount; ++line) {
        m_state.TaglineLines[std::size_t(line - 1)] = m_state.lineText(line);
    }
    m_main.state.TaglineMinuteCount = 0;
    TimerNP.start();
}

void TaglineEngine::TimerNP_Timer()
{
    m_main.guarded(QStringLiteral("TimerNP_Timer"), [this] {
        try {
            tick();
        } catch (const host::HostError& e) {
            // Not logged in passes: the next tick tries again.
            if (e.number() != host::errnum::NotLoggedIn) {
                TimerNP.stop();
            }
            throw;
        } catch (...) {
            // Stopped before the error is shown, so no further tick runs behind the message.
            TimerNP.stop();
            throw;
        }
    });
}

void TaglineEngine::tick()
{
    core::SharedState& shared = m_main.state;
    if (shared.SectionsEnabled == 0 || shared.TaglineActive == 0) {
        return;
    }
    ++shared.TaglineMinuteCount;
    const QString before = showCurrentName();
    if (shared.TaglineMinuteCount < m_state.TaglinePeriod) {
        return;
    }
    shared.TaglineMinuteCount = 0;
    const std::optional<int> next = nextLinePosition(m_state.TaglineLines, m_state.TaglineIndex);
    if (!next.has_value()) {
        return;
    }
    m_state.TaglineIndex = qint16(*next);
    if (m_main.SettingsWriter == nullptr) {
        throw host::HostError(host::errnum::ObjectMissing, "no settings writer");
    }
    const QString name = m_state.TaglineLines[std::size_t(*next - 1)];
    m_main.SettingsWriter->SetName(name.toStdString());
    m_main.SettingsWriter->CommitSettings(true);
    // A line the station already has (a single line, or the same line twice) changes nothing.
    const QString after = showCurrentName();
    if (after != before) {
        m_main.services.journal.record(QStringLiteral("Tagline: Name cambiato in \"") + after +
                                       QStringLiteral("\""));
    }
}

QString TaglineEngine::showCurrentName()
{
    if (m_main.EchoL == nullptr) {
        throw host::HostError(host::errnum::ObjectMissing, "no main object");
    }
    const QString name = currentStationName(*m_main.EchoL);
    m_main.panel.setStation(1, name);
    return name;
}

} // namespace pg::tagline
