#include "sections/kerchunk/LogListModel.h"

#include <QElapsedTimer>

namespace pg::kerchunk {

LogListModel::LogListModel(LogSnapshot snapshot, QObject* parent)
    : QAbstractListModel(parent), m_snapshot(std::move(snapshot))
{
    listTimer.setInterval(0);
    connect(&listTimer, &QTimer::timeout, this, [this] { listMore(); });
}

int LogListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_shown;
}

QVariant LogListModel::data(const QModelIndex& index, int role) const
{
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
    showNewRows(true);
}

void LogListModel::listMore(int budgetMs)
{
    QElapsedTimer spent;
    spent.start();
    bool done = m_snapshot.indexSome();
    while (!done && spent.elapsed() < budgetMs) {
        done = m_snapshot.indexSome();
    }
    showNewRows(done);
}

void LogListModel::listAll()
{
    m_snapshot.indexAll();
    showNewRows(true);
}

void LogListModel::showNewRows(bool all)
{
    const bool done = m_snapshot.isIndexed();
    if (done) {
        listTimer.stop();
    }
    if (m_snapshot.renumberings() != m_renumberings) {
        // Oldest lines were left out: every row moved.
        beginResetModel();
        m_renumberings = m_snapshot.renumberings();
        m_shown = m_snapshot.size();
        endResetModel();
    } else if (m_snapshot.size() > m_shown && (all || done || m_snapshot.size() >= 2 * m_shown)) {
        // The view lays out all its rows again at each insertion: rows are added in doubling
        // batches, so a list of millions of lines costs a few layouts, not thousands.
        beginInsertRows({}, m_shown, m_snapshot.size() - 1);
        m_shown = m_snapshot.size();
        endInsertRows();
    }
    if (done && !m_finished) {
        m_finished = true;
        emit listed();
    }
}

} // namespace pg::kerchunk
