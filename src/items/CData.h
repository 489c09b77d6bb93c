#pragma once

// A MIDI data item (types 170-175): one raw channel message at a clock of a
// track-bar, from recording, MIDI file import or the graphic editor's data
// lanes. The low four bits of the type, shifted four places left, give the
// message's status byte; the voice picks the channel when it is played. The
// record is the bar-item header only (20 bytes): the field other items use
// for their slot holds the message's data word, the low byte data byte 1 and
// the high byte data byte 2. Never drawn on the page and never hit.

#include "model/items/CBarItem.h"

#pragma pack(push, 1)

struct CData : CBarItem
{
    static constexpr int RECORD_LENGTH = 20;
    // The pitch bend's signed range around its centre word 0x2000.
    static constexpr int BEND_CENTRE = 8192;
    static constexpr int BEND_MIN = -8192;
    static constexpr int BEND_MAX = 8191;

    // Data byte 1 (the low byte of the data word).
    int GetData1() const;
    // Data byte 2 (the high byte of the data word).
    int GetData2Byte() const;
    // Stores both data bytes (the low eight bits of each).
    void SetData (int data1, int data2);

    struct Ops : CBarItem::Ops
    {
        static void Draw (CData& self);
        static bool PointInside (CData& self, juce::Point<int> point);
        static bool HitTestPart (CData& self, juce::Point<int> point);
        static bool MatchesController (const CData& self, int controller);
        static int GetValue (const CData& self);
        static void SetValue (CData& self, int value);
    };
};

#pragma pack(pop)

static_assert (sizeof (CData) == CData::RECORD_LENGTH);
static_assert (std::is_trivially_copyable_v<CData>);
