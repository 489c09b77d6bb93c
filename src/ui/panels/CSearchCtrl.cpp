#include "ui/panels/CSearchCtrl.h"

#include "prefs/TPrefs.h"
#include "ui/panels/LibrarySearch.h"

// See the header.
void CSearchCtrl::mouseDown (const juce::MouseEvent&)
{
    m_bPressed = true;
    FindNextWrapping();
    repaint();
}

// Released.
void CSearchCtrl::mouseUp (const juce::MouseEvent&)
{
    m_bPressed = false;
    repaint();
}

// A search that ran past the last match has set gSearchPos to -1, so the
// second attempt starts at the first.
void CSearchCtrl::FindNextWrapping()
{
    LibraryFindNext();
    if (gSearchPos == -1)
        LibraryFindNext();
}

// A 12-pixel circle at (4, t), thickness 2, and the handle from (16, t + 8)
// to (22, t + 12), t centring the circle.
void CSearchCtrl::paint (juce::Graphics& g)
{
    const int t = (getHeight() - 12) / 2;
    g.setColour (juce::Colour (m_bPressed ? gPrefs.m_theme.accentC : gPrefs.m_theme.panelTextC));
    g.drawEllipse (4.0f, static_cast<float> (t), 12.0f, 12.0f, 2.0f);
    g.drawLine (16.0f, static_cast<float> (t + 8), 22.0f, static_cast<float> (t + 12), 2.0f);
}
