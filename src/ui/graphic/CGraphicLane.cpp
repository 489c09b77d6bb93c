/*
 * Draws a horizontal strip of the score, with time running left to right, and turns mouse gestures
 * on it into edits of notes, directions and data items. Painting refreshes the measure layout,
 * then goes measure by measure through BeginBar, which caches the x, width, length and pickup gap
 * that ClockToX, DurationToWidth and HeadPartSpan read. A press passes through HitTest and the
 * selection rules to BeginDrag, which may open an undo task. The drag steps save a track-bar into
 * that task before changing it, and EndNoteDrag files or drops the task on release. The score's
 * selection, two globals for the mouse position and the found track-bar, and the drag members
 * carry the state from step to step.
 */
#include "ui/graphic/CGraphicLane.h"

#include "commands/CurrentScore.h"
#include "commands/StepEntry.h"
#include "commands/TOpenScoreList.h"
#include "items/CData.h"
#include "files/ScoreXmlFile.h"
#include "model/items/CBarItem.h"
#include "model/items/CBarItemPlacement.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/items/CTrkBarSearch.h"
#include "model/items/HeadFields.h"
#include "model/items/ItemTypes.h"
#include "model/items/TPlayback.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "model/score/LinearLayout.h"
#include "model/score/TScoreContext.h"
#include "notation/CRawNote.h"
#include "notation/CTrkBarKeys.h"
#include "notation/DragState.h"
#include "notation/TToolState.h"
#include "prefs/PrefsColors.h"
#include "prefs/TPrefs.h"
#include "render/CArtist.h"
#include "render/CArtistScope.h"
#include "render/Cursors.h"
#include "render/Palette.h"
#include "tasks/core/CDragTask.h"
#include "tasks/core/CSelect.h"
#include "tasks/edit/CNotateTask.h"
#include "ui/graphic/CGraphicData.h"
#include "ui/graphic/CGraphicInfo.h"
#include "ui/graphic/CGraphicViewPort.h"
#include "ui/graphic/GraphicEditorLinks.h"
#include "ui/graphic/LaneEditing.h"

#include <algorithm>
#include <memory>
#include <vector>

// The mouse handlers store the last position here, HitTest replaces its bar with that of the item
// it found, and BeginPencilNote inserts the new note at it. There is one copy for all lanes, so it
// describes whichever lane had the mouse last.
TGraphicPos gGraphicMousePos;

namespace
{
    // Voice numbers are masked with & 7 before they are used as an index, so eight entries cover
    // them all.
    constexpr int LANE_NUM_VOICES = 8;
    constexpr std::uint32_t LANE_GREY = 0xff808080;
    constexpr std::uint32_t LANE_RED = 0xffff0000;
    constexpr std::uint32_t LANE_GREEN = 0xff008000;
    constexpr std::uint32_t LANE_STEEL_BLUE = 0xff4682b4;
    constexpr int LANE_DRUM_TRACK = 3;
    constexpr int LANE_TWO_STAVES = 1;

    // A slur's reach in a pass: from (bar, slot) to (bar, slot), its staves
    // and its playback length percent.
    struct TLaneSlurRange
    {
        // Covers counts both ends as inside, so DrawItems stores endSlot as one less than the
        // slur's own end slot. A slur whose end slot is 12 is kept with 11, and a note at slot 12
        // is then not covered.
        int startBar, startSlot, endBar, endSlot, startStaff, endStaff, percent;

        // Whether a note's place lies under the slur.
        bool Covers (int bar, int slot) const
        {
            // Slots matter in the two outer measures alone; a measure between them is covered
            // whole. For a slur from (3, 8) to (5, 4), the place (3, 7) is outside, (4, 0) inside
            // and (5, 5) outside.
            const bool afterStart = bar > startBar || (bar == startBar && slot >= startSlot);
            const bool beforeEnd = bar < endBar || (bar == endBar && slot <= endSlot);
            return afterStart && beforeEnd;
        }
    };

    // The grid step of a value in a meter, before triplets.
    int LaneGridStep (int gridValue, int numerator, int denominator)
    {
        // Of the values 0 to 6, just the three coarsest depend on the meter and are half as long
        // again over eighths, 720 against 480 for value 2. From 3 on each step halves the one
        // before. The callers take two thirds for triplets, so 240 becomes 160.
        const bool eighths = denominator == 8;
        switch (gridValue)
        {
            case 0: return eighths ? 2880 : 1920;
            case 1: return eighths ? 1440 : 960;
            case 2: return eighths ? 720 : 480;
            case 3: return 240;
            case 4: return 120;
            case 5: return 60;
            case 6: return 30;
            default: return numerator == 8 ? 960 : 1920;
        }
    }

    // Indexed by pitch % 12, so the row has to start at C; the octave is added by
    // GetPositionLabel.
    const char* const LANE_PITCH_NAMES[12] = { "C", "C#", "D", "Eb", "E", "F", "F#", "G", "Ab", "A", "Bb", "B" };
}

// Flags, points, rubber band and path clear; the path winds non-zero.
CGraphicLane::CGraphicLane()
{
    m_drawnPath.setUsingNonZeroWinding (true);
    m_playLine.m_colour = LANE_RED;
}

// The open task closed; the play line leaves the children.
CGraphicLane::~CGraphicLane()
{
    // A gesture whose release never came (playback or a file write took
    // it) ends with the lane.
    CloseOpenTask();
    removeChildComponent (&m_playLine);
}

// Through the data area.
CGraphicInfo* CGraphicLane::Info() const
{
    return m_pData != nullptr ? m_pData->m_pInfo : nullptr;
}

// Through the data area.
CGraphicViewPort* CGraphicLane::ViewPort() const
{
    return m_pData != nullptr ? m_pData->m_pViewPort : nullptr;
}

// See the header.
int CGraphicLane::GridValue() const
{
    // Without an info bar the value is 3, which LaneGridStep turns into 240 clocks in any meter.
    return Info() != nullptr ? Info()->m_gridValue : 3;
}

// See the header.
bool CGraphicLane::Triplets() const
{
    return Info() != nullptr && Info()->m_triplets != 0;
}

// See the header.
int CGraphicLane::Tool() const
{
    return Info() != nullptr ? Info()->m_tool : CGraphicInfo::TOOL_SELECT;
}

// See the header.
int CGraphicLane::DataType() const
{
    return Info() != nullptr ? Info()->m_dataType : CGraphicInfo::DATA_VELOCITY;
}

// See the header.
int CGraphicLane::StaffSpace() const
{
    return Info() != nullptr ? Info()->m_staffSpace : 11;
}

// See the header.
float CGraphicLane::Zoom() const
{
    return static_cast<float> (ViewPort() != nullptr ? ViewPort()->m_hZoom : CGraphicViewPort::DEFAULT_ZOOM);
}

// The view port's x and width, offset by the strip's margin.
juce::Range<int> CGraphicLane::VisibleRange() const
{
    // With no view port, or one that views nothing, the whole lane counts as visible, so the draw
    // passes do not cut measures away at either side.
    if (ViewPort() == nullptr || ViewPort()->getViewedComponent() == nullptr)
        return { 0, getWidth() };
    const int x = ViewPort()->getViewPositionX() + 2;
    return { x, x + ViewPort()->getWidth() };
}

// See the header.
CTrack* CGraphicLane::GetShownTrack() const
{
    if (gScore == nullptr || gScore->GetNumTracks() <= 0)
        return nullptr;
    // The context's track is clamped and not refused: with 4 tracks an index of 7 shows track 3.
    // The places that set m_trackIndex clamp in the same way, which keeps the index and the track
    // returned here in step.
    return gScore->GetTrack (std::clamp (static_cast<int> (gScore->GetContext().m_track), 0, gScore->GetNumTracks() - 1));
}

// The measure's stored x and width, its actual length and pickup gap.
bool CGraphicLane::BeginBar (int barIndex)
{
    // Whatever places a clock on the lane relies on the last successful call, since ClockToX,
    // DurationToWidth and HeadPartSpan read these members and not the measure. Callers have to
    // test the result: on false the members still describe the measure before.
    if (gScore == nullptr || barIndex < 0 || barIndex >= gScore->GetNumBars())
        return false;
    m_pBar = gScore->GetBar (barIndex);
    m_barIndex = barIndex;
    m_barX = static_cast<int> (m_pBar->m_linearX);
    // A width of at least one pixel keeps the division by it below finite, even for a measure
    // whose stored width is zero.
    m_barWidth = std::max (1.0f, m_pBar->m_linearWidth);
    m_barGap = m_pBar->GetPickupGap();
    m_barLength = m_pBar->GetLinearLength();
    // The two ratios are reciprocals. A measure of 1920 clocks and 240 pixels gives 8 clocks per
    // pixel, used by EndNoteDrag to judge the travel, and 0.125 pixels per clock, used by
    // HeadPartSpan.
    m_clocksPerPixel = static_cast<float> (m_barLength) / m_barWidth;
    m_pixelsPerClock = m_barWidth / static_cast<float> (m_barLength);
    return true;
}

// (c - gap) x width / length + x, in float, truncated.
int CGraphicLane::ClockToX (int clock) const
{
    // Subtracting the gap puts the first clock that holds music at the measure's left edge. In a
    // pickup with gap 960 and length 960, drawn 240 pixels wide at x 100, clock 960 lands on 100
    // and clock 1440 on 480 x 240 / 960 + 100 = 220.
    return static_cast<int> (static_cast<float> (clock - m_barGap) * m_barWidth / static_cast<float> (m_barLength)
                             + static_cast<float> (m_barX));
}

// d x width / length, truncated.
int CGraphicLane::DurationToWidth (int clocks) const
{
    // Neither the gap nor the measure's x enters, because a duration has no place. At 240 pixels
    // for 1920 clocks, 480 clocks give 60 and 7 clocks give 0, so code that needs a visible or
    // clickable shape sets its own minimum, as ApplyToNote does.
    return static_cast<int> (static_cast<float> (clocks) * m_barWidth / static_cast<float> (m_barLength));
}

// --- Base geometry ---

// 0.
float CGraphicLane::GetTop()
{
    return 0.0f;
}

// Three pixels above the bottom edge.
float CGraphicLane::GetBottom()
{
    return static_cast<float> (getHeight() - 3);
}

// The lane's height over 128 values, truncated.
int CGraphicLane::GetNoteHeight()
{
    // A lane 259 pixels high leaves 256 for the values and gives 2. Below 131 pixels the result is
    // 0, so a caller that divides by it needs a minimum of its own, as DragPitch has.
    return static_cast<int> ((GetBottom() - GetTop()) / 128.0f);
}

// The value row under y, kept in 0..127.
float CGraphicLane::YToValue (int y)
{
    const int bottom = static_cast<int> (GetBottom());
    const int top = static_cast<int> (GetTop());
    const float perValue = static_cast<float> (bottom - top) / 128.0f;
    // Counted upward from the bottom. With a bottom of 256 one value takes 2 pixels, so y 56 gives
    // 200 / 2 = 100; y 0 gives 128, which the limit below brings to 127. A lane without height
    // gives 0 and avoids the division.
    int value = perValue > 0.0f ? static_cast<int> (static_cast<float> (bottom - y) / perValue) : 0;
    if (value < 1)
        value = 0;
    if (value > 127)
        value = 127;
    return static_cast<float> (value);
}

// The value truncated; the staff is left as it is.
int CGraphicLane::YToPitch (int y, int* staff)
{
    juce::ignoreUnused (staff);
    return static_cast<int> (YToValue (y));
}

// The name and octave (60 is C3) of the pitch at y.
juce::String CGraphicLane::GetPositionLabel (int y)
{
    const int pitch = YToPitch (y, &gGraphicMousePos.staff);
    // The test protects the name table, since a negative pitch would give a negative index. Pitch
    // 61 reads as C#3, pitch 0 as C-2 and pitch 127 as G8.
    if (pitch < 0 || pitch > 127)
        return {};
    return juce::String (LANE_PITCH_NAMES[pitch % 12]) + juce::String (pitch / 12 - 2);
}

// 0.
float CGraphicLane::PitchToY (int pitch, int staff, float rowHeight)
{
    juce::ignoreUnused (pitch, staff, rowHeight);
    return 0.0f;
}

// -1.
float CGraphicLane::GetHeadY (const THeadPart& part)
{
    juce::ignoreUnused (part);
    return -1.0f;
}

// Empty.
juce::Rectangle<int> CGraphicLane::GetItemRect (CBarItem* item)
{
    juce::ignoreUnused (item);
    return {};
}

// Nothing.
void CGraphicLane::DrawBackdrop (juce::Graphics& g)
{
    juce::ignoreUnused (g);
}

// Nothing.
void CGraphicLane::DrawItem (juce::Graphics& g, CBarItem* item, juce::Array<juce::Point<int>>* points, int legato)
{
    juce::ignoreUnused (g, item, points, legato);
}

// --- Painting ---

// Backdrop, background, grid, items, scrub line, overlay.
void CGraphicLane::paint (juce::Graphics& g)
{
    const CArtistScope drawing (g);
    // This comes before any drawing because BeginBar takes the measures' stored x and width as
    // they are, and they have to fit the current zoom.
    if (gScore != nullptr)
        LayoutBarPositions (Zoom());
    DrawBackdrop (g);
    DrawBackground (g);
    DrawGrid (g);
    // The tempo is kept with the measures and not with a track, so it has a walk of its own
    // instead of the passes by voice in DrawItems.
    if (IsDataLane() && DataType() == CGraphicInfo::DATA_TEMPO)
        DrawTempoCurve (g);
    else
        DrawItems (g);
    // INT_MIN in m_lastX means that no scrub is under way; mouseUp sets it when a scrub ends,
    // which takes the line away at the next repaint.
    if (Tool() == CGraphicInfo::TOOL_SCRUB && m_lastX != INT_MIN && getHeight() > 0)
    {
        g.setColour (juce::Colour (LANE_GREEN));
        g.fillRect (m_lastX, 0, 1, getHeight());
    }
    DrawOverlay (g);
}

// Every measure's grid lines from its first clock that holds music, beat
// lines stronger, then its bar line.
void CGraphicLane::DrawGrid (juce::Graphics& g)
{
    const int h = static_cast<int> (GetBottom());
    if (h <= 0 || gScore == nullptr)
        return;
    const juce::Colour grey (LANE_GREY);
    for (int b = 0; b < gScore->GetNumBars(); ++b)
    {
        if (! BeginBar (b))
            break;
        const TMeter& meter = m_pBar->m_meter;
        int step = LaneGridStep (GridValue(), meter.m_topNum, meter.m_botNum);
        // Multiplying before dividing keeps the step whole: 2 x 240 / 3 is 160, while 240 x (2 /
        // 3) in integers would be 0.
        if (Triplets())
            step = 2 * step / 3;
        // The loop below advances by this step, so a step of 0 would never end.
        step = std::max (1, step);
        // At least 1, because the beat is the divisor of the remainder that picks the stronger
        // lines.
        const int beat = std::max (1, static_cast<int> (meter.m_beatClocks));
        // Counting starts at clock 0 and not at the gap, so the lines of a pickup keep the places
        // they have in a full measure. With gap 1440, length 480 and step 240, the clocks up to
        // 1200 are passed over, lines fall at 1440 and 1680, and 1920 ends the loop.
        for (int c = 0; c - m_barGap < m_barLength; c += step)
        {
            if (c < m_barGap)
                continue;
            // With beats of 480 clocks and a step of 240, clock 480 leaves no remainder and is
            // drawn at half strength, while 240 and 720 are drawn at a quarter.
            g.setColour (grey.withAlpha (c % beat == 0 ? 0.5f : 0.25f));
            g.fillRect (ClockToX (c), 0, 1, h);
        }
        g.setColour (grey.withAlpha (0.75f));
        g.fillRect (static_cast<int> (static_cast<float> (m_barX) + m_barWidth), 0, 1, h);
    }
}

// The passes: voice 0, then each voice seen in an earlier pass; measures
// outside the view skipped unless an earlier measure's items reach them.
void CGraphicLane::DrawItems (juce::Graphics& g)
{
    m_pTrack = GetShownTrack();
    if (m_pTrack == nullptr || gScore->GetNumBars() <= 0)
        return;
    m_trackIndex = std::clamp (static_cast<int> (gScore->GetContext().m_track), 0, gScore->GetNumTracks() - 1);
    // Kept as a number beside m_pTrack and m_trackIndex, all three set once before the passes and
    // left standing after them.
    m_drumTrack = m_pTrack->m_trackType == LANE_DRUM_TRACK ? 1 : 0;
    const int numStaves = m_pTrack->GetNumStaves();
    const int cursorVoice = gScore->GetContext().m_voice;
    const auto visible = VisibleRange();
    const int numBars = gScore->GetNumBars();
    // The initialiser sets voice 0 alone and leaves the rest false. Pass 0 therefore always runs,
    // and since it walks the items of all drawn measures it finds the voices that deserve a later
    // pass; an empty voice costs no pass at all.
    bool seen[LANE_NUM_VOICES] = { true };
    for (int voice = 0; voice < LANE_NUM_VOICES; ++voice)
    {
        if (! seen[voice])
            continue;
        // The marks, slurs and curve points belong to one voice and are built anew in each pass,
        // so one voice's curve cannot run into another's.
        std::vector<int> marks (static_cast<std::size_t> (numBars), 0);
        std::vector<TLaneSlurRange> slurs;
        juce::Array<juce::Point<int>> points;
        // The x at which this voice's curve is closed. It moves to the right edge of each measure
        // that is reached, and 2 is its value before the first.
        int endX = 2;
        // The value of the last shown data item of the measures skipped at
        // the left: the curve starts from it at the first drawn measure.
        bool pending = false;
        int pendingY = 0;
        const int top = static_cast<int> (GetTop());
        const int bottom = static_cast<int> (GetBottom());
        const int range = bottom - top;
        for (int b = 0; b < numBars; ++b)
        {
            if (! BeginBar (b))
                break;
            m_pTrkBar = gScore->GetTrkBar (m_trackIndex, b);
            const int crossBars = m_pBar->m_maxCrossBar;
            // This has to happen before the skip test below. A count of 2 in measure 3 marks
            // measures 3 and 4, so the measure with the long item is itself kept as well as the
            // one it reaches into, even when it lies left of the view.
            for (int k = 0; k < crossBars && b + k < numBars; ++k)
                marks[static_cast<std::size_t> (b + k)] = 1;
            const float right = static_cast<float> (m_barX) + m_barWidth;
            if (right < static_cast<float> (visible.getStart()) && marks[static_cast<std::size_t> (b)] == 0)
            {
                // A skipped measure of a data lane is still read, because a controller value lasts
                // until the next one. The value in force at the left edge of the view may have
                // been set many measures earlier.
                if (IsDataLane() && m_pTrkBar != nullptr)
                {
                    m_pTrkBar->LinkChain();
                    for (CBarItem* item = nullptr; m_pTrkBar->GetNextItem (item, { -1, -1 });)
                    {
                        if ((item->GetVoice() & 7) != voice || item->IsDeleted() || item->GetStaff() >= numStaves)
                            continue;
                        // A bend is measured from the middle: 0 gives the middle of the lane, and
                        // a value equal to BEND_CENTRE gives the top. Later items overwrite
                        // earlier ones, so the last value before the view remains.
                        if (DataType() == CGraphicInfo::DATA_PITCH_BEND && item->GetType() == PITCHBEND_OBJ)
                            pendingY = bottom - range / 2 * item->GetValue() / CData::BEND_CENTRE - range / 2;
                        else if (IsShownDataItem (item))
                            pendingY = bottom - static_cast<int> (DataPlayValue (item) * range / 128);
                        else
                            continue;
                        pending = true;
                    }
                }
                continue;
            }
            // The carried value becomes a point at the start of the first measure that is not
            // skipped, before the test for the right edge, so a curve with no items inside the
            // view still has a starting height.
            if (pending)
            {
                points.add ({ m_barX, pendingY });
                pending = false;
            }
            // The measures run from left to right, so the first one that begins beyond the view
            // ends the pass.
            if (m_barX > visible.getEnd())
                break;
            endX = static_cast<int> (right);
            if (m_pTrkBar == nullptr)
                continue;
            // The chain is linked before the walk with GetNextItem. The same order holds for the
            // other walks over a track-bar here, and a new one should keep it, above all after a
            // save, an insertion or a removal.
            m_pTrkBar->LinkChain();
            m_pBar->LinkChain();
            if (gArtist != nullptr)
                gArtist->SetMusicFont (static_cast<float> (2 * StaffSpace()), 0);
            // Voices seen, slurs gathered, selection noted.
            bool anySelected = false;
            // The items are gathered first and drawn afterwards, for two reasons: a slur may come
            // later in the chain than a note under it, and the selected items are drawn in a
            // second round.
            std::vector<CBarItem*> items;
            for (CBarItem* item = nullptr; m_pTrkBar->GetNextItem (item, { -1, -1 });)
            {
                const int itemVoice = item->GetVoice() & 7;
                // Noted before the filters, so a voice gets its pass even if its first item met
                // here belongs to another voice than the one being drawn.
                seen[itemVoice] = true;
                if (itemVoice != voice || item->IsDeleted() || item->GetStaff() >= numStaves)
                    continue;
                if (! IsDataLane() && item->GetType() == SLUR_OBJ)
                {
                    // A slur without playback data gets 0 percent, the same value that notes
                    // without a slur pass to DrawItem.
                    TPlayback playback {};
                    const int percent = item->GetPlayback (playback) != 0 ? playback.m_durValue : 0;
                    // The list outlives the measure loop, so a slur entered in measure 3 with a
                    // span of 1 still covers its notes when measure 4 is drawn. Only items of this
                    // pass's voice get here, which keeps slurs from touching other voices.
                    slurs.push_back ({ b, item->GetSlot(), b + item->GetBarSpan(), item->GetEndSlot() - 1,
                                       item->GetStartStaff(), item->GetEndStaff(), percent });
                }
                anySelected = anySelected || item->IsSelected();
                items.push_back (item);
            }
            // Unselected first when the measure holds a selected item.
            for (int round = 0; round < (anySelected ? 2 : 1); ++round)
            {
                for (CBarItem* item : items)
                {
                    // In round 0 the selected items are passed over and in round 1 the others,
                    // which leaves the selected ones on top where they overlap. Without a
                    // selection there is a single round and no test.
                    if (anySelected && item->IsSelected() != (round == 1))
                        continue;
                    int legato = 0;
                    if (! IsDataLane() && item->GetType() == NOTE_OBJ)
                    {
                        const int staff = item->GetStaff();
                        // The first slur that fits decides, in the order in which they were met. A
                        // slur between two staves counts for notes on either one.
                        for (const auto& slur : slurs)
                            if (slur.Covers (b, item->GetSlot()) && (slur.startStaff == staff || slur.endStaff == staff))
                            {
                                legato = slur.percent;
                                break;
                            }
                    }
                    DrawItem (g, item, &points, legato);
                }
            }
        }
        // The list is tested because DrawDataCurve reads its first and last point without a check
        // of its own.
        if (! points.isEmpty())
            DrawDataCurve (g, points, endX, voice, cursorVoice);
    }
}

// Steps through the tempo of every measure from the first visible one,
// the measures' tempo marks drawn on the way (the selected ones on top).
void CGraphicLane::DrawTempoCurve (juce::Graphics& g)
{
    if (gScore == nullptr || gScore->GetNumBars() <= 0)
        return;
    const int top = static_cast<int> (GetTop());
    const int bottom = static_cast<int> (GetBottom());
    const int range = bottom - top;
    const int low = Info() != nullptr ? Info()->m_tempoMin : 60;
    const int high = Info() != nullptr ? Info()->m_tempoMax : 180;
    // The height of one tempo unit. With a range of 240 pixels and limits of 60 and 180 it is 2
    // pixels; equal limits are divided as if they lay 1 apart.
    const float unit = static_cast<float> (range) / static_cast<float> (std::max (1, high - low));
    const auto visible = VisibleRange();
    juce::Array<juce::Point<int>> points;
    int endX = 2;
    for (int b = 0; b < gScore->GetNumBars(); ++b)
    {
        if (! BeginBar (b))
            break;
        const float right = static_cast<float> (m_barX) + m_barWidth;
        // No value has to be carried over from the skipped measures, as DrawItems does, because
        // each measure stores its own tempo.
        if (right < static_cast<float> (visible.getStart()))
            continue;
        // The stored tempo is in hundredths, and the division drops the fraction: 12050 counts as
        // 120. With limits from 60 and 2 pixels per unit it lies 120 pixels above the bottom. A
        // tempo outside the limits is not held within the lane.
        points.add ({ m_barX, bottom - static_cast<int> (static_cast<float> (m_pBar->m_tempo / 100 - low) * unit) });
        if (m_barX > visible.getEnd())
            break;
        endX = static_cast<int> (right);
        if (gArtist != nullptr)
            gArtist->SetMusicFont (static_cast<float> (2 * StaffSpace()), 0);
        g.setFont (juce::Font (12.0f));
        // The first round draws the unselected marks and the second the selected ones. They get no
        // point list, since the curve takes its heights from the measures and not from the marks.
        if (CItemArray* items = m_pBar->GetItems())
            for (int round = 0; round < 2; ++round)
                for (CBarItem* item : items->GetLiveRecords())
                    if (item->GetType() == TEMPO_OBJ && item->IsSelected() == (round == 1))
                        DrawItem (g, item, nullptr, 0);
    }
    if (points.isEmpty())
        return;
    std::stable_sort (points.begin(), points.end(), [] (auto a, auto c) { return a.x < c.x; });
    const float base = static_cast<float> (bottom);
    juce::Path path;
    // The outline starts and ends on the base line so that it encloses an area; the same path is
    // then filled and stroked.
    path.startNewSubPath (static_cast<float> (points[0].x), base);
    path.lineTo (points[0].toFloat());
    for (int i = 1; i < points.size(); ++i)
    {
        // Two lines make a step: first across at the old height to the new measure, then up or
        // down to its tempo. The tempo thus reads as constant within a measure and not as a slope.
        path.lineTo (static_cast<float> (points[i].x), static_cast<float> (points[i - 1].y));
        path.lineTo (points[i].toFloat());
    }
    path.lineTo (static_cast<float> (endX), static_cast<float> (points.getLast().y) + 0.5f);
    path.lineTo (static_cast<float> (endX), base);
    path.closeSubPath();
    const juce::Colour steel (LANE_STEEL_BLUE);
    // Each colour part is divided by 1.5, which darkens the blue while keeping its hue.
    const juce::Colour dark = juce::Colour::fromRGB (static_cast<juce::uint8> (steel.getRed() / 1.5f),
                                                     static_cast<juce::uint8> (steel.getGreen() / 1.5f),
                                                     static_cast<juce::uint8> (steel.getBlue() / 1.5f));
    g.setColour (dark.withAlpha (0.25f));
    g.fillPath (path);
    g.setColour (dark);
    g.strokePath (path, juce::PathStrokeType (1.0f));
}

// See the header.
int CGraphicLane::DataPlayValue (CBarItem* item)
{
    // For these three kinds the item's own value is not what gets plotted. They give the value of
    // the controller they send, asked with the same index 0 that IsShownDataItem uses for the
    // controller's number.
    switch (item->GetType())
    {
        case DYNAMIC_OBJ:
        case SYMBOL_OBJ:
        case EXPRESSION_OBJ: return item->GetPlayControllerValue (0);
        default: return item->GetValue();
    }
}

// Controller data of the info bar's controller, or the items sending it;
// the kinds of the other 0..127 types.
bool CGraphicLane::IsShownDataItem (CBarItem* item)
{
    const TItemType type = item->GetType();
    // Just the controller type leaves the switch for the tests below. Velocity, tempo and pitch
    // bend fall to the default and give false, which lets DataValueToY treat the last two apart.
    switch (DataType())
    {
        case CGraphicInfo::DATA_CONTROLLER: break;
        case CGraphicInfo::DATA_PROGRAM: return type == PATCHCHANGE_OBJ;
        case CGraphicInfo::DATA_AFTER_TOUCH: return type == AFTERTOUCH_OBJ;
        case CGraphicInfo::DATA_CHANNEL_PRESSURE: return type == CHANNELPRESSURE_OBJ;
        default: return false;
    }
    // Controller 7 is assumed when there is no info bar.
    const int controller = Info() != nullptr ? Info()->m_controller : 7;
    if (type == CONTROLLER_OBJ)
        return static_cast<CData*> (item)->GetData1() == controller;
    // Muting is asked after the controller items have been dealt with, so a muted controller item
    // is still shown while a muted direction is not.
    if (item->IsMuted())
        return false;
    // An expression keeps its controller one higher than the one it sends.
    if (type == EXPRESSION_OBJ)
        return item->GetPlayController (0) == controller + 1;
    return (type == SYMBOL_OBJ || type == DYNAMIC_OBJ) && item->GetPlayController (0) == controller;
}

// See the header.
bool CGraphicLane::IsShownDataItemAt (CBarItem* item)
{
    // Tempo and pitch bend are answered here, because IsShownDataItem gives false for both. The
    // test uses the item's kind alone and not its value.
    switch (DataType())
    {
        case CGraphicInfo::DATA_TEMPO: return item->GetType() == TEMPO_OBJ;
        case CGraphicInfo::DATA_PITCH_BEND: return item->GetType() == PITCHBEND_OBJ;
        default: return IsShownDataItem (item);
    }
}

// A value over the lane's height in 128 steps, a bend around the middle,
// a tempo within the info bar's tempo range.
int CGraphicLane::DataValueToY (CBarItem* item)
{
    const int top = static_cast<int> (GetTop());
    const int bottom = static_cast<int> (GetBottom());
    const int range = bottom - top;
    // With a range of 256 pixels, a value of 100 lies 200 above the bottom and 64 lies in the
    // middle. The product is cut to a whole pixel before it is subtracted.
    if (IsShownDataItem (item))
        return bottom - static_cast<int> (static_cast<float> (DataPlayValue (item)) * (static_cast<float> (range) * (1.0f / 128.0f)));
    // The middle is the zero line: with a range of 256, 0 gives bottom - 128, +BEND_CENTRE gives
    // bottom - 256 and -BEND_CENTRE gives the bottom itself.
    if (DataType() == CGraphicInfo::DATA_PITCH_BEND && item->GetType() == PITCHBEND_OBJ)
        return bottom - range / 2 - (range / 2) * item->GetValue() / CData::BEND_CENTRE;
    if (DataType() == CGraphicInfo::DATA_TEMPO && item->GetType() == TEMPO_OBJ)
    {
        // The limits and their defaults match those in DrawTempoCurve, and they have to, or the
        // marks would not sit on the curve.
        const int low = Info() != nullptr ? Info()->m_tempoMin : 60;
        const int high = Info() != nullptr ? Info()->m_tempoMax : 180;
        return bottom - static_cast<int> (static_cast<float> (range) / static_cast<float> (std::max (1, high - low))
                                          * static_cast<float> (item->GetValue() / 100 - low));
    }
    // An item that the data type does not show gets 0, which is also the y of the top edge.
    // IsShownDataItemAt is the test for whether an item has a place here.
    return 0;
}

// Sorted by x, closed down to the base (the middle for pitch bend), filled
// faintly and outlined in the voice's colour (grey for other voices).
void CGraphicLane::DrawDataCurve (juce::Graphics& g, juce::Array<juce::Point<int>>& points, int endX, int voice,
                                  int cursorVoice)
{
    // The sort is stable, so points at one x keep the order in which they were added and a jump at
    // a single clock is drawn in its proper direction. The caller's list itself is reordered.
    std::stable_sort (points.begin(), points.end(), [] (auto a, auto b) { return a.x < b.x; });
    const float top = static_cast<float> (static_cast<int> (GetTop()));
    const float bottom = static_cast<float> (static_cast<int> (GetBottom()));
    // A bend is filled from the middle line, so values below zero hang under it; the other types
    // stand on the bottom.
    const float base = DataType() == CGraphicInfo::DATA_PITCH_BEND ? bottom - (bottom - top) / 2.0f : bottom;
    juce::Path path;
    path.startNewSubPath (static_cast<float> (points[0].x), base);
    for (const auto& p : points)
        path.lineTo (p.toFloat());
    // The last value is held to the right edge of the last drawn measure before the outline goes
    // down to the base.
    path.lineTo (static_cast<float> (endX), static_cast<float> (points.getLast().y) + 0.5f);
    path.lineTo (static_cast<float> (endX), base);
    path.closeSubPath();
    // The voice of the score's cursor gets its palette colour and the rest are grey, so the curve
    // that the user is editing stands out.
    const juce::Colour colour = voice == cursorVoice ? GetPaletteColour (gVoiceColors[voice & 7]) : juce::Colour (LANE_GREY);
    g.setColour (colour.withAlpha (0.25f));
    g.fillPath (path);
    g.setColour (colour.withAlpha (0.5f));
    g.strokePath (path, juce::PathStrokeType (1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}

// The rubber band alone, else the drawn shape, else the cursor line.
void CGraphicLane::DrawOverlay (juce::Graphics& g)
{
    const juce::Colour red (LANE_RED);
    // A band is drawn from one pixel in each direction, which is the size BeginDrag gives it, and
    // it hides everything else in the overlay.
    if (m_rubberRect.getWidth() >= 1 && m_rubberRect.getHeight() >= 1)
    {
        g.setColour (red.withAlpha (0.3f));
        g.fillRect (m_rubberRect);
        g.setColour (red);
        g.drawRect (m_rubberRect, 1);
        return;
    }
    const float h = static_cast<float> (getHeight());
    juce::Path path;
    if (! m_drawnPath.isEmpty())
    {
        const float length = m_drawnPath.getLength();
        // The base of the shape lies just above the lower edge of the component, not at GetBottom.
        float startY = h - 1.5f;
        // The drawn path is sampled at every pixel of its length. The first sample opens the
        // outline at the base, and the heights are cut to whole pixels and moved to their centres
        // by 0.5, which gives crisp edges.
        for (float d = 0.0f; d <= length; d += 1.0f)
        {
            const auto p = m_drawnPath.getPointAlongPath (d);
            if (d == 0.0f)
                path.startNewSubPath (p.x + 0.5f, startY);
            path.lineTo (p.x + 0.5f, static_cast<float> (static_cast<int> (p.y)) + 0.5f);
        }
        if (! path.isEmpty())
        {
            // The outline goes straight down from the last sample, so the area under the shape can
            // be filled.
            path.lineTo (path.getCurrentPosition().x, startY);
            path.closeSubPath();
        }
    }
    else if (m_points.isEmpty())
    {
        // The cursor line is left out during playback, when SetPlayPosition shows a line of its
        // own.
        if (gPlaying.load() || gScore == nullptr)
            return;
        const TScoreContext& context = gScore->GetContext();
        // BeginBar refuses a cursor measure that the score does not have, and it prepares the
        // geometry for the ClockToX below.
        if (! BeginBar (context.m_measure))
            return;
        g.setColour (red.withAlpha (0.5f));
        g.fillRect (ClockToX (static_cast<int> (context.m_clock)), 0, 1, getHeight());
        return;
    }
    else
    {
        const auto first = m_points.getFirst().toFloat();
        const auto last = m_points.getLast().toFloat();
        const int shape = Info() != nullptr ? Info()->m_drawShape : 0;
        float startY = h - 1.5f;
        // Shape 1, or Shift at the moment of painting, gives a straight line from the first point
        // to the last and ignores those between. Shape 0 follows each point. Another shape leaves
        // the path empty, so nothing is drawn.
        if (shape == 1 || juce::ModifierKeys::currentModifiers.isShiftDown())
        {
            path.startNewSubPath (first.x + 0.5f, startY);
            path.lineTo (first.x + 0.5f, first.y + 0.5f);
            path.lineTo (last.x + 0.5f, last.y + 0.5f);
        }
        else if (shape == 0)
        {
            // For a bend the shape is filled from the middle: with a height of 100 the base is 99
            // - 49 = 50.
            if (DataType() == CGraphicInfo::DATA_PITCH_BEND)
                startY = h - 1.0f - static_cast<float> (static_cast<int> (h - 1.0f) / 2);
            path.startNewSubPath (first.x, startY);
            for (const auto& p : m_points)
                path.lineTo (p.toFloat());
        }
        if (! path.isEmpty())
        {
            path.lineTo (last.x + 0.5f, startY);
            path.closeSubPath();
        }
    }
    // A path without length, such as an empty one, is passed over here, so the branches above need
    // not return on their own.
    if (path.getLength() > 0.0f)
    {
        g.setColour (red.withAlpha (0.3f));
        g.fillPath (path);
        g.setColour (red);
        g.strokePath (path, juce::PathStrokeType (1.0f));
    }
}

// --- Play line and position ---

// Placed from the measure's stored layout while the editor shows, else removed.
void CGraphicLane::SetPlayPosition (int bar, int clock)
{
    // BeginBar stands last in the condition because it overwrites the cached measure that ClockToX
    // reads next. A bar of -1, a hidden lane, a mixer over the editor or a bar outside the score
    // all lead to the removal below.
    if (bar != -1 && ! IsMixerShownOverEditor() && isVisible() && BeginBar (bar))
    {
        m_playLine.m_colour = LANE_RED;
        m_playLine.setBounds (ClockToX (clock), 0, 1, getHeight());
        // The line is added as a child at its first position and then only moved, so a step of the
        // playback does not rebuild it.
        if (m_playLine.getParentComponent() != this)
            addAndMakeVisible (m_playLine);
        m_playLine.setVisible (true);
        m_playLine.toFront (false);
        m_playLine.repaint();
    }
    else if (m_playLine.getParentComponent() == this)
        removeChildComponent (&m_playLine);
}

// The layout's place, the pitch, the staff of a two-staff track.
TGraphicPos CGraphicLane::GetPositionAt (juce::Point<int> point)
{
    // The place comes from x alone and the pitch from y alone, which lets LaneAbsoluteClock ask
    // with a y of 0.
    const TLinearPos place = LinearXToPosition (point.x, Zoom());
    TGraphicPos pos;
    pos.bar = place.bar;
    pos.beat = place.beat;
    pos.beatClock = place.beatClock;
    pos.barClock = place.barClock;
    int staff = 0;
    pos.pitch = YToPitch (point.y, &staff);
    const CTrack* track = GetShownTrack();
    // The staff is decided by pitch and not by what YToPitch leaves: on a two-staff track 59 goes
    // to staff 1 and 60 to staff 0. On other tracks it is 0.
    pos.staff = track != nullptr && track->m_trackType == LANE_TWO_STAVES && pos.pitch < 60 ? 1 : 0;
    return pos;
}

// "bar:beat:clock" right of the margin; the pitch name always.
void CGraphicLane::ShowMousePosition (juce::Point<int> point)
{
    const juce::String pitch = GetPositionLabel (point.y);
    if (Info() == nullptr)
        return;
    // Within the margin the old position text stays and the shared position is not changed.
    if (point.x > 1)
    {
        const TLinearPos place = LinearXToPosition (point.x, Zoom());
        gGraphicMousePos.bar = place.bar;
        gGraphicMousePos.beat = place.beat;
        gGraphicMousePos.beatClock = place.beatClock;
        gGraphicMousePos.barClock = place.barClock;
        // Bars and beats are counted from 0 inside and shown from 1, while clocks are shown as
        // they are: bar 0, beat 2, clock 30 reads 1:3:030.
        Info()->m_positionLabel.setText (juce::String::formatted ("%d:%d:%03d", place.bar + 1, place.beat + 1, place.beatClock),
                                          juce::dontSendNotification);
    }
    Info()->m_pitchLabel.setText (pitch, juce::dontSendNotification);
}

// ===================================================================
// Mouse editing
// ===================================================================

namespace
{
    constexpr int LANE_MIN_PART_CLOCKS = 10;
    constexpr int LANE_NOTE_OFF_MS = 200;
    constexpr int LANE_REPLAY_PAUSE_MS = 50;

    // Whether a task's score is still one the program holds: the current
    // one or an open document.
    bool LaneScoreAlive (const CScore* score)
    {
        // The pointer is compared and not followed, because the score it names may already be
        // gone. CloseOpenTask relies on this before it touches a task's score.
        if (score == nullptr)
            return false;
        if (score == gScore || score == gMainScore)
            return true;
        return gOpenScores.m_scores.contains (const_cast<CScore*> (score));
    }

    // Whether the views' touch tracking takes a lane's event.
    bool LaneGestureTakes (juce::Component& lane, const juce::MouseEvent& event, int phase)
    {
        // The phase is 0 for a press, 1 for a drag and 2 for a release. An unset hook takes
        // nothing. When it does take an event, the lane's handler returns without acting on it.
        return gGraphicEditorLinks.laneGesture && gGraphicEditorLinks.laneGesture (lane, event, phase);
    }

    // Whether an item is a note the lanes edit.
    bool LaneIsNote (const CBarItem* item)
    {
        return item != nullptr && (item->GetType() == RAWNOTE_OBJ || item->GetType() == NOTE_OBJ);
    }

    // Whether a head part of a note is selected (ALL_PARTS: any).
    bool LanePartSelected (CBarItem* item, int part)
    {
        // An item that is no note has no parts to ask, so its own selection answers and the part
        // index is ignored.
        if (! LaneIsNote (item))
            return item != nullptr && item->IsSelected();
        auto* note = static_cast<CRawNote*> (item);
        // From 0 on the index asks about one part, and a part that does not exist counts as not
        // selected. A negative index falls through to the search below for any selected part.
        if (part >= 0)
            return note->GetPart (part) != nullptr && note->GetPart (part)->IsSelected();
        for (int n = 0; n < GetNumHeadParts (*item); ++n)
            if (note->GetPart (n) != nullptr && note->GetPart (n)->IsSelected())
                return true;
        return false;
    }

    // The grid step of the info bar's grid value in the first measure's
    // meter, two thirds of it with triplets.
    int LaneGridClocks (int gridValue, bool triplets)
    {
        // 240 clocks are used when no score or no measure can supply a meter, whatever the grid
        // value.
        int step = 240;
        if (gScore != nullptr && gScore->GetNumBars() > 0)
        {
            const TMeter& meter = gScore->GetBar (0)->m_meter;
            step = LaneGridStep (gridValue, meter.m_topNum, meter.m_botNum);
        }
        return triplets ? 2 * step / 3 : step;
    }
}

// Playing or writing a file.
bool CGraphicLane::MouseLocked()
{
    return gPlaying.load() || gWritingScore;
}

// A part score shown.
bool CGraphicLane::EditsRefused()
{
    return gScore != nullptr && gScore->IsPartScore();
}

// One pass, or two (selected items first) while velocities are edited and
// notes are selected.
CBarItem* CGraphicLane::HitTest (juce::Point<int> point)
{
    // The flags are cleared first so that whatever stands in them afterwards comes from this test.
    // mouseMove reads them to choose a cursor and BeginDrag to choose the kind of drag.
    m_dragStart = m_dragEnd = m_dragBody = m_dragVelocity = 0;
    m_pTrack = GetShownTrack();
    if (m_pTrack == nullptr || gScore->GetNumBars() <= 0)
        return nullptr;
    m_trackIndex = std::clamp (static_cast<int> (gScore->GetContext().m_track), 0, gScore->GetNumTracks() - 1);
    const int voice = gScore->GetContext().m_voice;
    const bool allVoices = GetAllVoices();
    const int numStaves = m_pTrack->GetNumStaves();
    // Velocity marks of notes at the same clock can lie over one another. Asking the selected
    // notes first lets the user grab the one already chosen; without selected notes the first pass
    // could find nothing and is left out.
    const bool twoPasses = DataType() == CGraphicInfo::DATA_VELOCITY && CSelect::Of (*gScore).m_numNotes > 0;
    for (int pass = twoPasses ? 0 : 1; pass < 2; ++pass)
    {
        const bool selectedPass = pass == 0;
        for (int b = 0; b < gScore->GetNumBars(); ++b)
        {
            // The geometry of the measure is set before its items are offered. All measures are
            // walked, not just those in view.
            if (! BeginBar (b))
                break;
            CTrkBar* trkBar = gScore->GetTrkBar (m_trackIndex, b);
            if (trkBar == nullptr)
                continue;
            trkBar->LinkChain();
            m_pBar->LinkChain();
            auto offer = [&] (CBarItem* item) -> CBarItem* {
                // The first pass asks for any selected part of the note. Which part was hit is
                // left to HitItem.
                if (selectedPass && ! LanePartSelected (item, CSelect::ALL_PARTS))
                    return nullptr;
                CBarItem* hit = HitItem (point, item, selectedPass);
                if (hit != nullptr)
                {
                    // An item can be hit outside the measure it is stored in, so the track-bar and
                    // the bar are taken from where it was found. With no hit both keep their old
                    // values, so the track-bar may be read only after a hit.
                    gFoundTrkBar = trkBar;
                    gGraphicMousePos.bar = b;
                }
                return hit;
            };
            for (CBarItem* item = nullptr; trkBar->GetNextItem (item, { -1, -1 });)
            {
                if (item->IsDeleted() || item->GetStaff() >= numStaves)
                    continue;
                if (! allVoices && (item->GetVoice() & 7) != voice)
                    continue;
                if (CBarItem* hit = offer (item))
                    return hit;
            }
        }
    }
    return nullptr;
}

// Every track of the selection from its first to its last measure; false
// from the action ends the walk.
void CGraphicLane::ForEachSelectedTrkBar (const std::function<bool (CTrkBar&, int, int)>& action)
{
    if (gScore == nullptr)
        return;
    const CSelect& select = CSelect::Of (*gScore);
    // An empty selection, or one whose first bar or track is not set, gives no walk, so the
    // callers need no test of their own.
    if (select.m_numSelected <= 0 || select.m_firstBar < 0 || select.m_firstTrack < 0)
        return;
    // The stored limits are held to the score's size, since the selection may name tracks or
    // measures beyond its end.
    const int lastTrack = std::min (static_cast<int> (select.m_lastTrack), gScore->GetNumTracks() - 1);
    const int lastBar = std::min (static_cast<int> (select.m_lastBar), gScore->GetNumBars() - 1);
    for (int t = select.m_firstTrack; t <= lastTrack; ++t)
        for (int b = select.m_firstBar; b <= lastBar; ++b)
            if (CTrkBar* trkBar = gScore->GetTrkBar (t, b); trkBar != nullptr && ! action (*trkBar, t, b))
                return;
}

// The selected notes of the selection's track-bars, gathered per track-bar
// before the action changes any.
void CGraphicLane::ForEachSelectedNote (const std::function<bool (CRawNote&, CTrkBar&, int, int)>& action)
{
    ForEachSelectedTrkBar ([&action] (CTrkBar& trkBar, int t, int b) {
        trkBar.LinkChain();
        // The notes are collected before the first action runs, so the action may relink the chain
        // without disturbing this walk. Returning false from the inner loop passes on to
        // ForEachSelectedTrkBar and ends the outer walk too.
        std::vector<CRawNote*> notes;
        for (CBarItem* item = nullptr; trkBar.GetNextItem (item, { -1, -1 });)
            if (LaneIsNote (item) && ! item->IsDeleted() && LanePartSelected (item, CSelect::ALL_PARTS))
                notes.push_back (static_cast<CRawNote*> (item));
        for (CRawNote* note : notes)
            if (! action (*note, trkBar, t, b))
                return false;
        return true;
    });
}

// Filed through the score's undo list, or destroyed.
void CGraphicLane::CloseOpenTask()
{
    // The member is emptied before anything is done with the task, so there is no moment at which
    // the lane still points to a task that has been filed or destroyed.
    CScoreTask* open = m_pDragTask;
    m_pDragTask = nullptr;
    if (open == nullptr)
        return;
    // A task whose score was closed meanwhile can neither be filed nor
    // destroyed (its destruction asks the score); it is let go.
    if (! LaneScoreAlive (open->GetScore()))
        return;
    std::unique_ptr<CScoreTask> task (open);
    CScore* score = task->GetScore();
    // release hands the task to the score's undo list. A task that saved nothing, or whose undo is
    // no longer valid, stays with the unique_ptr and is destroyed at the end of the function.
    if (task->GetSavedTracks() != nullptr && task->IsUndoValid())
        score->AddUndoTask (task.release());
}

// The gesture's start: modifiers, the right button's menu, scrubbing, the
// selection rules, then BeginDrag; a double click on empty space selects
// the track-bar under the mouse.
void CGraphicLane::mouseDown (const juce::MouseEvent& event)
{
    // Here the touch hook is asked first, even while the mouse is locked; the drag and release
    // handlers ask it after the lock.
    if (LaneGestureTakes (*this, event, 0) || MouseLocked() || gScore == nullptr)
        return;
    // A task a release never reached is closed before anything else.
    CloseOpenTask();
    const auto mods = event.mods;
    // The keys are copied into globals because later steps, among them BeginDrag and EndNoteDrag,
    // read them without an event. Command counts as Ctrl.
    gShiftDown = mods.isShiftDown();
    gAltDown = mods.isAltDown();
    gCtrlDown = mods.isCtrlDown() || mods.isCommandDown();
    gClickCount = event.getNumberOfClicks();
    const juce::Point<int> point = event.getPosition();
    gGraphicMousePos = GetPositionAt (point);
    m_trackIndex = std::clamp (static_cast<int> (gScore->GetContext().m_track), 0, std::max (0, gScore->GetNumTracks() - 1));
    // The menu opens before any gesture member is touched, so no gesture begins. The drag and
    // release handlers test for the same button and return as well.
    if (mods.isPopupMenu())
    {
        if (Info() != nullptr)
            Info()->ShowTrackBarMenu (m_trackIndex, gGraphicMousePos.bar);
        return;
    }
    // The direction is left open until the first drag step, where DragNote decides between pitch
    // and time and then clears the flag.
    m_directionPending = 1;
    m_headIndex = -1;
    m_pNote = nullptr;
    m_pDataItem = nullptr;
    m_symbolMoved = 0;
    m_dragStart = m_dragEnd = m_dragBody = m_dragVelocity = m_rubberBand = 0;
    m_pressX = m_lastX = point.x;
    m_pressY = m_lastY = point.y;
    m_drawnPath.clear();
    // The measure under the mouse is looked up before HitTest, which may change the bar in
    // gGraphicMousePos to that of the item it finds.
    CBar* pressBar = gGraphicMousePos.bar >= 0 && gGraphicMousePos.bar < gScore->GetNumBars() ? gScore->GetBar (gGraphicMousePos.bar) : nullptr;
    const int barStart = pressBar != nullptr ? pressBar->m_scoreTime : 0;
    // An absolute clock is kept, so that DragTime can measure across bar lines. If the measure
    // starts at 1920 and the clock snaps to 480, the value is 2400, and a later 2640 means a move
    // of 240.
    m_lastClock = (Info() != nullptr ? Info()->SnapClock (gGraphicMousePos.barClock) : gGraphicMousePos.barClock) + barStart;
    if (Tool() == CGraphicInfo::TOOL_SCRUB)
    {
        const int x = std::max (0, point.x);
        // An old x of INT_MIN stands for no earlier position, so the notes under the mouse start
        // and none are stopped. The press ends here and leaves the selection alone.
        ScrubNotes (INT_MIN, x);
        m_lastX = x;
        m_lastY = point.y;
        repaint();
        return;
    }
    const bool shift = gShiftDown;
    const bool ctrl = gCtrlDown;
    m_shiftDraw = Tool() == CGraphicInfo::TOOL_SELECT && DataType() == CGraphicInfo::DATA_VELOCITY && shift ? 1 : 0;
    CSelect& select = CSelect::Of (*gScore);
    CBarItem* item = HitTest (point);
    // Read before the selection changes below, because EndNoteDrag needs to know whether a
    // Ctrl-click met a part that was already selected.
    m_headWasSelected = item != nullptr && LanePartSelected (item, m_headIndex) ? 1 : 0;
    bool clear = false;
    if (item != nullptr && ctrl)
    {
        if (m_headWasSelected != 0 && gFoundTrkBar != nullptr)
        {
            // The part is taken out here, and BeginDrag adds the grabbed item again so that a
            // Ctrl-drag can copy it. If the mouse does not move, EndNoteDrag takes it out for
            // good, which makes the click a toggle.
            gFoundTrkBar->LinkChain();
            select.DeselectItemPart (item, m_headIndex, gFoundTrkBar, true);
        }
    }
    else if (item != nullptr)
        clear = m_headWasSelected == 0 && ! shift;
    else
        clear = ! shift && ! ctrl;
    // A press on an unselected item starts a new selection, while a press on a selected one keeps
    // the whole selection so that all of it can be dragged. Shift keeps it in both cases, and on
    // empty space Ctrl does too. This has to come before BeginDrag adds the grabbed item.
    if (clear)
    {
        select.DeselectItems();
        m_points.clearQuick();
    }
    if (Info() != nullptr)
        gGraphicMousePos.barClock = Info()->SnapClock (gGraphicMousePos.barClock);
    // The score's cursor goes to the snapped clock, in the measure of the item if one was hit.
    if (pressBar != nullptr)
        gScore->SetCurClock (gGraphicMousePos.bar, gGraphicMousePos.barClock);
    m_pPressTrkBar = pressBar != nullptr ? gScore->GetTrkBar (m_trackIndex, gGraphicMousePos.bar) : nullptr;
    // Cleared for each press. BeginPencilNote sets it so that EndNoteDrag treats a note as placed
    // even when the mouse did not move.
    m_forceTranscribe = 0;
    BeginDrag (point, item);
    if (gClickCount == 2 && item == nullptr && pressBar != nullptr)
        select.SelectTrkBar (m_trackIndex, gGraphicMousePos.staff, gGraphicMousePos.bar);
    repaint();
}

// A grabbed note opens its drag task (pitch, velocity or time); a data
// item or direction is marked; empty space starts a rubber band or the
// first point of a drawn shape.
void CGraphicLane::BeginDrag (juce::Point<int> point, CBarItem* item)
{
    if (gScore == nullptr)
        return;
    CSelect& select = CSelect::Of (*gScore);
    // The eraser takes the other branch even over an item, so its gesture is a band and the item
    // under the press is neither selected nor dragged.
    if (item != nullptr && Tool() != CGraphicInfo::TOOL_ERASER)
    {
        select.AddItem (item, m_headIndex, gFoundTrkBar, true);
        // Kept in a member for the length of the gesture, because another hit test may overwrite
        // the global.
        m_pFoundTrkBar = gFoundTrkBar;
        const TItemType type = item->GetType();
        // On a part the grabbed item is selected only: no drag, no dialog.
        if (EditsRefused())
            m_pDataItem = nullptr;
        else if (type == TEMPO_OBJ || (type >= AFTERTOUCH_OBJ && type <= DATA_LAST_OBJ))
            m_pDataItem = item;
        else if ((type == HAIRPIN_OBJ || type == DYNAMIC_OBJ || type == SYMBOL_OBJ || type == EXPRESSION_OBJ) && ! item->IsMuted())
        {
            m_pDataItem = item;
            // A double click opens the direction's own dialog.
            if (gClickCount == 2)
            {
                if (m_pFoundTrkBar != nullptr)
                    m_pFoundTrkBar->LinkChain();
                item->EditAction();
            }
        }
        else if (LaneIsNote (item))
        {
            // Shift with Ctrl turns any grab of a note into a velocity drag, whichever part of the
            // head was pressed.
            if (gShiftDown && gCtrlDown)
                m_dragVelocity = 1;
            const char* name = nullptr;
            // Velocity comes before the other two kinds, and the body before the edges. If no flag
            // is set there is no name, no task and no m_pNote, and the note is merely selected.
            if (m_dragBody != 0 && m_dragVelocity == 0)
                name = "Drag Note Pitch";
            else if (m_dragVelocity != 0)
                name = "Drag Note Velocity";
            else if (m_dragStart != 0 || m_dragEnd != 0)
                name = "Drag Note Time";
            if (name != nullptr)
            {
                auto* task = new CNotateTask();
                task->CommandTask (gScore, name, -1, 0);
                task->m_bRepaintViews = true;
                // With Ctrl the grabbed track-bar is saved at once, before any drag step. If the
                // mouse then does not move, EndNoteDrag drops the task in spite of the save.
                if (gCtrlDown && m_pFoundTrkBar != nullptr)
                    task->SaveTrkBar (*m_pFoundTrkBar);
                m_pDragTask = task;
                m_pNote = static_cast<CRawNote*> (item);
                // The note is left sounding and is not given a timed end; the first drag step or
                // the release stops it.
                if (m_dragBody != 0 || m_dragVelocity != 0)
                    PlaySelectedParts (m_pNote, true, false);
            }
        }
    }
    else if (Tool() == CGraphicInfo::TOOL_ERASER || (m_shiftDraw == 0 && Tool() == CGraphicInfo::TOOL_SELECT))
    {
        // One pixel and not an empty rectangle, so a plain click already gives mouseUp two
        // different x values and acts on what lies under that pixel.
        m_rubberRect = { point.x, point.y, 1, 1 };
        m_rubberBand = 1;
    }
    m_dragAxis = 0;
    repaint();
}

// Auto-scroll near the edges, then the step of the gesture under way.
void CGraphicLane::mouseDrag (const juce::MouseEvent& event)
{
    if (MouseLocked() || gScore == nullptr || event.mods.isPopupMenu() || LaneGestureTakes (*this, event, 1))
        return;
    // Repeats the drag event every 100 ms while the mouse rests, which keeps the view scrolling
    // when the mouse is held near an edge.
    beginDragAutoRepeat (100);
    if (auto* port = ViewPort())
        port->autoScroll (event.getEventRelativeTo (port).x, event.getEventRelativeTo (port).y, 3, 50);
    // The piano view scrolls on its own, and it is asked only when it is showing and contains this
    // lane. The position is converted first, since autoScroll expects the coordinates of the
    // component it scrolls.
    if (m_pData != nullptr && m_pData->m_pianoView.isShowing() && m_pData->m_pianoView.isParentOf (this))
    {
        const auto inRoll = event.getEventRelativeTo (&m_pData->m_pianoView);
        m_pData->m_pianoView.autoScroll (inRoll.x, inRoll.y, 3, 50);
    }
    gGraphicMousePos = GetPositionAt (event.getPosition());
    ShowMousePosition (event.getPosition());
    if (Tool() == CGraphicInfo::TOOL_SCRUB)
    {
        const int x = std::max (0, event.x);
        // The stretch from the last x to the new one is played, so m_lastX may be updated only
        // after the call.
        ScrubNotes (m_lastX, x);
        m_lastX = x;
        m_lastY = event.y;
        repaint();
        return;
    }
    // The order matters where two flags are set: with Shift and Ctrl on a note's body, the
    // velocity wins over the pitch. A note without either flag was grabbed at an edge and goes to
    // DragTime.
    if (m_rubberBand != 0)
        DragRubberBand (event);
    else if (m_dragVelocity != 0)
        DragVelocity (event);
    else if (m_dragBody != 0)
        DragNote (event);
    else if (m_pNote != nullptr)
        DragTime (event);
    else if (m_pDataItem != nullptr && m_pDataItem->GetType() == EXPRESSION_OBJ)
        DragSymbol (event);
    else
        DragOther (event);
    repaint();
}

// The rectangle spanned by the press point and the mouse.
void CGraphicLane::DragRubberBand (const juce::MouseEvent& event)
{
    if (m_rubberBand == 0)
        return;
    // Built from two opposite corners, so dragging left or up gives a proper rectangle too, and x
    // and right stay in order for ApplyToRange.
    m_rubberRect = juce::Rectangle<int> (juce::Point<int> (m_pressX, m_pressY), event.getPosition());
    repaint();
}

// The first step decides: more vertical than horizontal drags the pitch,
// else the time (both edges). With Ctrl the selected parts are copied
// first: vertically as new parts of the same note at the old pitch,
// horizontally as a new note that carries only the selected parts.
void CGraphicLane::DragNote (const juce::MouseEvent& event)
{
    if (event.mods.isPopupMenu() || m_pDragTask == nullptr)
        return;
    if (m_directionPending != 0)
    {
        const juce::Point<int> at = event.getPosition();
        // A tie counts as vertical: 3 pixels across and 3 down drags the pitch. The test is made
        // once for a gesture, so the kind of drag does not change halfway.
        const bool vertical = std::abs (at.y - m_pressY) >= std::abs (at.x - m_pressX);
        if (event.mods.isCtrlDown() || event.mods.isCommandDown())
        {
            // Copying changes the records, so the grabbed note is remembered by its clock and slot
            // and not by its address, and looked up again afterwards.
            const int grabbedClock = m_pNote != nullptr ? m_pNote->m_clock : -1;
            const int grabbedSlot = m_pNote != nullptr ? m_pNote->GetSlot() : -1;
            // The whole list is made before the first copy, since the copies would otherwise be
            // met by the walk over the selection.
            std::vector<std::pair<CTrkBar*, CRawNote*>> notes;
            ForEachSelectedNote ([&] (CRawNote& note, CTrkBar& trkBar, int, int) {
                notes.emplace_back (&trkBar, &note);
                return true;
            });
            for (auto& [trkBar, note] : notes)
            {
                m_pDragTask->SaveTrkBar (*trkBar);
                trkBar->LinkChain();
                if (vertical)
                {
                    std::vector<THeadPart> copies;
                    for (int n = 0; n < GetNumHeadParts (*note); ++n)
                        if (note->GetPart (n)->IsSelected())
                        {
                            // The copy is made to stay behind at the old pitch: it is not
                            // selected, so the transposition passes it by, and it loses its ties,
                            // which remain with the original part.
                            THeadPart copy = *note->GetPart (n);
                            copy.SetSelected (false);
                            copy.m_links &= static_cast<std::uint8_t> (~(THeadPart::TIE_IN | THeadPart::TIE_OUT));
                            copies.push_back (copy);
                        }
                    // The parts are added after the loop over the note's own parts, whose count
                    // would change under it.
                    if (! copies.empty())
                        trkBar->AddHeadParts (note, copies.data(), static_cast<int> (copies.size()));
                }
                else
                {
                    auto* first = static_cast<CRawNote*> (trkBar->DuplicateItem (note));
                    if (first == nullptr)
                        continue;
                    // The second record lies directly behind the first, m_length bytes further on,
                    // so its address is taken before parts are removed from the first.
                    auto* copy = reinterpret_cast<CRawNote*> (reinterpret_cast<std::uint8_t*> (first) + first->m_length);
                    // This record remains in place with all its parts and is deselected, so
                    // DragTime leaves its times alone.
                    copy->SetSelected (false);
                    for (int n = 0; n < GetNumHeadParts (*copy); ++n)
                        copy->GetPart (n)->SetSelected (false);
                    // Removed from last to first, so the indices still to come stay right. For a
                    // chord C, E, G with E selected, the first record keeps E alone and moves,
                    // while the copy behind it keeps all three.
                    for (int n = GetNumHeadParts (*first) - 1; n >= 0; --n)
                        if (! first->GetPart (n)->IsSelected())
                            first->RemoveHeadPart (n);
                }
            }
            // The grabbed note again: the first selected note of its clock
            // and slot in its own measure (the selection may begin earlier).
            m_pNote = nullptr;
            CSelect& select = CSelect::Of (*gScore);
            CTrkBar* trkBar = m_pFoundTrkBar;
            // Without a remembered track-bar, the first measure of the selection on the cursor
            // track is searched.
            if (trkBar == nullptr && select.m_firstBar >= 0)
                trkBar = gScore->GetTrkBar (m_trackIndex, select.m_firstBar);
            if (trkBar != nullptr)
            {
                trkBar->LinkChain();
                for (CBarItem* item = nullptr; trkBar->GetNextItem (item, { -1, -1 });)
                    if (LaneIsNote (item) && ! item->IsDeleted() && item->m_clock == grabbedClock && item->GetSlot() == grabbedSlot
                        && LanePartSelected (item, CSelect::ALL_PARTS))
                    {
                        m_pNote = static_cast<CRawNote*> (item);
                        break;
                    }
            }
            if (m_pNote == nullptr)
            {
                // Nothing to move: the copies are taken back and the drag
                // ends without an undo step.
                std::unique_ptr<CScoreTask> task (m_pDragTask);
                m_pDragTask = nullptr;
                // The saved state is put back before the unique_ptr destroys the task. Clearing
                // the drag flags afterwards keeps the next event from dragging a note that is no
                // longer held.
                if (task->GetSavedTracks() != nullptr && task->IsUndoValid())
                    task->SwapUndoState();
                m_directionPending = 0;
                m_dragBody = m_dragStart = m_dragEnd = 0;
                return;
            }
        }
        m_directionPending = 0;
        if (! vertical)
        {
            // Both edges together make DragTime shift the part and keep its length. With the body
            // flag cleared, later events go straight to DragTime.
            m_dragStart = m_dragEnd = 1;
            m_dragBody = 0;
            PlaySelectedParts (m_pNote, false, false);
        }
    }
    if (m_dragBody != 0)
        DragPitch (event);
    else
        DragTime (event);
}

// Whole note heights of the travel, up or down, diatonic unless drags
// are chromatic; what is left of the travel stays for the next step. On a
// drum track the parts follow the pitch under the mouse.
void CGraphicLane::DragPitch (const juce::MouseEvent& event)
{
    if (m_pDragTask == nullptr)
        return;
    const int dy = event.y - m_lastY;
    const int height = std::max (1, GetNoteHeight());
    // A travel shorter than one note height is kept, not lost: m_lastY stays where it is, so slow
    // movement adds up until it fills a row.
    if (dy == 0 || std::abs (dy) < height)
        return;
    // With rows of 2 pixels, a travel of -7 gives 3 steps up, and the correction of m_lastY at the
    // end takes 6 pixels, leaving 1 for the next event.
    const int steps = std::max (1, std::abs (dy) / height);
    const bool drum = GetShownTrack() != nullptr && GetShownTrack()->m_trackType == LANE_DRUM_TRACK;
    int staff = 0;
    const int target = drum ? YToPitch (event.y, &staff) : 0;
    const int amount = dy < 0 ? steps : -steps;
    const int mode = gPrefs.m_dragChromatic ? 2 : 1;
    // The old pitches are silenced before the parts are changed, since the note-offs take the
    // pitch from the parts; the new ones sound after the loop.
    PlaySelectedParts (m_pNote, false, false);
    ForEachSelectedNote ([&] (CRawNote& note, CTrkBar& trkBar, int, int) {
        // The track-bar is saved before the change and its chain linked again after the save. The
        // other drag steps do the same, and the undo step depends on it.
        m_pDragTask->SaveTrkBar (trkBar);
        trkBar.LinkChain();
        int clef = 0;
        int key = 0;
        // Clef and key are taken at the note's own slot and staff, so each note of the selection
        // is respelled by what holds at its place.
        CTrkBarKeys (trkBar).GetClefAndKey (note.GetSlot(), note.GetStaff(), clef, key, nullptr);
        if (drum)
        {
            // Each selected note measures the distance from its own part at the grabbed index, so
            // that part lands on the row under the mouse: from 38 to a target of 42 the note moves
            // by 4. The distance is in semitones, hence mode 2 whatever the drag setting.
            const THeadPart* grabbed = note.GetPart (std::max (0, m_headIndex));
            if (grabbed != nullptr && grabbed->m_pitch != target)
                note.Transpose (target - grabbed->m_pitch, 2, true, clef, key);
        }
        else
            note.Transpose (amount, mode, true, clef, key);
        return true;
    });
    PlaySelectedParts (m_pNote, true, false);
    m_lastX = event.x;
    // Only the rows that were used are added, unlike x, which takes the mouse position as it is.
    m_lastY += (dy < 0 ? -1 : 1) * steps * height;
    repaint();
}

// The snapped clock under the mouse against the last one: moves, starts
// or ends of the selected parts; no part shorter than 10 clocks, and an
// end tied onward keeps its length.
void CGraphicLane::DragTime (const juce::MouseEvent& event)
{
    if (m_pDragTask == nullptr || gScore == nullptr)
        return;
    const TGraphicPos pos = GetPositionAt (event.getPosition());
    // Outside the score the step is dropped before m_lastClock changes, so the next step inside it
    // makes up for the whole distance.
    if (pos.bar < 0 || pos.bar >= gScore->GetNumBars())
        return;
    auto snap = [this] (int v) { return Info() != nullptr ? Info()->SnapClock (v) : v; };
    // The start of the measure is added after snapping, because the grid counts from the beginning
    // of each measure.
    const int now = snap (pos.barClock) + gScore->GetBar (pos.bar)->m_scoreTime;
    const int w = now - m_lastClock;
    m_lastClock = now;
    m_lastX = event.x;
    m_lastY = event.y;
    // While the mouse stays on one grid place nothing is saved or changed, even though it moves.
    if (w == 0)
        return;
    // m_dragAxis 1 acts like a grabbed start edge. With start and end both set the part moves;
    // with one of them set, that side alone follows the mouse.
    const bool start = m_dragStart != 0 || m_dragAxis == 1;
    const bool end = m_dragEnd != 0;
    ForEachSelectedNote ([&] (CRawNote& note, CTrkBar& trkBar, int, int) {
        m_pDragTask->SaveTrkBar (trkBar);
        for (int n = 0; n < GetNumHeadParts (note); ++n)
        {
            THeadPart& part = *note.GetPart (n);
            if (part.IsSelected())
            {
                // The move goes into the part's offset from its note and not into the note's
                // clock. Where the note is written is settled on release by EndNoteDrag.
                int offset = part.m_offsetTime;
                int length = part.m_clocks;
                if (start && end)
                    offset = snap (offset + w);
                else if (start)
                {
                    // The start moves and the length makes up for it, so the end holds its place:
                    // offset 0 and length 480 with a move of 120 become 120 and 360, if 120 lies
                    // on the grid.
                    offset = snap (offset + w);
                    length -= w;
                }
                else if (end && (part.m_links & THeadPart::TIE_OUT) == 0)
                    length = snap (length + w);
                // Both fields are 16 bits wide, the offset signed and the length not, so the
                // values are limited before the casts could wrap them.
                part.m_offsetTime = static_cast<std::int16_t> (std::clamp (offset, -32768, 32767));
                part.m_clocks = static_cast<std::uint16_t> (std::clamp (length, LANE_MIN_PART_CLOCKS, 0xFFFF));
            }
            // Applied to the unselected parts as well, so no part of a note touched by the drag
            // stays under the minimum.
            part.m_clocks = static_cast<std::uint16_t> (std::max<int> (part.m_clocks, LANE_MIN_PART_CLOCKS));
        }
        return true;
    });
}

// Upward louder, one step per pixel, within 1..127.
void CGraphicLane::DragVelocity (const juce::MouseEvent& event)
{
    if (m_pDragTask == nullptr)
        return;
    // Taken from the last position down to the new one, so moving up is positive. All selected
    // parts change by the same amount.
    const int dy = m_lastY - event.y;
    if (dy == 0)
        return;
    PlaySelectedParts (m_pNote, false, false);
    m_lastX = event.x;
    m_lastY = event.y;
    ForEachSelectedNote ([&] (CRawNote& note, CTrkBar& trkBar, int, int) {
        m_pDragTask->SaveTrkBar (trkBar);
        for (int n = 0; n < GetNumHeadParts (note); ++n)
        {
            THeadPart& part = *note.GetPart (n);
            if (! part.IsSelected())
                continue;
            // The limit works part by part. 120 and 100 raised by 10 become 127 and 110, and
            // lowering them by 10 then gives 117 and 100, so the distance between them is not
            // restored.
            int velocity = part.m_onVelocity + dy;
            // The lowest loudness is 1, because a velocity of 0 is what PlayNote is given to stop
            // a note.
            if (velocity < 2)
                velocity = 1;
            part.m_onVelocity = static_cast<std::uint8_t> (std::min (velocity, 127));
        }
        return true;
    });
}

// The open task ends the gesture; every drag member is reset.
void CGraphicLane::mouseUp (const juce::MouseEvent& event)
{
    // If playback or a file write locks the mouse before the release, the task stays open here;
    // the next press or the destructor closes it.
    if (event.mods.isPopupMenu() || MouseLocked() || LaneGestureTakes (*this, event, 2))
        return;
    // A velocity drag is heard once more at its new loudness, after a pause
    // that the message loop keeps running through.
    if (m_dragVelocity != 0 && m_pNote != nullptr)
    {
        PlaySelectedParts (m_pNote, false, false);
        if (event.getPosition() != juce::Point<int> (m_pressX, m_pressY))
        {
            // The lane may be deleted during the pause, and SafePointer then reads as null. The
            // score is compared too, and a new drag task cancels the replay. The note itself is
            // not captured, since EndNoteDrag may replace its record before the timer fires.
            juce::Component::SafePointer<CGraphicLane> lane (this);
            CScore* score = gScore;
            juce::Timer::callAfterDelay (LANE_REPLAY_PAUSE_MS, [lane, score] {
                if (lane != nullptr && score != nullptr && gScore == score && lane->m_pDragTask == nullptr)
                    lane->PlaySelectionOnce();
            });
        }
    }
    else if (m_dragBody != 0 && m_pNote != nullptr)
        PlaySelectedParts (m_pNote, false, false);
    gGraphicMousePos = GetPositionAt (event.getPosition());
    if (Tool() == CGraphicInfo::TOOL_SCRUB)
    {
        // A new x of INT_MIN lies in no note, so the notes still sounding under the last position
        // are stopped and none are started.
        ScrubNotes (m_lastX, INT_MIN);
        m_lastX = INT_MIN;
    }
    else if (m_pDragTask != nullptr)
        EndNoteDrag (event.getPosition());
    else if (m_pDataItem == nullptr)
    {
        int x1 = 0;
        int x2 = 0;
        // The range comes from the first gesture shape that exists: the drawn path, then the band,
        // then the single points. With none of them both ends stay 0, which SelectRange ignores.
        if (! m_drawnPath.isEmpty())
        {
            const auto bounds = m_drawnPath.getBounds().toNearestInt();
            x1 = bounds.getX();
            x2 = bounds.getRight();
        }
        else if (! m_rubberRect.isEmpty())
        {
            x1 = m_rubberRect.getX();
            x2 = m_rubberRect.getRight();
        }
        else if (! m_points.isEmpty())
        {
            x1 = m_points.getFirst().x;
            x2 = m_points.getLast().x;
        }
        // A Shift press that draws a shape does not select, and the other tools do nothing at this
        // point.
        if (Tool() == CGraphicInfo::TOOL_SELECT && m_shiftDraw == 0)
            SelectRange (x1, x2);
        else if (Tool() == CGraphicInfo::TOOL_ERASER)
            EraseRange (x1, x2);
    }
    // The reset runs after any kind of gesture. EndNoteDrag has by then taken the task over, and
    // the emptied shapes make the overlay show the cursor line again.
    m_pDragTask = nullptr;
    m_pDataItem = nullptr;
    m_pNote = nullptr;
    m_dragStart = m_dragEnd = m_dragBody = m_dragVelocity = m_rubberBand = 0;
    m_points.clearQuick();
    m_drawnPath.clear();
    m_rubberRect = {};
    repaint();
}

// Filed when it saved something and the mouse moved (a pencil insertion
// counts as moved); then the selection is notated again when asked or when
// the move passed one and a half grid steps, else its measures repaired.
void CGraphicLane::EndNoteDrag (juce::Point<int> point)
{
    std::unique_ptr<CScoreTask> task (m_pDragTask);
    m_pDragTask = nullptr;
    if (task == nullptr || gScore == nullptr)
        return;
    // Either axis counts for a note, but a symbol is dragged by x alone, so a purely vertical
    // shift of the mouse does not count for it.
    bool moved = point != juce::Point<int> (m_pressX, m_pressY) || m_forceTranscribe != 0;
    if (m_symbolMoved != 0)
        moved = point.x != m_pressX;
    // Read once, before the task can be released or reset, because both branches below depend on
    // it.
    const bool saved = task->GetSavedTracks() != nullptr && task->IsUndoValid();
    if (m_symbolMoved != 0 && saved && moved)
    {
        // A symbol dragged alone takes the cursor with it.
        if (CSelect::Of (*gScore).m_numSelected == 1)
        {
            // The place is the one stored by the last step of DragSymbol. With several items
            // selected the cursor stays where the press put it.
            gScore->SetCurBar (m_dropBar, m_dropPos);
            gScore->SetCurClock (m_dropBar, m_dropClock);
        }
        gScore->AddUndoTask (task.release());
        return;
    }
    // A symbol drag does not get past this branch: it has either returned above or is dropped
    // here, so the code below deals with note tasks.
    if (! saved || ! moved)
    {
        task.reset();
        // A Ctrl-click toggles the part it was pressed on.
        if (! moved && gCtrlDown && m_headWasSelected != 0 && m_pFoundTrkBar != nullptr && m_pNote != nullptr)
            CSelect::Of (*gScore).DeselectItemPart (m_pNote, m_headIndex, m_pFoundTrkBar, true);
        return;
    }
    CSelect& select = CSelect::Of (*gScore);
    const float gridStep = static_cast<float> (LaneGridClocks (GridValue(), Triplets()));
    // With a step of 240 the limit is 360 clocks; at 8 clocks per pixel 45 pixels make exactly 360
    // and are not enough, while 46 are. Vertical travel does not count.
    const bool farMove = static_cast<float> (std::abs (point.x - m_pressX)) * m_clocksPerPixel > 1.5f * gridStep;
    const bool transcribe = (Info() != nullptr && Info()->m_autoTranscribe.getToggleState()) || farMove;
    if (transcribe)
    {
        const int bar = GetPositionAt (point).bar;
        // The measure at the release joins the selection, so that notating covers the place to
        // which the notes were dragged.
        if (bar > select.m_lastBar && bar < gScore->GetNumBars())
            select.m_lastBar = bar;
        // The cast holds because BeginDrag and BeginPencilNote both open a CNotateTask.
        auto* notate = static_cast<CNotateTask*> (task.get());
        notate->m_grid = Info() != nullptr ? Info()->GetQuantizeClocks() : notate->m_grid;
        // Notating makes new records; the parts the user had selected are
        // selected again where they now sound.
        struct TSelectedSound { int track, clock, pitch; };
        std::vector<TSelectedSound> sounding;
        // A sound is known by track, absolute clock and pitch, which do not depend on the records.
        // The list has to be filled before DoIt replaces them.
        ForEachSelectedNote ([&sounding] (CRawNote& note, CTrkBar&, int t, int b) {
            for (int n = 0; n < GetNumHeadParts (note); ++n)
                if (note.GetPart (n)->IsSelected())
                    sounding.push_back ({ t, gScore->GetBar (b)->m_scoreTime + note.GetPartClock (n), note.GetPart (n)->m_pitch });
            return true;
        });
        notate->DoIt();
        // The limits are read after DoIt and widened by one measure on each side, so a sound whose
        // new record lies in a neighbouring measure is found too.
        const int reach = std::min (static_cast<int> (select.m_lastBar) + 1, gScore->GetNumBars() - 1);
        for (const TSelectedSound& held : sounding)
            for (int b = std::max (0, static_cast<int> (select.m_firstBar) - 1); b <= reach; ++b)
            {
                CTrkBar* trkBar = gScore->GetTrkBar (held.track, b);
                if (trkBar == nullptr)
                    continue;
                trkBar->LinkChain();
                for (CBarItem* item = nullptr; trkBar->GetNextItem (item, { -1, -1 });)
                    if (LaneIsNote (item) && ! item->IsDeleted())
                    {
                        auto* note = static_cast<CRawNote*> (item);
                        for (int n = 0; n < GetNumHeadParts (*note); ++n)
                            if (note->GetPart (n)->m_pitch == held.pitch
                                && gScore->GetBar (b)->m_scoreTime + note->GetPartClock (n) == held.clock)
                            {
                                // The range is widened before the part is selected, and the count
                                // is taken once at the end and not for each part.
                                select.ExtendRange (note, n, trkBar);
                                note->GetPart (n)->SetSelected (true);
                            }
                    }
            }
        select.CountItems();
    }
    else
    {
        const int lastBar = std::min (static_cast<int> (select.m_lastBar), gScore->GetNumBars() - 1);
        for (int b = std::max (0, static_cast<int> (select.m_firstBar)); b <= lastBar; ++b)
            if (CTrkBar* trkBar = gScore->GetTrkBar (m_trackIndex, b))
            {
                trkBar->LinkChain();
                // A small move keeps its notation, so the measures are only tidied and their
                // accidentals worked out again, which a change of pitch may call for.
                trkBar->UpdateMarkedItems (3);
                CTrkBarKeys (*trkBar).RedoAccidentals();
            }
    }
    // The validity is asked again, because notating or repairing came after the first test. A task
    // that is no longer valid is destroyed and leaves no undo step.
    if (task->IsUndoValid())
        gScore->AddUndoTask (task.release());
}

// Nothing for an empty range.
void CGraphicLane::SelectRange (int x1, int x2)
{
    if (x1 == x2)
        return;
    // A selection changes no music, so no task is passed.
    ApplyToRange (RANGE_SELECT, x1, x2, nullptr);
}

// One undo step over the cursor track and measure; the range saves the
// track-bars it changes.
void CGraphicLane::EraseRange (int x1, int x2)
{
    CScoreTask* task = CreateLaneUndoTask ("Erase Note");
    if (task != nullptr)
        ApplyToRange (RANGE_ERASE, x1, x2, task);
}

// The measures the range reaches, their items of the shown track on its
// staves and in the current voice (any with all voices); erased
// track-bars are purged.
void CGraphicLane::ApplyToRange (int code, int x1, int x2, CScoreTask* task)
{
    m_pTrack = GetShownTrack();
    if (m_pTrack == nullptr || gScore->GetNumBars() <= 0)
        return;
    m_trackIndex = std::clamp (static_cast<int> (gScore->GetContext().m_track), 0, gScore->GetNumTracks() - 1);
    // Set here for ApplyToNote, which widens the selection through it.
    m_pSelect = &CSelect::Of (*gScore);
    const int voice = gScore->GetContext().m_voice;
    const bool allVoices = GetAllVoices();
    const int numStaves = m_pTrack->GetNumStaves();
    for (int b = 0; b < gScore->GetNumBars(); ++b)
    {
        if (! BeginBar (b))
            break;
        // Measures entirely right of the range end the walk and those entirely left are skipped;
        // the ones that overlap are prepared by the BeginBar above.
        if (x2 < m_barX)
            break;
        if (static_cast<float> (m_barX) + m_barWidth < static_cast<float> (x1))
            continue;
        m_barIndex = b;
        m_pTrkBar = gScore->GetTrkBar (m_trackIndex, b);
        if (m_pTrkBar == nullptr)
            continue;
        m_pTrkBar->LinkChain();
        // Collected before any is touched, because erasing changes the track-bar during the loop.
        std::vector<CBarItem*> items;
        for (CBarItem* item = nullptr; m_pTrkBar->GetNextItem (item, { -1, -1 });)
            if (! item->IsDeleted() && item->GetStaff() < numStaves && (allVoices || (item->GetVoice() & 7) == voice))
                items.push_back (item);
        for (CBarItem* item : items)
        {
            if (LaneIsNote (item))
                ApplyToNote (code, static_cast<CRawNote*> (item), task);
            else if (item->GetType() != EXPRESSION_OBJ || ! gPrefs.m_showDataExpressions)
                ApplyToDataItem (code, item, task);
        }
        // The purge waits until all items of the measure are done, since the list above still
        // points to those that were marked as deleted.
        if (code == RANGE_ERASE)
            m_pTrkBar->PurgeDeletedItems();
    }
    repaint();
}

// Each head part's rectangle (at least 4 pixels wide) against the rubber
// band: selected, or removed (last to first, so the indices hold).
void CGraphicLane::ApplyToNote (int code, CRawNote* note, CScoreTask* task)
{
    if (note == nullptr || m_pTrkBar == nullptr)
        return;
    const int h = GetNoteHeight();
    for (int i = GetNumHeadParts (*note) - 1; i >= 0; --i)
    {
        const THeadPart& part = *note->GetPart (i);
        const int x = ClockToX (note->GetPartClock (i));
        // Widths from 0 to 4 all become 4, so a very short note can still be caught by the band;
        // HeadPartSpan uses the same limit.
        int w = DurationToWidth (part.m_clocks);
        if (w < 5)
            w = 4;
        const juce::Rectangle<int> rect (x, static_cast<int> (GetHeadY (part)), w, h);
        // The x range chose the measures, but the band decides about the part, by pitch as well as
        // by time. Without a band no note is selected or erased.
        if (! rect.intersects (m_rubberRect) || m_rubberRect.isEmpty())
            continue;
        if (code == RANGE_SELECT)
        {
            m_pSelect->ExtendRange (note, i, m_pTrkBar);
            m_pSelect->CountItems();
            note->GetPart (i)->SetSelected (true);
        }
        else if (code == RANGE_ERASE && task != nullptr)
        {
            // Saved before the deletion, so the task can bring the part back, and linked again
            // after the save.
            task->SaveTrkBar (*m_pTrkBar);
            m_pTrkBar->LinkChain();
            note->DeleteHeadPart (i);
            // Once the note itself is deleted its remaining parts need no visit.
            if (note->IsDeleted())
                break;
        }
    }
}

// The note-offs wait on a timer, so the screen keeps repainting; the track
// is looked up again when they are due.
void CGraphicLane::PlaySelectedParts (CRawNote* note, bool withVelocity, bool thenOff)
{
    CTrack* track = GetShownTrack();
    if (note == nullptr || track == nullptr)
        return;
    const int voice = note->GetVoice() & 7;
    std::vector<int> pitches;
    for (int n = 0; n < GetNumHeadParts (*note); ++n)
    {
        const THeadPart& part = *note->GetPart (n);
        if (! part.IsSelected())
            continue;
        // The same call stops the notes when withVelocity is false, by sending velocity 0. It
        // therefore has to run while the parts are still selected and still have the pitch that
        // was started.
        track->PlayNote (part.m_pitch, withVelocity ? part.m_onVelocity : 0, voice, false);
        pitches.push_back (part.m_pitch);
    }
    if (! withVelocity || ! thenOff || pitches.empty())
        return;
    // The pitches and the voice are copied into the callback and the note is not, because its
    // record may be gone after 200 ms. If the lane is gone, no note-off is sent from here.
    juce::Component::SafePointer<CGraphicLane> lane (this);
    juce::Timer::callAfterDelay (LANE_NOTE_OFF_MS, [lane, pitches, voice] {
        CTrack* shown = lane != nullptr ? lane->GetShownTrack() : nullptr;
        if (shown != nullptr)
            for (const int pitch : pitches)
                shown->PlayNote (pitch, 0, voice, false);
    });
}

// The selected notes of the cursor track, found afresh (a release may have
// moved their records), each heard for 200 ms.
void CGraphicLane::PlaySelectionOnce()
{
    if (gScore == nullptr)
        return;
    const int shown = std::clamp (static_cast<int> (gScore->GetContext().m_track), 0, std::max (0, gScore->GetNumTracks() - 1));
    // The selection may span several tracks, but PlaySelectedParts plays through the shown track,
    // so notes of other tracks are passed over.
    ForEachSelectedNote ([this, shown] (CRawNote& note, CTrkBar&, int track, int) {
        if (track == shown)
            PlaySelectedParts (&note, true, true);
        return true;
    });
}

// ===================================================================
// The pencil, scrubbing, symbol drags and the cursors
// ===================================================================

namespace
{
    constexpr int LANE_SCRUB_MARGIN = 3840;
    constexpr int LANE_SCRUB_MIN_CLOCKS = 60;
    constexpr int LANE_CURSOR_ARROW = 1;
    constexpr int LANE_CURSOR_CROSS_HAIR = 2;
    constexpr int LANE_CURSOR_ERASER = 3;
    constexpr int LANE_CURSOR_DRAG_START = 9;
    constexpr int LANE_CURSOR_DRAG = 10;
    constexpr int LANE_CURSOR_DRAG_END = 11;

    // The absolute clock at an x of the linear layout (INT_MAX for INT_MIN).
    int LaneAbsoluteClock (CGraphicLane& lane, int x)
    {
        // INT_MAX lies before no note's end, so ScrubNotes finds no note under it. A place outside
        // the score gives the same answer.
        if (x == INT_MIN || gScore == nullptr)
            return INT_MAX;
        const TGraphicPos pos = lane.GetPositionAt ({ x, 0 });
        if (pos.bar < 0 || pos.bar >= gScore->GetNumBars())
            return INT_MAX;
        return gScore->GetBar (pos.bar)->m_scoreTime + pos.barClock;
    }

}

// The tool record and the context are the note tool's for the call and
// given back afterwards; the note is found by the mark entry leaves on it.
CRawNote* CGraphicLane::InsertNoteAt (const TGraphicPos& pos, CScoreTask* task)
{
    if (gScore == nullptr || pos.bar < 0 || pos.bar >= gScore->GetNumBars() || gScore->GetNumTracks() <= 0)
        return nullptr;
    CScore& score = *gScore;
    // A copy and not a reference, because the context itself is changed below. All tests that can
    // fail stand before the first change, so no early return leaves the context or the tool
    // altered.
    const TScoreContext savedContext = score.GetContext();
    const int track = std::clamp (static_cast<int> (savedContext.m_track), 0, score.GetNumTracks() - 1);
    CTrkBar* trkBar = score.GetTrkBar (track, pos.bar);
    CBar* bar = score.GetBar (pos.bar);
    if (trkBar == nullptr || bar == nullptr)
        return nullptr;
    const TToolState savedTool = gToolState;
    gToolState = GetGraphicInsertState();
    gToolState.SetStepPitch (pos.pitch);

    CGraphicInfo* info = Info();
    const bool quantized = info != nullptr && info->m_quantize != 0;
    int clock = pos.barClock;
    if (info != nullptr)
    {
        // Quantizing is switched on for this one call, so that the clock handed to the entry lies
        // on the grid even if the user works without it. The user's setting is put back at once.
        info->m_quantize = 1;
        clock = info->SnapClock (pos.barClock);
        info->m_quantize = quantized ? 1 : 0;
    }
    // Snapping can reach the start of the next measure: in a measure of 1920 clocks, 1920 becomes
    // 1919, and the note stays in the measure that was clicked.
    clock = std::clamp (clock, 0, std::max (0, bar->GetLength() - 1));
    TScoreContext& context = score.GetContext();
    // The entry works at the score's cursor, so track, measure, staff, clock and position are all
    // set to the clicked place first.
    context.m_track = track;
    context.m_measure = pos.bar;
    context.m_staff = pos.staff;
    context.m_clock = clock;
    context.m_hPos = bar->ClockToPos (clock, true);

    trkBar->LinkChain();
    // Old marks are cleared from all notes of the track-bar, or the search after the insertion
    // could return a note that was there before.
    for (CBarItem* item = nullptr; trkBar->GetNextItem (item, { -1, -1 });)
        if (LaneIsNote (item))
            item->SetMarked (false);
    // This has to come before the insertion, so that the undo state does not yet hold the new
    // note.
    if (task != nullptr)
        task->SaveTrkBar (*trkBar);
    InsertFromLane (clock, task);

    // Both are restored before the result is looked at, so they are given back when no note was
    // entered as well.
    score.GetContext() = savedContext;
    gToolState = savedTool;

    trkBar->LinkChain();
    CRawNote* inserted = nullptr;
    // There is no break, so of several marked notes the last in the chain is taken.
    for (CBarItem* item = nullptr; trkBar->GetNextItem (item, { -1, -1 });)
        if (LaneIsNote (item) && ! item->IsDeleted() && item->IsMarked())
            inserted = static_cast<CRawNote*> (item);
    if (inserted == nullptr)
        return nullptr;
    m_headIndex = -1;
    // The new pitch may have joined an existing chord, so the part is found by pitch, limited to
    // 0..127 like the one asked for. If no part fits, the first one is used.
    for (int n = 0; n < GetNumHeadParts (*inserted); ++n)
        if (inserted->GetPart (n)->m_pitch == std::clamp (pos.pitch, 0, 127))
        {
            m_headIndex = n;
            break;
        }
    if (m_headIndex < 0)
        m_headIndex = 0;
    THeadPart& part = *inserted->GetPart (m_headIndex);
    // The part is selected so that the drag steps, which work on the selection, act on it. Without
    // quantizing, a click at 500 written at 480 then gets an offset of 20.
    part.SetSelected (true);
    // Heard where it was clicked, notated on the grid.
    if (! quantized)
        part.m_offsetTime = static_cast<std::int16_t> (std::clamp (pos.barClock - static_cast<int> (inserted->m_clock), -32768, 32767));
    return inserted;
}

// The task opens before the insertion so the insertion's saves land in it;
// the end edge is grabbed so a drag sets the length.
bool CGraphicLane::BeginPencilNote (CBarItem* item)
{
    // False tells the caller that the press was not used; true means it was, even where no note
    // was entered.
    if (item != nullptr || Tool() != CGraphicInfo::TOOL_PENCIL || gScore == nullptr)
        return false;
    // No note goes into a part's copy of the music; the press is taken.
    if (EditsRefused())
        return true;
    m_forceTranscribe = 1;
    auto* task = new CNotateTask();
    task->CommandTask (gScore, "Insert note", -1, 0);
    task->m_bRepaintViews = true;
    // The task is held by the lane before the insertion, so later drag steps and the release find
    // it.
    m_pDragTask = task;
    m_dragEnd = 1;
    m_pNote = InsertNoteAt (gGraphicMousePos, task);
    if (m_pNote != nullptr)
    {
        const int track = std::clamp (static_cast<int> (gScore->GetContext().m_track), 0, gScore->GetNumTracks() - 1);
        CTrkBar* trkBar = gScore->GetTrkBar (track, gGraphicMousePos.bar);
        // AddItem puts the new note into the score's selection with its part index, which lets
        // DragTime find it through ForEachSelectedNote.
        trkBar->LinkChain();
        CSelect::Of (*gScore).AddItem (m_pNote, m_headIndex, trkBar, true);
        m_pFoundTrkBar = trkBar;
    }
    if (auto* port = ViewPort())
        port->repaint();
    repaint();
    return true;
}

// The window reaches 3840 clocks beyond the measures at the view's edges.
void CGraphicLane::ScrubNotes (int oldX, int newX)
{
    CTrack* track = GetShownTrack();
    if (track == nullptr || gScore->GetNumBars() <= 0)
        return;
    // An x of INT_MIN becomes INT_MAX here, which makes a press start notes and a release stop
    // them with the same code.
    const int oldT = LaneAbsoluteClock (*this, oldX);
    const int newT = LaneAbsoluteClock (*this, newX);
    const juce::Range<int> visible = VisibleRange();
    const int numBars = gScore->GetNumBars();
    const int leftBar = std::clamp (GetPositionAt ({ visible.getStart(), 0 }).bar, 0, numBars - 1);
    const int rightBar = std::clamp (GetPositionAt ({ visible.getEnd(), 0 }).bar, 0, numBars - 1);
    // With the edge measures starting at 7680 and 11520, the window runs from 3840 to 15360. The
    // start is held at 0.
    const int windowStart = std::max (0, gScore->GetBar (leftBar)->m_scoreTime - LANE_SCRUB_MARGIN);
    const int windowEnd = gScore->GetBar (rightBar)->m_scoreTime + LANE_SCRUB_MARGIN;
    const int trackIndex = std::clamp (static_cast<int> (gScore->GetContext().m_track), 0, gScore->GetNumTracks() - 1);
    const int voice = gScore->GetContext().m_voice;
    const bool allVoices = GetAllVoices();
    for (int b = 0; b < numBars; ++b)
    {
        CTrkBar* trkBar = gScore->GetTrkBar (trackIndex, b);
        if (trkBar == nullptr)
            continue;
        const int barStart = gScore->GetBar (b)->m_scoreTime;
        trkBar->LinkChain();
        std::vector<CRawNote*> notes;
        for (CBarItem* item = nullptr; trkBar->GetNextItem (item, { -1, -1 });)
            if (LaneIsNote (item) && ! item->IsDeleted() && (allVoices || (item->GetVoice() & 7) == voice))
                notes.push_back (static_cast<CRawNote*> (item));
        for (CRawNote* note : notes)
            for (int n = 0; n < GetNumHeadParts (*note); ++n)
            {
                const THeadPart& part = *note->GetPart (n);
                // A part that is tied from the one before does not sound by itself; the part that
                // begins the tie carries the whole length.
                if ((part.m_links & THeadPart::TIE_IN) != 0)
                    continue;
                const int start = barStart + note->GetPartClock (n);
                int length = part.m_clocks;
                // The longer of the part's own length and the end found for the tie is used, so a
                // tied note is not cut off at its first written value.
                if ((part.m_links & THeadPart::TIE_OUT) != 0)
                {
                    length = std::max (length, CTrkBarSearch (*trkBar).GetTiedEndClock (*note, n, true));
                    trkBar->LinkChain();
                }
                // A note counts as at least 60 clocks long, which keeps very short ones from being
                // jumped over by ordinary mouse steps.
                const int end = start + std::max (length, LANE_SCRUB_MIN_CLOCKS);
                if (start < windowStart || start > windowEnd || end > windowEnd)
                    continue;
                // The end is exclusive, so two notes that follow each other are not both under the
                // mouse. A note starts when the mouse enters it and stops when it leaves; while
                // the mouse stays inside, nothing is sent and the note goes on sounding. For a
                // note from 480 to 960, a step from 400 to 500 starts it and one from 900 to 960
                // stops it.
                const bool wasIn = oldT >= start && oldT < end;
                const bool isIn = newT >= start && newT < end;
                if (wasIn != isIn)
                    track->PlayNote (part.m_pitch, isIn ? part.m_onVelocity : 0, note->GetVoice() & 7, false);
            }
    }
}

// The task opens on the first step that moves; the item moves within its
// measure, or with its record into another.
void CGraphicLane::DragSymbol (const juce::MouseEvent& event)
{
    // Just a change of x moves a symbol, which is why EndNoteDrag compares x alone for it.
    if (gScore == nullptr || m_pDataItem == nullptr || event.x == m_lastX)
        return;
    m_lastX = event.x;
    m_lastY = event.y;
    const bool first = m_symbolMoved == 0;
    m_symbolMoved = 1;
    if (first && m_pDragTask == nullptr)
    {
        auto* task = new CDragTask();
        task->BeginTask (gScore, "Drag Symbol", m_pDataItem);
        m_pDragTask = task;
    }
    if (m_pDragTask == nullptr)
        return;
    const TGraphicPos pos = GetPositionAt (event.getPosition());
    if (pos.bar < 0 || pos.bar >= gScore->GetNumBars())
        return;
    CBar* bar = gScore->GetBar (pos.bar);
    // Held within the measure: a clock snapped to 1920 in a measure of 1920 clocks becomes 1919,
    // so the symbol does not slip past the bar line.
    const int clock = std::clamp (Info() != nullptr ? Info()->SnapClock (pos.barClock) : pos.barClock, 0, std::max (0, bar->GetLength() - 1));
    m_lastClock = bar->m_scoreTime + clock;
    // The three drop members keep the last valid place for EndNoteDrag, which moves the score's
    // cursor there.
    m_dropBar = pos.bar;
    m_dropClock = clock;
    m_dropPos = bar->ClockToPos (clock, true);
    CSelect& select = CSelect::Of (*gScore);
    const int lastTrack = std::min (static_cast<int> (select.m_lastTrack), gScore->GetNumTracks() - 1);
    const int lastBar = std::min (static_cast<int> (select.m_lastBar), gScore->GetNumBars() - 1);
    for (int t = std::max (0, static_cast<int> (select.m_firstTrack)); t <= lastTrack; ++t)
        for (int b = std::max (0, static_cast<int> (select.m_firstBar)); b <= lastBar; ++b)
        {
            CTrkBar* trkBar = gScore->GetTrkBar (t, b);
            if (trkBar == nullptr)
                continue;
            trkBar->LinkChain();
            // Gathered first, because moving an item to another measure removes it from this
            // chain.
            std::vector<CBarItem*> symbols;
            for (CBarItem* item = nullptr; trkBar->GetNextItem (item, { -1, -1 });)
                if (item->GetType() == EXPRESSION_OBJ && item->IsSelected() && ! item->IsDeleted())
                    symbols.push_back (item);
            for (CBarItem* item : symbols)
            {
                m_pDragTask->SaveTrkBar (*trkBar);
                if (b != pos.bar)
                {
                    CTrkBar* target = gScore->GetTrkBar (m_trackIndex, pos.bar);
                    if (target == nullptr)
                        continue;
                    // A move between measures changes both track-bars, so both are saved; the
                    // source was saved just above.
                    m_pDragTask->SaveTrkBar (*target);
                    // The symbol goes to the cursor track at m_trackIndex and keeps its own staff.
                    TItemPlace place;
                    place.m_bar = pos.bar;
                    place.m_track = m_trackIndex;
                    place.m_staff = item->GetStaff();
                    place.m_clock = clock;
                    place.m_slot = m_dropPos;
                    trkBar->LinkChain();
                    CBarItem* moved = item->MoveToBar (place);
                    if (moved == nullptr)
                        continue;
                    // The old record is purged and the new one takes over as the dragged item, so
                    // the next event works on a record that exists.
                    trkBar->PurgeDeletedItems();
                    target->LinkChain();
                    m_pDataItem = moved;
                    m_pFoundTrkBar = target;
                    // The selection has to reach the new measure, or the next step would not find
                    // the symbol in its walk. The function returns after this move because the
                    // gathered pointers belong to a track-bar that has just been purged.
                    select.ExtendRange (moved, -1, target);
                    select.CountItems();
                    repaint();
                    return;
                }
                // Within its own measure the item keeps its record, and clock and slot are changed
                // together so that they name the same place.
                item->m_clock = static_cast<std::int16_t> (clock);
                item->SetSlot (m_dropPos);
            }
        }
    RepaintEditViews();
}

// Over an item (not with the eraser) the drag cursors by the part of the
// head under the mouse, else the tool's cursor.
void CGraphicLane::mouseMove (const juce::MouseEvent& event)
{
    if (MouseLocked() || gScore == nullptr)
        return;
    m_shiftDraw = Tool() == CGraphicInfo::TOOL_SELECT && event.mods.isShiftDown() ? 1 : 0;
    ShowMousePosition (event.getPosition());
    gGraphicMousePos = GetPositionAt (event.getPosition());
    // Called for the flags it leaves as much as for the item. It may also change the bar in
    // gGraphicMousePos to that of the item found.
    CBarItem* item = HitTest (event.getPosition());
    int slot = LANE_CURSOR_ARROW;
    // The start is asked before the end, so it wins if both flags are set; with neither, the plain
    // drag cursor is shown.
    if (item != nullptr && Tool() != CGraphicInfo::TOOL_ERASER)
        slot = m_dragStart != 0 ? LANE_CURSOR_DRAG_START : m_dragEnd != 0 ? LANE_CURSOR_DRAG_END : LANE_CURSOR_DRAG;
    else if (Tool() == CGraphicInfo::TOOL_PENCIL || m_shiftDraw != 0)
        slot = LANE_CURSOR_CROSS_HAIR;
    else if (Tool() == CGraphicInfo::TOOL_ERASER)
        slot = LANE_CURSOR_ERASER;
    // The flags served the cursor only. Left standing, they would look like a drag under way.
    m_dragStart = m_dragEnd = m_dragBody = m_dragVelocity = 0;
    SetCursor (this, slot);
}

// x from the part's clock less the gap, the width from its clocks.
juce::Range<int> CGraphicLane::HeadPartSpan (const CBarItem& note, int index, const THeadPart& part) const
{
    // BeginBar must have been called for the note's measure. At 0.125 pixels per clock, a part 480
    // clocks after the gap starts 60 pixels from the measure's x.
    const int x = static_cast<int> (static_cast<float> (note.GetPartClock (index) - m_barGap) * m_pixelsPerClock) + m_barX;
    const int width = static_cast<int> (static_cast<float> (part.m_clocks) * m_pixelsPerClock);
    // 480 clocks give 60 pixels; 30 clocks give 3, which becomes 4, so a short part stays visible
    // and can be grabbed.
    return juce::Range<int>::withStartAndLength (x, width < 5 ? 4 : width);
}
