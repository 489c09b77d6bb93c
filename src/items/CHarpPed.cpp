/*
 * Draws a harp pedal setting as a diagram or as letters, measures it, moves it, and reads and
 * writes its record. Drawing and measuring both start from GetAnchor and ScaledFontSize, which
 * depend on gCurStaff, so the staff must be current before either is asked for. DrawBody and
 * GetBounds work out the layout separately from the same sizes, so a change to one has to be
 * matched in the other. The pedal settings in m_data drive the drawing, while the controller
 * numbers and values are only stored, handed out and saved here.
 */
#include "items/CHarpPed.h"

#include "items/ItemLinks.h"
#include "items/ItemXmlReading.h"
#include "model/items/OldRecordReading.h"
#include "model/items/CXmlAttr.h"
#include "model/items/CurrentChain.h"
#include "model/items/TDragInfo.h"
#include "model/items/XmlListAttributes.h"
#include "model/score/CStaff.h"
#include "model/score/TChainView.h"
#include "render/CArtist.h"
#include "render/FontTable.h"

#include <algorithm>
#include <cstring>

namespace
{
    // A length scaled by an item percent (0 keeps it).
    int HarpScaled (int value, int percent)
    {
        // Adding 49 before the integer division rounds to the nearest whole number, with an exact
        // half going down: 33 at 75 percent is (2475 + 49) / 100 = 25, but 25 at 50 percent is
        // 1299 / 100 = 12.
        return percent == 0 ? value : (percent * value + 49) / 100;
    }

    // An entry index held to the eight entries.
    int HarpEntry (int index)
    {
        // An index outside the lists lands on the nearest end entry, so 8 reads or stores entry 7
        // and never touches the bytes beside the list.
        return std::clamp (index, 0, CHarpPed::NUM_ENTRIES - 1);
    }

    // The accidental glyph of a pedal setting.
    std::uint16_t HarpGlyph (int setting)
    {
        // Only the sign counts, as in the diagram's marks, so a value outside -1 to 1 still gets
        // an accidental.
        return setting < 0 ? CHarpPed::FLAT_GLYPH : (setting > 0 ? CHarpPed::SHARP_GLYPH : CHarpPed::NATURAL_GLYPH);
    }
}

// The staff font size, scaled by the item's percent.
int CHarpPed::ScaledFontSize() const
{
    // Without a current staff the size is 0, which leaves the box from GetBounds without height.
    return gCurStaff != nullptr ? HarpScaled (static_cast<int> (gCurStaff->GetFontSize (GetStaff())), m_scalePct) : 0;
}

// The slot's x plus hOffset; the staff top plus vOffset percent of the size.
juce::Point<int> CHarpPed::GetAnchor() const
{
    const CStaff* staff = gCurStaff;
    if (staff == nullptr)
        return {};
    const int s = ScaledFontSize();
    // The offset is scaled before it is divided by 16, so fractions of a unit survive until the
    // cast drops them.
    const int x = ChainSlotToX (m_slot) + static_cast<int> (staff->Scale (static_cast<float> (m_hOffset), 0) / 16.0f);
    const int product = m_vOffset * s / 100;
    // A downward offset gets one more unit once the size is above 6: with s at 24, a vOffset of 50
    // gives 12 + 1 = 13 below the top, while -50 gives exactly 12 above it.
    return { x, staff->GetTop (GetStaff()) + product + (product > 0 && s > 6 ? 1 : 0) };
}

// The diagram or the letters in the item's colour.
void CHarpPed::Ops::DrawBody (CHarpPed& self, bool)
{
    const CStaff* staff = gCurStaff;
    if (staff == nullptr)
        return;
    // The selection colour is left out when printing. Every path from here must reach
    // ResetDrawColor at the end.
    self.SetDrawColor (self.IsSelected() && ! gPrinting, -1);
    const int row = self.GetStaff();
    const int p = self.m_scalePct;
    const int o = HarpScaled (static_cast<int> (staff->Scale (2.0f, row)), p);
    const int t = self.ScaledFontSize();
    const int u = t / 2;
    const juce::Point<int> anchor = self.GetAnchor();
    const auto x = static_cast<float> (anchor.x);
    const auto y = static_cast<float> (anchor.y);
    if (self.m_displayType == DIAGRAM)
    {
        // With t at 24, u is 12 and the line is 8 * 24 + 6 = 198 long, the same width that
        // GetBounds works out as s / 4 + 8 * s.
        gArtist->DrawThickLine (x, y, x + static_cast<float> (8 * t + u / 2), y, 1.0f);
        const auto divider = x + static_cast<float> (4 * t - u / 2);
        gArtist->DrawThickLine (divider, y - static_cast<float> (3 * u), divider, y + static_cast<float> (3 * u), 1.0f);
        for (int i = 0; i < NUM_PEDALS; ++i)
        {
            // From the fourth pedal on, one extra column is skipped to make room for the divider.
            // With t at 24 the marks start at 12, 36 and 60, then at 108, 132, 156 and 180, with
            // the divider at 90.
            const int markX = anchor.x + u + (i + (i >= 3 ? 1 : 0)) * t;
            // With t at 24 a flat's mark starts 36 above the line, a natural's 12 above it, so
            // that it straddles the line, and a sharp's 12 below it.
            const int top = self.m_data[i] < 0 ? anchor.y - 3 * u : (self.m_data[i] > 0 ? anchor.y + u : anchor.y - u);
            gArtist->FillRectF (static_cast<float> (markX), static_cast<float> (top), static_cast<float> (o + 1), static_cast<float> (t + 1));
        }
    }
    else
    {
        gArtist->PushFont();
        gArtist->SetFont (gTextFont.m_id, static_cast<float> (HarpScaled (static_cast<int> (staff->Scale (14.0f, row)), p)), 1, 0);
        // One and a half widths of a "D" leave room for the accidental after each letter and keep
        // the columns even whatever the letter.
        const int step = gArtist->GetStringWidth ("D") * 3 / 2;
        const int lift = static_cast<int> (staff->Scale (1.0f, row));
        int letterX = anchor.x;
        int letterY = anchor.y - (self.m_displayType == TWO_ROWS ? u : 0);
        for (int i = 0; i < NUM_PEDALS; ++i)
        {
            // The second row begins with the fourth pedal, the same split that the divider marks
            // in the diagram.
            if (self.m_displayType == TWO_ROWS && i == 3)
            {
                letterX = anchor.x;
                letterY = anchor.y + 2 * t;
            }
            // A skipped pedal does not advance letterX, so the letters shown close up: an m_change
            // of 5 has bits 0 and 2 set and draws D and B side by side.
            if (self.m_displayType == CHANGED_ONLY && (self.m_change & (1 << i)) == 0)
                continue;
            const juce::String letter = juce::String::charToString (static_cast<juce::juce_wchar> (LETTERS[i]));
            gArtist->TextLeft (static_cast<float> (letterX), static_cast<float> (letterY), letter);
            const int accX = letterX + gArtist->GetStringWidth (letter);
            // A flat is raised by a further half size compared with the other two accidentals.
            const int accY = letterY - (t - lift) - (self.m_data[i] < 0 ? u : 0);
            // The inner push keeps the text font for the next letter, which would otherwise be
            // drawn and measured in the music font.
            gArtist->PushFont();
            gArtist->SetMusicFont (static_cast<float> (HarpScaled (static_cast<int> (staff->Scale (16.0f, row)), p)), 0);
            gArtist->DrawGlyph (static_cast<float> (accX), static_cast<float> (accY), HarpGlyph (self.m_data[i]));
            gArtist->PopFont();
            letterX += step;
        }
        gArtist->PopFont();
    }
    self.ResetDrawColor();
}

// Posts the harp pedal dialog's command.
void CHarpPed::Ops::EditAction (CHarpPed&)
{
    if (gItemLinks.doCommand != nullptr)
        gItemLinks.doCommand (EDIT_HARP_PEDAL_COMMAND);
}

// The diagram's box, or the letters' row or rows.
void CHarpPed::Ops::GetBounds (const CHarpPed& self, juce::Rectangle<int>& bounds)
{
    const juce::Point<int> anchor = self.GetAnchor();
    const int s = self.ScaledFontSize();
    if (self.m_displayType == DIAGRAM)
    {
        bounds = { anchor.x, anchor.y - 3 * (s / 2), s / 4 + 8 * s, 6 * (s / 2) };
        return;
    }
    const int step = gArtist != nullptr ? gArtist->GetStringWidth ("D") * 3 / 2 : 0;
    int count = 0;
    // Counts the letters that DrawBody will draw, so an m_change of 5 makes the row two steps
    // wide.
    for (int i = 0; i < NUM_PEDALS; ++i)
        if (self.m_displayType != CHANGED_ONLY || (self.m_change & (1 << i)) != 0)
            ++count;
    // Four steps wide, because the second row holds four letters and the first only three.
    if (self.m_displayType == TWO_ROWS)
        bounds = { anchor.x, anchor.y - 6 * (s / 2), 4 * step, s + 7 * (s / 2) };
    else
        bounds = { anchor.x, anchor.y - 6 * (s / 2), count * step, 6 * (s / 2) };
}

// The display type.
int CHarpPed::Ops::GetKind (const CHarpPed& self) { return self.m_displayType; }
// Stores it.
void CHarpPed::Ops::SetKind (CHarpPed& self, int kind) { self.m_displayType = static_cast<std::uint8_t> (kind); }
// The horizontal offset.
int CHarpPed::Ops::GetHOffset (const CHarpPed& self) { return self.m_hOffset; }
// Stores it.
void CHarpPed::Ops::SetHOffset (CHarpPed& self, int value) { self.m_hOffset = static_cast<std::int16_t> (value); }
// The vertical offset.
int CHarpPed::Ops::GetVOffset (const CHarpPed& self) { return self.m_vOffset; }
// Stores it.
void CHarpPed::Ops::SetVOffset (CHarpPed& self, int value) { self.m_vOffset = static_cast<std::int16_t> (value); }

// Both offsets follow the drag.
void CHarpPed::Ops::MoveTo (CHarpPed& self, const TDragInfo& step)
{
    // The step is added to the stored offsets, so it must hold only the movement since the
    // previous call; a running total would be counted again each time.
    self.m_hOffset = static_cast<std::int16_t> (self.m_hOffset + step.unitDelta[0]);
    self.m_vOffset = static_cast<std::int16_t> (self.m_vOffset + step.unitDelta[1]);
}

// Controller number i (0-7).
int CHarpPed::Ops::GetPlayController (const CHarpPed& self, int index) { return self.m_ctrl[HarpEntry (index)]; }
// Controller value i.
int CHarpPed::Ops::GetPlayControllerValue (const CHarpPed& self, int index) { return self.m_ctrlValue[HarpEntry (index)]; }
// Stores controller number i.
void CHarpPed::Ops::SetPlayValue (CHarpPed& self, int index, int value) { self.m_ctrl[HarpEntry (index)] = static_cast<std::uint8_t> (value); }
// Stores controller value i.
void CHarpPed::Ops::SetPlayValue2 (CHarpPed& self, int index, int value) { self.m_ctrlValue[HarpEntry (index)] = static_cast<std::uint8_t> (value); }

// The header, type and change, the offsets when set, the three byte lists.
void CHarpPed::Ops::WriteXml (const CHarpPed& self, juce::XmlElement& element)
{
    CBarItem::Ops::WriteXml (self, element);
    // A record shorter than the class does not hold the fields below, so only its header is
    // written.
    if (self.m_length < RECORD_LENGTH)
        return;
    CXmlAttr::SetInt (element, "type", self.m_displayType);
    CXmlAttr::SetInt (element, "change", self.m_change);
    if (self.m_hOffset != 0)
        CXmlAttr::SetInt (element, "hOffset", self.m_hOffset);
    if (self.m_vOffset != 0)
        CXmlAttr::SetInt (element, "vOffset", self.m_vOffset);
    // The settings are signed, so their bytes are copied unchanged into an unsigned buffer for the
    // list writer; a flat's -1 becomes 255.
    std::uint8_t data[NUM_ENTRIES];
    std::memcpy (data, self.m_data, sizeof (data));
    SetByteListAttribute (element, "data", data, NUM_ENTRIES);
    SetByteListAttribute (element, "ctrl", self.m_ctrl, NUM_ENTRIES);
    SetByteListAttribute (element, "ctrlValue", self.m_ctrlValue, NUM_ENTRIES);
}

// "type" and "change" keep the record's values when missing; the offsets read 0.
void CHarpPed::Ops::ReadXml (CHarpPed& self, const juce::XmlElement& element)
{
    if (! BeginFixedReadXml (self, element, RECORD_LENGTH))
        return;
    self.m_displayType = static_cast<std::uint8_t> (CXmlAttr::GetInt (element, "type", self.m_displayType));
    self.m_change = static_cast<std::uint8_t> (CXmlAttr::GetInt (element, "change", self.m_change));
    // WriteXml leaves out an offset of 0, so a missing one has to read as 0 and not keep whatever
    // the record held before.
    self.m_hOffset = static_cast<std::int16_t> (CXmlAttr::GetInt (element, "hOffset", 0));
    self.m_vOffset = static_cast<std::int16_t> (CXmlAttr::GetInt (element, "vOffset", 0));
    ReadByteListInto (element, "data", self.m_data, NUM_ENTRIES);
    ReadByteListInto (element, "ctrl", self.m_ctrl, NUM_ENTRIES);
    ReadByteListInto (element, "ctrlValue", self.m_ctrlValue, NUM_ENTRIES);
}

// The common fields, then the two offsets from the old unit.
void CHarpPed::Ops::SwapMacFields (CHarpPed& self, int fileVersion, int capacity)
{
    CBarItem::Ops::SwapMacFields (self, fileVersion, capacity);
    // The count of 2 relies on m_vOffset directly following m_hOffset in the packed record. The
    // fields after them are single bytes and must stay outside the count.
    RescaleRecordShorts (self, RecordPosition (self, &self.m_hOffset), 2, capacity);
}
