#include "sections/rejoin/RejoinState.h"

namespace pg::rejoin {

// Every write is signalled, the same value again too: before the start-up the page shows its
// design samples, which an empty value must replace. The page writes back only what differs.

QString RejoinState::input(int element) const
{
    return element == conferenceInput || element == minutesInput ? m_inputs[std::size_t(element)] : QString();
}

void RejoinState::setInput(int element, const QString& text)
{
    if (element != conferenceInput && element != minutesInput) {
        return;
    }
    m_inputs[std::size_t(element)] = text;
    emit inputChanged(element);
}

void RejoinState::setTwiceDailyChecked(bool checked)
{
    m_twiceDailyChecked = checked;
    emit twiceDailyCheckedChanged(checked);
}

void RejoinState::setErrorLine(const QString& text)
{
    m_errorLine = text;
    emit errorLineChanged();
}

void RejoinState::setSaveEnabled(bool enabled)
{
    m_saveEnabled = enabled;
    emit saveEnabledChanged(enabled);
}

} // namespace pg::rejoin
