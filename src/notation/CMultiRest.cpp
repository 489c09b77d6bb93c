/*
 * Lays out, draws, hit-tests, drags and stores the thick bar that stands for a run of empty
 * measures. GetLinePoints is the common base: drawing, bounds and hit testing take the bar's ends
 * from it, and it also writes the width and inset back into the record. It works from gCurBar and
 * gCurStaff, so these must be set to the rest's own measure and staff first. A hit leaves its part
 * in gHitPart, which MoveTo and Drop then read to decide between moving the count and changing the
 * width. The XML and Mac readers check the record's length before they touch the fields of this
 * type.
 */
#include "notation/CMultiRest.h"

#include "model/items/CXmlAttr.h"
#include "model/items/CurrentChain.h"
#include "model/items/HitState.h"
#include "model/items/OldRecordReading.h"
#include "model/items/CTrkBar.h"
#include "model/items/TDragInfo.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "notation/DragState.h"
#include "notation/EditActionLinks.h"
#include "render/CArtist.h"

#include <algorithm>
#include <cmath>

namespace
{
    // The point's distance to another, in view units.
    int DistanceTo (juce::Point<int> a, juce::Point<int> b)
    {
        // The fraction is cut off, so a reach of 6 takes in points up to just under 7 units away.
        return static_cast<int> (a.getDistanceFrom (b));
    }

    // A closed four-cornered path.
    juce::Path Quadrilateral (juce::Point<float> a, juce::Point<float> b, juce::Point<float> c, juce::Point<float> d)
    {
        // The corners must come in order around the shape; in another order the sides would cross
        // and the filled area would change.
        juce::Path path;
        path.startNewSubPath (a);
        path.lineTo (b);
        path.lineTo (c);
        path.lineTo (d);
        path.closeSubPath();
        return path;
    }

    // A brush stroke through the points, as wide as given.
    void BrushStroke (std::initializer_list<juce::Point<float>> points, float width)
    {
        juce::Path path;
        // The first point opens the path and each later one adds a straight segment to it.
        bool first = true;
        for (const auto& p : points)
        {
            if (first)
                path.startNewSubPath (p);
            else
                path.lineTo (p);
            first = false;
        }
        gArtist->StrokePath (path, 0, width, 0, 0);
    }
}

// Sets or clears an option bit.
void CMultiRest::SetOption (std::uint8_t bit, bool on)
{
    // The bit arithmetic yields an int, hence the cast back to the byte.
    m_options = static_cast<std::uint8_t> (on ? (m_options | bit) : (m_options & ~bit));
}

// Stores the end cap (0-3) in bits 3-4.
void CMultiRest::SetEndCap (int cap)
{
    // The cap is cut to two bits, so 5 is stored as 1. The other options stay: 0x07 with cap 2
    // becomes 0x17.
    m_options = static_cast<std::uint8_t> ((m_options & ~(3 << END_CAP_SHIFT)) | ((cap & 3) << END_CAP_SHIFT));
}

// The bar ends as far inside the run's last measure as it starts inside the
// first, narrowed to its width percentage around its middle.
void CMultiRest::GetLinePoints (juce::Point<int>& start, juce::Point<int>& end)
{
    // Without a current bar or staff both points stay at the origin, so callers never see old
    // values.
    start = end = {};
    CBar* bar = gCurBar;
    CStaff* staff = gCurStaff;
    if (bar == nullptr || staff == nullptr)
        return;
    CScore* score = bar->GetScore();
    const float f = staff->GetFontSize (0);
    // A count of 0 is taken as one measure. The last index is held to the score's final measure:
    // in a score of 12, a run of 4 from index 10 ends at index 11, not 13.
    const int n = std::max<int> (bar->m_multiBarAmount, 1);
    CBar* last = score != nullptr ? score->GetBar (std::min (bar->m_number + n - 1, score->GetNumBars() - 1)) : nullptr;
    if (last == nullptr)
        last = bar;
    start.x = bar->GetNotesLeft();
    // The clef, key and meter room at the left must not count as inset, so the gaps are taken off
    // again. With the measure's left at 100, notes at 130 and gaps of 18, the inset is 12, and a
    // last measure ending at 500 gives an end at 488.
    const int e = bar->GetLeftGap() + bar->GetMeterGap();
    end.x = last->GetRight() - (start.x - e - bar->GetLeft());
    // Before the score's closing double bar the rest stops short of it.
    if (last->IsLastElement() && last->GetRightType() == 0 && score != nullptr && score->m_settings.doubleBarAtEnd)
        end.x -= static_cast<int> (2.0f * f);
    // Half an end stroke's width, with the same sizes as in Draw. The plain right stroke reaches
    // that far past the end point, so at full width it still stops at the inset.
    end.x -= static_cast<int> (Scale (GetEndCap() == 0 ? 40.0f : 64.0f) / 16.0f) / 2;
    // The score's default is written into the record at the first layout; from then on this rest
    // keeps its own width, even if the setting changes.
    if (m_pctWidth == 0 && score != nullptr)
        m_pctWidth = static_cast<std::uint8_t> (std::clamp<int> (score->m_settings.multiRestPct, 10, 100));
    // Half of the unused share goes to each side: a room of 400 at 60 % gives 80 left and right
    // and a bar of 240.
    const int w = (end.x - start.x) * (100 - m_pctWidth) / 200;
    start.x += w;
    end.x -= w;
    // A result, not an input: whatever value was loaded or copied here is replaced on the next
    // call.
    m_hOffset = static_cast<std::int16_t> (w);
    start.y = end.y = staff->GetTop (0);
    if (HasOption (IS_JAZZ))
    {
        // View y grows downwards, so the slanted bar rises from left to right by two font sizes in
        // all.
        start.y += static_cast<int> (f);
        end.y -= static_cast<int> (f);
    }
}

// The bar's box: slanted between its ends, else half a font size around the line.
void CMultiRest::Ops::GetBounds (const CMultiRest& self, juce::Rectangle<int>& bounds)
{
    juce::Point<int> start, end;
    // The cast is needed because finding the points may fill in the width and stores the inset,
    // even in this const query.
    const_cast<CMultiRest&> (self).GetLinePoints (start, end);
    const int f = gCurStaff != nullptr ? static_cast<int> (gCurStaff->GetFontSize (0)) : 0;
    const int left = std::min (start.x, end.x);
    const int right = std::max (start.x, end.x);
    if (self.HasOption (IS_JAZZ))
        bounds = juce::Rectangle<int>::leftTopRightBottom (left, std::min (start.y, end.y), right, std::max (start.y, end.y));
    else
        bounds = juce::Rectangle<int>::leftTopRightBottom (left, std::min (end.y + f / 2, start.y - f / 2), right, end.y + f / 2);
}

// Draws the bar, its end strokes, the count, the range and "Tacet".
void CMultiRest::Ops::Draw (CMultiRest& self)
{
    CBar* bar = gCurBar;
    CStaff* staff = gCurStaff;
    CScore* score = bar != nullptr ? bar->GetScore() : nullptr;
    if (gArtist == nullptr || staff == nullptr || score == nullptr)
        return;
    // The count can only be hidden while the range shows.
    if (self.HasOption (HIDE_MAIN) && ! self.HasOption (SHOW_RANGE))
        self.SetOption (HIDE_MAIN, false);
    // Paired with the PopFont at the end; a return added in between would leave the font pushed.
    gArtist->PushFont();
    juce::Point<int> start, end;
    self.GetLinePoints (start, end);
    const float f = staff->GetFontSize (0);
    // Half the bar's thickness: 4 at a font size of 9, and 1 for sizes below 3 so that a tiny
    // staff still shows a bar.
    const float t = f >= 3.0f ? (f - 1.0f) / 2.0f : 1.0f;
    const int c = (start.x + end.x) / 2;
    const bool groove = score->m_fontType == 1;
    const float sy = static_cast<float> (start.y) - t;
    const float ey = static_cast<float> (end.y) - t;
    const float sx = static_cast<float> (start.x);
    const float ex = static_cast<float> (end.x);
    if (groove)
    {
        const float u = static_cast<float> (static_cast<int> (t * 1.5f));
        // The inner points lie at thirds of a level bar, but at a quarter and a half of a slanted
        // one, where the stroke keeps the start's height up to the middle and only then climbs to
        // the end.
        const float span = (ex - sx) / (self.HasOption (IS_JAZZ) ? 4.0f : 3.0f);
        BrushStroke ({ { sx + u / 2, std::floor (u * 1.25f + sy) }, { sx + span, sy + u }, { sx + 2 * span, sy }, { ex, ey + u / 2 } }, u * 1.1f);
        // A second, shorter and slightly wider stroke over the left part makes the brush look
        // heavier where it begins.
        BrushStroke ({ { sx + u / 2 - u / 4, std::floor (u * 1.25f + sy) }, { sx + span / 3, sy + u }, { sx + span / 2, sy + u },
                       { sx + 2 * span / 3, sy + u } }, u * 1.2f);
    }
    else
        gArtist->FillPath (Quadrilateral ({ sx, sy }, { ex, ey }, { ex, ey + 2 * t }, { sx, sy + 2 * t }));

    const int n = std::max<int> (bar->m_multiBarAmount, 1);
    // Counted from 0, so the range is printed as first + 1 to first + n: 4 with a run of 3 reads 5
    // to 7.
    const int first = bar->m_number + bar->GetBarNumberOffset();
    const bool tacet = n == score->GetNumBars();
    // The count's distance from the reference line. PointInside computes the same value, and the
    // two must stay equal for the number to be hit where it is drawn.
    const int d = static_cast<int> (3 * f) + static_cast<int> (self.Scale (self.m_vOffset) / 16.0f);
    const int reference = staff->GetTop (0);

    if (self.HasOption (SHOW_RANGE))
    {
        TFontInfo font = score->GetActiveFont (TFontSet::BAR_NUM);
        if (tacet)
        {
            // The font is a local copy, so the larger size and the style bit do not reach the
            // score's settings.
            font.m_size = static_cast<std::int16_t> (font.m_size + 2);
            font.m_style = static_cast<std::uint8_t> (font.m_style | 1);
        }
        static_cast<const CScoreItem&> (self).SetFont (font);
        TFontMetrics metrics;
        gArtist->GetFontMetrics (metrics);
        // The range takes the side the count leaves free. Below the staff the text height is
        // added, because y is the baseline and the digits stand above it.
        int y = self.HasOption (SHOW_BELOW) ? reference - d
                                            : reference + d + static_cast<int> (metrics.m_ascent - metrics.m_descent);
        float x = static_cast<float> (c);
        // When the right number has more digits than the left, the pair moves left by half a font
        // size to look centred: 5 to 12 is moved, 5 to 9 is not.
        if ((first < 9 && first + n >= 11) || (first + 1 < 100 && first + n >= 101))
            x -= f / 2.0f;
        if (tacet && score->GetNumTracks() > 1)
            y -= static_cast<int> (self.Scale (2.0f));
        // The numbers keep one font size from the centre on either side; the dash fills the middle
        // half of that room, leaving half a font size before each number.
        gArtist->DrawNumberRight (x - f, static_cast<float> (y), first + 1);
        gArtist->DrawNumberLeft (x + f, static_cast<float> (y), first + n);
        const float middle = static_cast<float> (y) - (metrics.m_ascent - metrics.m_descent) / 2.0f;
        gArtist->DrawHBar (x - f / 2.0f, middle, x + f / 2.0f, 1.0f, 1);
    }

    if (! self.HasOption (HIDE_MAIN))
    {
        TFontInfo font = score->GetActiveFont (TFontSet::MULTI_REST);
        if (groove)
        {
            font.m_size = static_cast<std::int16_t> (font.m_size + 4);
            font.m_style = static_cast<std::uint8_t> (font.m_style | 1);
        }
        static_cast<const CScoreItem&> (self).SetFont (font);
        TFontMetrics metrics;
        gArtist->GetFontMetrics (metrics);
        // The mirror image of the range's choice, so count and range never share a side.
        const int y = self.HasOption (SHOW_BELOW) ? reference + d + static_cast<int> (metrics.m_ascent - metrics.m_descent)
                                                  : reference - d;
        // A rest over the whole score shows the word "Tacet" further down in place of its number.
        if (! tacet)
            gArtist->DrawNumberCentred (static_cast<float> (c), static_cast<float> (y), n);
    }

    if (self.GetEndCap() != 2)
    {
        const int p = static_cast<int> (self.Scale (self.GetEndCap() == 0 ? 40.0f : 64.0f) / 16.0f);
        if (groove)
        {
            BrushStroke ({ { sx, static_cast<float> (start.y) + 1.25f * f }, { sx, static_cast<float> (start.y) - 1.25f * f } }, 2.0f * p);
            BrushStroke ({ { ex, static_cast<float> (end.y) + 1.25f * f }, { ex, static_cast<float> (end.y) - 1.25f * f } }, 2.0f * p);
        }
        else
        {
            // The left stroke grows inwards from the start, while the right one straddles the end
            // point; GetLinePoints has already made room for its outer half.
            gArtist->FillRectF (sx, static_cast<float> (start.y) - f, static_cast<float> (p), 2 * f);
            gArtist->FillRectF (ex - static_cast<float> (p / 2), static_cast<float> (end.y) - f, static_cast<float> (p), 2 * f);
        }
    }

    if (tacet)
    {
        // Only the height is set here. The count can be hidden only while the range shows, so at
        // least one of the two branches above has set a font by now.
        gArtist->SetFontHeight (self.Scale (24.0f));
        gArtist->TextCentred (static_cast<float> (c), static_cast<float> (staff->GetTopLineY (0)) - self.Scale (2.0f), "Tacet");
    }
    gArtist->PopFont();
}

// Posts the multi-rest settings command.
void CMultiRest::Ops::EditAction (CMultiRest&)
{
    // Without a linked command handler the double-click does nothing.
    if (gEditActionLinks.doCommand)
        gEditActionLinks.doCommand (SETTINGS_COMMAND, -1);
}

// The ends (parts 0 and 100), the bar and the count (part 1).
bool CMultiRest::Ops::PointInside (CMultiRest& self, juce::Point<int> point)
{
    // A hidden rest can be hit only while it is selected.
    if (! self.IsSelected() && self.IsHidden())
        return false;
    CStaff* staff = gCurStaff;
    CBar* bar = gCurBar;
    if (staff == nullptr || bar == nullptr)
        return false;
    juce::Point<int> start, end;
    self.GetLinePoints (start, end);
    const int reach = std::min (static_cast<int> (self.Scale (2.0f)), 6);
    // The ends are tested before the body, which they touch; the other way round, the body would
    // take clicks meant for an end.
    if (DistanceTo (point, start) <= reach)
    {
        gHitPart = LEFT_END;
        return true;
    }
    if (DistanceTo (point, end) <= reach)
    {
        gHitPart = RIGHT_END;
        return true;
    }
    const float f = staff->GetFontSize (0);
    // Twice the half-thickness Draw uses, 8 against 4 at a font size of 9, so the bar can be
    // caught a little outside its ink.
    const float b = f >= 3.0f ? f - 1.0f : 2.0f;
    const auto bodyPath = Quadrilateral ({ static_cast<float> (start.x), start.y - b }, end.toFloat(), { static_cast<float> (end.x), end.y + b },
                                         { static_cast<float> (start.x), start.y + b });
    if (bodyPath.contains (point.toFloat()))
    {
        gHitPart = BODY;
        return true;
    }
    const int d = static_cast<int> (3 * f) + static_cast<int> (self.Scale (self.m_vOffset) / 16.0f);
    const int reference = staff->GetTop (0);
    // The middle of the number is estimated from the font size, not from font metrics as in Draw.
    const juce::Point<int> number ((start.x + end.x) / 2, self.HasOption (SHOW_BELOW) ? reference + d + static_cast<int> (f)
                                                                                      : reference - d - static_cast<int> (f / 2));
    if (DistanceTo (point, number) <= static_cast<int> (self.Scale (2.0f)))
    {
        // The number counts as the body, so dragging either one moves the count. A miss leaves
        // gHitPart as it was.
        gHitPart = BODY;
        return true;
    }
    return false;
}

// The inset and the count's distance.
int CMultiRest::Ops::GetHOffset (const CMultiRest& self)
{
    return self.m_hOffset;
}

int CMultiRest::Ops::GetVOffset (const CMultiRest& self)
{
    return self.m_vOffset;
}

// A drag starts without any preparation.
void CMultiRest::Ops::BeginDrag (CMultiRest&, const TDragInfo&) {}

// The count moves up or down; an end widens or narrows the bar within 10-100 %.
void CMultiRest::Ops::MoveTo (CMultiRest& self, const TDragInfo& step)
{
    if (gHitPart == BODY)
    {
        // The offset measures distance from the staff, so the sign depends on the side: above it,
        // a step of -5 (upwards) turns 10 into 15.
        self.m_vOffset = static_cast<std::int16_t> (self.m_vOffset + (self.HasOption (SHOW_BELOW) ? step.pixelDelta[1] : -step.pixelDelta[1]));
        return;
    }
    int width = self.m_pctWidth;
    if (gHitPart == LEFT_END)
        width -= step.pixelDelta[0] / 16;
    else if (gHitPart == RIGHT_END)
        width += step.pixelDelta[0] / 16;
    // The lower limit also keeps out 0, which GetLinePoints would take as a missing width.
    self.m_pctWidth = static_cast<std::uint8_t> (std::clamp (width, 10, 100));
}

// With Ctrl, the rests of the measure on every track take the change: the
// count's side and distance, or the width and inset.
void CMultiRest::Ops::Drop (CMultiRest& self, TDropState& drop)
{
    CBar* bar = gCurBar;
    CScore* score = bar != nullptr ? bar->GetScore() : nullptr;
    if (gCtrlDown && score != nullptr)
        for (int track = 0; track < score->GetNumTracks(); ++track)
        {
            CTrkBar* trkBar = score->GetTrkBar (track, bar->m_number);
            CBarItem* cursor = nullptr;
            while (trkBar != nullptr && trkBar->FindNextOfType (cursor, MULTIREST_OBJ))
            {
                // A record shorter than the full type must not be cast, as its last fields would
                // lie outside it.
                if (cursor == &self || cursor->m_length < RECORD_LENGTH)
                    continue;
                auto& other = static_cast<CMultiRest&> (*cursor);
                if (gHitPart == BODY)
                {
                    other.SetOption (SHOW_BELOW, self.HasOption (SHOW_BELOW));
                    other.m_vOffset = self.m_vOffset;
                }
                else
                {
                    other.m_pctWidth = self.m_pctWidth;
                    // Copied only until the other rest is next laid out, when its inset is worked
                    // out anew from the shared width.
                    other.m_hOffset = self.m_hOffset;
                }
            }
        }
    // The common drop handling runs with or without Ctrl, after the other tracks have been
    // changed.
    CBarItem::Ops::Drop (self, drop);
}

// The element: the flags when set, the end cap and width always, the offsets when set.
void CMultiRest::Ops::WriteXml (const CMultiRest& self, juce::XmlElement& element)
{
    CBarItem::Ops::WriteXml (self, element);
    if (self.m_length < RECORD_LENGTH)
        return;
    CXmlAttr::SetFlagIfOn (element, "isJazz", self.HasOption (IS_JAZZ));
    CXmlAttr::SetFlagIfOn (element, "showRange", self.HasOption (SHOW_RANGE));
    CXmlAttr::SetFlagIfOn (element, "showBelow", self.HasOption (SHOW_BELOW));
    CXmlAttr::SetFlagIfOn (element, "hideMain", self.HasOption (HIDE_MAIN));
    CXmlAttr::SetInt (element, "endCap", self.GetEndCap());
    // Written even when 0, so a rest that still follows the score's default reads back that way.
    CXmlAttr::SetInt (element, "pctWidth", self.m_pctWidth);
    CXmlAttr::SetIntIfNonZero (element, "hOffset", self.m_hOffset);
    CXmlAttr::SetIntIfNonZero (element, "vOffset", self.m_vOffset);
}

// Missing flags, end cap and offsets read as 0; a missing width is kept.
void CMultiRest::Ops::ReadXml (CMultiRest& self, const juce::XmlElement& element)
{
    // Taken before the common reader runs, because the length is set again from it afterwards: 40
    // becomes 26, while 20 stays 20 and the fields below are left alone.
    const int capacity = self.m_length;
    CBarItem::Ops::ReadXml (self, element);
    self.m_length = static_cast<std::int16_t> (std::min (capacity, RECORD_LENGTH));
    if (self.m_length < RECORD_LENGTH)
        return;
    // Clears the bits that have no attribute too, so nothing from the earlier record remains.
    self.m_options = 0;
    self.SetOption (IS_JAZZ, CXmlAttr::GetBool (element, "isJazz", false));
    self.SetOption (SHOW_RANGE, CXmlAttr::GetBool (element, "showRange", false));
    self.SetOption (SHOW_BELOW, CXmlAttr::GetBool (element, "showBelow", false));
    self.SetOption (HIDE_MAIN, CXmlAttr::GetBool (element, "hideMain", false));
    self.SetEndCap (element.getIntAttribute ("endCap", 0));
    // Unlike a drag, this accepts 0, the mark for the score's default; GetLinePoints fills it in
    // later.
    if (element.hasAttribute ("pctWidth"))
        self.m_pctWidth = static_cast<std::uint8_t> (std::clamp (element.getIntAttribute ("pctWidth"), 0, 100));
    self.m_hOffset = static_cast<std::int16_t> (element.getIntAttribute ("hOffset", 0));
    self.m_vOffset = static_cast<std::int16_t> (element.getIntAttribute ("vOffset", 0));
}

// Only the score's multi-rest pass removes the rest.
void CMultiRest::Ops::Delete (CMultiRest&) {}

// The old Mac record: flag bits in the old order, the offsets big-endian in old units.
void CMultiRest::Ops::SwapMacFields (CMultiRest& self, int fileVersion, int capacity)
{
    CBarItem::Ops::SwapMacFields (self, fileVersion, capacity);
    // A record that ends before the options byte has none of this type's fields to convert.
    if (capacity <= RecordPosition (self, &self.m_options))
        return;
    self.m_options = ReverseBitOrder (self.m_options);
    // Two shorts in a row, the inset and the count's distance, so these fields must stay adjacent.
    // The width between them and the options is a single byte and needs no swap.
    RescaleRecordShorts (self, RecordPosition (self, &self.m_hOffset), 2, capacity);
}
