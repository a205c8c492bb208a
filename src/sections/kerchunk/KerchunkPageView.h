#pragma once

#include <QObject>
#include <functional>

namespace pg::core {
class FrmMain;
}

namespace pg::kerchunk {

class KerchunkPage;
class KerchunkSection;
class KerchunkState;
class VisualLog;

// The only code that touches the Kerchunk page's controls: it mirrors the section's state on them,
// turns clicks and typing into the section's commands, keeps the marks of unsaved values and
// opens the log viewer. It lives as long as the page.
class KerchunkPageView : public QObject
{
    Q_OBJECT
public:
    KerchunkPageView(KerchunkSection& section, KerchunkPage& page);

    // Builds the page and its view and puts the page in its place on the window.
    static KerchunkPageView* showOn(KerchunkSection& section, core::FrmMain& window);

    KerchunkPage& page() const { return m_page; }

    // Shows the log viewer and returns when it is closed; a modal run unless replaced.
    std::function<void(VisualLog&)> showViewer;

private:
    void showAll();
    void showInput(int element);
    void showText(int element);
    void showButton(int element);
    void showInputsEnabled(bool enabled);
    void showSentenceEnabled(bool enabled);
    void markAllChanged();
    void clearMarks();

    KerchunkSection& m_section;
    KerchunkState& m_state;
    KerchunkPage& m_page;
};

} // namespace pg::kerchunk
