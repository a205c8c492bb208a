/*
 * Holds the Tagline inputs' texts and the page's enable flags. Each setter emits its signal only
 * when the value really changes, so a page listening to these signals redraws only what moved.
 * Setters ignore a line number outside 1..6, and they cut texts to the length the input holds.
 */
#include "sections/tagline/TaglineState.h"

namespace pg::tagline {

namespace {

// Sets a flag and tells when it changed.
template <typename Signal> void setFlag(TaglineState& state, bool& flag, bool value, Signal changed)
{
    // Because the value is compared first, setting the same value twice emits only once.
    if (flag != value) {
        flag = value;
        // changed points to one of this class's signals, and the call emits it on state.
        emit(state.*changed)();
    }
}

} // namespace

QString TaglineState::lineText(int line) const
{
    return line >= 1 && line <= lineCount ? m_lineTexts[std::size_t(line - 1)] : QString();
}

void TaglineState::setLineText(int line, const QString& text)
{
    if (line < 1 || line > lineCount) {
        return;
    }
    // Cut as the input cuts what it is given, so that what is stored is what the person sees.
    const QString held = text.left(maxNameLength);
    QString& current = m_lineTexts[std::size_t(line - 1)];
    if (current != held) {
        current = held;
        emit lineTextChanged(line);
    }
}

void TaglineState::setPeriodText(const QString& text)
{
    // The text is cut to the current length: with length 2, "123" is held as "12". A later
    // setPeriodLength does not cut a text already held; only the next setPeriodText does.
    const QString held = text.left(m_periodLength);
    if (m_periodText != held) {
        m_periodText = held;
        emit periodTextChanged();
    }
}

void TaglineState::setPeriodLength(int length)
{
    if (m_periodLength != length) {
        m_periodLength = length;
        emit periodLengthChanged();
    }
}

void TaglineState::setSwitchOn(bool on)
{
    setFlag(*this, m_switchOn, on, &TaglineState::switchChanged);
}

void TaglineState::setPeriodInputEnabled(bool enabled)
{
    setFlag(*this, m_periodInputEnabled, enabled, &TaglineState::periodInputEnabledChanged);
}

void TaglineState::setLineInputsEnabled(bool enabled)
{
    setFlag(*this, m_lineInputsEnabled, enabled, &TaglineState::lineInputsEnabledChanged);
}

void TaglineState::setCaptionsEnabled(bool enabled)
{
    setFlag(*this, m_captionsEnabled, enabled, &TaglineState::captionsEnabledChanged);
}

void TaglineState::setSaveShown(bool shown)
{
    setFlag(*this, m_saveShown, shown, &TaglineState::saveShownChanged);
}

} // namespace pg::tagline
