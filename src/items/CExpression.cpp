#include "items/CExpression.h"

#include "items/CTieType.h"
#include "items/ItemLinks.h"
#include "model/items/CBarItemPlacement.h"
#include "model/items/CBinStream.h"
#include "model/items/OldRecordReading.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrack.h"
#include "model/items/CTrackNames.h"
#include "model/items/CTrkBar.h"
#include "model/items/CXmlAttr.h"
#include "model/items/FileVersion.h"
#include "model/items/CurrentChain.h"
#include "model/items/HitState.h"
#include "model/items/TDragInfo.h"
#include "model/items/TPlaybackRequest.h"
#include "model/items/Utf8Field.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "model/score/TChainView.h"
#include "model/score/TScoreContext.h"
#include "model/score/TTempoMap.h"
#include "notation/BeamLayout.h"
#include "notation/DragState.h"
#include "render/CArtist.h"
#include "render/FontTable.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

bool gExprDragWhole = false;
int gExprTextEndX = 0;
int gExprLineEndX = 0;

namespace
{
    // The size a font of size 0 is drawn at.
    constexpr int DEFAULT_TEXT_SIZE = 12;
    // The size and enclosure pen of a text expression made for a playback record.
    constexpr int TEXT_EXPRESSION_SIZE = 9;
    constexpr int TEXT_EXPRESSION_V_OFFSET = -300;
    constexpr int TEXT_EXPRESSION_PEN = 16;
    // The colour of an expression that is not printed.
    constexpr juce::uint32 NON_PRINTING_COLOUR = 0xFF8C8C8C;
    // The enclosure type drawn in place of a rectangle in the groove text font.
    constexpr int GROOVE_RECTANGLE = 4;
    // One tempo step of a gradual change.
    constexpr int TEMPO_STEP_CLOCKS = 120;

    // Adds to an int16 field.
    void AddToExprField (std::int16_t& field, int delta) { field = static_cast<std::int16_t> (field + delta); }

    // Offset units as view units on a row (a sixteenth each), truncated.
    int ExprUnits (const CStaff& staff, int row, int value)
    {
        return value != 0 ? static_cast<int> (staff.Scale (static_cast<float> (value), row) / 16.0f) : 0;
    }

    // The y of an offset in hundredths of the row's font size from its top.
    int ExprOffsetToY (const CStaff& staff, int row, int offset)
    {
        const float f = staff.GetFontSize (row);
        const int d = static_cast<int> (static_cast<float> (offset) * f / 100.0f);
        return staff.GetTop (row) + d + (d > 0 && f > 6.0f ? 1 : 0);
    }

    // An item length at the zoom being drawn.
    int ExprZoomLength (float length)
    {
        return static_cast<int> (CScoreItem::ScaleForView (length, gChainView.zoom, gPrinting));
    }

    // The text area of a record.
    char* TextArea (CExpression& e) { return reinterpret_cast<char*> (&e) + CExpression::RECORD_LENGTH; }
    const char* TextArea (const CExpression& e) { return reinterpret_cast<const char*> (&e) + CExpression::RECORD_LENGTH; }

    // The attributes that follow the header, up to the playback child, in
    // writing order; the reader's missing ones are 0 unless said otherwise.
    template <typename TExpr, typename TVisitor>
    void ForEachExpressionField (TExpr& e, TVisitor&& f)
    {
        f.Int ("type", CXmlAttr::Accessor ([&e] { return e.GetExprKind(); }, [&e] (int kind) { e.SetExprKind (kind); }));
        f.FlagIfOn ("hasText", e.m_flags, CExpression::HAS_TEXT);
        f.FlagIfOn ("allTracks", e.m_flags2, CExpression::ALL_TRACKS);
        f.FlagIfOn ("printText", e.m_flags2, CExpression::PRINT_TEXT);
        if (! f.WRITES || e.m_opaque != 0)
            f.Switch ("opaque", e.m_opaque);
        f.FlagIfOn ("showEnclosure", e.m_flags, CExpression::SHOW_ENCLOSURE);
        f.Int ("lineType", CXmlAttr::Accessor ([&e] { return e.GetLineType(); }, [&e] (int type) { e.SetLineType (type); }));
        f.IntIfNonZero ("endCap", CXmlAttr::Kept (CXmlAttr::Accessor ([&e] { return e.GetEndCap(); },
                                                                      [&e] (int cap) { e.SetEndCap (cap); })));
        f.Int ("endSlot", CXmlAttr::Packed (&e.m_endSlot));
        f.IntIfNonZero ("endBar", CXmlAttr::Packed (&e.m_endBar));
        f.IntIfNonZero ("hOffset", CXmlAttr::Packed (&e.m_hOffset));
        f.Int ("startTempo", CXmlAttr::Packed (&e.m_startTempo));
        f.Int ("endTempo", CXmlAttr::Packed (&e.m_endTempo));
        f.IntIfNonZero ("endHOffset", CXmlAttr::Packed (&e.m_endHOffset));
        f.IntIfNonZero ("vOffset", CXmlAttr::Packed (&e.m_vOffset));
        f.IntIfNonZero ("endVOffset", CXmlAttr::Packed (&e.m_endVOffset));
        f.IntIfNonZero ("repelHOffset", CXmlAttr::Packed (&e.m_repelHOffset));
        f.IntIfNonZero ("repelVOffset", CXmlAttr::Packed (&e.m_repelVOffset));
        f.IntIfNonZero ("unisonType", e.m_unisonType);
        f.FlagIfOn ("playAllVoices", e.m_flags, CExpression::PLAY_ALL_VOICES);
    }
}

// Forgets the drag and the drawing's notes.
void ResetExpressionDrag()
{
    gExprDragWhole = false;
    gExprTextEndX = 0;
    gExprLineEndX = 0;
}

// ---------------------------------------------------------------------------
// Fields.

// The high nibble of the first flag byte.
void CExpression::SetExprKind (int kind)
{
    m_flags = static_cast<std::uint8_t> ((m_flags & 0x0F) | ((kind & 0x0F) << KIND_SHIFT));
}

// Sets or clears a bit of the first flag byte.
void CExpression::SetFlag (std::uint8_t bit, bool on)
{
    m_flags = static_cast<std::uint8_t> (on ? (m_flags | bit) : (m_flags & ~bit));
}

// Sets or clears a bit of the second flag byte.
void CExpression::SetFlag2 (std::uint8_t bit, bool on)
{
    m_flags2 = static_cast<std::uint8_t> (on ? (m_flags2 | bit) : (m_flags2 & ~bit));
}

// Bits 2-4 of the second flag byte.
void CExpression::SetLineType (int type)
{
    m_flags2 = static_cast<std::uint8_t> ((m_flags2 & ~(7 << LINE_SHIFT)) | ((type & 7) << LINE_SHIFT));
}

// The stored type, or a dotted line for a line-less expression the pointer
// is dragging.
int CExpression::GetShownLineType() const
{
    const int stored = GetLineType();
    if (stored == LINE_NONE && gDragging && gDraggedItem == this)
        return LINE_DOTTED;
    return stored;
}

// Bits 5-7 of the second flag byte.
void CExpression::SetEndCap (int cap)
{
    m_flags2 = static_cast<std::uint8_t> ((m_flags2 & ~(7 << CAP_SHIFT)) | ((cap & 7) << CAP_SHIFT));
}

// The text area always has an even length.
int CExpression::LengthForText (int textBytes)
{
    return RECORD_LENGTH + textBytes + 1 + (textBytes % 2 == 0 ? 1 : 0);
}

// Bytes behind the fixed record, at most a full text and its terminator.
int CExpression::TextRoom() const
{
    return std::clamp (static_cast<int> (m_length) - RECORD_LENGTH, 0, MAX_TEXT_BYTES + 1);
}

// Read only as far as the record reaches.
juce::String CExpression::GetText() const
{
    if (! HasFlag (HAS_TEXT) || TextRoom() == 0)
        return {};
    return ReadUtf8Field (TextArea (*this), TextRoom());
}

// See the header.
void CExpression::SetText (const juce::String& text)
{
    if (TextRoom() > 0)
        StoreUtf8Field (TextArea (*this), TextRoom(), text);
}

// See the header; a text longer than the dialog's field is cut to its
// whole characters.
void CExpression::GetAttributes (TExprAttributes& out) const
{
    out = TExprAttributes {};
    out.hasText = HasFlag (HAS_TEXT) ? 1 : 0;
    out.kind = static_cast<std::uint8_t> (GetExprKind());
    out.allTracks = HasFlag2 (ALL_TRACKS) ? 1 : 0;
    out.printText = HasFlag2 (PRINT_TEXT) ? 1 : 0;
    out.lineType = static_cast<std::uint8_t> (GetLineType());
    out.endCap = static_cast<std::uint8_t> (GetEndCap());
    out.opaque = m_opaque;
    out.playAllVoices = HasFlag (PLAY_ALL_VOICES) ? 1 : 0;
    out.unisonType = m_unisonType;
    if (out.hasText != 0)
        StoreUtf8Field (out.text, TExprAttributes::TEXT_SIZE, GetText());
    out.startTempo = m_startTempo;
    out.endTempo = m_endTempo;
    out.endBar = m_endBar;
    out.font = m_font;
    out.playback = m_playback;
}

// See the header; the enclosure and top-staff bits stay.
CExpression* CExpression::SetAttributes (CItemArray& items, CExpression& item, const TExprAttributes& in)
{
    const juce::String text = ReadUtf8Field (in.text, TExprAttributes::TEXT_SIZE);
    CExpression* e = &item;
    if (text.isNotEmpty())
    {
        const int wanted = LengthForText (static_cast<int> (text.getNumBytesAsUTF8()));
        if (wanted != item.m_length)
        {
            CBarItem* resized = items.ResizeItem (&item, wanted - item.m_length);
            if (resized == nullptr)
                return nullptr;
            e = static_cast<CExpression*> (resized);
        }
        e->SetFlag (HAS_TEXT, true);
        e->SetText (text);
    }
    else
        e->SetFlag (HAS_TEXT, false);
    e->SetExprKind (in.kind);
    e->SetFlag2 (ALL_TRACKS, in.allTracks != 0);
    e->SetFlag2 (PRINT_TEXT, in.printText != 0);
    e->SetLineType (in.lineType);
    e->SetEndCap (in.endCap);
    e->m_opaque = in.opaque;
    e->SetFlag (PLAY_ALL_VOICES, in.playAllVoices != 0);
    e->m_unisonType = in.unisonType;
    e->m_startTempo = in.startTempo;
    e->m_endTempo = in.endTempo;
    e->m_endBar = in.endBar;
    e->m_font = in.font;
    e->m_playback = in.playback;
    return e;
}

// A printed text of "Times New Roman" 9 that plays the record, 3 units up.
void CExpression::InitTextExpression (const TExprPlayback& playback)
{
    m_flags = static_cast<std::uint8_t> (PLAYBACK_EVENT << KIND_SHIFT);
    m_playback = playback;
    m_flags2 = PRINT_TEXT;
    m_opaque = 0;
    m_unisonType = 0;
    m_enclosure = TEnclosure {};
    m_enclosure.enclThickness = TEXT_EXPRESSION_PEN;
    m_font = gFallbackFont;
    m_font.m_size = TEXT_EXPRESSION_SIZE;
    m_vOffset = TEXT_EXPRESSION_V_OFFSET;
    m_endSlot = m_slot;
}

// ---------------------------------------------------------------------------
// Playback.

// See the header: the ramp's end is the line's end in clocks.
bool CExpression::AddTempoChanges (TTempoMap& map, CScore& score, int barIndex, int noteValue, bool dotted) const
{
    const CBar* bar = score.GetBar (barIndex);
    if (bar == nullptr)
        return true;
    const int start = m_clock + bar->m_scoreTime;
    if (m_endBar <= 0 && m_endSlot <= m_slot)
        return map.InsertTempoChange (barIndex, start, TempoToQuarterBpm (m_startTempo, noteValue, dotted), m_startTempo);

    const int lastBar = std::min (barIndex + std::max (0, static_cast<int> (m_endBar)), score.GetNumBars() - 1);
    std::int64_t end = bar->m_scoreTime;
    for (int b = barIndex; b < lastBar; ++b)
        end += score.GetBar (b)->GetLength();
    end += (static_cast<std::int64_t> (score.GetBar (lastBar)->GetLength()) * m_endSlot + 511) / 1024;
    if (end - start < TEMPO_STEP_CLOCKS)
        return true;
    return map.AddTempoRamp (barIndex, start, static_cast<int> (std::min<std::int64_t> (end, INT32_MAX)), m_startTempo,
                             m_endTempo, noteValue, dotted);
}

// The technique's record; one that sends something makes a playback event.
void CExpression::SetPlaybackFromTrack (const CTrack& track)
{
    const int slot = CTrackNames::FindTechnique (track, GetText());
    TPlayback technique {};
    if (slot < 0 || ! track.GetExpressionEvent (slot, technique))
        return;
    if (m_playback.FromTechnique (technique))
        SetExprKind (PLAYBACK_EVENT);
}

// The voice's channel, plus 1.
void CExpression::ConvertVoiceSlot (const CTrack& track)
{
    const int voice = m_playback.m_channelNum;
    if (voice <= 0 || voice > CTrack::NUM_VOICES)
        return;
    m_playback.m_channelNum = static_cast<std::int8_t> (track.m_voices[voice - 1].channel + 1);
}

// A tempo change of the top staff uses the system's first shown staff.
bool CExpression::UsesOwnStaff() const
{
    return ! (GetExprKind() == TEMPO_CHANGE && HasFlag (TOP_STAFF));
}

// ---------------------------------------------------------------------------
// Geometry and drawing.

// The groove text font is the item's under music-font set 1.
bool CExpression::UsesGrooveFont() const { return gRaziroFontSetActive; }

// See the header.
TFontInfo CExpression::GetTextFont() const
{
    TFontInfo font = m_font;
    if (font.m_size == 0)
        font.m_size = DEFAULT_TEXT_SIZE;
    if (UsesGrooveFont())
    {
        font.m_id = static_cast<std::int16_t> (GetFontId ("Corvane Raziro Text", true));
        font.m_size = static_cast<std::int16_t> (font.m_size + 1);
    }
    return font;
}

// See the header. Scaled as words are, through the staff's size: on a
// small staff the words of a line ("rit. - - -") were a normal staff's.
void CExpression::SelectTextFont() const
{
    const TFontInfo font = GetTextFont();
    gArtist->SetFont (font.m_id, Scale (static_cast<float> (font.m_size)), font.m_style, 0);
}

// The slot's x and the staff's top, moved by the offsets.
juce::Point<int> CExpression::GetAnchor() const
{
    const CStaff* staff = gCurStaff;
    if (staff == nullptr)
        return {};
    const int row = GetStaff();
    int h = m_hOffset + m_repelHOffset;
    if (gDraggedItem == this)
        h += gSpanStartDrag;
    return { ChainSlotToX (m_slot) + ExprUnits (*staff, row, h), ExprOffsetToY (*staff, row, m_vOffset + m_repelVOffset) };
}

// See the header.
void CExpression::GetLinePoints (juce::Point<int>& start, juce::Point<int>& end)
{
    start = end = GetAnchor();
    const CStaff* staff = gCurStaff;
    if (staff == nullptr || gArtist == nullptr)
        return;
    CScore* score = gChainScore;
    const int here = gCurTrkBar != nullptr ? gCurTrkBar->GetResolvedBarIndex() : (gCurBar != nullptr ? gCurBar->m_number : -1);
    if (score != nullptr && here >= 0)
        m_endBar = static_cast<std::int16_t> (std::clamp<int> (m_endBar, 0, std::max (0, score->GetNumBars() - here - 1)));
    const int row = GetStaff();
    const int endH = m_endHOffset + (gDraggedItem == this ? gSpanEndDrag : 0);
    end.x = ChainBarSlotToX (m_endBar, m_endSlot) + ExprUnits (*staff, row, endH);
    end.y = ExprOffsetToY (*staff, row, m_endVOffset + m_vOffset + m_repelVOffset);
    gArtist->PushFont();
    SelectTextFont();
    const int textEnd = start.x + gArtist->GetStringWidth (GetText());
    gArtist->PopFont();
    end.x = std::max (end.x, textEnd);
    gExprTextEndX = textEnd;
    gExprLineEndX = end.x;
}

// The text's box from its anchor, with the line drawn after it: a dashed
// "rit." of no height of its own still covers what its line runs over (the
// verse under the staff kept clear of the text alone, and the line ran
// through the syllables).
void CExpression::Ops::GetBounds (const CExpression& self, juce::Rectangle<int>& bounds)
{
    const juce::Point<int> at = self.GetAnchor();
    bounds = { at.x, at.y, 0, 0 };
    const CStaff* staff = gCurStaff;
    if (gArtist == nullptr || staff == nullptr)
        return;
    gArtist->PushFont();
    self.SelectTextFont();
    TFontMetrics metrics;
    gArtist->GetFontMetrics (metrics);
    const int width = gArtist->GetStringWidth (self.GetText());
    gArtist->PopFont();
    const int ascent = static_cast<int> (metrics.m_ascent);
    bounds = { at.x, at.y - ascent, width, ascent + static_cast<int> (metrics.m_descent) };
    if (self.GetShownLineType() != LINE_NONE)
        bounds = bounds.getUnion (self.LineBox (at.x + width));
}

// The box of the line from the text's end to the line's end, as DrawBody
// draws it: at least a pixel high, with its end cap.
juce::Rectangle<int> CExpression::LineBox (int textRight) const
{
    const CStaff* staff = gCurStaff;
    if (staff == nullptr)
        return {};
    const int row = GetStaff();
    int endBar = m_endBar;
    if (CScore* score = gChainScore; score != nullptr)
    {
        const int here = gCurTrkBar != nullptr ? gCurTrkBar->GetResolvedBarIndex() : (gCurBar != nullptr ? gCurBar->m_number : -1);
        if (here >= 0)
            endBar = std::clamp (endBar, 0, std::max (0, score->GetNumBars() - here - 1));
    }
    const int endH = m_endHOffset + (gDraggedItem == this ? gSpanEndDrag : 0);
    const int f = static_cast<int> (staff->GetFontSize (row));
    const int textEnd = HasStartHook() ? textRight : textRight + f / 2;
    const int endX = std::max (ChainBarSlotToX (endBar, m_endSlot) + ExprUnits (*staff, row, endH), textEnd);
    const int y = ExprOffsetToY (*staff, row, m_endVOffset + m_vOffset + m_repelVOffset);
    const int half = std::max (1, static_cast<int> (staff->PageToViewScaled (gChainView.staffLineUnits, row) / 2.0f + 0.5f));
    const int cap = static_cast<int> (static_cast<float> (f) * 3.0f * 0.25f);
    const int top = GetEndHook() == CAP_UP || GetEndHook() == CAP_BOTH ? y - cap : y - half;
    const int bottom = GetEndHook() == CAP_DOWN || GetEndHook() == CAP_BOTH ? y + cap : y + half;
    return { textEnd, top, std::max (1, endX - textEnd), bottom - top };
}

// The text, the handle at the line's end when selected, the line with its
// end cap (a bracket's at its start too), the enclosure, and in a part score the connector to the main
// score's place.
void CExpression::Ops::DrawBody (CExpression& self, bool)
{
    const CStaff* staff = gCurStaff;
    if (staff == nullptr || gArtist == nullptr)
        return;
    const bool printed = self.HasFlag2 (PRINT_TEXT);
    if (gPrinting && ! printed)
        return;
    const int row = self.GetStaff();
    juce::Point<int> start;
    juce::Point<int> end;
    self.GetLinePoints (start, end);
    gTextAnchorX = start.x;
    gTextAnchorY = start.y;

    gArtist->PushFont();
    self.SelectTextFont();
    TFontMetrics metrics;
    gArtist->GetFontMetrics (metrics);
    const juce::String text = self.GetText();
    const int textWidth = gArtist->GetStringWidth (text);
    juce::Rectangle<int> box;
    GetBounds (self, box);

    if (self.m_opaque != 0)
    {
        juce::Rectangle<int> clear = box;
        if (self.HasFlag (SHOW_ENCLOSURE))
            clear = clear.expanded (static_cast<int> (metrics.m_descent));
        gArtist->EraseRect (CRect { clear.getX(), clear.getY(), std::max (0, clear.getWidth()), std::max (0, clear.getHeight()) });
    }

    const bool selected = self.IsSelected();
    self.SetDrawColor (selected && ! gPrinting, -1);
    const bool altered = CTieType::InPartScore() && ! gPrinting
                         && ((self.m_mainHOffset != 0 && self.m_mainHOffset != self.m_hOffset)
                             || (self.m_mainVOffset != 0 && self.m_mainVOffset != self.m_vOffset)
                             || (self.m_mainEndHOffset != 0 && self.m_mainEndHOffset != self.m_endHOffset));
    if (altered)
        gArtist->SetColour (juce::Colour (CTieType::PART_OFFSET_COLOUR));

    gArtist->SaveGraphicsState();
    if (! printed && ! selected)
        gArtist->SetColour (juce::Colour (NON_PRINTING_COLOUR));
    const int f = static_cast<int> (staff->GetFontSize (row));
    // A bracket's line starts where the item stands, with its hook.
    const int textEnd = self.HasStartHook() ? start.x + textWidth : start.x + textWidth + f / 2;
    gArtist->TextLeft (static_cast<float> (start.x), static_cast<float> (start.y), text);
    if (selected && ! gPrinting && ! gPlaying && ! gExportingImage)
        gArtist->DrawHandle (end.x, end.y, ExprZoomLength (3.0f), false);

    const int lineType = self.GetShownLineType();
    if (lineType != LINE_NONE)
    {
        const int endX = std::max (end.x, textEnd);
        const float thickness = staff->PageToViewScaled (gChainView.staffLineUnits, row);
        const auto y = static_cast<float> (end.y);
        gArtist->DrawStyledLine (static_cast<float> (textEnd), y, static_cast<float> (endX), y, lineType - 1, thickness);
        const auto c = static_cast<float> (static_cast<int> (static_cast<float> (f) * 3.0f * 0.25f));
        const auto hookAt = [&] (float x) {
            switch (self.GetEndHook())
            {
                case CAP_UP: gArtist->DrawStyledLine (x, y, x, y - c, 0, thickness); break;
                case CAP_DOWN: gArtist->DrawStyledLine (x, y, x, y + c, 0, thickness); break;
                case CAP_BOTH: gArtist->DrawStyledLine (x, y - c, x, y + c, 0, thickness); break;
                default: break;
            }
        };
        hookAt (static_cast<float> (endX));
        if (self.HasStartHook())
            hookAt (static_cast<float> (textEnd));
        if (! gDragging)
            gTextAnchorX = endX;
    }
    gArtist->RestoreGraphicsState();

    if (self.HasFlag (SHOW_ENCLOSURE))
    {
        const int m = static_cast<int> (metrics.m_descent) / 3;
        const bool groove = self.UsesGrooveFont();
        const juce::Rectangle<int> frame = box.expanded (groove ? m : 2 * m);
        TEnclosure enclosure = self.m_enclosure;
        if (groove && enclosure.enclType == 0)
            enclosure.enclType = GROOVE_RECTANGLE;
        self.DrawEnclosure (frame.getTopLeft(), frame.getBottomRight(), start.y, true, enclosure);
    }
    gArtist->PopFont();

    if (altered)
    {
        const int mainX = ChainSlotToX (self.m_slot) + ExprUnits (*staff, row, self.m_mainHOffset);
        const int mainY = ExprOffsetToY (*staff, row, self.m_mainVOffset);
        gArtist->DrawStyledLine (static_cast<float> (mainX), static_cast<float> (mainY), static_cast<float> (gTextAnchorX),
                                 static_cast<float> (gTextAnchorY), 2, staff->Scale (16.0f, row) / 16.0f);
    }
    self.ResetDrawColor();
}

// The text box (less a little on the right) is the whole item, the line's
// end its handle.
bool CExpression::Ops::HitTestPart (CExpression& self, juce::Point<int> point)
{
    if (self.IsHidden() && ! self.IsSelected())
        return false;
    juce::Rectangle<int> box;
    GetBounds (self, box);
    box.setWidth (std::max (0, box.getWidth() - ExprZoomLength (6.0f) / 2));
    if (box.contains (point))
    {
        gHitPart = WHOLE_ITEM_PART;
        return true;
    }
    juce::Point<int> start;
    juce::Point<int> end;
    self.GetLinePoints (start, end);
    const int t = std::min (ExprZoomLength (3.0f), 6);
    if (std::abs (point.x - end.x) <= t && std::abs (point.y - end.y) <= t)
    {
        gHitPart = END_HANDLE;
        return true;
    }
    return false;
}

// Marks the drag; a line-less expression shows a dotted line meanwhile
// (GetShownLineType), and nothing of it is stored.
void CExpression::Ops::BeginDrag (CExpression& self, const TDragInfo&)
{
    gDraggedItem = &self;
    gSpanStartDrag = 0;
    gSpanEndDrag = 0;
    gExprDragWhole = gHitPart <= 0;
}

// The end alone, or (Ctrl, or Alt on the end) the whole item across and up
// or down.
void CExpression::Ops::MoveTo (CExpression& self, const TDragInfo& step)
{
    if ((gHitPart == END_HANDLE && gAltDown) || gCtrlDown)
    {
        gHitPart = WHOLE_ITEM_PART;
        gExprDragWhole = true;
    }
    if (gHitPart == END_HANDLE)
    {
        gSpanEndDrag += step.unitDelta[0];
        return;
    }
    gSpanStartDrag += step.unitDelta[0];
    gSpanEndDrag += step.unitDelta[0];
    AddToExprField (self.m_vOffset, step.unitDelta[1]);
}

// A part score keeps the moves in the offsets and records them for the
// main score; the main score places a moved item and keeps a moved end in
// the end offset.
void CExpression::Ops::Drop (CExpression& self, TDropState& drop)
{
    if (CTieType::InPartScore())
    {
        AddToExprField (self.m_hOffset, gSpanStartDrag);
        AddToExprField (self.m_endHOffset, gSpanEndDrag);
        self.StorePartAlteration();
    }
    else if (gExprDragWhole)
    {
        AddToExprField (self.m_endHOffset, gSpanEndDrag - gSpanStartDrag);
        CBarItem::Ops::Drop (self, drop);
    }
    else
        AddToExprField (self.m_endHOffset, gSpanEndDrag);
    gDraggedItem = nullptr;
    gSpanStartDrag = 0;
    gSpanEndDrag = 0;
    gExprDragWhole = false;
}

// The item keeps the height it was dragged to (its vOffset) wherever the
// bar item's placement puts it; the box it leaves is repainted, and an
// expression that lands in another track plays that track's technique of
// its name.
CBarItem* CExpression::Ops::PlaceAt (CExpression& self, TScoreContext& start, TScoreContext& end, const TDropState& drop)
{
    self.AddUpdateRect();
    const std::int16_t height = self.m_vOffset;
    const int sourceTrack = CBarItemPlacement (self).HoldingTrack();
    CBarItem* placed = CBarItem::Ops::PlaceAt (self, start, end, drop);
    if (placed == nullptr || ! placed->IsExpression() || placed->m_length < RECORD_LENGTH)
        return placed;
    auto& expression = static_cast<CExpression&> (*placed);
    expression.m_vOffset = height;
    if (start.m_track != sourceTrack)
        expression.UpdatePlayback (start.m_track);
    return placed;
}

// The part score's three offsets go to the main score's alteration of this
// expression; the top-staff flag is its index.
void CExpression::StorePartAlteration() const
{
    RecordPartAlteration (*this, HasFlag (TOP_STAFF) ? 1 : 0, { m_hOffset, m_vOffset, m_endHOffset });
}

// See the header.
void CExpression::ApplyPartAlteration (const CItemAltered* altered)
{
    m_mainHOffset = m_hOffset;
    m_mainVOffset = m_vOffset;
    m_mainEndHOffset = m_endHOffset;
    const auto* record = reinterpret_cast<const CScoreItem*> (altered);
    if (record == nullptr || record->GetType() != ITEMALTERED_OBJ)
        return;
    m_hOffset = record->GetRecordInt16 (ItemAlteredField::VALUES);
    m_vOffset = record->GetRecordInt16 (ItemAlteredField::VALUES + 2);
    m_endHOffset = record->GetRecordInt16 (ItemAlteredField::VALUES + 4);
}

// ---------------------------------------------------------------------------
// Dispatched operations.

// 84, or 84 and the padded text.
int CExpression::Ops::GetSize (const CExpression& self)
{
    if (! self.HasFlag (HAS_TEXT) || self.TextRoom() < 2)
        return RECORD_LENGTH;
    const char* text = TextArea (self);
    const int bytes = static_cast<int> (std::find (text, text + self.TextRoom() - 1, '\0') - text);
    return LengthForText (bytes);
}

// The kind.
int CExpression::Ops::GetKind (const CExpression& self) { return self.GetExprKind(); }
// Stores the kind.
void CExpression::Ops::SetKind (CExpression& self, int kind) { self.SetExprKind (kind); }

// Makes the item the current score's current item (which the dialog
// edits) and hands "Edit Expression" to the command router.
void CExpression::Ops::EditAction (CExpression& self)
{
    if (gScore != nullptr)
        gScore->GetContext().m_pItem = &self;
    if (gItemLinks.doCommand != nullptr)
        gItemLinks.doCommand (EDIT_EXPRESSION_COMMAND);
}

// The text's offset.
int CExpression::Ops::GetHOffset (const CExpression& self) { return self.m_hOffset; }
// The text's vertical offset.
int CExpression::Ops::GetVOffset (const CExpression& self) { return self.m_vOffset; }
// Stores it.
void CExpression::Ops::SetHOffset (CExpression& self, int value) { self.m_hOffset = static_cast<std::int16_t> (value); }
// Stores it.
void CExpression::Ops::SetVOffset (CExpression& self, int value) { self.m_vOffset = static_cast<std::int16_t> (value); }
// Bars to the line's end.
int CExpression::Ops::GetBarSpan (const CExpression& self) { return self.m_endBar; }
// Stores them.
void CExpression::Ops::SetBarSpan (CExpression& self, int value) { self.m_endBar = static_cast<std::int16_t> (value); }
// The line's end slot.
int CExpression::Ops::GetEndSlot (const CExpression& self) { return self.m_endSlot; }
// Stores it.
void CExpression::Ops::SetEndSlot (CExpression& self, int value) { self.m_endSlot = static_cast<std::int16_t> (value); }
// The line end's offset.
int CExpression::Ops::GetEndHOffset (const CExpression& self) { return self.m_endHOffset; }
// Stores it.
void CExpression::Ops::SetEndHOffset (CExpression& self, int value) { self.m_endHOffset = static_cast<std::int16_t> (value); }

// Both end fields.
void CExpression::Ops::SetEnd (CExpression& self, int barSpan, int endSlot)
{
    self.m_endBar = static_cast<std::int16_t> (barSpan);
    self.m_endSlot = static_cast<std::int16_t> (endSlot);
}

// A copy carries its end.
bool CExpression::Ops::HasEndPoint (const CExpression&) { return true; }
// Plays in every voice, or its own.
void CExpression::Ops::SetOptionFlag (CExpression& self, bool on) { self.SetFlag (PLAY_ALL_VOICES, on); }
// Whether it plays in every voice.
bool CExpression::Ops::GetOptionFlag (const CExpression& self) { return self.HasFlag (PLAY_ALL_VOICES); }

// The controller a playback event sends; -1 for other kinds.
int CExpression::Ops::GetPlayController (const CExpression& self, int)
{
    return self.GetExprKind() == PLAYBACK_EVENT ? self.m_playback.m_ctrlNum : -1;
}

// Its value; -1 for other kinds.
int CExpression::Ops::GetPlayControllerValue (const CExpression& self, int)
{
    return self.GetExprKind() == PLAYBACK_EVENT ? self.m_playback.m_ctrlValue : -1;
}

// Stores the controller of a playback event.
void CExpression::Ops::SetPlayValue (CExpression& self, int, int value)
{
    if (self.GetExprKind() == PLAYBACK_EVENT)
        self.m_playback.m_ctrlNum = static_cast<std::uint8_t> (value);
}

// Stores the controller's value of a playback event.
void CExpression::Ops::SetPlayValue2 (CExpression& self, int, int value)
{
    if (self.GetExprKind() == PLAYBACK_EVENT)
        self.m_playback.m_ctrlValue = static_cast<std::int8_t> (value);
}

// Copies the enclosure out.
void CExpression::Ops::GetTextBlock (const CExpression& self, std::uint8_t* block)
{
    std::memcpy (block, &self.m_enclosure, sizeof (TEnclosure));
}

// Copies the enclosure in.
void CExpression::Ops::SetTextBlock (CExpression& self, const std::uint8_t* block)
{
    std::memcpy (&self.m_enclosure, block, sizeof (TEnclosure));
}

// Shows or hides the enclosure.
void CExpression::Ops::SetTextFlag (CExpression& self, int value) { self.SetFlag (SHOW_ENCLOSURE, value != 0); }

// See ApplyPartAlteration.
void CExpression::Ops::ApplyAlteredOffsets (CExpression& self, const CItemAltered& altered)
{
    self.ApplyPartAlteration (&altered);
}

// Clears the automatic displacement.
void CExpression::Ops::ClearRepel (CExpression& self) { self.m_repelHOffset = self.m_repelVOffset = 0; }

// Adds to it.
void CExpression::Ops::Repel (CExpression& self, int dx, int dy)
{
    AddToExprField (self.m_repelHOffset, dx);
    AddToExprField (self.m_repelVOffset, dy);
}

// The text's font.
void CExpression::Ops::StoreFont (CExpression& self, const TFontInfo& font) { self.m_font = font; }

// The technique of a track (-1 the current one) named like the text.
void CExpression::Ops::UpdatePlayback (CExpression& self, int track)
{
    const CTrack* t = track < 0 ? gCurTrack : (gChainScore != nullptr ? gChainScore->GetTrack (track) : nullptr);
    if (t != nullptr)
        self.SetPlaybackFromTrack (*t);
}

// The articulation record of its playback record, at its clock.
int CExpression::Ops::GetPlaybackEvent (CExpression& self, CTrkBar& trkBar, TPlaybackRequest& request)
{
    request.bar = trkBar.GetResolvedBarIndex();
    request.startClock = self.m_clock + request.runningClock;
    request.startClock2 = request.startClock;
    request.slot = self.m_slot;
    request.voice = self.GetVoice();
    request.endBar = request.bar;
    request.endClock = request.startClock;
    request.endClockAcross = request.startClock;
    request.endPos = self.m_slot;
    return self.m_playback.ToArticulationEvent (request.playback) ? 2 : 0;
}

// See ConvertVoiceSlot.
void CExpression::Ops::ConvertVoiceToChannel (CExpression& self, const CTrack& track) { self.ConvertVoiceSlot (track); }

// The part score's offsets, as the alteration record keeps them.
void CExpression::Ops::SyncFromPart (CExpression& self, const CBarItem& partItem)
{
    if (! partItem.IsExpression() || partItem.m_length < RECORD_LENGTH)
        return;
    const auto& part = static_cast<const CExpression&> (partItem);
    self.m_hOffset = part.m_hOffset;
    self.m_vOffset = part.m_vOffset;
    self.m_endHOffset = part.m_endHOffset;
}

// The text font by name through the file's font table; files before
// 5.0 (1280) had sizes that read at 0.7 of their value.
void CExpression::Ops::ConvertOldFont (CExpression& self, std::span<const TFontStorage> fontTable)
{
    if (self.m_length < RECORD_LENGTH)
        return;
    self.m_font.m_id = static_cast<std::int16_t> (MapFileFontId (fontTable, self.m_font.m_id));
    if (gFileVersion < OLD_FONT_SIZE_VERSION)
        self.m_font.m_size = static_cast<std::int16_t> (std::lround (self.m_font.m_size * 0.7));
}

// The old record's fields in host order: offsets rescaled, end bar and
// slot swapped, the flag bytes in the current bit order, the 32-bit value
// at 36 and the font's id and size swapped.
void CExpression::Ops::SwapMacFields (CExpression& self, int fileVersion, int capacity)
{
    CBarItem::Ops::SwapMacFields (self, fileVersion, capacity);
    if (self.m_length < 44 || capacity < 44)
        return;
    auto* bytes = reinterpret_cast<std::uint8_t*> (&self);
    const auto swapped = [bytes] (int at) { return static_cast<std::int16_t> (BigEndianUInt16 (bytes + at)); };
    const auto store = [bytes] (int at, int value) {
        const auto v = static_cast<std::int16_t> (value);
        std::memcpy (bytes + at, &v, sizeof (v));
    };
    for (const int at : { 20, 22, 28, 30 })
        store (at, CBinStream::ScaleOldCoord (swapped (at)));
    for (const int at : { 24, 26, 40, 42 })
        store (at, swapped (at));
    bytes[32] = CBinStream::ReorderBitFields (bytes[32], { 2, 1, 1, 4 });
    bytes[33] = CBinStream::ReorderBitFields (bytes[33], { 1, 1, 3, 3 });
    std::reverse (bytes + 36, bytes + 40);
}

// The old record kept its text at byte 46 and its playback in a 32-bit
// value at 36 whose meaning went by the kind: tempos (1), a program change
// (2), a controller (3) or a key switch (5). It becomes the playback record
// of a kind 1 or 2 expression, the text moves behind the fixed record (as
// far as the record reaches: the reader sizes it first), and the enclosure
// starts plain with a pen of 16.
void CExpression::Ops::ConvertOldVersion (CExpression& self, int version, int build)
{
    if (self.m_length < RECORD_LENGTH)
        return;
    auto* bytes = reinterpret_cast<std::uint8_t*> (&self);
    constexpr int OLD_TEXT = 46;
    constexpr int OLD_VALUE = 36;
    const int kind = bytes[32] >> 4;
    const bool hasText = (bytes[32] & HAS_TEXT) != 0;
    std::string text;
    if (hasText)
    {
        const int room = std::min (self.m_length - OLD_TEXT, MAX_TEXT_BYTES + 1);
        const auto* start = reinterpret_cast<const char*> (bytes + OLD_TEXT);
        text.assign (start, static_cast<std::size_t> (std::find (start, start + room, '\0') - start));
    }
    if ((kind == 3 || kind == 5) && ! gReadingMacFile && (version < 849 || (version == 849 && build == 0)))
        std::reverse (bytes + OLD_VALUE, bytes + OLD_VALUE + 4);
    // The value's bytes from its most significant one (the file's order
    // when it was swapped into host order).
    int b[4] = { bytes[OLD_VALUE + 3], bytes[OLD_VALUE + 2], bytes[OLD_VALUE + 1], bytes[OLD_VALUE] };
    int startTempo = b[2] * 256 + b[3];
    int endTempo = b[0] * 256 + b[1];
    if (version < 1024 || (version == 849 && build != 0))
    {
        bytes[34] = 0;
        if (kind == TEMPO_CHANGE)
        {
            startTempo *= 100;
            endTempo *= 100;
        }
        bytes[33] = static_cast<std::uint8_t> ((bytes[33] & ~0x1C) | (bytes[32] & 0x04));
    }
    if (gFileVersion == 1024 && kind == 5)
        ++b[1];

    self.m_playback = TExprPlayback {};
    self.m_playback.m_ksVelocity = TExprPlayback::DEFAULT_KS_VELOCITY;
    self.m_startTempo = self.m_endTempo = 12000;
    bytes[32] &= 0x0F;
    TExprPlayback& p = self.m_playback;
    switch (kind)
    {
        case TEMPO_CHANGE:
            self.m_startTempo = static_cast<std::int16_t> (startTempo);
            self.m_endTempo = static_cast<std::int16_t> (endTempo);
            self.SetExprKind (TEMPO_CHANGE);
            break;
        case 2:   // bank and program
            p.m_bank = static_cast<std::uint8_t> (b[2]);
            p.m_prgChg = static_cast<std::uint8_t> (b[3]);
            p.m_ctrlNum = static_cast<std::uint8_t> (b[0]);
            p.m_ctrlValue = static_cast<std::int8_t> (b[1]);
            p.m_ksPitch = static_cast<std::uint8_t> (self.m_unisonType + 1);
            self.SetExprKind (PLAYBACK_EVENT);
            break;
        case 3:   // a controller
            p.m_bank = p.m_prgChg = 0;
            p.m_ctrlNum = static_cast<std::uint8_t> (b[0] + 1);
            p.m_ctrlValue = static_cast<std::int8_t> (b[1]);
            self.SetExprKind (PLAYBACK_EVENT);
            break;
        case 5:   // a key switch
            p.m_bank = p.m_prgChg = 0;
            p.m_ctrlNum = 0;
            p.m_channelNum = static_cast<std::int8_t> (b[1]);
            p.m_ksPitch = static_cast<std::uint8_t> (self.m_unisonType + 1);
            self.SetExprKind (PLAYBACK_EVENT);
            break;
        default:
            break;
    }
    bytes[32] &= static_cast<std::uint8_t> (~SHOW_ENCLOSURE);
    std::fill (bytes + OLD_VALUE, bytes + OLD_VALUE + 4, std::uint8_t { 0 });
    self.m_enclosure = TEnclosure {};
    self.m_enclosure.enclThickness = TEXT_EXPRESSION_PEN;
    self.m_unisonType = 0;
    p.m_ksVelocity = 1;
    if (hasText)
    {
        self.SetText (juce::String::fromUTF8 (text.data(), static_cast<int> (text.size())));
        self.SetFlag (HAS_TEXT, self.TextRoom() > 0);
    }
    self.m_length = static_cast<std::int16_t> (std::min<int> (GetSize (self), self.m_length));
}

// ---------------------------------------------------------------------------
// The "Expression" element.

// The header, the fields, the playback child, the font, the text and the
// enclosure.
void CExpression::Ops::WriteXml (const CExpression& self, juce::XmlElement& element)
{
    CBarItem::Ops::WriteXml (self, element);
    if (self.m_length < RECORD_LENGTH)
        return;
    ForEachExpressionField (const_cast<CExpression&> (self), CXmlAttr::CFieldWriter { element });
    self.m_playback.WriteXml (CXmlAttr::NewChild (element, "Data"));
    SetFontAttribute (element, "font", self.m_font);
    if (self.HasFlag (HAS_TEXT))
        element.setAttribute (CXmlAttr::Name ("text"), self.GetText());
    self.m_enclosure.WriteXml (element);
}

// Reads what WriteXml writes; the text only with "hasText", sized from
// the text read (whole characters, at most 255 bytes and what the storage
// holds), whatever "length" says.
void CExpression::Ops::ReadXml (CExpression& self, const juce::XmlElement& element)
{
    const int capacity = self.m_length;
    CBarItem::Ops::ReadXml (self, element);
    self.m_length = static_cast<std::int16_t> (std::min (capacity, static_cast<int> (RECORD_LENGTH)));
    if (capacity < RECORD_LENGTH)
        return;
    ForEachExpressionField (self, CXmlAttr::CFieldReader { element, CXmlAttr::TMissing::ZERO });
    if (const juce::XmlElement* data = CXmlAttr::FindChild (element, "Data"))
        self.m_playback.ReadXml (*data);
    GetFontAttribute (element, "font", self.m_font);
    self.m_enclosure.ReadXml (element);

    const juce::String* text = self.HasFlag (HAS_TEXT) ? CXmlAttr::Find (element, "text") : nullptr;
    if (text == nullptr)
    {
        self.SetFlag (HAS_TEXT, false);
        return;
    }
    // Room for the longest text the storage takes, then the record cut to
    // the text stored.
    const int room = std::min (MAX_TEXT_BYTES + 1, capacity - RECORD_LENGTH - 1);
    if (room < 1)
    {
        self.SetFlag (HAS_TEXT, false);
        return;
    }
    self.m_length = static_cast<std::int16_t> (RECORD_LENGTH + room);
    std::memset (TextArea (self), 0, static_cast<std::size_t> (room + 1));
    self.SetText (*text);
    self.m_length = static_cast<std::int16_t> (GetSize (self));
}

// Field by field; the name is cut to the record's text and terminated.
TExprAttributes CExpression::AttributesOf (const TExpressionDef& entry)
{
    TExprAttributes record {};
    record.hasText = entry.m_hasText;
    record.kind = entry.m_type;
    record.allTracks = entry.m_extract;
    record.printText = entry.m_printText;
    record.lineType = entry.m_lineType;
    record.endCap = entry.m_endCap;
    record.opaque = entry.m_opaque;
    record.playAllVoices = entry.m_playAllVoices;
    record.unisonType = entry.m_unisonType;
    std::memcpy (record.text, entry.m_name, std::min (sizeof (record.text), sizeof (entry.m_name)));
    record.text[TExprAttributes::TEXT_SIZE - 1] = 0;
    record.startTempo = entry.m_tempos[0];
    record.endTempo = entry.m_tempos[1];
    record.endBar = entry.m_numBars;
    record.font = entry.m_font;
    record.playback = entry.m_playback;
    return record;
}
