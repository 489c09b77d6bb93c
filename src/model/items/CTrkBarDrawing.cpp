/*
 * Draws the part of one measure that belongs to one track, in layers: the measure's own staff
 * lines, ossia staves, items, whole rests for empty rows and, on screen, translucent marks. Draw
 * works out the member flags first, and the other methods read them along with the globals
 * gCurStaff and gCurBar, so they depend on being called from Draw. Row marks link two of the
 * steps: they start set, DrawItems clears those of rows with content, and DrawWholeRests fills
 * what is left. Texts, expressions and graphics that meet the repaint area are queued in
 * gDeferredItems instead of being drawn on the spot.
 */
#include "model/items/CTrkBarDrawing.h"

#include "model/items/CBarItem.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/items/CurrentChain.h"
#include "model/items/ItemFieldOffsets.h"
#include "model/items/ItemTypes.h"
#include "model/items/TemplatePreview.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "prefs/PrefsColors.h"
#include "prefs/TEngraverSettings.h"
#include "render/CArtist.h"

#include <algorithm>
#include <cstring>

// Entries carry the addresses of an item and its track-bar, so both must stay alive until the list
// has been used or cleared. Drawing appends without clearing, so entries of successive track-bars
// pile up in drawing order.
std::vector<TDeferredItem> gDeferredItems;
// Drawing raises this but does not lower it, so one multirest that shows a range keeps it set
// until ResetTrackBarDrawGlobals.
bool gMultiRestShowsRange = false;
// Callbacks that are each tested for null before the call. A null one turns its feature off:
// without getSymbolGlyph, for example, repeat signs are not recognised and no longer suppress
// whole rests.
TTrackBarDrawLinks gTrackBarDrawLinks;

// Back to no deferred items, no links and the flag cleared.
void ResetTrackBarDrawGlobals()
{
    // The callbacks go too, so they have to be set again before the next drawing that needs them.
    gDeferredItems.clear();
    gMultiRestShowsRange = false;
    gTrackBarDrawLinks = TTrackBarDrawLinks {};
}

namespace
{
    // Music glyphs: the whole rest and the one- and two-bar repeat signs.
    constexpr std::uint16_t GLYPH_WHOLE_REST = 0xE4E3;
    constexpr int GLYPH_REPEAT_ONE_BAR = 0xE500;
    constexpr int GLYPH_REPEAT_TWO_BARS = 0xE501;
    // The track's staff flag that asks for whole rests in empty measures.
    constexpr int TRACK_DRAW_FILL_RESTS = 5;
    // The one-line drum staff.
    constexpr std::uint16_t ONE_LINE_MAP = 0x100;
    // The smallest scale an item is drawn at, percent.
    constexpr int MIN_ITEM_SCALE = 25;
    // Colours of the current-position marks.
    constexpr std::uint32_t CURRENT_STAFF_COLOUR = 0xFF4682B4;
    // The tint of the track-bars a recording is filling.
    constexpr std::uint32_t RECORDING_COLOUR = 0xFFDC143C;
    // A palette index for SetPaletteColour, unlike the two ARGB values above.
    constexpr int CURRENT_LINE_COLOUR = 1;

    // Whether the type is a note, raw note or rest.
    bool IsHeadType (TItemType type) { return type == TItemType::NOTE_OBJ || type == TItemType::RAWNOTE_OBJ || type == TItemType::REST_OBJ; }

    // Whether the item is drawn after every system when it meets the repaint area.
    bool IsDeferredType (TItemType type)
    {
        // The range test relies on the order of the enum: a type inserted between GRAPHIC_OBJ and
        // GR_WEDGE_OBJ becomes deferred as well.
        return type == TItemType::PAGETEXT_OBJ || type == TItemType::TEXT_OBJ || type == TItemType::EXPRESSION_OBJ
               || (type >= TItemType::GRAPHIC_OBJ && type <= TItemType::GR_WEDGE_OBJ) || type == TItemType::GRAPHICIMAGE_OBJ;
    }

    // The glyph of a symbol drawn as a music character; 0 otherwise.
    int SymbolGlyph (const CBarItem& item)
    {
        if (item.GetType() != TItemType::SYMBOL_OBJ || gTrackBarDrawLinks.getSymbolGlyph == nullptr)
            return 0;
        return gTrackBarDrawLinks.getSymbolGlyph (item);
    }

    // Whether two rectangles overlap.
    bool Overlaps (const juce::Rectangle<int>& r, const CRect& area)
    {
        // Touching edges do not count: a rectangle at x 0 with width 10 misses an area that starts
        // at x 10.
        return r.intersects (juce::Rectangle<int> (area.m_x, area.m_y, area.m_width, area.m_height));
    }
}

// Draws the track-bar (see the header), with it and its measure current.
void CTrkBarDrawing::Draw()
{
    CScore* score = m_trkBar.GetScore();
    CBar* bar = score != nullptr ? score->GetBar (m_trkBar.GetBarIndex()) : nullptr;
    // Covers a missing score too, since bar is then null.
    if (bar == nullptr)
        return;
    TScoreContext& context = score->GetContext();
    m_bShowHidden = score->m_settings.showInvisibles && ! gPrinting;
    m_bAllVoices = context.m_flags[TScoreContext::FLAG_ALL_VOICES] != 0;
    m_currentVoice = context.m_voice;
    // When this is false, DrawItems lets through just a few item types, and the whole rests are
    // off through fillWanted.
    m_bShown = ! bar->IsHidden() && bar->m_multiBarAmount == 0;
    const bool fillWanted = score->m_settings.filledRests && m_bShown;
    juce::Rectangle<int> bounds;
    m_trkBar.GetBounds (bounds);
    m_bOutside = ! Overlaps (bounds, gUpdateRect);

    // Cleared here and set again by DrawItem when it handles an expression.
    m_trkBar.m_expressionMark = 0;
    // Has to come before the first use of gCurStaff, which decides m_bFill just below.
    m_trkBar.LinkChain();
    const CTrack* track = score->GetTrack (m_trkBar.m_track);
    // A staff map with line map 0 leaves the measure without staff lines, so there is nothing to
    // centre a whole rest on.
    const bool mapShowsLines = m_trkBar.m_useStaffMap == 0 || m_trkBar.m_lineMap != 0;
    m_bFill = gCurStaff != nullptr && track != nullptr && mapShowsLines && fillWanted
              && track->GetStaffFlag (TRACK_DRAW_FILL_RESTS) && gCurStaff->IsVisible()
              && (gCurStaff->m_flagsA & CStaff::FLAGA_IN_VIEW) != 0;
    // The marks start from "empty" and items take them away. Just rows 0 to 3 can be marked, so
    // rows 4 to 7 get no automatic rest even though later code can index them.
    std::fill (std::begin (m_rowMarks), std::end (m_rowMarks), false);
    for (int row = 0; row < 4; ++row)
        m_rowMarks[row] = m_bFill;

    // Erases its area to the paper, so it must run before anything else is drawn in the measure.
    DrawStaffMap();
    std::memset (m_trkBar.m_voiceUsed, 0, sizeof (m_trkBar.m_voiceUsed));
    m_trkBar.m_linkedToPrevious = 0;
    gArtist->SetMusicFont (-1.0f, -1);
    DrawOssias();
    // One pass is enough when all voices are equal. Otherwise the other voices go first and the
    // current voice second, so that it lies on top of them.
    if (m_bAllVoices)
        DrawItems (-1, false);
    else
    {
        DrawItems (m_currentVoice, false);
        DrawItems (m_currentVoice, true);
    }
    // Queued without an overlap test, and after the items, so it follows this track-bar's other
    // deferred entries.
    if (m_trkBar.m_pEditItem != nullptr)
        gDeferredItems.push_back ({ m_trkBar.m_pEditItem, &m_trkBar, nullptr });
    // Has to follow the item passes, which clear the marks of occupied rows.
    if (m_bFill)
        DrawWholeRests();
    if (! gPrinting && ! gExportingImage && ! gPreviewMode)
        DrawMarks();
}

// The ossia staves of the track-bar; the one above joins the previous
// measure's end on the same system.
void CTrkBarDrawing::DrawOssias()
{
    const CBar* bar = gCurBar;
    const CStaff* staff = gCurStaff;
    if (bar == nullptr || staff == nullptr)
        return;
    if (m_trkBar.m_ossiaAbove != 0)
    {
        // With a system that starts at measure 5, measure 5 begins at its own left edge, while
        // measure 6 begins at the right edge of measure 5, which closes the gap between them.
        int x1 = bar->GetLeft();
        const CLine* line = bar->GetLine();
        if (line != nullptr && line->m_firstBar != bar->m_number)
            if (const CBar* previous = bar->GetScore()->GetBar (bar->m_number - 1))
                x1 = previous->GetRight();
        staff->DrawOssiaStaff (x1, bar->GetRight(), m_trkBar.m_ossiaAbove, true);
    }
    if (m_trkBar.m_ossiaBelow != 0)
        staff->DrawOssiaStaff (bar->GetLeft(), bar->GetRight(), m_trkBar.m_ossiaBelow, false);
}

// The items of one pass: every voice (voice -1), the voices other than the
// current one, or the current voice alone (onlyVoice).
void CTrkBarDrawing::DrawItems (int voice, bool onlyVoice)
{
    CItemArray* items = m_trkBar.GetItems();
    if (items == nullptr)
        return;
    CScore* score = m_trkBar.GetScore();
    const CScore* main = gMainScore != nullptr ? gMainScore : score;
    // Cue items are printed if the main score has no parent and its setting asks for them, or if
    // the score being drawn has a parent itself. The score stands in for the main one when
    // gMainScore is null.
    const bool printCues = (main->m_settings.printCueNotes && main->m_pParent == nullptr) || score->m_pParent != nullptr;
    for (CBarItem* item : items->GetLiveRecords())
    {
        const TItemType type = item->GetType();
        // Another test that depends on enum order: types between AFTERTOUCH_OBJ and DATA_LAST_OBJ
        // have nothing to draw here.
        if ((type >= TItemType::AFTERTOUCH_OBJ && type <= TItemType::DATA_LAST_OBJ) || type == TItemType::ITEMALTERED_OBJ || type == TItemType::LINEBREAK_OBJ)
            continue;
        if (type == TItemType::REST_OBJ && gCurBar->IsHidden())
            continue;
        if (gPrinting && ! printCues && item->IsCue())
            continue;
        item->LinkStaff();
        // With voice 1 and onlyVoice false, an item of voice 1 is skipped and one of voice 0 kept;
        // with onlyVoice true it is the reverse. The two passes therefore handle an item once
        // between them.
        if (voice >= 0 && (item->GetVoice() == voice) != onlyVoice)
            continue;
        const int row = std::clamp (item->GetStaff(), 0, CStaff::NUM_ROWS - 1);
        if (gCurStaff != nullptr && gCurStaff->IsRowHidden (row))
            continue;
        // Placed before the visibility tests, so the span of a hidden item counts as well. The
        // value is raised here but not reset.
        gCurBar->m_maxCrossBar = static_cast<std::int16_t> (std::max<int> (gCurBar->m_maxCrossBar, item->GetBarSpan()));
        // Also ahead of the visibility tests: a hidden note still counts as content and keeps the
        // automatic whole rest away from its row.
        if (m_bFill)
            ClearFillMarks (*item);
        if (type == TItemType::MULTIREST_OBJ && gTrackBarDrawLinks.showsRange != nullptr && gTrackBarDrawLinks.showsRange (*item))
            gMultiRestShowsRange = true;
        // Selection overrides hiding, so a selected hidden item stays on view.
        const bool shownItem = ! item->IsHidden() || m_bShowHidden || item->IsSelected();
        const bool inMeasure = m_bShown || type == TItemType::MULTIREST_OBJ || type == TItemType::PAGETEXT_OBJ || type == TItemType::KEYSIG_OBJ
                               || type == TItemType::TEMPO_OBJ || type == TItemType::TEXT_OBJ;
        if (! shownItem || ! inMeasure)
            continue;
        DrawItem (*item);
    }
}

// Draws one item at its scale and in the hidden colour of other voices, or
// defers a text, expression or graphic that meets the repaint area.
void CTrkBarDrawing::DrawItem (CBarItem& item)
{
    const TItemType type = item.GetType();
    const int row = std::clamp (item.GetStaff(), 0, CStaff::NUM_ROWS - 1);
    const float size = gCurStaff != nullptr ? gCurStaff->GetFontSize (row) * 3.0f : 24.0f;
    gArtist->SetMusicFont (size, 0);
    bool visible = gCurStaff == nullptr || (gCurStaff->m_flagsA & CStaff::FLAGA_IN_VIEW) != 0 || ! item.IsTrackItem();
    if (! visible && m_bOutside)
    {
        juce::Rectangle<int> bounds;
        item.GetBounds (bounds);
        visible = Overlaps (bounds, gUpdateRect);
    }
    // Recorded before the early return below, so notes and rests outside the view still mark their
    // voice as used.
    if (type == TItemType::REST_OBJ || type == TItemType::NOTE_OBJ)
        m_trkBar.m_voiceUsed[std::clamp (item.GetVoice(), 0, 7)] = 1;
    // Symbols of this kind are drawn even when the visibility test fails.
    const bool barType = type == TItemType::SYMBOL_OBJ && gTrackBarDrawLinks.isBarTypeSymbol != nullptr
                         && gTrackBarDrawLinks.isBarTypeSymbol (item);
    if (! visible && ! barType)
        return;
    const bool scaled = item.GetScale() != 0;
    if (scaled)
    {
        // Changes the item itself, not just this drawing: a scale of 10 is set to 25. A scale of 0
        // means unscaled and does not get here.
        if (item.GetScale() < MIN_ITEM_SCALE)
            item.SetScale (MIN_ITEM_SCALE);
        gArtist->SetFontHeightPercent (item.GetScale(), size);
    }
    // A global switch for the duration of item.Draw. It applies to items outside the current voice
    // when voices are shown separately, and to hidden items unless they are selected; printing
    // turns it off.
    gDrawHidden = ! gPrinting
                  && ((! m_bAllVoices && item.GetVoice() != m_currentVoice) || (item.IsHidden() && ! item.IsSelected()));
    bool drawNow = true;
    if (IsDeferredType (type))
    {
        if (type == TItemType::EXPRESSION_OBJ)
            m_trkBar.m_expressionMark = 1;
        juce::Rectangle<int> bounds;
        item.GetBounds (bounds);
        if (Overlaps (bounds, gUpdateRect))
        {
            gDeferredItems.push_back ({ &item, &m_trkBar, nullptr });
            drawNow = false;
        }
    }
    if (drawNow)
        item.Draw();
    // The switch and the colour are put back so that the next item does not inherit them.
    if (gDrawHidden)
    {
        gDrawHidden = false;
        gArtist->SetPaletteColour (0);
    }
    // Undoes the percentage height, so later glyphs do not come out at this item's scale.
    if (scaled && gCurStaff != nullptr)
        gArtist->SetMusicFont (gCurStaff->GetFontSize (0) * 3.0f, 0);
}

// A note, raw note or rest empties its row and a note its head parts' rows;
// a one- or two-bar repeat sign empties its row.
void CTrkBarDrawing::ClearFillMarks (const CBarItem& item)
{
    const TItemType type = item.GetType();
    const int row = std::clamp (item.GetStaff(), 0, 7);
    if (IsHeadType (type))
    {
        m_rowMarks[row] = false;
        if (type != TItemType::REST_OBJ)
        {
            // Head parts are read as raw bytes at fixed offsets from the item's address, so the
            // NoteField constants must match the record layout.
            const auto* bytes = reinterpret_cast<const std::uint8_t*> (&item);
            const int parts = bytes[NoteField::NUM_PARTS];
            for (int p = 0; p < parts; ++p)
            {
                const int offset = NoteField::PART_STAFF + p * NoteField::PART_SIZE;
                // Stops at the end of the record if the part count reaches further than the record
                // does.
                if (offset >= item.GetRecordSize())
                    break;
                // The staff sits in the top three bits, so the index is 0 to 7: a byte of 0x4A
                // gives row 2.
                m_rowMarks[bytes[offset] >> 5] = false;
            }
        }
    }
    const int glyph = SymbolGlyph (item);
    if (glyph == GLYPH_REPEAT_ONE_BAR || glyph == GLYPH_REPEAT_TWO_BARS)
        m_rowMarks[row] = false;
}

// Whether the track's previous track-bar holds a two-bar repeat sign on the row.
bool CTrkBarDrawing::FollowsTwoBarRepeat (int row) const
{
    CScore* score = m_trkBar.GetScore();
    if (m_trkBar.GetBarIndex() <= 0)
        return false;
    CTrkBar* previous = score->GetTrkBar (m_trkBar.m_track, m_trkBar.GetBarIndex() - 1);
    if (previous == nullptr || previous->GetItems() == nullptr)
        return false;
    // The sign in the previous measure accounts for this one too, so a whole rest here would
    // contradict it.
    for (CBarItem* item : previous->GetItems()->GetLiveRecords())
        if (SymbolGlyph (*item) == GLYPH_REPEAT_TWO_BARS && item->GetStaff() == row)
            return true;
    return false;
}

// A whole rest centred in each marked row of the track that is not hidden.
void CTrkBarDrawing::DrawWholeRests()
{
    CScore* score = m_trkBar.GetScore();
    const CTrack* track = score->GetTrack (m_trkBar.m_track);
    const CStaff* staff = gCurStaff;
    const CBar* bar = gCurBar;
    if (track == nullptr || staff == nullptr || bar == nullptr)
        return;
    const int rows = std::min (track->GetNumStaves(), 8);
    for (int i = 0; i < rows; ++i)
    {
        if (! m_rowMarks[i] || staff->IsRowHidden (i) || FollowsTwoBarRepeat (i))
            continue;
        float y = static_cast<float> (staff->PosToY (2, i, 0)) + staff->Scale (1.0f, 0) * 0.5f;
        if (track->m_trackType == CTrack::TYPE_DRUM && track->m_lineMap == ONE_LINE_MAP)
            y += staff->GetFontSize (i);
        gArtist->SetMusicFont (staff->GetFontSize (0) * 3.0f, 0);
        const int left = bar->GetLeft();
        const int right = bar->GetRight();
        const int width = gArtist->GetGlyphWidth (GLYPH_WHOLE_REST);
        // The glyph is centred by its width: with left 100, right 300 and width 20, it is placed
        // at x 190.
        gArtist->DrawGlyph (static_cast<float> (left + (right - left) / 2 - width / 2), y, GLYPH_WHOLE_REST);
    }
}

// The recording tint of a track-bar being recorded, the selection fill of
// selected rows, then the current position's line and staff fill (not while
// playing or dragging).
void CTrkBarDrawing::DrawMarks()
{
    CScore* score = m_trkBar.GetScore();
    const CStaff* staff = gCurStaff;
    if (staff == nullptr)
        return;
    if (gTrackBarDrawLinks.isBeingRecorded != nullptr
        && gTrackBarDrawLinks.isBeingRecorded (m_trkBar.m_track, m_trkBar.GetBarIndex()))
    {
        gArtist->SaveGraphicsState();
        gArtist->SetColour (juce::Colour (RECORDING_COLOUR).withAlpha (0.15f));
        // Staff types 0, 1 and 2 have 1, 2 and 3 rows; types from 3 up have one.
        const int rows = staff->m_staffType < 3 ? staff->m_staffType + 1 : 1;
        for (int row = 0; row < rows && row < 4; ++row)
        {
            juce::Rectangle<int> r;
            m_trkBar.GetStaffRect (r, row);
            gArtist->FillRect ({ r.getX(), r.getY(), r.getWidth(), r.getHeight() });
        }
        gArtist->RestoreGraphicsState();
    }
    if (m_trkBar.IsAnyStaffSelected())
    {
        gArtist->SaveGraphicsState();
        gArtist->SetPaletteColour (gSelectionColor, 0.25f);
        const int rows = staff->m_staffType < 3 ? staff->m_staffType + 1 : 1;
        for (int row = 0; row < rows && row < 4; ++row)
            if (m_trkBar.m_staffSelected[row] != 0)
            {
                juce::Rectangle<int> r;
                m_trkBar.GetStaffRect (r, row);
                gArtist->FillRect ({ r.getX(), r.getY(), r.getWidth(), r.getHeight() });
            }
        gArtist->RestoreGraphicsState();
    }
    const TScoreContext& context = score->GetContext();
    if (context.m_track == m_trkBar.m_track && context.m_measure == m_trkBar.GetBarIndex() && ! gDragging)
    {
        const int row = std::clamp (context.m_staff, 0, 3);
        // Playback suppresses just the position line; the staff fill further down is still drawn.
        if (! gPlaying)
        {
            const float x = static_cast<float> (gCurBar->PosToX (context.m_hPos));
            const float reach = 2.0f * staff->GetFontSize (0);
            gArtist->SetPaletteColour (CURRENT_LINE_COLOUR, 0.5f);
            gArtist->DrawVBar (x, static_cast<float> (staff->GetTopLineY (row)) - reach,
                               static_cast<float> (staff->GetBottomLineY (row)) + reach, score->ScoreToViewF (16.0f), 1);
        }
        // A selected row already has the selection fill, so the fainter tint is not laid over it.
        // With ALL_STAVES as the current staff, one selected row is enough to leave it out.
        const bool selected = context.m_staff == CTrkBar::ALL_STAVES ? m_trkBar.IsAnyStaffSelected()
                                                                      : m_trkBar.m_staffSelected[row] != 0;
        if (! selected)
        {
            juce::Rectangle<int> r;
            m_trkBar.GetStaffRect (r, row);
            gArtist->SaveGraphicsState();
            gArtist->SetColour (juce::Colour (CURRENT_STAFF_COLOUR).withAlpha (0.1f));
            gArtist->FillRect ({ r.getX(), r.getY(), r.getWidth(), r.getHeight() });
            gArtist->RestoreGraphicsState();
        }
    }
    // The position line sets its colour outside a saved graphics state, so the default is restored
    // by hand.
    gArtist->SetPaletteColour (0);
}

// The measure's own staff lines where a staff map is on: its area erased to
// the paper and drawn again with the map's lines, between the map's start
// and end offsets, with the clef at the end when the map asks for it.
void CTrkBarDrawing::DrawStaffMap()
{
    CBar* bar = gCurBar;
    const CStaff* staff = gCurStaff;
    CScore* score = m_trkBar.GetScore();
    if (m_trkBar.m_useStaffMap == 0 || bar == nullptr || staff == nullptr || score == nullptr)
        return;
    const int t = static_cast<int> (staff->Scale (static_cast<float> (gEngraver.barLineUnits), 0) / 16.0f);
    juce::Rectangle<int> area;
    m_trkBar.GetStaffRect (area, CTrkBar::ALL_STAVES);
    if (area.isEmpty())
        return;
    const int lineMap = m_trkBar.m_lineMap;
    const CTrkBar* next = bar->m_number + 1 < score->GetNumBars() ? m_trkBar.GetSibling (bar->m_number + 1) : nullptr;
    // True when this measure and the next both have maps without lines.
    const bool joinsNext = next != nullptr && next->m_useStaffMap != 0 && next->m_lineMap == 0 && lineMap == 0;
    // With area x 100, width 200 and t 3, the edge is 297, which spares the bar line; between two
    // blank measures it is 303, so the blank runs on across it.
    const int r = area.getX() + (joinsNext ? area.getWidth() + t : area.getWidth() - t);
    int left = area.getX();
    int right = r;
    // Offsets are percentages of a measure 1024 positions wide, and adding 49 rounds the division:
    // 33 becomes 33841 / 100 = 338. The limit r keeps the start inside the area.
    if (m_trkBar.m_mapStartOffset != 0)
        left = std::min (r, bar->PosToX ((m_trkBar.m_mapStartOffset * 1024 + 49) / 100));
    if (m_trkBar.m_mapEndOffset != 0)
    {
        // Counted back from the measure's end: an offset of 25 gives 1024 - 256 = 768. If the two
        // offsets cross, left is pulled back to right and the stretch becomes empty.
        right = bar->PosToX (1024 - (m_trkBar.m_mapEndOffset * 1024 + 49) / 100);
        left = std::min (left, right);
    }
    // Replaces the edge taken from the end offset, leaving room for the clef. It can fall left of
    // the start, hence the lower limit of 0 on the erased width.
    if (m_trkBar.m_clefAtEnd != 0)
        right = r - static_cast<int> (staff->Scale (400.0f, 0) / 16.0f);
    gArtist->EraseRect (CRect { left, area.getY(), std::max (0, right - left), area.getHeight() + t });
    // The line map is changed on a copy, so the shared staff keeps its own lines for other
    // measures.
    CStaff mapped (*staff);
    mapped.m_lineMap = static_cast<std::uint16_t> (lineMap);
    mapped.DrawLinesBetween (left, right);
    if (m_trkBar.m_clefAtEnd != 0)
    {
        gArtist->SetMusicFont (staff->GetZoomFontSize (score->GetZoom()) * 3.0f, 0);
        // The lines stop 400 units before r and the clef goes at 300, so it stands in the gap just
        // after them.
        mapped.DrawClef (r - static_cast<int> (staff->Scale (300.0f, 0) / 16.0f), 0);
    }
}
