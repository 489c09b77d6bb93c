#include "ui/panels/CDrumStaff.h"

#include "model/items/CTrack.h"
#include "music/NoteGlyphTable.h"
#include "prefs/TPrefs.h"
#include "render/FontTable.h"
#include "ui/panels/CTPStaffBox.h"
#include "ui/panels/CTrackInfoPanel.h"

#include <algorithm>

namespace
{
    constexpr int LINE_GAP = 8;
    constexpr int LEDGER_LENGTH = 15;
}

// The page that owns the staff.
CDrumStaff::CDrumStaff (CTrackInfoPanel& owner) : m_owner (owner)
{
}

// Repainted in the new colours.
void CDrumStaff::ColoursChanged()
{
    repaint();
}

// Presses beyond the last entry name none.
int CDrumStaff::EntryAt (int x)
{
    if (x < FIRST_X)
        return -1;
    const int entry = (x - FIRST_X) / STEP;
    return entry < CTrack::NUM_DRUM_PARTS ? entry : -1;
}

// Half spaces from the middle line, up positive.
int CDrumStaff::PositionAt (int y, int height)
{
    return std::clamp ((height / 2 - y) / 4, -MAX_POSITION, MAX_POSITION);
}

// Background, five lines, the entries with their ledger lines.
void CDrumStaff::paint (juce::Graphics& g)
{
    g.fillAll (CTPStaffBox::PreviewBackground());
    const int middle = getHeight() / 2;
    g.setColour (juce::Colours::black);
    for (int line = -2; line <= 2; ++line)
        g.drawHorizontalLine (middle + line * LINE_GAP, 0.0f, static_cast<float> (getWidth()));

    CTrack* track = CTrackInfoPanel::CurrentTrack();
    if (track == nullptr)
        return;

    TFontInfo musicInfo = gMusicFont;
    musicInfo.m_size = 24;
    g.setFont (MakeFont (musicInfo));
    for (int i = 0; i < CTrack::NUM_DRUM_PARTS; ++i)
    {
        const TDrumPart& entry = track->m_drumMap[i];
        const int x = FIRST_X + STEP * i;
        const int y = middle - 4 * entry.staffPos;
        juce::Colour colour = juce::Colours::black;
        if (i == m_owner.m_curDrumPart)
            colour = juce::Colour (entry.head == 1 ? 0xffcd5c5c : 0xffff0000);
        g.setColour (colour);
        for (int ledger = middle - 3 * LINE_GAP; ledger >= y; ledger -= LINE_GAP)
            g.drawHorizontalLine (ledger, static_cast<float> (x), static_cast<float> (x + LEDGER_LENGTH));
        for (int ledger = middle + 3 * LINE_GAP; ledger <= y; ledger += LINE_GAP)
            g.drawHorizontalLine (ledger, static_cast<float> (x), static_cast<float> (x + LEDGER_LENGTH));
        const std::uint16_t glyph = GetHeadShapeGlyph (entry.head, false);
        if (glyph != 0)
            g.drawSingleLineText (juce::String::charToString (glyph), x + 4, y);
    }
}

// Picks the entry under the press; the drag that follows files the step.
void CDrumStaff::mouseDown (const juce::MouseEvent& event)
{
    m_bPendingUndo = true;
    m_owner.PickDrumEntry (EntryAt (event.x));
}

// The picked entry follows the mouse.
void CDrumStaff::mouseDrag (const juce::MouseEvent& event)
{
    const bool fileStep = m_bPendingUndo;
    m_bPendingUndo = false;
    m_owner.MoveDrumEntry (PositionAt (event.y, getHeight()), fileStep);
}
