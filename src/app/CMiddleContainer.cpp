/*
 * Draws the backdrop of the middle area and turns resizes, wheel turns and gestures into calls on
 * other objects. The class adds no fields: each handler reads the globals it needs afresh and
 * tests them for null, so it does nothing, or paints a plainer backdrop, while they are unset.
 * Layout is delegated upwards to the main view, gestures go to the score view, and the wheel
 * changes the zoom of the current score.
 */
#include "app/CMiddleContainer.h"

#include "app/CMainView.h"
#include "app/CScoreView.h"
#include "commands/CurrentScore.h"
#include "model/score/CScore.h"
#include "prefs/TPrefs.h"
#include "app/CMainWindow.h"

namespace
{
    constexpr juce::uint32 STEEL_BLUE = 0xff4682b4;
    constexpr juce::uint32 DEEP_BLUE = 0xff001b4c;
    constexpr juce::uint32 LIGHT_GREY = 0xffd3d3d3;
    constexpr juce::uint32 VIEW_LINE = 0xffb0b0b0;
}

// Named for the tests and the key handling.
CMiddleContainer::CMiddleContainer()
{
    setName ("Middle Container");
}

// See the header.
void CMiddleContainer::handleCommandMessage (int commandId)
{
    if (commandId == TOGGLE_SPLIT_MESSAGE && gMainView != nullptr)
        gMainView->ToggleSplit();
}

// See the header.
void CMiddleContainer::resized()
{
    if (gMainView == nullptr)
        return;

    auto& tracks = gMainView->GetTrackViewContainer();
    // Read before the layout and written back after it, so that whatever the layout does to the
    // scroll position is undone.
    const auto position = tracks.m_viewport.getViewPosition();
    gMainView->resized();
    tracks.m_viewport.setViewPosition (position);
}

// To the score view while the score area shows.
void CMiddleContainer::GesturePan (const juce::MouseEvent& event, float dx, float dy)
{
    // The event arrives in this container's coordinates, so it is converted to those of the score
    // view.
    if (gMainView != nullptr && gMainView->IsScoreViewShown() && gScoreView != nullptr)
        gScoreView->GesturePan (event.getEventRelativeTo (gScoreView), dx, dy);
}

// To the score view while the score area shows.
void CMiddleContainer::GestureMagnify (const juce::MouseEvent& event, float scale, bool horizontal)
{
    if (gMainView != nullptr && gMainView->IsScoreViewShown() && gScoreView != nullptr)
        gScoreView->GestureMagnify (event.getEventRelativeTo (gScoreView), scale, horizontal);
}

// See the header.
void CMiddleContainer::mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel)
{
    if (gScoreView == nullptr || ! gScoreView->isVisible() || ! event.mods.isCtrlDown() || gScore == nullptr)
        return;

    // A deltaY of exactly 0 counts as down. A step past a limit is dropped, not clamped: with a
    // maximum of 800, a zoom of 798 stays 798.
    const int zoom = gScore->GetZoom() + (wheel.deltaY > 0.0f ? WHEEL_ZOOM_STEP : -WHEEL_ZOOM_STEP);

    if (zoom >= MIN_ZOOM && zoom <= MAX_ZOOM)
        SetZoom (zoom);
}

// The background picture or gradients without a score or in the preview;
// otherwise the score area's rounded box with its outline and, while the
// score view button is on, the line under the bar slider.
void CMiddleContainer::paint (juce::Graphics& g)
{
    const float w = static_cast<float> (getWidth());
    const float h = static_cast<float> (getHeight());
    const juce::Image* background = gMainView != nullptr ? &gMainView->GetBackgroundPicture() : nullptr;
    // True only with a main view, which is why the drawing call below needs no null test.
    const bool picture = background != nullptr && background->isValid();

    if (gScore == nullptr || gPreviewMode)
    {
        if (picture)
        {
            gMainView->DrawBackgroundPicture (g, getLocalBounds());
        }
        else if (gScore == nullptr)
        {
            const auto dark = juce::Colours::black.brighter (0.1f);
            const auto blue = juce::Colour (STEEL_BLUE).darker (0.7f);
            // Two gradients meet in blue at half height: for h = 400, dark at 0, blue at 200, dark
            // again at 400.
            g.setGradientFill (juce::ColourGradient (dark, 0.0f, 0.0f, blue, 0.0f, h / 2.0f, false));
            g.fillRect (0.0f, 0.0f, w, h / 2.0f);
            g.setGradientFill (juce::ColourGradient (blue, 0.0f, h / 2.0f, dark, 0.0f, h, false));
            g.fillRect (0.0f, h / 2.0f, w, h - h / 2.0f);
        }
        else
        {
            // The final true makes this gradient radial, centred on the top left corner with
            // radius h.
            g.setGradientFill (juce::ColourGradient (juce::Colour (STEEL_BLUE), 0.0f, 0.0f, juce::Colour (DEEP_BLUE),
                                                     0.0f, h, true));
            g.fillAll();
        }
        return;
    }

    g.setColour (juce::Colour (gPrefs.m_theme.middleBackC));
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, 3.0f);
    g.setColour (juce::Colour (LIGHT_GREY).withAlpha (0.75f));
    // The 2 pixel stroke is centred on its path, so the inset of 1 keeps it inside the bounds.
    g.drawRoundedRectangle (1.0f, 1.0f, w - 2.0f, h - 2.0f, 3.0f, 2.0f);

    if (! gPlaybackView && gMainView != nullptr && gMainView->IsScoreViewShown())
    {
        g.setColour (juce::Colour (VIEW_LINE));
        g.drawHorizontalLine (22, 2.0f, w - 2.0f);
    }
}
