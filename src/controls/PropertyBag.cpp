/*
 * Keeps a control's stored properties as an ordered list of name and value pairs, searched one by
 * one by name. A value equal to its default is never kept. The stream form is a 32-bit count
 * followed by each name and value.
 */
#include "controls/PropertyBag.h"

#include <QDataStream>

namespace pg::controls {

void PropertyBag::writeProperty(const QString& name, const QVariant& value, const QVariant& defaultValue)
{
    const qsizetype at = indexOf(name);
    // Writing the default removes the entry, so an absent name reads back as that default. A new
    // name is appended at the end; an existing one is replaced where it stands.
    if (value == defaultValue) {
        if (at >= 0)
            m_entries.removeAt(at);
        return;
    }
    if (at >= 0)
        m_entries[at].second = value;
    else
        m_entries.append({name, value});
}

QVariant PropertyBag::readProperty(const QString& name, const QVariant& defaultValue) const
{
    const qsizetype at = indexOf(name);
    return at >= 0 ? m_entries.at(at).second : defaultValue;
}

bool PropertyBag::contains(const QString& name) const
{
    return indexOf(name) >= 0;
}

QStringList PropertyBag::names() const
{
    QStringList result;
    for (const auto& entry : m_entries)
        result.append(entry.first);
    return result;
}

qsizetype PropertyBag::indexOf(const QString& name) const
{
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        if (m_entries.at(i).first == name)
            return i;
    }
    return -1;
}

QDataStream& operator<<(QDataStream& stream, const PropertyBag& bag)
{
    stream << qint32(bag.m_entries.size());
    for (const auto& [name, value] : bag.m_entries)
        stream << name << value;
    return stream;
}

QDataStream& operator>>(QDataStream& stream, PropertyBag& bag)
{
    // The bag is emptied first, and reading stops at the first stream error without keeping the
    // half-read pair; a count of zero or less leaves it empty.
    bag.m_entries.clear();
    qint32 count = 0;
    stream >> count;
    for (qint32 i = 0; i < count && stream.status() == QDataStream::Ok; ++i) {
        QString name;
        QVariant value;
        stream >> name >> value;
        if (stream.status() == QDataStream::Ok)
            bag.m_entries.append({name, value});
    }
    return stream;
}

} // namespace pg::controls
