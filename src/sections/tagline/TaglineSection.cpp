#include "sections/tagline/TaglineSection.h"

#include "controls/ImageButton.h"
#include "core/ChangeMarks.h"
#include "core/FileNotices.h"
#include "core/Journal.h"
#include "core/MainEngine.h"
#include "core/MessageService.h"
#include "core/ReplacedValues.h"
#include "core/SharedState.h"
#include "core/pages/TaglinePage.h"
#include "host/HostError.h"
#include "sections/tagline/StationName.h"
#include "sections/tagline/TaglineFile.h"
#include "sections/tagline/TaglineTexts.h"
#include "text/EightBitFile.h"
#include "text/TextRules.h"

#include <QLabel>
#include <QLineEdit>

namespace pg::tagline {

TaglineSection::TaglineSection(core::MainEngine& mainEngine, core::TaglinePage& page, QObject* parent)
    : QObject(parent), m_main(mainEngine), m_page(page), m_engine(mainEngine, m_state)
{
    mainEngine.hooks.enableSection[3] = [this] { return open(); };
    mainEngine.hooks.disableSection[3] = [this] { lock(); };
    // The Name stays as it is while the link sleeps.
    connect(&mainEngine, &core::MainEngine::switchOffStarted, this, [this] { m_main.TimerNP.stop(); });
    mainEngine.hooks.loadTaglineSettings = [this] { loadSettings(); };
    mainEngine.hooks.restoreSection[3] = [this](bool on) {
        ImagePulsanteName_Click(on ? buttonActivate : buttonDeactivate);
    };
    for (int index : {buttonSave, buttonActivate, buttonDeactivate}) {
        connect(m_page.ImagePulsanteName[std::size_t(index)], &QAbstractButton::clicked, this,
                [this, index] { ImagePulsanteName_Click(index); });
    }
    for (int line = 1; line <= lineCount; ++line) {
        connect(m_page.TxtLabelName[std::size_t(line)], &QLineEdit::textChanged, this,
                [this, line] { TxtLabelName_Change(line); });
    }
    connect(m_page.TxtMinName, &QLineEdit::textChanged, this, &TaglineSection::TxtMinName_Change);
}

bool TaglineSection::open()
{
    if (m_main.TimerNP.isActive()) {
        return false; // the Name cycling runs already: its count goes on
    }
    m_page.TxtMinName->setEnabled(true);
    for (int i = 1; i <= lineCount; ++i) {
        m_page.TxtLabelName[std::size_t(i)]->setEnabled(true);
    }
    m_page.ImagePulsanteName[0]->show();
    m_main.state.TaglineMinuteCount = 0;
    m_main.TimerNP.start();
    return true;
}

void TaglineSection::lock()
{
    m_page.TxtMinName->setEnabled(false);
    for (int i = 1; i <= lineCount; ++i) {
        m_page.TxtLabelName[std::size_t(i)]->setEnabled(false);
    }
    m_page.ImagePulsanteName[0]->hide();
    m_main.state.TaglineMinuteCount = 0;
    m_main.TimerNP.stop();
}

QString TaglineSection::filePath() const
{
    return m_main.services.dataFile(QString::fromLatin1(taglineFileName));
}

void TaglineSection::showNotice(const QString& text)
{
    m_main.services.messages.ShowMessage(core::MessageCall::notice(texts::body(text), texts::title()));
}

void TaglineSection::ImagePulsanteName_Click(int index)
{
    if (index == buttonActivate) {
        setSectionOn(true);
    } else if (index == buttonDeactivate) {
        setSectionOn(false);
    } else if (index == buttonSave) {
        save();
    }
}

void TaglineSection::setSectionOn(bool on)
{
    // The picture that stays shows first, so that the keyboard focus can pass to it.
    m_page.ImagePulsanteName[on ? buttonDeactivate : buttonActivate]->show();
    m_page.ImagePulsanteName[on ? buttonActivate : buttonDeactivate]->hide();
    for (int line = 1; line <= lineCount; ++line) {
        m_page.TxtLabelName[std::size_t(line)]->setEnabled(on);
    }
    for (QLabel* label : m_page.LabelName) {
        label->setEnabled(on);
    }
    m_page.ImagePulsanteName[buttonSave]->setVisible(on);
    m_page.TxtMinName->setEnabled(on);
    // Switching off keeps the Name applied last: nothing is put back on the station.
    m_main.state.TaglineActive = on ? 1 : 0;
    m_main.SaveOptions();
}

void TaglineSection::save()
{
    NameLines typed;
    for (int line = 1; line <= lineCount; ++line) {
        // Stored as the person sees it, so an accent typed as a separate mark survives the 8-bit file.
        typed[std::size_t(line - 1)] = composed(m_page.TxtLabelName[std::size_t(line)]->text());
    }
    const SaveVerdict verdict = checkSave(typed, m_page.TxtMinName->text());
    switch (verdict.kind) {
    case SaveVerdict::Kind::NoLine:
        showNotice(texts::noLine());
        return;
    case SaveVerdict::Kind::PeriodTooShort:
        m_page.TxtMinName->setText(texts::minimumPeriod());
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
        QLineEdit* input = m_page.TxtLabelName[std::size_t(line)];
        if (input->text() != typed[std::size_t(line - 1)]) {
            input->setText(typed[std::size_t(line - 1)]);
        }
    }
    m_state.TaglineLines = typed;
    m_state.TaglinePeriod = verdict.period;
    core::clearChangeMarks(&m_page, m_page.ImagePulsanteName[buttonSave]);
}

void TaglineSection::TxtLabelName_Change(int index)
{
    if (index >= 1 && index <= lineCount) {
        core::markChanged(m_page.TxtLabelName[std::size_t(index)], m_page.ImagePulsanteName[buttonSave]);
    }
}

void TaglineSection::TxtMinName_Change()
{
    core::markChanged(m_page.TxtMinName, m_page.ImagePulsanteName[buttonSave]);
}

void TaglineSection::showPeriod(const QString& text, qint16 period)
{
    QLineEdit* input = m_page.TxtMinName;
    if (text.size() <= input->maxLength()) {
        input->setText(text);
        return;
    }
    // Cut to the two digits a person types, a longer period from the file would show another
    // value, and the next save would store it: the input grows to show the period whole.
    const QString digits = text::numberAsText(period);
    const int extra = int(digits.size()) - input->maxLength();
    if (extra > 0) {
        input->setFixedWidth(input->minimumWidth() +
                             input->fontMetrics().horizontalAdvance(QString(extra, QLatin1Char('0'))));
        input->setMaxLength(int(digits.size()));
    }
    input->setText(digits);
}

void TaglineSection::loadSettings()
{
    for (int line = 1; line <= lineCount; ++line) {
        m_page.TxtLabelName[std::size_t(line)]->clear();
    }
    m_page.TxtMinName->clear();

    const TaglineFileRead read = readTaglineFile(filePath());
    switch (read.outcome) {
    case TaglineFileRead::Outcome::Read:
        core::journalReplacedValues(m_main.services.journal, QString::fromLatin1(taglineFileName),
                                    read.contents.replaced);
        showPeriod(read.contents.periodText, read.contents.period);
        m_state.TaglinePeriod = read.contents.period;
        for (qsizetype i = 0; i < read.contents.names.size(); ++i) {
            m_page.TxtLabelName[std::size_t(i + 1)]->setText(read.contents.names.at(i));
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
        m_page.TxtMinName->setText(text::numberAsText(defaultPeriod));
        m_state.TaglinePeriod = defaultPeriod;
        m_page.TxtLabelName[1]->setText(currentStationName(*m_main.EchoL));
        break;
    }
    }
    for (int line = 1; line <= lineCount; ++line) {
        m_state.TaglineLines[std::size_t(line - 1)] = m_page.TxtLabelName[std::size_t(line)]->text();
    }
    m_main.state.TaglineMinuteCount = 0;
    m_main.TimerNP.start();
}

} // namespace pg::tagline
