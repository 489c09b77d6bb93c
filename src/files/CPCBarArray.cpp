#include "files/CPCBarArray.h"

#include "files/CDataFile.h"
#include "files/CPCLineArray.h"
#include "files/PCItemConversions.h"
#include "items/CEnding.h"
#include "items/CJumper.h"
#include "items/CTextJumper.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrack.h"
#include "model/items/OldRecordReading.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "notation/CBarNumber.h"
#include "render/TextHelpers.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace
{
    constexpr int TEMPO_SCALE = 100;
    // The bar-level items' old positions.
    constexpr int OLD_BODY = 10;
    constexpr int OLD_JUMP_KIND = 10;
    constexpr int OLD_JUMP_VALUES = 14;
    constexpr int OLD_EXTRA_VALUES = 20;
    constexpr int OLD_ENDING_FONT = 34;
    constexpr int OLD_MARKER_FONT = 32;
    constexpr int OLD_JUMP_TEXT = 44;
    constexpr int OLD_TEXT_BYTES = 32;
    constexpr int JUMP_FONT_BYTES = 6;
    constexpr int JUMP_FIELDS_AT = 20;    // kind, three bytes, three 16-bit values
    constexpr int JUMP_FIELD_BYTES = 10;
    constexpr int EXTRA_FIELDS_AT = 30;
    constexpr int ENDING_VALUES = 7;
    constexpr int MARKER_VALUES = 5;
    constexpr int BAR_NUMBER_BYTES = CBarNumber::RECORD_LENGTH - BAR_ITEM_HEADER_SIZE;
    constexpr int OLD_PULSE_COUNT = 10;
    constexpr int OLD_PULSES = 12;
    constexpr int PULSE_BYTES = 8;
    constexpr int PULSES_AT = 22;
    constexpr int PULSE_SLOT_VALUE = 0;       // a pulse's four values: slot, width,
    constexpr int PULSE_WIDTH_VALUE = 1;      // spacing (a coordinate) and clock
    constexpr int PULSE_POSITION_VALUE = 2;

    // The old beat chart: its count of pulses, each of four values with the
    // third a coordinate. False when the count does not fit the record or a
    // pulse lies outside its bar.
    bool BuildBeatChart (CBarItem& item, const std::uint8_t* old, int oldLength, int room)
    {
        if (oldLength < OLD_PULSES)
            return false;
        const int count = static_cast<std::int16_t> (old[OLD_PULSE_COUNT] | (old[OLD_PULSE_COUNT + 1] << 8));
        const int length = PULSES_AT + count * PULSE_BYTES;
        if (count < 0 || OLD_PULSES + count * PULSE_BYTES > oldLength || length > room)
            return false;
        item.Init (BEATCHART_OBJ, length);
        item.ConvertPcHeader (old, oldLength);
        item.SetRecordInt16 (20, count);
        for (int i = 0; i < count * 4; ++i)
        {
            const int at = OLD_PULSES + 2 * i;
            const int value = static_cast<std::int16_t> (old[at] | (old[at + 1] << 8));
            // A pulse lies in its bar: slot and width within its 1024
            // positions, its clock not before the bar's start.
            const int field = i % 4;
            if (value < 0 || ((field == PULSE_SLOT_VALUE || field == PULSE_WIDTH_VALUE) && value > MAX_SLOT + 1))
                return false;
            item.SetRecordInt16 (PULSES_AT + 2 * i, field == PULSE_POSITION_VALUE ? ScalePCCoord (value) : value);
        }
        return true;
    }

    // The beat charts the measure has so far are deleted: the file's takes over.
    void DropBeatCharts (CBar& bar)
    {
        if (bar.GetItems() != nullptr)
            for (CBarItem* old : bar.GetItems()->GetLiveRecords())
                if (old->GetType() == BEATCHART_OBJ)
                    old->MarkDeleted();
    }

    // Bytes of the old record into the new one, as far as the old one has them.
    void CopyOld (CBarItem& item, int to, const std::uint8_t* old, int oldLength, int from, int count)
    {
        const int n = std::clamp (oldLength - from, 0, count);
        if (n > 0)
            std::memcpy (item.GetBytes() + to, old + from, static_cast<std::size_t> (n));
    }

    // A 32-byte text of 8-bit characters, made UTF-8 in its 32-byte field
    // and cut to fit with its terminator.
    void CopyOldText (char* field, const std::uint8_t* old, int oldLength, int from)
    {
        char text[OLD_TEXT_BYTES + 1] = {};
        const int n = std::clamp (oldLength - from, 0, OLD_TEXT_BYTES);
        if (n > 0)
            std::memcpy (text, old + from, static_cast<std::size_t> (n));
        text[OLD_TEXT_BYTES] = 0;
        std::memset (field, 0, OLD_TEXT_BYTES);
        std::memcpy (field, text, std::strlen (text));
        AnsiToUtf8 (field, OLD_TEXT_BYTES);
    }

    // The old jump as a repeat, an ending or a navigation marker.
    void BuildJump (CBarItem& item, const std::uint8_t* old, int oldLength)
    {
        const int kind = oldLength > OLD_JUMP_KIND ? old[OLD_JUMP_KIND] : 0;
        TItemType type = TEXTJUMPER_OBJ;
        int length = CTextJumper::RECORD_LENGTH;
        if (kind == CJumper::REPEAT)
        {
            type = JUMPER_OBJ;
            length = CJumper::RECORD_LENGTH;
        }
        else if (kind == CJumper::FIRST_ENDING || kind == CJumper::FINAL_ENDING)
        {
            type = ENDING_OBJ;
            length = CEnding::RECORD_LENGTH;
        }
        item.Init (type, length);
        item.ConvertPcHeader (old, oldLength);
        CopyOld (item, JUMP_FIELDS_AT, old, oldLength, OLD_JUMP_KIND, 4);
        CopyOld (item, JUMP_FIELDS_AT + 4, old, oldLength, OLD_JUMP_VALUES, 6);
        if (type == ENDING_OBJ)
        {
            CEnding& ending = static_cast<CEnding&> (item);
            CopyOld (item, EXTRA_FIELDS_AT, old, oldLength, OLD_EXTRA_VALUES, 2 * ENDING_VALUES);
            CopyOld (item, RecordPosition (item, &ending.m_font), old, oldLength, OLD_ENDING_FONT, JUMP_FONT_BYTES);
            CopyOldText (ending.m_text, old, oldLength, OLD_JUMP_TEXT);
        }
        else if (type == TEXTJUMPER_OBJ)
        {
            CTextJumper& marker = static_cast<CTextJumper&> (item);
            CopyOld (item, EXTRA_FIELDS_AT, old, oldLength, OLD_EXTRA_VALUES, 2 * MARKER_VALUES);
            CopyOld (item, RecordPosition (item, &marker.m_font), old, oldLength, OLD_MARKER_FONT, JUMP_FONT_BYTES);
            CopyOldText (marker.m_text, old, oldLength, OLD_JUMP_TEXT);
        }
    }
}

// The measures of the structure.
int CPCBarArray::GetNumElements() const { return m_score.m_pBars->GetCount(); }

// The record in file order, then its items.
bool CPCBarArray::ReadRecord (CDataFile& file, int index)
{
    CBar& bar = (*m_score.m_pBars)[index];
    bar.InitWithMeter (&m_score, index, TMeter::KIND_4_4);
    file.ReadLong();
    file.ReadLong();
    file.ReadShort();

    TMeter meter = bar.m_meter;
    meter.m_topNum = file.ReadByte();
    meter.m_botNum = file.ReadByte();
    meter.m_beatClocks = file.ReadShort();
    meter.m_barClocks = file.ReadShort();
    meter.m_accentedClocks = file.ReadShort();
    meter.m_unAccentedClocks = file.ReadShort();
    meter.m_unitSpace = static_cast<std::uint8_t> ((file.ReadShort() + 2) * 4);
    meter.m_numPulses = 0;
    meter.m_flags1 = file.ReadByte();
    meter.m_flags2 = file.ReadByte();
    file.ReadBytes (meter.m_compTop, 3);
    file.ReadBytes (meter.m_compBot, 3);
    file.ReadBytes (meter.m_beamPat, 4);
    meter.m_secondaryPat = file.ReadByte();
    meter.m_secondaryPat32 = file.ReadByte();
    // A meter whose numbers give no bar keeps the measure's 4/4.
    if (meter.HasValidNumbers())
    {
        meter.CalcWidth();
        bar.m_meter = meter;
    }

    bar.m_tempo = static_cast<std::uint16_t> (std::clamp (file.ReadShort() * TEMPO_SCALE, 0, 0xFFFF));
    file.ReadShort();
    // A width of nothing keeps the new measure's.
    for (std::int16_t CBar::*width : { &CBar::m_bcWidth, &CBar::m_userWidth })
    {
        const int value = ScalePCCoord (file.ReadShort());
        if (value > 0)
            bar.*width = static_cast<std::int16_t> (value);
    }
    file.ReadShort();
    file.ReadShort();
    for (int i = 0; i < 6; ++i)
        file.ReadShort();
    file.ReadLong();
    for (int i = 0; i < 6; ++i)
        file.ReadShort();
    file.ReadShort();
    file.ReadByte();
    file.ReadByte();
    file.ReadShort();
    file.ReadShort();
    for (int i = 0; i < 7; ++i)
        file.ReadLong();
    file.ReadShort();

    file.ReadShort();   // the item count: the walk goes by the records' lengths
    std::vector<std::uint8_t> bytes;
    if (! file.ReadBlock (file.ReadLong(), bytes))
        return false;
    ConvertBarItems (m_score, bar, bytes.data(), static_cast<int> (bytes.size()));
    bar.m_length = CBar::RECORD_SIZE;
    return true;
}

// Record by record by their lengths.
int CPCBarArray::ConvertBarItems (CScore& score, CBar& bar, const std::uint8_t* bytes, int size)
{
    int added = 0;
    ForEachV2Record (bytes, size, [&] (CBarItem& item, const std::uint8_t* old, int length) {
        const auto code = static_cast<TItemType> (old[2]);
        if (code == BARNUMBER_OBJ)
        {
            item.Init (BARNUMBER_OBJ, CBarNumber::RECORD_LENGTH);
            item.ConvertPcHeader (old, length);
            CopyOld (item, BAR_ITEM_HEADER_SIZE, old, length, OLD_BODY, BAR_NUMBER_BYTES);
            if (CTrack* first = score.GetTrack (0))
                first->m_staffFlags2 |= CTrack::DRAW_BAR_NUMBERS;
        }
        else if (code >= JUMPER_OBJ && code <= ENDING_OBJ)
            BuildJump (item, old, length);
        else if (code == BEATCHART_OBJ)
        {
            if (! BuildBeatChart (item, old, length, CItemArray::LEGACY_SCRATCH_SIZE))
                return true;
            DropBeatCharts (bar);
        }
        else
            return true;
        if (bar.AddBarItem (item) != nullptr)
            ++added;
        return true;
    });
    return added;
}
