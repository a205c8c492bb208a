/*
 * Presents a LogSnapshot as a one-column list whose rows grow while the snapshot is indexed. start
 * indexes one slice and, if more remains, starts a timer whose turns run listMore; each turn
 * indexes slices until its time budget is spent. listAll indexes the rest at once. After each
 * step, showNewRows announces the growth to views as inserted rows, or as a model reset when
 * oldest lines were dropped, and emits listed once when indexing is complete.
 */
#include "sections/kerchunk/LogListModel.h"

#include <QElapsedTimer>

namespace pg::kerchunk {

LogListModel::LogListModel(LogSnapshot snapshot, QObject* parent)
    : QAbstractListModel(parent), m_snapshot(std::move(snapshot))
{
    // With interval 0 the timer fires each time the event loop has no other events waiting, so
    // indexing slices alternate with the program's other work.
    listTimer.setInterval(0);
    connect(&listTimer, &QTimer::timeout, this, [this] { listMore(); });
}

int LogListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_shown;
}

QVariant LogListModel::data(const QModelIndex& index, int role) const
{
    // m_shown, not the snapshot's size, bounds the rows: lines indexed but not yet announced to
    // views are never served.
    if (!index.isValid() || index.row() >= m_shown) {
        return {};
    }
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole || role == Qt::AccessibleTextRole) {
        return m_snapshot.line(index.row());
    }
    return {};
}

void LogListModel::start()
{
    if (!m_snapshot.indexSome()) {
        listTimer.start();
    }
    showNewRows();
}

void LogListModel::listMore(int budgetMs)
{
    QElapsedTimer spent;
    spent.start();
    bool done = m_snapshot.indexSome();
    // The first slice always runs, even with a budget of 0, so every turn makes progress.
    while (!done && spent.elapsed() < budgetMs) {
        done = m_snapshot.indexSome();
    }
    showNewRows();
}

void LogListModel::listAll()
{
    m_snapshot.indexAll();
    showNewRows();
}

void LogListModel::showNewRows()
{
    const bool done = m_snapshot.isIndexed();
    if (done) {
        listTimer.stop();
    }
    // A changed renumbering count takes precedence over growth: after lines are dropped, a plain
    // insertion would leave rows pointing at the wrong lines.
    if (m_snapshot.renumberings() != m_renumberings) {
        // Oldest lines were left out: every row moved.
        beginResetModel();
        m_renumberings = m_snapshot.renumberings();
        m_shown = m_snapshot.size();
        endResetModel();
    } else if (m_snapshot.size() > m_shown) {
        // The view places rows by their number: an insertion costs the same at any length.
        beginInsertRows({}, m_shown, m_snapshot.size() - 1);
        m_shown = m_snapshot.size();
        endInsertRows();
    }
    // m_finished keeps listed to one emission even when start, listMore and listAll each reach the
    // end.
    if (done && !m_finished) {
        m_finished = true;
        emit listed();
    }
}

} // namespace pg::kerchunk
