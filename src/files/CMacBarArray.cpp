/*
 * Reads the bars of a big-endian Mac score into bars the score already holds, converting each
 * stored record to the current layout. ReadList takes the list header, then ReadBar handles one
 * bar at a time: its fields, its items, then the follow-up chunks those fields announce. The
 * stream is read strictly in file order, so each step must consume its own chunk. m_buffer holds
 * the body of the chunk last read and m_scratch the one record being converted; both are reused,
 * so a record has to be placed before the next one is begun.
 */
#include "files/CMacBarArray.h"

#include "files/MacBarItemConversions.h"
#include "items/CDynamic.h"
#include "items/CHairpin.h"
#include "items/CLyric.h"
#include "items/CText.h"
#include "model/items/CBinStream.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/items/FileVersion.h"
#include "model/items/ItemFactory.h"
#include "model/items/OldRecordReading.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "notation/CBarNumber.h"
#include "model/score/CBeatChart.h"
#include "notation/CMultiRest.h"

#include <algorithm>
#include <cstring>

namespace
{
    constexpr std::uint32_t TAG_BAR = CBinStream::MakeTag ('B', 'A', 'R', ' ');
    constexpr std::uint32_t TAG_JUMPS = CBinStream::MakeTag ('B', 'J', 'M', 'P');
    constexpr int STORED_HEADER = 12;        // the stored item record's header
    // The longest record ReadItems accepts, which limits a body copied into the scratch record to
    // 4084 bytes. Raising it needs a MAC_SCRATCH_SIZE with room for the larger body and its
    // header.
    constexpr int MAX_STORED_LENGTH = 4096;
    constexpr int CHUNK_BODY_AT = 6;         // a follow-up chunk's record body

    // A big-endian 16-bit value of a buffer (signed).
    int MacShort (const std::uint8_t* bytes)
    {
        // The cast carries the sign: bytes FF FE give -2, not 65534, which lets callers catch
        // negative lengths and counts.
        return static_cast<std::int16_t> (BigEndianUInt16 (bytes));
    }

    // The 16-bit host value at a record position.
    int HostShort (const CBarItem& item, int at)
    {
        std::int16_t value = 0;
        std::memcpy (&value, item.GetBytes() + at, sizeof (value));
        return value;
    }

    // Stores a 16-bit host value at a record position.
    void PutHostShort (CBarItem& item, int at, int value)
    {
        const auto v = static_cast<std::int16_t> (value);
        std::memcpy (item.GetBytes() + at, &v, sizeof (v));
    }

    // A big-endian 16-bit field of a record turned into host order.
    void SwapInPlace (CBarItem& item, int at)
    {
        PutHostShort (item, at, MacShort (item.GetBytes() + at));
    }

    // The item codes that stand in a track-bar when read from these files.
    bool IsKeptTrackItem (TItemType type)
    {
        // Asked about the type after conversion. CHORD_OBJ and MULTIREST_OBJ are absent, so a
        // chord is placed only as what its conversion makes of it, and a stored multi-rest is
        // dropped in favour of those from AddMultiRests. TEMPO_OBJ never gets this far from
        // PlaceItem, which hands it to the bar first.
        switch (type)
        {
            case PAGETEXT_OBJ: case BEAM_OBJ: case CLEF_OBJ: case HAIRPIN_OBJ: case DYNAMIC_OBJ:
            case GLISSANDO_OBJ: case SYMBOL_OBJ: case KEYSIG_OBJ: case LYRIC_OBJ: case SLUR_OBJ:
            case TEMPO_OBJ: case TEXT_OBJ: case TIE_OBJ: case TUPLET_OBJ: case EXPRESSION_OBJ:
            case GUITARFRAME_OBJ: case REST_OBJ: case NOTE_OBJ:
                return true;
            default:
                return false;
        }
    }

    // The bar number's stored flag byte: bits 7-5 to 0-2, 4-3 kept, 2-1 to 6-5, 7 kept.
    std::uint8_t BarNumberFlags (std::uint8_t stored)
    {
        const auto b = [stored] (int n) { return (stored >> n) & 1; };
        // A stored 0x46 has bits 6, 2 and 1 set; they move to bits 1, 6 and 5, giving 0x62.
        return static_cast<std::uint8_t> (b (7) | b (6) << 1 | b (5) << 2 | (stored & 0x18) | b (1) << 5 | b (2) << 6 | b (7) << 7);
    }
}

CMacBarArray::CMacBarArray() : CMacStdArray (0), m_scratch (MAC_SCRATCH_SIZE, 0) {}

// The list header, then the bars.
bool CMacBarArray::ReadList (CScore& score, CBinStream& stream)
{
    return ReadHeader (score, stream) && ReadElements (score, stream);
}

// Bars in order until one fails.
bool CMacBarArray::ReadElements (CScore& score, CBinStream& stream)
{
    for (int b = 0; b < CountWithin (score.GetNumBars()); ++b)
        if (! ReadBar (*score.GetBar (b), b, score, stream))
            return false;
    return true;
}

// The bar's chunk, items, multi-rest and the follow-ups its flags name.
bool CMacBarArray::ReadBar (CBar& bar, int index, CScore& score, CBinStream& stream)
{
    bar.Init (&score);
    // ReadBarFields overwrites the number and the flags once its chunk opens, so these values last
    // only when that fails.
    bar.m_number = 0;
    bar.m_flags = static_cast<std::uint8_t> (bar.m_flags & ~CBar::PICKUP);
    TFollowUps followUps;
    if (! ReadBarFields (bar, stream, followUps))
        return false;
    // Comes after the fields because PlaceItem finds the track-bar by the bar number read there.
    if (! ReadItems (bar, score, stream))
        return false;
    if (bar.m_multiBarAmount > 0)
        AddMultiRests (index, score);
    // The chunks follow in the order beat chart, bar number, jumps, although their flags are
    // stored with the jumps first. Changing the order here would read one chunk as another.
    if (followUps.beatChart && ! ReadBeatChart (bar, stream))
        return false;
    if (followUps.barNumber && ! ReadBarNumber (bar, stream))
        return false;
    if (followUps.jumpers && ! ReadJumps (bar, stream))
        return false;
    return true;
}

// Settings, barlines, meter, tempo, layout values, the follow-up flags.
bool CMacBarArray::ReadBarFields (CBar& bar, CBinStream& stream, TFollowUps& followUps)
{
    if (! OpenTaggedChunk (stream, TAG_BAR))
        return false;
    // The values read and dropped here and below keep the read position in step with the stored
    // layout; removing one would shift every field after it.
    stream.ReadShort();
    stream.ReadByte();
    bar.m_scalePct = stream.ReadByte();
    bar.m_number = stream.ReadShort();
    stream.ReadShort();
    bar.m_flags = ReverseBitOrder (stream.ReadByte());
    const std::uint8_t types = stream.ReadByte();
    // Swaps the two halves of the byte: 0x21 becomes 0x12, the cast dropping the bits shifted
    // beyond the low eight.
    bar.m_barTypes = static_cast<std::uint8_t> ((types >> 4) | (types << 4));
    ReadMeter (bar, stream);
    // The stored tempo is in whole units and the bar's in hundredths, so 120 is scaled to 12000
    // before the clamp, and a negative value ends as 0.
    bar.m_tempo = static_cast<std::uint16_t> (std::clamp (stream.ReadShort() * 100, 0, static_cast<int> (CBar::MAX_TEMPO)));
    bar.m_tempoNoteHead = stream.ReadShort();
    stream.ReadShort();
    bar.m_userWidth = stream.ReadCoord();
    bar.m_keyGap = stream.ReadCoord();
    bar.m_notesOffset = stream.ReadCoord();
    for (int i = 0; i < 6; ++i)
        stream.ReadShort();
    stream.ReadLong();
    bar.m_barNumberBar = stream.ReadShort();
    bar.m_barNumberHOffset = stream.ReadShort();
    bar.m_barNumberVOffset = stream.ReadShort();
    bar.m_actualNumber = stream.ReadShort();
    bar.m_multiBarAmount = stream.ReadShort();
    bar.m_underEndingBar = stream.ReadShort();
    bar.m_width = stream.ReadShort();
    bar.m_bcStaff = stream.ReadByte();
    stream.ReadByte();
    bar.m_maxCrossBar = stream.ReadShort();
    stream.ReadShort();
    for (int i = 0; i < 3; ++i)
        stream.ReadLong();
    // Any nonzero value means that the chunk follows. ReadBar acts on these only after the items
    // have been read.
    followUps.jumpers = stream.ReadLong() != 0;
    followUps.beatChart = stream.ReadLong() != 0;
    followUps.barNumber = stream.ReadLong() != 0;
    stream.EndChunk();
    return true;
}

// Numbers, clocks, spacing, flags and beat groups; the width recomputed.
void CMacBarArray::ReadMeter (CBar& bar, CBinStream& stream)
{
    TMeter& m = bar.m_meter;
    m.m_topNum = stream.ReadByte();
    m.m_botNum = stream.ReadByte();
    m.m_beatClocks = stream.ReadShort();
    m.m_barClocks = stream.ReadShort();
    m.m_accentedClocks = stream.ReadShort();
    m.m_unAccentedClocks = stream.ReadShort();
    m.m_unitSpace = static_cast<std::uint8_t> (stream.ReadByte() * 4);
    m.m_numPulses = stream.ReadByte();
    // Split as three single bits and one five-bit field, eight bits in all, so it does not go
    // through the plain bit reversal used for m_flags2.
    m.m_flags1 = CBinStream::ReorderBitFields (stream.ReadByte(), { 1, 1, 1, 5 });
    m.m_flags2 = ReverseBitOrder (stream.ReadByte());
    stream.ReadBytes (m.m_compTop, 3);
    stream.ReadBytes (m.m_compBot, 3);
    stream.ReadBytes (m.m_beamPat, 4);
    m.m_secondaryPat = stream.ReadByte();
    m.m_secondaryPat32 = stream.ReadByte();
    // Must stay between the two spacing steps: for a stored 10 CalcWidth sees 40, and the further
    // 8 is added only afterwards.
    m.CalcWidth();
    m.m_unitSpace = static_cast<std::uint8_t> (m.m_unitSpace + 8);
}

// The chunk's body, record by record up to the end record or a length that
// cannot be a record's.
bool CMacBarArray::ReadItems (CBar& bar, CScore& score, CBinStream& stream)
{
    stream.EndChunk();
    int length = 0;
    stream.ReadChunkHeader (nullptr, &length);
    // A negative length counts as 0 here, whereas ReadItemChunk refuses any chunk without a body.
    if (! ReadIntoBuffer (stream, std::max (0, length)))
        return false;
    // A copy, so the record pointers handed to PlaceItem do not depend on m_buffer staying
    // unchanged during the walk.
    const std::vector<std::uint8_t> items = m_buffer;
    for (int at = 0; at + STORED_HEADER <= static_cast<int> (items.size());)
    {
        // The length counts the 12-byte header too, so a record of 20 has 8 bytes of body. An end
        // record, an odd length or one outside the limits stops the walk without failing the bar:
        // the items already placed stay, and reading goes on with the next chunk.
        const int recordLength = MacShort (items.data() + at + 2);
        if (static_cast<TItemType> (items[static_cast<std::size_t> (at + 4)]) == EOB_OBJ || recordLength <= 0 || recordLength % 2 != 0
            || recordLength > MAX_STORED_LENGTH || recordLength < STORED_HEADER
            || at + recordLength > static_cast<int> (items.size()))
            break;
        PlaceItem (bar, score, items.data() + at, recordLength);
        at += recordLength;
    }
    return true;
}

// The record's header, its conversion by type, then its place.
void CMacBarArray::PlaceItem (CBar& bar, CScore& score, const std::uint8_t* record, int length)
{
    CBarItem& item = ClearScratch();
    const int track = ReviveMacItem (item, record);
    if (track < 0)
        return;
    // Kept from before the conversion, so that the default case can notice when the class's field
    // swap has changed the type.
    const TItemType type = item.GetType();

    const std::uint8_t* body = record + STORED_HEADER;
    const int bodyLength = length - STORED_HEADER;
    switch (type)
    {
        case CHORD_OBJ:
            if (! ConvertMacChord (item, bar, body, bodyLength))
                return;
            break;
        case LYRIC_OBJ:
            ConvertMacLyric (static_cast<CLyric&> (item), body, bodyLength);
            break;
        case TEXT_OBJ:
        case PAGETEXT_OBJ:
            if (! ConvertMacText (static_cast<CText&> (item), body, bodyLength))
                return;
            break;
        case DYNAMIC_OBJ:
            ConvertMacDynamic (static_cast<CDynamic&> (item), body, bodyLength);
            break;
        case HAIRPIN_OBJ:
            ConvertMacHairpin (static_cast<CHairpin&> (item), body, bodyLength, score);
            break;
        case MULTIREST_OBJ:
            break;
        default:
        {
            // The body behind the current header; the class converts its fields.
            std::memcpy (item.GetBytes() + BAR_ITEM_HEADER_SIZE - 2, body, static_cast<std::size_t> (bodyLength));
            // The 12-byte stored header gives way to 18 bytes, hence the 6: a record of 30 with 18
            // bytes of body becomes 36 long. The last two header bytes are still to be inserted.
            item.SetLength (length + 6);
            // The stored header never holds the colour and offset clock; the
            // class's own swap adds them only for files before 768.
            if (gFileVersion >= 768)
            {
                // Has to happen before SwapMacFields, which for these versions adds nothing itself
                // and so needs the full header in place.
                if (! item.InsertBytes (BAR_ITEM_HEADER_SIZE - 2, 2, MAC_SCRATCH_SIZE))
                    return;
                item.m_color = 0;
                item.m_offsetClock = 0;
            }
            item.SwapMacFields (gFileVersion, MAC_SCRATCH_SIZE);
            if (item.IsMarkedDeleted() || item.m_type != type)
                return;
            // Works on fields already in host order, so it must follow the swap. The length is
            // tested again afterwards because the conversion may change it, and an item that is
            // empty or larger than the scratch record is not placed.
            item.ConvertOldRecord (512, MAC_SCRATCH_SIZE);
            if (item.IsMarkedDeleted() || item.m_length <= 0 || item.m_length > MAC_SCRATCH_SIZE)
                return;
            break;
        }
    }

    // Read again because a conversion may have changed the type; the stored one no longer decides
    // where the item goes.
    const TItemType placed = item.GetType();
    const bool barText = (placed == TEXT_OBJ || placed == PAGETEXT_OBJ)
                      && (static_cast<CText&> (item).m_textKind == CText::SYSTEM_TEXT
                          || static_cast<CText&> (item).m_textKind == CText::REHEARSAL_TEXT);
    // Tempo marks, system texts and rehearsal texts belong to the bar as a whole, so the track
    // found in the record is ignored for them.
    if (placed == TEMPO_OBJ || barText)
    {
        bar.AddBarItem (item);
        return;
    }
    if (! IsKeptTrackItem (placed))
        return;
    if (CTrkBar* trkBar = score.GetTrkBar (track, bar.m_number))
        if (trkBar->GetItems() != nullptr)
            trkBar->InsertItem (item, false);
}

// One rest of the bar's count in every track.
void CMacBarArray::AddMultiRests (int index, CScore& score)
{
    CMultiRest rest;
    rest.Init (MULTIREST_OBJ, CMultiRest::RECORD_LENGTH);
    ReviveItem (MULTIREST_OBJ, &rest);
    rest.SetLength (CMultiRest::RECORD_LENGTH);
    rest.m_pctWidth = static_cast<std::uint8_t> (score.m_settings.multiRestPct & 0xFF);
    rest.m_hOffset = 200;
    // The same rest serves all tracks; a track without a track-bar or an item list at this index
    // is passed over.
    for (int t = 0; t < score.GetNumTracks(); ++t)
        if (CTrkBar* trkBar = score.GetTrkBar (t, index))
            if (trkBar->GetItems() != nullptr)
                trkBar->InsertItem (rest, false);
}

// The chunk's header and its whole body, which must not be empty.
bool CMacBarArray::ReadItemChunk (CBinStream& stream)
{
    // The chunk before must be closed first, so that the header read next is that of the follow-up
    // chunk.
    stream.EndChunk();
    int length = 0;
    stream.ReadChunkHeader (nullptr, &length);
    return length > 0 && ReadIntoBuffer (stream, length);
}

// The stored length's body, within the chunk and the record.
int CMacBarArray::CopyChunkBody (int room)
{
    // The stored length includes the 6 bytes before the body. A length of 30 asks for 24 bytes,
    // but if the chunk holds only 26 in all, 20 are copied. A chunk under 4 bytes has no length to
    // read and gives 0.
    const int stored = m_buffer.size() >= 4 ? MacShort (m_buffer.data() + 2) - CHUNK_BODY_AT : 0;
    const int available = static_cast<int> (m_buffer.size()) - CHUNK_BODY_AT;
    const int count = std::clamp (std::min (stored, available), 0, room);
    if (count > 0)
        std::memcpy (m_scratch.data() + BAR_ITEM_HEADER_SIZE, m_buffer.data() + CHUNK_BODY_AT, static_cast<std::size_t> (count));
    return count;
}

// The pulses with their spacing coordinates; the bar's widths their sum.
bool CMacBarArray::ReadBeatChart (CBar& bar, CBinStream& stream)
{
    if (! ReadItemChunk (stream))
        return false;
    CBarItem& item = ClearScratch();
    const int copied = CopyChunkBody (MAC_SCRATCH_SIZE - BAR_ITEM_HEADER_SIZE);
    // Starts with the bare header length; the true length is set at the end, once the number of
    // usable pulses is known.
    item.Init (BEATCHART_OBJ, BAR_ITEM_HEADER_SIZE);
    ReviveItem (BEATCHART_OBJ, &item);
    constexpr int PULSE_BYTES = 8;
    const int stored = copied >= 2 ? MacShort (item.GetBytes() + BAR_ITEM_HEADER_SIZE) : 0;
    // Limits the stored count to the pulses really copied, after the 2 bytes of the count itself:
    // 26 copied bytes hold at most 3 pulses, even if the file claims 5.
    const int count = std::clamp (stored, 0, std::min (CBeatChart::MAX_PULSES, (copied - 2) / PULSE_BYTES));
    PutHostShort (item, BAR_ITEM_HEADER_SIZE, count);
    int width = 0;
    for (int i = 0; i < count; ++i)
    {
        const int at = BAR_ITEM_HEADER_SIZE + 2 + i * PULSE_BYTES;
        for (int field = 0; field < 4; ++field)
            SwapInPlace (item, at + 2 * field);
        // The third field of a pulse is its space. It must be in host order before it is scaled,
        // so the swaps come first.
        const int space = CBinStream::ScaleOldCoord (HostShort (item, at + 4));
        PutHostShort (item, at + 4, space);
        width += space;
    }
    // The sum replaces the user width that ReadBarFields took from the bar's own chunk.
    bar.m_bcWidth = static_cast<std::int16_t> (width);
    bar.m_userWidth = static_cast<std::int16_t> (width);
    bar.m_firstSlotSpace = 100;
    // The 22 covers what stands before the pulses, the header and the 2-byte count, so three
    // pulses give a length of 46.
    item.SetLength (count * PULSE_BYTES + 22);
    bar.AddBarItem (item);
    return true;
}

// The bar number's options, swapped fields and vertical offset.
bool CMacBarArray::ReadBarNumber (CBar& bar, CBinStream& stream)
{
    if (! ReadItemChunk (stream))
        return false;
    CBarItem& item = ClearScratch();
    // The room stops at the end of a bar-number record, so a longer chunk is cut; a shorter one
    // leaves the rest of the body as the zeros from ClearScratch.
    CopyChunkBody (CBarNumber::RECORD_LENGTH - BAR_ITEM_HEADER_SIZE);
    item.Init (BARNUMBER_OBJ, CBarNumber::RECORD_LENGTH);
    ReviveItem (BARNUMBER_OBJ, &item);
    item.SetLength (CBarNumber::RECORD_LENGTH);
    auto& number = static_cast<CBarNumber&> (item);
    number.m_options = BarNumberFlags (number.m_options);
    for (const int at : { 24, 26, 28, 30, 32, 36, 38, 44, 46, 48, 50, 52 })
        SwapInPlace (item, at);
    // The shift by 100 decides the side, then 200 more moves the offset away from zero: 0 gives
    // 300, -100 gives -200 and -150 gives -250.
    int vOffset = number.m_vOffset + 100;
    vOffset = vOffset < 1 ? vOffset - 200 : vOffset + 200;
    number.m_vOffset = static_cast<std::int16_t> (vOffset);
    bar.ReplaceBarNumber (item);
    return true;
}

// Each stored jump item of the chunk converted and added to the bar.
bool CMacBarArray::ReadJumps (CBar& bar, CBinStream& stream)
{
    if (! OpenTaggedChunk (stream, TAG_JUMPS))
        return false;
    stream.ReadShort();
    const int count = stream.ReadShort();
    const int size = stream.ReadLong();
    const bool whole = ReadIntoBuffer (stream, std::clamp<std::int64_t> (size, 0, stream.GetBytesLeft()));
    // Closed before the result is tested, so a body that could not be read leaves the bar without
    // jumps but the stream ready for the next bar.
    stream.EndChunk();
    if (! whole)
        return true;
    const std::vector<std::uint8_t> records = m_buffer;
    const int total = static_cast<int> (records.size());
    int at = 0;
    for (int i = 0; i < count && at + CHUNK_BODY_AT <= total; ++i)
    {
        const int length = MacShort (records.data() + at + 2);
        // A record of length 0 holds the walk for the rest of the count.
        if (length <= 0)
            break;
        // The length must cover its own 6-byte head and end within the chunk; otherwise the walk
        // stops and the jumps added so far remain.
        if (length < CHUNK_BODY_AT || at + length > total)
            break;
        auto type = static_cast<TItemType> (records[static_cast<std::size_t> (at + 4)]);
        if (type == OLD_JUMPER_OBJ)
            type = TEXTJUMPER_OBJ;
        if (type == JUMPER_OBJ || type == TEXTJUMPER_OBJ || type == ENDING_OBJ)
        {
            CBarItem& item = ClearScratch();
            item.Init (type, BAR_ITEM_HEADER_SIZE);
            ReviveItem (type, &item);
            ConvertMacJumper (item, records.data() + at + CHUNK_BODY_AT, length - CHUNK_BODY_AT);
            bar.AddBarItem (item);
        }
        // Advances for types that are not jumps as well, so they are skipped but still use up one
        // of the count.
        at += length;
    }
    return true;
}

// Every byte of the scratch record zeroed.
CBarItem& CMacBarArray::ClearScratch()
{
    std::fill (m_scratch.begin(), m_scratch.end(), std::uint8_t { 0 });
    // Each call returns the same memory, so a reference from an earlier call now shows the new,
    // zeroed record.
    return *reinterpret_cast<CBarItem*> (m_scratch.data());
}
