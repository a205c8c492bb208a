#pragma once

#include "sections/kerchunk/LogSnapshot.h"

#include <QAbstractListModel>
#include <QTimer>

namespace pg::kerchunk {

// The snapshot's lines as a list, decoded when a row is shown. The lines are indexed a slice at a
// time from a timer, so the program's timers and host events go on while a huge log is listed.
class LogListModel : public QAbstractListModel
{
    Q_OBJECT
public:
    // How long one turn of listing may hold the program up.
    static constexpr int sliceMilliseconds = 20;

    explicit LogListModel(LogSnapshot snapshot, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // Lists the first slice now and the rest from the timer.
    void start();
    // One turn of the timer: slices for at most budgetMs milliseconds (at least one slice).
    void listMore(int budgetMs = sliceMilliseconds);
    void listAll();
    bool isListed() const { return m_snapshot.isIndexed(); }
    const LogSnapshot& snapshot() const { return m_snapshot; }

    QTimer listTimer;

signals:
    // The whole snapshot is listed.
    void listed();

private:
    void showNewRows();

    LogSnapshot m_snapshot;
    int m_shown = 0;
    int m_renumberings = 0;
    bool m_finished = false;
};

} // namespace pg::kerchunk
