#include "items/CData.h"

#include <algorithm>

// The low byte of the data word.
int CData::GetData1() const { return static_cast<std::uint16_t> (m_slot) & 0xFF; }

// The high byte of the data word.
int CData::GetData2Byte() const { return (static_cast<std::uint16_t> (m_slot) >> 8) & 0xFF; }

// Packs the two bytes into the data word.
void CData::SetData (int data1, int data2)
{
    m_slot = static_cast<std::int16_t> (((data2 & 0xFF) << 8) | (data1 & 0xFF));
}

// A data item is not shown on the page.
void CData::Ops::Draw (CData&) {}

// Never hit by the mouse.
bool CData::Ops::PointInside (CData&, juce::Point<int>) { return false; }

// Has no handles.
bool CData::Ops::HitTestPart (CData&, juce::Point<int>) { return false; }

// A controller message for that controller number.
bool CData::Ops::MatchesController (const CData& self, int controller)
{
    return self.m_type == CONTROLLER_OBJ && self.GetData1() == controller;
}

// The message's value: the signed 14-bit bend, a controller's value, the
// first data byte of every other kind.
int CData::Ops::GetValue (const CData& self)
{
    switch (self.m_type)
    {
        case PITCHBEND_OBJ: return (self.GetData2Byte() - 64) * 128 + (self.GetData1() & 0x7F);
        case CONTROLLER_OBJ: return self.GetData2Byte();
        default: return self.GetData1();
    }
}

// Stores the value where its kind keeps it: a bend as two 7-bit halves of
// its word from the centre (clamped to the bend's range), a controller's in
// data byte 2, every other kind's in data byte 1; the other byte is kept.
void CData::Ops::SetValue (CData& self, int value)
{
    switch (self.m_type)
    {
        case PITCHBEND_OBJ:
        {
            const int word = std::clamp (value, BEND_MIN, BEND_MAX) + BEND_CENTRE;
            self.SetData (word & 0x7F, (word >> 7) & 0x7F);
            break;
        }
        case CONTROLLER_OBJ: self.SetData (self.GetData1(), value); break;
        default: self.SetData (value, self.GetData2Byte()); break;
    }
}
