#include "app/CVoiceMenuPane.h"

#include "commands/CurrentScore.h"
#include "model/score/CScore.h"
#include "model/score/TScoreContext.h"

// See the header.
juce::String CVoiceMenuPane::VoiceText()
{
    if (gScore == nullptr)
        return "All";
    const TScoreContext& context = gScore->GetContext();
    if (context.m_flags[TScoreContext::FLAG_ALL_VOICES] != 0)
        return "All";
    return "Voice " + juce::String (context.m_voice + 1);
}

// The text follows the score at every paint.
void CVoiceMenuPane::paint (juce::Graphics& g)
{
    setButtonText (VoiceText());
    CMenuButton::paint (g);
}
