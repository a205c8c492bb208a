#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <utility>

class QDataStream;

namespace pg::controls {

// The stored properties of a control, as its container keeps them between sessions: names with
// values, in the order the control wrote them. A value equal to its default is not kept, so a
// reader falls back to the same default.
class PropertyBag
{
public:
    void writeProperty(const QString& name, const QVariant& value, const QVariant& defaultValue);
    QVariant readProperty(const QString& name, const QVariant& defaultValue) const;

    bool contains(const QString& name) const;
    QStringList names() const;
    bool isEmpty() const { return m_entries.isEmpty(); }

    friend QDataStream& operator<<(QDataStream& stream, const PropertyBag& bag);
    friend QDataStream& operator>>(QDataStream& stream, PropertyBag& bag);

private:
    qsizetype indexOf(const QString& name) const;

    QList<std::pair<QString, QVariant>> m_entries;
};

} // namespace pg::controls
