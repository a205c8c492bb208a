#pragma once

#include "sections/sleep/SleepEngine.h"
#include "sections/sleep/SleepState.h"

#include <QObject>
#include <memory>

namespace pg::core {
class FrmMain;
class MainEngine;
} // namespace pg::core

namespace pg::sections::sleep {

class SleepPage;
class SleepPageView;

// The daily switch-off: its state and its engine, plugged into the program; its page once
// there is a window to show it on.
class SleepSection : public QObject
{
    Q_OBJECT
public:
    explicit SleepSection(core::MainEngine& mainEngine, QObject* parent = nullptr);
    ~SleepSection() override;

    // Builds the page on the window.
    void showOn(core::FrmMain& window);

    SleepState& state() { return m_state; }
    SleepEngine& engine() { return m_engine; }
    // Null without a window.
    SleepPage* page() const;

private:
    SleepState m_state;
    SleepEngine m_engine;
    std::unique_ptr<SleepPageView> m_view;
};

} // namespace pg::sections::sleep
