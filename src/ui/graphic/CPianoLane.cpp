#include "ui/graphic/CPianoLane.h"

#include "model/items/CBarItem.h"
#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/score/CScoreTask.h"
#include "model/items/HeadFields.h"
#include "model/items/ItemTypes.h"
#include "model/score/CScore.h"
#include "music/NoteNames.h"
#include "notation/CRawNote.h"
#include "notation/CTrkBarKeys.h"
#include "prefs/PrefsColors.h"
#include "prefs/TPrefs.h"
#include "render/Palette.h"
#include "ui/graphic/CGraphicInfo.h"
#include "ui/graphic/GraphicEditorLinks.h"

#include <algorithm>

namespace
{
    constexpr std::uint32_t PIANO_C_LINE = 0xffb0b0b0;
    constexpr std::uint32_t PIANO_SILVER = 0xffc0c0c0;
    constexpr std::uint32_t PIANO_GREY = 0xff808080;
    constexpr std::uint32_t PIANO_DARK_GREY = 0xff555555;
    constexpr std::uint32_t PIANO_LIGHT_GREY = 0xffd3d3d3;
    constexpr std::uint32_t PIANO_RED = 0xffff0000;
    constexpr int PIANO_MIN_WIDTH = 4;

    // Each channel divided by 1.5.
    juce::Colour PianoDarker (std::uint32_t argb)
    {
        const juce::Colour c (argb);
        return juce::Colour::fromRGBA (static_cast<juce::uint8> (c.getRed() / 1.5f), static_cast<juce::uint8> (c.getGreen() / 1.5f),
                                       static_cast<juce::uint8> (c.getBlue() / 1.5f), c.getAlpha());
    }
}

// Each channel c brightened to 255 - (255 - c) / 1.1 in dark mode.
juce::Colour GetNoteLaneBackdrop()
{
    if (! gGraphicDarkMode)
        return juce::Colour (PIANO_LIGHT_GREY);
    const juce::Colour c (PIANO_DARK_GREY);
    auto lift = [] (juce::uint8 v) { return static_cast<juce::uint8> (255.0f - (255.0f - static_cast<float> (v)) / 1.1f); };
    return juce::Colour::fromRGB (lift (c.getRed()), lift (c.getGreen()), lift (c.getBlue()));
}

// See the header.
bool NoteLaneDiamonds (const CGraphicInfo* info)
{
    return info != nullptr && info->m_diamondHeads.getToggleState();
}

// Named.
CPianoLane::CPianoLane()
{
    setName ("Piano Lane");
}

// See the header.
int CPianoLane::RowHeight() const
{
    return std::max (1, Info() != nullptr ? Info()->m_rowHeight : 14);
}

// One pixel above the bottom edge.
float CPianoLane::GetBottom()
{
    return static_cast<float> (getHeight() - 1);
}

// The row height.
int CPianoLane::GetNoteHeight()
{
    return RowHeight();
}

// Top + (127 - pitch) rows.
float CPianoLane::PitchToY (int pitch, int staff, float rowHeight)
{
    juce::ignoreUnused (staff, rowHeight);
    return GetTop() + static_cast<float> (static_cast<int> (static_cast<float> ((127 - pitch) * RowHeight())));
}

// The row of the part's pitch.
float CPianoLane::GetHeadY (const THeadPart& part)
{
    return RowY (part.m_pitch);
}

// 128 - (y + h) / h: the row under y, 127 at the top.
float CPianoLane::YToValue (int y)
{
    const int h = RowHeight();
    return static_cast<float> (128 - (y + h) / h);
}

// The pitch's name in C major in the chosen naming.
juce::String CPianoLane::GetPositionLabel (int y)
{
    const int pitch = static_cast<int> (YToValue (y));
    if (pitch < 0 || pitch > 127)
        return {};
    return GetPitchName (pitch, 0, gPrefs.m_noteNameType, gPrefs.m_middleC);
}

// The light fill right of the margin.
void CPianoLane::DrawBackdrop (juce::Graphics& g)
{
    g.setColour (GetNoteLaneBackdrop());
    g.fillRect (2, 0, getWidth(), getHeight());
}

// Black keys' rows filled, lines under the C and F rows.
void CPianoLane::DrawBackground (juce::Graphics& g)
{
    const int w = getWidth();
    if (w <= 2)
        return;
    const int h = RowHeight();
    const juce::Colour cLine = gGraphicDarkMode ? PianoDarker (PIANO_C_LINE) : juce::Colour (PIANO_C_LINE);
    const juce::Colour silver = gGraphicDarkMode ? PianoDarker (PIANO_GREY) : juce::Colour (PIANO_SILVER);
    for (int pitch = 127; pitch >= 0; --pitch)
    {
        const int top = (127 - pitch) * h;
        switch (pitch % 12)
        {
            case 0: g.setColour (cLine); g.fillRect (2, top + h, w - 2, 1); break;
            case 5: g.setColour (silver); g.fillRect (2, top + h, w - 2, 1); break;
            case 1: case 3: case 6: case 8: case 10: g.setColour (silver); g.fillRect (2, top, w, h); break;
            default: break;
        }
    }
}

// Each head part as a rounded bar (a diamond on a drum track with diamond
// heads): red when selected, else its voice's colour.
void CPianoLane::DrawItem (juce::Graphics& g, CBarItem* item, juce::Array<juce::Point<int>>* points, int legato)
{
    juce::ignoreUnused (points, legato);
    if (item == nullptr || (item->GetType() != RAWNOTE_OBJ && item->GetType() != NOTE_OBJ))
        return;
    auto* note = static_cast<CRawNote*> (item);
    const int h = RowHeight();
    const juce::Colour voiceColour = GetPaletteColour (gVoiceColors[item->GetVoice() & 7]);
    const bool diamonds = m_drumTrack != 0 && NoteLaneDiamonds (Info());
    for (int n = 0; n < GetNumHeadParts (*item); ++n)
    {
        const THeadPart* part = note->GetPart (n);
        if (part == nullptr)
            break;
        const juce::Colour colour = part->IsSelected() ? juce::Colour (PIANO_RED) : voiceColour;
        const int x = ClockToX (item->GetPartClock (n));
        int w = DurationToWidth (part->m_clocks);
        const float y = RowY (part->m_pitch);
        if (diamonds)
        {
            const float s = static_cast<float> (std::max (0, h - 1));
            const float left = static_cast<float> (static_cast<int> (static_cast<float> (x) - (static_cast<float> (h) * 0.5f - 1.0f))) + 0.5f;
            juce::Path diamond;
            diamond.startNewSubPath (left, y - 0.5f + s / 2.0f);
            diamond.lineTo (left + s / 2.0f, y - 0.5f);
            diamond.lineTo (left + s, y - 0.5f + s / 2.0f);
            diamond.lineTo (left + s / 2.0f, y - 0.5f + s);
            diamond.closeSubPath();
            g.setColour (colour);
            g.fillPath (diamond);
            g.setColour (juce::Colour (PIANO_DARK_GREY));
            g.strokePath (diamond, juce::PathStrokeType (0.5f));
            continue;
        }
        if (w < 5)
            w = PIANO_MIN_WIDTH;
        const juce::Rectangle<float> bar (static_cast<float> (x), y + 1.0f, static_cast<float> (w), static_cast<float> (std::max (0, h - 2)));
        g.setColour (colour);
        g.fillRoundedRectangle (bar, 4.0f);
        g.setColour (juce::Colour (PIANO_DARK_GREY));
        g.drawRoundedRectangle (bar, 4.0f, 1.0f);
    }
}

// The head part under the point (at least 4 pixels wide); the third of it
// decides the grab: start edge, body or end edge (the body with diamonds).
CBarItem* CPianoLane::HitItem (juce::Point<int> point, CBarItem* item, bool selectedPass)
{
    juce::ignoreUnused (selectedPass);
    if (item == nullptr || (item->GetType() != RAWNOTE_OBJ && item->GetType() != NOTE_OBJ))
        return nullptr;
    auto* note = static_cast<CRawNote*> (item);
    const CTrack* track = GetShownTrack();
    const int numStaves = track != nullptr ? track->GetNumStaves() : 1;
    const int h = RowHeight();
    for (int n = 0; n < GetNumHeadParts (*item); ++n)
    {
        const THeadPart* part = note->GetPart (n);
        if (part == nullptr)
            break;
        if (part->GetStaff() >= numStaves)
            continue;
        const juce::Range<int> span = HeadPartSpan (*item, n, *part);
        const int x = span.getStart();
        const int w = span.getLength();
        const int y = static_cast<int> (RowY (part->m_pitch));
        if (point.x < x || point.x >= x + w || point.y < y || point.y >= y + h)
            continue;
        m_dragStart = m_dragBody = m_dragEnd = 0;
        if (NoteLaneDiamonds (Info()))
            m_dragBody = 1;
        else if (point.x <= x + w / 3)
            m_dragStart = 1;
        else if (point.x < x + std::max (1, 2 * w / 3))
            m_dragBody = 1;
        else
            m_dragEnd = 1;
        m_headIndex = n;
        return item;
    }
    return nullptr;
}

// The pencil on empty space, else the base.
void CPianoLane::BeginDrag (juce::Point<int> point, CBarItem* item)
{
    if (! BeginPencilNote (item))
        CGraphicLane::BeginDrag (point, item);
}

// "Auto-transcribe edits" ticked for a pencil's release only, without
// telling anyone.
void CPianoLane::mouseUp (const juce::MouseEvent& event)
{
    if (MouseLocked())
        return;
    CGraphicInfo* info = Info();
    const bool ticked = info != nullptr && info->m_autoTranscribe.getToggleState();
    if (info != nullptr && m_forceTranscribe != 0)
        info->m_autoTranscribe.setToggleState (true, juce::dontSendNotification);
    CGraphicLane::mouseUp (event);
    if (info != nullptr)
        info->m_autoTranscribe.setToggleState (ticked, juce::dontSendNotification);
    m_forceTranscribe = 0;
}

// Marked through byte 11 so the grabbed part is found again after the
// parts were reordered by their new pitches.
void CPianoLane::DragPitch (const juce::MouseEvent& event)
{
    if (m_pDragTask == nullptr || m_pNote == nullptr || m_headIndex < 0 || m_headIndex >= GetNumHeadParts (*m_pNote))
        return;
    int staff = 0;
    const int target = YToPitch (event.y, &staff);
    const int grabbed = m_pNote->GetPart (m_headIndex)->m_pitch;
    if (target == grabbed || target < 0 || target > 127)
        return;
    // The mark is not part of the edit: the grabbed note's measure is saved
    // before it is set.
    if (m_pFoundTrkBar != nullptr)
        m_pDragTask->SaveTrkBar (*m_pFoundTrkBar);
    for (int n = 0; n < GetNumHeadParts (*m_pNote); ++n)
        m_pNote->GetPart (n)->m_pad = n == m_headIndex ? 1 : 0;
    CRawNote* grabbedNote = m_pNote;
    ForEachSelectedNote ([&] (CRawNote& note, CTrkBar& trkBar, int, int) {
        m_pDragTask->SaveTrkBar (trkBar);
        trkBar.LinkChain();
        int clef = 0;
        int key = 0;
        CTrkBarKeys (trkBar).GetClefAndKey (note.GetSlot(), note.GetStaff(), clef, key, nullptr);
        note.Transpose (target - grabbed, 2, true, clef, key);
        return true;
    });
    for (int n = 0; n < GetNumHeadParts (*grabbedNote); ++n)
    {
        if (grabbedNote->GetPart (n)->m_pad == 1)
            m_headIndex = n;
        grabbedNote->GetPart (n)->m_pad = 0;
    }
    m_lastX = event.x;
    m_lastY = event.y;
    repaint();
}
