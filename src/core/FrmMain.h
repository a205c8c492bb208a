#pragma once

#include "core/MainEngine.h"

#include <QTimer>
#include <QWidget>
#include <array>
#include <functional>

class QLabel;
class QScrollArea;
class QTabWidget;

namespace pg::controls {
class ImageButton;
}

namespace pg::core {

class SectionPage;

// The program's working window: lamps, station panel, clock, the four section pages, the menu.
// It shows the main engine's state and turns the menu and the close box into calls on the engine;
// the program runs and decides without it.
class FrmMain : public QWidget
{
    Q_OBJECT
    Q_CLASSINFO("readsAsWindow", "true")
public:
    explicit FrmMain(MainEngine& engine, QWidget* parent = nullptr);
    ~FrmMain() override;

    struct Hooks
    {
        std::function<void(int designMs)> pause; // waits while the window stays responsive
    } hooks;

    // An entry of the window's right-click menu (the window has no menu bar).
    void addWindowAction(const QString& text, const std::function<void()>& action);

    // Places the window and runs the program's start-up.
    void Form_Load();
    void OpenSection(int page);
    void TypeInCaption();
    void ShowClockAndDate();
    void TimerRidIcona_Timer();
    void ImagePulsanteMain_Click(int entry);

    MainEngine& engine() { return m_engine; }
    // Puts a section's page in its place (0 Rejoin … 3 Tagline, 4 Riavvio); the window takes it over.
    void setPage(int index, SectionPage* page);
    SectionPage* page(int index) const;

    static constexpr int menuButtonWidth = 112;

protected:
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void buildWindow();
    void follow();
    // Places the window where it was left, or fitted and centred on its screen.
    void centre();
    // Remembers where the window is, for the next start (in the data folder).
    void keepPlace();
    QString placeFile() const;
    void buildFocusChain();
    QList<QWidget*> pageFocusOrder(int page) const;
    // Gives the focus to the page's first control that can take it: its first input, or its
    // switch while the section is off.
    void focusFirstControl(int page);
    void clearAllChangeMarks();

    MainEngine& m_engine;
    std::array<SectionPage*, MainState::pageCount> m_pages{};
    bool m_built = false;
    bool m_shown = false;       // placed on the screen by the start-up
    bool m_markingPage = false; // the menu entries are being set to the page shown
    QTimer TimerRidIcona;
    std::array<QLabel*, 9> LabelMain{};
    std::array<QLabel*, MainState::lampCount> LabelInfo{};
    std::array<QLabel*, 3> LblLink{};
    std::array<QLabel*, 4> LblData{};
    QTabWidget* SSTab1 = nullptr;
    QScrollArea* PageArea = nullptr; // holds SSTab1; scrolls when the screen is too small for the page
    // 0..3 the first four sections, 4 "Guida", 5 "Esci", 6 the Riavvio section (shown after Tagline).
    std::array<controls::ImageButton*, 7> ImagePulsanteMain{};
    // The captions of the section entries, by page.
    std::array<QLabel*, MainState::pageCount> LabelPulsMain{};
};

} // namespace pg::core
