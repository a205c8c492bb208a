#include "sim/SimulatedWorld.h"

#include "controls/WindowPlacement.h"
#include "core/MessageService.h"
#include "core/SystemServices.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace pg::sim {

SimulatedWorld::SimulatedWorld(const QString& dataDir, const QString& programFolder, host::Clock& clock,
                               Window window)
    : m_config(sim::SimulatedNodeConfig::load(dataDir)), m_node(m_config.setup, clock), m_driver(m_node),
      m_server(m_driver), m_hostFactory(m_node), m_system(m_node, programFolder)
{
    if (window == Window::Shown) {
        m_window = std::make_unique<sim::SimulatedNodeWindow>(m_driver);
        // The window brings itself back on "show"; this then makes sure it is on the screen.
        QObject::connect(&m_driver, &sim::SimulatedNodeDriver::showWindowRequested, m_window.get(),
                         [this] { showWindow(); });
        QObject::connect(m_window.get(), &sim::SimulatedNodeWindow::setAside, m_window.get(),
                         [this] { giveBackWidth(); });
    }
    // What the simulated world records that a script cannot ask once this process has ended.
    m_node.addObserver([this] {
        const sim::SimulatedNodeState& s = m_node.state();
        if (m_wasRunning && !s.running) {
            std::fprintf(stderr, "Nodo simulato: il programma EchoLink è stato chiuso\n");
        }
        if (!m_wasPoweredOff && s.poweredOff) {
            std::fprintf(stderr, "Nodo simulato: comando di spegnimento del PC registrato (%s)\n",
                         core::powerOffCommand);
        }
        m_wasRunning = s.running;
        m_wasPoweredOff = s.poweredOff;
    });
}

SimulatedWorld::~SimulatedWorld() = default;

QWidget* SimulatedWorld::window()
{
    return m_window.get();
}

void SimulatedWorld::showWindow()
{
    if (m_window == nullptr) {
        return;
    }
    m_window->bringBack();
    // Beside the main window where the screen holds both, otherwise back where it can be seen
    // whole, wherever it was left.
    if (m_mainWindow != nullptr && m_mainWindow->isVisible() && !m_mainWindow->isMinimized() &&
        arrangeBeside(m_mainWindow)) {
        return;
    }
    if (!controls::WindowPlacement::availableArea(m_window.get())
             .contains(controls::WindowPlacement::outerRect(m_window.get()))) {
        controls::WindowPlacement::fitAndCentre(m_window.get());
    }
}

bool SimulatedWorld::arrangeBeside(QWidget* mainWindow)
{
    using controls::WindowPlacement;
    const QMargins mainFrame = WindowPlacement::frameMargins(mainWindow);
    const QMargins nodeFrame = WindowPlacement::frameMargins(m_window.get());
    QRect main = WindowPlacement::outerRect(mainWindow);
    QRect node = WindowPlacement::outerRect(m_window.get());
    const QSize mainMinimum =
        mainWindow->minimumSizeHint().expandedTo(mainWindow->minimumSize()).grownBy(mainFrame);
    const QSize nodeMinimum =
        m_window->minimumSizeHint().expandedTo(m_window->minimumSize()).grownBy(nodeFrame);
    if (!WindowPlacement::sideBySideShrinking(main, mainMinimum, node, nodeMinimum,
                                              WindowPlacement::availableArea(mainWindow))) {
        return false;
    }
    // As tall as its contents need at the width it got, where the screen allows, so that it
    // need not scroll.
    const QRect area = WindowPlacement::availableArea(mainWindow);
    const int wanted = m_window->heightForWidth(node.width() - nodeFrame.left() - nodeFrame.right()) +
                       nodeFrame.top() + nodeFrame.bottom();
    if (wanted > node.height()) {
        node.setHeight(std::min(wanted, area.height()));
        WindowPlacement::sideBySide(main, node, area);
    }
    const int widthBefore = mainWindow->width();
    // Narrowed before and untouched since: the width to give back is still the first one.
    const bool stillNarrowed = m_mainWidthBefore > 0 && widthBefore == m_mainWidthNarrowed;
    mainWindow->resize(main.size().shrunkBy(mainFrame));
    WindowPlacement::moveOuter(mainWindow, main.topLeft());
    if (mainWindow->width() < widthBefore) {
        m_mainWidthBefore = stillNarrowed ? m_mainWidthBefore : widthBefore;
        m_mainWidthNarrowed = mainWindow->width();
    } else if (!stillNarrowed) {
        m_mainWidthBefore = 0;
    }
    m_window->resize(node.size().shrunkBy(nodeFrame));
    WindowPlacement::moveOuter(m_window.get(), node.topLeft());
    m_window->showNormal();
    m_window->raise();
    return true;
}

void SimulatedWorld::giveBackWidth()
{
    const int before = std::exchange(m_mainWidthBefore, 0);
    QWidget* main = m_mainWindow;
    if (before == 0 || main == nullptr || !main->isVisible() || main->isMinimized() || main->isMaximized() ||
        main->width() != m_mainWidthNarrowed) {
        return; // the user's own width stays
    }
    using controls::WindowPlacement;
    const QMargins frame = WindowPlacement::frameMargins(main);
    const QRect place = WindowPlacement::keptOn(QRect(main->geometry().topLeft(), QSize(before, main->height())),
                                                main->minimumSize(), frame, WindowPlacement::availableArea(main));
    main->resize(place.size());
    main->move(place.topLeft() - QPoint(frame.left(), frame.top()));
}

void SimulatedWorld::placeBeside(QWidget* mainWindow)
{
    if (m_window == nullptr) {
        return;
    }
    m_mainWindow = mainWindow;
    // Where the two do not fit side by side it waits minimised, so that it never hides the
    // main window; the main window's menu brings it back.
    if (!arrangeBeside(mainWindow)) {
        m_window->showMinimized();
    }
}

QString SimulatedWorld::start(const QString& controlName, core::MessageService& messages)
{
    if (!m_config.error.isEmpty()) {
        return m_config.error;
    }
    if (m_window != nullptr) {
        controls::WindowPlacement::fitAndCentre(m_window.get());
        m_window->show();
    }
    if (!controlName.isEmpty()) {
        const QString error = m_server.listen(controlName);
        if (!error.isEmpty()) {
            return QStringLiteral("Socket di controllo %1 non disponibile: %2").arg(controlName, error);
        }
    }
    if (!m_config.warning.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(m_config.warning));
        messages.ShowMessage(core::MessageCall::programNotice(QStringLiteral("\r\n") + m_config.warning,
                                                              QStringLiteral("Nodo simulato")));
    }
    return {};
}

} // namespace pg::sim
