#include "sections/kerchunk/LogListModel.h"

#include "text/EightBitFile.h"

namespace pg::kerchunk {

LogListModel::LogListModel(LogSnapshot snapshot, QObject* parent)
    : QAbstractListModel(parent), m_snapshot(std::move(snapshot))
{
}

int LogListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_snapshot.size();
}

QVariant LogListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_snapshot.size()) {
        return {};
    }
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole || role == Qt::AccessibleTextRole) {
        return text::decode(m_snapshot.rawLine(index.row()));
    }
    return {};
}

} // namespace pg::kerchunk
