#include "ui/panels/CTPStaffBox.h"

#include "commands/CurrentScore.h"
#include "model/items/CTrack.h"
#include "prefs/TPrefs.h"
#include "ui/panels/CTrackInfoPanel.h"

// Background, the drawn lines and the sixteen markers.
void CTPStaffBox::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xffb0b0b0));
    CTrack* track = CTrackInfoPanel::CurrentTrack();
    if (track == nullptr)
        return;
    for (int k = 0; k < 16; ++k)
    {
        const bool drawn = (track->m_lineMap & (0x8000 >> k)) != 0;
        g.setColour (juce::Colours::black);
        if (drawn)
        {
            g.drawHorizontalLine (10 + 8 * k, 20.0f, static_cast<float> (getWidth() - 20));
            g.fillRect (Marker (k));
        }
        else
            g.drawRect (Marker (k));
    }
}

// Every marker under the press switches its line on every system.
void CTPStaffBox::mouseDown (const juce::MouseEvent& event)
{
    CTrack* track = CTrackInfoPanel::CurrentTrack();
    if (track == nullptr)
        return;
    int map = track->m_lineMap;
    for (int k = 0; k < 16; ++k)
        if (Marker (k).contains (event.getPosition()))
            map ^= 0x8000 >> k;
    if (map != track->m_lineMap)
    {
        track->SetLineMap (map, true);
        if (gCurrentScoreViews.repaintScoreView != nullptr)
            gCurrentScoreViews.repaintScoreView();
    }
    repaint();
}
