#pragma once

#include "sections/recovery/RecoverySettings.h"

#include <QList>
#include <QObject>
#include <QString>

namespace pg::recovery {

// What the Riavvio page shows: the inputs as they stand, the path's check, the section's status
// and the last restarts. The page mirrors it and hands back what a person types and ticks; the
// section decides on it alone.
class RecoveryState : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // The settings in use: set by the loading and by each successful save.
    RecoverySettings settings;

    bool enabledChecked() const { return m_enabledChecked; }
    void setEnabledChecked(bool checked);
    QString pathText() const { return m_pathText; }
    void setPathText(const QString& text);
    QString limitText() const { return m_limitText; }
    void setLimitText(const QString& text);
    bool errorRestartChecked() const { return m_errorRestartChecked; }
    void setErrorRestartChecked(bool checked);

    // The line under the path: what its check found; `fine` false shows it as a fault.
    QString pathCheck() const { return m_pathCheck; }
    bool pathFine() const { return m_pathFine; }
    void setPathCheck(const QString& text, bool fine);
    // What recovery does now; `alarm` shows it in red.
    QString status() const { return m_status; }
    bool statusAlarm() const { return m_statusAlarm; }
    void setStatus(const QString& text, bool alarm = false);

    const QList<RestartRecord>& restarts() const { return m_restarts; }
    void setRestarts(const QList<RestartRecord>& records);

    // The inputs' values were stored: none is an unsaved change any more.
    void markSaved() { emit saved(); }

signals:
    void inputsChanged();
    void pathCheckChanged();
    void statusChanged();
    void restartsChanged();
    void saved();

private:
    bool m_enabledChecked = false;
    QString m_pathText;
    QString m_limitText;
    bool m_errorRestartChecked = true;
    QString m_pathCheck;
    bool m_pathFine = true;
    QString m_status;
    bool m_statusAlarm = false;
    QList<RestartRecord> m_restarts;
};

} // namespace pg::recovery
