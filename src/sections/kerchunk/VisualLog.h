#pragma once

#include "sections/kerchunk/LogSnapshot.h"

#include <QDialog>

#include <array>

class QListView;

namespace pg::core {
class MessageService;
}
namespace pg::controls {
class ImageButton;
}

namespace pg::kerchunk {

class LogListModel;

// The log viewer: the log's lines, oldest first, with a button to close the window and one to
// delete the log. It shows the snapshot it is given; the file may grow meanwhile.
class VisualLog : public QDialog
{
    Q_OBJECT
public:
    VisualLog(QString logPath, LogSnapshot snapshot, core::MessageService& messages, QWidget* parent = nullptr);

    // 0 closes the window, 1 deletes the log file and closes the window.
    void ImageVisualLog_Click(int element);

    static constexpr int windowWidth = 740;
    static constexpr int windowHeight = 505;

    QListView* ListBoxRX = nullptr;
    std::array<controls::ImageButton*, 2> ImageVisualLog{};

protected:
    void showEvent(QShowEvent* event) override;

private:
    void centre();

    QString m_logPath;
    core::MessageService& m_messages;
    LogListModel* m_model = nullptr;
};

} // namespace pg::kerchunk
