#include "items/CEnding.h"

#include "items/CTieType.h"
#include "items/ItemLinks.h"
#include "items/ItemXmlReading.h"
#include "model/items/CXmlAttr.h"
#include "model/items/CurrentChain.h"
#include "model/items/FileVersion.h"
#include "model/items/HitState.h"
#include "model/items/OldRecordReading.h"
#include "model/items/RepaintLinks.h"
#include "model/items/TDragInfo.h"
#include "model/items/Utf8Field.h"
#include "model/items/XmlListAttributes.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CPage.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "render/CArtist.h"
#include "render/FontTable.h"

#include <algorithm>
#include <cstring>

namespace
{
    // The measure whose list holds the ending: while the drag follows its
    // pointer the measure under it is the current one, not the ending's.
    int EndingBar (const CEnding& ending)
    {
        CScore* score = gChainScore;
        for (int b = 0; score != nullptr && b < score->GetNumBars(); ++b)
            if (CBar* bar = score->GetBar (b))
                for (int n = 0; CBarItem* jump = bar->GetJump (n); ++n)
                    if (jump == &ending)
                        return b;
        return gCurBar != nullptr ? gCurBar->m_number : 0;
    }

    // The line's thickness in sixteenths of a staff unit.
    constexpr float ENDING_LINE_THICKNESS = 16.0f;
    // A length in score units as view units of the current page (a length,
    // so the page's margin is not added).
    int ToView (int units)
    {
        return gCurPage != nullptr ? gCurPage->XToView (units) - gCurPage->XToView (0) : units;
    }

    // A length in sixteenths on the current staff, truncated.
    int EndingSixteenths (int value)
    {
        return gCurStaff != nullptr ? static_cast<int> (gCurStaff->Scale (static_cast<float> (value), 0) / 16.0f) : 0;
    }

    // A page x as the end offset in score units from the right edge of a
    // measure: the offset is measured from the ending's last measure, so a
    // drag that changes the span measures it again from the new one.
    int EndOffsetAt (int x, int bar)
    {
        const CBar* last = gChainScore != nullptr ? gChainScore->GetBar (bar) : nullptr;
        const CPage* page = last != nullptr ? last->GetBarPage() : nullptr;
        if (page == nullptr)
            return 0;
        return page->UnscaleSixteenths (x - last->GetRight());
    }

    // The ending that starts in a measure, or null.
    const CEnding* EndingIn (CBar* bar)
    {
        return bar != nullptr ? static_cast<const CEnding*> (bar->FindEnding()) : nullptr;
    }

    // Whether a point lies within a tolerance of another.
    bool Near (juce::Point<int> a, juce::Point<int> b, int tolerance)
    {
        return std::abs (a.x - b.x) <= tolerance && std::abs (a.y - b.y) <= tolerance;
    }

    // The hit tolerance of the current view, at most 6.
    int Tolerance()
    {
        return std::min (6, std::max (2, EndingSixteenths (48)));
    }

    // The text's box on the current system.
    juce::Rectangle<int> TextBox (const CEnding& ending, juce::Point<int> start)
    {
        if (gArtist == nullptr)
            return {};
        gArtist->PushFont();
        ending.SetFont (CEnding::EndingFont());
        TFontMetrics metrics;
        gArtist->GetFontMetrics (metrics);
        const int width = gArtist->GetStringWidth (ending.GetText());
        gArtist->PopFont();
        const int x = start.x + ToView (ending.m_textHOffset);
        const int y = start.y - EndingSixteenths (ending.m_textVOffset);
        const int ascent = static_cast<int> (metrics.m_ascent);
        return { x, y - ascent, width, ascent + static_cast<int> (metrics.m_descent) };
    }
}

// The jump's defaults, then a first ending "1." over one measure with both
// hooks, 400 above the staff, in the score's ending font.
void CEnding::InitType (int kind)
{
    CJumper::InitType (kind);
    m_length = RECORD_LENGTH;
    std::memset (m_lineVOffsets, 0, sizeof (m_lineVOffsets));
    m_font = EndingFont();
    m_kind = FIRST_ENDING;
    m_startHOffset = 0;
    m_startHeight = NEW_HOOK;
    m_endHOffset = NEW_END_H_OFFSET;
    m_endHeight = NEW_HOOK;
    m_vOffset = NEW_V_OFFSET;
    m_textHOffset = NEW_TEXT_H_OFFSET;
    m_textVOffset = NEW_TEXT_V_OFFSET;
    SetText ("1.");
}

// The stored text.
juce::String CEnding::GetText() const
{
    return ReadUtf8Field (m_text, TEXT_BYTES);
}

// At most 31 bytes, never cut inside a character.
void CEnding::SetText (const juce::String& text)
{
    StoreUtf8Field (m_text, TEXT_BYTES, text);
}

// The ending font of the score's active set.
TFontInfo CEnding::EndingFont()
{
    return gChainScore != nullptr ? gChainScore->GetActiveFont (TFontSet::ENDINGS) : gTextFont;
}

// The first piece starts at the measure's left edge plus startHOffset and
// ends at the right edge of the span's last measure plus endHOffset; a
// continuation piece starts at its system's start. In the linear view the
// heights of neighbouring endings are matched.
void CEnding::GetLinePoints (juce::Point<int>& start, juce::Point<int>& end) const
{
    start = end = {};
    if (gCurBar == nullptr || gCurLine == nullptr)
        return;
    int h = m_vOffset;
    CScore* score = gChainScore;
    if (gContinuation >= 1)
        h = m_lineVOffsets[std::min (gContinuation, NUM_PIECES - 1)] + NEW_V_OFFSET;
    else if (score != nullptr && score->IsLinearView())
    {
        const int number = gCurBar->m_number;
        if (m_kind == FIRST_ENDING)
        {
            if (const CEnding* next = EndingIn (score->GetBar (number + std::max<int> (1, m_targetBar))))
                h = std::max<int> (h, next->m_vOffset);
        }
        else
            for (int n = number - 1; n >= 0; --n)
                if (const CEnding* before = EndingIn (score->GetBar (n)))
                {
                    h = std::max<int> (h, before->m_vOffset);
                    break;
                }
    }
    if (gContinuation >= 1)
        start.x = gCurLine->GetStartX();
    else
    {
        const int drag = gDraggedItem == this ? gSpanStartDrag : 0;
        start.x = ToView (m_startHOffset + drag) + gCurBar->GetLeft();
        // After the measure's key and meter columns, when it shows them.
        const int leading = gCurBar->GetLeftGap() + gCurBar->GetMeterGap();
        if (leading > 0)
            start.x += leading + gCurBar->GetSlotGap();
    }
    start.y = gCurLine->GetTop() - EndingSixteenths (h);
    end.x = gCurBar->PosToXAbs (std::max (0, m_targetBar - 1), 1024, 0) + ToView (m_endHOffset);
    end.y = start.y;
}

// The hooks, the text in the score's ending font, the line and, for a
// selected ending on screen, its handles.
void CEnding::Ops::DrawBody (CEnding& self, bool)
{
    const CStaff* staff = gCurStaff;
    if (staff == nullptr)
        return;
    float thickness = staff->Scale (ENDING_LINE_THICKNESS, 0) / 16.0f;
    if (gRaziroFontSetActive)
        thickness *= 1.25f;
    self.SetDrawColor (self.IsSelected() && ! gPrinting, -1);
    juce::Point<int> start, end;
    self.GetLinePoints (start, end);
    const bool handles = self.IsSelected() && ! gPrinting && ! gPlaying && ! gExportingImage && gDraggedItem == nullptr;
    const int handleSize = std::max (2, EndingSixteenths (48));
    const bool first = gContinuation == 0;
    if (first && self.m_startHeight > 0)
    {
        const int bottom = start.y + EndingSixteenths (self.m_startHeight);
        gArtist->DrawThickLine (static_cast<float> (start.x), static_cast<float> (start.y), static_cast<float> (start.x),
                                static_cast<float> (bottom), thickness);
        if (handles)
            gArtist->DrawHandle (start.x, bottom, handleSize, false);
    }
    if (first)
    {
        gArtist->PushFont();
        self.SetFont (EndingFont());
        gArtist->TextLeft (static_cast<float> (start.x + ToView (self.m_textHOffset)),
                           static_cast<float> (start.y - EndingSixteenths (self.m_textVOffset)), self.GetText());
        gArtist->PopFont();
    }
    gArtist->DrawThickLine (static_cast<float> (start.x), static_cast<float> (start.y), static_cast<float> (end.x),
                            static_cast<float> (end.y), thickness);
    if (self.m_endHeight > 0)
    {
        const int bottom = end.y + EndingSixteenths (self.m_endHeight);
        gArtist->DrawThickLine (static_cast<float> (end.x), static_cast<float> (end.y), static_cast<float> (end.x),
                                static_cast<float> (bottom), thickness);
        if (handles)
        {
            gArtist->DrawHandle (end.x, bottom, handleSize, false);
            gArtist->DrawHandle (end.x, end.y, handleSize, false);
        }
    }
    if (handles)
        gArtist->DrawHandle (start.x, start.y, handleSize, false);
    self.ResetDrawColor();
}

// Posts the ending dialog's command.
void CEnding::Ops::EditAction (CEnding&)
{
    if (gItemLinks.doCommand != nullptr)
        gItemLinks.doCommand (EDIT_ENDING_COMMAND);
}

// From the line down to the longer hook, or one staff font size for an
// ending without hooks.
void CEnding::Ops::GetBounds (const CEnding& self, juce::Rectangle<int>& bounds)
{
    juce::Point<int> start, end;
    self.GetLinePoints (start, end);
    const int hook = std::max (self.m_startHeight, self.m_endHeight);
    const int depth = hook > 0 ? EndingSixteenths (hook)
                               : (gCurStaff != nullptr ? static_cast<int> (gCurStaff->GetFontSize (0)) : 0);
    bounds = juce::Rectangle<int>::leftTopRightBottom (std::min (start.x, end.x), start.y, std::max (start.x, end.x) + 1,
                                                      start.y + depth + 1);
}

// The bracket's box with the text's on its first system, and each later
// system's piece up to the span's last measure (with its end hook), each on
// its own page, go to the repaint list.
void CEnding::Ops::AddUpdateRect (CEnding& self)
{
    CBar* bar = gCurBar;
    if (gScore == nullptr || bar == nullptr || gCurLine == nullptr)
        return;
    juce::Rectangle<int> bounds;
    GetBounds (self, bounds);
    juce::Point<int> start, end;
    self.GetLinePoints (start, end);
    const juce::Rectangle<int> text = TextBox (self, start);
    QueueRepaint (gScore, AREA_REPAINT_KIND, gCurPage != nullptr ? gCurPage->m_number : -1,
                  text.isEmpty() ? bounds : bounds.getUnion (text));

    CScore* score = bar->GetScore();
    const CBar* last = score != nullptr ? score->GetBar (bar->m_number + std::max<int> (1, self.m_targetBar) - 1) : nullptr;
    if (last == nullptr || last->m_lineIndex <= bar->m_lineIndex)
        return;
    const int f = gCurStaff != nullptr ? static_cast<int> (gCurStaff->GetFontSize (0)) : 0;
    for (int l = bar->m_lineIndex + 1; l <= last->m_lineIndex; ++l)
    {
        const CLine* line = score->GetLine (l);
        if (line == nullptr)
            continue;
        const int piece = std::min (l - bar->m_lineIndex, NUM_PIECES - 1);
        const int y = line->GetTop() - EndingSixteenths (self.m_lineVOffsets[piece] + NEW_V_OFFSET);
        const bool lastPiece = l == last->m_lineIndex;
        const int right = lastPiece ? last->GetRight() + ToView (self.m_endHOffset) : line->GetRight();
        const int depth = lastPiece && self.m_endHeight > 0 ? EndingSixteenths (self.m_endHeight) : f;
        const int left = line->GetStartX();
        QueueRepaint (gScore, AREA_REPAINT_KIND, line->m_pageNumber,
                      juce::Rectangle<int>::leftTopRightBottom (left, y, std::max (left, right) + 1, y + depth + 1));
    }
}

// A selected ending offers its handles and pieces, so that a press on its
// end handle drags the end; elsewhere, and unselected, the whole box.
bool CEnding::Ops::PointInside (CEnding& self, juce::Point<int> point)
{
    if (self.IsSelected() && HitTestPart (self, point))
        return true;
    return CJumper::Ops::PointInside (self, point);
}

// The line, the text, the line's start, the start hook's end, the line's
// end, the end hook's end; on a later system the piece's line (5 + n).
bool CEnding::Ops::HitTestPart (CEnding& self, juce::Point<int> point)
{
    juce::Point<int> start, end;
    self.GetLinePoints (start, end);
    const int tolerance = Tolerance();
    const int f = gCurStaff != nullptr ? static_cast<int> (gCurStaff->GetFontSize (0)) : 0;
    auto answer = [] (int part) { gHitPart = part; return true; };
    const bool onLine = std::abs (point.y - start.y) <= tolerance;
    if (gContinuation >= 1)
    {
        if (onLine && point.x >= start.x && point.x <= end.x - f)
            return answer (LINE_PART + std::min (gContinuation, NUM_PIECES - 1));
        if (Near (point, end, tolerance))
            return answer (END_PART);
        if (self.m_endHeight > 0 && Near (point, { end.x, end.y + EndingSixteenths (self.m_endHeight) }, tolerance))
            return answer (END_HOOK_PART);
        return false;
    }
    if (onLine && point.x >= start.x + f && point.x <= end.x - f)
        return answer (LINE_PART);
    if (TextBox (self, start).contains (point))
        return answer (TEXT_PART);
    if (Near (point, start, tolerance))
        return answer (START_PART);
    if (self.m_startHeight > 0 && Near (point, { start.x, start.y + EndingSixteenths (self.m_startHeight) }, tolerance))
        return answer (START_HOOK_PART);
    if (Near (point, end, tolerance))
        return answer (END_PART);
    if (self.m_endHeight > 0 && Near (point, { end.x, end.y + EndingSixteenths (self.m_endHeight) }, tolerance))
        return answer (END_HOOK_PART);
    return false;
}

// The start offset.
int CEnding::Ops::GetHOffset (const CEnding& self) { return self.m_startHOffset; }
// Stores it.
void CEnding::Ops::SetHOffset (CEnding& self, int value) { self.m_startHOffset = static_cast<std::int16_t> (value); }
// The line's height.
int CEnding::Ops::GetVOffset (const CEnding& self) { return self.m_vOffset; }
// Stores it.
void CEnding::Ops::SetVOffset (CEnding& self, int value) { self.m_vOffset = static_cast<std::int16_t> (value); }
// The measures after the first that the bracket covers.
int CEnding::Ops::GetBarSpan (const CEnding& self) { return self.m_targetBar - 1; }
// The end offset.
int CEnding::Ops::GetEndHOffset (const CEnding& self) { return self.m_endHOffset; }
// Stores it.
void CEnding::Ops::SetEndHOffset (CEnding& self, int value) { self.m_endHOffset = static_cast<std::int16_t> (value); }

// Marks the dragged ending with no displacement yet.
void CEnding::Ops::BeginDrag (CEnding& self, const TDragInfo&)
{
    gDraggedItem = &self;
    gSpanStartDrag = 0;
}

// One drag step of the part hit: the hooks' lengths (the start hook at
// least 200, an end hook following it), the start sideways, the end over
// measures, the text, the line's height and a continuation piece's height.
void CEnding::Ops::MoveTo (CEnding& self, const TDragInfo& step)
{
    int dh = step.unitDelta[0];
    int dv = step.unitDelta[1];
    if (gHitPart != TEXT_PART)
        (step.bHorizontal ? dv : dh) = 0;
    auto add = [] (std::int16_t& field, int delta) { field = static_cast<std::int16_t> (field + delta); };
    switch (gHitPart)
    {
        case START_HOOK_PART:
            self.m_startHeight = static_cast<std::int16_t> (std::max (MIN_START_HOOK, self.m_startHeight + dv));
            if (self.m_endHeight != 0)
                self.m_endHeight = self.m_startHeight;
            break;
        case START_PART:
            gSpanStartDrag += dh;
            add (self.m_vOffset, -dv);
            break;
        case END_PART:
            if (dh != 0)
            {
                int bar = 0, slot = 0, offset = 0;
                const int own = EndingBar (self);
                if (gItemLinks.barUnderPointer != nullptr && gItemLinks.barUnderPointer (step, bar, slot, offset) && bar >= own)
                {
                    self.m_targetBar = static_cast<std::int16_t> (std::max (1, bar - own + 1));
                    self.m_endHOffset = static_cast<std::int16_t> (EndOffsetAt (step.curPt[0], own + self.m_targetBar - 1));
                }
            }
            else
                add (self.m_vOffset, -dv);
            break;
        case END_HOOK_PART:
            add (self.m_endHeight, dv);
            break;
        case TEXT_PART:
            add (self.m_textHOffset, dh);
            add (self.m_textVOffset, -dv);
            break;
        case LINE_PART:
            add (self.m_vOffset, -dv);
            break;
        default:
            if (gHitPart > LINE_PART && gHitPart < LINE_PART + NUM_PIECES)
                add (self.m_lineVOffsets[gHitPart - LINE_PART], -dv);
            break;
    }
}

// A dragged start keeps its displacement; the drag state is cleared.
void CEnding::Ops::Drop (CEnding& self, TDropState&)
{
    if (gHitPart == START_HOOK_PART || gHitPart == START_PART)
        self.m_startHOffset = static_cast<std::int16_t> (self.m_startHOffset + gSpanStartDrag);
    gSpanStartDrag = 0;
    if (gDraggedItem == &self)
        gDraggedItem = nullptr;
}

// The jump fields, seven offsets from the old unit, the font and the text.
void CEnding::Ops::SwapMacFields (CEnding& self, int fileVersion, int capacity)
{
    CJumper::Ops::SwapMacFields (self, fileVersion, capacity);
    if (capacity < RECORD_LENGTH)
        return;
    RescaleRecordShorts (self, RecordPosition (self, &self.m_startHOffset), 7, capacity);
    SwapRecordShorts (self, RecordPosition (self, &self.m_font), 2, capacity);
    self.m_text[TEXT_BYTES - 1] = 0;
    self.SetText (juce::String (juce::CharPointer_UTF8 (self.m_text)));
    // The old records end with the text; pieces start at their own height.
    std::memset (self.m_lineVOffsets, 0, sizeof (self.m_lineVOffsets));
    self.SetLength (RECORD_LENGTH);
}

// The font through the file's table; files before 1280 drew it larger.
void CEnding::Ops::ConvertOldFont (CEnding& self, std::span<const TFontStorage> fontTable)
{
    self.m_font.m_id = static_cast<std::int16_t> (MapFileFontId (fontTable, self.m_font.m_id));
    if (gFileVersion < 1280)
        self.m_font.m_size = static_cast<std::int16_t> (static_cast<int> (self.m_font.m_size * 0.7 + 0.5));
}

// The jump fields, the hooks always, the offsets when set, the score's
// ending font, the text and the pieces' heights.
void CEnding::Ops::WriteXml (const CEnding& self, juce::XmlElement& element)
{
    CBarItem::Ops::WriteXml (self, element);
    if (self.m_length < RECORD_LENGTH)
        return;
    self.WriteJumpXml (element);
    CXmlAttr::SetInt (element, "startHeight", self.m_startHeight);
    CXmlAttr::SetInt (element, "endHeight", self.m_endHeight);
    CXmlAttr::SetIntIfNonZero (element, "startHOffset", self.m_startHOffset);
    CXmlAttr::SetIntIfNonZero (element, "endHOffset", self.m_endHOffset);
    CXmlAttr::SetIntIfNonZero (element, "vOffset", self.m_vOffset);
    CXmlAttr::SetIntIfNonZero (element, "textHOffset", self.m_textHOffset);
    CXmlAttr::SetIntIfNonZero (element, "textVOffset", self.m_textVOffset);
    SetFontAttribute (element, "font", gChainScore != nullptr ? EndingFont() : self.m_font);
    element.setAttribute ("text", self.GetText());
    SetShortListAttribute (element, "lineVOffsets", self.m_lineVOffsets, NUM_PIECES);
}

// Missing hooks and offsets read 0; the text keeps 31 bytes of whole
// characters; missing heights of pieces stay 0.
void CEnding::Ops::ReadXml (CEnding& self, const juce::XmlElement& element)
{
    if (! BeginFixedReadXml (self, element, RECORD_LENGTH))
        return;
    self.ReadJumpXml (element);
    self.m_passCount = 0;
    self.m_startHeight = static_cast<std::int16_t> (CXmlAttr::GetInt (element, "startHeight", 0));
    self.m_endHeight = static_cast<std::int16_t> (CXmlAttr::GetInt (element, "endHeight", 0));
    self.m_startHOffset = static_cast<std::int16_t> (CXmlAttr::GetInt (element, "startHOffset", 0));
    self.m_endHOffset = static_cast<std::int16_t> (CXmlAttr::GetInt (element, "endHOffset", 0));
    self.m_vOffset = static_cast<std::int16_t> (CXmlAttr::GetInt (element, "vOffset", 0));
    self.m_textHOffset = static_cast<std::int16_t> (CXmlAttr::GetInt (element, "textHOffset", 0));
    self.m_textVOffset = static_cast<std::int16_t> (CXmlAttr::GetInt (element, "textVOffset", 0));
    TFontInfo font = self.m_font;
    GetFontAttribute (element, "font", font);
    self.m_font = font;
    self.SetText (element.getStringAttribute ("text"));
    ReadShortListInto (element, "lineVOffsets", self.m_lineVOffsets, NUM_PIECES);
}
