/*
 * Draws one system in view units through gArtist: left edge, names, brackets and braces, markers,
 * staves and openings. Draw makes the system current, publishes its positions in gChainView and
 * walks the staves from top to bottom, setting gCurStaff and gCurTrack for each. In the page view
 * the opening meters leave their drawn middle in the first measure, so the strokes joining a large
 * meter across the staves can follow only after that walk. The linear view instead shows the clef,
 * key and meter in force at the update area's left edge. DrawControllerData is a pass of its own,
 * which Draw does not call.
 */
#include "model/score/CLineDrawing.h"

#include "model/items/CTrack.h"
#include "model/items/CTrackNames.h"
#include "model/items/CTrkBar.h"
#include "model/items/CurrentChain.h"
#include "model/items/TemplatePreview.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CPage.h"
#include "model/score/CScore.h"
#include "model/score/CStaffMeter.h"
#include "model/score/CTrackNameLayout.h"
#include "model/score/TChainView.h"
#include "model/score/BarEditLinks.h"
#include "model/items/CItemArray.h"
#include "prefs/PrefsColors.h"
#include "render/Palette.h"
#include "prefs/TEngraverSettings.h"
#include "render/CArtist.h"
#include "render/FontTable.h"
#include "render/MusicGlyphs.h"
#include "render/SaturatedShort.h"

#include <algorithm>
#include <cmath>

namespace
{
    // Palette colours: solo and mute markers, their outline, a brace over
    // hidden rows on screen.
    constexpr int SOLO_COLOUR = 3;
    constexpr int MUTE_COLOUR = 2;
    constexpr int MARKER_OUTLINE_COLOUR = 25;
    constexpr int HIDDEN_ROW_COLOUR = 10;
    // The width of one accidental of an opening key signature, score units.
    constexpr int LINEAR_ACCIDENTAL_WIDTH = 97;
    // The fill behind a selected system (sky blue).
    constexpr std::uint32_t SELECTED_SYSTEM_COLOUR = 0xFF87CEEB;
    // A large meter's x offset: page units, a quarter of them in view units.
    float LargeMeterViewX (int length)
    {
        // The arithmetic stays in floats, so small offsets are not lost to truncation. A length of
        // 160 gives 160 / 4 / 4 = 10 in print and, at zoom 75, 100 * 160 / 1600 / 4 = 2.5 on
        // screen.
        const auto v = static_cast<float> (length);
        return (gPrinting ? v / 4.0f : static_cast<float> (gChainView.zoom + 25) * v / 1600.0f) / 4.0f;
    }
    // Track types with two and three staves.
    bool IsMultiStaff (const CTrack* track) { return track != nullptr && (track->m_trackType == 1 || track->m_trackType == 2); }

    // The bounds of a staff as a rectangle.
    CRect StaffBounds (const CStaff& staff)
    {
        // The staff reports its bounds as a juce rectangle, while the overlap tests and the box
        // drawing here work on CRect.
        juce::Rectangle<int> r;
        staff.GetBounds (r);
        return { r.getX(), r.getY(), r.getWidth(), r.getHeight() };
    }

    // Whether a voice of the track has its solo (bit 1) or mute (bit 0) bit.
    bool AnyVoice (const CTrack& track, std::uint8_t bit)
    {
        // Both limits are needed: a track may use fewer voices than the array holds, and a count
        // above NUM_VOICES must not index past it.
        for (int v = 0; v < track.m_numVoices && v < CTrack::NUM_VOICES; ++v)
            if ((track.m_voices[v].voiceSoloMute & bit) != 0)
                return true;
        return false;
    }
}

// Holds the optional getClefAndKey look-up that DrawLinearOpening tests for null before each call.
// Without it the staff's own clef and the track-bar's key at its start are used.
TSystemDrawLinks gSystemDrawLinks;

// No look-up installed.
void ResetSystemDrawLinks()
{
    gSystemDrawLinks = TSystemDrawLinks {};
}

// ---------------------------------------------------------------------------
// Helpers.

// The update area widened by four spacing units.
CRect CLineDrawing::GetPaintRegion() const
{
    // The origin moves out by 4 a, so the size must grow by 8 a to widen both sides. With a = 6,
    // an area from 100 to 300 becomes 76 to 324. Sizes are held at 0 or above.
    const int a = m_line.GetSpacingView();
    const CRect& u = gUpdateRect;
    return { u.m_x - 4 * a, u.m_y - 4 * a, std::max (0, u.m_width + 8 * a), std::max (0, u.m_height + 8 * a) };
}

// The page margin plus a system length, view units.
int CLineDrawing::PageX (int length) const
{
    // Taking xPos off the left edge gives the origin that system lengths count from. For the
    // length m_xPos the two conversions cancel, so the result is exactly GetLeft().
    return m_line.GetLeft() - m_line.ToViewUnits (m_line.m_xPos) + m_line.ToViewUnits (length);
}

// ---------------------------------------------------------------------------
// The system.

// Left edge, group names, then each staff with its brackets, name, brace,
// lines, markers and opening meter.
void CLineDrawing::Draw()
{
    CLine& l = m_line;
    CScore* score = l.m_pScore;
    if (score == nullptr)
        return;
    // The current-position globals must name this system before anything is drawn, since they may
    // still point at another system or score.
    l.LinkChain();
    const CRect region = GetPaintRegion();
    if (score->m_settings.leftEdge)
        DrawLeftEdge();
    // The first system shows group names whenever they are switched on; later systems also need
    // showGroupAbbr.
    if (score->m_settings.showGroupNames && (l.m_number == 0 || score->m_settings.showGroupAbbr))
        DrawGroupNames();
    if (const CStaff* first = l.GetStaff (0))
        gArtist->SetMusicFont (3.0f * first->GetFontSize (0), 0);
    // The selection flag comes from the current score gScore, not from the system's own. The fill
    // goes down before the staves so that they are drawn over it, and it is left out in print,
    // image export, preview and playback.
    const bool selected = gScore != nullptr && gScore->m_context.m_flags[TScoreContext::FLAG_SYSTEMS_SELECTED] != 0;
    if (selected && ! gPrinting && ! gExportingImage && ! gPreviewMode && ! gPlaying)
    {
        gArtist->SetColour (juce::Colour (SELECTED_SYSTEM_COLOUR));
        gArtist->FillRoundedRect (l.GetExtentBounds(), 1.0f);
        gArtist->SetPaletteColour (0);
        // Linked again after the extent has been measured, so the staff walk starts from this
        // system whatever the measuring left in the globals.
        l.LinkChain();
    }

    // These shared positions are set before the staff walk, so that what is drawn from gChainView
    // during it refers to this system and not to the one drawn before.
    gChainView.systemClefX = PageX (l.m_xPos + l.m_startGap);
    gChainView.keySigX = l.GetKeyX();
    gChainView.systemTop = l.GetTop();
    gChainView.systemBottom = l.GetBottom();
    const int a = l.GetSpacingView();
    // Unlike the selection test above, this one ignores playback, so solo and mute markers stay on
    // the staves while the score plays.
    const bool onScreen = ! gPrinting && ! gExportingImage && ! gPreviewMode;
    bool opening = false;
    for (int i = 0; i < l.m_numStaves; ++i)
    {
        CStaff* staff = l.GetStaff (i);
        CTrack* track = l.GetTrack (i);
        if (staff == nullptr || track == nullptr)
            break;
        gCurStaff = staff;
        gCurTrack = track;
        // Cleared for each staff before any skip and set again only when its bounds meet the
        // region. A hidden or distant staff therefore never keeps the flag from an earlier pass.
        staff->m_flagsA &= static_cast<std::uint8_t> (~CStaff::FLAGA_IN_VIEW);
        gArtist->SetPaletteColour (0);
        // Brackets come before the visibility test because a bracket is stored on its first staff:
        // when that staff is hidden, the bracket may still cover shown staves below it.
        DrawBrackets (i);
        if (l.m_number == 0 && (track->m_staffFlags2 & CTrack::SHOW_TUNING) != 0 && staff->IsVisible())
            staff->DrawTabLabel (*track);
        // The linear view goes on with a staff that is itself invisible, but a hidden track is
        // skipped in both views. DrawStaffLabel makes its own stricter test, so such an invisible
        // staff still gets no name.
        if ((! staff->IsVisible() && ! score->IsLinearView()) || score->IsTrackHidden (i))
            continue;
        // Drawn before the region test, because names stand left of the staff and may need
        // painting when the staff itself does not.
        DrawStaffLabel (*track, i);
        CRect bounds = StaffBounds (*staff);
        // This margin adds to the one already in the region. With a = 6 a staff counts as drawn up
        // to 12 + 24 = 36 units outside the update area.
        bounds = { bounds.m_x - 2 * a, bounds.m_y - 2 * a, bounds.m_width + 4 * a, bounds.m_height + 4 * a };
        const bool drawn = bounds.Meets (region);
        if (drawn)
            staff->m_flagsA |= CStaff::FLAGA_IN_VIEW;
        // A large meter can reach well beyond its staff, so with one in the first measure a staff
        // outside the region still goes on to its brace and opening.
        const bool hollywood = l.m_pScore->GetBar (l.m_firstBar) != nullptr
                               && (l.m_pScore->GetBar (l.m_firstBar)->m_meter.m_flags2 & TMeter::FLAG2_IS_HOLLYWOOD) != 0;
        if (! drawn && ! hollywood)
            continue;
        if ((region.m_x < l.GetLeft() || score->IsLinearView()) && IsMultiStaff (track))
            DrawAutoBrace (i);
        if (drawn)
        {
            // Set for each staff just before it draws, because staves may differ in their line
            // map.
            gChainView.trackLineMap = staff->m_lineMap;
            staff->Draw();
            if (onScreen)
                DrawSoloMute (*track, i);
            if (selected && ! gPlaying)
            {
                const int size = static_cast<int> (CLine::Ops::Scale (l, 3.0f));
                const int y = gChainView.topMargin + l.ToViewUnits (staff->m_staffY);
                gArtist->DrawHandle (l.GetLeft(), y, size, false);
                gArtist->DrawHandle (l.GetRight(), y, size, false);
            }
        }
        // The call must stand left of the ||. The other way round, the first true result would
        // short-circuit the rest and leave the later staves without their opening meters.
        opening = DrawStaffOpening (i) || opening;
    }
    // Follows the staff walk because GetHollywoodX reads the middle that DrawStaffOpening stores
    // in this measure. In the linear view opening stays false, so no strokes are drawn. The last
    // condition skips them when the region begins right of where the opening meter's column
    // starts.
    CBar* first = score->GetBar (l.m_firstBar);
    if (first != nullptr && first->m_meter.IsHollywood() && opening
        && region.m_x < PageX (l.m_xPos + l.m_startGap + l.m_clefWidth + l.m_keyWidth))
        DrawHollywoodConnectors (*first);
    gArtist->SetPaletteColour (0);
}

// The line down the system's left edge.
void CLineDrawing::DrawLeftEdge()
{
    CLine& l = m_line;
    const CScore* score = l.m_pScore;
    const CStaff* last = l.GetStaff (CLine::LAST_SHOWN_STAFF);
    if (score == nullptr || last == nullptr)
        return;
    // The line reaches down to the bottom line of the last shown staff; its top is settled by the
    // loop below.
    const float thickness = l.ScaleToSixteenths (gEngraver.barLineUnits);
    const int x = PageX (l.m_xPos);
    const int bottom = last->GetBottomLineY (-1);
    int top = l.GetTop();
    // Moves the top down to the first staff whose barline flag is set. With four staves and the
    // flag only on staff 2, the line starts at that staff's top line. The loop stops at the last
    // staff, so i stays a valid index even when no staff has the flag.
    int i = 0;
    while (i < l.m_numStaves - 1 && (l.GetStaff (i)->m_flagsA & CStaff::FLAGA_DRAW_BARLINE) == 0)
    {
        ++i;
        top = l.GetStaff (i)->GetTopLineY (0);
    }
    if (! score->IsLinearView())
    {
        const int a = l.GetSpacingView();
        // When the loop ended on the last staff without finding the flag, the page view draws no
        // edge; the linear view draws it regardless.
        if ((l.GetStaff (i)->m_flagsA & CStaff::FLAGA_DRAW_BARLINE) == 0)
            return;
        // Skips the line when it lies a spacing unit or more outside the update area. Only x is
        // tested.
        if (x <= gUpdateRect.m_x - a || x >= gUpdateRect.m_x + gUpdateRect.m_width + a)
            return;
    }
    gArtist->DrawVBar (static_cast<float> (x), static_cast<float> (top), static_cast<float> (bottom), thickness, 1);
}

// Each group's name beside the shown staves it covers.
void CLineDrawing::DrawGroupNames()
{
    CLine& l = m_line;
    CScore* score = l.m_pScore;
    gArtist->PushFont();
    const TFontInfo font = CTrackNameLayout::GetNameFont (*score);
    gArtist->SetFontInfo (font);
    const bool firstSystem = l.m_number == 0;
    // The justification has to agree with GetNameX(0), which returns the names' right edge when
    // they are right-justified and their centre otherwise.
    const int justify = score->m_settings.rightJustifyTrackNames ? 2 : 1;
    for (const TGroupName& group : score->m_groupNames)
    {
        // The group's range is cut to the existing staves and then narrowed to shown ones at both
        // ends. A group over tracks 2 to 5 in a system of five staves with staff 2 hidden becomes
        // 3 to 4, and its name is centred on those two. Hidden staves inside the range don't
        // matter.
        int top = std::max (0, group.topTrack);
        int bottom = std::min (group.bottomTrack, l.m_numStaves - 1);
        while (top <= bottom && ! l.IsStaffShown (top))
            ++top;
        while (bottom >= top && ! l.IsStaffShown (bottom))
            --bottom;
        if (top > bottom)
            continue;
        const int middle = (l.GetStaff (top)->GetTopLineY (0) + l.GetStaff (bottom)->GetBottomLineY (-1)) / 2;
        const int y = middle + font.m_size / 2 + l.ToViewUnits (firstSystem ? group.nameVOffset : group.abbrVOffset);
        const int x = l.GetNameX (0) + l.ToViewUnits (firstSystem ? group.nameHOffset : group.abbrHOffset);
        // A later system falls back to the full name when the group has no abbreviation, but the
        // position keeps the abbreviation's offsets.
        const juce::String text = firstSystem || group.abbr.isEmpty() ? group.name : group.abbr;
        gArtist->DrawTextWithAccidental (static_cast<float> (x), static_cast<float> (y), text, font, justify,
                                         score->m_settings.loweredAccidentals);
    }
    gArtist->PopFont();
}

// ---------------------------------------------------------------------------
// Brackets and braces.

// A brace, a thin bracket with its strokes, or a plain bracket line with
// its hooks for type 2.
void CLineDrawing::DrawBracket (int s, int k)
{
    CLine& l = m_line;
    // GetBracketRect decides what can be seen: an empty rectangle means there is nothing to draw
    // for this slot, so callers need not test for hidden staves.
    const CRect rect = l.GetBracketRect (s, k);
    if (rect.m_width <= 0 || rect.m_height <= 0)
        return;
    const TBracket& bracket = l.GetStaff (s)->m_brackets[k];
    // A brace needs only the rectangle. It returns before the font is pushed, which keeps PushFont
    // and PopFont paired.
    if (bracket.type == TBracket::BRACE)
    {
        gArtist->DrawBrace (rect.m_x, rect.m_y, rect.m_y + rect.m_height, rect.m_width);
        return;
    }
    int first = s;
    while (first < l.m_numStaves - 1 && ! l.GetStaff (first)->IsVisible() && l.m_pScore->IsTrackHidden (first))
        ++first;
    const CStaff& start = *l.GetStaff (first);
    gArtist->PushFont();
    // The hooks are glyphs and take their size from the current music font, so it is set from the
    // starting staff here and put back by PopFont.
    gArtist->SetMusicFont (3.0f * start.GetFontSize (0), 0);
    // One staff-line thickness is added to the rectangle's height, for both the thin and the plain
    // form.
    const int height = rect.m_height + static_cast<int> (start.PageToViewScaled (gChainView.staffLineUnits, 0));
    const float x = static_cast<float> (rect.m_x);
    const float top = static_cast<float> (rect.m_y);
    if (bracket.type == TBracket::THIN)
    {
        const float t = start.Scale (gRaziroFontSetActive ? 1.25f : 1.0f, 0);
        const float bottom = top + static_cast<float> (height);
        gArtist->DrawVBar (x, top, bottom, t, 0);
        gArtist->DrawHBar (x, top, x + static_cast<float> (rect.m_width) + t, t, 0);
        gArtist->DrawHBar (x, bottom - t + 1.0f, x + static_cast<float> (rect.m_width) + t, t, 0);
    }
    else
    {
        // Every remaining type gets this line; only HOOKED adds the two end glyphs, placed at the
        // line's upper and lower ends.
        gArtist->DrawVBar (x, top, top + static_cast<float> (height), start.Scale (0.75f, 0), 0);
        if (bracket.type == TBracket::HOOKED)
        {
            gArtist->DrawGlyph (x, top, MusicGlyphs::BRACKET_TOP);
            gArtist->DrawGlyph (x, top + static_cast<float> (height), MusicGlyphs::BRACKET_BOTTOM);
        }
    }
    gArtist->PopFont();
}

// Every bracket slot of a staff that holds a bracket.
void CLineDrawing::DrawBrackets (int s)
{
    const CStaff* staff = m_line.GetStaff (s);
    if (staff == nullptr)
        return;
    for (int k = 0; k < CStaff::NUM_BRACKETS; ++k)
    {
        // A marker slot can be hit by HitBracket but has nothing to draw, so it is passed over
        // like an empty one.
        const int type = staff->m_brackets[k].type;
        if (type != TBracket::NONE && type != TBracket::MARKER)
            DrawBracket (s, k);
    }
}

// The brace of a piano-like track, left of the brackets in its place.
void CLineDrawing::DrawAutoBrace (int s)
{
    // The brace starts from a default place x0, 8.5 scaled units left of the system's edge, with a
    // width g of 1.3 font sizes (31 for size 24). Brackets covering the staff can push it further
    // left or replace it.
    CLine& l = m_line;
    const CStaff& staff = *l.GetStaff (s);
    const int t = std::max (1, static_cast<int> (staff.Scale (16.0f, 0) / 16.0f));
    const float size = staff.GetFontSize (0);
    const int x0 = PageX (l.m_xPos) - static_cast<int> (staff.Scale (136.0f, 0) / 16.0f);
    const int g = static_cast<int> (1.3f * size);
    const int y0 = staff.GetTopLineY (0);
    const int h = staff.GetHeight (-1);
    int x = x0;
    int met = 0;
    bool singleSpanZero = false;
    // A bracket on staff j covers staff s when j + staffSpan reaches s, so only staves up to s
    // need searching. One that overlaps the default place moves the brace to end at its left side:
    // with x0 = 90, g = 31 and a bracket from 100 to 106, x becomes 69 and the brace ends at 100.
    for (int j = 0; j <= s; ++j)
        for (int k = 0; k < CStaff::NUM_BRACKETS; ++k)
        {
            const TBracket& b = l.GetStaff (j)->m_brackets[k];
            if (b.type == TBracket::NONE || b.type == TBracket::MARKER || j + b.staffSpan < s)
                continue;
            ++met;
            singleSpanZero = b.staffSpan == 0;
            const CRect r = l.GetBracketRect (j, k);
            const int left = std::max (r.m_x, x0);
            const int right = std::min (r.m_x + r.m_width, x0 + g);
            const int top = std::max (r.m_y, y0);
            const int bottom = std::min (r.m_y + r.m_height, y0 + h);
            if (left < right && top < bottom)
                x = left - g;
        }
    // With exactly one covering bracket of span 0, that bracket sits on this very staff and stands
    // in for the automatic brace. singleSpanZero holds the answer for the last bracket met, so it
    // is meaningful only while met is 1.
    if (met == 1 && singleSpanZero)
        return;
    // With either of the first two rows hidden, the brace is left out in print and shown in its
    // own palette colour otherwise.
    const bool hiddenRow = staff.m_staffHidden[0] != 0 || staff.m_staffHidden[1] != 0;
    if (hiddenRow)
    {
        if (gPrinting)
            return;
        gArtist->SetPaletteColour (HIDDEN_ROW_COLOUR);
    }
    // The brace ends at the bottom line of row 1, so on a staff of three rows the third stays
    // outside it.
    gArtist->DrawBrace (x, y0, staff.GetBottomLineY (1) + t, g);
    gArtist->SetPaletteColour (0);
}

// ---------------------------------------------------------------------------
// Names and markers.

// The group member's name or the instrument name of a shown staff.
void CLineDrawing::DrawStaffLabel (CTrack& track, int s)
{
    CLine& l = m_line;
    if (! l.IsStaffShown (s))
        return;
    const CStaff& staff = *l.GetStaff (s);
    // Inside a group whose name is showing, the member name replaces the instrument name and the
    // track's SHOW_NAME and SHOW_ABBR flags are not consulted.
    int group = -1;
    if (l.FindGroupName (s, group))
    {
        juce::String text = CTrackNames::GetShortName (track, false);
        // A member without a short name is numbered by its place in the group, counted from 1: in
        // a group whose topTrack is 4, staff 6 gets "3".
        if (text.isEmpty())
            text = juce::String (s - l.m_pScore->m_groupNames[static_cast<std::size_t> (group)].topTrack + 1);
        const int y = gChainView.topMargin + l.ToViewUnits (staff.m_staffY);
        CTrackNameLayout::DrawGroupMemberName (track, l.GetNameX (2), y, text, staff.GetHeight (-1));
        return;
    }
    // The first system follows the track's full-name flag, later ones its abbreviation flag, so
    // either can be shown without the other.
    const bool firstSystem = l.m_number == 0;
    const bool shows = firstSystem ? (track.m_flags & CTrack::SHOW_NAME) != 0 : (track.m_flags & CTrack::SHOW_ABBR) != 0;
    if (! shows)
        return;
    const int kind = firstSystem ? CTrackNameLayout::FULL_NAME : CTrackNameLayout::ABBREVIATION;
    const int leftLimit = l.GetLeft() - l.ToViewUnits (staff.m_bracketReach);
    CTrackNameLayout::DrawName (track, l.GetNameX (0), CTrackNameLayout::GetNameY (l, s), leftLimit, kind,
                                staff.GetHeight (-1));
}

// The solo or mute marker in its box over the staff.
void CLineDrawing::DrawSoloMute (CTrack& track, int s)
{
    // The first match wins: solo of the whole track, solo of some voice, mute of the whole track,
    // mute of some voice. A track that is both soloed and muted therefore shows only its solo
    // marker.
    juce::String text;
    int colour = SOLO_COLOUR;
    if (track.IsSolo (-1))
        text = "S";
    else if (AnyVoice (track, 0x02))
        text = "Sv";
    else
    {
        colour = MUTE_COLOUR;
        if (track.IsMute (-1))
            text = "M";
        else if (AnyVoice (track, 0x01))
            text = "Mv";
    }
    if (text.isEmpty())
        return;
    const CStaff& staff = *m_line.GetStaff (s);
    const int zoom = m_line.m_pScore->GetZoom();
    // A scale percent of 0 means unscaled, as 100 does; a point size of 24 leaves the value
    // unchanged. At 50 percent and point size 12 a value of 40 becomes 40 * 0.5 * 0.5 = 10.
    auto scaled = [&staff] (float v) {
        if (staff.m_scalePct != 0 && staff.m_scalePct != 100)
            v = v * static_cast<float> (staff.m_scalePct) / 100.0f;
        return v * static_cast<float> (staff.m_pointSize) / 24.0f;
    };
    const float c = std::max (1.0f, scaled (gPrinting ? 25.0f : static_cast<float> (zoom + 25) * 100.0f / 1600.0f));
    // The box is as high as the text font plus 4, times 4 in print or (zoom + 25) / 100 on screen,
    // so zoom 75 leaves it unchanged. Its bottom rests on the upper edge of the staff's bounds.
    float h = scaled (static_cast<float> (gTextFont.m_size + 4));
    h = gPrinting ? h * 4.0f : h * static_cast<float> (zoom + 25) / 100.0f;
    const CRect bounds = StaffBounds (staff);
    const CRect box { bounds.m_x, bounds.m_y - static_cast<int> (h), static_cast<int> (2.5f * c), static_cast<int> (h) };
    // The state and the font are saved separately and must be restored in reverse order, so that
    // the marker's colours and font don't reach the next staff.
    gArtist->SaveState();
    gArtist->SetPaletteColour (colour);
    gArtist->FillRect (box);
    gArtist->SetPaletteColour (MARKER_OUTLINE_COLOUR);
    gArtist->DrawRoundedRect (box, 3.0f, 1.0f);
    gArtist->PushFont();
    gArtist->SetFontInfo ({ gTextFont.m_id, SaturatedShort (staff.Scale (static_cast<float> (gTextFont.m_size), 0)),
                            gTextFont.m_style, 0 });
    gArtist->SetPaletteColour (0);
    gArtist->TextCentred (static_cast<float> (box.m_x + box.m_width / 2),
                          static_cast<float> (box.m_y + box.m_height) - staff.Scale (2.0f, 0), text);
    gArtist->PopFont();
    gArtist->RestoreState();
}

// The opening meter of a staff in the page view.
bool CLineDrawing::DrawStaffOpening (int s)
{
    CLine& l = m_line;
    CScore* score = l.m_pScore;
    if (score->IsLinearView())
    {
        // False tells Draw that no page-view opening was drawn, which also suppresses the joining
        // strokes.
        DrawLinearOpening (s);
        return false;
    }
    CStaff& staff = *l.GetStaff (s);
    const CBar* first = score->GetBar (l.m_firstBar);
    if ((staff.m_flagsB & CStaff::FLAGB_SHOW_METER) != 0 && first != nullptr)
    {
        const TMeter& meter = first->m_meter;
        const bool hollywood = (meter.m_flags2 & TMeter::FLAG2_IS_HOLLYWOOD) != 0;
        const int x = l.GetMeterX();
        // The measure's large-meter block places the meter and learns its middle.
        CBar& bar = *score->GetBar (l.m_firstBar);
        // The record starts with the middle already stored, so if no row reports a new one the
        // write-back below leaves the measure as it was.
        TBarMeter record { bar.m_hollywoodYOffset, bar.m_topGapOffset, bar.m_bottomGapOffset, bar.m_centerHPos };
        // An ordinary meter is drawn in every row. A large one on staff type 1 or 2 is drawn once,
        // in the row whose index equals the type: row 1 or row 2.
        for (int row = 0; row < staff.GetRowCount(); ++row)
            if (! hollywood || (staff.m_staffType != 1 && staff.m_staffType != 2) || row == staff.m_staffType)
                staff.DrawMeter (x, row, meter, &record);
        // GetHollywoodX reads this value when the joining strokes are placed, so it must be stored
        // before DrawHollywoodConnectors runs.
        bar.m_centerHPos = static_cast<std::int16_t> (record.middleX);
    }
    // True says only that the page view was handled; it is returned even when the staff shows no
    // meter.
    return true;
}

// ---------------------------------------------------------------------------
// Large meters.

// The shown staff whose scale percent is the largest (0 counts as 100).
int CLineDrawing::GetHollywoodReference() const
{
    // Only a strictly larger percent replaces the best, so the upper staff wins a tie. Percents
    // 75, 0 and 100 give index 1, because 0 counts as 100. The result is -1 when no staff is
    // shown, which callers must test before using it as an index.
    int best = -1;
    int bestPercent = 0;
    for (int i = 0; i < m_line.m_numStaves; ++i)
    {
        const CStaff* staff = m_line.GetStaff (i);
        if (staff == nullptr || ! m_line.IsStaffShown (i))
            continue;
        const int percent = staff->GetScale() == 0 ? 100 : staff->GetScale();
        if (best < 0 || percent > bestPercent)
        {
            best = i;
            bestPercent = percent;
        }
    }
    return best;
}

// Four times the measure's large-meter width, in the reference staff's scale.
float CLineDrawing::GetHollywoodWidth (const CBar& measure) const
{
    // Without a shown staff there is no scale to apply, so the width is 0.
    const int reference = GetHollywoodReference();
    if (reference < 0)
        return 0.0f;
    return m_line.GetStaff (reference)->ScaleToSixteenths (4 * measure.m_hollywoodWidth);
}

// The x offset of the measure's large meter plus its drawn middle.
float CLineDrawing::GetHollywoodX (const CBar& measure) const
{
    // Depends on m_centerHPos, which DrawStaffOpening refreshes each time it draws the meter in
    // the page view.
    return LargeMeterViewX (measure.m_hollywoodXOffset) + static_cast<float> (measure.m_centerHPos);
}

// The shown staves walked in order: each one that draws meters closes the
// gap that staves without them opened, when the gap is at least a staff high.
std::vector<THollywoodConnector> CLineDrawing::GetHollywoodConnectors (const CBar& measure, bool trailing)
{
    CLine& l = m_line;
    std::vector<THollywoodConnector> connectors;
    const float wid = GetHollywoodWidth (measure);
    // The position is cut to a whole number before a quarter of the width comes off: a position of
    // 210.6 and a width of 20 give 210 - 5 = 205.
    const int x = static_cast<int> (static_cast<float> (static_cast<int> (GetHollywoodX (measure))) - wid / 4.0f);
    const int width = static_cast<int> (wid);
    // lastFlagged is the latest shown staff that draws meters, gapStart the staff an open gap is
    // measured from, and lastShown the latest shown staff of either kind; -1 means none so far.
    int lastFlagged = -1;
    int gapStart = -1;
    int lastShown = -1;
    for (int i = 0; i < l.m_numStaves; ++i)
    {
        CStaff* staff = l.GetStaff (i);
        const CTrack* track = l.GetTrack (i);
        if (staff == nullptr || track == nullptr || ! l.IsStaffShown (i))
            continue;
        lastShown = i;
        if (! track->GetStaffFlag (CLineDrawing::STAFF_DRAWS_METERS))
        {
            // Only the first staff of a gap sets its start: the meter staff above it or, at the
            // top of the system, that first staff itself. With meters on staves 0 and 3 of five,
            // staff 1 sets gapStart to 0, staff 2 leaves it, and staff 3 closes the gap.
            if (gapStart < 0)
                gapStart = lastFlagged >= 0 ? lastFlagged : i;
            continue;
        }
        // Runs before this staff's meter ends are asked for, which happens here as the lower end
        // of a gap and later as the upper end of the next gap or of the trailing stroke.
        staff->SetMeterPosition (measure.m_meter);
        if (gapStart >= 0)
        {
            const CStaff& v = *l.GetStaff (gapStart);
            // The gap begins at the starting staff's top line when that staff hides its meter,
            // otherwise at the lower end of its meter.
            const int A = (v.m_flagsB & CStaff::FLAGB_HIDE_METER) != 0 ? v.GetTopLineY (0) : v.GetMeterEnd (true);
            const int B = staff->GetMeterEnd (false);
            if (B - A >= v.GetHeight (-1))
            {
                // The stroke keeps clear of the meters, by 1.5 widths above and one below. With A
                // = 100, B = 200 and a width of 20 it runs from 130 to 180.
                const int top = static_cast<int> (static_cast<float> (A) + 1.5f * wid);
                const int bottom = static_cast<int> (static_cast<float> (B) - wid);
                connectors.push_back ({ i, { x, top, width, bottom - top } });
            }
        }
        lastFlagged = i;
        gapStart = -1;
    }
    // Shown staves below the last meter have no staff to close their gap. When trailing is set,
    // one stroke runs from that meter's lower end to the bottom line of the last shown staff,
    // without insets, if that distance is at least the last staff's height.
    if (trailing && lastFlagged >= 0 && lastShown != lastFlagged)
    {
        const CStaff& u = *l.GetStaff (lastShown);
        const int A = u.GetBottomLineY (-1);
        const int B = l.GetStaff (lastFlagged)->GetMeterEnd (true);
        if (A - B >= u.GetHeight (-1))
            connectors.push_back ({ lastShown, { x, B, width, A - B } });
    }
    return connectors;
}

// Outlined in the meter's colour (voice colours shown), at least 2 wide.
void CLineDrawing::DrawHollywoodConnectors (CBar& measure)
{
    // Must come first: the stroke width below is read from the reference staff, which does not
    // exist when the index is -1.
    const int reference = GetHollywoodReference();
    if (reference < 0)
        return;
    gArtist->SaveState();
    // Colours 0 and 1 both give palette entry 0 and higher ones move down by one, so 3 selects
    // entry 2.
    const int colour = measure.m_meter.m_color < 2 ? 0 : measure.m_meter.m_color - 1;
    gArtist->SetPaletteColour (gChainView.showVoiceColors ? colour : 0);
    const float stroke = static_cast<float> (std::max (2, 4 * m_line.GetStaff (reference)->m_stemThickness));
    for (const THollywoodConnector& c : GetHollywoodConnectors (measure, true))
        gArtist->DrawRect (c.rect, stroke);
    gArtist->RestoreState();
}

// The clef and key of each row in force in the measure at the update area's
// left edge, then that measure's meter after the key.
void CLineDrawing::DrawLinearOpening (int s)
{
    CLine& l = m_line;
    CScore& score = *l.m_pScore;
    CStaff& staff = *l.GetStaff (s);
    // The range is cut to the measures the score really has, and an empty one ends the drawing
    // before a measure is looked up.
    const int end = std::min (l.m_firstBar + l.m_numBars, score.GetNumBars());
    int b = std::max (0, l.m_firstBar);
    if (b >= end)
        return;
    const int left = gUpdateRect.m_x;
    // Stops at the first measure whose right edge is not left of the update area, or at the
    // system's last one. With right edges 100, 250 and 400, a left of 260 picks the third measure
    // and a left of exactly 250 the second.
    while (b < end - 1 && score.GetBar (b)->GetRight() < left)
        ++b;
    CBar& bar = *score.GetBar (b);
    CTrkBar* trkBar = score.GetTrkBar (s, b);
    if (trkBar == nullptr)
        return;
    // The look-up gets the position inside the measure, so it can answer for the update area's
    // left edge and not just for the start of the measure.
    const int position = bar.XToPos (left, false);
    const int clefX = l.GetLeft() + static_cast<int> (staff.GetFontSize (0));
    const int keyX = l.GetKeyX();
    const int accidentalWidth = std::max (1, l.ToViewUnits (LINEAR_ACCIDENTAL_WIDTH));
    const bool hollywood = (bar.m_meter.m_flags2 & TMeter::FLAG2_IS_HOLLYWOOD) != 0;
    for (int row = 0; row < staff.GetRowCount(); ++row)
    {
        // These stand when no look-up is installed; otherwise the look-up may replace them through
        // its reference arguments.
        int clef = staff.m_clefs[row];
        int key = trkBar->m_keyAtStart;
        if (gSystemDrawLinks.getClefAndKey != nullptr)
            gSystemDrawLinks.getClefAndKey (*trkBar, position, row, clef, key);
        // DrawClef takes no clef argument, so the clef in force is put into the staff's row for
        // the call and the stored one is restored straight after. Leaving it changed would alter
        // the score by painting it.
        const int saved = staff.m_clefs[row];
        staff.m_clefs[row] = clef;
        staff.DrawClef (clefX, row);
        staff.m_clefs[row] = saved;
        if (trkBar->m_noKey == 0 && staff.m_staffHidden[row] == 0)
        {
            const int colour = score.m_settings.showVoiceColors ? staff.m_keySigColor : -1;
            staff.DrawKeySig (keyX, keyX, trkBar->m_keyAtStart, 0, clef, 0, 1, false, row, colour);
            gArtist->SetPaletteColour (0);
        }
        // The meter keeps an accidental's room after the key; flats, a
        // little narrower, 95 % of it each. The flats' share was truncated
        // to whole accidentals, which left no room at all: the last flat
        // touched the meter.
        const bool sharps = key > 7;
        // Keys 1 to 7 count flats and 8 to 14 sharps. Key 9 is two sharps, so k is 3; key 3 is
        // three flats, so k is 4 * 0.95 = 3.8 and, with an accidental width of 10, the meter
        // stands 38 after keyX. Key 0 leaves no room.
        const int count = std::clamp (sharps ? key - 7 : key, 0, 7);
        const double k = count == 0 ? 0.0 : (sharps ? count + 1.0 : (count + 1) * 0.95);
        // The row choice is the one DrawStaffOpening makes. No record is passed, so the measure's
        // stored middle stays untouched in the linear view.
        if (! hollywood || (staff.m_staffType != 1 && staff.m_staffType != 2) || row == staff.m_staffType)
            staff.DrawMeter (keyX + static_cast<int> (k * accidentalWidth), row, bar.m_meter, nullptr);
    }
}

namespace
{
    // The steel blue of the controller marks.
    const juce::Colour CONTROLLER_MARK_COLOUR (0xFF4682B4);
    // The grey of the curves of voices other than the current one.
    const juce::Colour OTHER_VOICE_COLOUR (0xFF808080);
    constexpr float CURVE_ALPHA = 0.3f;

    // Whether an item is a live MIDI data item of the shown controller.
    bool IsShownControllerItem (const CBarItem& item)
    {
        return CTrkBar::IsMidiDataItem (item) && ! item.IsMarkedDeleted() && item.MatchesController (gShownController);
    }

    // The y at x on the line through a and b.
    int CutAt (juce::Point<int> a, juce::Point<int> b, int x)
    {
        // Guards the division below when both points share an x.
        if (b.x == a.x)
            return b.y;
        // The product is taken in 64 bits because a point outside the system can lie many measures
        // away. For a = (0, 100), b = (200, 60) and x = 50 the result is 100 - 10 = 90.
        return a.y + static_cast<int> (static_cast<std::int64_t> (b.y - a.y) * (x - a.x) / (b.x - a.x));
    }
}

// The y of a controller value on a staff: 0 on the bottom line, the staff's
// height at 128.
int CLineDrawing::ControllerY (const CStaff& staff, int value) const
{
    // The first row is the scale for all values. On a height of 40 the value 64 lies 20 above the
    // bottom line and 127 lies 39 above it, so even the largest stays just under the top line.
    const int height = staff.GetHeight (0);
    return staff.GetBottomLineY (0) - std::clamp (value, 0, 127) * height / 128;
}

// The controller items of a voice in staff s's track-bars of the measures
// first .. last (inclusive), as points; x through each measure's beat
// chart. Marks the voices met.
std::vector<juce::Point<int>> CLineDrawing::ControllerPoints (int s, int voice, int first, int last,
                                                             bool (&present)[NUM_PLAYBACK_VOICES])
{
    std::vector<juce::Point<int>> points;
    CScore* score = m_line.m_pScore;
    const CStaff& staff = *m_line.GetStaff (s);
    for (int b = first; b <= last; ++b)
    {
        CBar* bar = score->GetBar (b);
        CTrkBar* trkBar = score->GetTrkBar (s, b);
        if (bar == nullptr || trkBar == nullptr || trkBar->GetItems() == nullptr)
            continue;
        for (CBarItem* item : trkBar->GetItems()->GetLiveRecords())
        {
            if (! IsShownControllerItem (*item))
                continue;
            // Voices outside the range count as the nearest valid one, which also keeps the index
            // into present in bounds. Every voice met is marked, not only the one asked for, so a
            // single call finds all voices of the range.
            const int v = std::clamp (item->GetVoice(), 0, NUM_PLAYBACK_VOICES - 1);
            present[v] = true;
            if (v == voice)
                points.push_back ({ bar->GetClockX (item->GetClock()), ControllerY (staff, item->GetValue()) });
        }
    }
    return points;
}

// The nearest item of the voice outside the system, searched from measure
// `from` by step (-1 backwards, +1 forwards), with its x counted on from the
// system's edge by the measures' widths; false when there is none.
bool CLineDrawing::FindOutsideControllerPoint (int s, int voice, int from, int step, juce::Point<int>& point)
{
    CScore* score = m_line.m_pScore;
    const CStaff& staff = *m_line.GetStaff (s);
    // Sums the widths of the measures passed without a match. Measures outside the system have x
    // values of their own line, so they can't be used here directly.
    int distance = 0;
    for (int b = from; b >= 0 && b < score->GetNumBars(); b += step)
    {
        CBar* bar = score->GetBar (b);
        CTrkBar* trkBar = score->GetTrkBar (s, b);
        if (bar == nullptr)
            return false;
        CBarItem* found = nullptr;
        // Searching backwards, each match replaces the one before and the measure's last item
        // remains; searching forwards, the first is kept. This gives the nearest item as long as
        // the list runs in clock order.
        if (trkBar != nullptr && trkBar->GetItems() != nullptr)
            for (CBarItem* item : trkBar->GetItems()->GetLiveRecords())
                if (IsShownControllerItem (*item) && item->GetVoice() == voice && (found == nullptr || step < 0))
                    found = item;
        if (found != nullptr)
        {
            const int x = bar->GetClockX (found->GetClock());
            point.y = ControllerY (staff, found->GetValue());
            // With the system's first measure starting at 100, one passed measure of 80 and an
            // item 30 before its own measure's right edge, x is 100 - 80 - 30 = -10. Going
            // forwards the same distances are added to the right edge of the last measure.
            if (step < 0)
                point.x = GetFirstBarLeft() - distance - (bar->GetRight() - x);
            else
                point.x = GetLastBarRight() + distance + (x - bar->GetLeft());
            return true;
        }
        distance += bar->GetWidth();
    }
    return false;
}

// The left edge of the system's first measure.
int CLineDrawing::GetFirstBarLeft() const
{
    // Falls back to the system's own edge when the score has no such measure, as GetLastBarRight
    // does on the right.
    const CBar* bar = m_line.m_pScore->GetBar (m_line.m_firstBar);
    return bar != nullptr ? bar->GetLeft() : m_line.GetLeft();
}

// The right edge of the system's last measure.
int CLineDrawing::GetLastBarRight() const
{
    const CBar* bar = m_line.m_pScore->GetBar (m_line.m_firstBar + m_line.m_numBars - 1);
    return bar != nullptr ? bar->GetRight() : m_line.GetRight();
}

// Per shown staff in the update region and per voice present: the marks of
// the controller's items, then the curve through them, carried on to the
// system's edges from the items before and after it and cut there.
void CLineDrawing::DrawControllerData()
{
    CScore* score = m_line.m_pScore;
    if (score == nullptr || gShownController == -1 || m_line.m_numBars <= 0)
        return;
    const int first = m_line.m_firstBar;
    // An inclusive index, cut to the score's measures, so the loops and searches below start from
    // measures that exist.
    const int last = std::min (first + m_line.m_numBars, score->GetNumBars()) - 1;
    const bool lastSystem = last == score->GetNumBars() - 1;
    const int left = GetFirstBarLeft();
    const int right = GetLastBarRight();
    const int currentVoice = score->GetContext().m_voice;
    gArtist->SaveGraphicsState();
    for (int s = 0; s < m_line.m_numStaves && s < score->GetNumTracks(); ++s)
    {
        if (! m_line.IsStaffShown (s))
            continue;
        const CStaff& staff = *m_line.GetStaff (s);
        juce::Rectangle<int> r;
        staff.GetBounds (r);
        // The size is raised to at least 1 so that a staff without height still has an area to
        // test.
        if (! CRect { r.getX(), r.getY(), std::max (1, r.getWidth()), std::max (1, r.getHeight()) }.Meets (gUpdateRect))
            continue;
        const int d = static_cast<int> (staff.GetFontSize (0) * 2.0f / 3.0f);
        // Only voice 0 starts as present, so its curve can pass through a system that holds none
        // of its items. Other voices need at least one item on this staff in the system.
        bool present[NUM_PLAYBACK_VOICES] = { true };
        for (int voice = 0; voice < NUM_PLAYBACK_VOICES; ++voice)
        {
            std::vector<juce::Point<int>> points = ControllerPoints (s, voice, first, last, present);
            if (! present[voice])
                continue;
            gArtist->SetColour (CONTROLLER_MARK_COLOUR);
            // The marks are drawn before any outside point is added, so only items of this system
            // get one. The diameter is two thirds of the font size, 16 for size 24.
            for (const auto& p : points)
                gArtist->FillEllipse (static_cast<float> (p.x - d / 2), static_cast<float> (p.y - d / 2),
                                      static_cast<float> (d), static_cast<float> (d));

            juce::Point<int> outside;
            // No item from before is needed when the curve already starts exactly on the left
            // edge.
            if ((points.empty() || points.front().x != left) && FindOutsideControllerPoint (s, voice, first - 1, -1, outside))
                points.insert (points.begin(), outside);
            // On the score's last system nothing can follow, so the last value is held level to
            // the right edge. On other systems without a later item the curve ends at its last
            // point.
            if (FindOutsideControllerPoint (s, voice, last + 1, 1, outside))
                points.push_back (outside);
            else if (lastSystem && ! points.empty())
                points.push_back ({ right, points.back().y });
            // A single point has its mark but gives no curve; the cuts below also rely on having
            // two points.
            if (points.size() < 2)
                continue;
            // Outside points are moved along their line onto the system's edges. With edges 100
            // and 300 and the points (0, 80) and (400, 40), the first becomes (100, 70) and the
            // second, cut on the already shortened line, (300, 50), the same as on the full line.
            if (points[0].x < left)
                points[0] = { left, CutAt (points[0], points[1], left) };
            const std::size_t n = points.size();
            if (points[n - 1].x > right)
                points[n - 1] = { right, CutAt (points[n - 2], points[n - 1], right) };

            juce::Path curve;
            curve.startNewSubPath (points[0].toFloat());
            for (std::size_t i = 1; i < n; ++i)
                curve.lineTo (points[i].toFloat());
            // Only the context's current voice takes its palette colour; the others share a light
            // grey.
            const juce::Colour colour = voice == currentVoice ? GetPaletteColour (gVoiceColors[voice])
                                                              : OTHER_VOICE_COLOUR.brighter (0.3f);
            gArtist->SetColour (colour.withAlpha (CURVE_ALPHA));
            gArtist->StrokePath (curve, 0, 1.0f, 0, 0);
        }
    }
    gArtist->RestoreGraphicsState();
}
