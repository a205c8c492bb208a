/*
 * Keeps the Kerchunk page's inputs, texts and command visibility in fixed-size arrays indexed by
 * the page's element numbers. Setters ignore an index out of range; otherwise they store the value
 * and signal, so the page redraws from the state. Getters give an empty text or false for such an
 * index.
 */
#include "sections/kerchunk/KerchunkState.h"

#include "sections/kerchunk/KerchunkTexts.h"

namespace pg::kerchunk {

KerchunkState::KerchunkState(QObject* parent) : QObject(parent)
{
    // Written straight into the array, so construction sends no signal; texts not set here start
    // empty.
    for (int n = 0; n < LocalRxSeries::seriesLength; ++n) {
        m_texts[std::size_t(firstDuration + n)] = texts::noDuration();
    }
    m_texts[listenOnlyProgress] = texts::idleProgress();
    m_texts[resetProgress] = texts::idleProgress();
}

void KerchunkState::setInput(int element, const QString& text)
{
    if (!valid(element, inputCount)) {
        return;
    }
    m_inputs[std::size_t(element)] = text;
    emit inputChanged(element);
}

// Stores without a signal, so what was typed is not sent back to the page.
void KerchunkState::takeInput(int element, const QString& text)
{
    if (valid(element, inputCount)) {
        m_inputs[std::size_t(element)] = text;
    }
}

QString KerchunkState::input(int element) const
{
    return valid(element, inputCount) ? m_inputs[std::size_t(element)] : QString();
}

void KerchunkState::setText(int element, const QString& text)
{
    if (!valid(element, textCount)) {
        return;
    }
    m_texts[std::size_t(element)] = text;
    emit textChanged(element);
}

QString KerchunkState::text(int element) const
{
    return valid(element, textCount) ? m_texts[std::size_t(element)] : QString();
}

void KerchunkState::setButtonShown(int element, bool shown)
{
    if (!valid(element, buttonCount)) {
        return;
    }
    m_buttons[std::size_t(element)] = shown;
    emit buttonShownChanged(element);
}

bool KerchunkState::buttonShown(int element) const
{
    // An index out of range reads as hidden.
    return valid(element, buttonCount) && m_buttons[std::size_t(element)];
}

void KerchunkState::setInputsEnabled(bool enabled)
{
    m_inputsEnabled = enabled;
    emit inputsEnabledChanged(enabled);
}

void KerchunkState::setSentenceEnabled(bool enabled)
{
    m_sentenceEnabled = enabled;
    emit sentenceEnabledChanged(enabled);
}

void KerchunkState::setAlertShown(bool shown)
{
    m_alertShown = shown;
    emit alertShownChanged(shown);
}

void KerchunkState::setDurationsIdle()
{
    // Goes through setText, so each duration element signals on its own.
    for (int n = 0; n < LocalRxSeries::seriesLength; ++n) {
        setText(firstDuration + n, texts::noDuration());
    }
}

void KerchunkState::setStatusLines(const QString& line1, const QString& line2)
{
    setText(statusLine1, line1);
    setText(statusLine2, line2);
}

} // namespace pg::kerchunk
