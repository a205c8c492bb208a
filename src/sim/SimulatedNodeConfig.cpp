/*
 * Builds the simulated node's setup from built-in defaults, overlaid with what simulated-node.ini
 * in the data folder holds. load checks the file's kind and size before QSettings opens it. When
 * the file is missing, load writes the defaults out; otherwise it reads each key, falling back to
 * the current default. List keys go through readList and then toNames, which trims entries and
 * drops empty ones. Trouble ends up in warning, where the defaults stay in use, or in error, where
 * the node must not start.
 */
#include "sim/SimulatedNodeConfig.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace pg::sim {

namespace {

// A file above this size (64 KiB) is never parsed: load keeps the defaults and sets a warning.
constexpr qint64 maxFileSize = 64 * 1024;

// Trims each entry and drops the blank ones, so the items "a", " ", " b" give {"a", "b"}. The
// result may be empty.
std::vector<std::string> toNames(const QStringList& list)
{
    std::vector<std::string> names;
    for (const QString& item : list) {
        const QString name = item.trimmed();
        if (!name.isEmpty()) {
            names.push_back(name.toStdString());
        }
    }
    return names;
}

QStringList fromNames(const std::vector<std::string>& names)
{
    QStringList list;
    for (const std::string& name : names) {
        list.append(QString::fromStdString(name));
    }
    return list;
}

// A value written with commas comes back as a list; a single name comes back as a plain text.
QStringList readList(const QSettings& ini, const QString& key, const std::vector<std::string>& fallback)
{
    if (!ini.contains(key)) {
        return fromNames(fallback);
    }
    const QVariant value = ini.value(key);
    // A key that is present with an empty value splits into one empty string, which toNames then
    // drops. The list ends up empty rather than falling back to the defaults.
    return value.typeId() == QMetaType::QStringList ? value.toStringList()
                                                    : value.toString().split(QLatin1Char(','));
}

} // namespace

SimulatedNodeSetup SimulatedNodeConfig::defaults()
{
    SimulatedNodeSetup setup;
    setup.callsign = "QX1GG-L";
    setup.name = "Link Radio simulato";
    setup.location = "Simulazione Ponteguard";
    setup.loggedIn = true;
    setup.conferences = {"*ITALINK*", "*TEST*", "*ORBIQUAD*", "*ECHOTEST*", "*ITALIA*", "*EUROPA*"};
    setup.stations = {"QX9AAA-L", "QX2BBB-L", "QX2BBB-R", "QX2CC-R", "QX6EEE-L", "QX3FF-R", "QX4HH-L"};
    setup.unreachable = {"*SILENZIO*"};
    return setup;
}

SimulatedNodeConfig SimulatedNodeConfig::load(const QString& dataDir)
{
    SimulatedNodeConfig config;
    config.setup = defaults();
    const QString path = QDir(dataDir).filePath(QString::fromLatin1(fileName));
    const QFileInfo info(path);

    // isSymLink catches a dangling link, for which exists() is false. A link to a regular file
    // passes, because isFile follows the link.
    if ((info.exists() || info.isSymLink()) && !info.isFile()) {
        config.error =
            QStringLiteral("%1 non è un file ordinario (cartella, FIFO, dispositivo o collegamento a nessun "
                           "file): il nodo simulato non parte")
                .arg(path);
        return config;
    }
    if (info.exists() && info.size() > maxFileSize) {
        config.warning = QStringLiteral("%1 è troppo grande (%2 byte): uso le impostazioni predefinite.")
                             .arg(path)
                             .arg(info.size());
        return config;
    }

    QSettings ini(path, QSettings::IniFormat);
    // Checked before anything is read or written, so a file that cannot be read is never
    // overwritten with the defaults.
    if (ini.status() != QSettings::NoError) {
        config.warning = QStringLiteral("%1 non è leggibile: uso le impostazioni predefinite.").arg(path);
        return config;
    }

    // A missing file gets the defaults written out. config.setup keeps the defaults even when the
    // write fails and only the warning is set.
    if (!info.exists()) {
        const SimulatedNodeSetup& d = config.setup;
        ini.setValue(QStringLiteral("station/callsign"), QString::fromStdString(d.callsign));
        ini.setValue(QStringLiteral("station/name"), QString::fromStdString(d.name));
        ini.setValue(QStringLiteral("station/location"), QString::fromStdString(d.location));
        ini.setValue(QStringLiteral("node/loggedIn"), d.loggedIn);
        ini.setValue(QStringLiteral("directory/conferences"), fromNames(d.conferences));
        ini.setValue(QStringLiteral("directory/stations"), fromNames(d.stations));
        ini.setValue(QStringLiteral("directory/unreachable"), fromNames(d.unreachable));
        ini.sync();
        if (ini.status() != QSettings::NoError) {
            config.warning = QStringLiteral("Impossibile scrivere %1: uso le impostazioni predefinite.").arg(path);
        }
        return config;
    }

    SimulatedNodeSetup& s = config.setup;
    s.callsign = ini.value(QStringLiteral("station/callsign"), QString::fromStdString(s.callsign)).toString().toStdString();
    s.name = ini.value(QStringLiteral("station/name"), QString::fromStdString(s.name)).toString().toStdString();
    s.location =
        ini.value(QStringLiteral("station/location"), QString::fromStdString(s.location)).toString().toStdString();
    const QString loggedIn = ini.value(QStringLiteral("node/loggedIn"), QStringLiteral("true")).toString().trimmed();
    // Only "false" in any case, or "0", turns this off. "no", "off" or an empty value all count as
    // logged in.
    s.loggedIn = loggedIn.compare(QStringLiteral("false"), Qt::CaseInsensitive) != 0 && loggedIn != QStringLiteral("0");
    s.conferences = toNames(readList(ini, QStringLiteral("directory/conferences"), s.conferences));
    s.stations = toNames(readList(ini, QStringLiteral("directory/stations"), s.stations));
    s.unreachable = toNames(readList(ini, QStringLiteral("directory/unreachable"), s.unreachable));
    return config;
}

} // namespace pg::sim
