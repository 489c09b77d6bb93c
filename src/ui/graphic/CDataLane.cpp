/*
 * Shows and edits velocities, hairpin and pedal points, controllers, bends, programs, pressure and
 * tempo as heights in a lane, picked by DataType() and the graphic info's controller number. A
 * press leaves the grabbed item, head number or hairpin point in members; the drag handlers read
 * those, open one undo task on the first step and change the music through it, and the release
 * files or drops that task. Bands and drawn shapes instead pass a range code down to ApplyToNote
 * and ApplyToDataItem, which ask ShapeValueAt about each x. Tempo marks belong to measures rather
 * than track-bars, so they are walked, saved and moved by separate code. Inserting or purging can
 * move records in their buffer, so items that change measure are copied out first and the pointers
 * to them are renewed afterwards.
 */
#include "ui/graphic/CDataLane.h"

#include "commands/CurrentScore.h"
#include "items/CData.h"
#include "items/CDynamic.h"
#include "items/CHairpin.h"
#include "items/CPedal.h"
#include "items/CTempo.h"
#include "model/items/CBarItem.h"
#include "model/items/CBarItemPlacement.h"
#include "model/items/CurrentChain.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/items/HeadFields.h"
#include "model/items/ItemTypes.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "model/score/CScoreTask.h"
#include "model/score/TScoreContext.h"
#include "notation/CRawNote.h"
#include "notation/DragState.h"
#include "prefs/PrefsColors.h"
#include "render/CPoint.h"
#include "render/Palette.h"
#include "tasks/core/CDragTask.h"
#include "tasks/core/CSelect.h"
#include "ui/graphic/CGraphicInfo.h"
#include "ui/graphic/GraphicEditorLinks.h"
#include "ui/graphic/LaneEditing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <optional>
#include <set>
#include <vector>

namespace
{
    constexpr std::uint32_t DATALANE_RED = 0xffff0000;
    constexpr std::uint32_t DATALANE_GREEN = 0xff008000;
    constexpr std::uint32_t DATALANE_GREY = 0xff808080;
    constexpr std::uint32_t DATALANE_SILVER = 0xffc0c0c0;
    constexpr std::uint32_t DATALANE_DARK_BACK = 0xff555555;
    constexpr std::uint32_t DATALANE_LIGHT_BACK = 0xffd3d3d3;
    // Handles are drawn and hit around their point with a fixed offset of 3 pixels, half of this
    // size, so the two have to change together.
    constexpr int DATALANE_HANDLE = 6;
    // These numbers are compared with the graphic info's m_drawShape; a value that matches none of
    // the three follows the mouse trail as it was drawn.
    constexpr int DATALANE_SHAPE_PARABOLA = 2;
    constexpr int DATALANE_SHAPE_RANDOM = 3;
    constexpr int DATALANE_SHAPE_LINE = 1;
    // Tempo values are kept in hundredths of a beat per minute, so 50 is half a beat.
    constexpr int DATALANE_TEMPO_STEP = 50;

    // Whether an item is a note the data lane shows velocities of.
    bool DataLaneIsNote (const CBarItem* item)
    {
        // A null item answers false, so callers can ask before they have tested the pointer.
        return item != nullptr && (item->GetType() == RAWNOTE_OBJ || item->GetType() == NOTE_OBJ);
    }

    // Whether an item is a MIDI data record.
    bool DataLaneIsData (const CBarItem* item)
    {
        // This relies on the type numbers of the data kinds lying in one unbroken run from
        // AFTERTOUCH_OBJ to DATA_LAST_OBJ; a new kind of data has to be numbered inside it.
        return item != nullptr && item->GetType() >= AFTERTOUCH_OBJ && item->GetType() <= DATA_LAST_OBJ;
    }

    // Whether an item is a dynamic, symbol or expression.
    bool DataLaneIsDirection (const CBarItem* item)
    {
        // The item must not be null here, unlike in the two tests above; the callers have checked
        // it before they ask.
        const TItemType type = item->GetType();
        return type == DYNAMIC_OBJ || type == SYMBOL_OBJ || type == EXPRESSION_OBJ;
    }

    // Stores a controller value a direction plays: a dynamic's value, a
    // hairpin's point, a symbol's or expression's controller value.
    void DataLaneSetPlayValue (CBarItem& item, int index, int value)
    {
        // The values are narrowed to 16 bits without a check, so the range is the caller's duty;
        // the drags pass 1 to 127.
        switch (item.GetType())
        {
            // A dynamic has a single value, so the index is not looked at.
            case DYNAMIC_OBJ: static_cast<CDynamic&> (item).m_value = static_cast<std::int16_t> (value); break;
            case HAIRPIN_OBJ:
                // An index outside the hairpin's points is dropped rather than written past the
                // array.
                if (index >= 0 && index < CHairpin::NUM_VALUES)
                    static_cast<CHairpin&> (item).m_values[index] = static_cast<std::int16_t> (value);
                break;
            default: item.SetPlayValue2 (index, value); break;
        }
    }

    // The number a data item is kept apart by: a controller's number, an
    // after touch's key; -1 for the kinds with one value per channel.
    int DataLaneNumber (const CBarItem& item)
    {
        // RebarMovedData compares these numbers to decide what a moved item replaces: controllers
        // 7 and 11 at one clock are different and both stay, while two bends both answer -1 and
        // count as the same.
        const TItemType type = item.GetType();
        if (type == CONTROLLER_OBJ || type == AFTERTOUCH_OBJ)
            return static_cast<const CData&> (item).GetData1();
        return -1;
    }
}

// Nothing of its own beyond the base.
CDataLane::CDataLane()
{
    setName ("Data Lane");
}

// See the header.
float CDataLane::Unit()
{
    // The pixels of one value step. The lane holds 128 steps, so 127 ends one unit short of the
    // top: in a lane of 256 pixels a unit is 2.0 and the value 64 lies 128 pixels above the
    // bottom.
    return (GetBottom() - GetTop()) / 128.0f;
}

// --- Values ---

// See the header.
int CDataLane::PitchBendAtY (int y)
{
    // The height is cut into 256 steps of 64 bend units with no bend at step 128. In a lane of 256
    // pixels, 192 pixels above the bottom is step 192, and (192 - 128) * 64 gives 4096.
    const int t = static_cast<int> (GetTop());
    const int b = static_cast<int> (GetBottom());
    const float unit = static_cast<float> (b - t) / 256.0f;
    // A lane without height takes step 0, the lowest bend, instead of dividing by zero.
    int n = unit > 0.0f ? static_cast<int> (static_cast<float> (b - y) / unit) : 0;
    if (n < 1)
        n = 0;
    // Points above the lane are held at step 256, which would give 8192, one more than a 14-bit
    // bend can hold; the subtraction below makes it 8191.
    int value = (std::min (n, 256) - 128) * 64;
    if (n >= 256)
        value -= 1;
    return value;
}

// See the header.
float CDataLane::LaneYToDataValue (int y)
{
    // A straight scale from the lowest to the highest tempo shown. With 60 to 180 over 240 pixels,
    // a point 60 pixels up gives 60 * 120 * 10 / 240 = 300 tenths, so 30 + 60 = 90 beats per
    // minute.
    const int t = static_cast<int> (GetTop());
    const int b = static_cast<int> (GetBottom());
    // Without a graphic info the lane falls back on 60 to 180, the same pair that DrawBackground
    // uses, so the lines and the values agree.
    const int low = Info() != nullptr ? Info()->m_tempoMin : 60;
    const int high = Info() != nullptr ? Info()->m_tempoMax : 180;
    // Tenths in whole numbers, so the top line gives the maximum exactly.
    const int tenths = b > t ? (b - y) * std::max (1, high - low) * 10 / (b - t) : 0;
    const float value = static_cast<float> (tenths) / 10.0f + static_cast<float> (low);
    // The clamp holds points above or below the lane at the ends, and gives the single value when
    // both limits are equal.
    return std::clamp (value, static_cast<float> (low), static_cast<float> (high));
}

// See the header.
float CDataLane::YToValue (int y)
{
    // The position label, the drawn shapes and the drags of controller marks and tempo all read a
    // height through this one function, so a new data type with its own scale needs a case here.
    switch (DataType())
    {
        case CGraphicInfo::DATA_PITCH_BEND: return static_cast<float> (PitchBendAtY (y));
        case CGraphicInfo::DATA_TEMPO: return LaneYToDataValue (y);
        default: return CGraphicLane::YToValue (y);
    }
}

// See the header.
juce::String CDataLane::GetPositionLabel (int y)
{
    // The fraction is cut off, not rounded: 90.7 beats per minute is shown as 90.
    return juce::String (static_cast<int> (YToValue (y)));
}

// --- Drawing ---

// Dark grey in dark mode, else light grey.
void CDataLane::DrawBackdrop (juce::Graphics& g)
{
    g.setColour (juce::Colour (gGraphicDarkMode ? DATALANE_DARK_BACK : DATALANE_LIGHT_BACK));
    g.fillRect (2, 0, getWidth(), getHeight());
}

// Value lines from the bottom up: every 16 bend units of 64 (32 when a unit
// is below a pixel), every 10 beats per minute or values (20 when a unit is
// 1.5 pixels or less), and the bottom line again.
void CDataLane::DrawBackground (juce::Graphics& g)
{
    const int t = static_cast<int> (GetTop());
    const int b = static_cast<int> (GetBottom());
    // A lane without height would give a step of 0 pixels between the lines.
    if (t == b)
        return;
    g.setColour (gGraphicDarkMode ? juce::Colour (DATALANE_GREY).withAlpha (0.25f) : juce::Colour (DATALANE_SILVER));
    const int w = getWidth();
    const float span = static_cast<float> (b - t);
    float step = 0.0f;
    // Bend and tempo scales reach their highest value exactly at the top edge, so a line may lie
    // on it; the scale of 128 values leaves the top edge free.
    bool inclusive = true;
    if (DataType() == CGraphicInfo::DATA_PITCH_BEND)
    {
        const float unit = span / 256.0f;
        step = unit * (unit >= 1.0f ? 16.0f : 32.0f);
    }
    else if (DataType() == CGraphicInfo::DATA_TEMPO)
    {
        const int low = Info() != nullptr ? Info()->m_tempoMin : 60;
        const int high = Info() != nullptr ? Info()->m_tempoMax : 180;
        const float unit = span / static_cast<float> (std::max (1, high - low));
        // With 60 to 180 over 120 pixels a unit is 1 pixel, so the lines stand 20 beats, or 20
        // pixels, apart; over 240 pixels a unit is 2 and they stand 10 beats apart, again 20
        // pixels.
        step = unit * (unit > 1.5f ? 10.0f : 20.0f);
    }
    else
    {
        const float unit = span / 128.0f;
        step = unit * (unit > 1.5f ? 10.0f : 20.0f);
        inclusive = false;
    }
    // The loop ends only when a line passes the top, so a step of 0 would never end it.
    if (w > 2 && step > 0.0f)
        for (int n = 0;; ++n)
        {
            // Each line is counted from the bottom and not from the line before it, so the cut-off
            // fractions do not add up over the height.
            const int y = static_cast<int> (static_cast<float> (b) - step * static_cast<float> (n));
            if (inclusive ? y < t : y <= t)
                break;
            g.fillRect (2, y, w - 2, 1);
        }
    // The first pass above has drawn this line already; in dark mode the colour is translucent, so
    // the second coat makes the bottom line stand out.
    if (w > 2)
        g.fillRect (2, b, w - 2, 1);
}

// Velocity bars of heads, handles of hairpin points, directions, data
// items, bends and tempo marks; data, bends and tempo join the curve.
void CDataLane::DrawItem (juce::Graphics& g, CBarItem* item, juce::Array<juce::Point<int>>* points, int legato)
{
    juce::ignoreUnused (legato);
    if (item == nullptr || gScore == nullptr)
        return;
    const int t = static_cast<int> (GetTop());
    const int b = static_cast<int> (GetBottom());
    const float u = Unit();
    const int cursorVoice = gScore->GetContext().m_voice;
    // The mask keeps the voice within 0 to 7, the range used to index the voice colours.
    const int voice = item->GetVoice() & 7;
    // Items of other voices fade to a tenth of grey unless all voices are shown, so the voice
    // being edited stands out.
    const juce::Colour c = GetAllVoices() || voice == cursorVoice ? GetPaletteColour (gVoiceColors[voice])
                                                                   : juce::Colour (DATALANE_GREY).withAlpha (0.1f);
    const juce::Colour red (DATALANE_RED);
    // The handles of hairpins, pedals and directions are green or red whatever their voice;
    // velocity bars and data squares use the voice colour.
    const juce::Colour handleColour = item->IsSelected() ? red : juce::Colour (DATALANE_GREEN);
    auto handle = [&g] (int x, int y) {
        g.fillRect (x, y, DATALANE_HANDLE, DATALANE_HANDLE);
        g.drawEllipse (static_cast<float> (x), static_cast<float> (y), static_cast<float> (DATALANE_HANDLE),
                       static_cast<float> (DATALANE_HANDLE), 1.0f);
    };
    const TItemType type = item->GetType();
    if (DataLaneIsNote (item))
    {
        // Notes have nothing to show in the other data types.
        if (DataType() != CGraphicInfo::DATA_VELOCITY)
            return;
        auto* note = static_cast<CRawNote*> (item);
        const int numParts = GetNumHeadParts (*note);
        bool anySelected = false;
        for (int n = 0; n < numParts; ++n)
            anySelected = anySelected || note->GetPart (n)->IsSelected();
        // Two rounds, unselected heads first and selected ones second: the heads of a chord can
        // share one clock, and a selected bar must not end up hidden behind the others.
        for (int round = 0; round < 2; ++round)
            for (int n = 0; n < numParts; ++n)
            {
                const THeadPart& part = *note->GetPart (n);
                if (part.IsSelected() != (round == 1))
                    continue;
                const int x = ClockToX (note->GetPartClock (n));
                const float v = static_cast<float> (part.m_onVelocity);
                // HitItem cuts the height off in the same way, so the bar that is seen and the bar
                // that can be grabbed have the same top.
                const int height = static_cast<int> (v * u);
                // Softer notes are paler, but never below 0.3 so that they stay visible: velocity
                // 64 gives about 0.5, while 20 would give 0.16 and gets 0.3.
                g.setColour (anySelected && part.IsSelected() ? red : c.withMultipliedAlpha (std::max (v / 127.0f, 0.3f)));
                g.fillRect (x, b - height, 5, height);
            }
        return;
    }
    // Muted marks are not drawn. HitItem makes the same test, and the two have to stay alike or a
    // mark that isn't seen could be grabbed.
    if (item->IsMuted() && (type == HAIRPIN_OBJ || type == PEDAL_OBJ || DataLaneIsDirection (item)))
        return;
    if (type == HAIRPIN_OBJ)
    {
        // A hairpin without a controller of its own answers -1 and is shown among the velocities;
        // one with a controller appears only when the lane shows that controller.
        const int controller = item->GetPlayController (0);
        const bool shown = (controller == -1 && DataType() == CGraphicInfo::DATA_VELOCITY)
                           || (controller >= 0 && DataType() == CGraphicInfo::DATA_CONTROLLER && Info() != nullptr
                               && controller == Info()->m_controller);
        if (! shown)
            return;
        int start = 0;
        int end = 0;
        std::array<int, 7> values {};
        std::array<int, 7> clocks {};
        // A hairpin whose playback range can't be worked out is left out altogether.
        if (! static_cast<CHairpin*> (item)->GetPlaybackRange (start, end, values.data(), clocks.data()))
            return;
        g.setColour (handleColour);
        juce::Point<int> last;
        for (int i = 0; i < 7; ++i)
        {
            const juce::Point<int> p (ClockToX (clocks[static_cast<std::size_t> (i)]),
                                      b - static_cast<int> (static_cast<float> (values[static_cast<std::size_t> (i)]) * u));
            // The handle is moved back by half its size so that its middle lies on the point; the
            // line is drawn between the points themselves.
            handle (p.x - 3, p.y - 3);
            if (i > 0)
                g.drawLine (last.toFloat().x, last.toFloat().y, p.toFloat().x, p.toFloat().y);
            last = p;
        }
        g.setColour (juce::Colours::black);
        return;
    }
    if (type == PEDAL_OBJ)
    {
        // Every point a handle before its clock, every inner point a second
        // one after it at the top: the pedal lifts and goes down again.
        const bool shown = DataType() == CGraphicInfo::DATA_CONTROLLER && Info() != nullptr
                           && item->GetPlayController (0) == Info()->m_controller && item->GetPlayControllerValue (0) != -1;
        // The clocks of the pedal's points are worked out against the current track-bar, so
        // nothing can be drawn without one.
        if (! shown || m_pTrkBar == nullptr)
            return;
        auto* pedal = static_cast<CPedal*> (item);
        CTrkBar* trkBar = m_pTrkBar;
        const int count = pedal->GetPointCount();
        g.setColour (handleColour);
        for (int k = 0; k < count; ++k)
        {
            int clock = 0;
            int value = 0;
            if (! pedal->GetPointClock (*trkBar, k, clock, value))
                break;
            // The points are drawn 10 clocks early. A pedal with three points gets four handles:
            // one before each clock at its own value, and one 10 clocks after the middle point at
            // 127.
            handle (ClockToX (clock - 10) - 3, b - static_cast<int> (static_cast<float> (value) * u) - 3);
            if (k > 0 && k < count - 1)
                handle (ClockToX (clock + 10) - 3, b - static_cast<int> (127.0f * u) - 3);
        }
        trkBar->LinkChain();
        g.setColour (juce::Colours::black);
        return;
    }
    if (DataLaneIsDirection (item))
    {
        // A value of -1 means that the mark plays nothing on the controller, so it has no height
        // to be drawn at.
        if (DataType() == CGraphicInfo::DATA_CONTROLLER && IsShownDataItem (item) && DataPlayValue (item) != -1)
        {
            g.setColour (handleColour);
            handle (ClockToX (item->GetClock() + item->GetOffsetClock()) - 3, DataValueToY (item) - 3);
            g.setColour (juce::Colours::black);
        }
        return;
    }
    int y = 0;
    // A bend is measured from the middle of the lane: with 200 pixels, 4096 lies 100 + 50 = 150
    // pixels above the bottom, and -8192 lies on the bottom itself.
    if (IsShownDataItem (item))
        y = b - static_cast<int> (static_cast<float> (DataPlayValue (item)) * u);
    else if (type == PITCHBEND_OBJ && DataType() == CGraphicInfo::DATA_PITCH_BEND)
        y = static_cast<int> (static_cast<float> (b) - static_cast<float> (b - t) / 2.0f
                              - static_cast<float> (item->GetValue()) * (static_cast<float> (b - t) / 2.0f) / 8192.0f);
    else if (type == TEMPO_OBJ && DataType() == CGraphicInfo::DATA_TEMPO)
        y = DataValueToY (item);
    else
        return;
    const int x = ClockToX (item->GetClock());
    g.setColour (item->IsSelected() ? red : c);
    g.fillRect (x - 2, y - 2, 5, 5);
    // The points are gathered for the curve that joins the squares; with a null array only the
    // square is drawn.
    if (points != nullptr)
        points->add ({ x, y });
    // The value is in hundredths, so 12050 is written as 120.5.
    if (type == TEMPO_OBJ)
        g.drawText (juce::String (static_cast<double> (item->GetValue()) / 100.0), x + 1, y + 10 - 12, 80, 12,
                    juce::Justification::bottomLeft, false);
}

// The box of a velocity bar, a handle or a data square under the point.
CBarItem* CDataLane::HitItem (juce::Point<int> point, CBarItem* item, bool selectedPass)
{
    if (item == nullptr)
        return nullptr;
    const int b = static_cast<int> (GetBottom());
    const float u = Unit();
    // The box is 8 pixels wide around x, with its top and bottom given relative to y. The left and
    // upper edges belong to it, the right and lower ones do not, so boxes that touch never both
    // match.
    auto inBox = [point] (int x, int y, int top, int bottom) {
        return point.x >= x - 4 && point.x < x + 4 && point.y >= y + top && point.y < y + bottom;
    };
    const TItemType type = item->GetType();
    if (DataLaneIsNote (item))
    {
        if (DataType() != CGraphicInfo::DATA_VELOCITY)
            return nullptr;
        auto* note = static_cast<CRawNote*> (item);
        for (int n = 0; n < GetNumHeadParts (*note); ++n)
        {
            const THeadPart& part = *note->GetPart (n);
            // In the selected pass, unselected heads are passed over, so a selected head can be
            // found even where another bar covers the same place.
            if (selectedPass && ! part.IsSelected())
                continue;
            const int x = ClockToX (note->GetPartClock (n));
            const int top = b - static_cast<int> (static_cast<float> (part.m_onVelocity) * u);
            // A head of velocity 0 has its top on the bottom line, which leaves no height to hit.
            if (point.x >= x && point.x < x + 4 && point.y >= top && point.y < b)
            {
                // A hit leaves its details in members: DragVelocity takes the grabbed head from
                // m_headIndex, and mouseDown reads m_hitVelocityBar to choose between a ramp of
                // heads and a ramp of data.
                m_headIndex = n;
                m_hitVelocityBar = true;
                m_dragVelocity = 1;
                return item;
            }
        }
        return nullptr;
    }
    if (item->IsMuted() && (type == HAIRPIN_OBJ || type == PEDAL_OBJ || DataLaneIsDirection (item)))
        return nullptr;
    if (type == HAIRPIN_OBJ)
    {
        const int controller = item->GetPlayController (0);
        const bool shown = (controller == -1 && DataType() == CGraphicInfo::DATA_VELOCITY)
                           || (controller >= 0 && DataType() == CGraphicInfo::DATA_CONTROLLER && Info() != nullptr
                               && controller == Info()->m_controller);
        int start = 0;
        int end = 0;
        std::array<int, 7> values {};
        std::array<int, 7> clocks {};
        if (! shown || ! static_cast<CHairpin*> (item)->GetPlaybackRange (start, end, values.data(), clocks.data()))
            return nullptr;
        // Where the boxes of two points overlap, the earlier point wins.
        for (int i = 0; i < 7; ++i)
            if (inBox (ClockToX (clocks[static_cast<std::size_t> (i)]),
                       b - static_cast<int> (static_cast<float> (values[static_cast<std::size_t> (i)]) * u), -4, 4))
            {
                // DragHairpinValue reads this number: 0 and 6 are the ends, which can also move in
                // time, and 1 to 5 change only in value.
                m_hairpinPoint = i;
                return item;
            }
        return nullptr;
    }
    if (DataLaneIsDirection (item))
    {
        if (DataType() == CGraphicInfo::DATA_CONTROLLER && IsShownDataItem (item) && DataPlayValue (item) != -1
            && inBox (ClockToX (item->GetClock() + item->GetOffsetClock()), DataValueToY (item), -4, 4))
            return item;
        return nullptr;
    }
    const int x = ClockToX (item->GetClock());
    if (IsShownDataItem (item) && DataLaneIsData (item))
        return inBox (x, DataValueToY (item), -4, 4) ? item : nullptr;
    if (type == PITCHBEND_OBJ && DataType() == CGraphicInfo::DATA_PITCH_BEND)
        return inBox (x, DataValueToY (item), -2, 6) ? item : nullptr;
    if (type == TEMPO_OBJ && DataType() == CGraphicInfo::DATA_TEMPO)
        return inBox (x, DataValueToY (item), -4, 4) ? item : nullptr;
    return nullptr;
}

// --- Range operations ---

// A band or a drawn shape: the eraser's and the select tool's band checks
// a y; the pencil's shape gives the value at x.
bool CDataLane::ShapeValueAt (int x, float& value)
{
    // The parameter works in two ways. With a band, value comes in as a height in pixels and is
    // only tested. With a drawn shape it is ignored on entry and comes out as the data value at x.
    // Callers that test items pass the item's height and so serve both.
    const bool band = Tool() == CGraphicInfo::TOOL_ERASER || (Tool() == CGraphicInfo::TOOL_SELECT && m_shiftDraw == 0);
    if (band)
        return x >= m_rubberRect.getX() && x <= m_rubberRect.getRight() && value >= static_cast<float> (m_rubberRect.getY())
               && value <= static_cast<float> (m_rubberRect.getBottom());
    const int shape = Info() != nullptr ? Info()->m_drawShape : 0;
    float y = 0.0f;
    bool found = false;
    // The arc is walked one pixel of its length at a time. Where it is steep, several points fall
    // into the same column, and the first one met along the path counts. An x beside the arc finds
    // none.
    if (shape == DATALANE_SHAPE_PARABOLA || gAltDown)
    {
        const float length = m_drawnPath.getLength();
        for (float d = 0.0f; d <= length && ! found; d += 1.0f)
        {
            const auto p = m_drawnPath.getPointAlongPath (d);
            if (static_cast<int> (p.x) == x)
            {
                y = static_cast<float> (static_cast<int> (p.y));
                found = true;
            }
        }
    }
    else if (m_points.isEmpty())
        return false;
    else if (shape == DATALANE_SHAPE_RANDOM)
    {
        const auto first = m_points.getFirst();
        const auto last = m_points.getLast();
        if (x < first.x || x > last.x)
            return false;
        // A random height between the first and the last point of the trail: heights of 40 and 70
        // give 40 to 69. The span is at least 1 because nextInt needs a bound above zero.
        const int top = std::min (first.y, last.y);
        const int height = std::max (1, std::abs (last.y - first.y));
        y = static_cast<float> (top + juce::Random().nextInt (height));
        found = true;
    }
    else
    {
        const auto first = m_points.getFirst();
        const auto last = m_points.getLast();
        if (x < first.x || x > last.x)
            return false;
        // A shape of one column has no slope, so it takes the height of its first point directly.
        if (shape == DATALANE_SHAPE_LINE || gShiftDown || first.x == last.x)
            y = static_cast<float> (first.x == last.x ? first.y : InterpolateY (first.x, first.y, last.x, last.y, x));
        else
        {
            // The neighbours of x on the trail: the last point at or before it and the first at or
            // after it. This needs the points ordered by x, as DragRubberBand keeps them. With
            // points at 10, 14 and 20, an x of 16 is interpolated between 14 and 20.
            juce::Point<int> left = first;
            juce::Point<int> right = last;
            for (const auto& p : m_points)
                if (p.x <= x)
                    left = p;
            for (int i = m_points.size() - 1; i >= 0; --i)
                if (m_points[i].x >= x)
                    right = m_points[i];
            y = static_cast<float> (left.x == right.x ? left.y : InterpolateY (left.x, left.y, right.x, right.y, x));
        }
        found = true;
    }
    if (! found)
        return false;
    const float v = YToValue (static_cast<int> (y));
    value = DataType() == CGraphicInfo::DATA_TEMPO ? v : static_cast<float> (static_cast<int> (v));
    return true;
}

// Codes 1 (a head's velocity point in the band) and 2 (the shape's value
// as the head's velocity); the others are the base's.
void CDataLane::ApplyToNote (int code, CRawNote* note, CScoreTask* task)
{
    // The two velocity codes are worked here because the band and the shape are read against the
    // velocity scale of this lane.
    if (code != RANGE_SELECT_VELOCITY && code != RANGE_SET_VELOCITY)
    {
        CGraphicLane::ApplyToNote (code, note, task);
        return;
    }
    if (note == nullptr || m_pTrkBar == nullptr)
        return;
    const int top = static_cast<int> (GetTop());
    const int bottom = static_cast<int> (GetBottom());
    for (int i = 0; i < GetNumHeadParts (*note); ++i)
    {
        THeadPart& part = *note->GetPart (i);
        const int x = ClockToX (note->GetPartClock (i));
        if (code == RANGE_SELECT_VELOCITY)
        {
            // The same height as the top of the drawn bar, so a head is selected when the end of
            // its bar lies in the band, not when the band crosses the bar lower down.
            const int v = bottom - static_cast<int> (static_cast<float> (bottom - top) * (1.0f / 128.0f) * part.m_onVelocity);
            if (m_rubberRect.getX() <= x && x < m_rubberRect.getRight() && m_rubberRect.getY() <= v && v < m_rubberRect.getBottom())
            {
                // The head joins the selection, and both the note and the head carry the selected
                // flag; drawing and the drags look at the head's flag. The items are counted once
                // by SelectRange when the walk has ended.
                m_pSelect->AddItem (note, i, m_pTrkBar, false);
                note->SetSelected (true);
                note->GetPart (i)->SetSelected (true);
            }
        }
        else if (task != nullptr)
        {
            float value = 0.0f;
            if (ShapeValueAt (x, value))
            {
                // The track-bar is saved before the velocity is written, since the task has to
                // hold the state that undo returns to.
                task->SaveTrkBar (*m_pTrkBar);
                // A drawn shape can set velocities down to 0, while the drags stop at 1.
                note->GetPart (i)->m_onVelocity = static_cast<std::uint8_t> (std::clamp (static_cast<int> (value), 0, 127));
            }
        }
    }
}

// Codes 3 (select) and 5 (delete) for a shown item whose value point lies
// in the shape; only data items and tempo marks are deleted.
void CDataLane::ApplyToDataItem (int code, CBarItem* item, CScoreTask* task)
{
    // Items that the lane does not show stay untouched, so drawing one controller leaves the
    // others under the shape alone.
    if (item == nullptr || (code != RANGE_SELECT_DATA && code != RANGE_DELETE_DATA) || ! IsShownDataItemAt (item))
        return;
    const int x = ClockToX (item->GetClock());
    // The item's height goes in as the value for the test against a band; a drawn shape overwrites
    // it.
    float value = static_cast<float> (DataValueToY (item));
    if (code == RANGE_SELECT_DATA)
    {
        if (! ShapeValueAt (x, value))
            return;
        // A tempo mark extends the selection through its measure, other items through their
        // track-bar. In both cases the chain is linked before the selection is extended.
        if (item->GetType() == TEMPO_OBJ)
        {
            m_pBar->LinkChain();
            m_pSelect->ExtendRangeForBarItem (item, -1, m_pBar);
        }
        else if (m_pTrkBar != nullptr)
        {
            m_pTrkBar->LinkChain();
            m_pSelect->ExtendRange (item, -1, m_pTrkBar);
        }
        item->SetSelected (true);
        m_pSelect->CountItems();
        return;
    }
    // Dynamics, symbols and expressions are marks of the score that also
    // play the controller: new data drawn over them, or the eraser, leaves
    // them (their own editing deletes them).
    if (task == nullptr || DataLaneIsDirection (item))
        return;
    if (item->GetType() == TEMPO_OBJ)
        task->SaveBar (m_barIndex);
    else if (m_pTrkBar != nullptr)
        task->SaveTrkBar (*m_pTrkBar);
    // With the eraser the item's point must lie inside the band. With a drawn shape only x
    // decides, so old data under it goes whatever its height. The item is only marked here,
    // because the caller is still walking the records.
    if (ShapeValueAt (x, value))
        item->MarkDeleted();
}

// The tempo marks of the measures the range reaches.
void CDataLane::ApplyToTempoMarks (int code, int x1, int x2, CScoreTask* task)
{
    if (gScore == nullptr || DataType() != CGraphicInfo::DATA_TEMPO)
        return;
    // ApplyToDataItem works on m_pSelect, and this walk does not go through ApplyToRange, so it
    // has to be set here.
    m_pSelect = &CSelect::Of (*gScore);
    for (int b = 0; b < gScore->GetNumBars(); ++b)
    {
        // The measures run from left to right, so the first one that starts beyond x2 ends the
        // walk, while one that ends before x1 is merely skipped.
        if (! BeginBar (b) || x2 < m_barX)
            break;
        if (static_cast<float> (m_barX) + m_barWidth < static_cast<float> (x1))
            continue;
        // No track-bar belongs to these marks; a pointer left from an earlier walk would have the
        // wrong track-bar at hand.
        m_pTrkBar = nullptr;
        if (CItemArray* items = m_pBar->GetItems())
            for (CBarItem* item : items->GetLiveRecords())
                if (item->GetType() == TEMPO_OBJ)
                    ApplyToDataItem (code, item, task);
        // The marked tempo marks are removed once the walk over this measure's records is done.
        if (code == RANGE_DELETE_DATA && task != nullptr)
            m_pBar->PurgeItems();
    }
}

// Data items in the band, or heads by their velocity points while the data
// type is Velocity.
void CDataLane::SelectRange (int x1, int x2)
{
    // A click with no width falls through to the data code, even while velocities are shown.
    if (x1 != x2 && DataType() == CGraphicInfo::DATA_VELOCITY)
    {
        ApplyToRange (RANGE_SELECT_VELOCITY, x1, x2, nullptr);
        if (gScore != nullptr)
            CSelect::Of (*gScore).CountItems();
        return;
    }
    // Both walks are started whatever the data type is; the one for tempo marks returns at once
    // when the lane shows something else.
    ApplyToRange (RANGE_SELECT_DATA, x1, x2, nullptr);
    ApplyToTempoMarks (RANGE_SELECT_DATA, x1, x2, nullptr);
}

// Nothing for a click or for velocities; else the data under the band
// removed as one step.
void CDataLane::EraseRange (int x1, int x2)
{
    // Velocities are part of their notes, so there is no item of its own to remove.
    if (x1 == x2 || DataType() == CGraphicInfo::DATA_VELOCITY)
        return;
    CScoreTask* task = CreateLaneUndoTask ("Erase Data");
    if (task == nullptr)
        return;
    ApplyToRange (RANGE_DELETE_DATA, x1, x2, task);
    ApplyToTempoMarks (RANGE_DELETE_DATA, x1, x2, task);
    // Without the removed marks the later measures play at another tempo, so the times of the
    // score are worked out again.
    if (DataType() == CGraphicInfo::DATA_TEMPO && gScore != nullptr)
        gScore->RecalcTiming();
}

// Velocities set from the shape, or the data under it replaced by new data.
void CDataLane::ApplyDrawnShape (int x1, int x2)
{
    if (gScore == nullptr)
        return;
    if (DataType() == CGraphicInfo::DATA_VELOCITY)
    {
        if (CScoreTask* task = CreateLaneUndoTask ("Set Velocity"))
            ApplyToRange (RANGE_SET_VELOCITY, x1, x2, task);
        return;
    }
    CScoreTask* task = CreateLaneUndoTask ("Insert Data");
    if (task == nullptr)
        return;
    task->SetRepaintAll (true);
    // The old data goes before the new is written, or the walk would delete the fresh items too.
    // Both use one task, so a single undo brings the old data back.
    ApplyToRange (RANGE_DELETE_DATA, x1, x2, task);
    ApplyToTempoMarks (RANGE_DELETE_DATA, x1, x2, task);
    InsertDataFromShape (x1, x2, task);
}

// The clocks of each measure the shape covers at the data step (every
// clock for a click, the first of its pixel only); a value that differs
// from the last one written becomes a new item.
void CDataLane::InsertDataFromShape (int x1, int x2, CScoreTask* task)
{
    CTrack* track = GetShownTrack();
    if (gScore == nullptr || track == nullptr || task == nullptr)
        return;
    // The clamp keeps the track number usable as an index, even if the context holds one outside
    // the score.
    const int trackIndex = std::clamp (static_cast<int> (gScore->GetContext().m_track), 0, gScore->GetNumTracks() - 1);
    const TScoreContext& context = gScore->GetContext();
    const int dataType = DataType();
    const int controller = Info() != nullptr ? Info()->m_controller : 7;
    // A click walks single clocks so that it can't step over its pixel. With 1920 clocks on 192
    // pixels, a step of 240 would try only every 24th pixel.
    const int step = x1 == x2 ? 1 : std::max (1, Info() != nullptr ? Info()->GetDataStep() : 240);
    TItemType type = CONTROLLER_OBJ;
    switch (dataType)
    {
        case CGraphicInfo::DATA_PITCH_BEND: type = PITCHBEND_OBJ; break;
        case CGraphicInfo::DATA_PROGRAM: type = PATCHCHANGE_OBJ; break;
        case CGraphicInfo::DATA_AFTER_TOUCH: type = AFTERTOUCH_OBJ; break;
        case CGraphicInfo::DATA_CHANNEL_PRESSURE: type = CHANNELPRESSURE_OBJ; break;
        case CGraphicInfo::DATA_TEMPO: type = TEMPO_OBJ; break;
        case CGraphicInfo::DATA_VELOCITY: return;
        default: break;
    }
    // The last value is kept across measures, so a level line writes one item and not one per
    // step: the values 64, 64, 65, 65 become two items.
    std::optional<float> lastWritten;
    for (int b = 0; b < gScore->GetNumBars(); ++b)
    {
        if (! BeginBar (b))
            break;
        const float X = static_cast<float> (m_barX);
        const float W = m_barWidth;
        const int L = m_barLength;
        const int G = m_barGap;
        if (static_cast<float> (x1) > X + W)
            continue;
        if (X > static_cast<float> (x2))
            break;
        CTrkBar* trkBar = gScore->GetTrkBar (trackIndex, b);
        CBar* bar = m_pBar;
        bool saved = false;
        for (int c = 0; c < L; c += step)
        {
            // The clock's place within the measure: with 1920 clocks on 192 pixels, clock 500 lies
            // 50 pixels to the right of the measure's start.
            const float x = X + static_cast<float> (c) * W / static_cast<float> (L);
            if (x1 == x2 ? static_cast<int> (x) != x1 : (x < static_cast<float> (x1) || x > static_cast<float> (x2)))
                continue;
            float value = 0.0f;
            if (! ShapeValueAt (static_cast<int> (x), value) || (lastWritten.has_value() && *lastWritten == value))
                continue;
            if (type == TEMPO_OBJ)
            {
                // Each measure is saved once, just before its first new item, so measures that
                // receive nothing stay out of the task.
                if (! saved)
                    task->SaveBar (b);
                saved = true;
                CTempo mark {};
                // Beats per minute become hundredths, 120 giving 12000, and the note value that
                // the beat refers to is taken from the measure.
                mark.InitTempo (std::clamp (static_cast<int> (value) * 100, CTempo::MIN_VALUE, CTempo::MAX_VALUE),
                                bar->m_tempoNoteHead, bar->m_tempoNoteDot != 0);
                mark.m_clock = static_cast<std::int16_t> (std::max (c, 0));
                mark.SetFlag2 (CTempo::IS_REAL, true);
                mark.SetStaff (context.m_staff);
                mark.SetVoice (context.m_voice);
                bar->AddBarItem (mark);
            }
            else
            {
                // A measure without a track-bar is passed over; the walk goes on with the next
                // one.
                if (trkBar == nullptr)
                    break;
                if (! saved)
                    task->SaveTrkBar (*trkBar);
                saved = true;
                // Items of a track-bar are placed with the measure's gap added to the clock, while
                // the tempo marks above are stored without it.
                CBarItem* item = trkBar->CreateItem (type, std::max (c + G, 0));
                if (item == nullptr)
                    break;
                item->SetStaff (context.m_staff);
                item->SetVoice (context.m_voice);
                auto* data = static_cast<CData*> (item);
                const int v = static_cast<int> (value);
                if (type == CONTROLLER_OBJ)
                    data->SetData (controller, std::clamp (v, 0, 127));
                else if (type == PITCHBEND_OBJ)
                {
                    // The signed bend is shifted to a positive 14-bit number and split into its
                    // low and high 7 bits. In MIDI, no bend is 8192, which gives 0 and 64.
                    const int word = std::clamp (v, CData::BEND_MIN, CData::BEND_MAX) + CData::BEND_CENTRE;
                    data->SetData (word & 0x7F, (word >> 7) & 0x7F);
                }
                else
                    data->SetData (std::clamp (v, 0, 127), 0);
            }
            lastWritten = value;
            if (x1 == x2)
                break;
        }
    }
    gScore->RecalcTiming();
    repaint();
}

// --- Mouse ---

// The base's move, then the place and the value in the info bar.
void CDataLane::mouseMove (const juce::MouseEvent& event)
{
    CGraphicLane::mouseMove (event);
    ShowMousePosition (event.getPosition());
}

// The base press, then the ramp: with Shift on a selection of two or more,
// the selected heads (a velocity bar grabbed) or data items of the
// controller, when the grabbed one lies in the first or last quarter of
// their span.
void CDataLane::mouseDown (const juce::MouseEvent& event)
{
    // These are cleared before the base's press because hit testing writes them; cleared
    // afterwards, the new hit would be lost.
    m_hitVelocityBar = false;
    m_hairpinPoint = -1;
    m_changed = false;
    CGraphicLane::mouseDown (event);
    m_rampEnd = 0;
    m_rampItems.clearQuick();
    if (gScore == nullptr || MouseLocked() || event.mods.isPopupMenu() || ! gShiftDown)
        return;
    CSelect& select = CSelect::Of (*gScore);
    if (select.m_numSelected < 2)
        return;
    // INT_MIN stands for nothing grabbed, as any ordinary clock, 0 included, could be a real one.
    int grabbed = INT_MIN;
    if (m_hitVelocityBar && m_pNote != nullptr)
    {
        // Clocks are counted from the start of the score, so a ramp can run across several
        // measures.
        const int barStart = gScore->GetBar (gGraphicMousePos.bar)->m_scoreTime;
        grabbed = barStart + m_pNote->GetPartClock (std::max (0, m_headIndex));
        // The ramp keeps the velocities as they were at the press. Its first and last entries are
        // taken as the ends of the span, so the walk has to visit the notes in time order.
        ForEachSelectedNote ([this] (CRawNote& note, CTrkBar&, int, int bar) {
            const int start = gScore->GetBar (bar)->m_scoreTime;
            for (int n = 0; n < GetNumHeadParts (note); ++n)
                if (note.GetPart (n)->IsSelected())
                    m_rampItems.add ({ n, start + note.GetPartClock (n), static_cast<float> (note.GetPart (n)->m_onVelocity) });
            return true;
        });
    }
    else if (DataLaneIsData (m_pDataItem))
    {
        const int controller = Info() != nullptr ? Info()->m_controller : 7;
        int bar = -1;
        ForEachSelectedData ([&] (CBarItem& item, CTrkBar&, int b) {
            const int start = gScore->GetBar (b)->m_scoreTime;
            if (&item == m_pDataItem)
                bar = b;
            // Selected controllers with another number are left out; data of other kinds joins
            // without this test.
            if (item.GetType() != CONTROLLER_OBJ || static_cast<CData&> (item).GetData1() == controller)
                m_rampItems.add ({ 0, start + item.GetClock(), static_cast<float> (item.GetValue()) });
        });
        if (bar >= 0)
            grabbed = gScore->GetBar (bar)->m_scoreTime + m_pDataItem->GetClock();
    }
    if (m_rampItems.size() > 1 && grabbed != INT_MIN)
    {
        const int first = m_rampItems.getFirst().clock;
        // With a span of 1000 clocks, grabbing before clock 250 tilts the start and after 750
        // tilts the end. In between, m_rampEnd stays 0 and the drag moves all values alike.
        const int span = m_rampItems.getLast().clock - first;
        if (grabbed < first + span / 4)
            m_rampEnd = -1;
        else if (grabbed > first + 3 * span / 4)
            m_rampEnd = 1;
    }
    if (m_rampEnd == 0)
        m_rampItems.clearQuick();
}

// A pencil shape released is applied before the base ends the gesture.
void CDataLane::mouseUp (const juce::MouseEvent& event)
{
    // Only a gesture that grabbed nothing and opened no task can be a drawn shape.
    if (! event.mods.isPopupMenu() && ! MouseLocked() && m_pDragTask == nullptr && m_pDataItem == nullptr
        && (Tool() == CGraphicInfo::TOOL_PENCIL || m_shiftDraw != 0))
    {
        int x1 = 0;
        int x2 = 0;
        bool drawn = true;
        // An arc lies in m_drawnPath, a trail or a click in m_points. The press leaves one point
        // and an empty path, so a plain click arrives here with x1 equal to x2 and writes at a
        // single place.
        if (! m_drawnPath.isEmpty())
        {
            const auto bounds = m_drawnPath.getBounds();
            x1 = static_cast<int> (bounds.getX());
            x2 = static_cast<int> (bounds.getRight());
        }
        else if (! m_points.isEmpty())
        {
            x1 = m_points.getFirst().x;
            x2 = m_points.getLast().x;
        }
        else
            drawn = false;
        if (drawn)
            ApplyDrawnShape (x1, x2);
    }
    m_rampItems.clearQuick();
    // No task means that the grabbed item was never dragged, so the release can count as a click
    // on it.
    if (! event.mods.isPopupMenu() && ! MouseLocked() && m_pDragTask == nullptr && m_pDataItem != nullptr)
        EndDataDrag();
    CGraphicLane::mouseUp (event);
}

// A tempo mark under the press (tempo marks are the measures' items), or
// the first point of a drawn shape with the pencil; else the base.
void CDataLane::BeginDrag (juce::Point<int> point, CBarItem* item)
{
    // Tempo marks are looked for only when the base found no item under the press.
    if (item == nullptr && DataType() == CGraphicInfo::DATA_TEMPO && Tool() != CGraphicInfo::TOOL_ERASER && gScore != nullptr)
        if (CBarItem* mark = HitTempoMark (point))
        {
            CSelect& select = CSelect::Of (*gScore);
            // HitTempoMark stops in the measure of the mark, so m_pBar and m_barIndex still belong
            // to it here and must be used before another measure is begun.
            select.AddBarItem (mark, -1, m_pBar);
            mark->SetSelected (true);
            // On a part the mark is selected only.
            m_pDataItem = EditsRefused() ? nullptr : mark;
            // The drag needs the mark's measure for saving and moving it, and m_barIndex will have
            // changed by then.
            m_dropBar = m_barIndex;
            m_dragAxis = 0;
            repaint();
            return;
        }
    CGraphicLane::BeginDrag (point, item);
    if (item == nullptr && (Tool() == CGraphicInfo::TOOL_PENCIL || m_shiftDraw != 0))
    {
        // A new shape starts from the press alone; a path left from the last arc would be taken
        // before the points at the release.
        m_points.clearQuick();
        m_points.add (point);
        m_drawnPath.clear();
    }
}

// See the header.
CBarItem* CDataLane::HitTempoMark (juce::Point<int> point)
{
    for (int b = 0; b < gScore->GetNumBars(); ++b)
    {
        // On a hit the walk returns from within the measure, and BeginDrag relies on the members
        // that BeginBar has set for it.
        if (! BeginBar (b))
            break;
        if (CItemArray* items = m_pBar->GetItems())
            for (CBarItem* item : items->GetLiveRecords())
                if (item->GetType() == TEMPO_OBJ && HitItem (point, item, false) != nullptr)
                    return item;
    }
    return nullptr;
}

// The band, an arc (Parabola or Alt) or the mouse trail ordered by x.
void CDataLane::DragRubberBand (const juce::MouseEvent& event)
{
    if (m_rubberBand != 0)
    {
        CGraphicLane::DragRubberBand (event);
        return;
    }
    const juce::Point<int> at = event.getPosition();
    if (at == juce::Point<int> (m_lastX, m_lastY))
        return;
    const int shape = Info() != nullptr ? Info()->m_drawShape : 0;
    const int px = m_pressX;
    const int py = m_pressY;
    if (shape == DATALANE_SHAPE_PARABOLA || event.mods.isAltDown())
    {
        // This mirrors the mouse so that the centre falls on the press in both directions: with
        // the press at 100, a mouse at 60 or at 140 gives left 60 and half 40, so cx is 100.
        const float left = static_cast<float> (at.x <= px ? at.x : 2 * px - at.x);
        const float half = static_cast<float> (std::abs (px - at.x));
        const float pi = juce::MathConstants<float>::pi;
        m_drawnPath.clear();
        // A quarter of the ellipse centred below (or above) the press at
        // the mouse's height, from the press to the mouse.
        const float cx = left + half;
        const float cy = static_cast<float> (at.y);
        // JUCE counts arc angles clockwise from the top. With the mouse above the press, the press
        // is the bottom of the ellipse, at pi, and the mouse its left or right end; with the mouse
        // below, the press is the top, at 0.
        if (at.y < py)
            m_drawnPath.addCentredArc (cx, cy, half, static_cast<float> (py - at.y), 0.0f, at.x <= px ? pi : pi / 2.0f,
                                       at.x <= px ? 1.5f * pi : pi, true);
        else
            m_drawnPath.addCentredArc (cx, cy, half, static_cast<float> (at.y - py), 0.0f, 0.0f,
                                       at.x <= px ? -pi / 2.0f : pi / 2.0f, true);
    }
    else if (at.x == px)
    {
        // Back in the column of the press, the whole trail shrinks to this one point.
        m_points.clearQuick();
        m_points.add (at);
    }
    else if (at.x < px)
    {
        // Points that the mouse has moved back over are dropped, and so is a trail on the other
        // side of the press. With points at 80, 90 and 100, a press at 100 and the mouse back at
        // 85, the trail becomes 85, 90, 100 and stays in order.
        m_points.removeIf ([&] (const juce::Point<int>& p) { return p.x <= at.x || p.x > px; });
        m_points.insert (0, at);
    }
    else
    {
        // The same to the right of the press, where the new point goes to the end.
        m_points.removeIf ([&] (const juce::Point<int>& p) { return p.x < px || p.x >= at.x; });
        m_points.add (at);
    }
    m_lastX = at.x;
    m_lastY = at.y;
    repaint();
}

// See the header.
bool CDataLane::LockDirection (juce::Point<int> at)
{
    // False tells the caller that the mouse is where the last step left it, so there is nothing to
    // do.
    if (at == juce::Point<int> (m_lastX, m_lastY))
        return false;
    const int dx = at.x - m_pressX;
    const int dy = at.y - m_pressY;
    // 1 is a drag along time, -1 one along values, and 0 is undecided until the mouse is more than
    // a pixel away. A tie goes to values: 3 across and 2 down locks to time, 2 and 2 to values.
    // Once set, the axis holds for the gesture.
    if (m_dragAxis == 0 && (std::abs (dx) > 1 || std::abs (dy) > 1))
        m_dragAxis = std::abs (dy) < std::abs (dx) ? 1 : -1;
    return true;
}

// The grabbed note silenced; a ramp tilts, else every selected head moves
// by the grabbed one's change, within 1..127.
void CDataLane::DragVelocity (const juce::MouseEvent& event)
{
    if (m_pDragTask == nullptr || m_pNote == nullptr)
        return;
    PlaySelectedParts (m_pNote, false, false);
    const int t = static_cast<int> (GetTop());
    const int b = static_cast<int> (GetBottom());
    const float unit = static_cast<float> (b - t) / 128.0f;
    // The lowest velocity is 1, as a MIDI note-on of velocity 0 counts as a note-off.
    const int target = std::clamp (unit > 0.0f ? static_cast<int> (static_cast<float> (b - event.y) / unit) : 0, 1, 127);
    m_lastX = event.x;
    m_lastY = event.y;
    if (m_rampEnd != 0)
    {
        RampVelocities (target);
        return;
    }
    const THeadPart* grabbed = m_pNote->GetPart (std::max (0, m_headIndex));
    if (grabbed == nullptr)
        return;
    // The change is taken from the grabbed head's present velocity, so each step adds only what is
    // still missing. A head at 125 moved by 10 stops at 127 and goes back to 117 when the drag
    // returns, so distances can shrink at the limits.
    const int delta = target - grabbed->m_onVelocity;
    if (delta == 0)
        return;
    ForEachSelectedNote ([&] (CRawNote& note, CTrkBar& trkBar, int, int) {
        m_pDragTask->SaveTrkBar (trkBar);
        for (int n = 0; n < GetNumHeadParts (note); ++n)
        {
            THeadPart& part = *note.GetPart (n);
            if (part.IsSelected())
                part.m_onVelocity = static_cast<std::uint8_t> (std::clamp (part.m_onVelocity + delta, 1, 127));
        }
        return true;
    });
    m_changed = true;
}

// The tilt: the grabbed end follows the value, the far end stays.
void CDataLane::RampVelocities (int value)
{
    if (m_rampItems.size() < 2 || m_pDragTask == nullptr)
        return;
    const int c0 = m_rampItems.getFirst().clock;
    const int c1 = m_rampItems.getLast().clock;
    // The grabbed end's value at the press. All heads are worked out from the values stored then,
    // so steps don't build on each other, and returning the mouse restores the slope.
    const float r = m_rampEnd < 0 ? m_rampItems.getFirst().value : m_rampItems.getLast().value;
    ForEachSelectedNote ([&] (CRawNote& note, CTrkBar& trkBar, int, int bar) {
        m_pDragTask->SaveTrkBar (trkBar);
        const int start = gScore->GetBar (bar)->m_scoreTime;
        for (int n = 0; n < GetNumHeadParts (note); ++n)
        {
            THeadPart& part = *note.GetPart (n);
            if (! part.IsSelected())
                continue;
            const int a = start + note.GetPartClock (n);
            // The share of the change grows from 0 at the far end to 1 at the grabbed one. Three
            // heads of 80 at clocks 0, 480 and 960, with the last pulled to 100, become 80, 90 and
            // 100.
            float f = c1 != c0 ? static_cast<float> (a - c0) / static_cast<float> (c1 - c0) : 0.0f;
            if (m_rampEnd < 0)
                f = 1.0f - f;
            // The stored entry is found by the head's clock in the score and its number within the
            // note.
            for (const TRampItem& item : m_rampItems)
                if (item.clock == a && item.head == n)
                {
                    const int v = static_cast<int> (static_cast<float> (value - static_cast<int> (r)) * f + item.value);
                    part.m_onVelocity = static_cast<std::uint8_t> (std::clamp (v, 1, 127));
                    break;
                }
        }
        return true;
    });
    m_changed = true;
}

// The same tilt for selected data items of the ramp.
void CDataLane::RampDataValues (int value)
{
    if (m_rampItems.size() < 2 || m_pDragTask == nullptr)
        return;
    const int c0 = m_rampItems.getFirst().clock;
    const int c1 = m_rampItems.getLast().clock;
    const float r = m_rampEnd < 0 ? m_rampItems.getFirst().value : m_rampItems.getLast().value;
    std::set<CTrkBar*> saved;
    ForEachSelectedData ([&] (CBarItem& item, CTrkBar& trkBar, int bar) {
        // The set makes sure that a track-bar with several selected items is saved once per step,
        // before its first change.
        if (saved.insert (&trkBar).second)
            m_pDragTask->SaveTrkBar (trkBar);
        const int a = gScore->GetBar (bar)->m_scoreTime + item.GetClock();
        float f = c1 != c0 ? static_cast<float> (a - c0) / static_cast<float> (c1 - c0) : 0.0f;
        if (m_rampEnd < 0)
            f = 1.0f - f;
        // Data items have no heads, so the clock alone finds the stored entry.
        for (const TRampItem& ramp : m_rampItems)
            if (ramp.clock == a)
            {
                item.SetValue (std::min (127, static_cast<int> (static_cast<float> (value - static_cast<int> (r)) * f + ramp.value)));
                break;
            }
    });
    m_changed = true;
}

// See the header.
void CDataLane::ForEachSelectedData (const std::function<void (CBarItem&, CTrkBar&, int)>& action)
{
    ForEachSelectedTrkBar ([&action] (CTrkBar& trkBar, int, int b) {
        // The items are collected before the action runs, so an action that marks or moves an item
        // does not disturb the walk over the track-bar.
        std::vector<CBarItem*> items;
        for (CBarItem* item = nullptr; trkBar.GetNextItem (item, { -1, -1 });)
            if (DataLaneIsData (item) && ! item->IsDeleted() && item->IsSelected())
                items.push_back (item);
        for (CBarItem* item : items)
            action (*item, trkBar, b);
        return true;
    });
}

// A grabbed handle: its task begins on the first step, then its drag.
// Nothing grabbed: the band or the drawn shape.
void CDataLane::DragOther (const juce::MouseEvent& event)
{
    if (m_pDataItem == nullptr)
    {
        if (Tool() == CGraphicInfo::TOOL_PENCIL || m_shiftDraw != 0 || m_rubberBand != 0)
            DragRubberBand (event);
        return;
    }
    const TItemType type = m_pDataItem->GetType();
    // The task waits for the first step of the drag, so a press without movement leaves none,
    // which is how mouseUp tells a click from a drag.
    if (m_pDragTask == nullptr && gScore != nullptr)
    {
        const char* name = type == HAIRPIN_OBJ     ? "Drag Hairpin Value"
                           : type == TEMPO_OBJ     ? "Drag Tempo Value"
                           : DataLaneIsData (m_pDataItem) ? "Drag Data Value"
                                                          : "Drag Controller Value";
        auto task = std::make_unique<CDragTask>();
        // If the task can't begin it is thrown away and m_pDragTask stays null; the handlers below
        // test for that before they save.
        if (task->BeginTask (gScore, name, nullptr))
        {
            task->m_bRepaintViews = true;
            task->SetRepaintAll (type != CONTROLLER_OBJ && ! DataLaneIsData (m_pDataItem));
            // A tempo mark's measure is saved at once; the other kinds save their track-bars in
            // their own handlers.
            if (type == TEMPO_OBJ)
                task->SaveBar (m_dropBar);
            m_pDragTask = task.release();
        }
    }
    if (type == HAIRPIN_OBJ)
        DragHairpinValue (event);
    else if (DataLaneIsDirection (m_pDataItem))
        DragSymbol (event);
    else
        DragDataValue (event);
}

// The direction's controller value follows a vertical drag (1..127).
void CDataLane::DragSymbol (const juce::MouseEvent& event)
{
    // The first step opens the task (the base hands expressions here);
    // DragOther comes back here once it has tried.
    if (m_pDragTask == nullptr && m_pDataItem != nullptr && gScore != nullptr && ! m_openingTask)
    {
        // DragOther calls this method again for directions. The flag stops the two from calling
        // each other without end when the task could not begin.
        m_openingTask = true;
        DragOther (event);
        m_openingTask = false;
        return;
    }
    const juce::Point<int> at = event.getPosition();
    if (! LockDirection (at))
        return;
    // Only a drag locked to values does anything; a direction does not move in time here.
    if (m_dragAxis == -1 && m_pDataItem != nullptr)
    {
        if (m_pDragTask != nullptr && m_pFoundTrkBar != nullptr)
            m_pDragTask->SaveTrkBar (*m_pFoundTrkBar);
        const int value = std::clamp (static_cast<int> (YToValue (at.y)), 1, 127);
        DataLaneSetPlayValue (*m_pDataItem, 0, value);
        m_changed = true;
    }
    m_lastX = at.x;
    m_lastY = at.y;
    repaint();
}

// A point of the hairpin's ramp follows a vertical drag (1..127); its end
// point also follows the mouse in time (never before its start plus 64
// slots within one measure), and its start point too (never past its end
// less 64 slots), into another measure by moving the hairpin there.
void CDataLane::DragHairpinValue (const juce::MouseEvent& event)
{
    const juce::Point<int> at = event.getPosition();
    if (! LockDirection (at))
        return;
    if (m_pDataItem == nullptr || m_hairpinPoint < 0 || gScore == nullptr)
        return;
    auto& hairpin = static_cast<CHairpin&> (*m_pDataItem);
    auto save = [this] {
        if (m_pDragTask != nullptr && m_pFoundTrkBar != nullptr)
            m_pDragTask->SaveTrkBar (*m_pFoundTrkBar);
    };
    const bool vertical = m_dragAxis == -1;
    const int value = std::clamp (static_cast<int> (YToValue (at.y)), 1, 127);
    // Without a known track-bar the hairpin is taken to lie in the measure under the mouse.
    const int ownBar = m_pFoundTrkBar != nullptr ? m_pFoundTrkBar->GetResolvedBarIndex() : gGraphicMousePos.bar;
    const int mouseBar = gGraphicMousePos.bar;
    // A drag straight up or down leaves the time where it is.
    const bool timed = at.x != m_pressX && mouseBar >= 0 && mouseBar < gScore->GetNumBars();
    const int slot = timed ? gScore->GetBar (mouseBar)->ClockToPos (gGraphicMousePos.barClock, false) : 0;
    const bool oneBar = hairpin.m_endBar == 0;
    if (m_hairpinPoint == 6)
    {
        // With the start at slot 200 of the same measure, the end is refused below slot 264, so
        // the hairpin keeps some width and can't turn round.
        const bool tooEarly = oneBar && (mouseBar < ownBar || (mouseBar == ownBar && slot < hairpin.GetSlot() + 64));
        if (timed && ! tooEarly)
        {
            save();
            // The end is stored as a number of measures after the start, so the reach of the
            // starting measure has to be worked out again whenever it changes.
            hairpin.m_endBar = static_cast<std::int16_t> (std::max (0, mouseBar - ownBar));
            hairpin.m_endSlot = static_cast<std::int16_t> (std::min (slot, 1023));
            UpdateBarReach (ownBar);
            m_changed = true;
        }
        if (vertical)
        {
            save();
            DataLaneSetPlayValue (hairpin, 6, value);
            m_changed = true;
        }
    }
    else if (m_hairpinPoint == 0)
    {
        const bool tooLate = oneBar && (mouseBar > ownBar || (mouseBar == ownBar && slot > hairpin.m_endSlot - 64));
        // The end stays where it is: a start past the end's measure, or
        // within 64 slots of the end in that measure, is refused.
        const int endBar = ownBar + hairpin.m_endBar;
        const bool pastEnd = mouseBar > endBar || (mouseBar == endBar && mouseBar != ownBar && slot > hairpin.m_endSlot - 64);
        // A start in another measure means that the record itself moves to another track-bar. The
        // step ends right after it, because the hairpin reference may no longer point to a live
        // record.
        if (timed && ! tooLate && ! pastEnd && mouseBar != ownBar)
        {
            MoveHairpinStart (hairpin, mouseBar, slot);
            m_lastX = at.x;
            m_lastY = at.y;
            repaint();
            return;
        }
        if (timed && ! tooLate && mouseBar == ownBar)
        {
            save();
            // Clock and slot are two descriptions of the same place and are set together to stay
            // in agreement.
            hairpin.m_clock = static_cast<std::int16_t> (gGraphicMousePos.barClock);
            hairpin.SetSlot (slot);
            m_changed = true;
        }
        if (vertical)
        {
            save();
            DataLaneSetPlayValue (hairpin, 0, value);
            m_changed = true;
        }
    }
    else if (vertical)
    {
        save();
        DataLaneSetPlayValue (hairpin, m_hairpinPoint, value);
        m_changed = true;
    }
    m_lastX = at.x;
    m_lastY = at.y;
    repaint();
}

// The hairpin starts in another measure of its track at the mouse's clock
// and slot; its span shrinks or grows so that its end stays, and the moved
// record becomes the grabbed and selected one.
void CDataLane::MoveHairpinStart (CHairpin& hairpin, int bar, int slot)
{
    const int ownBar = m_pFoundTrkBar != nullptr ? m_pFoundTrkBar->GetResolvedBarIndex() : bar;
    // The end is turned into a measure number of the score before the move: a start in measure 4
    // with a span of 2 ends in 6, so moved to measure 3 it needs a span of 3.
    const int endBar = ownBar + hairpin.m_endBar;
    CTrkBar* into = gScore->GetTrkBar (m_trackIndex, bar);
    if (into == nullptr || m_pFoundTrkBar == nullptr)
        return;
    if (m_pDragTask != nullptr)
    {
        // Both track-bars change, and the reach stored in both measures does too, so all four are
        // saved before the move.
        m_pDragTask->SaveTrkBar (*m_pFoundTrkBar);
        m_pDragTask->SaveTrkBar (*into);
        m_pDragTask->SaveBar (ownBar);
        m_pDragTask->SaveBar (bar);
    }
    TItemPlace place;
    place.m_bar = bar;
    place.m_track = m_trackIndex;
    place.m_staff = hairpin.GetStaff();
    place.m_clock = gGraphicMousePos.barClock;
    place.m_slot = slot;
    place.m_hOffset = hairpin.GetHOffset();
    place.m_vOffset = hairpin.GetVOffset();
    // The chain score is set for the placement only and put back before the result is tested, so a
    // failed move leaves it as it was.
    CScore* chain = gChainScore;
    gChainScore = gScore;
    CBarItem* placed = CBarItemPlacement (hairpin).MoveToBar (place);
    gChainScore = chain;
    if (placed == nullptr)
        return;
    CTrkBar* from = m_pFoundTrkBar;
    // The purge may drop the old record, so from here on only the placed one is used.
    from->PurgeDeletedItems();
    from->LinkChain();
    into->LinkChain();
    static_cast<CHairpin&> (*placed).m_endBar = static_cast<std::int16_t> (endBar - bar);
    UpdateBarReach (ownBar);
    UpdateBarReach (bar);
    // The grabbed state follows the hairpin, so the next step of the drag goes on from its new
    // measure.
    m_pFoundTrkBar = into;
    m_pDataItem = placed;
    CSelect::Of (*gScore).AddItem (placed, -1, into, false);
    placed->SetSelected (true);
    m_changed = true;
}

// A measure's reach over later measures follows the longest span of the
// items of its track-bars.
void CDataLane::UpdateBarReach (int bar)
{
    // The reach is counted afresh over all tracks and not just raised, so it also shrinks when the
    // longest item gets shorter or leaves.
    int reach = 0;
    for (int t = 0; t < gScore->GetNumTracks(); ++t)
        if (CTrkBar* trkBar = gScore->GetTrkBar (t, bar); trkBar != nullptr && trkBar->GetItems() != nullptr)
            for (CBarItem* item : trkBar->GetItems()->GetLiveRecords())
                reach = std::max (reach, item->GetBarSpan());
    gScore->GetBar (bar)->m_maxCrossBar = static_cast<std::int16_t> (reach);
}

// Values and times of the selected data items (or the grabbed tempo mark)
// by the mouse's travel; Shift keeps to the locked axis, and a tempo mark
// moves by half a beat per minute a step with it.
void CDataLane::DragDataValue (const juce::MouseEvent& event)
{
    if (gScore == nullptr || m_pDataItem == nullptr)
        return;
    const juce::Point<int> at = event.getPosition();
    const int t = static_cast<int> (GetTop());
    const int b = static_cast<int> (GetBottom());
    const bool shift = event.mods.isShiftDown();
    const bool tempo = m_pDataItem->GetType() == TEMPO_OBJ;
    int delta = 0;
    int target = 0;
    if (tempo)
    {
        // A tempo is handled in hundredths: a height that reads 90.5 becomes 9050, and the
        // difference from the present value is the change.
        const int m = m_pDataItem->GetValue();
        const int n = std::clamp (static_cast<int> (YToValue (at.y) * 100.0f), 1, 30000);
        if (shift)
        {
            if (at.y == m_lastY)
                return;
            // With Shift the distance does not count, only the direction: each step up or down is
            // worth half a beat.
            delta = at.y < m_lastY ? DATALANE_TEMPO_STEP : -DATALANE_TEMPO_STEP;
        }
        else
            delta = n - m;
    }
    else
    {
        const float unit = static_cast<float> (b - t) / 128.0f;
        target = m_pDataItem->GetType() == PITCHBEND_OBJ
                     ? PitchBendAtY (at.y)
                     : std::clamp (unit > 0.0f ? static_cast<int> (static_cast<float> (b - at.y) / unit) : 0, 1, 127);
        // As with velocities, the change is what the grabbed item still lacks, and it is applied
        // to all selected items.
        delta = target - m_pDataItem->GetValue();
    }
    if (! LockDirection (at))
        return;
    // Without Shift both directions work at once. With Shift only the locked one does, so nothing
    // changes until the axis is decided.
    const bool values = ! shift || m_dragAxis == -1;
    const bool times = ! shift || m_dragAxis == 1;
    const int pixels = at.x - m_lastX;
    auto snap = [this] (int v) { return Info() != nullptr ? Info()->SnapClock (v) : v; };
    if (tempo)
    {
        if (m_dropBar < 0 || m_dropBar >= gScore->GetNumBars())
            return;
        CBar* bar = gScore->GetBar (m_dropBar);
        if (m_pDragTask != nullptr)
            m_pDragTask->SaveBar (m_dropBar);
        if (values && delta != 0)
        {
            m_pDataItem->SetValue (std::clamp (m_pDataItem->GetValue() + delta, CTempo::MIN_VALUE, CTempo::MAX_VALUE));
            m_changed = true;
        }
        if (times && pixels != 0)
        {
            // The measure is begun again so that m_clocksPerPixel belongs to the one that holds
            // the mark.
            BeginBar (m_dropBar);
            int clock = snap (m_pDataItem->GetClock() + static_cast<int> (static_cast<float> (pixels) * m_clocksPerPixel));
            if (clock < 0 && m_dropBar > 0)
            {
                // Into the measure that holds it: walk back by whole lengths.
                int target = m_dropBar;
                // A clock of -100 in measure 3 becomes 1820 in measure 2 when that is 1920 long.
                // Before the first measure there is nothing, so the clock is held at 0 there.
                while (clock < 0 && target > 0)
                {
                    --target;
                    clock += gScore->GetBar (target)->GetLength();
                }
                if (m_pDragTask != nullptr)
                    m_pDragTask->SaveBar (target);
                // The bytes are copied before the removal, since the record can't be relied on
                // afterwards; its own length says how many to take.
                std::vector<std::uint8_t> copy (static_cast<std::size_t> (m_pDataItem->m_length));
                std::memcpy (copy.data(), m_pDataItem->GetBytes(), copy.size());
                bar->RemoveBarItem (m_pDataItem);
                auto& moved = *reinterpret_cast<CBarItem*> (copy.data());
                moved.m_clock = static_cast<std::int16_t> (std::max (0, clock));
                CBar* into = gScore->GetBar (target);
                // The mark is a new record now, so the pointer and the measure are renewed for the
                // next step. A failed insertion leaves null, and the selection is then left alone.
                m_pDataItem = into->AddBarItem (moved);
                m_dropBar = target;
                if (m_pDataItem != nullptr)
                    CSelect::Of (*gScore).AddBarItem (m_pDataItem, -1, into);
            }
            else
                m_pDataItem->m_clock = static_cast<std::int16_t> (std::max (0, clock));
            m_changed = true;
        }
        gScore->RecalcTiming();
        m_lastX = at.x;
        m_lastY = at.y;
        repaint();
        return;
    }
    if (m_rampEnd != 0)
    {
        // A ramp changes values only; the clocks stay, as the stored entries are found by them.
        RampDataValues (target);
        m_lastX = at.x;
        m_lastY = at.y;
        repaint();
        return;
    }
    const bool bend = m_pDataItem->GetType() == PITCHBEND_OBJ;
    const int mouseBar = std::clamp (gGraphicMousePos.bar, 0, gScore->GetNumBars() - 1);
    const int mouseClock = snap (gGraphicMousePos.barClock);
    std::set<CTrkBar*> saved;
    // The selected items with their places, noted during the walk; the clocks are changed only
    // after the grabbed item's travel is known.
    struct TMove
    {
        CTrkBar* trkBar;
        int bar;
        CBarItem* item;
    };
    std::vector<TMove> moves;
    int grabbedBar = -1;
    ForEachSelectedData ([&] (CBarItem& item, CTrkBar& trkBar, int barIndex) {
        if (m_pDragTask != nullptr && saved.insert (&trkBar).second)
            m_pDragTask->SaveTrkBar (trkBar);
        if (&item == m_pDataItem)
            grabbedBar = barIndex;
        if (values && delta != 0)
        {
            const int v = item.GetValue() + delta;
            item.SetValue (bend ? std::clamp (v, CData::BEND_MIN, CData::BEND_MAX) : std::clamp (v, 1, 127));
            m_changed = true;
        }
        if (times && pixels != 0)
            moves.push_back ({ &trkBar, barIndex, &item });
    });
    // The grabbed item goes to the snapped clock under the mouse (counted
    // from its own measure); the others keep their distances to it.
    int travel = 0;
    if (! moves.empty() && grabbedBar >= 0)
    {
        // The mouse's clock is counted from the grabbed item's measure. Grabbed in measure 2 of
        // 1920 clocks with the mouse at 240 in measure 3, the target is 2160; an item at 1800 then
        // travels 360.
        int target = mouseClock;
        for (int k = grabbedBar; k < mouseBar; ++k)
            target += gScore->GetBar (k)->GetLength();
        for (int k = mouseBar; k < grabbedBar; ++k)
            target -= gScore->GetBar (k)->GetLength();
        travel = target - m_pDataItem->GetClock();
    }
    // Items that leave for an earlier measure are copied out first and
    // put in after every move, as inserting moves the records of a buffer.
    struct TLeaving
    {
        int bar;
        CData copy;
        bool grabbed;
    };
    std::vector<TLeaving> leaving;
    std::set<CTrkBar*> left;
    int grabbedClock = m_pDataItem->GetClock();
    for (const TMove& move : moves)
    {
        if (travel == 0)
            break;
        const bool grabbed = move.item == m_pDataItem;
        int clock = move.item->GetClock() + travel;
        m_changed = true;
        // A clock past the end of the measure is allowed to stand while dragging; RebarMovedData
        // finds the right measure at the release. In the first measure a negative clock becomes 0.
        if (clock >= 0 || move.bar == 0)
        {
            move.item->m_clock = static_cast<std::int16_t> (std::clamp (clock, 0, 32767));
            if (grabbed)
                grabbedClock = move.item->GetClock();
            continue;
        }
        int bar = move.bar;
        while (clock < 0 && bar > 0)
        {
            --bar;
            clock += gScore->GetBar (bar)->GetLength();
        }
        TLeaving out { bar, {}, grabbed };
        std::memcpy (static_cast<void*> (&out.copy), move.item->GetBytes(), sizeof (CData));
        out.copy.m_clock = static_cast<std::int16_t> (std::max (0, clock));
        leaving.push_back (out);
        // The item is only marked, because moves still holds pointers into the same buffer, which
        // a purge would shift.
        move.item->MarkDeleted();
        left.insert (move.trkBar);
    }
    if (! leaving.empty())
    {
        // The grabbed item is found again by its kind, clock, voice and data.
        const CData key = [&] {
            CData k;
            std::memcpy (static_cast<void*> (&k), m_pDataItem->GetBytes(), sizeof (CData));
            return k;
        }();
        // The place to search in: the grabbed item's own measure and clock, unless it is among
        // those that leave, in which case the loop below replaces both.
        int keyBar = grabbedBar;
        int keyClock = grabbedClock;
        // The old track-bars are purged after the grabbed item's bytes have been copied, as the
        // purge can leave m_pDataItem pointing at something else.
        for (CTrkBar* trkBar : left)
            trkBar->PurgeDeletedItems();
        CSelect& select = CSelect::Of (*gScore);
        for (TLeaving& out : leaving)
        {
            CTrkBar* into = gScore->GetTrkBar (m_trackIndex, out.bar);
            if (into == nullptr)
                continue;
            if (m_pDragTask != nullptr && saved.insert (into).second)
                m_pDragTask->SaveTrkBar (*into);
            if (out.grabbed)
            {
                keyBar = out.bar;
                keyClock = out.copy.GetClock();
            }
            if (CBarItem* placed = into->InsertItem (out.copy, false))
            {
                into->LinkChain();
                select.AddItem (placed, -1, into, false);
                placed->SetSelected (true);
            }
        }
        // The pointer is cleared first, so if no record matches it stays null and does not point
        // to a stale place.
        m_pDataItem = nullptr;
        if (CTrkBar* home = gScore->GetTrkBar (m_trackIndex, keyBar))
            for (CBarItem* item = nullptr; home->GetNextItem (item, { -1, -1 });)
                if (! item->IsDeleted() && item->GetType() == key.GetType() && item->GetClock() == keyClock
                    && item->GetVoice() == key.GetVoice() && static_cast<CData*> (item)->m_slot == key.m_slot)
                {
                    m_pDataItem = item;
                    break;
                }
    }
    m_lastX = at.x;
    m_lastY = at.y;
    repaint();
}

// Filed when a step changed something and the mouse moved, else dropped;
// then moved data items find their measures.
void CDataLane::EndNoteDrag (juce::Point<int> point)
{
    m_rampItems.clearQuick();
    // The task is owned here from now on, so each early return below deletes it and leaves nothing
    // to undo.
    std::unique_ptr<CScoreTask> task (m_pDragTask);
    m_pDragTask = nullptr;
    if (task == nullptr || gScore == nullptr)
        return;
    const bool moved = point != juce::Point<int> (m_pressX, m_pressY) || m_changed;
    if (! moved || ! m_changed || ! task->IsUndoValid())
        return;
    // The task is lent back because RebarMovedData saves its track-bars through m_pDragTask. It is
    // cleared again before the score takes the task over, so the lane keeps no pointer to it.
    m_pDragTask = task.get();
    RebarMovedData();
    m_pDragTask = nullptr;
    gScore->AddUndoTask (task.release());
}

// See the header. Directions open their dialogs at the press already.
void CDataLane::EndDataDrag()
{
    m_rampItems.clearQuick();
    CBarItem* item = m_pDataItem;
    // Only a double click opens the editor; the grabbed item is kept in a local because the rest
    // works on it alone.
    if (gClickCount != 2 || item == nullptr || gScore == nullptr)
        return;
    const TItemType type = item->GetType();
    if (type != TEMPO_OBJ && ! DataLaneIsData (item))
        return;
    // A tempo mark is an item of its measure, not of a track-bar.
    CSelect::Of (*gScore).DeselectItemPart (item, -1, type == TEMPO_OBJ ? nullptr : m_pFoundTrkBar, true);
    item->SetSelected (false);
    // A flat strip in screen coordinates with the press in the middle of its width, handed to the
    // editor through the context.
    const juce::Rectangle<int> area = localAreaToGlobal (juce::Rectangle<int> (m_pressX - 10010, 0, 20020, 10));
    TScoreContext& context = gScore->GetContext();
    context.m_editRect[0] = area.getX();
    context.m_editRect[1] = area.getY();
    context.m_editRect[2] = area.getWidth();
    context.m_editRect[3] = area.getHeight();
    context.m_pItem = item;
    if (m_pFoundTrkBar != nullptr && type != TEMPO_OBJ)
        m_pFoundTrkBar->LinkChain();
    item->EditAction();
    // The score may have gone with the editor.
    if (gScore != nullptr)
    {
        gScore->GetContext().m_editRect[0] = 0;
        gScore->GetContext().m_editRect[2] = 0;
    }
}

// Every selected data item whose clock left its track-bar walks into the
// one that holds it (the first and last track-bars keep what passes their
// outer edge) and replaces an item of its kind, voice and number there.
void CDataLane::RebarMovedData()
{
    // An item whose clock lies outside its track-bar, with the measure it is leaving. The pointer
    // holds only until the first purge.
    struct TOut
    {
        int bar;
        CBarItem* item;
    };
    std::vector<TOut> out;
    ForEachSelectedData ([&] (CBarItem& item, CTrkBar& trkBar, int bar) {
        if (item.GetClock() < 0 || item.GetClock() >= trkBar.GetBarLength())
            out.push_back ({ bar, &item });
    });
    if (out.empty())
        return;
    const int numBars = gScore->GetNumBars();
    const int trackIndex = m_trackIndex;
    // Copies first: inserting moves the records of a buffer.
    std::vector<std::pair<int, CData>> copies;
    for (const TOut& o : out)
    {
        int bar = o.bar;
        int clock = o.item->GetClock();
        // The clock is carried through whole measures. With measures of 1920, clock 4000 in
        // measure 0 becomes 160 in measure 2.
        while (clock < 0 && bar > 0)
        {
            --bar;
            clock += gScore->GetBar (bar)->GetLength();
        }
        while (bar < numBars - 1 && clock >= gScore->GetBar (bar)->GetLength())
        {
            clock -= gScore->GetBar (bar)->GetLength();
            ++bar;
        }
        // An item that can't leave, because it is in the first or last measure already, keeps its
        // record and its clock.
        if (bar == o.bar)
            continue;
        CData copy;
        std::memcpy (static_cast<void*> (&copy), o.item->GetBytes(), sizeof (CData));
        copy.m_clock = static_cast<std::int16_t> (std::max (0, clock));
        // The saving goes through m_pDragTask, so this method may only run while a task is set, as
        // EndNoteDrag sees to.
        if (CTrkBar* from = gScore->GetTrkBar (trackIndex, o.bar))
            m_pDragTask->SaveTrkBar (*from);
        o.item->MarkDeleted();
        copies.emplace_back (bar, copy);
    }
    // The purge waits until all items are copied, and the set lets each measure be purged once,
    // however many items left it.
    std::set<int> purge;
    for (const TOut& o : out)
        purge.insert (o.bar);
    for (const int bar : purge)
        if (CTrkBar* from = gScore->GetTrkBar (trackIndex, bar))
            from->PurgeDeletedItems();
    CSelect& select = CSelect::Of (*gScore);
    for (auto& [bar, copy] : copies)
    {
        CTrkBar* into = gScore->GetTrkBar (trackIndex, bar);
        if (into == nullptr)
            continue;
        m_pDragTask->SaveTrkBar (*into);
        // Only an item of the same kind, voice and number at that clock is replaced.
        for (CBarItem* other = nullptr; into->GetNextItem (other, { -1, -1 });)
            if (! other->IsDeleted() && other->GetType() == copy.GetType() && other->GetClock() == copy.GetClock()
                && (other->GetVoice() & 7) == (copy.GetVoice() & 7) && DataLaneNumber (*other) == DataLaneNumber (copy))
                other->MarkDeleted();
        // The replaced item is gone before the copy goes in, so the place never holds two values
        // for the same thing.
        into->PurgeDeletedItems();
        CBarItem* placed = into->InsertItem (copy, false);
        if (placed != nullptr)
        {
            // The chain is linked again after the insertion and before the placed record joins the
            // selection, which still has to hold the item after the move.
            into->LinkChain();
            select.AddItem (placed, -1, into, false);
            placed->SetSelected (true);
        }
    }
}
