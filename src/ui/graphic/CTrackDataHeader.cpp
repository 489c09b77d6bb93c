/*
 * Paints the strip above the measures, with its ruler, loop band, cursor and optional rows, and
 * handles the mouse on it, including the tempo fit that lets a dragged hit point play at its film
 * time. Painting also fills the hit lists: PaintRuler stores the measure starts that DragLoop
 * searches, and PaintRows the boxes and handles that presses and double clicks look up, so these
 * follow the last paint. A press picks one kind of drag in shared globals, and the later drag and
 * release act on it. Places are kept in content coordinates, so the mouse code takes the origin
 * off first. FollowView runs at the start of painting and of each mouse handler, before origin and
 * zoom are read.
 */
#include "ui/graphic/CTrackDataHeader.h"

#include "commands/CTapeDeck.h"
#include "commands/CurrentScore.h"
#include "commands/TBarMarker.h"
#include "items/CHitPoint.h"
#include "items/CTempo.h"
#include "model/items/CItemArray.h"
#include "model/items/ItemTypes.h"
#include "model/score/BarEditLinks.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "model/score/CScoreTask.h"
#include "notation/DragState.h"
#include "prefs/TPrefs.h"
#include "render/CArtist.h"
#include "render/CArtistScope.h"
#include "render/Cursors.h"
#include "render/MusicGlyphs.h"
#include "tasks/core/CSelect.h"
#include "tasks/edit/EditHitPoint.h"
#include "ui/graphic/CGraphicInfo.h"
#include "ui/palettes/ToolMenus.h"

#include <algorithm>
#include <cstring>
#include <set>

// The five row switches, in the order PaintRows stacks the rows. They are global, so they apply to
// every header, and GetRowsHeight counts them.
bool gShowMarkers = false;
bool gShowTempoMarkings = false;
bool gShowTimeSignatures = false;
bool gShowKeySignatures = false;
bool gShowRepeats = false;
TLinearPosition gLinearPosition;
bool gLoopMove = false;
// The measure from which the next step of a loop move is counted; DragLoop advances it with the
// pointer.
int gLoopReferenceBar = 0;
std::vector<TArrangeEntry> gHeaderMarkers;
// Each entry points at a tempo mark inside a measure's items, so the list is good only as long as
// those items stay in place; PaintRows fills it afresh.
std::vector<THeaderTempoMark> gHeaderTempoMarks;
// The index is the measure number, so every measure needs an entry, even one out of sight.
std::vector<int> gHeaderBarStarts;
TMarkerDrag gMarkerDrag;

namespace
{
    constexpr int TDH_FIRST_X = 2;
    constexpr int TDH_MENU_DELETE = 1;
    const juce::Colour TDH_STEEL_BLUE { 0xff4682b4 };

    // The live tempo marks of a measure, in item order.
    std::vector<CTempo*> TdhTempoMarks (CBar& bar)
    {
        // These are pointers to the score's own items, so a write through them changes the score.
        // A measure without an item array gives an empty list.
        std::vector<CTempo*> marks;
        if (CItemArray* items = bar.GetItems(); items != nullptr)
            for (CBarItem* item : items->GetLiveRecords())
                if (item->m_type == TEMPO_OBJ)
                    marks.push_back (reinterpret_cast<CTempo*> (item));
        return marks;
    }

    // Whether the drop position plays at or past the film time (lowering) or at or before it.
    bool TdhReached (double played, double filmTime, bool lowering)
    {
        // For a film time of 10 seconds, lowering stops at 10.1 but not at 9.8, and raising stops
        // at 9.9 but not at 10.2. An exact match counts both ways.
        return lowering ? played >= filmTime : played <= filmTime;
    }
}

// See the header.
std::vector<TArrangeEntry> CollectArrangeEntries (int bar)
{
    std::vector<TArrangeEntry> entries;
    if (gScore == nullptr || bar < 0 || bar >= gScore->GetNumBars())
        return entries;
    std::vector<TBarMarker> markers;
    BuildBarMarkers (markers, bar);
    for (const TBarMarker& marker : markers)
    {
        // Copies the marker's data and leaves the box unset; PaintRows fills it in when it places
        // the entry.
        TArrangeEntry entry;
        entry.text = marker.text;
        entry.kind = marker.kind;
        entry.bar = bar;
        entry.clock = marker.clock;
        entry.hitPoint = marker.hitPoint;
        entry.filmTime = marker.hitTime;
        entries.push_back (entry);
    }
    return entries;
}

// See the header.
void ResetTrackHeaderGlobals()
{
    gShowMarkers = gShowTempoMarkings = gShowTimeSignatures = gShowKeySignatures = gShowRepeats = false;
    gLinearPosition = {};
    gLoopMove = false;
    gLoopReferenceBar = 0;
    gHeaderMarkers.clear();
    // This also drops the pointers to tempo marks, which must not outlast the items they point at.
    gHeaderTempoMarks.clear();
    gHeaderBarStarts.clear();
    gMarkerDrag = {};
}

// See the header.
CTrackDataHeader::CTrackDataHeader (bool trackView) : m_trackView (trackView)
{
    setName (trackView ? "Track Data Header" : "Graphic Data Header");
}

// See the header.
void CTrackDataHeader::SetAllRows (bool show)
{
    gShowMarkers = gShowTempoMarkings = gShowTimeSignatures = gShowKeySignatures = gShowRepeats = show;
}

// See the header.
int CTrackDataHeader::GetRowsHeight()
{
    // Must agree with the stacking in PaintRows: with two switches on, both come to two row
    // heights below the ruler.
    const int rows = (gShowMarkers ? 1 : 0) + (gShowTempoMarkings ? 1 : 0) + (gShowTimeSignatures ? 1 : 0)
                     + (gShowKeySignatures ? 1 : 0) + (gShowRepeats ? 1 : 0);
    return ROW_HEIGHT * rows;
}

// Whole numbers without decimals, else two.
juce::String CTrackDataHeader::TempoText (int hundredths)
{
    // 12000 gives "120" and 9650 gives "96.50".
    if (hundredths % 100 == 0)
        return juce::String (hundredths / 100);
    return juce::String (hundredths / 100.0, 2);
}

// See the header.
bool CTrackDataHeader::BarInLoop (int bar, const TLoopRange& loop)
{
    // A loop from measure 2 clock 0 to measure 5 clock 0 holds 2, 3 and 4; with an end clock of
    // 240 it also holds 5. With a start clock of 480, measure 2 is left out, because it is not in
    // the loop from its start.
    const bool afterStart = bar > loop.m_startBar || (bar == loop.m_startBar && loop.m_startClock == 0);
    const bool beforeEnd = bar < loop.m_endBar || (bar == loop.m_endBar && loop.m_endClock > 0);
    return afterStart && beforeEnd;
}

// See the header.
juce::Rectangle<int> CTrackDataHeader::MarkerBox (const CBar& bar, int clock, int textWidth)
{
    const int width = textWidth + 6;
    const int barX = static_cast<int> (bar.m_linearX);
    int x = barX;
    // Tested before the scaling, since BAR_END is a marker value and not a clock to scale. With x
    // 100, measure width 200 and text 34 wide, the box is 40 wide and starts at 100 + 200 - 40 - 3
    // = 257.
    if (clock == TArrangeEntry::BAR_END)
        x = barX + static_cast<int> (bar.m_linearWidth) - width - 3;
    else if (clock != 0)
        x = barX + static_cast<int> (static_cast<float> (std::max (0, clock - bar.GetPickupGap())) * bar.m_linearWidth
                                     / static_cast<float> (bar.GetLinearLength()));
    return { x, RULER_HEIGHT + 2, width, 18 };
}

// The previous hit point gives the first measure whose tempo marks may
// change; without marks there a new hidden mark carries the tempo in force.
// The marks are then stepped by hundredths, pass after pass, until the
// drop plays at the film time. With one mark the walk's result is found by
// halving the range instead: the drop's time falls as the tempo rises, so
// the first tempo the walk would stop at is the same, found with a few
// timing recalculations instead of thousands.
void CTrackDataHeader::FitTempo (CScore& score, CScoreTask& task, double filmTime, int dropBar, int dropClock)
{
    if (filmTime <= 0.0 || dropBar < 0 || dropBar >= score.GetNumBars())
        return;
    // Where the drop plays with the tempos as they are; compared with the film time it later gives
    // the direction of the change.
    double played = score.GetClockTime (dropBar, dropClock);

    int firstBar = 0;
    int firstClock = 0;
    double previousTime = -1.0;
    // The hit points are read from the main score, even when the score passed in is a part.
    CScore& main = *score.GetMainScore();
    for (int n = 0; n < main.GetNumHitPoints(); ++n)
    {
        const std::vector<std::uint8_t> record = main.GetHitPoint (n);
        // A record shorter than the structure is passed over, because the copy below reads the
        // structure's full size.
        if (record.size() < sizeof (CHitPoint))
            continue;
        CHitPoint point;
        std::memcpy (static_cast<void*> (&point), record.data(), sizeof (CHitPoint));
        // Looks for a hit point before the drop, leaving out the dragged one, which is known by
        // its film time. The last match in the list wins, which is the nearest earlier one when
        // the list is in time order.
        if (point.m_videoPosition < played && ! juce::approximatelyEqual (point.m_videoPosition, filmTime))
            previousTime = point.m_videoPosition;
    }
    if (previousTime >= 0.0)
    {
        // Works on a copy of the context, so turning the time into a measure and clock doesn't
        // move the score's cursor. The measure is held at or before the drop, which leaves the
        // range below at least one measure. Without an earlier hit point the range starts at the
        // score's beginning.
        TScoreContext scratch = score.GetContext();
        score.SetPlayPos (previousTime, scratch);
        firstBar = std::clamp (static_cast<int> (scratch.m_measure), 0, dropBar);
        firstClock = std::max (0, static_cast<int> (scratch.m_clock));
    }

    // Each mark as its measure and its place among that measure's marks:
    // a save may copy the measure's items, so the mark is fetched again.
    std::vector<std::pair<int, int>> marks;
    auto collect = [&] {
        marks.clear();
        // Takes the marks from the start place up to, but not including, the drop: a mark at the
        // drop's own clock can't change when the drop is reached.
        for (int b = firstBar; b <= dropBar; ++b)
        {
            const auto inBar = TdhTempoMarks (*score.GetBar (b));
            for (int i = 0; i < static_cast<int> (inBar.size()); ++i)
                if ((b != firstBar || inBar[static_cast<std::size_t> (i)]->m_clock >= firstClock)
                    && (b != dropBar || inBar[static_cast<std::size_t> (i)]->m_clock < dropClock))
                    marks.emplace_back (b, i);
        }
    };
    auto markAt = [&] (std::size_t n) {
        return TdhTempoMarks (*score.GetBar (marks[n].first))[static_cast<std::size_t> (marks[n].second)];
    };
    collect();

    if (marks.empty())
    {
        // The tempo in force at the previous marker: the last mark at or
        // before it, else the first measure's.
        int value = score.GetBar (0)->GetQuarterTempo();
        int noteHead = 0;
        bool dotted = false;
        bool found = false;
        // Walks back from the start measure, taking each measure's marks from last to first. In
        // the start measure itself, marks after the start clock are passed over, as they aren't in
        // force there yet.
        for (int b = firstBar; b >= 0 && ! found; --b)
        {
            const auto inBar = TdhTempoMarks (*score.GetBar (b));
            for (auto it = inBar.rbegin(); it != inBar.rend(); ++it)
                if (b != firstBar || (*it)->m_clock <= firstClock)
                {
                    value = (*it)->m_displayedValue;
                    noteHead = (*it)->GetNoteHead();
                    dotted = (*it)->HasFlag1 (CTempo::HAS_DOT);
                    found = true;
                    break;
                }
        }
        // Saved before the mark is added, so the undo step holds the measure without it.
        task.SaveBar (firstBar);
        CTempo mark {};
        mark.InitTempo (std::clamp (value, CTempo::MIN_VALUE, CTempo::MAX_VALUE), noteHead, dotted);
        // One clock after the previous hit point, so the time at which that point plays stays as
        // it was, while the mark still passes the range test in collect.
        mark.m_clock = static_cast<std::int16_t> (std::max (0, firstClock + 1));
        mark.SetFlag1 (CTempo::SHOW_TEXT, false);
        mark.SetFlag1 (CTempo::SHOW_METRO, false);
        score.GetBar (firstBar)->AddBarItem (mark);
        // The new mark counts in the times only after this, so the drop's time is read again
        // afterwards.
        score.RecalcTiming();
        played = score.GetClockTime (dropBar, dropClock);
        collect();
        // The new mark isn't before the drop when the drop is in the same measure and at most one
        // clock after the start, so there is nothing to stretch.
        if (marks.empty())
            return;
    }

    // When the drop plays too early the tempo must fall, and when it plays too late it must rise.
    // One step is a hundredth.
    const bool lowering = played < filmTime;
    const int step = lowering ? -1 : 1;
    const int limit = lowering ? CTempo::MIN_VALUE : CTempo::MAX_VALUE;
    std::set<int> saved;
    // The set lets a measure with several marks be saved once in this loop, and before any of its
    // tempos change.
    for (const auto& [bar, index] : marks)
        if (saved.insert (bar).second)
            task.SaveBar (bar);

    if (marks.size() == 1)
    {
        const int start = markAt (0)->m_displayedValue;
        // The number of steps left before the limit. None left means the tempo can't go further in
        // the needed direction.
        const int count = lowering ? start - limit : limit - start;
        if (count <= 0)
            return;
        // Each probe writes its tempo into the score and recalculates, because the drop's time can
        // only be read from a timed score.
        auto reachedAt = [&] (int n) {
            markAt (0)->m_displayedValue = static_cast<std::uint16_t> (start + n * step);
            score.RecalcTiming();
            return TdhReached (score.GetClockTime (dropBar, dropClock), filmTime, lowering);
        };
        // The walk stops at its first step that reaches the film time, or
        // at the limit; the steps that reach it follow every one that does not.
        int low = 1;
        int high = count;
        // Finds the first step that reaches the film time. With 8 steps of which the 6th is the
        // first to reach it: 4 fails and low becomes 5, 6 succeeds and high becomes 6, 5 fails and
        // low becomes 6. If no step reaches it, low ends at the count, which is the limit.
        while (low < high)
        {
            const int middle = low + (high - low) / 2;
            if (reachedAt (middle))
                high = middle;
            else
                low = middle + 1;
        }
        // The last probe may have left another tempo in the mark, so the found one is written
        // again and the score timed once more.
        markAt (0)->m_displayedValue = static_cast<std::uint16_t> (start + low * step);
        score.RecalcTiming();
        played = score.GetClockTime (dropBar, dropClock);
    }
    else
    {
        bool done = false;
        while (! done)
        {
            bool changed = false;
            // Each pass moves every mark by one hundredth in turn, so marks at 12000 and 9000 go
            // to 11999, 8999, 11998 and so on, and keep their difference to within a step until
            // one meets the limit. The time is tested after each change, so the walk can stop in
            // the middle of a pass.
            for (std::size_t i = 0; i < marks.size() && ! done; ++i)
            {
                CTempo* mark = markAt (i);
                const int value = mark->m_displayedValue;
                const int next = lowering ? std::max (limit, value + step) : std::min (limit, value + step);
                if (next == value)
                    continue;
                mark->m_displayedValue = static_cast<std::uint16_t> (next);
                changed = true;
                score.RecalcTiming();
                played = score.GetClockTime (dropBar, dropClock);
                done = TdhReached (played, filmTime, lowering);
            }
            // A pass without a change means that all the marks are at the limit; without this exit
            // the loop would go on for ever when the film time is out of reach.
            if (! changed)
                break;
        }
    }
    // The measures' times again by the full pass that undo and redo run,
    // so that the fitted score reads the same before and after them.
    score.RecalcBars();
    // This time the score's own context is passed, so its cursor goes to the time at which the
    // drop now plays.
    score.SetPlayPos (played, score.GetContext());
}

// See the header.
void CTrackDataHeader::SetOrigin (int x, int y)
{
    m_originX = x;
    m_originY = y;
    repaint();
}

// The x of the cursor's clock in content coordinates.
int CTrackDataHeader::CursorX() const
{
    // Reads gScore without a test; paint and mouseDown return earlier when there is no score.
    const TScoreContext& context = gScore->GetContext();
    const CBar* bar = gScore->GetBar (context.m_measure);
    if (bar == nullptr)
        return TDH_FIRST_X;
    const int played = std::max (0, static_cast<int> (context.m_clock) - bar->GetPickupGap());
    return static_cast<int> (bar->m_linearX
                             + static_cast<float> (played) * bar->m_linearWidth / static_cast<float> (bar->GetLinearLength()));
}

// The bands, then the ruler, the rows and the cursor in content coordinates.
void CTrackDataHeader::paint (juce::Graphics& g)
{
    // Done before painting, as the origin and zoom are used by everything below.
    FollowView();
    const juce::Colour header (gPrefs.m_theme.menuBackC);
    const int w = getWidth();
    const int h = getHeight();
    g.setGradientFill (juce::ColourGradient (header, 0.0f, 0.0f, header.darker (0.3f), 0.0f, 20.0f, false));
    g.fillRect (TDH_FIRST_X, 0, w, 20);
    g.setGradientFill (juce::ColourGradient (header.brighter (0.4f), 0.0f, -10.0f, header, 0.0f, 40.0f, false));
    g.fillRect (TDH_FIRST_X, 20, w, 20);
    g.setColour (juce::Colours::black);
    g.fillRect (0, 19, w, 1);
    g.fillRect (0, 0, 1, h);

    // The background is already filled here, so the strip is drawn even without a score.
    if (gScore == nullptr || gScore->GetNumBars() == 0)
        return;
    g.saveState();
    // From here on, drawing is in content coordinates, and restoreState at the end takes the shift
    // off again. A new return in between would have to restore it too.
    g.setOrigin (m_originX, m_originY);
    PaintRuler (g, h);
    PaintRows (g);

    const int x = CursorX();
    g.setColour (gPlaying ? juce::Colours::red : juce::Colours::red.withAlpha (0.5f));
    // The line down through the rows is drawn only when the header is taller than its ruler.
    if (h > RULER_HEIGHT)
        g.fillRect (x, RULER_HEIGHT, 1, h - RULER_HEIGHT);
    // The handle is built from strips 2, 4, 6 and 8 pixels wide, going up from y 40, which makes a
    // point directed downwards at the cursor's place.
    g.fillRect (x, 40, 2, 1);
    g.fillRect (x - 1, 39, 4, 1);
    g.fillRect (x - 2, 38, 6, 1);
    for (int y = 35; y <= 37; ++y)
        g.fillRect (x - 3, y, 8, 1);
    g.restoreState();
}

// See the header.
void CTrackDataHeader::PaintRuler (juce::Graphics& g, int headerHeight)
{
    gHeaderBarStarts.clear();
    // Must come before the loop, which reads each measure's linear x and width at this header's
    // zoom.
    LayoutBarPositions (static_cast<float> (m_zoom));
    const int visibleRight = getWidth() - m_originX;
    const juce::Colour lines = juce::Colours::grey.darker (0.5f);
    g.setFont (juce::Font (11.0f));
    for (int b = 0; b < gScore->GetNumBars(); ++b)
    {
        const CBar& bar = *gScore->GetBar (b);
        const int x = static_cast<int> (bar.m_linearX);
        // Stored before the visibility test, and that test continues instead of ending the loop,
        // so the list keeps one start for each measure and its index stays the measure number.
        gHeaderBarStarts.push_back (x);
        if (x > visibleRight)
            continue;
        g.setColour (lines);
        g.fillRect (x, 3, 1, headerHeight - 3);
        g.setColour (juce::Colours::grey);
        g.drawSingleLineText (juce::String (b + 1), x + 3, 12);
        g.setColour (lines);
        // At least 1, because the remainder below would otherwise divide by zero.
        const int beat = std::max (1, static_cast<int> (bar.m_meter.m_beatClocks));
        for (int clock = 0; clock < bar.GetLength(); clock += 120)
        {
            // Clocks run from the nominal start, and those before a pickup's first played clock
            // get no tick.
            if (clock < bar.GetPickupGap())
                continue;
            const int tickX = static_cast<int> (bar.m_linearX
                                                + static_cast<float> (clock - bar.GetPickupGap()) * bar.m_linearWidth
                                                      / static_cast<float> (bar.GetLinearLength()));
            // With beats of 480 clocks, 0, 480 and 960 get a line down to the bottom, and the
            // steps of 120 between them a short tick of 4 pixels.
            if (clock % beat == 0)
                g.fillRect (tickX, 30, 1, headerHeight - 30);
            else
                g.fillRect (tickX, 35, 1, 4);
        }
    }
}

// See the header.
void CTrackDataHeader::PaintRows (juce::Graphics& g)
{
    // A header only as tall as its ruler (the graphic editor's) shows no
    // rows and leaves the hit lists of the header that shows them alone.
    const bool rowsFit = getHeight() > RULER_HEIGHT;
    if (rowsFit)
    {
        gHeaderMarkers.clear();
        gHeaderTempoMarks.clear();
    }
    const int visibleRight = getWidth() - m_originX;
    const bool rows[] = { rowsFit && gShowMarkers, rowsFit && gShowTempoMarkings, rowsFit && gShowTimeSignatures,
                          rowsFit && gShowKeySignatures, rowsFit && gShowRepeats };
    int rowTop[5] = {};
    int top = RULER_HEIGHT;
    // A hidden row takes no room: with only markers and time signatures on, they stand at
    // RULER_HEIGHT and at RULER_HEIGHT + ROW_HEIGHT.
    for (int r = 0; r < 5; ++r)
        if (rows[r])
        {
            rowTop[r] = top;
            top += ROW_HEIGHT;
        }
    if (top > RULER_HEIGHT)
    {
        g.setColour (juce::Colours::grey.darker (0.5f).withAlpha (0.5f));
        for (int r = 0; r < 5; ++r)
            if (rows[r])
                g.fillRect (TDH_FIRST_X, rowTop[r], visibleRight, 1);
        g.fillRect (TDH_FIRST_X, top - 1, visibleRight, 1);
    }

    const TLoopRange& loop = gScore->m_loop;
    const juce::Font boxFont (12.0f);
    for (int b = 0; b < gScore->GetNumBars(); ++b)
    {
        CBar& bar = *gScore->GetBar (b);
        const int x = static_cast<int> (bar.m_linearX);
        const int width = static_cast<int> (bar.m_linearWidth);
        // Measures starting past the right edge are not drawn and add nothing to the hit lists.
        if (x > visibleRight)
            continue;
        std::vector<TArrangeEntry> entries = CollectArrangeEntries (b);

        if (gLoopOn)
        {
            const juce::ColourGradient loopFill (juce::Colours::yellow, 0.0f, static_cast<float> (LOOP_TOP), juce::Colours::orange,
                                                 0.0f, static_cast<float> (RULER_HEIGHT), false);
            // A loop that starts and ends in the same measure is shown as an arrow at its start
            // instead of a band.
            if (loop.m_startBar == loop.m_endBar && b == loop.m_startBar)
            {
                juce::Path arrow;
                arrow.addArrow ({ static_cast<float> (x + 1), static_cast<float> (LOOP_TOP), static_cast<float> (x + 1),
                                  static_cast<float> (RULER_HEIGHT) },
                                8.0f, 13.5f, 13.5f);
                g.setGradientFill (loopFill);
                g.fillPath (arrow);
                g.setColour (juce::Colours::red);
                g.strokePath (arrow, juce::PathStrokeType (0.75f));
            }
            else if (BarInLoop (b, loop))
            {
                g.setGradientFill (loopFill);
                g.fillRect (x, LOOP_TOP, width, RULER_HEIGHT - LOOP_TOP);
            }
        }

        if (rows[0])
        {
            // The drop line follows a pressed marker, in the track view's header only. The box is
            // built with no text because just its left edge is wanted.
            if (m_trackView && gMarkerDrag.pressed && gMarkerDrag.dropBar == b)
            {
                g.setColour (TDH_STEEL_BLUE);
                const int dropX = MarkerBox (bar, std::max (1, gMarkerDrag.dropClock), 0).getX();
                g.fillRect (dropX, rowTop[0] + 1, 1, ROW_HEIGHT);
            }
            for (auto& entry : entries)
                if (entry.kind == TArrangeEntry::MARKER)
                {
                    // The box is made for the first row under the ruler, so its y is set to the
                    // row actually used. It is stored in content coordinates, which is how
                    // mouseDown compares it.
                    entry.box = MarkerBox (bar, entry.clock, boxFont.getStringWidth (entry.text)).withY (rowTop[0] + 2);
                    PaintMarkerBox (g, entry.box, entry.text);
                    gHeaderMarkers.push_back (entry);
                }
        }
        if (rows[1])
        {
            g.setColour (TDH_STEEL_BLUE.brighter (0.4f));
            g.setFont (juce::Font (12.0f));
            for (CTempo* mark : TdhTempoMarks (bar))
            {
                const int markX = MarkerBox (bar, std::max (1, static_cast<int> (mark->m_clock)), 0).getX();
                const int shownX = mark->m_clock == 0 ? x : markX;
                g.drawSingleLineText (TempoText (mark->m_displayedValue), shownX, rowTop[1] + 15);
                // A 5 by 5 square centred on the mark's x, stored with the mark so that a double
                // click on it can open that tempo.
                const juce::Rectangle<int> handle (shownX - 2, rowTop[1] + 1, 5, 5);
                g.fillRect (handle);
                gHeaderTempoMarks.push_back ({ mark, handle });
            }
        }
        // Signature boxes stand at the measure's left edge and aren't put in a hit list, so a
        // press on them acts like a press on the empty row.
        if (rows[2])
            for (const auto& entry : entries)
                if (entry.kind == TArrangeEntry::TIME_SIGNATURE)
                    PaintMarkerBox (g, { x, rowTop[2] + 2, boxFont.getStringWidth (entry.text) + 6, 18 }, entry.text);
        if (rows[3])
            for (const auto& entry : entries)
                if (entry.kind == TArrangeEntry::KEY_SIGNATURE)
                    PaintMarkerBox (g, { x, rowTop[3] + 2, boxFont.getStringWidth (entry.text) + 6, 18 }, entry.text);
        if (rows[4])
            PaintRepeats (g, entries, x, width, rowTop[4]);
    }
}

// See the header.
void CTrackDataHeader::PaintRepeats (juce::Graphics& g, const std::vector<TArrangeEntry>& entries, int x, int width,
                                     int rowTop)
{
    const juce::Colour colour = TDH_STEEL_BLUE.brighter (0.4f);
    const int bottom = rowTop + ROW_HEIGHT;
    const int right = x + width;
    // The artist is shared, so its font state is read before it is changed here and put back after
    // the loop.
    const TFontState font = gArtist->GetFontState();
    const CArtistScope drawing (g);
    gArtist->SetColour (colour);
    gArtist->SetMusicFont (13.0f, 0);
    const auto fx = [] (int value) { return static_cast<float> (value); };
    // Every entry is drawn on its own, so a measure can show a begin repeat at its left edge and
    // an end repeat at its right edge together.
    for (const auto& entry : entries)
    {
        switch (entry.kind)
        {
            case TArrangeEntry::BEGIN_REPEAT:
                gArtist->DrawGlyph (fx (x + 1), fx (bottom - 3), MusicGlyphs::REVERSE_FINAL_BARLINE);
                gArtist->DrawGlyph (fx (x + 7), fx (bottom - 3), MusicGlyphs::REPEAT_DOTS);
                break;
            case TArrangeEntry::END_REPEAT:
                gArtist->DrawGlyph (fx (right - 4), fx (bottom - 3), MusicGlyphs::FINAL_BARLINE);
                gArtist->DrawGlyph (fx (right - 9), fx (bottom - 3), MusicGlyphs::REPEAT_DOTS);
                break;
            case TArrangeEntry::FIRST_ENDING:
            case TArrangeEntry::SECOND_ENDING:
                g.setColour (colour);
                g.fillRect (x + 1, rowTop + 3, 22, 1);
                g.fillRect (x + 22, rowTop + 3, 1, bottom - 4 - (rowTop + 3));
                g.setFont (juce::Font (12.0f));
                g.drawSingleLineText (entry.kind == TArrangeEntry::FIRST_ENDING ? "1." : "2.", x + 2, bottom - 7);
                break;
            default:
                break;
        }
    }
    gArtist->SetFontState (font);
}

// See the header.
void CTrackDataHeader::PaintMarkerBox (juce::Graphics& g, juce::Rectangle<int> box, const juce::String& text)
{
    g.setColour (TDH_STEEL_BLUE);
    g.fillRoundedRectangle (box.toFloat(), 4.0f);
    g.setColour (juce::Colour (0xffe0e0e0));
    g.setFont (juce::Font (12.0f));
    g.drawText (text, box, juce::Justification::centred, true);
}

// See the header.
int CTrackDataHeader::LoopCursorAt (const TLinearPos& pos, int y)
{
    // Outside the loop band, or over a measure not in the loop, the answer is 1. The bounds on the
    // measure are tested before it is used as an index below.
    if (! gLoopOn || gScore == nullptr || y < LOOP_TOP - 1 || y >= RULER_HEIGHT || pos.bar < 0
        || pos.bar >= gScore->GetNumBars() || ! BarInLoop (pos.bar, gScore->m_loop))
        return 1;
    const TLoopRange& loop = gScore->m_loop;
    const int nominal = static_cast<int> (gScore->GetBar (pos.bar)->m_meter.m_barClocks);
    // The quarter limits are those mouseDown uses: in a measure of 1920 clocks, below 480 is the
    // start and above 1440 the end. When the loop covers a single measure, the start is tested
    // first.
    if (pos.bar == loop.m_startBar && pos.barClock < nominal / 4)
        return 9;
    if (pos.bar == loop.m_endBar - 1 && pos.barClock > nominal * 3 / 4 && ! gLinearPosition.dragLoopStart)
        return 11;
    return 10;
}

// See the header.
void CTrackDataHeader::mouseMove (const juce::MouseEvent& event)
{
    FollowView();
    if (gScore == nullptr || gScore->GetNumBars() == 0)
        return;
    const int x = event.x - m_originX;
    gLinearPosition.pos = LinearXToPosition (x, static_cast<float> (m_zoom));
    const TLinearPos& pos = gLinearPosition.pos;
    // Measure and beat are counted from 0 inside and shown from 1: measure 0, beat 0, clock 5
    // reads "1:1:005".
    if (x > 1 && gGraphicInfo != nullptr)
        gGraphicInfo->m_positionLabel.setText (
            juce::String::formatted ("%d:%d:%03d", pos.bar + 1, pos.beat + 1, pos.beatClock), juce::dontSendNotification);
    SetCursor (this, LoopCursorAt (pos, event.y));
}

// See the header.
void CTrackDataHeader::mouseDown (const juce::MouseEvent& event)
{
    FollowView();
    gShiftDown = event.mods.isShiftDown();
    gAltDown = event.mods.isAltDown();
    gCtrlDown = event.mods.isCtrlDown();
    gClickCount = event.getNumberOfClicks();
    // All drag flags are reset before any return, so a press that starts no drag can't continue
    // the last one.
    gLinearPosition.dragCursor = gLinearPosition.dragLoopStart = gLinearPosition.dragLoopEnd = false;
    gLoopMove = false;
    gMarkerDrag.pressed = false;
    gLoopReferenceBar = gLinearPosition.pos.bar;
    if (gScore == nullptr || gScore->GetNumBars() == 0)
        return;

    const int x = event.x - m_originX;
    const int y = event.y;
    // Tested before the menu and the loop band, so the cursor's handle wins wherever they share
    // pixels.
    if (y >= 35 && y < RULER_HEIGHT && x >= CursorX() && x <= CursorX() + 5)
    {
        gLinearPosition.dragCursor = true;
        return;
    }
    if (event.mods.isPopupMenu() && ! gPlaying && y < RULER_HEIGHT)
    {
        if (m_barMenu)
            m_barMenu();
        return;
    }
    // Set again from this press, because the last stored place may come from a move at another
    // point or another zoom.
    gLinearPosition.pos = LinearXToPosition (x, static_cast<float> (m_zoom));
    const TLinearPos& pos = gLinearPosition.pos;
    // With the loop on, a press at the band's height ends in this branch: beside the loop it does
    // nothing, and it doesn't set the cursor.
    if (gLoopOn && y >= LOOP_TOP - 1 && y < RULER_HEIGHT)
    {
        const TLoopRange& loop = gScore->m_loop;
        gLoopReferenceBar = pos.bar;
        if (pos.bar < loop.m_startBar || pos.bar > loop.m_endBar)
            return;
        const CBar& bar = *gScore->GetBar (pos.bar);
        const int nominal = bar.m_meter.m_barClocks;
        // The first quarter of the start measure takes the start, and the last quarter of the
        // measure before m_endBar takes the end. Any other place in the loop carries it whole.
        if (pos.bar == loop.m_startBar && pos.barClock < nominal / 4)
            gLinearPosition.dragLoopStart = true;
        else if (pos.bar == loop.m_endBar - 1 && pos.barClock > nominal * 3 / 4)
            gLinearPosition.dragLoopEnd = true;
        else
            gLoopMove = true;
        return;
    }

    gScore->SetCurClock (pos.bar, pos.barClock);
    RepaintAll();
    if (event.mods.isShiftDown() && ! event.mods.isCtrlDown())
        DeselectAll();
    // The first box that holds the point is taken. The entry is copied because a paint during the
    // drag clears and refills the list.
    for (const auto& entry : gHeaderMarkers)
        if (entry.box.contains (x, y - m_originY))
        {
            gMarkerDrag.pressed = true;
            gMarkerDrag.entry = gMarkerDrag.atPress = entry;
            gMarkerDrag.pressPoint = event.getPosition();
            gMarkerDrag.dropBar = entry.bar;
            gMarkerDrag.dropClock = entry.clock;
            break;
        }
}

// See the header.
void CTrackDataHeader::mouseDrag (const juce::MouseEvent& event)
{
    FollowView();
    if (gScore == nullptr || gScore->GetNumBars() == 0)
        return;
    const int x = event.x - m_originX;
    // Handled before the left-edge test, so the cursor can still be dragged when the pointer is
    // left of the content.
    if (gLinearPosition.dragCursor)
    {
        const TLinearPos pos = LinearXToPosition (x, static_cast<float> (m_zoom));
        gScore->SetCurClock (pos.bar, pos.barClock);
        RepaintAll();
        return;
    }
    if (x < TDH_FIRST_X)
        return;
    gLinearPosition.pos = LinearXToPosition (x, static_cast<float> (m_zoom));
    if (gLoopOn && (gLinearPosition.dragLoopStart || gLinearPosition.dragLoopEnd || gLoopMove))
    {
        DragLoop (x);
        return;
    }
    if (gMarkerDrag.pressed && ! event.mods.isRightButtonDown())
    {
        // Only the drop place changes while dragging, for the drop line; the score is left alone
        // until ReleaseMarker.
        gMarkerDrag.dropBar = gLinearPosition.pos.bar;
        gMarkerDrag.dropClock = gLinearPosition.pos.barClock;
        repaint();
    }
}

// The measure under x from the ruler's starts; the range kept inside the score.
void CTrackDataHeader::DragLoop (int x)
{
    const int last = gScore->GetNumBars() - 1;
    int under = 0;
    // Takes the last measure that starts at or before x: with starts 0, 100 and 200, x 150 gives
    // measure 1. An x before all of them gives 0.
    for (int b = 0; b < static_cast<int> (gHeaderBarStarts.size()); ++b)
        if (gHeaderBarStarts[static_cast<std::size_t> (b)] <= x)
            under = b;
    TLoopRange loop = gScore->m_loop;
    if (gLinearPosition.dragLoopStart)
    {
        // The start stays at least one measure before the end, so the two can't cross.
        loop.m_startBar = std::min (under, loop.m_endBar - 1);
    }
    else if (gLinearPosition.dragLoopEnd)
    {
        // The end goes to the measure after the one under the pointer, at most the last index and
        // at least one past the start: in ten measures, a pointer over measure 4 gives 5.
        loop.m_endBar = std::max (std::min (under + 1, last), loop.m_startBar + 1);
    }
    else if (under != gLoopReferenceBar)
    {
        const int shift = under - gLoopReferenceBar;
        loop.m_startBar += shift;
        loop.m_endBar += shift;
        gLoopReferenceBar = under;
    }
    loop.m_endBar = std::min (loop.m_endBar, last);
    loop.m_startBar = std::max (loop.m_startBar, 0);
    const TLoopRange& now = gScore->m_loop;
    // Drags come far more often than the loop changes, so an unchanged range is neither stored nor
    // repainted.
    if (loop.m_startBar == now.m_startBar && loop.m_endBar == now.m_endBar)
        return;
    gScore->m_loop = loop;
    RepaintAll();
}

// See the header.
void CTrackDataHeader::mouseUp (const juce::MouseEvent& event)
{
    FollowView();
    gLinearPosition.dragCursor = false;
    if (gScore == nullptr || gScore->GetNumBars() == 0)
        return;
    if (event.getNumberOfClicks() == 2)
    {
        // Copied and cleared before the editor opens, so the marker no longer counts as pressed
        // while it runs.
        const bool onMarker = gMarkerDrag.pressed;
        const TArrangeEntry entry = gMarkerDrag.entry;
        gMarkerDrag.pressed = false;
        // A double click is tried on a hit point first, then on a tempo handle, and otherwise
        // switches the transport. A marker without a hit point goes on to the later tests.
        if (onMarker && entry.hitPoint >= 0)
        {
            EditHitPoint (entry.hitPoint, event.getScreenPosition());
            return;
        }
        const juce::Point<int> content (event.x - m_originX, event.y - m_originY);
        for (const auto& mark : gHeaderTempoMarks)
            if (mark.handle.expanded (2).contains (content) && mark.tempo != nullptr)
            {
                mark.tempo->EditAction();
                return;
            }
        StartOrStopPlayback();
        return;
    }
    if (gMarkerDrag.pressed)
        ReleaseMarker (event);
}

// Stopped, the transport plays the loop (or the whole score); running, it stops.
void CTrackDataHeader::StartOrStopPlayback()
{
    if (gTapeDeck == nullptr)
        return;
    // Kept in a local because the transport command below may change gPlaying, and both the panels
    // and the choice of command need the state from before.
    const bool stopped = ! gPlaying;
    if (stopped)
    {
        int range[6] = { 0, 0, 0, 127, TArrangeEntry::BAR_END, TArrangeEntry::BAR_END };
        if (gLoopOn)
        {
            const TLoopRange loop = gScore->m_loop;
            const TScoreContext& context = gScore->GetContext();
            MoveCursor (false, context.m_track, loop.m_startBar, context.m_staff);
            gScore->SetCurClock (loop.m_startBar, loop.m_startClock);
            // A loop whose end isn't after its start, such as measure 3 clock 0 to measure 3 clock
            // 0, plays from its start to the end of the score.
            const bool toEnd = loop.m_endBar < loop.m_startBar
                               || (loop.m_endBar == loop.m_startBar && loop.m_endClock <= loop.m_startClock);
            range[1] = loop.m_startBar;
            range[2] = loop.m_startClock;
            range[4] = toEnd ? TArrangeEntry::BAR_END : loop.m_endBar;
            range[5] = toEnd ? TArrangeEntry::BAR_END : loop.m_endClock;
        }
        gTapeDeck->SetRange (range);
    }
    if (gPrefs.m_playInFullScreen && m_hidePanels)
        m_hidePanels (stopped);
    gTapeDeck->HandleTransportCommand (stopped ? CTapeDeck::CMD_PLAY : CTapeDeck::CMD_STOP);
    if (gTapeDeckLinks.refreshTransport != nullptr)
        gTapeDeckLinks.refreshTransport();
    RepaintAll();
}

// Only a hit point's box offers "Delete" and fits the tempo when dragged:
// a rehearsal mark's box has no hit point to remove or to meet.
void CTrackDataHeader::ReleaseMarker (const juce::MouseEvent& event)
{
    gMarkerDrag.pressed = false;
    // The entry as it was pressed gives the film time and the hit point's index; where it was
    // dropped is kept apart in dropBar and dropClock.
    const TArrangeEntry entry = gMarkerDrag.atPress;
    if (entry.hitPoint < 0 || gMainScore == nullptr)
    {
        repaint();
        return;
    }
    CScore& main = *gScore->GetMainScore();
    if (event.mods.isPopupMenu())
    {
        juce::PopupMenu menu;
        menu.addItem (TDH_MENU_DELETE, "Delete");
        // Nothing has been recorded or changed yet, so closing the menu leaves the score and its
        // undo steps as they were.
        if (RunToolMenu (menu) != TDH_MENU_DELETE)
            return;
        auto* task = new CScoreTask();
        task->BeginTask (&main, "Delete Marker");
        // Both saves come before the list is changed, so that the undo step holds the markers as
        // they were.
        task->SaveBarArray();
        task->SaveMarkers();
        main.AddUndoTask (task);
        TMarkerList list = main.GetHitPoints();
        // The index dates from the last paint, so it is checked against the list as it is now
        // before anything is erased.
        if (entry.hitPoint < static_cast<int> (list.size()))
            list.erase (list.begin() + entry.hitPoint);
        main.SetHitPoints (list);
        main.m_bModified = true;
        RepaintAll();
        return;
    }
    // A movement shorter than this counts as a click and leaves the tempos alone.
    if (event.getPosition().getDistanceFrom (gMarkerDrag.pressPoint) < MIN_MARKER_DRAG)
    {
        repaint();
        return;
    }
    auto* task = new CScoreTask();
    task->BeginTask (&main, "Drag Marker");
    task->SaveBarArray();
    task->SaveMarkers();
    // The step is filed before the fit, and FitTempo goes on saving measures into the same task,
    // so the task must stay alive until the fit returns.
    main.AddUndoTask (task);
    main.m_bModified = true;
    // The tempo marks are fitted in the main score, which the step saved;
    // a part shown is built again from it.
    FitTempo (main, *task, entry.filmTime, gMarkerDrag.dropBar, gMarkerDrag.dropClock);
    if (gScore != &main && main.m_curPart >= 0)
        main.ShowPart (main.m_curPart, false);
    RepaintAll();
}

// This header and what the owner keeps in step.
void CTrackDataHeader::RepaintAll()
{
    repaint();
    if (m_repaintViews)
        m_repaintViews();
}
