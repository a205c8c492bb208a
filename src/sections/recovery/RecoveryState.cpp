/*
 * Setters for what the Riavvio page mirrors. Each one stores and signals only when the value
 * really differs, so writing back what the page already shows emits nothing.
 */
#include "sections/recovery/RecoveryState.h"

namespace pg::recovery {

void RecoveryState::setEnabledChecked(bool checked)
{
    if (m_enabledChecked != checked) {
        m_enabledChecked = checked;
        emit inputsChanged();
    }
}

void RecoveryState::setPathText(const QString& text)
{
    if (m_pathText != text) {
        m_pathText = text;
        emit inputsChanged();
    }
}

void RecoveryState::setLimitText(const QString& text)
{
    if (m_limitText != text) {
        m_limitText = text;
        emit inputsChanged();
    }
}

void RecoveryState::setErrorRestartChecked(bool checked)
{
    if (m_errorRestartChecked != checked) {
        m_errorRestartChecked = checked;
        emit inputsChanged();
    }
}

void RecoveryState::setPathCheck(const QString& text, bool fine)
{
    // The text and its flag are compared and stored together, so a change in either one alone
    // still gives a single pathCheckChanged.
    if (m_pathCheck != text || m_pathFine != fine) {
        m_pathCheck = text;
        m_pathFine = fine;
        emit pathCheckChanged();
    }
}

void RecoveryState::setStatus(const QString& text, bool alarm)
{
    if (m_status != text || m_statusAlarm != alarm) {
        m_status = text;
        m_statusAlarm = alarm;
        emit statusChanged();
    }
}

void RecoveryState::setRestarts(const QList<RestartRecord>& records)
{
    // Compared record by record with the defaulted operator==, so an equal list emits no
    // restartsChanged.
    if (m_restarts != records) {
        m_restarts = records;
        emit restartsChanged();
    }
}

} // namespace pg::recovery
