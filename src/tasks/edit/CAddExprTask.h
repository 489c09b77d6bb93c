#pragma once

// "Add Expression" from the page's context menu: an expression at the
// cursor whose playback sends one of the track's instrument switches, a
// controller (0x3536, "Insert Expression using controller") or a key
// switch (0x3535, "Insert Expression using key switch"), the parameter
// being the switch's index in the instrument's list. The switch's name is
// the expression's text, cut at a whole character so that the record and
// its terminator fit the task's buffer. The expression plays at once (30
// clocks early), is drawn 3 spaces above the staff in the expression font
// at 10 points, with a dotted line.

#include "tasks/core/CCruise.h"

#include <cstdint>
#include <vector>

struct CTrack;

// One switch of a track's instrument.
struct TInstrumentSwitch
{
    juce::String name;
    int number = -1;    // controller number or key; -1 none
    int value = 0;      // the controller's value
};

class CAddExprTask : public CCruise
{
public:
    static constexpr int KEY_SWITCH_COMMAND = 0x3535;
    static constexpr int CONTROLLER_COMMAND = 0x3536;
    static constexpr int ITEM_BUFFER_SIZE = 1024;
    // A stored library index above this is not a library.
    static constexpr int MAX_LIBRARY_INDEX = 1000;
    static constexpr int FONT_SIZE = 10;
    static constexpr int OFFSET_CLOCK = -30;
    static constexpr int V_OFFSET = -300;
    static constexpr int LINE_TYPE = 3;

    // Builds and inserts the expression at the cursor's track-bar.
    bool CommandTask (CScore* score, const juce::String& name, int command, int parameter) override;

    // The controllers (or key switches) of a voice of a track's instrument,
    // as the context menu lists them; empty without a definition.
    static std::vector<TInstrumentSwitch> SwitchesOf (CTrack& track, int voice, bool controllers);

    // The longest text the buffer holds behind the record, cut at a whole
    // UTF-8 character.
    static juce::String FittingText (const juce::String& text);

    // The expression inserted (null when none); valid until the walk.
    CBarItem* GetInserted() const { return m_pInserted; }

private:
    alignas (8) std::uint8_t m_itemBuffer[ITEM_BUFFER_SIZE] = {};
    CBarItem* m_pInserted = nullptr;
};
