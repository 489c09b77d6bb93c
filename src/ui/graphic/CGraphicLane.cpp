#include "ui/graphic/CGraphicLane.h"

#include "commands/CurrentScore.h"
#include "items/CData.h"
#include "model/items/CBarItem.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/items/ItemTypes.h"
#include "model/items/TPlayback.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "model/score/LinearLayout.h"
#include "model/score/TScoreContext.h"
#include "prefs/PrefsColors.h"
#include "render/CArtist.h"
#include "render/Palette.h"
#include "ui/graphic/CGraphicData.h"
#include "ui/graphic/CGraphicInfo.h"
#include "ui/graphic/CGraphicViewPort.h"
#include "ui/graphic/GraphicEditorLinks.h"

#include <algorithm>
#include <vector>

TGraphicPos gGraphicMousePos;

namespace
{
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
        int startBar, startSlot, endBar, endSlot, startStaff, endStaff, percent;

        // Whether a note's place lies under the slur.
        bool Covers (int bar, int slot) const
        {
            const bool afterStart = bar > startBar || (bar == startBar && slot >= startSlot);
            const bool beforeEnd = bar < endBar || (bar == endBar && slot <= endSlot);
            return afterStart && beforeEnd;
        }
    };

    // The grid step of a value in a meter, before triplets.
    int LaneGridStep (int gridValue, int numerator, int denominator)
    {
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

    const char* const LANE_PITCH_NAMES[12] = { "C", "C#", "D", "Eb", "E", "F", "F#", "G", "Ab", "A", "Bb", "B" };
}

// Flags, points, rubber band and path clear; the path winds non-zero.
CGraphicLane::CGraphicLane()
{
    m_drawnPath.setUsingNonZeroWinding (true);
    m_playLine.m_colour = LANE_RED;
}

// The play line leaves the children first.
CGraphicLane::~CGraphicLane()
{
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
    return gScore->GetTrack (std::clamp (static_cast<int> (gScore->GetContext().m_track), 0, gScore->GetNumTracks() - 1));
}

// The measure's stored x and width, its actual length and pickup gap.
bool CGraphicLane::BeginBar (int barIndex)
{
    if (gScore == nullptr || barIndex < 0 || barIndex >= gScore->GetNumBars())
        return false;
    m_pBar = gScore->GetBar (barIndex);
    m_barIndex = barIndex;
    m_barX = static_cast<int> (m_pBar->m_linearX);
    m_barWidth = std::max (1.0f, m_pBar->m_linearWidth);
    m_barGap = m_pBar->GetPickupGap();
    m_barLength = m_pBar->GetLinearLength();
    m_clocksPerPixel = static_cast<float> (m_barLength) / m_barWidth;
    m_pixelsPerClock = m_barWidth / static_cast<float> (m_barLength);
    return true;
}

// (c - gap) x width / length + x, in float, truncated.
int CGraphicLane::ClockToX (int clock) const
{
    return static_cast<int> (static_cast<float> (clock - m_barGap) * m_barWidth / static_cast<float> (m_barLength)
                             + static_cast<float> (m_barX));
}

// d x width / length, truncated.
int CGraphicLane::DurationToWidth (int clocks) const
{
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
    return static_cast<int> ((GetBottom() - GetTop()) / 128.0f);
}

// The value row under y, kept in 0..127.
float CGraphicLane::YToValue (int y)
{
    const int bottom = static_cast<int> (GetBottom());
    const int top = static_cast<int> (GetTop());
    const float perValue = static_cast<float> (bottom - top) / 128.0f;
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
    if (gScore != nullptr)
        LayoutBarPositions (Zoom());
    DrawBackdrop (g);
    DrawBackground (g);
    DrawGrid (g);
    if (IsDataLane() && DataType() == CGraphicInfo::DATA_TEMPO)
        DrawTempoCurve (g);
    else
        DrawItems (g);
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
        if (Triplets())
            step = 2 * step / 3;
        step = std::max (1, step);
        const int beat = std::max (1, static_cast<int> (meter.m_beatClocks));
        for (int c = 0; c - m_barGap < m_barLength; c += step)
        {
            if (c < m_barGap)
                continue;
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
    m_drumTrack = m_pTrack->m_trackType == LANE_DRUM_TRACK ? 1 : 0;
    const int numStaves = m_pTrack->GetNumStaves();
    const int cursorVoice = gScore->GetContext().m_voice;
    const auto visible = VisibleRange();
    const int numBars = gScore->GetNumBars();
    bool seen[LANE_NUM_VOICES] = { true };
    for (int voice = 0; voice < LANE_NUM_VOICES; ++voice)
    {
        if (! seen[voice])
            continue;
        std::vector<int> marks (static_cast<std::size_t> (numBars), 0);
        std::vector<TLaneSlurRange> slurs;
        juce::Array<juce::Point<int>> points;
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
            for (int k = 0; k < crossBars && b + k < numBars; ++k)
                marks[static_cast<std::size_t> (b + k)] = 1;
            const float right = static_cast<float> (m_barX) + m_barWidth;
            if (right < static_cast<float> (visible.getStart()) && marks[static_cast<std::size_t> (b)] == 0)
            {
                if (IsDataLane() && m_pTrkBar != nullptr)
                {
                    m_pTrkBar->LinkChain();
                    for (CBarItem* item = nullptr; m_pTrkBar->GetNextItem (item, { -1, -1 });)
                    {
                        if ((item->GetVoice() & 7) != voice || item->IsDeleted() || item->GetStaff() >= numStaves)
                            continue;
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
            if (pending)
            {
                points.add ({ m_barX, pendingY });
                pending = false;
            }
            if (m_barX > visible.getEnd())
                break;
            endX = static_cast<int> (right);
            if (m_pTrkBar == nullptr)
                continue;
            m_pTrkBar->LinkChain();
            m_pBar->LinkChain();
            if (gArtist != nullptr)
            {
                gArtist->SetGraphics (&g);
                gArtist->SetMusicFont (static_cast<float> (2 * StaffSpace()), 0);
            }
            // Voices seen, slurs gathered, selection noted.
            bool anySelected = false;
            std::vector<CBarItem*> items;
            for (CBarItem* item = nullptr; m_pTrkBar->GetNextItem (item, { -1, -1 });)
            {
                const int itemVoice = item->GetVoice() & 7;
                seen[itemVoice] = true;
                if (itemVoice != voice || item->IsDeleted() || item->GetStaff() >= numStaves)
                    continue;
                if (! IsDataLane() && item->GetType() == SLUR_OBJ)
                {
                    TPlayback playback {};
                    const int percent = item->GetPlayback (playback) != 0 ? playback.m_durValue : 0;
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
                    if (anySelected && item->IsSelected() != (round == 1))
                        continue;
                    int legato = 0;
                    if (! IsDataLane() && item->GetType() == NOTE_OBJ)
                    {
                        const int staff = item->GetStaff();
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
    const float unit = static_cast<float> (range) / static_cast<float> (std::max (1, high - low));
    const auto visible = VisibleRange();
    juce::Array<juce::Point<int>> points;
    int endX = 2;
    for (int b = 0; b < gScore->GetNumBars(); ++b)
    {
        if (! BeginBar (b))
            break;
        const float right = static_cast<float> (m_barX) + m_barWidth;
        if (right < static_cast<float> (visible.getStart()))
            continue;
        points.add ({ m_barX, bottom - static_cast<int> (static_cast<float> (m_pBar->m_tempo / 100 - low) * unit) });
        if (m_barX > visible.getEnd())
            break;
        endX = static_cast<int> (right);
        if (gArtist != nullptr)
        {
            gArtist->SetGraphics (&g);
            gArtist->SetMusicFont (static_cast<float> (2 * StaffSpace()), 0);
        }
        g.setFont (juce::Font (12.0f));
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
    path.startNewSubPath (static_cast<float> (points[0].x), base);
    path.lineTo (points[0].toFloat());
    for (int i = 1; i < points.size(); ++i)
    {
        path.lineTo (static_cast<float> (points[i].x), static_cast<float> (points[i - 1].y));
        path.lineTo (points[i].toFloat());
    }
    path.lineTo (static_cast<float> (endX), static_cast<float> (points.getLast().y) + 0.5f);
    path.lineTo (static_cast<float> (endX), base);
    path.closeSubPath();
    const juce::Colour steel (LANE_STEEL_BLUE);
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
    switch (DataType())
    {
        case CGraphicInfo::DATA_CONTROLLER: break;
        case CGraphicInfo::DATA_PROGRAM: return type == PATCHCHANGE_OBJ;
        case CGraphicInfo::DATA_AFTER_TOUCH: return type == AFTERTOUCH_OBJ;
        case CGraphicInfo::DATA_CHANNEL_PRESSURE: return type == CHANNELPRESSURE_OBJ;
        default: return false;
    }
    const int controller = Info() != nullptr ? Info()->m_controller : 7;
    if (type == CONTROLLER_OBJ)
        return static_cast<CData*> (item)->GetData1() == controller;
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
    if (IsShownDataItem (item))
        return bottom - static_cast<int> (static_cast<float> (DataPlayValue (item)) * (static_cast<float> (range) * (1.0f / 128.0f)));
    if (DataType() == CGraphicInfo::DATA_PITCH_BEND && item->GetType() == PITCHBEND_OBJ)
        return bottom - range / 2 - (range / 2) * item->GetValue() / CData::BEND_CENTRE;
    if (DataType() == CGraphicInfo::DATA_TEMPO && item->GetType() == TEMPO_OBJ)
    {
        const int low = Info() != nullptr ? Info()->m_tempoMin : 60;
        const int high = Info() != nullptr ? Info()->m_tempoMax : 180;
        return bottom - static_cast<int> (static_cast<float> (range) / static_cast<float> (std::max (1, high - low))
                                          * static_cast<float> (item->GetValue() / 100 - low));
    }
    return 0;
}

// Sorted by x, closed down to the base (the middle for pitch bend), filled
// faintly and outlined in the voice's colour (grey for other voices).
void CGraphicLane::DrawDataCurve (juce::Graphics& g, juce::Array<juce::Point<int>>& points, int endX, int voice,
                                  int cursorVoice)
{
    std::stable_sort (points.begin(), points.end(), [] (auto a, auto b) { return a.x < b.x; });
    const float top = static_cast<float> (static_cast<int> (GetTop()));
    const float bottom = static_cast<float> (static_cast<int> (GetBottom()));
    const float base = DataType() == CGraphicInfo::DATA_PITCH_BEND ? bottom - (bottom - top) / 2.0f : bottom;
    juce::Path path;
    path.startNewSubPath (static_cast<float> (points[0].x), base);
    for (const auto& p : points)
        path.lineTo (p.toFloat());
    path.lineTo (static_cast<float> (endX), static_cast<float> (points.getLast().y) + 0.5f);
    path.lineTo (static_cast<float> (endX), base);
    path.closeSubPath();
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
        float startY = h - 1.5f;
        for (float d = 0.0f; d <= length; d += 1.0f)
        {
            const auto p = m_drawnPath.getPointAlongPath (d);
            if (d == 0.0f)
                path.startNewSubPath (p.x + 0.5f, startY);
            path.lineTo (p.x + 0.5f, static_cast<float> (static_cast<int> (p.y)) + 0.5f);
        }
        if (! path.isEmpty())
        {
            path.lineTo (path.getCurrentPosition().x, startY);
            path.closeSubPath();
        }
    }
    else if (m_points.isEmpty())
    {
        if (gPlaying.load() || gScore == nullptr)
            return;
        const TScoreContext& context = gScore->GetContext();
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
        if (shape == 1 || juce::ModifierKeys::currentModifiers.isShiftDown())
        {
            path.startNewSubPath (first.x + 0.5f, startY);
            path.lineTo (first.x + 0.5f, first.y + 0.5f);
            path.lineTo (last.x + 0.5f, last.y + 0.5f);
        }
        else if (shape == 0)
        {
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
    if (bar != -1 && ! IsMixerShownOverEditor() && isVisible() && BeginBar (bar))
    {
        m_playLine.m_colour = LANE_RED;
        m_playLine.setBounds (ClockToX (clock), 0, 1, getHeight());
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
    const TLinearPos place = LinearXToPosition (point.x, Zoom());
    TGraphicPos pos;
    pos.bar = place.bar;
    pos.beat = place.beat;
    pos.beatClock = place.beatClock;
    pos.barClock = place.barClock;
    int staff = 0;
    pos.pitch = YToPitch (point.y, &staff);
    const CTrack* track = GetShownTrack();
    pos.staff = track != nullptr && track->m_trackType == LANE_TWO_STAVES && pos.pitch < 60 ? 1 : 0;
    return pos;
}

// "bar:beat:clock" right of the margin; the pitch name always.
void CGraphicLane::ShowMousePosition (juce::Point<int> point)
{
    const juce::String pitch = GetPositionLabel (point.y);
    if (Info() == nullptr)
        return;
    if (point.x > 1)
    {
        const TLinearPos place = LinearXToPosition (point.x, Zoom());
        gGraphicMousePos.bar = place.bar;
        gGraphicMousePos.beat = place.beat;
        gGraphicMousePos.beatClock = place.beatClock;
        gGraphicMousePos.barClock = place.barClock;
        Info()->m_positionLabel.setText (juce::String::formatted ("%d:%d:%03d", place.bar + 1, place.beat + 1, place.beatClock),
                                          juce::dontSendNotification);
    }
    Info()->m_pitchLabel.setText (pitch, juce::dontSendNotification);
}
