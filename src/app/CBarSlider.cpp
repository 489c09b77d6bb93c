#include "app/CBarSlider.h"

#include "app/BarMarkersMenu.h"
#include "commands/TBarMarker.h"
#include "items/CJumper.h"

#include "commands/ScoreAccessors.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "model/score/TScoreContext.h"
#include "prefs/TPrefs.h"
#include "render/CArtist.h"

bool gBarMenuOpen = false;

namespace
{
    // The barline codes the value text names.
    constexpr int SLIDER_BEGIN_REPEAT = 2;
    constexpr int SLIDER_LEFT_DOUBLE = 7;
    constexpr int SLIDER_RIGHT_DOUBLE = 4;
}

// Linear, no text box, the value in a pop-up while dragged.
CBarSlider::CBarSlider()
    : juce::Slider (juce::Slider::LinearHorizontal, juce::Slider::NoTextBox)
{
    setName ("Bar Slider");
    setRange (0.0, 1.0, 1.0);
}

// See the header.
std::vector<int> CBarSlider::GetBarLabels (int numBars)
{
    const int step = numBars <= 64 ? 4 : numBars <= 256 ? 8 : numBars <= 512 ? 16 : 32;
    std::vector<int> labels;
    for (int k = step; k < numBars; k += step)
        labels.push_back (k);
    return labels;
}

// The slider, then the measure numbers centred over their places.
void CBarSlider::paint (juce::Graphics& g)
{
    juce::Slider::paint (g);
    if (gScore == nullptr)
        return;
    const int n = gScore->GetNumBars();
    const float points = n < 100 ? 12.0f : n < 200 ? 11.0f : 10.0f;
    g.setFont (juce::Font ("Arial", points, juce::Font::plain));
    g.setColour (juce::Colour (gPrefs.m_theme.panelTextC));
    const int baseline = getHeight() - (n >= 100 ? 6 : 5);
    for (int k : GetBarLabels (n))
    {
        const int x = static_cast<int> (getPositionOfValue (k - 1));
        g.drawSingleLineText (juce::String (k), x, baseline, juce::Justification::horizontallyCentred);
    }
}

// See the header.
void CBarSlider::MoveCursorToValue()
{
    if (gScore == nullptr)
        return;
    TScoreContext& context = gScore->GetContext();
    const int value = static_cast<int> (getValue());
    const int bar = value < 0 ? static_cast<int> (context.m_measure) : value;
    gScore->SetCurPosition (context.m_track, GetCurrentStaff(), bar, -1);
    gScore->GetContext().m_clock = 0;
}

// A right click opens the bar menu; a press jumps there and moves the cursor.
void CBarSlider::mouseDown (const juce::MouseEvent& event)
{
    if (gPlaying)
        return;
    if (event.mods.isPopupMenu())
    {
        gBarMenuOpen = true;
        ShowBarMarkersMenu();
        return;
    }
    gBarMenuOpen = false;
    m_pressX = event.x;
    setValue (-1.0, juce::dontSendNotification);
    juce::Slider::mouseDown (event);
    MoveCursorToValue();
}

// The cursor follows the drag.
void CBarSlider::mouseDrag (const juce::MouseEvent& event)
{
    if (gPlaying || gBarMenuOpen)
        return;
    if (isEnabled())
        juce::Slider::mouseDrag (event);
    MoveCursorToValue();
}

// A click without a drag moves the cursor too.
void CBarSlider::mouseUp (const juce::MouseEvent& event)
{
    if (gPlaying || gBarMenuOpen)
        return;
    juce::Slider::mouseUp (event);
    if (event.x == m_pressX)
        MoveCursorToValue();
}

// "Bar n" in linear view, "Page p Bar n" in page view, then the repeat and
// double bars of the measure, one per line.
juce::String CBarSlider::getTextFromValue (double value)
{
    if (gScore == nullptr)
        return {};
    CScore& score = *gScore;
    const int v = static_cast<int> (value);
    juce::String text = score.IsLinearView()
                            ? "Bar " + juce::String (v + 1)
                            : "Page " + juce::String (score.GetPageOfLine (std::max (0, v)) + 1) + " Bar "
                                  + juce::String (v + 1);
    const int index = v < 0 ? static_cast<int> (score.GetContext().m_measure) : v;
    if (index < 0 || index >= score.GetNumBars())
        return text;
    const CBar* bar = score.GetBar (index);
    const int left = bar->m_barTypes & 0x0F;
    const int right = bar->m_barTypes >> 4;
    if (left == SLIDER_BEGIN_REPEAT)
        text << "\n Repeat";
    if (left == SLIDER_LEFT_DOUBLE)
        text << "\n Left Double Bar";
    if (right == SLIDER_RIGHT_DOUBLE)
        text << "\n Right Double Bar";
    CBar& measure = *score.GetBar (index);
    for (int n = 0; n < 2; ++n)
    {
        const auto* jump = static_cast<const CJumper*> (measure.GetJump (n));
        if (jump == nullptr)
            break;
        if (jump->m_kind < gJumpItemNames.size())
            text << "\n " << gJumpItemNames[jump->m_kind];
    }
    return text;
}

// The track and thumb in the theme's colours.
void CBarSlider::ColoursChanged()
{
    setColour (juce::Slider::trackColourId, juce::Colour (gPrefs.m_theme.accentC));
    setColour (juce::Slider::thumbColourId, juce::Colour (gPrefs.m_theme.panelTextC));
}
