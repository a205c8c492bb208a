#pragma once

#include "core/Services.h"

#include <QDialog>
#include <array>
#include <memory>

class QCheckBox;
class QFrame;
class QLabel;

namespace pg::controls {
class ImageButton;
}

namespace pg::core {

struct SharedState;
class Logo;
class StartEngine;

// "Avvio del Software": the start-up window, a view of its StartEngine. It shows the engine's
// screen, hands it the check box and "Esci", and closes when the engine has decided; QuitRequested
// then tells whether the program goes on (0).
class Start : public QDialog
{
    Q_OBJECT
public:
    // With an engine of its own.
    Start(Services& services, SharedState& state, QWidget* parent = nullptr);
    // With the given engine, which must outlive the window. Either way the window begins the engine.
    explicit Start(StartEngine& engine, QWidget* parent = nullptr);
    ~Start() override;

    StartEngine& engine() { return m_engine; }

    std::array<QLabel*, 4> LblInfoStart{};
    QCheckBox* CheckRidIcona = nullptr;
    controls::ImageButton* ImagePulsanteStart = nullptr;
    Logo* ImageLogo = nullptr;
    QFrame* ShapeLogo = nullptr;
    QFrame* LineSeparator = nullptr;

protected:
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

private:
    Start(std::unique_ptr<StartEngine> own, StartEngine* given, QWidget* parent);
    void buildWindow();
    void Form_Load();
    void showScreen();
    void engineFinished();

    std::unique_ptr<StartEngine> m_ownEngine;
    StartEngine& m_engine;
};

} // namespace pg::core
