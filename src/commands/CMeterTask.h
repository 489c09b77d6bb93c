#pragma once

// "Set Time Signature": the meter of a range of measures, set through the
// time-signature dialog. The meter is written into every measure of the
// range, which measures show their time signature is fixed, the beat
// charts are rebuilt when the numbers, pulses or pickup changed, and the
// score's alternate meter font and "HollywoodLines" take the dialog's
// values (undo gives them back).

#include "commands/TMeterDisplay.h"
#include "music/TMeter.h"
#include "tasks/core/CCruise.h"

class CMeterTask : public CCruise
{
public:
    // The current measure's meter and pickup, the range up to the next
    // shown or different time signature (the marked measures instead, when
    // there are any), the display block, then the dialog; false cancels.
    bool PrepareTask() override;
    // Exchanges the score's alternate meter font and Hollywood lines with
    // the saved ones, then the base swap.
    void SwapUndoState() override;
    // Writes gEditMeter into the range (see the class comment).
    void DoIt() override;

    // The meter's width from its numbers, and the current measure's width
    // from the meter drawn off-screen at 100 % (when that measure is in the
    // range); the zoom values stay as they were.
    void MeasureMeterWidth();

    std::uint8_t m_pickup = 0;
    TMeterDisplay m_display;
    TMeterDisplay m_savedDisplay;

private:
    // The measures of the range get the meter and their show flags.
    void WriteRange (const TMeter& oldMeter);
    // The one current measure gets the meter and its show flags.
    void WriteSingleBar (const TMeter& oldMeter);
    // Beat charts, widths and arrangement of the range after a change of
    // numbers; every track-bar's clocks.
    void RespaceRange (bool respace);
};
