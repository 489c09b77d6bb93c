#include "ui/graphic/CStaffLane.h"

#include "model/items/CBarItem.h"
#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/items/CTrkBarSearch.h"
#include "model/items/HeadFields.h"
#include "model/items/HitState.h"
#include "items/CExpression.h"
#include "model/items/ItemTypes.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "model/score/TScoreContext.h"
#include "music/PitchSpelling.h"
#include "music/PitchTables.h"
#include "notation/CRawNote.h"
#include "prefs/PrefsColors.h"
#include "prefs/TPrefs.h"
#include "render/CMeasureGraphics.h"
#include "render/CArtist.h"
#include "render/CArtistScope.h"
#include "render/Palette.h"
#include "ui/graphic/CGraphicInfo.h"
#include "ui/graphic/CPianoLane.h"
#include "ui/graphic/GraphicEditorLinks.h"

#include <algorithm>

namespace
{
    constexpr std::uint32_t STAFF_GREY = 0xff808080;
    constexpr std::uint32_t STAFF_DARK_GREY = 0xff555555;
    constexpr std::uint32_t STAFF_RED = 0xffff0000;
    constexpr int STAFF_FIVE_LINES = 0x7C0;
    constexpr int STAFF_MAJOR_SEMITONES[7] = { 0, 2, 4, 5, 7, 9, 11 };
    // Keys up to this index name their tonic's pitch; those above use the
    // degrees' own signs.
    constexpr int STAFF_LAST_TONIC_KEY = 14;

    // Each channel c brightened to 255 - (255 - c) / 1.2.
    juce::Colour StaffLighter (std::uint32_t argb)
    {
        const juce::Colour c (argb);
        auto lift = [] (juce::uint8 v) { return static_cast<juce::uint8> (255.0f - (255.0f - static_cast<float> (v)) / 1.2f); };
        return juce::Colour::fromRGB (lift (c.getRed()), lift (c.getGreen()), lift (c.getBlue()));
    }

    // A diamond of size s from its left corner at (left, top - 0.5 + s / 2).
    juce::Path StaffDiamond (float left, float top, float s)
    {
        juce::Path diamond;
        diamond.startNewSubPath (left, top - 0.5f + s / 2.0f);
        diamond.lineTo (left + s / 2.0f, top - 0.5f);
        diamond.lineTo (left + s, top - 0.5f + s / 2.0f);
        diamond.lineTo (left + s / 2.0f, top - 0.5f + s);
        diamond.closeSubPath();
        return diamond;
    }
}

// Named.
CStaffLane::CStaffLane()
{
    setName ("Staff Lane");
}

// See the header.
int CStaffLane::Space() const
{
    return m_space;
}

// Sharp, flat, natural, double sharp, double flat; kinds 6 and 7 (the
// quarter-tone signs) take the font's half-sharp and half-flat, which the
// music fonts at hand carry.
std::uint16_t CStaffLane::AccidentalGlyph (int kind)
{
    switch (kind)
    {
        case 1: return 0xE262;
        case 2: return 0xE260;
        case 3: return 0xE261;
        case 4: return 0xE263;
        case 5: return 0xE264;
        case 6: return 0xE282;
        case 7: return 0xE280;
        default: return 0;
    }
}

// While the space does not leave room for the staves it shrinks, down to 2.
void CStaffLane::LayOutStaves()
{
    const int height = getHeight();
    const CTrack* track = GetShownTrack();
    const int staves = std::clamp (track != nullptr ? track->GetNumStaves() : 1, 1, MAX_STAVES);
    int n = Info() != nullptr ? Info()->m_staffZoom : 11;
    int room = height - 2 * n;
    while (room < 8 * n * staves && n > MIN_SPACE)
    {
        --n;
        room += 2;
    }
    n = std::max (n, MIN_SPACE);
    int y = height / 2 - 4 * n * (staves - 1);
    for (int s = 0; s < MAX_STAVES; ++s)
    {
        m_staffY[static_cast<std::size_t> (s)] = y;
        y += 8 * n;
    }
    m_space = n;
    if (Info() != nullptr)
        Info()->m_staffSpace = n;
}

// The staves laid out again.
void CStaffLane::resized()
{
    LayOutStaves();
}

// One pixel above the bottom edge.
float CStaffLane::GetBottom()
{
    return static_cast<float> (getHeight() - 1);
}

// Half a space and a pixel.
int CStaffLane::GetNoteHeight()
{
    return m_space / 2 + 1;
}

// The staff's middle line less half a space per step.
float CStaffLane::GetHeadY (const THeadPart& part)
{
    const int staff = std::clamp (part.GetStaff(), 0, MAX_STAVES - 1);
    return static_cast<float> (m_staffY[static_cast<std::size_t> (staff)] - (m_space * part.m_sPos) / 2);
}

// The position of the pitch on a treble staff in C major, from the middle.
float CStaffLane::PitchToY (int pitch, int staff, float rowHeight)
{
    juce::ignoreUnused (staff, rowHeight);
    const int zoom = Info() != nullptr ? Info()->m_staffZoom : 11;
    return static_cast<float> (getHeight() / 2 - PitchToScalePos (pitch, 0, 0) * (zoom / 2));
}

// The nearest staff's step under y, named under its clef and key.
int CStaffLane::YToPitch (int y, int* staff)
{
    const CTrack* track = GetShownTrack();
    const int staves = std::clamp (track != nullptr ? track->GetNumStaves() : 1, 1, MAX_STAVES);
    int nearest = 0;
    for (int s = 1; s < staves; ++s)
        if (std::abs (m_staffY[static_cast<std::size_t> (s)] - y) < std::abs (m_staffY[static_cast<std::size_t> (nearest)] - y))
            nearest = s;
    if (staff != nullptr)
        *staff = nearest;
    const float m = static_cast<float> (m_staffY[static_cast<std::size_t> (nearest)] - y + 2);
    const float half = static_cast<float> (m_space / 2);
    int steps = 0;
    if (half > 0.0f)
        steps = m >= 0.0f ? static_cast<int> (static_cast<float> (static_cast<int> (m + half / 2.0f)) / half)
                          : static_cast<int> (m / half);
    int clef = 0;
    int key = 0;
    if (gScore != nullptr && track != nullptr && gScore->GetNumBars() > 0)
    {
        const TScoreContext& context = gScore->GetContext();
        const int measure = std::clamp (static_cast<int> (context.m_measure), 0, gScore->GetNumBars() - 1);
        const int trackIndex = std::clamp (static_cast<int> (context.m_track), 0, gScore->GetNumTracks() - 1);
        if (CTrkBar* trkBar = gScore->GetTrkBar (trackIndex, measure))
            if (const CStaff* lineStaff = trkBar->GetStaff())
            {
                clef = std::clamp (lineStaff->GetClef (nearest), 0, NUM_CLEFS - 1);
                key = std::clamp (lineStaff->GetKey(), 0, NUM_KEYS - 1);
            }
    }
    const TKeyInfo& keyInfo = gKeyTable[key];
    steps = steps - gClefTable[clef].posOffset - keyInfo.tonicStep + 56;
    const int degree = ((steps % 7) + 7) % 7;
    const int octave = (steps >= 0 ? steps / 7 : (steps - 6) / 7) * 12;
    int pitch = 0;
    if (key <= STAFF_LAST_TONIC_KEY)
        pitch = STAFF_MAJOR_SEMITONES[degree] + octave + keyInfo.tonicPitch - 96;
    else
    {
        pitch = STAFF_MAJOR_SEMITONES[degree] + octave - 36;
        if (keyInfo.degreeAcc[degree] == 1)
            ++pitch;
        else if (keyInfo.degreeAcc[degree] == 2)
            --pitch;
    }
    if (pitch < 0)
        pitch = ((pitch % 12) + 12) % 12;
    else if (pitch > 127)
        pitch = (pitch - 128) % 12 + 116;
    return pitch;
}

// The light fill right of the margin.
void CStaffLane::DrawBackdrop (juce::Graphics& g)
{
    g.setColour (GetNoteLaneBackdrop());
    g.fillRect (2, 0, getWidth(), getHeight());
}

// The staves laid out and drawn in grey with the track's line map.
void CStaffLane::DrawBackground (juce::Graphics& g)
{
    LayOutStaves();
    if (gArtist == nullptr)
        return;
    const CTrack* track = GetShownTrack();
    const int staves = std::clamp (track != nullptr ? track->GetNumStaves() : 1, 1, MAX_STAVES);
    const auto lines = static_cast<std::int16_t> (track != nullptr && track->m_lineMap != 0 ? track->m_lineMap : STAFF_FIVE_LINES);
    const CArtistScope drawing (g);
    gArtist->SetColour (juce::Colour (STAFF_GREY));
    for (int s = 0; s < staves; ++s)
        gArtist->DrawStaffLines (0.0f, static_cast<float> (m_staffY[static_cast<std::size_t> (s)]), static_cast<float> (getWidth()),
                                 static_cast<float> (m_space), lines, 0.75f);
}

// Heads at their staff positions with ledger lines, accidentals and the
// played length under a legato slur.
void CStaffLane::DrawItem (juce::Graphics& g, CBarItem* item, juce::Array<juce::Point<int>>* points, int legato)
{
    juce::ignoreUnused (points);
    if (item != nullptr && item->GetType() == EXPRESSION_OBJ)
        return DrawExpression (g, item);
    if (item == nullptr || (item->GetType() != RAWNOTE_OBJ && item->GetType() != NOTE_OBJ))
        return;
    auto* note = static_cast<CRawNote*> (item);
    const int n = m_space;
    const juce::Colour selected = gGraphicDarkMode ? juce::Colour (STAFF_RED).withAlpha (0.75f) : juce::Colour (STAFF_RED);
    juce::Colour normal = GetPaletteColour (gVoiceColors[item->GetVoice() & 7]);
    if (gScore != nullptr && gScore->GetContext().m_flags[TScoreContext::FLAG_ALL_VOICES] == 0
        && (item->GetVoice() & 7) != gScore->GetContext().m_voice)
        normal = StaffLighter (STAFF_GREY);
    const bool diamonds = m_drumTrack != 0 && NoteLaneDiamonds (Info());
    for (int p = 0; p < GetNumHeadParts (*item); ++p)
    {
        const THeadPart* part = note->GetPart (p);
        if (part == nullptr)
            break;
        int played = part->m_clocks;
        if (legato >= 1 && m_pTrkBar != nullptr)
        {
            const int toNext = CTrkBarSearch (*m_pTrkBar).GetTimeToNextHead (*item, p);
            if (toNext != -1)
                played = std::max (played, (toNext * legato + 49) / 100);
        }
        const int x = ClockToX (item->GetPartClock (p));
        int w = DurationToWidth (part->m_clocks);
        if (w < 5)
            w = 4;
        const int middle = m_staffY[static_cast<std::size_t> (std::clamp (part->GetStaff(), 0, MAX_STAVES - 1))];
        const int centre = middle - (n * part->m_sPos) / 2;
        const juce::Colour colour = part->IsSelected() ? selected : normal;
        g.setColour (colour);
        if (centre < middle + 3 * n)
            for (int ly = middle - 3 * n; ly >= centre; ly -= n)
                g.fillRect (x - 3, ly, w + 6, 1);
        else
            for (int ly = middle + 3 * n; ly <= centre; ly += n)
                g.fillRect (x - 3, ly, w + 6, 1);
        const int headHeight = n / 2 + 1;
        const int top = centre - headHeight / 2;
        if (diamonds)
        {
            const float s = static_cast<float> (std::max (0, n - 1));
            const auto diamond = StaffDiamond (static_cast<float> (x - n / 2) + 1.5f, static_cast<float> (top), s);
            g.fillPath (diamond);
            g.setColour (juce::Colour (STAFF_DARK_GREY));
            g.strokePath (diamond, juce::PathStrokeType (0.5f));
            continue;
        }
        const juce::Rectangle<float> head (static_cast<float> (x), static_cast<float> (top), static_cast<float> (w),
                                           static_cast<float> (headHeight));
        g.fillRoundedRectangle (head, 2.0f);
        g.setColour (juce::Colour (STAFF_DARK_GREY));
        g.drawRoundedRectangle (head, 2.0f, 1.0f);
        const int accidental = part->GetAccidental();
        if (accidental != 0 && part->ShowsAccidental() && gArtist != nullptr)
        {
            const CArtistScope drawing (g);
            gArtist->SetColour (juce::Colour (STAFF_GREY));
            gArtist->DrawCharAt (static_cast<float> (x - n / 2), static_cast<float> (top + headHeight / 2), AccidentalGlyph (accidental));
        }
        if (legato >= 1)
        {
            g.setColour (juce::Colour (STAFF_GREY));
            g.drawRoundedRectangle (juce::Rectangle<float> (static_cast<float> (x), static_cast<float> (top),
                                                            static_cast<float> (DurationToWidth (played)), static_cast<float> (headHeight)),
                                    2.0f, 1.0f);
        }
    }
}

// The head part under the point, its height half a space and a pixel (a
// space with diamonds); grabbed by thirds as in the piano roll.
CBarItem* CStaffLane::HitItem (juce::Point<int> point, CBarItem* item, bool selectedPass)
{
    juce::ignoreUnused (selectedPass);
    if (item != nullptr && item->GetType() == EXPRESSION_OBJ)
        return GetItemRect (item).contains (point) ? item : nullptr;
    if (item == nullptr || (item->GetType() != RAWNOTE_OBJ && item->GetType() != NOTE_OBJ))
        return nullptr;
    auto* note = static_cast<CRawNote*> (item);
    const CTrack* track = GetShownTrack();
    const int numStaves = track != nullptr ? track->GetNumStaves() : 1;
    const bool diamonds = NoteLaneDiamonds (Info());
    const int headHeight = diamonds ? m_space : m_space / 2 + 1;
    for (int p = 0; p < GetNumHeadParts (*item); ++p)
    {
        const THeadPart* part = note->GetPart (p);
        if (part == nullptr)
            break;
        if (part->GetStaff() >= numStaves)
            continue;
        const juce::Range<int> span = HeadPartSpan (*item, p, *part);
        const int x = span.getStart();
        const int w = span.getLength();
        const int middle = m_staffY[static_cast<std::size_t> (std::clamp (part->GetStaff(), 0, MAX_STAVES - 1))];
        const int top = (middle - (m_space * part->m_sPos) / 2) - headHeight / 2;
        if (point.x < x || point.x >= x + w || point.y < top || point.y >= top + headHeight)
            continue;
        m_dragStart = m_dragBody = m_dragEnd = 0;
        if (diamonds)
            m_dragBody = 1;
        else if (point.x <= x + w / 3)
            m_dragStart = 1;
        else if (point.x < x + std::max (1, 2 * w / 3))
            m_dragBody = 1;
        else
            m_dragEnd = 1;
        m_headIndex = p;
        return item;
    }
    return nullptr;
}

// The start at the item's clock; the extent to the x of its end slot in
// its end measure (on that measure's layout); y by its vertical offset.
bool CStaffLane::PlaceExpression (CBarItem* item, juce::String& text, int& x, int& extent, int& y) const
{
    if (! gPrefs.m_showDataExpressions || item == nullptr || item->GetType() != EXPRESSION_OBJ || gScore == nullptr)
        return false;
    const auto& expression = static_cast<const CExpression&> (*item);
    text = expression.GetText();
    if (text.isEmpty())
        return false;
    x = ClockToX (item->GetClock());
    extent = 0;
    const int endIndex = m_barIndex + expression.m_endBar;
    if ((expression.m_endBar != 0 || expression.m_endSlot > item->GetSlot()) && endIndex >= 0 && endIndex < gScore->GetNumBars())
    {
        CBar* end = gScore->GetBar (endIndex);
        const float endX = static_cast<float> (end->PosToClock (expression.m_endSlot) - end->GetPickupGap()) * std::max (1.0f, end->m_linearWidth)
                               / static_cast<float> (end->GetLinearLength())
                           + end->m_linearX;
        extent = std::max (0, static_cast<int> (endX) - x);
    }
    const int staff = std::clamp (item->GetStaff(), 0, MAX_STAVES - 1);
    y = m_staffY[static_cast<std::size_t> (staff)] + m_space * expression.m_vOffset / 100;
    return true;
}

// The text in the font the page draws it in (red when selected), then the
// grey line of its extent.
void CStaffLane::DrawExpression (juce::Graphics& g, CBarItem* item)
{
    juce::String text;
    int x = 0;
    int extent = 0;
    int y = 0;
    if (gArtist == nullptr || ! PlaceExpression (item, text, x, extent, y))
        return;
    const auto& expression = static_cast<const CExpression&> (*item);
    if (gDragging && gDraggedItem == item && m_pDragTask == nullptr)
        x = PageDragX (*item);
    const CArtistScope drawing (g);
    gArtist->PushFont();
    gArtist->SaveState();
    gArtist->SetFontInfo (expression.GetTextFont());
    gArtist->SetColour (item->IsSelected() && ! gPrinting ? juce::Colour (STAFF_RED) : juce::Colours::black);
    gArtist->TextLeft (static_cast<float> (x), static_cast<float> (y), text);
    const int middle = m_staffY[static_cast<std::size_t> (std::clamp (item->GetStaff(), 0, MAX_STAVES - 1))];
    g.setColour (juce::Colour (STAFF_GREY));
    g.drawLine (static_cast<float> (x + extent), static_cast<float> (y), static_cast<float> (x + extent), static_cast<float> (middle), 0.75f);
    gArtist->RestoreState();
    gArtist->PopFont();
}

// From the walk's measure the box's left steps back or on through the
// measures of the same system while it lies outside them (the first and
// last measures of the score take what lies beyond them); the clock there
// over the measure's linear length gives the x. The page box is read in
// the chain of the item's own measure, which the walk has linked.
int CStaffLane::PageDragX (const CBarItem& item) const
{
    const int numBars = gScore != nullptr ? gScore->GetNumBars() : 0;
    if (numBars <= 0)
        return 0;
    juce::Rectangle<int> bounds;
    {
        CMeasureGraphics::Scope scope;
        item.GetBounds (bounds);
    }
    const int left = bounds.getX();
    int b = std::clamp (m_barIndex, 0, numBars - 1);
    const CBar* bar = gScore->GetBar (b);
    while (b > 0 && left < bar->GetLeft() && gScore->GetBar (b - 1)->m_lineIndex == bar->m_lineIndex)
        bar = gScore->GetBar (--b);
    while (b < numBars - 1 && left > bar->GetRight() && gScore->GetBar (b + 1)->m_lineIndex == bar->m_lineIndex)
        bar = gScore->GetBar (++b);
    const float clock = static_cast<float> (bar->XToClock (left));
    return static_cast<int> (bar->m_linearX + clock * std::max (1.0f, bar->m_linearWidth) / static_cast<float> (bar->GetLinearLength()));
}

// Measured in the shared measuring context: from the baseline up by the
// ascent, as wide as the text.
juce::Rectangle<int> CStaffLane::GetItemRect (CBarItem* item)
{
    juce::String text;
    int x = 0;
    int extent = 0;
    int y = 0;
    if (gArtist == nullptr || ! PlaceExpression (item, text, x, extent, y))
        return {};
    CMeasureGraphics::Scope scope;
    gArtist->PushFont();
    gArtist->SetFontInfo (static_cast<const CExpression&> (*item).GetTextFont());
    TFontMetrics metrics;
    gArtist->GetFontMetrics (metrics);
    const int width = gArtist->GetStrWidth (text.toRawUTF8());
    gArtist->PopFont();
    return { x, y - static_cast<int> (metrics.m_ascent) + static_cast<int> (metrics.m_descent), width, static_cast<int> (metrics.m_ascent) };
}

// The pencil on empty space, else the base; no forced notation.
void CStaffLane::BeginDrag (juce::Point<int> point, CBarItem* item)
{
    m_forceTranscribe = 0;
    if (! BeginPencilNote (item))
        CGraphicLane::BeginDrag (point, item);
}

// The base release; "Auto-transcribe edits" is left as the user set it.
void CStaffLane::mouseUp (const juce::MouseEvent& event)
{
    if (MouseLocked())
        return;
    CGraphicLane::mouseUp (event);
    m_forceTranscribe = 0;
}
