#include "items/CHairpin.h"

#include "items/CDynamic.h"
#include "items/CTieType.h"
#include "items/ItemLinks.h"
#include "items/ItemXmlReading.h"
#include "model/items/CBarItemPlacement.h"
#include "model/items/CBinStream.h"
#include "model/items/OldRecordReading.h"
#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/items/CXmlAttr.h"
#include "model/items/FileVersion.h"
#include "model/items/CurrentChain.h"
#include "model/items/HitState.h"
#include "model/items/TDragInfo.h"
#include "model/items/Utf8Field.h"
#include "model/items/XmlListAttributes.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "model/score/TChainView.h"
#include "model/score/TScoreContext.h"
#include "notation/BeamLayout.h"
#include "notation/DragState.h"
#include "prefs/TEngraverSettings.h"
#include "render/CArtist.h"
#include "render/FontTable.h"
#include "platform/XmlNames.h"

#include <algorithm>
#include <vector>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace
{
    // The font a hairpin text with a size of 0 is read with.
    constexpr int DEFAULT_FONT_ID = 12;
    constexpr int DEFAULT_FONT_SIZE = 12;
    // How many steps a nudge takes at most before it gives up.
    constexpr int MAX_NUDGE_STEPS = 200;

    // Adds to an int16 field.
    void AddToHairpinField (std::int16_t& field, int delta) { field = static_cast<std::int16_t> (field + delta); }

    // Offset units as page units on the current staff (a sixteenth each).
    int HairpinUnits (const CStaff& staff, int value)
    {
        return value != 0 ? static_cast<int> (staff.Scale (static_cast<float> (value), 0) * 0.0625f) : 0;
    }

    // The y of an offset in percent of the row's font size from the staff top.
    int OffsetToY (const CStaff& staff, int row, int offset)
    {
        const float s = staff.GetFontSize (row);
        const int term = static_cast<int> (static_cast<float> (offset) * s / 100.0f);
        return staff.GetTop (row) + term + (term > 0 && s > 6.0f ? 1 : 0);
    }

    // An item length (points and handles) at the zoom being drawn.
    int ZoomLength (float length)
    {
        return static_cast<int> (CScoreItem::ScaleForView (length, gChainView.zoom, gPrinting));
    }

    // Selects a hairpin's text font (size 0 as 12) at the zoom being drawn
    // and the size of the hairpin's staff, as words are: "cresc." before
    // its dashes stands as tall as the staff's other words.
    void SelectTextFont (const CHairpin& hairpin, const TFontInfo& font)
    {
        const float size = static_cast<float> (font.m_size != 0 ? font.m_size : DEFAULT_FONT_SIZE);
        gArtist->SetFont (font.m_id, hairpin.Scale (size), font.m_style, 0);
    }

    // Whether two points lie within t of each other in both directions.
    bool IsNear (juce::Point<int> a, int x, int y, int t)
    {
        return std::abs (a.x - x) <= t && std::abs (a.y - y) <= t;
    }

    // The y of the line from (x0, y0) to (x1, y1) at x.
    double LineYAt (int x0, int y0, int x1, int y1, int x)
    {
        if (x1 == x0)
            return y0;
        return y0 + static_cast<double> (y1 - y0) * (x - x0) / (x1 - x0);
    }

    // A byte of a value as the signed byte the ramp keeps.
    std::int16_t LowSignedByte (int value) { return static_cast<std::int16_t> (static_cast<std::int8_t> (value & 0xFF)); }

    // The width of a dynamic code's character in the music font that is
    // selected; 0 for none.
    int DynamicWidth (int code)
    {
        const std::uint16_t glyph = CHairpin::DynamicGlyph (code);
        return glyph != 0 && gArtist != nullptr ? gArtist->GetGlyphWidth (glyph) : 0;
    }

    // The hairpin's fields after the header, in writing order, before the
    // dynamics; the reader keeps what the element lacks.
    template <typename THairpin, typename TVisitor>
    void ForEachPlaybackField (THairpin& h, TVisitor&& f)
    {
        f.Int ("playType", CXmlAttr::Packed (&h.m_playType));
        f.Int ("controller", CXmlAttr::Packed (&h.m_controller));
        f.Int ("channelNum", h.m_channelNum);
        f.Int ("vOffset", CXmlAttr::Packed (&h.m_vOffset));
        f.Int ("topVOffset", CXmlAttr::Packed (&h.m_topVOffset));
        f.Int ("botVOffset", CXmlAttr::Packed (&h.m_botVOffset));
    }
}

// ---------------------------------------------------------------------------
// Values and playback.

// Any of the three dynamics is set.
bool CHairpin::HasDynamics() const
{
    return m_dynamicType[0] != 0 || m_dynamicType[1] != 0 || m_dynamicType[2] != 0;
}

// 50 + 10 i up or down; a double hairpin comes back to its start.
void CHairpin::SetDefaultValues()
{
    m_showDashes = 1;
    for (int i = 0; i < NUM_VALUES; ++i)
        m_values[IsDecrescendo() ? NUM_VALUES - 1 - i : i] = static_cast<std::int16_t> (50 + 10 * i);
    if (IsDouble())
    {
        m_values[6] = m_values[0];
        m_values[5] = m_values[1];
        m_values[4] = m_values[2];
    }
}

// Thirds on each side of the middle of a double hairpin, else sixths;
// divisions truncate toward zero.
void CHairpin::InterpolateValues()
{
    const int s = m_values[0];
    const int e = m_values[NUM_VALUES - 1];
    int v[NUM_VALUES];
    if (IsDouble())
    {
        const int m = m_values[MIDDLE_VALUE];
        const int filled[NUM_VALUES] = { s, s + (m - s) / 3, s + 2 * (m - s) / 3, m, m + (e - m) / 3, m + 2 * (e - m) / 3, e };
        std::copy (std::begin (filled), std::end (filled), v);
    }
    else
        for (int k = 0; k < NUM_VALUES; ++k)
            v[k] = s + k * (e - s) / 6;
    for (int k = 0; k < NUM_VALUES; ++k)
        m_values[k] = LowSignedByte (v[k]);
}

// The end clock sums the lengths of the measures passed and the end slot's
// clock in the end measure.
bool CHairpin::GetPlaybackRange (int& startClock, int& endClock, int* values, int* clocks) const
{
    CScore* score = gChainScore;
    const CTrkBar* trkBar = gCurTrkBar;
    if (score == nullptr || trkBar == nullptr)
        return false;
    const int here = trkBar->GetResolvedBarIndex();
    startClock = m_clock + GetOffsetClock();
    const int lastBar = std::min (here + std::max (0, static_cast<int> (m_endBar)), score->GetNumBars() - 1);
    int passed = 0;
    for (int b = here; b < lastBar; ++b)
        if (const CBar* bar = score->GetBar (b))
            passed += bar->GetLength();
    CBar* endBar = score->GetBar (lastBar);
    endClock = passed + (endBar != nullptr ? endBar->PosToClock (std::clamp<int> (m_endSlot, 0, MAX_SLOT)) : 0);
    for (int k = 0; k < NUM_VALUES; ++k)
    {
        values[k] = m_values[k];
        if (k == 0)
            clocks[k] = startClock;
        else if (k == 1)
            clocks[k] = (endClock - startClock) / 6 + startClock;
        else
            clocks[k] = startClock - ((startClock - endClock) * k) / 6;
    }
    return true;
}

// Below 128 is a controller number; anything else means volume.
void CHairpin::SetCtrlNum (int controller)
{
    m_controller = static_cast<std::int16_t> (controller >= 0 && controller < 128 ? controller : DEFAULT_CONTROLLER);
}

// The track's volume controller; none: velocities and controller 7.
void CHairpin::UseTrackController (const CTrack& track)
{
    const int controller = track.GetVolumeControllerNumber();
    if (controller < 0)
    {
        m_playType = PLAY_VELOCITY;
        m_controller = DEFAULT_CONTROLLER;
        return;
    }
    m_playType = PLAY_CONTROLLER;
    m_controller = static_cast<std::int16_t> (controller);
}

// A flip mirrors a single ramp and moves a double one's middle to its ends;
// a hairpin dropped backwards is reversed with its end dynamics.
void CHairpin::TurnOver (bool droppedBackwards)
{
    m_hairpinType = static_cast<std::int16_t> (m_hairpinType == CRESCENDO ? DECRESCENDO : CRESCENDO);
    std::int16_t old[NUM_VALUES];
    std::memcpy (old, m_values, sizeof (old));
    if (IsDouble() && ! droppedBackwards)
    {
        const int order[NUM_VALUES] = { 3, 2, 1, 0, 5, 4, 3 };
        for (int k = 0; k < NUM_VALUES; ++k)
            m_values[k] = old[order[k]];
    }
    else
        for (int k = 0; k < NUM_VALUES; ++k)
            m_values[k] = old[NUM_VALUES - 1 - k];
    if (droppedBackwards)
    {
        std::swap (m_dynamicType[START_DYNAMIC], m_dynamicType[END_DYNAMIC]);
        std::swap (m_dynamicHOffset[START_DYNAMIC], m_dynamicHOffset[END_DYNAMIC]);
        std::swap (m_dynamicVOffset[START_DYNAMIC], m_dynamicVOffset[END_DYNAMIC]);
    }
}

// A velocity of the ramp; -1 for a controller ramp or an index outside it.
int CHairpin::GetVelocityValue (int index) const
{
    if (m_playType != PLAY_VELOCITY || index < 0 || index >= NUM_VALUES)
        return -1;
    return m_values[index];
}

// Whole characters only, always terminated.
void CHairpin::SetText (const juce::String& text) { StoreUtf8Field (m_text, TEXT_SIZE, text); }

// The field's text.
juce::String CHairpin::GetText() const { return ReadUtf8Field (m_text, TEXT_SIZE); }

// All five, or none.
void CHairpin::CopyChildOffset (const CHairpin* other)
{
    for (int i = 0; i < NUM_CHILD_OFFSETS; ++i)
        m_childOffsets[i] = other != nullptr ? other->m_childOffsets[i] : static_cast<std::int16_t> (0);
}

// The dynamic mark table's glyph of index code - 1.
std::uint16_t CHairpin::DynamicGlyph (int code)
{
    const CDynamic::TMark* mark = code >= 1 && code <= CDynamic::NUM_CLASSIC_MARKS ? CDynamic::GetMark (code - 1) : nullptr;
    return mark != nullptr ? static_cast<std::uint16_t> (mark->glyph) : 0;
}

// ---------------------------------------------------------------------------
// Geometry.

// See the header. A text hairpin's end follows its text: at least there
// with dashes, exactly there without.
CHairpin::TGeometry CHairpin::GetGeometry()
{
    TGeometry g;
    const CStaff* staff = gCurStaff;
    if (staff == nullptr)
        return g;
    CScore* score = gChainScore;
    const int here = gCurTrkBar != nullptr ? gCurTrkBar->GetResolvedBarIndex() : (gCurBar != nullptr ? gCurBar->m_number : -1);
    if (score != nullptr && here >= 0 && here + m_endBar > score->GetNumBars() - 1)
    {
        m_endBar = static_cast<std::int16_t> (std::max (0, score->GetNumBars() - 1 - here));
        m_endSlot = MAX_SLOT;
        m_endHOffset = 0;
    }

    const int row = GetStaff();
    int h = m_startHOffset;
    int v = m_vOffset + staff->m_dynamicOffsets[row & 3];
    int e = m_endHOffset;
    if (CTieType::InPartScore())
    {
        h += m_childOffsets[0];
        v += m_childOffsets[1];
        e += m_childOffsets[2];
    }
    else if (gDraggedItem == this)
    {
        h += gSpanStartDrag;
        e += gSpanEndDrag;
    }
    g.startX = ChainSlotToX (m_slot) + HairpinUnits (*staff, h + m_repelHOffset);
    g.centreY = OffsetToY (*staff, row, v + m_repelVOffset);
    g.endX = ChainBarSlotToX (m_endBar, m_endSlot) + HairpinUnits (*staff, e + m_repelHOffset);
    if (IsText() && gArtist != nullptr)
    {
        gArtist->PushFont();
        SelectTextFont (*this, m_font);
        const int textEnd = g.startX + gArtist->GetStringWidth (GetText());
        gArtist->PopFont();
        g.endX = m_showDashes != 0 ? std::max (g.endX, textEnd) : textEnd;
        g.bottomY = g.centreY;
        const int size = m_font.m_size != 0 ? m_font.m_size : DEFAULT_FONT_SIZE;
        g.topY = g.centreY - ZoomLength (static_cast<float> (size) / 2.0f);
    }
    else
    {
        g.topY = OffsetToY (*staff, row, v + m_repelVOffset - m_topVOffset);
        g.bottomY = OffsetToY (*staff, row, v + m_repelVOffset + m_botVOffset);
    }
    KeepOffDynamics (g);
    return g;
}

// A crescendo begins where its dynamic stands and often ends at the next
// one; neither end may run through their ink. Only marks of its own row and
// height count: those above or below the wedge leave it as it lies.
void CHairpin::KeepOffDynamics (TGeometry& g) const
{
    CTrkBar* here = gCurTrkBar;
    const CStaff* staff = gCurStaff;
    if (here == nullptr || staff == nullptr || here->GetItems() == nullptr)
        return;
    const int row = GetStaff();
    const int gap = static_cast<int> (staff->Scale (static_cast<float> (CDynamic::WORD_GAP), row) / 16.0f);
    const int top = std::min (g.topY, g.centreY) - gap;
    const int bottom = std::max (g.bottomY, g.centreY) + gap;
    const int length = std::abs (g.endX - g.startX);
    const CBar* bar = here->GetBar();
    const int first = here->GetResolvedBarIndex();

    // The dynamics of the hairpin's measures on its system (and of the
    // measure after its end, where a mark at the end slot may stand), each
    // box in this measure's coordinates.
    std::vector<juce::Rectangle<int>> marks;
    for (int k = 0; k <= std::max (0, static_cast<int> (m_endBar)) + 1; ++k)
    {
        CTrkBar* trkBar = k == 0 ? here : here->GetSibling (first + k);
        if (trkBar == nullptr || trkBar->GetItems() == nullptr)
            break;
        const CBar* other = trkBar->GetBar();
        if (bar != nullptr && (other == nullptr || other->m_lineIndex != bar->m_lineIndex))
            break;
        for (CBarItem* cursor = nullptr; trkBar->GetNextItemOfType (cursor, DYNAMIC_OBJ, { -1, -1 });)
        {
            if (cursor->IsDeleted() || cursor->GetStaff() != row)
                continue;
            juce::Rectangle<int> box;
            cursor->GetBounds (box);
            if (k > 0)
                box.translate (ChainBarSlotToX (k, cursor->m_slot) - ChainSlotToX (cursor->m_slot), 0);
            if (! box.isEmpty() && box.getBottom() > top && box.getY() < bottom)
                marks.push_back (box);
        }
    }

    // The start steps past each mark it stands in (marks side by side at
    // one spot: the last one's right edge), keeping a space of wedge.
    bool moved = true;
    for (std::size_t n = 0; moved && n <= marks.size(); ++n)
    {
        moved = false;
        for (const auto& box : marks)
            if (box.getX() <= g.startX + gap && box.getRight() + gap > g.startX && box.getX() < g.endX)
            {
                g.startX = box.getRight() + gap;
                moved = true;
            }
    }
    const int least = std::min (length, static_cast<int> (staff->GetFontSize (row)));
    g.endX = std::max (g.endX, g.startX + least);
    // The end stops short of a mark that begins at it.
    for (const auto& box : marks)
        if (box.getX() > g.startX && box.getX() < g.endX + gap && box.getRight() > g.endX)
            g.endX = std::max (g.startX + least, box.getX() - gap);
}

// ---------------------------------------------------------------------------
// Drawing.

// Bars of the dash's width with a dash's room between them, up to the end.
void CHairpin::DrawDashes (int x, int endX, int y, float thickness) const
{
    const int d = gArtist->GetStringWidth ("-");
    if (d <= 0)
        return;
    for (x += d / 2; x < endX - d / 2; x += 2 * d)
        gArtist->DrawThickLine (static_cast<float> (x), static_cast<float> (y), static_cast<float> (x + d),
                                static_cast<float> (y), thickness);
}

// Two wedges meeting the gap in the middle, which a middle dynamic fills.
void CHairpin::DrawDouble (const TGeometry& g, int f, float thickness)
{
    const int half = f / 2;
    int gap = ((g.endX - g.startX) - f) / 2;
    const std::uint16_t middle = DynamicGlyph (m_dynamicType[MIDDLE_DYNAMIC]);
    if (middle != 0)
    {
        const int w = gArtist->GetGlyphWidth (middle);
        const int offset = (g.endX - g.startX) / 2 - w / 2;
        gArtist->DrawGlyph (static_cast<float> (g.startX + offset), static_cast<float> (g.bottomY - half), middle);
        gap = offset - half;
    }
    const auto line = [thickness] (int x0, int y0, int x1, int y1) {
        gArtist->DrawThickLine (static_cast<float> (x0), static_cast<float> (y0), static_cast<float> (x1),
                                static_cast<float> (y1), thickness);
    };
    if (IsDecrescendo() || g.endX < g.startX)
    {
        line (g.startX, g.topY, g.startX + gap, g.centreY);
        line (g.startX, g.bottomY, g.startX + gap, g.centreY);
        line (g.endX - gap, g.centreY, g.endX, g.topY);
        line (g.endX - gap, g.centreY, g.endX, g.bottomY);
    }
    else
    {
        line (g.startX, g.centreY, g.startX + gap, g.topY);
        line (g.startX, g.centreY, g.startX + gap, g.bottomY);
        line (g.endX - gap, g.topY, g.endX, g.centreY);
        line (g.endX - gap, g.bottomY, g.endX, g.centreY);
    }
}

// The wedge (or text and dashes, or double wedge) with its dynamics and,
// when selected on screen, its handles.
void CHairpin::Ops::DrawBody (CHairpin& self, bool)
{
    const CStaff* staff = gCurStaff;
    if (staff == nullptr || gArtist == nullptr)
        return;
    self.SetDrawColor (self.IsSelected() && ! gPrinting, -1);
    TGeometry g = self.GetGeometry();
    const int row = self.GetStaff();
    const int f = static_cast<int> (staff->GetFontSize (row));
    const int half = f / 2;

    // A wedge whose opening sits where a centred one would is drawn a
    // little higher, as is the text's dash line.
    const bool flat = std::abs (g.bottomY + half - (g.bottomY - g.topY + 1) / 2
                                - static_cast<int> (static_cast<float> (g.centreY) + static_cast<float> (f + 1) * 0.5f))
                      <= 1;
    const int dashY = g.centreY - half / 2;
    if (flat)
    {
        g.centreY -= half / 2;
        g.topY -= half / 2;
    }

    if (self.IsSelected() && ! gPrinting && ! gExportingImage)
    {
        const int size = ZoomLength (3.0f);
        if (self.IsText())
            gArtist->DrawHandle (g.endX - half, g.centreY, size, false);
        else if (self.IsDouble())
        {
            gArtist->DrawHandle (g.startX, g.centreY, size, false);
            gArtist->DrawHandle (g.endX, g.centreY, size, false);
        }
        else
        {
            const int apexX = self.IsDecrescendo() ? g.endX : g.startX;
            const int openX = self.IsDecrescendo() ? g.startX : g.endX;
            gArtist->DrawHandle (apexX, g.centreY, size, false);
            gArtist->DrawHandle (openX, g.topY, size, false);
            gArtist->DrawHandle (openX, g.bottomY, size, false);
        }
    }

    gArtist->PushFont();
    gArtist->SetMusicFont (staff->GetMusicFontSize (row), 0);
    if (const std::uint16_t glyph = DynamicGlyph (self.m_dynamicType[START_DYNAMIC]))
    {
        const int y = self.IsDecrescendo() && ! flat ? g.bottomY : g.centreY;
        gArtist->DrawGlyph (static_cast<float> (g.startX), static_cast<float> (y - half), glyph);
        g.startX += half + gArtist->GetGlyphWidth (glyph);
    }
    const int endCode = self.m_dynamicType[END_DYNAMIC];
    if (const std::uint16_t glyph = DynamicGlyph (endCode))
    {
        const int w = gArtist->GetGlyphWidth (glyph);
        int x = g.endX - w;
        if (! gRaziroFontSetActive)
            x += half / 3;
        else if (endCode == 7 || endCode == 8 || endCode == 9 || endCode == 10 || endCode == 12 || endCode == 15)
            x += half / 2;
        else if (endCode >= 1 && endCode <= 6)
            x -= half / 3;
        const int y = ! self.IsDecrescendo() && ! self.IsDouble() && ! flat ? g.bottomY : g.centreY;
        gArtist->DrawGlyph (static_cast<float> (x), static_cast<float> (y - half), glyph);
        g.endX -= w + (half + 1) / 2;
    }

    float thickness = static_cast<float> (gEngraver.hairpinThickness);
    if (gRaziroFontSetActive)
        thickness *= 1.75f;
    thickness = staff->PageToViewScaled (static_cast<int> (thickness), row);

    if (self.IsText())
    {
        gArtist->PushFont();
        SelectTextFont (self, self.m_font);
        const juce::String text = self.GetText();
        const int textY = flat ? g.centreY + half / 2 : g.centreY;
        gArtist->TextLeft (static_cast<float> (g.startX), static_cast<float> (textY), text);
        const int textEnd = g.startX + gArtist->GetStringWidth (text);
        if (self.m_showDashes != 0 && textEnd < g.endX)
            self.DrawDashes (textEnd, g.endX, flat ? g.centreY : dashY, thickness);
        gArtist->PopFont();
    }
    else if (self.IsDouble())
        self.DrawDouble (g, f, thickness);
    else
    {
        const int apexX = self.IsDecrescendo() ? g.endX : g.startX;
        const int openX = self.IsDecrescendo() ? g.startX : g.endX;
        gArtist->DrawThickLine (static_cast<float> (apexX), static_cast<float> (g.centreY), static_cast<float> (openX),
                                static_cast<float> (g.topY), thickness);
        gArtist->DrawThickLine (static_cast<float> (apexX), static_cast<float> (g.centreY), static_cast<float> (openX),
                                static_cast<float> (g.bottomY), thickness);
    }
    gArtist->PopFont();
    self.ResetDrawColor();
}

// ---------------------------------------------------------------------------
// Dispatched operations.

// Makes the item the current score's current item (which the dialog
// edits) and hands "Edit Hairpin" to the command router.
void CHairpin::Ops::EditAction (CHairpin& self)
{
    if (gScore != nullptr)
        gScore->GetContext().m_pItem = &self;
    if (gItemLinks.doCommand != nullptr)
        gItemLinks.doCommand (EDIT_HAIRPIN_COMMAND);
}

// The box of the start, end, top and bottom points.
void CHairpin::Ops::GetBounds (const CHairpin& self, juce::Rectangle<int>& bounds)
{
    // Laying out may clamp an end past the last measure into the record.
    const TGeometry g = const_cast<CHairpin&> (self).GetGeometry();
    const int top = std::min ({ g.topY, g.centreY, g.bottomY });
    const int bottom = std::max ({ g.topY, g.centreY, g.bottomY });
    bounds = juce::Rectangle<int>::leftTopRightBottom (std::min (g.startX, g.endX), top, std::max (g.startX, g.endX), bottom);
}

// The bounds' corners for a text or a hairpin with dynamics, the four
// points of a double wedge, else the apex and the two open corners.
int CHairpin::Ops::GetOutline (const CHairpin& self, juce::Point<int>* corners)
{
    const TGeometry g = const_cast<CHairpin&> (self).GetGeometry();
    if (self.IsText() || self.HasDynamics())
    {
        juce::Rectangle<int> box;
        GetBounds (self, box);
        corners[0] = box.getTopLeft();
        corners[1] = box.getTopRight();
        corners[2] = box.getBottomRight();
        corners[3] = box.getBottomLeft();
        return 4;
    }
    if (self.IsDouble())
    {
        const int f = gCurStaff != nullptr ? static_cast<int> (gCurStaff->GetFontSize (self.GetStaff())) : 0;
        const int middle = g.startX + (g.endX - g.startX - f) / 2;
        corners[0] = { g.startX, g.centreY };
        corners[1] = { middle, g.topY };
        corners[2] = { g.endX, g.centreY };
        corners[3] = { middle, g.bottomY };
        return 4;
    }
    if (self.IsDecrescendo())
    {
        corners[0] = { g.startX, g.topY };
        corners[1] = { g.endX, g.centreY };
        corners[2] = { g.startX, g.bottomY };
    }
    else
    {
        corners[0] = { g.startX, g.centreY };
        corners[1] = { g.endX, g.topY };
        corners[2] = { g.endX, g.bottomY };
    }
    return 3;
}

// A text or a hairpin with dynamics by its box, a wedge by its lines.
bool CHairpin::Ops::OverlapsRect (const CHairpin& self, const juce::Rectangle<int>& rect)
{
    if (self.IsText() || self.HasDynamics())
    {
        juce::Rectangle<int> box;
        GetBounds (self, box);
        return box.intersects (rect) || rect.contains (box.getTopLeft());
    }
    const TGeometry g = const_cast<CHairpin&> (self).GetGeometry();
    const juce::Rectangle<float> area = rect.toFloat();
    const auto crosses = [&area] (int x0, int y0, int x1, int y1) {
        const juce::Line<float> line (static_cast<float> (x0), static_cast<float> (y0), static_cast<float> (x1),
                                      static_cast<float> (y1));
        return area.contains (line.getStart()) || area.intersects (line);
    };
    const int apexX = self.IsDecrescendo() ? g.endX : g.startX;
    const int openX = self.IsDecrescendo() ? g.startX : g.endX;
    return crosses (apexX, g.centreY, openX, g.topY) || crosses (apexX, g.centreY, openX, g.bottomY);
}

// The kind.
int CHairpin::Ops::GetKind (const CHairpin& self) { return self.m_hairpinType; }
// Stores the kind.
void CHairpin::Ops::SetKind (CHairpin& self, int kind) { self.m_hairpinType = static_cast<std::int16_t> (kind); }
// The start's offset.
int CHairpin::Ops::GetHOffset (const CHairpin& self) { return self.m_startHOffset; }
// Stores it.
void CHairpin::Ops::SetHOffset (CHairpin& self, int value) { self.m_startHOffset = static_cast<std::int16_t> (value); }
// The centre line's offset.
int CHairpin::Ops::GetVOffset (const CHairpin& self) { return self.m_vOffset; }
// Stores it.
void CHairpin::Ops::SetVOffset (CHairpin& self, int value) { self.m_vOffset = static_cast<std::int16_t> (value); }
// Bars to the end.
int CHairpin::Ops::GetBarSpan (const CHairpin& self) { return self.m_endBar; }
// Stores them.
void CHairpin::Ops::SetBarSpan (CHairpin& self, int value) { self.m_endBar = static_cast<std::int16_t> (value); }
// The end slot.
int CHairpin::Ops::GetEndSlot (const CHairpin& self) { return self.m_endSlot; }
// Stores it.
void CHairpin::Ops::SetEndSlot (CHairpin& self, int value) { self.m_endSlot = static_cast<std::int16_t> (value); }
// The end's offset.
int CHairpin::Ops::GetEndHOffset (const CHairpin& self) { return self.m_endHOffset; }
// Stores it.
void CHairpin::Ops::SetEndHOffset (CHairpin& self, int value) { self.m_endHOffset = static_cast<std::int16_t> (value); }

// Both ends' fields.
void CHairpin::Ops::SetEnd (CHairpin& self, int barSpan, int endSlot)
{
    self.m_endBar = static_cast<std::int16_t> (barSpan);
    self.m_endSlot = static_cast<std::int16_t> (endSlot);
}

// A copy carries its end bar and slot.
bool CHairpin::Ops::HasEndPoint (const CHairpin&) { return true; }
// Plays on every voice, or its own.
void CHairpin::Ops::SetOptionFlag (CHairpin& self, bool on) { self.m_allVoices = on ? 1 : 0; }
// Whether it plays on every voice.
bool CHairpin::Ops::GetOptionFlag (const CHairpin& self) { return self.m_allVoices != 0; }

// The controller of a controller ramp; -1 for velocities.
int CHairpin::Ops::GetPlayController (const CHairpin& self, int)
{
    return self.m_playType == PLAY_CONTROLLER ? self.m_controller : -1;
}

// A value of a controller ramp; -1 for velocities or an index outside it.
int CHairpin::Ops::GetPlayControllerValue (const CHairpin& self, int index)
{
    if (self.m_playType != PLAY_CONTROLLER || index < 0 || index >= NUM_VALUES)
        return -1;
    return self.m_values[index];
}

// Clears the automatic displacement.
void CHairpin::Ops::ClearRepel (CHairpin& self) { self.m_repelHOffset = self.m_repelVOffset = 0; }

// Adds to the automatic displacement.
void CHairpin::Ops::Repel (CHairpin& self, int dx, int dy)
{
    AddToHairpinField (self.m_repelHOffset, dx);
    AddToHairpinField (self.m_repelVOffset, dy);
}

// The text's font.
void CHairpin::Ops::StoreFont (CHairpin& self, const TFontInfo& font) { self.m_font = font; }
// Turns the hairpin over.
void CHairpin::Ops::Flip (CHairpin& self, bool) { self.TurnOver (false); }

// The given track's controller (-1 the current track).
void CHairpin::Ops::UpdatePlayback (CHairpin& self, int track)
{
    const CTrack* t = track < 0 ? gCurTrack : (gChainScore != nullptr ? gChainScore->GetTrack (track) : nullptr);
    if (t != nullptr)
        self.UseTrackController (*t);
}

// ---------------------------------------------------------------------------
// Hit test and drag.

// See the class notes; the tests run in order and the first match decides.
bool CHairpin::Ops::HitTestPart (CHairpin& self, juce::Point<int> point)
{
    const CStaff* staff = gCurStaff;
    if (staff == nullptr)
        return false;
    const TGeometry g = self.GetGeometry();
    const int f = static_cast<int> (staff->GetFontSize (self.GetStaff()));
    if (self.IsText())
    {
        juce::Rectangle<int> box;
        GetBounds (self, box);
        if (! box.expanded (0, 1).contains (point))
            return false;
        gHitPart = point.x >= box.getRight() - 2 * (f / 2) ? 100 : WHOLE_ITEM_PART;
        return true;
    }
    const int t = std::min (ZoomLength (2.0f), 6);
    const auto hit = [] (int part) {
        gHitPart = part;
        return true;
    };
    int startDynamicWidth = 0;
    if (gArtist != nullptr && self.m_dynamicType[START_DYNAMIC] != 0)
    {
        gArtist->PushFont();
        gArtist->SetMusicFont (staff->GetMusicFontSize (self.GetStaff()), 0);
        startDynamicWidth = DynamicWidth (self.m_dynamicType[START_DYNAMIC]);
        gArtist->PopFont();
    }
    if (startDynamicWidth > 0 && point.x >= g.startX && point.x <= g.startX + startDynamicWidth
        && std::abs (point.y - g.centreY) <= f)
        return hit (0);
    if (IsNear (point, g.startX, g.centreY, t))
        return hit (0);
    if (IsNear (point, g.endX, g.centreY, t))
        return hit (100);
    if (IsNear (point, g.startX, g.topY, t) || IsNear (point, g.startX, g.bottomY, t))
        return hit (0);
    if (IsNear (point, g.endX, g.topY, t) || IsNear (point, g.endX, g.bottomY, t))
        return hit (100);
    if (point.x > std::min (g.startX, g.endX) && point.x < std::max (g.startX, g.endX))
    {
        double a = 0.0;
        double b = 0.0;
        if (self.IsDecrescendo())
        {
            a = LineYAt (g.startX, g.topY, g.endX, g.centreY, point.x);
            b = LineYAt (g.startX, g.bottomY, g.endX, g.centreY, point.x);
        }
        else
        {
            a = LineYAt (g.startX, g.centreY, g.endX, g.topY, point.x);
            b = LineYAt (g.startX, g.centreY, g.endX, g.bottomY, point.x);
        }
        if (point.y > std::min (a, b) && point.y < std::max (a, b))
            return hit (self.m_dynamicType[END_DYNAMIC] != 0 && point.x > g.endX - 2 * f ? 100 : WHOLE_ITEM_PART);
    }
    return false;
}

// Remembers the dragged hairpin; its totals start at 0.
void CHairpin::Ops::BeginDrag (CHairpin& self, const TDragInfo&)
{
    gDraggedItem = &self;
    gSpanStartDrag = 0;
    gSpanEndDrag = 0;
}

// One step of the part in gHitPart: the child offsets in a part score.
void CHairpin::Ops::MoveTo (CHairpin& self, const TDragInfo& step)
{
    if (CTieType::InPartScore())
        self.DragInPartScore (gHitPart, step);
    else
        self.DragInMainScore (gHitPart, step);
}

// A closed end dragged up or down moves the centre and widens the other
// way; an open end opens or closes the wedge.
void CHairpin::DragOpening (bool closedEnd, int dy)
{
    if (closedEnd)
    {
        AddToHairpinField (m_vOffset, dy);
        AddToHairpinField (m_topVOffset, dy);
        AddToHairpinField (m_botVOffset, -dy);
    }
    else
    {
        AddToHairpinField (m_topVOffset, -dy);
        AddToHairpinField (m_botVOffset, -dy);
    }
}

// See the class notes.
void CHairpin::DragInMainScore (int part, const TDragInfo& step)
{
    const int dx = step.unitDelta[0];
    const int dy = step.unitDelta[1];
    if (part == WHOLE_ITEM_PART || gDragWhole)
    {
        gSpanStartDrag += dx;
        gSpanEndDrag += dx;
        AddToHairpinField (m_vOffset, dy);
    }
    else if (part == 0)
    {
        if (step.bHorizontal)
            AddToHairpinField (m_startHOffset, dx);
        else
            DragOpening (! IsDecrescendo(), dy);
    }
    else if (part == END_CORNER_PART || part == 100)
    {
        if (step.bHorizontal)
            gSpanEndDrag += dx;
        else if (! gShiftDown)
        {
            if (gAltDown)
                AddToHairpinField (part == END_CORNER_PART ? m_topVOffset : m_botVOffset, part == END_CORNER_PART ? -dy : dy);
            else if (gCtrlDown && part == END_CORNER_PART)
            {
                AddToHairpinField (m_topVOffset, -dy);
                AddToHairpinField (m_botVOffset, -dy);
            }
            else if (gCtrlDown)
                DragOpening (IsDecrescendo(), dy);
            else
                AddToHairpinField (m_vOffset, dy);
        }
    }
    // The opening never turns inside out.
    if (m_topVOffset < -m_botVOffset)
    {
        const std::int16_t top = m_topVOffset;
        m_topVOffset = static_cast<std::int16_t> (-m_botVOffset);
        m_botVOffset = static_cast<std::int16_t> (-top);
    }
}

// See the class notes. An end's horizontal move is added once.
void CHairpin::DragInPartScore (int part, const TDragInfo& step)
{
    const int dx = step.unitDelta[0];
    const int dy = step.unitDelta[1];
    if (part == WHOLE_ITEM_PART || gDragWhole)
    {
        AddToHairpinField (m_childOffsets[0], dx);
        AddToHairpinField (m_childOffsets[1], dy);
    }
    else if (part == 0)
    {
        if (step.bHorizontal)
            AddToHairpinField (m_childOffsets[IsDecrescendo() ? 2 : 0], dx);
        else
        {
            AddToHairpinField (m_childOffsets[1], dy);
            AddToHairpinField (m_childOffsets[3], dy);
            AddToHairpinField (m_childOffsets[4], -dy);
        }
    }
    else if (part == END_CORNER_PART || part == 100)
    {
        AddToHairpinField (m_childOffsets[2], dx);
        if (gAltDown)
            AddToHairpinField (m_childOffsets[part == END_CORNER_PART ? 3 : 4], part == END_CORNER_PART ? -dy : dy);
        else if (gCtrlDown)
        {
            AddToHairpinField (m_childOffsets[3], -dy);
            AddToHairpinField (m_childOffsets[4], -dy);
        }
        else
            AddToHairpinField (m_vOffset, dy);
    }
}

// Up or down until the centre's page y changes, then the edges that kept
// their place; left or right until each end's page x changes.
void CHairpin::Ops::Nudge (CHairpin& self, int dx, int dy)
{
    if (gCurStaff == nullptr)
        return;
    if (dy != 0)
    {
        const TGeometry before = self.GetGeometry();
        for (int i = 0; i < MAX_NUDGE_STEPS && self.GetGeometry().centreY == before.centreY; ++i)
            AddToHairpinField (self.m_vOffset, -dy);
        for (int i = 0; i < MAX_NUDGE_STEPS && self.GetGeometry().topY == before.topY; ++i)
            AddToHairpinField (self.m_topVOffset, dy);
        for (int i = 0; i < MAX_NUDGE_STEPS && self.GetGeometry().bottomY == before.bottomY; ++i)
            AddToHairpinField (self.m_botVOffset, -dy);
    }
    if (dx != 0)
    {
        const int x = ChainSlotToX (self.m_slot);
        for (int i = 0; i < MAX_NUDGE_STEPS && ChainSlotToX (self.m_slot) == x; ++i)
        {
            const int next = std::clamp (self.m_slot + dx, 0, static_cast<int> (MAX_SLOT));
            if (next == self.m_slot)
                break;
            self.m_slot = static_cast<std::int16_t> (next);
        }
        const int endX = ChainBarSlotToX (self.m_endBar, self.m_endSlot);
        for (int i = 0; i < MAX_NUDGE_STEPS && ChainBarSlotToX (self.m_endBar, self.m_endSlot) == endX; ++i)
        {
            const int next = std::clamp (self.m_endSlot + dx, 0, static_cast<int> (MAX_SLOT));
            if (next == self.m_endSlot)
                break;
            self.m_endSlot = static_cast<std::int16_t> (next);
        }
    }
}

// A part score hands its offsets to the main score's hairpin. In the main
// score a hairpin whose end was dragged past its start is turned over; a
// moved hairpin is placed where it was dropped (PlaceAt); a dragged end
// keeps its move in the end offset.
void CHairpin::Ops::Drop (CHairpin& self, TDropState& drop)
{
    if (CTieType::InPartScore())
        self.SyncToMainScore();
    else
    {
        const TGeometry g = self.GetGeometry();
        if (g.endX < g.startX)
            self.TurnOver (true);
        if (gHitPart == WHOLE_ITEM_PART || gDragWhole)
            CBarItem::Ops::Drop (self, drop);
        else
            AddToHairpinField (self.m_endHOffset, gSpanEndDrag);
    }
    gDraggedItem = nullptr;
    gSpanStartDrag = 0;
    gSpanEndDrag = 0;
}

// The distance in view units from the top of the hairpin's box down to its
// centre line, on the current staff. The end fields are kept: laying out
// in a measure other than the hairpin's own must not clamp its end.
int CHairpin::CentreBelowTop()
{
    const std::int16_t endBar = m_endBar;
    const std::int16_t endSlot = m_endSlot;
    const std::int16_t endHOffset = m_endHOffset;
    const TGeometry g = GetGeometry();
    m_endBar = endBar;
    m_endSlot = endSlot;
    m_endHOffset = endHOffset;
    return g.centreY - std::min ({ g.topY, g.centreY, g.bottomY });
}

// Points given right to left turn the hairpin over and are taken left to
// right. The bar item's placement puts it at the points; its centre line
// then stands where the dropped box had it, measured from the target
// staff's dynamics line, and a hairpin that lands in another track takes
// that track's controller.
CBarItem* CHairpin::Ops::PlaceAt (CHairpin& self, TScoreContext& start, TScoreContext& end, const TDropState& drop)
{
    if (end.m_point[0] < start.m_point[0])
    {
        self.TurnOver (true);
        std::swap (start.m_point[0], end.m_point[0]);
    }
    const int centreY = std::min (start.m_point[1], end.m_point[1]) + self.CentreBelowTop();
    const int sourceTrack = CBarItemPlacement (self).HoldingTrack();
    CBarItem* placed = CBarItem::Ops::PlaceAt (self, start, end, drop);
    if (placed == nullptr || ! placed->IsHairpin() || placed->m_length < RECORD_LENGTH)
        return placed;
    auto& hairpin = static_cast<CHairpin&> (*placed);
    if (const CStaff* staff = gChainScore != nullptr ? start.GetStaff (*gChainScore) : nullptr)
    {
        const int row = hairpin.GetStaff();
        const int offset = staff->YToOffset (centreY, row) - staff->m_dynamicOffsets[row & 3];
        hairpin.m_vOffset = static_cast<std::int16_t> (std::clamp (offset, -32768, 32767));
    }
    if (start.m_track != sourceTrack)
        hairpin.UpdatePlayback (start.m_track);
    return placed;
}

// The part score's offsets.
void CHairpin::Ops::SyncFromPart (CHairpin& self, const CBarItem& partItem)
{
    if (partItem.IsHairpin() && partItem.m_length >= RECORD_LENGTH)
        self.CopyChildOffset (&static_cast<const CHairpin&> (partItem));
}

// The text font by name through the file's font table; files before
// 5.0 (1280) had sizes that read at 0.7 of their value.
void CHairpin::Ops::ConvertOldFont (CHairpin& self, std::span<const TFontStorage> fontTable)
{
    if (self.m_length < RECORD_LENGTH)
        return;
    self.m_font.m_id = static_cast<std::int16_t> (MapFileFontId (fontTable, self.m_font.m_id));
    if (gFileVersion < OLD_FONT_SIZE_VERSION)
        self.m_font.m_size = static_cast<std::int16_t> (std::lround (self.m_font.m_size * 0.7));
}

// The old body B (78 bytes from 1024 on, 20 before): the flag byte (kind,
// text, dash, double, play code, all voices), the controller, the offsets,
// end bar and slot, seven value bytes and, from 768 on, the font, a
// 32-byte text of one byte per character and the three dynamics.
void CHairpin::Ops::ReadMacBody (CHairpin& self, CBinStream& stream, int capacity)
{
    const bool current = gFileVersion >= 1024;
    std::uint8_t b[78] = {};
    stream.ReadBytes (b, current ? 78 : 20);
    self.SetStaff (0);
    if (capacity < RECORD_LENGTH)
    {
        MarkRecordUnreadable (self);
        return;
    }
    const auto word = [&b] (int at) { return static_cast<std::int16_t> (BigEndianUInt16 (&b[at])); };
    const auto coord = [&word] (int at) { return CBinStream::ScaleOldCoord (word (at)); };
    const std::uint8_t flags = CBinStream::ReorderBitFields (b[0], { 2, 1, 1, 1, 2, 1 });
    int playCode = (flags >> 5) & 3;
    int controller = b[1];
    if (! current)
    {
        static constexpr int NEW_CODES[] = { 1, 0, 1, 1 };
        static constexpr int CONTROLLERS[] = { 7, 7, 1, 11 };
        controller = CONTROLLERS[playCode];
        playCode = NEW_CODES[playCode];
    }
    const bool withText = gFileVersion > 768;
    const int offsets[7] = { coord (2) - (withText ? 400 : 0), coord (4), coord (6), word (8), word (10), coord (12), coord (14) };

    std::memset (reinterpret_cast<std::uint8_t*> (&self) + BAR_ITEM_HEADER_SIZE, 0, RECORD_LENGTH - BAR_ITEM_HEADER_SIZE);
    self.m_hairpinType = static_cast<std::int16_t> (flags & 3);
    self.m_useText = static_cast<std::uint8_t> ((flags >> 2) & 1);
    self.m_hasDash = static_cast<std::uint8_t> ((flags >> 3) & 1);
    self.m_isBoth = static_cast<std::uint8_t> ((flags >> 4) & 1);
    self.m_allVoices = static_cast<std::uint8_t> ((flags >> 7) & 1);
    self.m_playType = static_cast<std::int16_t> (playCode);
    self.m_controller = static_cast<std::int16_t> (controller);
    std::int16_t* fields[7] = { &self.m_vOffset, &self.m_topVOffset, &self.m_botVOffset, &self.m_endBar,
                                &self.m_endSlot, &self.m_startHOffset, &self.m_endHOffset };
    for (int i = 0; i < 7; ++i)
        *fields[i] = static_cast<std::int16_t> (offsets[i]);
    for (int k = 0; k < NUM_VALUES; ++k)
        self.m_values[k] = b[16 + k];
    if (withText)
    {
        self.m_font = { word (24), word (26), b[28], b[29] };
        juce::String text;
        for (int i = 30; i < 62 && b[i] != 0; ++i)
            text += static_cast<juce::juce_wchar> (b[i]);
        self.SetText (text);
        for (int i = 0; i < NUM_DYNAMICS; ++i)
        {
            self.m_dynamicType[i] = b[62 + i];
            self.m_dynamicHOffset[i] = current ? coord (66 + 2 * i) : static_cast<std::int16_t> (0);
            self.m_dynamicVOffset[i] = current ? coord (72 + 2 * i) : static_cast<std::int16_t> (0);
        }
    }
    self.m_showDashes = 1;
    self.m_length = RECORD_LENGTH;
}

// Files before 768: muted, four values in the old steps and the old play
// codes; before 1024: no text or dynamics, four values spread over seven.
// The dash switch of the old files gives way to the dashes; a text hairpin
// without its text gets "cresc." or "decresc.".
void CHairpin::Ops::ConvertOldVersion (CHairpin& self, int version, int)
{
    if (self.m_length < RECORD_LENGTH)
        return;
    if (version < 768)
    {
        self.SetMute (true);
        static constexpr int OLD_VALUES[] = { 50, 70, 90, 110 };
        for (int i = 0; i < 4; ++i)
            self.m_values[i] = static_cast<std::int16_t> (OLD_VALUES[self.m_hairpinType == CRESCENDO ? i : 3 - i]);
        static constexpr int OLD_CONTROLLERS[] = { 7, 7, 1, 11 };
        const int old = self.m_playType;
        self.m_playType = static_cast<std::int16_t> (old == 1 ? PLAY_VELOCITY : PLAY_CONTROLLER);
        if (old >= 0 && old <= 3)
            self.m_controller = static_cast<std::int16_t> (OLD_CONTROLLERS[old]);
    }
    if (version < 1024)
    {
        self.m_text[0] = 0;
        std::fill (std::begin (self.m_dynamicType), std::end (self.m_dynamicType), static_cast<std::int16_t> (0));
        std::fill (std::begin (self.m_dynamicHOffset), std::end (self.m_dynamicHOffset), static_cast<std::int16_t> (0));
        std::fill (std::begin (self.m_dynamicVOffset), std::end (self.m_dynamicVOffset), static_cast<std::int16_t> (0));
        const int a = self.m_values[0];
        const int b = self.m_values[1];
        const int c = self.m_values[2];
        const int d = self.m_values[3];
        const int spread[NUM_VALUES] = { a, (a + b + 1) / 2, b, (b + c + 1) / 2, c, (c + d + 1) / 2, d };
        for (int k = 0; k < NUM_VALUES; ++k)
            self.m_values[k] = LowSignedByte (spread[k]);
    }
    self.m_hasDash = 0;
    if (self.IsText() && self.m_text[0] == 0 && (self.m_hairpinType == CRESCENDO || self.m_hairpinType == DECRESCENDO))
    {
        self.m_font = gFallbackFont;
        self.m_font.m_size = DEFAULT_FONT_SIZE;
        self.SetText (self.m_hairpinType == CRESCENDO ? "cresc." : "decresc.");
    }
    self.m_repelHOffset = self.m_repelVOffset = 0;
}

// ---------------------------------------------------------------------------
// The "Crescendo" and "Decrescendo" elements.

// The header, the switches, the font, the dynamics, the playback fields,
// the offsets and the lists; "showDashes" so that a text keeps its dashes.
void CHairpin::Ops::WriteXml (const CHairpin& self, juce::XmlElement& element)
{
    CBarItem::Ops::WriteXml (self, element);
    if (self.m_length < RECORD_LENGTH)
        return;
    const bool hasText = self.m_text[0] != 0;
    CXmlAttr::SetInt (element, "type", self.m_hairpinType);
    CXmlAttr::SetFlagIfOn (element, "useText", self.IsText() && hasText);
    CXmlAttr::SetFlagIfOn (element, "hasDash", self.m_hasDash != 0);
    CXmlAttr::SetFlagIfOn (element, "isBoth", self.m_isBoth != 0);
    CXmlAttr::SetFlagIfOn (element, "allVoices", self.m_allVoices != 0);
    CXmlAttr::SetFlagIfOn (element, "showDashes", self.m_showDashes != 0);
    SetFontAttribute (element, "font", self.m_font);
    for (int i = 0; i < NUM_DYNAMICS; ++i)
    {
        if (self.m_dynamicType[i] == 0)
            continue;
        juce::XmlElement& child = CXmlAttr::NewChild (element, "Dynamic");
        CXmlAttr::SetInt (child, "index", i);
        CXmlAttr::SetInt (child, "type", self.m_dynamicType[i]);
        CXmlAttr::SetIntIfNonZero (child, "hOffset", self.m_dynamicHOffset[i]);
        CXmlAttr::SetIntIfNonZero (child, "vOffset", self.m_dynamicVOffset[i]);
    }
    ForEachPlaybackField (self, CXmlAttr::CFieldWriter { element });
    CXmlAttr::SetIntIfNonZero (element, "repelHOffset", self.m_repelHOffset);
    CXmlAttr::SetIntIfNonZero (element, "repelVOffset", self.m_repelVOffset);
    CXmlAttr::SetIntIfNonZero (element, "endBar", self.m_endBar);
    CXmlAttr::SetInt (element, "endSlot", self.m_endSlot);
    CXmlAttr::SetIntIfNonZero (element, "startHOffset", self.m_startHOffset);
    CXmlAttr::SetIntIfNonZero (element, "endHOffset", self.m_endHOffset);
    std::int16_t values[NUM_VALUES];
    std::memcpy (values, self.m_values, sizeof (values));
    SetShortListAttribute (element, "values", values, NUM_VALUES);
    std::int16_t child[NUM_CHILD_OFFSETS];
    std::memcpy (child, self.m_childOffsets, sizeof (child));
    SetShortListAttribute (element, "childOffsets", child, NUM_CHILD_OFFSETS);
    if (self.IsText() && hasText)
        element.setAttribute (CXmlAttr::Name ("text"), self.GetText());
}

// Missing attributes keep the record's values; a text decides "useText";
// a font of size 0 is font 12 at 12; "showDashes" is kept when missing.
void CHairpin::Ops::ReadXml (CHairpin& self, const juce::XmlElement& element)
{
    if (! BeginFixedReadXml (self, element, RECORD_LENGTH))
        return;
    CXmlAttr::ReadInto (element, "type", self.m_hairpinType);
    for (const auto& [name, field] : { std::pair<const char*, std::uint8_t*> { "hasDash", &self.m_hasDash },
                                       { "isBoth", &self.m_isBoth },
                                       { "allVoices", &self.m_allVoices },
                                       { "showDashes", &self.m_showDashes } })
        if (const juce::String* value = CXmlAttr::Find (element, name))
            *field = CXmlAttr::ParseBool (*value) ? 1 : 0;
    TFontInfo font = self.m_font;
    GetFontAttribute (element, "font", font);
    if (font.m_size == 0)
    {
        font.m_id = DEFAULT_FONT_ID;
        font.m_size = DEFAULT_FONT_SIZE;
    }
    self.m_font = font;

    std::fill (std::begin (self.m_dynamicType), std::end (self.m_dynamicType), static_cast<std::int16_t> (0));
    std::fill (std::begin (self.m_dynamicHOffset), std::end (self.m_dynamicHOffset), static_cast<std::int16_t> (0));
    std::fill (std::begin (self.m_dynamicVOffset), std::end (self.m_dynamicVOffset), static_cast<std::int16_t> (0));
    const juce::XmlElement* child = FindChildNamed (element, CXmlAttr::Name ("Dynamic"));
    for (; child != nullptr; child = child->getNextElement())
    {
        const int index = CXmlAttr::GetInt (*child, "index", 0);
        if (index < 0 || index >= NUM_DYNAMICS)
            continue;
        self.m_dynamicType[index] = static_cast<std::int16_t> (CXmlAttr::GetInt (*child, "type", 0));
        self.m_dynamicHOffset[index] = static_cast<std::int16_t> (CXmlAttr::GetInt (*child, "hOffset", 0));
        self.m_dynamicVOffset[index] = static_cast<std::int16_t> (CXmlAttr::GetInt (*child, "vOffset", 0));
    }

    ForEachPlaybackField (self, CXmlAttr::CFieldReader { element, CXmlAttr::TMissing::KEEP });
    self.m_repelHOffset = static_cast<std::int16_t> (CXmlAttr::GetInt (element, "repelHOffset", 0));
    self.m_repelVOffset = static_cast<std::int16_t> (CXmlAttr::GetInt (element, "repelVOffset", 0));
    CXmlAttr::ReadInto (element, "endBar", self.m_endBar);
    CXmlAttr::ReadInto (element, "endSlot", self.m_endSlot);
    CXmlAttr::ReadInto (element, "startHOffset", self.m_startHOffset);
    CXmlAttr::ReadInto (element, "endHOffset", self.m_endHOffset);
    std::int16_t values[NUM_VALUES];
    std::memcpy (values, self.m_values, sizeof (values));
    GetShortListAttribute (element, "values", values, NUM_VALUES);
    std::memcpy (self.m_values, values, sizeof (values));
    std::int16_t offsets[NUM_CHILD_OFFSETS];
    std::memcpy (offsets, self.m_childOffsets, sizeof (offsets));
    GetShortListAttribute (element, "childOffsets", offsets, NUM_CHILD_OFFSETS);
    std::memcpy (self.m_childOffsets, offsets, sizeof (offsets));

    const juce::String* text = CXmlAttr::Find (element, "text");
    self.SetText (text != nullptr ? *text : juce::String());
    self.m_useText = self.m_text[0] != 0 ? 1 : 0;
}
