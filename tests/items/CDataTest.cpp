// MIDI data items: the data word in the slot field, the values by kind, the
// controller test, and the header-only element that carries the word.

#include "items/CData.h"

#include "support/RawItems.h"
#include "support/XmlText.h"

#include <gtest/gtest.h>

namespace
{
    // A data item of a kind, as a record of its own.
    struct TDataRecord
    {
        explicit TDataRecord (TItemType type) : bytes (RawItems::Record (type, CData::RECORD_LENGTH, 120, 0, 0, 2)) {}
        CData& Item() { return reinterpret_cast<CData&> (RawItems::Item (bytes)); }
        RawItems::TBytes bytes;
    };
}

TEST (DataTest, PitchBendKeepsItsSignedRange)
{
    TDataRecord bend (PITCHBEND_OBJ);
    CBarItem& item = bend.Item();

    item.SetValue (0);
    EXPECT_EQ (bend.Item().GetData1(), 0x00);
    EXPECT_EQ (bend.Item().GetData2Byte(), 0x40);
    EXPECT_EQ (item.GetValue(), 0);
    for (int value : { CData::BEND_MIN, -1, 1, 4097, CData::BEND_MAX })
    {
        item.SetValue (value);
        EXPECT_EQ (item.GetValue(), value);
    }
    // Beyond the range the bend stops at its ends rather than wrapping.
    item.SetValue (9000);
    EXPECT_EQ (item.GetValue(), CData::BEND_MAX);
    item.SetValue (-9000);
    EXPECT_EQ (item.GetValue(), CData::BEND_MIN);
}

TEST (DataTest, ValuesByKind)
{
    TDataRecord controller (CONTROLLER_OBJ);
    CData& ctrl = controller.Item();
    ctrl.SetData (7, 100);
    EXPECT_TRUE (ctrl.MatchesController (7));
    EXPECT_FALSE (ctrl.MatchesController (10));
    EXPECT_EQ (ctrl.GetValue(), 100);
    EXPECT_EQ (ctrl.GetData1(), 7);
    EXPECT_EQ (ctrl.m_slot, 25607);
    ctrl.SetValue (64);   // the value, not the controller number
    EXPECT_EQ (ctrl.GetData1(), 7);
    EXPECT_EQ (ctrl.GetValue(), 64);

    // Only controller messages answer the controller test.
    TDataRecord afterTouch (AFTERTOUCH_OBJ);
    afterTouch.Item().SetData (7, 33);
    EXPECT_FALSE (afterTouch.Item().MatchesController (7));
    EXPECT_EQ (afterTouch.Item().GetValue(), 7);   // the note

    TDataRecord patch (PATCHCHANGE_OBJ);
    patch.Item().SetData (1, 99);
    patch.Item().SetValue (5);
    EXPECT_EQ (patch.Item().GetValue(), 5);
    EXPECT_EQ (patch.Item().GetData2Byte(), 99);   // kept

    // Each byte keeps its low eight bits.
    patch.Item().SetData (0x1FF, 0x102);
    EXPECT_EQ (patch.Item().GetData1(), 0xFF);
    EXPECT_EQ (patch.Item().GetData2Byte(), 0x02);
}

TEST (DataTest, NeverDrawnOrHit)
{
    TDataRecord controller (CONTROLLER_OBJ);
    CBarItem& item = controller.Item();
    EXPECT_FALSE (item.PointInside ({ 0, 0 }));
    EXPECT_FALSE (item.HitTestPart ({ 0, 0 }));
}

TEST (DataTest, ElementCarriesTheDataWordInItsSlot)
{
    struct TCase
    {
        TItemType type;
        int data1, data2;
    };
    for (const TCase c : { TCase { CONTROLLER_OBJ, 7, 100 }, TCase { PITCHBEND_OBJ, 0x7F, 0x7F } })
    {
        TDataRecord item (c.type);
        item.Item().SetData (c.data1, c.data2);
        juce::XmlElement first (item.Item().GetTypeName());
        item.Item().WriteXml (first);
        EXPECT_EQ (first.getIntAttribute ("slot"), c.data2 * 256 + c.data1);

        TDataRecord back (c.type);
        back.Item().ReadXml (first);
        EXPECT_EQ (back.Item().GetData1(), c.data1);
        EXPECT_EQ (back.Item().GetData2Byte(), c.data2);
        juce::XmlElement second (back.Item().GetTypeName());
        back.Item().WriteXml (second);
        EXPECT_EQ (XmlText::Line (second), XmlText::Line (first));
    }
}
