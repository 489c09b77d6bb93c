#include "notation/CBarNumber.h"

#include "model/items/CItemAltered.h"
#include "model/items/CTrack.h"
#include "model/items/CXmlAttr.h"
#include "model/items/CurrentChain.h"
#include "model/items/HitState.h"
#include "model/items/OldRecordReading.h"
#include "model/items/CBinStream.h"
#include "model/items/FileVersion.h"
#include "model/items/TDragInfo.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "notation/DragState.h"
#include "notation/EditActionLinks.h"
#include "render/CArtist.h"
#include "render/FontTable.h"

#include <algorithm>
#include <cmath>

namespace
{
    // Clef kinds whose glyph reaches far above or below the staff.
    bool ReachesHighAbove (int clef) { return clef == 0 || clef == 3 || clef == 6 || clef == 8 || clef == 9; }
    bool ReachesLowBelow (int clef) { return clef == 0 || clef == 4 || clef == 5 || clef == 7; }

    // The measure the item stands in: the current one while it is drawn or hit.
    CBar* BarOfItem()
    {
        return gCurBar;
    }

    // The staves of a system that show the number, in order: the first visible
    // staff with onTop, the last visible one with onBottom, and every visible
    // staff whose track is shown and asks for bar numbers. A system of one
    // visible staff makes that staff's track ask for them.
    std::vector<int> ShowingStaves (const CBarNumber& item, const CLine& line)
    {
        std::vector<int> staves;
        int first = -1, last = -1, visible = 0;
        for (int i = 0; i < line.m_numStaves; ++i)
            if (const CStaff* staff = line.GetStaff (i); staff != nullptr && staff->IsVisible())
            {
                if (first < 0)
                    first = i;
                last = i;
                ++visible;
            }
        if (first < 0)
            return staves;
        CScore* score = line.GetScore();
        auto trackOf = [score] (int i) { return score != nullptr ? score->GetTrack (i) : nullptr; };
        if (visible == 1)
            if (CTrack* track = trackOf (first))
                track->m_staffFlags2 = static_cast<std::uint8_t> (track->m_staffFlags2 | CTrack::DRAW_BAR_NUMBERS);
        for (int i = first; i <= last; ++i)
        {
            const CStaff* staff = line.GetStaff (i);
            if (staff == nullptr || ! staff->IsVisible())
                continue;
            const CTrack* track = trackOf (i);
            const bool asks = track != nullptr && (track->m_viewFlags & CTrack::HIDDEN) == 0
                              && (track->m_staffFlags2 & CTrack::DRAW_BAR_NUMBERS) != 0;
            if ((i == first && item.m_onTop != 0) || (i == last && item.m_onBottom != 0) || asks)
                staves.push_back (i);
        }
        return staves;
    }
}

// The settings of a new item.
void CBarNumber::InitDefaults (const TFontInfo& font)
{
    m_kind = FIRST_OF_SYSTEM;
    m_startChar = 'A';
    m_vOffset = -300;
    m_interval = 1;
    m_onTop = 1;
    m_font = font;
}

// Sets or clears an option bit.
void CBarNumber::SetOption (std::uint8_t bit, bool on)
{
    m_options = static_cast<std::uint8_t> (on ? (m_options | bit) : (m_options & ~bit));
}

// Stores the justification (0-2) in bits 3-4.
void CBarNumber::SetJustification (int value)
{
    m_options = static_cast<std::uint8_t> ((m_options & ~(3 << JUSTIFY_SHIFT)) | ((std::clamp (value, 0, 2) & 3) << JUSTIFY_SHIFT));
}

// Stores the position (0-2) in bits 5-6.
void CBarNumber::SetPosition (int value)
{
    m_options = static_cast<std::uint8_t> ((m_options & ~(3 << POSITION_SHIFT)) | ((std::clamp (value, 0, 2) & 3) << POSITION_SHIFT));
}

// The rule of the item in force decides whether the measure shows a number.
bool CBarNumber::ShowsNumberInBar (CBar& bar)
{
    const bool own = bar.GetBarNumberItem (true) != nullptr;
    CBarItem* found = bar.GetBarNumberItem (false);
    if (found == nullptr || found->m_type != BARNUMBER_OBJ || found->m_length < RECORD_LENGTH)
        return false;
    auto& item = static_cast<CBarNumber&> (*found);
    const CLine* line = bar.GetLine();
    const bool firstOfSystem = line != nullptr && line->m_firstBar == bar.m_number;
    switch (item.m_kind)
    {
        case FIRST_IF_SYSTEM_ASKS:
            return firstOfSystem && line->m_showBarNumbers != 0;
        case FIRST_OF_SYSTEM:
            return firstOfSystem;
        case EVERY_INTERVAL:
        {
            if (item.m_interval < 2)
                item.m_interval = 1;
            if (own)
                return true;
            const int n = bar.m_number - std::max<int> (bar.m_barNumberBar, 0);
            return n % item.m_interval == 0;
        }
        default:
            return false;
    }
}

// The letters for bar n from the start letter.
juce::String CBarNumber::GetLetters (int n) const
{
    const char base = (m_startChar >= 'A' && m_startChar <= 'Z') ? 'A' : 'a';
    const int start = std::clamp (static_cast<int> (m_startChar) - base, 0, 25);
    int k = std::max (n, 0) + start;
    juce::String text;
    if (DoublesUp())
    {
        const auto letter = static_cast<juce::juce_wchar> (base + k % 26);
        return juce::String::repeatedString (juce::String::charToString (letter), k / 26 + 1);
    }
    if (k > 675)
    {
        text << juce::String::charToString (static_cast<juce::juce_wchar> (base + std::min (k / 676 - 1, 25)));
        k %= 676;
    }
    if (k >= 26)
    {
        text << juce::String::charToString (static_cast<juce::juce_wchar> (base + k / 26 - 1));
        k %= 26;
    }
    text << juce::String::charToString (static_cast<juce::juce_wchar> (base + k));
    return text;
}

// Prefixes (the second only after the first), then letters or the number.
juce::String CBarNumber::GetText (int n, int actualNumber) const
{
    juce::String text;
    if (m_prefix0 != 0)
    {
        text << juce::String::charToString (static_cast<juce::juce_wchar> (m_prefix0));
        if (m_prefix1 != 0)
            text << juce::String::charToString (static_cast<juce::juce_wchar> (m_prefix1));
    }
    if (UsesChar())
        return text + GetLetters (n);
    return text + juce::String (actualNumber + m_numberOffset + 1);
}

// The font record's id and style with this item's own size.
void CBarNumber::SetFontKeepSize (const TFontInfo& font)
{
    m_font.m_id = font.m_id;
    m_font.m_style = font.m_style;
}

// The staff of the track the number is laid out on: the top visible staff
// with onTop, else the item's track (clamped and stored), else the next
// visible staff after it, else an earlier one.
CStaff* CBarNumber::FindMainStaff (CBar& bar)
{
    CLine* line = bar.GetLine();
    if (line == nullptr || line->m_numStaves <= 0)
        return nullptr;
    const int count = line->m_numStaves;
    if (m_onTop != 0)
        for (int i = 0; i < count; ++i)
            if (CStaff* staff = line->GetStaff (i); staff != nullptr && staff->IsVisible())
                return staff;
    m_track = static_cast<std::uint8_t> (std::clamp<int> (m_track, 0, count - 1));
    for (int i = m_track; i < count; ++i)
        if (CStaff* staff = line->GetStaff (i); staff != nullptr && staff->IsVisible())
            return staff;
    for (int i = m_track - 1; i >= 0; --i)
        if (CStaff* staff = line->GetStaff (i); staff != nullptr && staff->IsVisible())
            return staff;
    return nullptr;
}

// Where the text stands on a staff: the offsets of the bar and the item,
// the staff's own distance on other tracks, the opening clef kept clear.
juce::Rectangle<int> CBarNumber::GetTextBox (CBar& bar, CStaff& staff, bool forBounds) const
{
    float ascent = 0.0f, descent = 0.0f;
    if (gArtist != nullptr)
    {
        TFontMetrics metrics;
        gArtist->GetFontMetrics (metrics);
        ascent = metrics.m_ascent;
        descent = metrics.m_descent;
    }
    const float f = staff.GetFontSize (0);
    CLine* line = bar.GetLine();
    int staffIndex = 0;
    if (line != nullptr)
        for (int i = 0; i < line->m_numStaves; ++i)
            if (line->GetStaff (i) == &staff)
                staffIndex = i;
    int v = bar.m_barNumberVOffset + m_vOffset;
    if (staffIndex != m_track)
        v = staff.m_barNumOffset != 0 ? staff.m_barNumOffset : -300;
    if (forBounds)
        v = v < 0 ? std::min (v, -200) : std::max (v, 300);
    int y = staff.OffsetToY (v, 0);
    const int h = bar.m_barNumberHOffset + m_hOffset;
    const bool firstOfSystem = line != nullptr && line->m_firstBar == bar.m_number;
    int x = bar.GetLeft() + h;
    if (GetPosition() == 1)
        x = bar.GetCenter() + h;
    else if (GetPosition() == 2)
        x = bar.GetRight() - h;
    else if (firstOfSystem)
    {
        x = staff.GetLeftX() + static_cast<int> (f) + h;
        const int clef = staff.m_oldClef;
        const int top = staff.GetTopLineY (0);
        const int bottom = staff.GetBottomLineY (0);
        if (y <= top)
        {
            if (ReachesHighAbove (clef))
                y = forBounds ? top - static_cast<int> (2 * f) : std::min (y, top - static_cast<int> (2 * f));
            else if (clef == 7)
                y = forBounds ? top - static_cast<int> (f) : std::min (y, top - static_cast<int> (f));
        }
        else if (y >= bottom)
        {
            if (ReachesLowBelow (clef))
                y = forBounds ? y + static_cast<int> (1.5f * f) : std::max (y, bottom + static_cast<int> (2 * f));
            else if (clef == 9)
                y = forBounds ? y + static_cast<int> (3 * f) : std::max (y, bottom + static_cast<int> (f));
        }
    }
    if (GetJustification() == 1)
        x -= m_textWidth / 2;
    else if (GetJustification() == 2)
        x -= m_textWidth;
    const int height = static_cast<int> (ascent + descent);
    return { x, y - height, m_textWidth, height };
}

// The fields of the XML element, once for the writer and the reader.
template <typename TFields>
void CBarNumber::ForEachField (CBarNumber& self, TFields& f)
{
    f.FlagIfOn ("showEnclosure", self.m_options, SHOW_ENCLOSURE);
    f.FlagIfOn ("useChar", self.m_options, USE_CHAR);
    f.FlagIfOn ("doubleUp", self.m_options, DOUBLE_UP);
    f.Int ("textJustification", CXmlAttr::Kept (CXmlAttr::Accessor ([&self] { return self.GetJustification(); },
                                                                    [&self] (int v) { self.SetJustification (v); })));
    f.Int ("position", CXmlAttr::Kept (CXmlAttr::Accessor ([&self] { return self.GetPosition(); },
                                                           [&self] (int v) { self.SetPosition (v); })));
    f.Int ("track", CXmlAttr::Kept (self.m_track));
    f.Int ("type", CXmlAttr::Kept (self.m_kind));
    f.Int ("startChar", CXmlAttr::Kept (self.m_startChar));
    f.IntIfNonZero ("hOffset", CXmlAttr::Kept (self.m_hOffset));
    f.IntIfNonZero ("vOffset", CXmlAttr::Kept (self.m_vOffset));
    f.IntIfNonZero ("numberOffset", CXmlAttr::Kept (self.m_numberOffset));
    f.Int ("interval", CXmlAttr::Kept (self.m_interval));
    f.Int ("prefix0", CXmlAttr::Kept (self.m_prefix0));
    f.Int ("prefix1", CXmlAttr::Kept (self.m_prefix1));
}

// Posts the bar-number settings command.
void CBarNumber::Ops::EditAction (CBarNumber&)
{
    if (gEditActionLinks.doCommand)
        gEditActionLinks.doCommand (SETTINGS_COMMAND, -1);
}

// The type of the item.
int CBarNumber::Ops::GetKind (const CBarNumber& self)
{
    return self.m_kind;
}

void CBarNumber::Ops::SetKind (CBarNumber& self, int kind)
{
    self.m_kind = static_cast<std::uint8_t> (std::clamp (kind, 0, 3));
}

// The item's own offsets.
int CBarNumber::Ops::GetHOffset (const CBarNumber& self)
{
    return self.m_hOffset;
}

void CBarNumber::Ops::SetHOffset (CBarNumber& self, int value)
{
    self.m_hOffset = static_cast<std::int16_t> (value);
}

int CBarNumber::Ops::GetVOffset (const CBarNumber& self)
{
    return self.m_vOffset;
}

void CBarNumber::Ops::SetVOffset (CBarNumber& self, int value)
{
    self.m_vOffset = static_cast<std::int16_t> (value);
}

// Makes the staff the number is laid out on current.
void CBarNumber::Ops::LinkStaff (CBarNumber& self)
{
    if (CBar* bar = BarOfItem())
        if (CStaff* staff = self.FindMainStaff (*bar))
            gCurStaff = staff;
}

// Draws the number, with its enclosure, on every staff that shows it.
void CBarNumber::Ops::Draw (CBarNumber& self)
{
    CBar* bar = BarOfItem();
    CLine* line = bar != nullptr ? bar->GetLine() : nullptr;
    CScore* score = bar != nullptr ? bar->GetScore() : nullptr;
    if (gArtist == nullptr || line == nullptr || score == nullptr || ! ShowsNumberInBar (*bar))
        return;
    const int governing = bar->GetBarNumberItem (true) != nullptr ? bar->m_number : std::max<int> (bar->m_barNumberBar, 0);
    const juce::String text = self.GetText (bar->m_number - governing, bar->m_actualNumber);
    gArtist->PushFont();
    static_cast<const CScoreItem&> (self).SetFont (score->GetActiveFont (TFontSet::BAR_NUM));
    self.m_textWidth = static_cast<std::int16_t> (gArtist->GetStringWidth (text));
    TFontMetrics metrics;
    gArtist->GetFontMetrics (metrics);
    gArtist->SetColour (juce::Colours::black);
    bool first = true;
    for (int index : ShowingStaves (self, *line))
    {
        CStaff* staff = line->GetStaff (index);
        if (staff == nullptr)
            continue;
        if (first)
            self.m_track = static_cast<std::uint8_t> (self.m_onTop != 0 ? self.m_track : index);
        first = false;
        juce::Rectangle<int> box = self.GetTextBox (*bar, *staff, false);
        if (self.ShowsEnclosure())
        {
            const int e = static_cast<int> (self.Scale (16.0f) / 16.0f);
            if (text.length() == 1)
                box = box.expanded (e, 0);
            gArtist->SetColour (juce::Colours::white);
            const auto filled = box.expanded (2 * e, e);
            gArtist->FillRect ({ filled.getX(), filled.getY(), filled.getWidth(), filled.getHeight() });
            gArtist->SetColour (juce::Colours::black);
        }
        gArtist->TextCentred (static_cast<float> (box.getCentreX()), static_cast<float> (box.getBottom()), text);
        if (self.ShowsEnclosure())
        {
            int m = static_cast<int> (metrics.m_descent) / 3;
            if (score->m_fontType != 1)
                m *= 2;
            const auto frame = box.expanded (m);
            self.DrawEnclosure (frame.getTopLeft(), frame.getBottomRight(), frame.getBottom(), true, self.m_enclosure);
        }
    }
    gArtist->PopFont();
}

// The text box on the item's own staff.
void CBarNumber::Ops::GetBounds (const CBarNumber& self, juce::Rectangle<int>& bounds)
{
    bounds = {};
    CBar* bar = BarOfItem();
    auto& item = const_cast<CBarNumber&> (self);
    if (bar == nullptr)
        return;
    if (CStaff* staff = item.FindMainStaff (*bar))
        bounds = self.GetTextBox (*bar, *staff, true);
}

// A hit on any staff that shows the number names that staff as the hit part.
bool CBarNumber::Ops::PointInside (CBarNumber& self, juce::Point<int> point)
{
    CBar* bar = BarOfItem();
    CLine* line = bar != nullptr ? bar->GetLine() : nullptr;
    if (line == nullptr)
        return false;
    for (int index : ShowingStaves (self, *line))
        if (CStaff* staff = line->GetStaff (index); staff != nullptr && self.GetTextBox (*bar, *staff, false).contains (point))
        {
            gHitPart = index;
            return true;
        }
    return false;
}

// Dragging the number on its own track moves the bar's offsets (Ctrl: every
// bar's); on another staff it moves that staff's distance, never onto the staff.
void CBarNumber::Ops::MoveTo (CBarNumber& self, const TDragInfo& step)
{
    CBar* bar = BarOfItem();
    if (bar == nullptr)
        return;
    if (gHitPart == self.m_track)
    {
        bar->m_barNumberHOffset = static_cast<std::int16_t> (bar->m_barNumberHOffset + (self.GetPosition() == 2 ? -step.unitDelta[0] : step.unitDelta[0]));
        bar->m_barNumberVOffset = static_cast<std::int16_t> (bar->m_barNumberVOffset + step.unitDelta[1]);
        if (gCtrlDown)
        {
            if (CScore* score = bar->GetScore())
                for (int i = 0; i < score->GetNumBars(); ++i)
                    if (CBar* other = score->GetBar (i))
                    {
                        other->m_barNumberHOffset = bar->m_barNumberHOffset;
                        other->m_barNumberVOffset = bar->m_barNumberVOffset;
                    }
        }
        else
            bar->m_barNumberVOffset = static_cast<std::int16_t> (std::clamp<int> (bar->m_barNumberVOffset, -1200, 1200));
        return;
    }
    CLine* line = bar->GetLine();
    CStaff* staff = line != nullptr ? line->GetStaff (gHitPart) : nullptr;
    if (staff == nullptr)
        return;
    const int old = staff->m_barNumOffset;
    int moved = old + step.unitDelta[1];
    if (moved > -200 && moved < 200)
        moved = old < 0 ? 400 : -300;
    staff->m_barNumOffset = static_cast<std::int16_t> (moved);
}

// The element: the header, the fields, the font and the enclosure.
void CBarNumber::Ops::WriteXml (const CBarNumber& self, juce::XmlElement& element)
{
    CBarItem::Ops::WriteXml (self, element);
    if (self.m_length < RECORD_LENGTH)
        return;
    auto& item = const_cast<CBarNumber&> (self);
    CXmlAttr::CFieldWriter writer (element);
    ForEachField (item, writer);
    CXmlAttr::SetFlagIfOn (element, "onTop", self.m_onTop != 0);
    CXmlAttr::SetFlagIfOn (element, "onBottom", self.m_onBottom != 0);
    SetFontAttribute (element, "font", self.m_font);
    self.m_enclosure.WriteXml (element);
}

// Absent attributes keep the record's values; "onTop" reads true and "onBottom" false when absent.
void CBarNumber::Ops::ReadXml (CBarNumber& self, const juce::XmlElement& element)
{
    const int capacity = self.m_length;
    CBarItem::Ops::ReadXml (self, element);
    self.m_length = static_cast<std::int16_t> (std::min (capacity, RECORD_LENGTH));
    if (self.m_length < RECORD_LENGTH)
        return;
    CXmlAttr::CFieldReader reader (element, CXmlAttr::TMissing::KEEP);
    ForEachField (self, reader);
    self.m_onTop = CXmlAttr::GetBool (element, "onTop", true) ? 1 : 0;
    self.m_onBottom = CXmlAttr::GetBool (element, "onBottom", false) ? 1 : 0;
    GetFontAttribute (element, "font", self.m_font);
    self.m_enclosure.ReadXml (element);
}

// The font through the file's table at seven tenths of its size, for every older file.
void CBarNumber::Ops::ConvertOldFont (CBarNumber& self, std::span<const TFontStorage> fontTable)
{
    self.m_font.m_id = static_cast<std::int16_t> (MapFileFontId (fontTable, self.m_font.m_id));
    self.m_font.m_size = static_cast<std::int16_t> (std::lround (self.m_font.m_size * 0.7));
}

// Kept for the main score only from a part score; the drag already moved the measure's offsets.
void CBarNumber::Ops::Drop (CBarNumber& self, TDropState&)
{
    CScore* score = gChainScore;
    if (score != nullptr && score->m_pParent != nullptr)
        self.StorePartAlteration();
}

// The four values of a part score's placement.
void CBarNumber::StorePartAlteration()
{
    m_flags = static_cast<std::uint8_t> (m_flags & ~BAR_ITEM_DELETED);
    const CBar* bar = gCurBar;
    if (! gEditActionLinks.recordPartAlteration || bar == nullptr)
        return;
    gEditActionLinks.recordPartAlteration (*this, 0, { m_enclosure.hShift, m_enclosure.vShift, bar->m_barNumberHOffset,
                                                       bar->m_barNumberVOffset });
}

// The enclosure's shift and the measure's offsets from the alteration.
void CBarNumber::ApplyPartAlteration (const CItemAltered& altered)
{
    const CBarItem& record = altered;
    if (record.GetType() != ITEMALTERED_OBJ)
        return;
    m_enclosure.hShift = static_cast<std::int16_t> (record.GetRecordInt16 (ItemAlteredField::VALUES));
    m_enclosure.vShift = static_cast<std::int16_t> (record.GetRecordInt16 (ItemAlteredField::VALUES + 2));
    if (CBar* bar = gCurBar)
    {
        bar->m_barNumberHOffset = static_cast<std::int16_t> (record.GetRecordInt16 (ItemAlteredField::VALUES + 4));
        bar->m_barNumberVOffset = static_cast<std::int16_t> (record.GetRecordInt16 (ItemAlteredField::VALUES + 6));
    }
}

// See ApplyPartAlteration.
void CBarNumber::Ops::ApplyAlteredOffsets (CBarNumber& self, const CItemAltered& altered)
{
    self.ApplyPartAlteration (altered);
}

// The old Mac record: its 16-bit fields, font and enclosure margins big-endian.
void CBarNumber::Ops::SwapMacFields (CBarNumber& self, int fileVersion, int capacity)
{
    CBarItem::Ops::SwapMacFields (self, fileVersion, capacity);
    SwapRecordShorts (self, RecordPosition (self, &self.m_hOffset), 5, capacity);
    SwapRecordShorts (self, RecordPosition (self, &self.m_font), 2, capacity);
    SwapRecordShorts (self, RecordPosition (self, &self.m_enclosure.hMargin), 5, capacity);
}

// The body of the binary files, field by field: five option bytes (three
// switches and two 2-bit choices), the track, the kind and first letter, the
// offsets in the old unit, number offset, width and interval, the prefixes,
// the font and the enclosure. The enclosure's stored height and width are
// not kept, an interval of 0 means every bar, and the pen was stored in
// ninths.
void CBarNumber::Ops::ReadMacBody (CBarNumber& self, CBinStream& stream, int capacity)
{
    self.SetStaff (0);
    if (capacity < RECORD_LENGTH)
    {
        MarkRecordUnreadable (self);
        return;
    }
    std::uint8_t options = 0;
    for (int bit = 0; bit < 3; ++bit)
        if (stream.ReadBool())
            options = static_cast<std::uint8_t> (options | (1 << bit));
    options = static_cast<std::uint8_t> (options | ((stream.ReadByte() & 3) << JUSTIFY_SHIFT));
    options = static_cast<std::uint8_t> (options | ((stream.ReadByte() & 3) << POSITION_SHIFT));
    self.m_options = options;
    self.m_track = stream.ReadByte();
    stream.ReadShort();
    self.m_kind = stream.ReadByte();
    self.m_startChar = stream.ReadByte();
    self.m_hOffset = stream.ReadCoord();
    self.m_vOffset = stream.ReadCoord();
    self.m_numberOffset = stream.ReadShort();
    self.m_textWidth = stream.ReadShort();
    self.m_interval = stream.ReadShort();
    self.m_prefix0 = stream.ReadByte();
    self.m_prefix1 = stream.ReadByte();
    stream.ReadFontRecord (self.m_font);
    std::uint8_t* bytes = self.GetBytes();
    constexpr int ENCLOSURE_AT = 42;
    bytes[ENCLOSURE_AT] = stream.ReadByte();
    bytes[ENCLOSURE_AT + 1] = stream.ReadByte();
    std::int16_t bounds[4] = {};
    stream.ReadCoords (bounds, 4);
    std::memcpy (bytes + ENCLOSURE_AT + 2, bounds, sizeof (bounds));
    std::int16_t pen = stream.ReadShort();
    std::memset (bytes + 48, 0, 4);
    pen = static_cast<std::int16_t> (pen / 9);
    std::memcpy (bytes + 52, &pen, sizeof (pen));
    self.m_interval = static_cast<std::int16_t> (std::max<int> (self.m_interval, 1));
    CBarItem::Ops::SwapMacFields (self, gFileVersion, capacity);
    self.SetLength (RECORD_LENGTH);
}
