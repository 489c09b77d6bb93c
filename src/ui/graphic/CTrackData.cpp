/*
 * Draws the grid of track-bars and turns presses, drags and releases on it into cursor moves,
 * selections and moved or pasted blocks. Horizontal places come from each measure's linear x and
 * width, vertical ones from adding up the tracks' list heights, and painting and hit tests share
 * these helpers. A press stores its point and rebuilds the block list; a drag then fills
 * m_dragRect, as a rubber band or as the shifted outline of the blocks; the release picks its
 * action from m_moving and from whether m_dragRect is empty. The modifier globals are set at the
 * press and again at the release, so the release acts on the keys held at that moment.
 */
#include "ui/graphic/CTrackData.h"

#include "commands/CurrentScore.h"
#include "commands/EditMenuDispatch.h"
#include "commands/TOpenScoreList.h"
#include "files/ScoreXmlFile.h"
#include "items/CData.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/items/ItemTypes.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "model/score/LinearLayout.h"
#include "notation/CRawNote.h"
#include "notation/DragState.h"
#include "render/CArtist.h"
#include "render/Palette.h"
#include "tasks/core/CClipboardWriter.h"
#include "tasks/core/CSelect.h"
#include "tasks/edit/CDeleteTask.h"
#include "tasks/edit/CMoveTask.h"
#include "tasks/edit/CPasteTask.h"
#include "ui/graphic/CTrackViewPort.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace
{
    // The first measure's left edge in the data area.
    constexpr int TD_FIRST_X = 2;
    constexpr float TD_BLOCK_CORNER = 4.0f;
    // The auto-scroll at the view's edges while dragging.
    constexpr int TD_SCROLL_BORDER = 3;
    constexpr int TD_SCROLL_SPEED = 50;
    // Milliseconds between the repeated drag events that keep the view scrolling while the pointer
    // rests at an edge.
    constexpr int TD_AUTO_REPEAT_MS = 100;

    // Whether the track view has anything to show or to act on.
    bool TdHasRows()
    {
        // The null test comes first because both counts are read through gScore. The paint and
        // mouse handlers ask this before they use gScore, and helpers such as PaintGrid,
        // DropBlocks and FinishClick rely on that and make no test of their own.
        return gScore != nullptr && gScore->GetNumTracks() > 0 && gScore->GetNumBars() > 0;
    }

    // The grid's colour.
    juce::Colour TdGridColour()
    {
        return juce::Colours::grey.darker (0.5f);
    }

    // The selection's fourteen range members, kept across a move.
    struct TdRange
    {
        std::array<std::int32_t, 14> values {};
    };

    // Copies the range members from m_firstPage to m_lastSlot (they lie in that order).
    TdRange TdSaveRange (const CSelect& select)
    {
        TdRange range;
        // The order here must match the list in TdRestoreRange, since a value is known only by its
        // index. The loop runs to the array's size, so both lists need as many pointers as the
        // array has values.
        const std::int32_t* first[] = { &select.m_firstPage, &select.m_firstTrack, &select.m_firstStaff,
                                        &select.m_firstLine, &select.m_firstBar, &select.m_firstClock,
                                        &select.m_firstSlot, &select.m_lastPage, &select.m_lastTrack,
                                        &select.m_lastStaff, &select.m_lastLine, &select.m_lastBar,
                                        &select.m_lastClock, &select.m_lastSlot };
        for (size_t i = 0; i < range.values.size(); ++i)
            range.values[i] = *first[i];
        return range;
    }

    // Puts the saved range members back.
    void TdRestoreRange (CSelect& select, const TdRange& range)
    {
        std::int32_t* first[] = { &select.m_firstPage, &select.m_firstTrack, &select.m_firstStaff,
                                  &select.m_firstLine, &select.m_firstBar, &select.m_firstClock,
                                  &select.m_firstSlot, &select.m_lastPage, &select.m_lastTrack,
                                  &select.m_lastStaff, &select.m_lastLine, &select.m_lastBar,
                                  &select.m_lastClock, &select.m_lastSlot };
        for (size_t i = 0; i < range.values.size(); ++i)
            *first[i] = range.values[i];
    }

    // Whether an item type is a note or chord, or MIDI data.
    bool TdIsNote (TItemType type)
    {
        return type == RAWNOTE_OBJ || type == NOTE_OBJ;
    }

    bool TdIsData (TItemType type)
    {
        // A range test on the enum's order, both ends included: a new type placed between these
        // two counts as data here and is drawn by its value.
        return static_cast<int> (type) >= static_cast<int> (AFTERTOUCH_OBJ)
            && static_cast<int> (type) <= static_cast<int> (DATA_LAST_OBJ);
    }

    // The modifier state the edit tasks read, from a mouse event.
    void TdSetModifiers (const juce::MouseEvent& event)
    {
        // These are globals, so what is set here stays until the next press or release.
        // DropBlocks, SelectInBand and FinishClick read them instead of the event.
        gShiftDown = event.mods.isShiftDown();
        gAltDown = event.mods.isAltDown();
        gCtrlDown = event.mods.isCtrlDown();
        gClickCount = event.getNumberOfClicks();
    }
}

// The play line is placed only during playback.
CTrackData::CTrackData()
{
    setName ("Track Data");
}

// Members only.
CTrackData::~CTrackData() = default;

// See the header.
int GetTotalTrackHeight()
{
    if (gScore == nullptr)
        return 0;
    // Rows are stacked without gaps, so heights of 40, 60 and 40 give 140, the same as RowTop for
    // a track number past the last.
    int sum = 0;
    for (int t = 0; t < gScore->GetNumTracks(); ++t)
        sum += gScore->GetTrack (t)->m_trackListHeight;
    return sum;
}

// The bar's linear x plus the clock's share of its linear length.
float CTrackData::ClockX (const CBar& bar, int clock)
{
    // Clocks inside the pickup gap are held at the measure's left edge. With a gap of 960, clock
    // 1200 counts as 240 played clocks; with no gap, x 100, width 200 and linear length 1920,
    // clock 960 lands at 200.
    const int played = std::max (0, clock - bar.GetPickupGap());
    return bar.m_linearX + static_cast<float> (played) * bar.m_linearWidth / static_cast<float> (bar.GetLinearLength());
}

// The rows above the track.
int CTrackData::RowTop (const CScore& score, int track)
{
    // With heights 40 and 60, track 2 starts at 100. A track number beyond the score stops at the
    // total height instead of reading past the last track.
    int top = 0;
    for (int t = 0; t < track && t < score.GetNumTracks(); ++t)
        top += score.GetTrack (t)->m_trackListHeight;
    return top;
}

// The first live item decides; the walk ends at the end item.
bool CTrackData::HasContent (CTrkBar& trkBar)
{
    CItemArray* items = trkBar.GetItems();
    if (items == nullptr)
        return false;
    // The loop returns in its first pass, so later items have no say. No live items at all falls
    // through to false.
    for (CBarItem* item : items->GetLiveRecords())
        return TdIsNote (item->m_type) || TdIsData (item->m_type);
    return false;
}

// The measure's column of the track's row.
juce::Rectangle<int> CTrackData::BlockArea (const CScore& score, int track, int bar)
{
    // The measure and track are used without a null test, so both indexes must lie inside the
    // score; the callers loop over its counts. The casts drop fractions: x 100.7 and width 50.6
    // become 100 and 50.
    const CBar* measure = const_cast<CScore&> (score).GetBar (bar);
    return { static_cast<int> (measure->m_linearX), RowTop (score, track), static_cast<int> (measure->m_linearWidth),
             const_cast<CScore&> (score).GetTrack (track)->m_trackListHeight };
}

// Rows from the top; a y on the edge between two rows belongs to the upper.
int CTrackData::TrackAtY (const CScore& score, int y)
{
    int top = 0;
    for (int t = 0; t < score.GetNumTracks(); ++t)
    {
        const int height = const_cast<CScore&> (score).GetTrack (t)->m_trackListHeight;
        // With heights 40 and 60, y 40 fits both rows and the first match returns track 0, while
        // 41 gives track 1. A y of 101 or a negative y matches no row and ends at -1.
        if (y >= top && y <= top + height)
            return t;
        top += height;
    }
    return -1;
}

// See the header.
void CTrackData::BuildBlockList()
{
    // Clearing before the test leaves an empty list when there is nothing to show. The rectangles
    // are a snapshot in content pixels: later changes of selection, zoom or row height show up at
    // the next call.
    m_blocks.clear();
    if (! TdHasRows())
        return;
    for (int t = 0; t < gScore->GetNumTracks(); ++t)
        for (int b = 0; b < gScore->GetNumBars(); ++b)
            if (const CTrkBar* trkBar = gScore->GetTrkBar (t, b); trkBar != nullptr && trkBar->IsAnyStaffSelected())
                m_blocks.push_back (BlockArea (*gScore, t, b));
}

// The start line, the beats of each measure counted from its nominal
// start, and its bar line.
void CTrackData::PaintGrid (juce::Graphics& g, int height)
{
    const juce::Colour colour = TdGridColour();
    g.setColour (colour);
    g.fillRect (TD_FIRST_X, 0, 1, height);
    // Without a view port the whole component counts as visible, so nothing inside it is skipped.
    const auto view = m_pViewPort != nullptr ? m_pViewPort->getViewArea() : getLocalBounds();
    for (int b = 0; b < gScore->GetNumBars(); ++b)
    {
        const CBar& bar = *gScore->GetBar (b);
        const float right = bar.m_linearX + bar.m_linearWidth;
        // Measures wholly left of the view are skipped, and the first one starting past its right
        // edge ends the loop. This relies on the linear x rising from measure to measure.
        if (right < static_cast<float> (view.getX() + TD_FIRST_X))
            continue;
        if (bar.m_linearX > static_cast<float> (view.getRight() + TD_FIRST_X))
            break;
        // At least 1, because a beat length of 0 would keep the clock loop below from advancing.
        const int beat = std::max (1, static_cast<int> (bar.m_meter.m_beatClocks));
        g.setColour (colour.withAlpha (0.5f));
        // Beats count from the nominal start, so a pickup keeps its place in the metre: with a gap
        // of 960 and beats of 480, clocks 0 and 480 are left out and 960 is drawn at the measure's
        // left edge.
        for (int clock = 0; clock < bar.GetLength(); clock += beat)
            if (clock >= bar.GetPickupGap())
                g.fillRect (static_cast<int> (ClockX (bar, clock)), 0, 1, height);
        g.setColour (colour);
        g.fillRect (static_cast<int> (right), 0, 1, height);
    }
}

// The grid, the rows' lines, the blocks, then the drag rectangle or the cursor.
void CTrackData::paint (juce::Graphics& g)
{
    if (! TdHasRows())
        return;
    CScore& score = *gScore;
    PaintGrid (g, getHeight());

    const auto view = m_pViewPort != nullptr ? m_pViewPort->getViewArea() : getLocalBounds();
    for (int t = 0; t < score.GetNumTracks(); ++t)
    {
        const int top = RowTop (score, t);
        const int height = score.GetTrack (t)->m_trackListHeight;
        g.setColour (TdGridColour().darker (0.75f));
        // The line takes the row's last pixel; PaintBlock ends its block above it.
        g.fillRect (TD_FIRST_X, top + height - 1, getWidth(), 1);
        for (int b = 0; b < score.GetNumBars(); ++b)
        {
            const CBar& bar = *score.GetBar (b);
            // The same visibility limits as in PaintGrid, so blocks and grid lines are left out
            // for the same measures.
            if (bar.m_linearX + bar.m_linearWidth < static_cast<float> (view.getX() + TD_FIRST_X))
                continue;
            if (bar.m_linearX > static_cast<float> (view.getRight() + TD_FIRST_X))
                break;
            PaintBlock (g, score, t, b);
        }
    }

    // Drawn after the blocks so that it lies over them. The return leaves the cursor line out
    // while a band or a moved outline is shown.
    if (! m_dragRect.isEmpty())
    {
        g.setColour (juce::Colours::white.withAlpha (0.3f));
        g.fillRect (m_dragRect);
        g.setColour (juce::Colours::white);
        g.drawRect (m_dragRect, 1);
        return;
    }
    // During playback the place is shown by the play line, a child component, so the cursor line
    // is left out.
    if (! gPlaying)
    {
        const TScoreContext& context = score.GetContext();
        if (const CBar* bar = score.GetBar (context.m_measure); bar != nullptr)
        {
            g.setColour (juce::Colours::red.withAlpha (0.5f));
            g.fillRect (static_cast<int> (ClockX (*bar, static_cast<int> (context.m_clock))), 0, 1, getHeight());
        }
    }
}

// The outline of a selected block, the filled block and its summaries.
void CTrackData::PaintBlock (juce::Graphics& g, CScore& score, int track, int bar)
{
    CTrkBar* trkBar = score.GetTrkBar (track, bar);
    if (trkBar == nullptr)
        return;
    CTrack& trk = *score.GetTrack (track);
    const CBar& measure = *score.GetBar (bar);
    const int top = RowTop (score, track);
    const int height = trk.m_trackListHeight;
    // The inset keeps the block off the grid: a row at 40 with height 40 gives a block from y 41
    // to 78, clear of the row line at 79, and it starts one pixel right of the measure's edge.
    const juce::Rectangle<float> block (measure.m_linearX + 1.0f, static_cast<float> (top + 1), measure.m_linearWidth - 1.0f,
                                        static_cast<float> (height - 3));

    // The outline comes before the content test, so a selected empty measure can still be seen.
    if (trkBar->IsAnyStaffSelected())
    {
        g.setColour (juce::Colours::white);
        g.drawRoundedRectangle (block, TD_BLOCK_CORNER, 2.0f);
    }
    if (! HasContent (*trkBar))
        return;

    const juce::Colour own = GetPaletteColour (trk.GetColor());
    const juce::Colour base = own.brighter (0.4f);
    const TScoreContext& context = score.GetContext();
    // The cursor's track-bar is filled with the plain track colour and the others with a gradient;
    // during playback no block is singled out.
    if (! gPlaying && context.m_track == track && context.m_measure == bar)
        g.setColour (own);
    else
        g.setGradientFill (juce::ColourGradient (base, 0.0f, static_cast<float> (top), base.darker (0.4f), 0.0f,
                                                 static_cast<float> (top + height), false));
    g.fillRoundedRectangle (block, TD_BLOCK_CORNER);

    const juce::Colour noteColour = base.contrasting (0.5f);
    const float bottom = static_cast<float> (top + height - 2);
    // Pitches and values share one scale over this span: in a row 68 high it is 64, so pitch 60
    // lies 60 * 64 / 128 = 30 pixels above the bottom.
    const float span = static_cast<float> (height - 4);
    // The same ratio ClockX uses, so a note's width matches the distance between its start and end
    // clocks.
    const float perClock = measure.m_linearWidth / static_cast<float> (measure.GetLinearLength());
    const bool allVoices = context.m_flags[TScoreContext::FLAG_ALL_VOICES] != 0;

    for (CBarItem* item : trkBar->GetItems()->GetLiveRecords())
    {
        if (TdIsNote (item->m_type))
        {
            // The cast rests on the type test just before it; another kind of item must not reach
            // this branch.
            auto* note = reinterpret_cast<CRawNote*> (item);
            g.setColour (noteColour);
            for (int p = 0; p < note->m_numParts; ++p)
            {
                const THeadPart* part = note->GetPart (p);
                const float x = ClockX (measure, item->m_clock);
                const float y = bottom - static_cast<float> (part->m_pitch) * span / 128.0f;
                // Each part takes its own pitch and length but the item's shared clock. At least
                // one pixel wide, so that a very short note still shows.
                g.fillRoundedRectangle (x, y, std::max (1.0f, static_cast<float> (part->m_clocks) * perClock), 2.0f, 8.0f);
            }
        }
        else if (TdIsData (item->m_type) && (allVoices || item->GetVoice() == context.m_voice))
        {
            g.setColour (noteColour.contrasting (0.75f));
            const float x = ClockX (measure, item->m_clock);
            const int value = item->GetValue();
            if (item->m_type == PITCHBEND_OBJ)
            {
                const float middle = bottom - span / 2.0f;
                // Bends are drawn from the middle of the span: a value equal to BEND_CENTRE
                // reaches the top, half of it a quarter of the span, and a negative value goes
                // below the middle. The min and max give the line its upper end first in both
                // cases.
                const float reach = static_cast<float> (value) * (span / 2.0f) / static_cast<float> (CData::BEND_CENTRE);
                g.drawVerticalLine (static_cast<int> (x), std::min (middle, middle - reach), std::max (middle, middle - reach));
            }
            else
            {
                g.drawVerticalLine (static_cast<int> (x), bottom - static_cast<float> (value) * span / 128.0f, bottom);
            }
        }
    }
}

// The play line beside the measure's clock, the measure scrolled into view.
void CTrackData::SetPlayPosition (int bar, int clock)
{
    if (bar != -1 && isShowing() && TdHasRows() && bar < gScore->GetNumBars())
    {
        if (m_pViewPort != nullptr)
            m_pViewPort->ScrollToBar (bar);
        const CBar& measure = *gScore->GetBar (bar);
        m_playLine.setBounds (static_cast<int> (ClockX (measure, clock)), 0, 1, getHeight());
        m_playLine.m_colour = 0xffff0000;
        // Added as a child once and afterwards moved about, so repeated calls during playback
        // don't add it again.
        if (m_playLine.getParentComponent() != this)
            addAndMakeVisible (m_playLine);
        m_playLine.setVisible (true);
        m_playLine.toFront (false);
        // A failed condition above, such as a hidden view or a measure past the end, takes the
        // line away. It is a member, so removing it from the component doesn't destroy it, and
        // HasPlayLine reads the parent to tell the two states apart.
        m_playLine.repaint();
    }
    else if (m_playLine.getParentComponent() == this)
    {
        removeChildComponent (&m_playLine);
    }
}

// The graphic editor's readout follows the pointer over the blocks.
void CTrackData::mouseMove (const juce::MouseEvent& event)
{
    if (TdHasRows() && m_pointerMoved)
        m_pointerMoved (event);
}

// The owner's touch tracking, when it has one.
bool CTrackData::TakenByGesture (const juce::MouseEvent& event, TGesturePhase phase)
{
    // With no callback set the answer is false and the event is handled as a plain mouse event.
    return m_gesture && m_gesture (event, phase);
}

// Handed to the view port.
void CTrackData::GestureMagnify (const juce::MouseEvent&, float scale, bool horizontal)
{
    if (m_pViewPort != nullptr)
        m_pViewPort->Pinch (scale, horizontal);
}

// Handed to the view port.
void CTrackData::GesturePan (const juce::MouseEvent&, float dx, float dy)
{
    if (m_pViewPort != nullptr)
        m_pViewPort->Swipe (dx, dy);
}

// See the header.
void CTrackData::mouseDown (const juce::MouseEvent& event)
{
    // The gesture tracker is asked last, so it hears nothing of a press made without rows or while
    // a score is written. A press it takes leaves the block list and the press point as they were.
    if (! TdHasRows() || gWritingScore || TakenByGesture (event, TGesturePhase::down))
        return;
    CScore& score = *gScore;
    // Rebuilt before this press changes the selection; these are the blocks a following drag
    // carries.
    BuildBlockList();
    TdSetModifiers (event);
    m_pressPos = event.getPosition();
    m_moving = false;
    // Emptied so that a release without a drag is recognised as a click.
    m_dragRect = {};

    const int zoom = m_pViewPort != nullptr ? m_pViewPort->GetHorizontalZoom() : CTrackViewPort::DEFAULT_ZOOM;
    const TLinearPos pos = LinearXToPosition (event.x, static_cast<float> (zoom));
    const int track = TrackAtY (score, event.y);
    if (track >= 0)
    {
        // The cursor goes to the pressed track-bar first. The selection tests below and the choice
        // in mouseDrag read the cursor's context, not the pointer.
        MoveCursor (false, track, pos.bar, -1);
        score.SetCurClock (pos.bar, pos.barClock);
        // A menu press moves the cursor but returns before the selection is changed; mouseDrag and
        // mouseUp also pass over it.
        if (event.mods.isPopupMenu())
        {
            if (m_trackBarMenu)
                m_trackBarMenu (track, pos.bar);
            return;
        }
        // A Shift double click extends the region at the release instead.
        if (event.getNumberOfClicks() == 2 && ! gPlaying && ! event.mods.isShiftDown())
        {
            CSelect& select = CSelect::Of (score);
            select.SelectRange (-1, -1, false);
            // The track-bar is marked before the test further down, which then finds it selected
            // and doesn't clear the selection again.
            if (CTrkBar* trkBar = score.GetTrkBar (track, pos.bar); trkBar != nullptr)
                trkBar->SetStaffSelected (CTrkBar::ALL_STAVES, 1);
            select.m_anchor = score.GetContext();
        }
        RepaintEditViews();
        repaint();
    }

    if (gPlaying)
        return;
    const TScoreContext& context = score.GetContext();
    // A press on a selected block keeps the selection, because a drag may be about to carry it;
    // FinishClick clears it if only a click follows. A press below the last row tests the cursor's
    // old place.
    if (const CTrkBar* current = score.GetTrkBar (context.m_track, context.m_measure);
        current != nullptr && current->IsAnyStaffSelected())
        return;
    if (! event.mods.isCtrlDown() && ! event.mods.isShiftDown())
        DeselectAll();
    repaint();
}

// See the header.
void CTrackData::mouseDrag (const juce::MouseEvent& event)
{
    if (! TdHasRows() || gPlaying || gWritingScore || event.mods.isPopupMenu()
        || TakenByGesture (event, TGesturePhase::drag))
        return;
    CScore& score = *gScore;
    const TScoreContext& context = score.GetContext();
    const CTrkBar* current = score.GetTrkBar (context.m_track, context.m_measure);
    // Taken from the cursor, which the press placed. Where the press fell, not where the pointer
    // is now, decides between carrying blocks and drawing a band.
    const bool onSelected = current != nullptr && current->IsAnyStaffSelected();

    if (m_moving)
    {
        m_dragRect = MovedBlocks (event.getPosition());
        AutoScroll (event);
    }
    else if (! onSelected)
    {
        AutoScroll (event);
        // The corners are sorted so that the band works in every direction: pressed at (100, 80)
        // and dragged to (40, 120), it spans x 40 to 100 and y 80 to 120. The next line stops it
        // at the component's bottom.
        auto band = juce::Rectangle<int>::leftTopRightBottom (std::min (m_pressPos.x, event.x), std::min (m_pressPos.y, event.y),
                                                              std::max (m_pressPos.x, event.x), std::max (m_pressPos.y, event.y));
        m_dragRect = band.withBottom (std::min (band.getBottom(), getHeight()));
    }
    else
    {
        // A marked block the selection no longer counts (nothing selected):
        // there is nothing to carry. A part's blocks do not lift: its
        // measures are copies of the main score's, moved there only.
        if (CSelect::Of (score).m_numSelected == 0 || m_blocks.empty() || score.IsPartScore())
            return;
        // Done once, as m_moving sends later drags to the first branch. The clipboard must be
        // filled now, since a release with Ctrl pastes from it.
        CopySelectionToClipboard();
        m_dragRect = MovedBlocks (event.getPosition());
        m_moving = true;
    }
    repaint();
}

// See the header.
void CTrackData::mouseUp (const juce::MouseEvent& event)
{
    if (! TdHasRows() || event.mods.isPopupMenu() || gPlaying || gWritingScore)
        return;
    TdSetModifiers (event);
    if (m_moving)
    {
        DropBlocks();
    }
    else if (m_dragRect.isEmpty())
    {
        // The tracker is told of the release but its answer isn't used. The callback runs the
        // owner's code, so the playback flag is read again before the click is finished.
        TakenByGesture (event, TGesturePhase::up);
        if (! gPlaying)
            FinishClick();
    }
    else
    {
        SelectInBand();
    }
}

// The selected blocks' outline moved with the pointer.
juce::Rectangle<int> CTrackData::MovedBlocks (juce::Point<int> pointer) const
{
    juce::Rectangle<int> box;
    // The blocks themselves stay put, so each drag counts its offset from the press and nothing
    // adds up. Blocks at (100, 0) sized 50 by 40 and (150, 40) sized 50 by 60 give a box 100 by
    // 100 at (100, 0); a pointer moved by (50, 40) puts it at (150, 40).
    for (const auto& block : m_blocks)
        box = box.isEmpty() ? block : box.getUnion (block);
    return box + (pointer - m_pressPos);
}

// The first track-bar the outline meets takes the selection: moved, or
// with Ctrl a copy pasted from the clipboard filled at the drag's start.
void CTrackData::DropBlocks()
{
    CScore& score = *gScore;
    CSelect& select = CSelect::Of (score);
    const TdRange range = TdSaveRange (select);
    const auto view = m_pViewPort != nullptr ? m_pViewPort->getViewArea() : getLocalBounds();
    int targetTrack = -1;
    int targetBar = -1;
    // Upper rows are tried first, then measures from the left. An outline over x 100 to 200
    // dragged 10 to the right still meets its own column, so the target measure is unchanged until
    // the outline has left that column. The break ends the inner loop and the track test ends the
    // outer one.
    for (int t = 0; t < score.GetNumTracks() && targetTrack < 0; ++t)
        for (int b = 0; b < score.GetNumBars(); ++b)
        {
            const auto area = BlockArea (score, t, b);
            if (area.getRight() < view.getX() || area.getX() > view.getRight())
                continue;
            if (area.intersects (m_dragRect))
            {
                targetTrack = t;
                targetBar = b;
                break;
            }
        }

    // Cleared before the command runs, so the drag is over whether or not a target was found.
    m_dragRect = {};
    m_moving = false;
    if (targetTrack >= 0)
    {
        // Neither command below is handed a place, so the cursor must stand at the target before
        // they start.
        score.SetCurPosition (targetTrack, 0, targetBar, 0);
        if (gCtrlDown)
        {
            DoEditCommand (gOpenScores, CPasteTask::CMD_PASTE, 0);
        }
        else
        {
            auto* task = new CMoveTask;
            task->CommandTask (&score, "Move Measures", CDeleteTask::CMD_CUT, 0);
            score.DoTask (task);
        }
    }
    // Put back before the count and the repaints, which then see the saved range and not what the
    // edit left in it.
    TdRestoreRange (select, range);
    select.CountItems();
    RepaintEditViews();
    repaint();
}

// Every shown block with music in the band selected whole.
void CTrackData::SelectInBand()
{
    CScore& score = *gScore;
    CSelect& select = CSelect::Of (score);
    // Without Ctrl or Shift the band replaces the old selection; with either it adds to it.
    if (! gCtrlDown && ! gShiftDown)
    {
        select.DeselectItems();
        m_blocks.clear();
    }
    const auto view = m_pViewPort != nullptr ? m_pViewPort->getViewArea() : getLocalBounds();
    for (int t = 0; t < score.GetNumTracks(); ++t)
        for (int b = 0; b < score.GetNumBars(); ++b)
        {
            const auto area = BlockArea (score, t, b);
            if (area.getRight() < view.getX() || area.getX() > view.getRight() || ! area.intersects (m_dragRect))
                continue;
            // A band passes over measures without content, though a double click can select them.
            if (CTrkBar* trkBar = score.GetTrkBar (t, b); trkBar != nullptr && HasContent (*trkBar))
                select.SelectTrkBar (t, CSelect::ALL_STAVES, b);
        }
    select.CountItems();
    // Emptied after the loop, because the loop tests every block against it.
    m_dragRect = {};
    RepaintEditViews();
    repaint();
}

// A click deselects; a Shift double click extends the bar region to here.
void CTrackData::FinishClick()
{
    CScore& score = *gScore;
    CSelect& select = CSelect::Of (score);
    // This also clears a selection that the press kept for a possible drag. A double click without
    // Shift matches neither branch, so the track-bar marked at the press stays selected.
    if (gClickCount <= 1 && ! gCtrlDown && ! gShiftDown)
    {
        select.DeselectItems();
    }
    else if (gClickCount == 2 && gShiftDown)
    {
        // The region is the track view's own, so no page anchor is asked for.
        const TScoreContext& context = score.GetContext();
        select.SelectRange (context.m_track, context.m_measure, true);
    }
    select.CountItems();
    RepaintEditViews();
    repaint();
}

// The view port scrolls near its edges, repeated while the button is held.
void CTrackData::AutoScroll (const juce::MouseEvent& event)
{
    if (m_pViewPort == nullptr)
        return;
    // The event is in this component's coordinates, while the edge test needs those of the view
    // port.
    const auto inPort = m_pViewPort->getLocalPoint (this, event.getPosition());
    m_pViewPort->autoScroll (inPort.x, inPort.y, TD_SCROLL_BORDER, TD_SCROLL_SPEED);
    // JUCE then sends further drag events while the button is held and the pointer rests, so
    // mouseDrag runs again and keeps scrolling.
    beginDragAutoRepeat (TD_AUTO_REPEAT_MS);
}
