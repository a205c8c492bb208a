#pragma once

#include "sections/tagline/TaglineEngine.h"
#include "sections/tagline/TaglineState.h"

#include <QObject>
#include <QPointer>

namespace pg::core {
class FrmMain;
class MainEngine;
} // namespace pg::core

namespace pg::tagline {

class TaglinePage;

// The Tagline section on the program: its state and its engine, which plug into the start-up, the
// link monitor's gate and the Sleep sequence; its page only once a window shows it.
class TaglineSection : public QObject
{
    Q_OBJECT
public:
    explicit TaglineSection(core::MainEngine& mainEngine, QObject* parent = nullptr);

    // Builds the page on the state and puts it in its place on the window, which takes it over.
    void showOn(core::FrmMain& window);

    TaglineEngine& engine() { return m_engine; }
    const TaglineState& state() const { return m_state; }
    // The page, once shown; nullptr without a window.
    TaglinePage* page() const;

    static constexpr int pageIndex = 3;

private:
    TaglineState m_state;
    TaglineEngine m_engine;
    QPointer<TaglinePage> m_page;
};

} // namespace pg::tagline
