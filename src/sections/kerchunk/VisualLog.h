#pragma once

#include "sections/kerchunk/LogListView.h"
#include "sections/kerchunk/LogSnapshot.h"

#include <QDialog>

#include <array>
#include <functional>

namespace pg::controls {
class ImageButton;
}

namespace pg::kerchunk {

class LogListModel;

// The log viewer: the log's lines, oldest first, with a button to close the window and one to
// delete the log. It shows the snapshot it is given, listed while the window is open; the file
// may grow meanwhile.
class VisualLog : public QDialog
{
    Q_OBJECT
public:
    // Tells what happened: shown as a notice (and kept in the journal), or only kept.
    using Report = std::function<void(const QString& text, bool notice)>;

    VisualLog(LogSnapshot snapshot, Report report, QWidget* parent = nullptr);

    // 0 closes the window, 1 deletes the log file and closes the window.
    void ImageVisualLog_Click(int element);

    static constexpr int windowWidth = 740;
    static constexpr int windowHeight = 505;

    LogListView* ListBoxRX = nullptr;
    std::array<controls::ImageButton*, 2> ImageVisualLog{};
    LogListModel* model() const { return m_model; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void centre();
    void deleteLog();

    Report m_report;
    LogListModel* m_model = nullptr;
};

} // namespace pg::kerchunk
