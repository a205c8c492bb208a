#include "core/OptionsFile.h"

#include "core/SharedState.h"
#include "text/EightBitFile.h"
#include "text/TextRules.h"

#include <QFile>

namespace pg::core::OptionsFile {

namespace {
qint16 flagOf(const QString& line)
{
    return line == QStringLiteral("1") ? 1 : 0;
}
} // namespace

QString read(const QString& path, SharedState& state)
{
    const text::ReadResult file = text::readLines(path, 4, 64);
    if (!file.error.isEmpty()) {
        return file.error;
    }
    if (!file.exists || file.size == 0) {
        QFile::remove(path);
        state.KerchunkActive = state.SleepActive = state.TaglineActive = state.MinimiseAfterMinute = 0;
        return write(path, state);
    }
    qint16* flags[] = {&state.KerchunkActive, &state.SleepActive, &state.TaglineActive, &state.MinimiseAfterMinute};
    for (int i = 0; i < file.lines.size(); ++i) {
        *flags[i] = flagOf(file.lines[i]);
    }
    return {};
}

QString write(const QString& path, const SharedState& state)
{
    return text::writeLinesAtomically(path, {text::numberAsText(state.KerchunkActive),
                                             text::numberAsText(state.SleepActive),
                                             text::numberAsText(state.TaglineActive),
                                             text::numberAsText(state.MinimiseAfterMinute)});
}

} // namespace pg::core::OptionsFile
