#include "model/score/CLineLayout.h"

#include "model/items/CTrack.h"
#include "model/items/CTrackNames.h"
#include "model/items/CurrentChain.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CPage.h"
#include "model/score/CScore.h"
#include "model/score/CTrackNameLayout.h"
#include "model/score/TChainView.h"
#include "prefs/TEngraverSettings.h"
#include "render/CArtist.h"
#include "render/CMeasureGraphics.h"
#include "render/FontTable.h"
#include "render/MusicGlyphs.h"
#include "render/SaturatedShort.h"

#include <algorithm>
#include <cmath>

namespace
{
    // Glyph widths of the opening clef column.
    constexpr int CLEF_GLYPH_WIDTH = 275;
    constexpr int TAB_CLEF_GLYPH_WIDTH = 100;
    constexpr int FIRST_TAB_CLEF = 11;
    constexpr int LAST_TAB_CLEF = 12;
    // Width of one accidental of the opening key signature.
    constexpr int KEY_ACCIDENTAL_WIDTH = 97;
    // Width a hidden measure takes where it stands.
    constexpr int HIDDEN_BAR_WIDTH = 16;
    // Extra room of a wide barline in the even bars-per-system mode.
    constexpr int WIDE_BARLINE_EXTRA = 100;
    // The least bracket column of a track of several staves.
    constexpr int AUTO_BRACE_COLUMN = 135;
    // Room a measured group name adds to the name column.
    constexpr int GROUP_NAME_ROOM = 200;

    // (v × percent + 49) / 100, truncating towards zero.
    int ScalePercent (int value, int percent)
    {
        return static_cast<int> ((static_cast<std::int64_t> (value) * percent + 49) / 100);
    }

    // A page length in view units: / 4 printing, (zoom + 25) / 1600 on screen.
    int PageToViewUnits (float length)
    {
        return static_cast<int> (gPrinting ? length / 4.0f : static_cast<float> (gChainView.zoom + 25) * length / 1600.0f);
    }

    // Left barlines that take extra room in the even mode.
    bool IsWideEvenLeft (int type)
    {
        return type == 2 || type == 7 || type == 8 || type == 9;
    }

    // Right barlines that take extra room in the even mode.
    bool IsWideEvenRight (int type)
    {
        return type == 3 || type == 8 || type == 10;
    }
}

// ---------------------------------------------------------------------------
// Horizontal layout.

// xPos from the indent, width from the text width, then staves and measures.
void CLineLayout::Relayout()
{
    CScore* score = m_line.m_pScore;
    if (score == nullptr || score->IsLinearView())
        return;
    m_line.m_xPos = std::max<int> (0, m_line.m_nameIndent) + m_line.m_hOffset;
    m_line.m_width = score->GetTextWidth (false) - m_line.m_endHOffset - m_line.m_xPos;
    ResetSpacing();
    m_line.SpaceStaves();
    JustifyBars();
}

// The opening widths from the staves' clefs, keys and meters.
void CLineLayout::ResetSpacing()
{
    const TEngraverSettings& e = gEngraver;
    CLine& l = m_line;
    int clefWidth = 0;
    int keyAccidentals = 0;
    bool hasClef = false;
    bool hasMeter = false;
    for (int i = 0; i < l.m_numStaves; ++i)
    {
        const CStaff* staff = l.GetStaff (i);
        if (staff == nullptr)
            break;
        if ((staff->m_flagsB & CStaff::FLAGB_SHOW_KEY_SIG) != 0 && (staff->m_flagsB & CStaff::FLAGB_NO_START_KEY) == 0)
            keyAccidentals = std::max (keyAccidentals, staff->GetKeyAccidentals());
        if ((staff->m_flagsB & CStaff::FLAGB_SHOW_METER) != 0)
            hasMeter = true;
    }
    for (int i = 0; i < l.m_numStaves; ++i)
    {
        const CStaff* staff = l.GetStaff (i);
        if (staff == nullptr || (staff->m_flagsB & CStaff::FLAGB_SHOW_CLEF) == 0)
            continue;
        hasClef = true;
        const int clef = staff->m_clefs[0];
        const int glyph = (clef >= FIRST_TAB_CLEF && clef <= LAST_TAB_CLEF) ? TAB_CLEF_GLYPH_WIDTH : CLEF_GLYPH_WIDTH;
        const int gap = (keyAccidentals > 0 || hasMeter) ? e.clefToOther : e.clefToNote;
        clefWidth = std::max (clefWidth, glyph + gap);
    }

    const CBar* first = l.m_pScore != nullptr ? l.m_pScore->GetBar (l.m_firstBar) : nullptr;
    const int leftType = first != nullptr ? first->GetLeftType() : 0;
    int startGap = hasClef ? e.barToClef : 0;
    int keyWidth = 0;
    if (keyAccidentals != 0)
        keyWidth = KEY_ACCIDENTAL_WIDTH * keyAccidentals + ((hasMeter || leftType != 0) ? e.keyToOther : e.keyToNote);
    int meterWidth = hasMeter ? (first != nullptr ? first->GetMeterWidth() : 0) + e.meterToOther : 0;
    int startOffset = startGap + meterWidth + keyWidth + clefWidth;
    if (! hasClef && startGap == 0 && (clefWidth != 0 || keyWidth != 0 || meterWidth != 0))
        startGap = e.barToOther;

    const int spacing = l.m_maxSpacing;
    l.m_clefWidth = ScalePercent (clefWidth, spacing);
    l.m_startOffset = ScalePercent (startOffset, spacing);
    l.m_meterWidth = ScalePercent (meterWidth, spacing);
    l.m_keyWidth = ScalePercent (keyWidth, spacing);
    l.m_startGap = ScalePercent (startGap, spacing);
    if (leftType == 0)
        l.m_startOffset -= e.barToOther;
    l.m_keyAccidentals = keyAccidentals;
    l.m_hasClef = hasClef ? 1 : 0;
    l.m_hasMeter = hasMeter ? 1 : 0;
    l.m_hasKeySig = keyAccidentals != 0 ? 1 : 0;
}

// The system's measures: firstBar .. firstBar + numBars, within the score.
void CLineLayout::GetBarRange (int& first, int& end) const
{
    const CScore* score = m_line.m_pScore;
    const int numBars = score != nullptr ? score->GetNumBars() : 0;
    first = std::clamp<int> (m_line.m_firstBar, 0, numBars);
    end = std::clamp<int> (first + std::max<int> (0, m_line.m_numBars), first, numBars);
}

// The page view of a score that spreads fixed systems evenly.
bool CLineLayout::IsEvenMode() const
{
    const CScore* score = m_line.m_pScore;
    return score != nullptr && ! score->IsLinearView() && score->BarsEvenly();
}

// The measures share the room behind the opening.
void CLineLayout::JustifyBars()
{
    CScore* score = m_line.m_pScore;
    if (score == nullptr)
        return;
    ResetSpacing();
    CLine& l = m_line;
    int first = 0;
    int end = 0;
    GetBarRange (first, end);

    const bool even = IsEvenMode();
    const int spacing = l.m_maxSpacing;
    double total = 0.0;
    if (even)
    {
        const int count = GetNumBars (true);
        // A system that counts no measures has no share to give: it keeps
        // the widths its measures have.
        if (count <= 0)
            return;
        for (int b = first; b < end; ++b)
        {
            CBar& bar = *score->GetBar (b);
            if (bar.IsHidden())
                continue;
            double w = static_cast<double> (l.m_width - l.m_startOffset) / count;
            if (IsWideEvenLeft (bar.GetLeftType()))
                w += WIDE_BARLINE_EXTRA;
            if (IsWideEvenRight (bar.GetRightType()))
                w += WIDE_BARLINE_EXTRA;
            bar.m_width = static_cast<std::int32_t> (w);
            total += w;
        }
    }
    else
    {
        double sum = 0.0;
        for (int b = first; b < end; ++b)
        {
            CBar& bar = *score->GetBar (b);
            sum += bar.IsHidden() ? HIDDEN_BAR_WIDTH : bar.GetNeededWidth();
        }
        total = spacing * sum / 100.0;
    }
    if (total == 0.0)
        return;

    int extra = 0;
    if (end > first && (score->GetBar (end - 1)->m_flags & CBar::HAS_WARNING) != 0 && ! l.IsLastElement())
        extra = GetNextCourtesyWidth();
    const int right = ScalePercent (l.m_rightEdgeGap + extra, spacing);
    const int room = l.m_width - l.m_startOffset - right;
    double x = l.m_xPos + l.m_startOffset;
    double sum = 0.0;
    for (int b = first; b < end; ++b)
    {
        CBar& bar = *score->GetBar (b);
        if (bar.IsHidden())
        {
            bar.m_xPos = static_cast<std::int32_t> (x);
            bar.m_width = HIDDEN_BAR_WIDTH;
            bar.CalcAttributes();
            continue;
        }
        const int n = even ? bar.m_width : ScalePercent (bar.GetNeededWidth(), spacing);
        bar.m_xPos = static_cast<std::int32_t> (x);
        const double w = static_cast<double> (room) * n / total;
        bar.m_width = static_cast<std::int32_t> (w);
        x = std::trunc (x + w);
        sum = std::trunc (sum + n);
    }
    l.m_overfull = (sum > spacing + room && l.m_xPos != 0) ? 1 : 0;

    const int rightEnd = l.m_xPos + l.m_width - right;
    for (int b = end - 1; b >= first; --b)
    {
        CBar& bar = *score->GetBar (b);
        if (! bar.IsHidden())
        {
            bar.m_width = rightEnd - bar.m_xPos;
            break;
        }
    }
    if (end > first && score->GetBar (end - 1)->IsHidden())
    {
        int at = rightEnd;
        for (int b = end - 1; b > first; --b)
        {
            CBar& bar = *score->GetBar (b);
            if (! bar.IsHidden())
                break;
            bar.m_width = 1;
            bar.m_xPos = --at;
        }
    }
}

// userWidth from each beat chart, then the measures share the width again.
bool CLineLayout::ResetBarWidths (bool update, bool rebuild)
{
    CScore* score = m_line.m_pScore;
    if (score == nullptr)
        return true;
    int first = 0;
    int end = 0;
    GetBarRange (first, end);
    for (int b = first; b < end; ++b)
    {
        CBar& bar = *score->GetBar (b);
        if (rebuild && ! bar.BuildBeatChart())
            return false;
        bar.m_userWidth = bar.m_bcWidth;
    }
    JustifyBars();
    juce::ignoreUnused (update);
    return true;
}

// numBars, or the shown measures of the system counted from firstBar.
int CLineLayout::GetNumBars (bool stored) const
{
    if (stored)
        return m_line.m_numBars;
    CScore* score = m_line.m_pScore;
    if (score == nullptr || m_line.m_firstBar < 0)
        return 0;
    int count = 0;
    const int limit = m_line.m_firstBar + m_line.m_numBars;
    for (int b = m_line.m_firstBar; b < score->GetNumBars() && b < limit; ++b)
        if (! score->GetBar (b)->IsHidden())
            ++count;
    return count;
}

// The courtesy room of the next system's first measure.
int CLineLayout::GetNextCourtesyWidth() const
{
    CScore* score = m_line.m_pScore;
    if (score == nullptr || m_line.IsLastElement())
        return 0;
    const CLine* next = score->GetLine (m_line.m_number + 1);
    CBar* bar = next != nullptr ? score->GetBar (next->m_firstBar) : nullptr;
    return bar != nullptr ? bar->GetCourtesyWidth() : 0;
}

// ---------------------------------------------------------------------------
// The name and bracket column.

// A view width back to score units through the system's page.
int CLineLayout::ViewToScore (int width) const
{
    const CPage* page = GetPage();
    return page != nullptr ? page->UnscaleSixteenths (width) : width;
}

// A name's width in score units, measured in the name font at the printed
// size (the caller has set it). The screen's sizes are rounded down to
// whole points, so a column measured there is too narrow for the printed
// names, which then reach into the bracket and past the page's margin.
int CLineLayout::NameWidth (const juce::String& text) const
{
    const float width = static_cast<float> (gArtist->GetStringWidth (text));
    return static_cast<int> (std::ceil (CScoreItem::UnscaleForView (width, 0, true) * 16.0f));
}

// The first group name covering the staff while group names show here.
bool CLineLayout::FindGroupName (int staff, int& index) const
{
    const CScore* score = m_line.m_pScore;
    if (score == nullptr)
        return false;
    const bool shown = score->m_settings.showGroupNames && (m_line.m_number == 0 || score->m_settings.showGroupAbbr);
    if (! shown)
        return false;
    for (int i = 0; i < static_cast<int> (score->m_groupNames.size()); ++i)
        if (score->m_groupNames[static_cast<std::size_t> (i)].Contains (staff))
        {
            index = i;
            return true;
        }
    return false;
}

// The widest group name, measured in the track-name font.
int CLineLayout::MeasureGroupNames (bool& measured)
{
    CScore* score = m_line.m_pScore;
    measured = false;
    const bool firstSystem = m_line.m_number == 0;
    if (! score->m_settings.showGroupNames || ! (firstSystem || score->m_settings.showGroupAbbr))
        return 0;
    int widest = 0;
    const int repeats = score->m_settings.rightJustifyTrackNames ? 1 : 2;
    for (const TGroupName& group : score->m_groupNames)
    {
        const juce::String text = firstSystem || group.abbr.isEmpty() ? group.name : group.abbr;
        int width = NameWidth (text);
        const int offset = firstSystem ? group.nameHOffset : group.abbrHOffset;
        if (offset < 0)
            width += repeats * -offset;
        widest = std::max (widest, width);
        measured = true;
    }
    return widest;
}

// The bracket column from every bracket's rectangle.
void CLineLayout::MeasureBrackets()
{
    CLine& l = m_line;
    const CPage* page = GetPage();
    const int left = GetPageMargin() + (page != nullptr ? page->ScaleSixteenths (l.m_xPos) : 0);
    for (int i = 0; i < l.m_numStaves; ++i)
    {
        CStaff* staff = l.GetStaff (i);
        if (staff == nullptr)
            break;
        const CTrack* track = l.GetTrack (i);
        for (int k = 0; k < CStaff::NUM_BRACKETS; ++k)
        {
            const int type = staff->m_brackets[k].type;
            if (type == TBracket::NONE || type == TBracket::MARKER)
            {
                if (track != nullptr && track->GetNumStaves() > 1)
                    l.m_bracketWidth = std::max (l.m_bracketWidth, AUTO_BRACE_COLUMN);
                continue;
            }
            const CRect rect = GetBracketRect (i, k);
            if (rect.m_width <= 0 || rect.m_height <= 0)
                continue;
            const int reach = ViewToScore (left - rect.m_x);
            staff->m_bracketReach = static_cast<std::int16_t> (std::max<int> (staff->m_bracketReach, reach));
            l.m_bracketWidth = std::max (l.m_bracketWidth, reach);
        }
    }
}

// The name a staff shows on this system, before cutting.
juce::String CLineLayout::GetStaffNameText (int staff) const
{
    const CTrack* track = m_line.GetTrack (staff);
    if (track == nullptr)
        return {};
    if (m_line.m_number == 0)
        return (track->m_flags & CTrack::SHOW_NAME) != 0 ? CTrackNames::GetName (*track, false) : juce::String();
    return (track->m_flags & CTrack::SHOW_ABBR) != 0 ? CTrackNames::GetAbbr (*track, false) : juce::String();
}

// The widest line of the shown staves' names outside named groups.
int CLineLayout::MeasureTrackNames()
{
    CLine& l = m_line;
    const CScore* score = l.m_pScore;
    const bool rightJustify = score->m_settings.rightJustifyTrackNames;
    const int repeats = rightJustify ? 1 : 2;
    int widest = 0;
    for (int i = 0; i < l.m_numStaves; ++i)
    {
        int group = -1;
        if (! l.IsStaffShown (i) || FindGroupName (i, group))
            continue;
        juce::String text = GetStaffNameText (i);
        if (text.isEmpty())
            continue;
        if (! rightJustify && text.contains ("[") && text.contains ("]"))
            text = text.upToFirstOccurrenceOf ("[", false, false).trimEnd();
        int width = 0;
        for (const juce::String& line : juce::StringArray::fromTokens (text, "\\", ""))
            width = std::max (width, NameWidth (line));
        const CTrack* track = l.GetTrack (i);
        const int offset = track->GetNameHOffset (l.m_number == 0);
        if (offset < 0)
            width += repeats * -offset;
        widest = std::max (widest, width);
    }
    return widest;
}

// Brackets and names give the indent; then the system is laid out again.
void CLineLayout::UpdateLayout()
{
    CLine& l = m_line;
    CScore* score = l.m_pScore;
    if (score == nullptr)
        return;
    CMeasureGraphics::Scope measuring;
    l.LinkChain();
    for (int i = 0; i < l.m_numStaves; ++i)
        if (CStaff* staff = l.GetStaff (i))
            staff->m_bracketReach = 100;
    l.m_bracketWidth = 0;

    gArtist->PushFont();
    TFontInfo nameFont {};
    score->GetTrackNumFont (nameFont);
    nameFont.m_size = SaturatedShort (CScoreItem::ScaleForView (nameFont.m_size, 0, true));
    gArtist->SetFontInfo (nameFont);
    bool groupMeasured = false;
    int names = MeasureGroupNames (groupMeasured);
    MeasureBrackets();
    names = std::max (names, MeasureTrackNames());
    gArtist->PopFont();

    if (names != 0)
        l.m_bracketWidth += gEngraver.bracketToName;
    l.m_nameOffset = score->m_settings.rightJustifyTrackNames ? l.m_bracketWidth : l.m_bracketWidth + names / 2;
    if (groupMeasured)
    {
        l.m_nameOffset += GROUP_NAME_ROOM;
        names += GROUP_NAME_ROOM;
    }
    const int indent = l.m_bracketWidth + names;
    if (l.m_nameIndent == -1)
        l.m_hOffset = std::max (0, l.m_hOffset - indent);
    l.m_nameIndent = indent;
    Relayout();
}

// The view rectangle of one bracket.
CRect CLineLayout::GetBracketRect (int s, int k) const
{
    const CLine& l = m_line;
    const CStaff* start = l.GetStaff (s);
    if (start == nullptr || s < 0 || s >= l.m_numStaves || k < 0 || k >= CStaff::NUM_BRACKETS)
        return {};
    const TBracket& bracket = start->m_brackets[k];
    int first = -1;
    int last = -1;
    for (int i = s; i <= s + bracket.staffSpan && i < l.m_numStaves; ++i)
        if (l.IsStaffShown (i))
        {
            if (first < 0)
                first = i;
            last = i;
        }
    if (first < 0 || (first == last && bracket.staffSpan != 0))
        return {};

    CMeasureGraphics::Scope measuring;
    gArtist->PushFont();
    const CStaff& top = *l.GetStaff (first);
    const CStaff& bottom = *l.GetStaff (last);
    int y = top.GetTopLineY (0) + static_cast<int> (top.Scale (bracket.topVOffset, 0) / 16.0f);
    const int y2 = bottom.GetBottomLineY (-1) + static_cast<int> (top.Scale (bracket.botVOffset, 0) / 16.0f);
    y = std::min (y, y2);
    const int height = y2 - y;

    const bool brace = bracket.type == TBracket::BRACE;
    float glyphSize = 0.0f;
    int d = bracket.hOffset;
    if (brace)
        glyphSize = static_cast<float> ((height + 1) / 4);
    else
    {
        glyphSize = 3.0f * start->GetFontSize (0);
        d -= bracket.type == TBracket::THIN ? 24 : 32;
    }
    const CPage* page = GetPage();
    const int left = GetPageMargin() + (page != nullptr ? page->ScaleSixteenths (top.m_leftIndent) : 0);
    gArtist->SetMusicFont (glyphSize, 0);
    const float g = static_cast<float> (gArtist->GetGlyphWidth (brace ? MusicGlyphs::BRACE : MusicGlyphs::HEAVY_BARLINE) + 1);
    const float m = 1.5f * g;
    float w = g;
    if (brace)
        w = std::min (m, 1.75f * std::max (top.GetFontSize (0), bottom.GetFontSize (0)));
    else if (bracket.type == TBracket::THIN)
        w = m;
    gArtist->PopFont();

    const int width = static_cast<int> (w);
    int x = left + static_cast<int> (start->Scale (d, 0) / 16.0f);
    if (brace && k != 0)
        x -= static_cast<int> (start->Scale (16.0f, 0) / 16.0f);
    x += static_cast<int> (start->Scale (bracket.width, 0) / 16.0f) - width;
    return { x, y, width, height };
}

// ---------------------------------------------------------------------------
// Geometry.

// The page that holds the system (the score's own page in the linear view).
CPage* CLineLayout::GetPage() const
{
    CScore* score = m_line.m_pScore;
    if (score == nullptr)
        return nullptr;
    return score->IsLinearView() ? &score->m_linePage : score->GetPage (m_line.m_pageNumber);
}

// The left margin of the system's page in view units.
int CLineLayout::GetPageMargin() const
{
    const CScore* score = m_line.m_pScore;
    const CPage* page = GetPage();
    if (score == nullptr)
        return 0;
    return score->GetPageLeftMargin (page != nullptr ? page->m_number : 0);
}

// A length in view units through the system's page.
int CLineLayout::ToViewUnits (int length) const
{
    const CPage* page = GetPage();
    return page != nullptr ? page->ScaleSixteenths (length) : 0;
}

// The system's left edge.
int CLineLayout::GetLeft() const { return GetPageMargin() + ToViewUnits (m_line.m_xPos); }

// Where the first measure starts.
int CLineLayout::GetStartX() const { return GetPageMargin() + ToViewUnits (m_line.m_xPos + m_line.m_startOffset); }

// Where the opening key signature starts.
int CLineLayout::GetKeyX() const
{
    return GetPageMargin() + ToViewUnits (m_line.m_xPos + m_line.m_startGap + m_line.m_clefWidth);
}

// Where the opening meter starts.
int CLineLayout::GetMeterX() const
{
    return GetPageMargin()
           + ToViewUnits (m_line.m_xPos + m_line.m_startGap + m_line.m_clefWidth + m_line.m_keyWidth);
}

// The key signature's accidentals without the gap after them.
int CLineLayout::GetKeyEndX() const
{
    return GetKeyX() + ToViewUnits (KEY_ACCIDENTAL_WIDTH * std::max (0, static_cast<int> (m_line.m_keyAccidentals)));
}

// The meter's end when one opens the system, else the key signature's; the
// first measure's start at the most.
int CLineLayout::GetOpeningEndX() const
{
    const int signs = m_line.m_meterWidth > 0 ? GetMeterX() + ToViewUnits (m_line.m_meterWidth) : GetKeyEndX();
    return std::min (signs, GetStartX());
}

// The system's right edge.
int CLineLayout::GetRight() const { return GetPageMargin() + ToViewUnits (m_line.m_xPos + m_line.m_width); }

// The names' anchor.
int CLineLayout::GetNameX (int kind) const
{
    return GetPageMargin() + ToViewUnits (m_line.m_xPos)
           - ToViewUnits (kind == 2 ? m_line.m_bracketWidth : m_line.m_nameOffset);
}

// The top line of the first shown staff.
int CLineLayout::GetTop() const
{
    const CStaff* staff = m_line.GetStaff (CLine::FIRST_SHOWN_STAFF);
    return staff != nullptr ? staff->GetTopLineY (0) : 0;
}

// The bottom line of the last shown staff.
int CLineLayout::GetBottom() const
{
    const CStaff* staff = m_line.GetStaff (CLine::LAST_SHOWN_STAFF);
    return staff != nullptr ? staff->GetBottomLineY (-1) : 0;
}

// From two staff spaces above the first shown staff to the last one's lower edge.
int CLineLayout::GetStackHeight() const
{
    const CStaff* first = m_line.GetStaff (CLine::FIRST_SHOWN_STAFF);
    const CStaff* last = m_line.GetStaff (CLine::LAST_SHOWN_STAFF);
    if (first == nullptr || last == nullptr)
        return 0;
    const float lower = last->GetBottomPageY();
    const float upper = static_cast<float> (first->m_staffY) - 2.0f * first->ScaleValue (100.0f);
    return PageToViewUnits (lower) - PageToViewUnits (upper);
}

// {left, top, width, height}; height 8 when the system has none.
CRect CLineLayout::GetBounds() const
{
    const int top = GetTop();
    const int height = GetBottom() - top;
    return { GetLeft(), top, ToViewUnits (m_line.m_width), height != 0 ? height : 8 };
}

// The music font's size at the system's spacing.
int CLineLayout::GetMusicFontSize() const
{
    const float size = static_cast<float> (m_line.m_maxSpacing) * static_cast<float> (gMusicFont.m_size) / 100.0f;
    return static_cast<int> (CLine::Ops::Scale (m_line, size));
}

// The first shown measure right of x, else the last measure.
int CLineLayout::HitBar (int x) const
{
    CScore* score = m_line.m_pScore;
    const int last = m_line.m_firstBar + m_line.m_numBars - 1;
    if (score == nullptr)
        return last;
    int first = 0;
    int end = 0;
    GetBarRange (first, end);
    for (int b = first; b < end; ++b)
    {
        const CBar& bar = *score->GetBar (b);
        if (! bar.IsHidden() && bar.GetRight() > x)
            return b;
    }
    return last;
}
