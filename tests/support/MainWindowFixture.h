#pragma once

#include "ProgramFixture.h"
#include "core/FrmMain.h"

#include <QLabel>
#include <memory>

namespace pg::test {

// The program with its main window: the caption typing does not wait.
class MainWindowFixture : public ProgramFixture
{
protected:
    ~MainWindowFixture() override;

    // A control of the main window, by its name.
    template <typename T = QWidget> T* control(const QString& name) const { return frm->findChild<T*>(name); }
    QLabel* label(const QString& name) const;

    std::unique_ptr<core::FrmMain> frm;
    int typedCaptionSteps = 0;

private:
    void makeWindow() override;
    void runStartUp() override;
};

} // namespace pg::test
