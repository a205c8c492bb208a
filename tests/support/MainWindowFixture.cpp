/*
 * Adds the main window to the program fixture. Its pause hook counts caption steps instead of
 * waiting. The destructor removes the link monitor and the window before the base class frees the
 * engine both were built on.
 */
#include "MainWindowFixture.h"

namespace pg::test {

MainWindowFixture::~MainWindowFixture()
{
    linkMonitor.reset();
    frm.reset();
}

void MainWindowFixture::makeWindow()
{
    frm = std::make_unique<core::FrmMain>(*program);
    // Counts each pause instead of waiting, so tests can check how many caption steps were typed.
    frm->hooks.pause = [this](int) { ++typedCaptionSteps; };
}

void MainWindowFixture::runStartUp()
{
    frm->Form_Load();
}

QLabel* MainWindowFixture::label(const QString& name) const
{
    return control<QLabel>(name);
}

} // namespace pg::test
