#pragma once

#include <QString>
#include <QStringList>

namespace pg::core {

struct Services;

// What every settings file's loading does with a file it cannot use, and how it says so. Each
// notice names the file; it is shown once and written to the journal.

// A damaged file is kept as <name>.bak and the defaults are written in its place. When the .bak
// cannot be made nothing is replaced: the file stays as it is and the defaults hold until it is
// mended. Returns the notice telling which of these happened.
QString replaceDamagedFile(const QString& path, const QStringList& defaults);

// A file that cannot be read (a link, folder, device or FIFO in its place, or no permission) is
// left as it is and the defaults hold.
QString unreadableFileNotice(const QString& path, const QString& reason);

// A file that could not be written with the values in use.
QString unwritableFileNotice(const QString& path, const QString& reason);

// Writes the notice to the journal and shows it under the title; the box closes itself, as it may
// come when nobody is at the PC.
void fileNotice(Services& services, const QString& text, const QString& title);

} // namespace pg::core
