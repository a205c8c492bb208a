/*
 * Loads and saves the four option flags of SharedState through the line-file helpers. read()
 * clears the flags and writes a fresh file when there is none or it is empty, and it replaces a
 * damaged file. Otherwise it maps each line to its flag. write() saves the same four lines in the
 * same order.
 */
#include "core/OptionsFile.h"

#include "core/FileNotices.h"
#include "core/SharedState.h"
#include "text/EightBitFile.h"
#include "text/TextRules.h"

#include <QFile>

namespace pg::core::OptionsFile {

namespace {
qint16 flagOf(const QString& line)
{
    // Anything but exactly "1", with no spaces or other digits, reads as 0.
    return line == QStringLiteral("1") ? 1 : 0;
}

QStringList lines(const SharedState& state)
{
    return {text::numberAsText(state.KerchunkActive), text::numberAsText(state.SleepActive),
            text::numberAsText(state.TaglineActive), text::numberAsText(state.MinimiseAfterMinute)};
}
} // namespace

QString read(const QString& path, SharedState& state)
{
    text::removeInterruptedSaves(path);
    const text::ReadResult file = text::readLines(path, 4, 64);
    if (!file.error.isEmpty()) {
        return unreadableFileNotice(path, file.error);
    }
    qint16* flags[] = {&state.KerchunkActive, &state.SleepActive, &state.TaglineActive, &state.MinimiseAfterMinute};
    // Flags are cleared before either rewrite, so the new file holds four zeros.
    if (!file.exists || file.size == 0 || file.damaged()) {
        for (qint16* flag : flags) {
            *flag = 0;
        }
        if (file.damaged()) {
            return replaceDamagedFile(path, lines(state));
        }
        // An empty file is removed first, so write() does not replace it in place.
        QFile::remove(path);
        const QString error = write(path, state);
        return error.isEmpty() ? QString() : unwritableFileNotice(path, error);
    }
    // Lines map by position. A file shorter than four lines leaves the flags past its end
    // unchanged.
    for (int i = 0; i < file.lines.size(); ++i) {
        *flags[i] = flagOf(file.lines[i]);
    }
    return {};
}

QString write(const QString& path, const SharedState& state)
{
    return text::writeLinesAtomically(path, lines(state));
}

} // namespace pg::core::OptionsFile
