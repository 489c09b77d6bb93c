/*
 * Shows a film time as a time code on a rounded panel. The pane only keeps seconds; each paint
 * formats them afresh through FilmTimeCode, so a changed score frame rate shows at the next paint.
 */
#include "ui/panels/CVideoTimePane.h"

#include "model/score/CScore.h"
#include "render/TimeHelpers.h"

#include <cmath>

namespace
{
    constexpr int TIME_PANE_INSET = 10;
    constexpr float TIME_PANE_CORNER = 8.0f;
    constexpr float TIME_PANE_FONT = 30.0f;
    constexpr float TIME_PANE_SQUEEZE = 0.7f;
    // The frame-rate type of a film without a score: 24 frames a second.
    constexpr int FILM_DEFAULT_FRAMES = 1;
}

// See the header.
juce::String FilmTimeCode (double seconds)
{
    // The frame rate is read on each call, since the main score may come, go or change between
    // calls.
    const int frames = gMainScore != nullptr ? gMainScore->m_settings.timeCode.frames : FILM_DEFAULT_FRAMES;
    // FormatTimeCode gets whole milliseconds, rounded rather than cut: 2.5 seconds become 2500.
    return FormatTimeCode (frames, 0, static_cast<int> (std::llround (seconds * 1000.0)));
}

// See the header.
void CVideoTimePane::SetTime (double seconds)
{
    // No repaint is asked for here; the new time appears when the pane is next painted.
    m_time = seconds;
}

// See the header.
juce::String CVideoTimePane::GetText() const
{
    return FilmTimeCode (m_time);
}

// See the header.
void CVideoTimePane::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff202428));
    const auto panel = getLocalBounds().reduced (TIME_PANE_INSET).toFloat();
    g.setColour (juce::Colour (0xff0c1a10));
    g.fillRoundedRectangle (panel, TIME_PANE_CORNER);
    g.setColour (juce::Colour (0xff5a6a60));
    g.drawRoundedRectangle (panel, TIME_PANE_CORNER, 1.0f);
    g.setColour (juce::Colour (0xff7cf08c));
    g.setFont (juce::Font (juce::Font::getDefaultMonospacedFontName(), TIME_PANE_FONT, juce::Font::bold));
    // One line at most, squeezed down to 70 per cent of its width before it is shortened.
    g.drawFittedText (GetText(), panel.toNearestInt(), juce::Justification::centred, 1, TIME_PANE_SQUEEZE);
}
