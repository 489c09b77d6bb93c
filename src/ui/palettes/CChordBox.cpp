#include "ui/palettes/CChordBox.h"

#include "commands/ScoreAccessors.h"
#include "items/CGuitarLib.h"
#include "items/ChordRecognition.h"
#include "prefs/TPrefs.h"
#include "ui/palettes/CChordPanel.h"
#include "ui/palettes/CChordPanelArtist.h"
#include "ui/palettes/CDragFrame.h"
#include "ui/palettes/CToolBox.h"

namespace
{
    const juce::String BOX_DROP_DESCRIPTION ("FrameDrop");
    constexpr int BOX_BEVEL = 2;
    constexpr juce::uint32 BOX_BEVEL_DARK = 0xff555555;
    constexpr juce::uint32 BOX_BEVEL_LIGHT = 0xffc0c0c0;
    // The frame's bottom above the box's: with the name alone, with the
    // bass written below it, and the lift when no grid is shown.
    constexpr int BOX_FRAME_BOTTOM = 22;
    constexpr int BOX_BASS_BELOW_BOTTOM = 8;
    constexpr int BOX_NO_GRID_LIFT = 30;
}

// The panel, the fixed grey bevel, the chord in the page's spelling;
// dimmed while the box is disabled.
void CChordBox::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (gPrefs.m_theme.sectionBackC));
    juce::LookAndFeel_V2::drawBevel (g, 0, 0, getWidth(), getHeight(), BOX_BEVEL, juce::Colour (BOX_BEVEL_DARK),
                                     juce::Colour (BOX_BEVEL_LIGHT), true, true);
    DrawCurrentChord (g, getLocalBounds(), true);
    if (! isEnabled())
        CToolBox::DimWaitingCell (g, getLocalBounds().reduced (BOX_BEVEL).toFloat());
}

// A copy without capo at the box's centre, 140 %, with its name; the
// settings' large chords do not apply.
void CChordBox::DrawCurrentChord (juce::Graphics& g, juce::Rectangle<int> area, bool pageSpelling)
{
    CGuitarFrame chord = gCurChord;
    chord.m_capo = 0;
    if (pageSpelling)
    {
        chord.m_enharmonic = gRootFlat ? 1 : 0;
        chord.m_bassEnharmonic = gBassFlat ? 1 : 0;
    }
    chord.m_alwaysShow = gPrefs.m_chordPanelFrames ? 1 : 0;
    int y = area.getBottom() - BOX_FRAME_BOTTOM;
    if (gChordMirrors.bassBelow && chord.m_root != chord.m_bass)
    {
        chord.m_bassBelow = 1;
        y = area.getBottom() - BOX_BASS_BELOW_BOTTOM;
    }
    if (! gPrefs.m_chordPanelFrames)
        y -= BOX_NO_GRID_LIFT;

    CChordPanelArtist artist (g, false, true);
    artist.DrawFrame (chord, { area.getCentreX(), y }, PREVIEW_SIZE, true, juce::Colour (gPrefs.m_theme.chordTextC));
}

// The chosen library frame into the drag pane, above the box; nothing
// while the box is disabled.
void CChordBox::mouseDown (const juce::MouseEvent&)
{
    if (gDragFramePane == nullptr || ! isEnabled())
        return;
    gDragFramePane->setVisible (false);
    gDragFramePane->Unload();
    if (const CGuitarFrame* entry = gGuitarLib.GetChord (gCurChordIndex))
    {
        gDragFramePane->LoadFrame (*entry);
        gDragFramePane->setBounds (DRAG_X, DRAG_Y, DRAG_WIDTH, DRAG_HEIGHT);
    }
}

// The frame dragged out once the mouse is far enough from the press.
void CChordBox::mouseDrag (const juce::MouseEvent& event)
{
    if (gDragFramePane != nullptr && isEnabled())
        gDragFramePane->FollowDrag (*this, *this, event);
}

// The drag pane put away.
void CChordBox::mouseUp (const juce::MouseEvent&)
{
    if (gDragFramePane != nullptr)
        gDragFramePane->EndDrag (*this);
}

// Chord frames, which it takes and ignores (no drop is refused visibly).
bool CChordBox::isInterestedInDragSource (const SourceDetails& details)
{
    return details.description.toString() == BOX_DROP_DESCRIPTION;
}

// Nothing.
void CChordBox::itemDropped (const SourceDetails&) {}
