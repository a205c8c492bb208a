#pragma once

#include "core/Services.h"

#include <QDialog>
#include <QTimer>
#include <array>
#include <memory>

class QCheckBox;
class QFrame;
class QLabel;

namespace pg::host {
class MainObject;
}
namespace pg::controls {
class ImageButton;
}

namespace pg::core {

struct SharedState;
class Logo;

// "Avvio del Software": shows the title, makes sure the node program runs and is logged in, and
// loads and saves opz.dat. When it closes, QuitRequested tells whether the program goes on (0).
class Start : public QDialog
{
    Q_OBJECT
public:
    Start(Services& services, SharedState& state, QWidget* parent = nullptr);
    ~Start() override;

    void TimerAvvioSoft_Timer();
    void TimerStart_Timer();
    void TimerRit_Timer();
    void ImagePulsanteStart_Click();

    QTimer TimerAvvioSoft;
    QTimer TimerStart;
    QTimer TimerRit;

    std::array<QLabel*, 4> LblInfoStart{};
    QCheckBox* CheckRidIcona = nullptr;
    controls::ImageButton* ImagePulsanteStart = nullptr;
    Logo* ImageLogo = nullptr;
    QFrame* ShapeLogo = nullptr;
    QFrame* LineSeparator = nullptr;

    bool hasProbeHost() const { return m_probeHost != nullptr; }

    static constexpr int timerAvvioSoftMs = 3000;
    static constexpr int timerStartMs = 2000;
    static constexpr int timerRitMs = 4000;
    static constexpr int probedEntries = 10;

protected:
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Form_Load();
    void closeWindow();
    void reportFileError(const QString& error);

    Services& m_services;
    SharedState& m_state;
    std::unique_ptr<host::MainObject> m_probeHost;
    bool m_closing = false;
    bool m_waitingForServer = false;
};

} // namespace pg::core
