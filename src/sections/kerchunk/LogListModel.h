#pragma once

#include "sections/kerchunk/LogSnapshot.h"

#include <QAbstractListModel>

namespace pg::kerchunk {

// The snapshot's lines as a list, decoded when a row is shown.
class LogListModel : public QAbstractListModel
{
    Q_OBJECT
public:
    explicit LogListModel(LogSnapshot snapshot, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    LogSnapshot m_snapshot;
};

} // namespace pg::kerchunk
