/*
 * Builds the start-up window and keeps it in step with its StartEngine. The engine drives
 * everything: each screenChanged repaints the four labels, the logo and the separator, and the
 * check box and "Esci" forward to the engine. When the engine emits finished, the dialog ends
 * Accepted or Rejected according to goesOn(). Construction ends by calling Form_Load, which begins
 * the engine, so every connection is made before the engine starts.
 */
#include "core/Start.h"

#include "controls/ImageButton.h"
#include "controls/WindowPlacement.h"
#include "core/Logo.h"
#include "core/StartEngine.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace pg::core {

// The engine is created here and owned through m_ownEngine.
Start::Start(Services& services, SharedState& state, QWidget* parent)
    : Start(std::make_unique<StartEngine>(services, state), nullptr, parent)
{
}

Start::Start(StartEngine& engine, QWidget* parent) : Start(nullptr, &engine, parent) {}

// m_ownEngine is declared before m_engine, so it is already set when m_engine binds to it if no
// engine was given.
Start::Start(std::unique_ptr<StartEngine> own, StartEngine* given, QWidget* parent)
    : QDialog(parent), m_ownEngine(std::move(own)), m_engine(given != nullptr ? *given : *m_ownEngine)
{
    setObjectName(QStringLiteral("Start"));
    // A title and a close box only, with no minimise or maximise buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    buildWindow();

    connect(&m_engine, &StartEngine::screenChanged, this, &Start::showScreen);
    // The two links cannot loop: setMinimiseChoice returns early when the value does not change,
    // so toggled coming back emits nothing.
    connect(&m_engine, &StartEngine::minimiseChoiceChanged, CheckRidIcona, &QCheckBox::setChecked);
    connect(CheckRidIcona, &QCheckBox::toggled, &m_engine, &StartEngine::setMinimiseChoice);
    connect(ImagePulsanteStart, &QAbstractButton::clicked, &m_engine, &StartEngine::ImagePulsanteStart_Click);
    connect(&m_engine, &StartEngine::finished, this, &Start::engineFinished);
    // Set from the engine's current choice, because begin() later emits minimiseChoiceChanged only
    // if the file changes it.
    CheckRidIcona->setChecked(m_engine.minimiseChoice());
    // The labels are filled before begin(), which changes the screen again straight away.
    showScreen();
    Form_Load();
}

Start::~Start() = default;

void Start::buildWindow()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 16, 20, 14);
    layout->setSpacing(8);

    // Each of the four labels wraps and is centred. Their texts and visibility come only from the
    // engine's screen.
    for (std::size_t i = 0; i < LblInfoStart.size(); ++i) {
        LblInfoStart[i] = new QLabel;
        LblInfoStart[i]->setObjectName(QStringLiteral("LblInfoStart_%1").arg(i));
        LblInfoStart[i]->setWordWrap(true);
        LblInfoStart[i]->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    }
    LblInfoStart[0]->setFont(QFont(QStringLiteral("Arial"), 16, QFont::Bold));
    // A palette, not a style sheet: cheaper to lay out and draw, and the same to see.
    QPalette titleColours = LblInfoStart[0]->palette();
    titleColours.setColor(QPalette::WindowText, QColor(0, 0, 160));
    LblInfoStart[0]->setPalette(titleColours);
    LblInfoStart[1]->setFont(QFont(QStringLiteral("Arial"), 10, QFont::Normal, true));
    LblInfoStart[2]->setFont(QFont(QStringLiteral("Arial"), 10, QFont::Bold));
    LblInfoStart[3]->setFont(QFont(QStringLiteral("Arial"), 9));
    layout->addWidget(LblInfoStart[0]);
    layout->addWidget(LblInfoStart[1]);

    ShapeLogo = new QFrame;
    ShapeLogo->setObjectName(QStringLiteral("ShapeLogo"));
    ShapeLogo->setFrameShape(QFrame::Box);
    ShapeLogo->setLineWidth(2);
    ShapeLogo->setStyleSheet(
        QStringLiteral("#ShapeLogo { border: 2px solid rgb(0, 0, 160); border-radius: 8px; }"));
    auto* logoLayout = new QHBoxLayout(ShapeLogo);
    ImageLogo = new Logo;
    ImageLogo->setObjectName(QStringLiteral("ImageLogo"));
    ImageLogo->setFixedSize(130, 130);
    logoLayout->addWidget(ImageLogo);
    auto* logoRow = new QHBoxLayout;
    logoRow->addStretch(1);
    logoRow->addWidget(ShapeLogo);
    logoRow->addStretch(1);
    layout->addLayout(logoRow);

    LineSeparator = new QFrame;
    LineSeparator->setObjectName(QStringLiteral("LineSeparator"));
    LineSeparator->setFrameShape(QFrame::HLine);
    LineSeparator->setFrameShadow(QFrame::Sunken);
    layout->addWidget(LineSeparator);
    layout->addWidget(LblInfoStart[2]);
    layout->addWidget(LblInfoStart[3]);
    layout->addStretch(1);

    auto* bottom = new QHBoxLayout;
    CheckRidIcona = new QCheckBox(QStringLiteral("Riduci ad icona dopo 60 sec. dall'avvio"));
    CheckRidIcona->setObjectName(QStringLiteral("CheckRidIcona"));
    ImagePulsanteStart = new controls::ImageButton(QStringLiteral("Esci"));
    ImagePulsanteStart->setObjectName(QStringLiteral("ImagePulsanteStart"));
    ImagePulsanteStart->captionLabel()->setObjectName(QStringLiteral("LabelPulsanteStart"));
    ImagePulsanteStart->setToolTip(QStringLiteral(" Esci "));
    ImagePulsanteStart->setFixedSize(110, 38);
    bottom->addWidget(CheckRidIcona);
    bottom->addStretch(1);
    bottom->addWidget(ImagePulsanteStart);
    layout->addLayout(bottom);

    // Fixed size, so the wrapped lines never resize the window.
    setFixedSize(600, 380);
}

void Start::Form_Load()
{
    // Placement happens before begin(), so any options-file notice opens over a window already
    // centred.
    controls::WindowPlacement::fitAndCentre(this);
    setWindowTitle(QStringLiteral("Avvio del Software"));
    m_engine.begin();
}

void Start::showScreen()
{
    const StartScreen& screen = m_engine.screen();
    for (std::size_t i = 0; i < LblInfoStart.size(); ++i) {
        LblInfoStart[i]->setText(screen.infoText[i]);
        LblInfoStart[i]->setHidden(!screen.infoShown[i]);
    }
    ImageLogo->setHidden(!screen.logoShown);
    ShapeLogo->setHidden(!screen.logoShown);
    LineSeparator->setHidden(!screen.separatorShown);
}

void Start::engineFinished()
{
    // Accepted when QuitRequested is 0, Rejected otherwise.
    done(m_engine.goesOn() ? QDialog::Accepted : QDialog::Rejected);
}

void Start::reject()
{
    // Esc or the close box: the same as "Esci".
    if (!m_engine.isFinished()) {
        m_engine.ImagePulsanteStart_Click();
    }
}

void Start::closeEvent(QCloseEvent* event)
{
    if (!m_engine.isFinished()) {
        // The close is refused, and the window then shuts through "Esci" and finished like any
        // other exit.
        event->ignore();
        m_engine.ImagePulsanteStart_Click();
        return;
    }
    QDialog::closeEvent(event);
}

} // namespace pg::core
