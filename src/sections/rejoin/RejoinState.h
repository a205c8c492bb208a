#pragma once

#include <QObject>
#include <QString>
#include <array>

namespace pg::rejoin {

// What the Rejoin page shows of the section besides the link's status lines, which live on
// MainState because the link monitor and the Sleep sequence write them too: the inputs as they
// stand (typed or written by the section), the twice-daily box, the error line and whether
// "Salva" can be used. The section decides from these, never from a widget; the page mirrors
// them and hands back what a person types. Each change is signalled.
class RejoinState : public QObject
{
    Q_OBJECT
public:
    // Elements of TextNomeConf.
    static constexpr int conferenceInput = 0;
    static constexpr int minutesInput = 1;

    explicit RejoinState(QObject* parent = nullptr) : QObject(parent) {}

    QString input(int element) const;
    void setInput(int element, const QString& text);
    // CheckDiscRec: taken only by the save.
    bool twiceDailyChecked() const { return m_twiceDailyChecked; }
    void setTwiceDailyChecked(bool checked);
    // Label1 2.
    QString errorLine() const { return m_errorLine; }
    void setErrorLine(const QString& text);
    // ImagePulsanteRec: off while the link sleeps.
    bool saveEnabled() const { return m_saveEnabled; }
    void setSaveEnabled(bool enabled);

signals:
    void inputChanged(int element);
    void twiceDailyCheckedChanged(bool checked);
    void errorLineChanged();
    void saveEnabledChanged(bool enabled);

private:
    std::array<QString, 2> m_inputs;
    bool m_twiceDailyChecked = false;
    QString m_errorLine;
    bool m_saveEnabled = true;
};

} // namespace pg::rejoin
