#pragma once

#include "core/SectionPage.h"

#include <QList>
#include <QWidget>
#include <array>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;

namespace pg::controls {
class ImageButton;
}

namespace pg::recovery {

class RecoveryEngine;
class RecoveryState;

// The Riavvio page: whether and from where the node program is started again, how often, whether
// Ponteguard starts again after an internal error, and the last restarts. It shows the section's
// state, turns clicks and typing into calls on its engine, and keeps the marks of unsaved values.
class RecoveryPage : public core::SectionPage
{
    Q_OBJECT
public:
    explicit RecoveryPage(QWidget* parent = nullptr);

    void follow(RecoveryState& state, RecoveryEngine& engine);

    QList<QWidget*> focusOrder() const override;
    void clearChangeMarks() override;

    // Chooses the program with a file dialog; tests replace it.
    std::function<QString(const QString& start)> choosePath;

    QCheckBox* CheckRiavvio = nullptr;
    QLineEdit* TxtPercorso = nullptr;
    QLabel* LabelPercorso = nullptr; // what the path's check found
    QLineEdit* TxtRiavviOra = nullptr;
    QCheckBox* CheckRiavvioErrore = nullptr;
    QLabel* LabelStatoRiavvio = nullptr;
    QListWidget* ListRiavvii = nullptr;
    std::array<QLabel*, 3> LabelRiavvio{};
    // 0 "Salva" (caption Label3_13), 1 "Sfoglia…" (caption Label3_14).
    std::array<controls::ImageButton*, 2> ImagePulsanteRiavvio{};

private:
    void showInputs();
    void showPathCheck();
    void showStatus();
    void showRestarts();
    void markSaveChanged();

    RecoveryState* m_state = nullptr;
    RecoveryEngine* m_engine = nullptr;
};

} // namespace pg::recovery
