/*
 * Reads a SoundFont 2 bank from a RIFF image in memory and turns a preset into regions that voices
 * can play. Both load paths end in LocateChunks, whose walker calls back into TakeChunk to fill
 * m_chunks. The table holds pointers into the image and not copies, so the image must stay in
 * place while requests are made. GetRegions follows the preset header to its zones, each zone to
 * its instrument and that instrument's zones, and FillRegion merges each matching pair of zones
 * into one region.
 */
#include "synth/MWtblReaderSf2.h"

#include "synth/MSynRegionWtbl.h"

#include <algorithm>
#include <cstring>

namespace
{
    // Little-endian fields of a record.
    int Sf2U16 (const std::uint8_t* p)
    {
        return p[0] | p[1] << 8;
    }

    int Sf2S16 (const std::uint8_t* p)
    {
        // The narrowing to 16 bits makes the top bit the sign: bytes 0x9C 0xFF form 65436, which
        // becomes -100.
        return static_cast<std::int16_t> (static_cast<std::uint16_t> (p[0] | p[1] << 8));
    }

    std::uint32_t Sf2U32 (const std::uint8_t* p)
    {
        // Each byte is widened to unsigned before the shift, since a top byte of 0x80 or more
        // would not fit a signed int when shifted by 24.
        return static_cast<std::uint32_t> (p[0]) | static_cast<std::uint32_t> (p[1]) << 8
               | static_cast<std::uint32_t> (p[2]) << 16 | static_cast<std::uint32_t> (p[3]) << 24;
    }

    // Range amounts pack the low bound in the low byte and the high bound in the high byte, so
    // they are neither signed nor added like other amounts.
    bool IsRangeOperator (int op)
    {
        return op == kGenKeyRange || op == kGenVelRange;
    }

    // The bank format's default for every operator the reader uses.
    void SetDefaults (MWtblReaderSf2::TZone& zone, std::uint8_t setFlag)
    {
        // A zone counts as global until ReadZone meets its terminal operator. The set flags tell
        // FillRegion which preset amounts were really given, so preset defaults start with 0.
        zone.bGlobal = 1;
        zone.amount.fill (0);
        zone.set.fill (setFlag);
        zone.amount[kGenCutoff] = 13500;

        // These operators are times in timecents: -12000 is 2 to the power -10 seconds, about 1
        // ms.
        for (const int op : { 21, 23, 25, 26, 27, 28, 30, 33, 34, 35, 36, 38 })
            zone.amount[static_cast<size_t> (op)] = -12000;

        // The packed value 127 << 8 is the full range, low 0 and high 127.
        zone.amount[kGenKeyRange] = 127 << 8;
        zone.amount[kGenVelRange] = 127 << 8;
        // Zero is a valid key, so -1 marks these three as not overridden.
        zone.amount[kGenKeyNumber] = -1;
        zone.amount[kGenVelocity] = -1;
        zone.amount[kGenRootKey] = -1;
        zone.amount[kGenScaleTuning] = 100;
    }

    // A generator value moved into the range the voice accepts.
    int LimitGenerator (int op, int value)
    {
        // FillRegion applies this after adding the preset's amount, so a cutoff of 13500 raised by
        // 2000 comes back to 13500.
        switch (op)
        {
            // Start offsets can only move forward and, in the next case, end offsets only back, so
            // neither widens the sample.
            case 0: case 4: return std::max (0, value);
            case 1: case 12: return std::min (0, value);
            case 5: case 6: case 7: case 10: case 11: return std::clamp (value, -12000, 12000);
            case 8: return std::clamp (value, 1500, 13500);
            case 9: return std::clamp (value, 0, 960);
            case 13: return std::clamp (value, -960, 960);
            case 15: case 16: case 29: return std::clamp (value, 0, 1000);
            case 17: return std::clamp (value, -500, 500);
            case 21: case 23: case 25: case 27: case 33: case 35: return std::clamp (value, -12000, 5000);
            case 22: case 24: return std::clamp (value, -16000, 4500);
            case 26: case 28: case 30: case 34: case 36: case 38: return std::clamp (value, -12000, 8000);
            case 31: case 32: case 39: case 40: return std::clamp (value, -1200, 1200);
            case 37: case 48: return std::clamp (value, 0, 1440);
            case 43: case 44:
            {
                // Each bound is cut to 127 on its own: 60..200 becomes 60..127. A reversed range
                // such as 72..60 becomes 0, which covers the value 0 alone.
                const int low = std::min (value & 0xff, 127);
                const int high = std::min ((value >> 8) & 0xff, 127);
                return high < low ? 0 : low | high << 8;
            }
            case 46: case 47: return std::clamp (value, -1, 127);
            case 51: return std::clamp (value, -120, 120);
            case 52: return std::clamp (value, -99, 99);
            case 56: return std::clamp (value, 0, 1200);
            default: return value;
        }
    }

    // Operators that a preset zone cannot change: the instrument's value holds.
    bool IsInstrumentOnly (int op)
    {
        // These are sample offsets, sample modes, the exclusive class and fixed key, velocity or
        // root key values, for which a preset's relative amount has no meaning.
        return op <= 4 || op == 12 || op == 45 || op == 46 || op == 47 || op == 50 || op == 54 || op == 57 || op == 58;
    }

    // Whether two key or velocity ranges share a value.
    bool RangesOverlap (int a, int b)
    {
        // Both ends are inclusive: 0..60 and 60..127 overlap at 60, while 0..59 and 60..127 do
        // not.
        return (a & 0xff) <= ((b >> 8) & 0xff) && (b & 0xff) <= ((a >> 8) & 0xff);
    }
}

// An empty reader whose walker reports to it.
MWtblReaderSf2::MWtblReaderSf2() : m_walker (*this)
{
}

// Reads the file into memory and finds its chunks.
int MWtblReaderSf2::Load (const char* path)
{
    // The old bank goes first, so a failed load leaves an empty reader and not the previous bank.
    Unload();

    const int result = MFileMem::Load (path);

    if (result != 0)
        return result;

    return LocateChunks();
}

// Walks a bank image that the caller keeps alive while the reader is used.
int MWtblReaderSf2::LoadFromMemory (const void* data, int size)
{
    Unload();

    const int result = Attach (data, size);

    if (result != 0)
        return result;

    return LocateChunks();
}

// Forgets the bank and its chunks.
void MWtblReaderSf2::Unload()
{
    Release();
    // The chunk pointers lead into the image just released, so they must go with it.
    m_chunks = {};
    m_bLoaded = 0;
    SetBankName ("");
}

// Fills the chunk table from a RIFF walk; only a complete walk loads the bank.
int MWtblReaderSf2::LocateChunks()
{
    m_chunks = {};
    const int result = m_walker.Parse (this, nullptr);

    // A walk that fails late may already have stored chunks, so the table and the image are both
    // dropped. m_bLoaded is still 0 from Unload.
    if (result != 0)
    {
        m_chunks = {};
        Release();
        return result;
    }

    m_bLoaded = 1;
    return 0;
}

// Records the chunks of the sample and preset data lists and the bank name.
void MWtblReaderSf2::TakeChunk (std::uint32_t parentType, std::uint32_t chunkId, std::uint32_t position,
                                std::uint32_t size)
{
    // The data of a cut file ends at the image's end; the walk then fails.
    if (static_cast<std::uint64_t> (position) + size > static_cast<std::uint64_t> (GetSize()))
        return;

    // The whole chunk lies inside the image from here on. The test above adds in 64 bits because a
    // size such as 0xFFFFFFF0 could wrap a 32-bit sum to a small value and pass.
    const std::uint8_t* data = GetImage() + position;

    if (parentType == MFileRiff::FourCc ("INFO"))
    {
        if (chunkId == MFileRiff::FourCc ("INAM"))
            SetBankName (reinterpret_cast<const char*> (data), static_cast<int> (std::min<std::uint32_t> (size, 127)));
        return;
    }

    // A position in this table is also the index into m_chunks and kRecordSizes, so its order must
    // match the TChunk values.
    static constexpr std::array<std::uint32_t, kChunkCount> ids {
        MFileRiff::FourCc ("smpl"), MFileRiff::FourCc ("phdr"), MFileRiff::FourCc ("pbag"), MFileRiff::FourCc ("pmod"),
        MFileRiff::FourCc ("pgen"), MFileRiff::FourCc ("inst"), MFileRiff::FourCc ("ibag"), MFileRiff::FourCc ("imod"),
        MFileRiff::FourCc ("igen"), MFileRiff::FourCc ("shdr")
    };

    // A chunk counts only inside its proper list; one with a known id in another list is ignored.
    const std::uint32_t list = chunkId == ids[kSmpl] ? MFileRiff::FourCc ("sdta") : MFileRiff::FourCc ("pdta");

    if (parentType != list)
        return;

    for (size_t c = 0; c < ids.size(); ++c)
    {
        if (ids[c] != chunkId)
            continue;

        // 16-bit samples are read in place: their chunk must be aligned.
        if (c == kSmpl && reinterpret_cast<std::uintptr_t> (data) % alignof (std::int16_t) != 0)
            return;

        // A repeated chunk overwrites the earlier entry, so the last one holds.
        m_chunks[c].pData = data;
        m_chunks[c].size = static_cast<int> (size);
        // The division drops an incomplete last record: 80 bytes of 38-byte preset headers count
        // as 2.
        m_chunks[c].count = static_cast<int> (size / static_cast<std::uint32_t> (kRecordSizes[c]));
        return;
    }
}

// Hands every chunk to the reader's table.
int MWtblReaderSf2::TWalker::Chunk (std::uint32_t parentType, std::uint32_t chunkId, std::uint32_t position,
                                    std::uint32_t size, int, void*)
{
    // The answer is 0 even for a chunk that TakeChunk passes over, so unknown chunks do not make
    // the walk fail.
    m_owner.TakeChunk (parentType, chunkId, position, size);
    return 0;
}

// A SoundFont bank is the RIFF form "sfbk".
int MWtblReaderSf2::TWalker::CheckForm (std::uint32_t form)
{
    return form == MFileRiff::FourCc ("sfbk") ? 0 : 11;
}

// The terminal preset header's index.
int MWtblReaderSf2::GetLastPresetIndex() const
{
    // Without a bank the count is 0 and this gives -1, the same answer as the base reader.
    return m_chunks[kPhdr].count - 1;
}

// The first preset in file order with the bank and program.
int MWtblReaderSf2::FindPreset (int bank, int bankLsb, int program, int rhythm, int* outIndex) const
{
    if (! m_bLoaded)
        return -1;

    // A preset header holds a single bank number, so a non-zero LSB cannot match. The retry with
    // LSB 0 in MSynVoicesWtbl::ProgramChange is what reaches such presets.
    if (bankLsb != 0)
        return 29;

    int wanted = bank & 0xff;

    if (rhythm == 1)
    {
        // Rhythm presets share bank 128, so a rhythm request that also names a bank finds nothing.
        if (bank != 0)
            return 29;
        wanted = 128;
    }

    const auto& headers = m_chunks[kPhdr];

    if (headers.count < 2)
        return 29;

    // The terminal header is left out of the search, which also guarantees GetRegions a following
    // record to read.
    for (int i = 0; i < headers.count - 1; ++i)
    {
        // A header takes 38 bytes: the name in the first 20, the program at 20, the bank at 22 and
        // the first zone index at 24.
        const std::uint8_t* record = headers.pData + 38 * i;

        if (Sf2U16 (record + 22) == wanted && Sf2U16 (record + 20) == (program & 0xff))
        {
            if (outIndex != nullptr)
                *outIndex = i;
            return 0;
        }
    }

    return 29;
}

// The preset's 20-character name, zero-filled to length.
int MWtblReaderSf2::GetPresetName (int bank, int bankLsb, int program, int rhythm, char* buffer, int length) const
{
    int index = 0;
    const int result = FindPreset (bank, bankLsb, program, rhythm, &index);

    // A null buffer or a length of zero or less turns the call into a plain test for the preset.
    if (result != 0 || buffer == nullptr || length <= 0)
        return result;

    std::memset (buffer, 0, static_cast<size_t> (length));
    // The copy is sure to end in a zero only when length is above 20; a full 20-character name in
    // a shorter buffer has none.
    std::memcpy (buffer, m_chunks[kPhdr].pData + 38 * index, static_cast<size_t> (std::min (length, 20)));
    return 0;
}

// Reads a zone's generators in file order on top of the global zone; the
// terminal operator (instrument or sample) ends it and clears its global flag.
void MWtblReaderSf2::ReadZone (TZone& zone, const TZone& global, TChunk bags, TChunk gens, int bag, int terminal) const
{
    // Starting from a copy means that an amount the zone does not give is inherited. A bag index
    // out of range returns that copy, still marked global.
    zone = global;

    const auto& bagChunk = m_chunks[bags];
    const auto& genChunk = m_chunks[gens];

    if (bag < 0 || bag >= bagChunk.count)
        return;

    // A zone owns the generators up to the next bag's first one: bags starting at 10 and 14 give
    // 10 to 13. The last bag takes the rest, and the limit keeps a bad index inside the chunk.
    const int first = Sf2U16 (bagChunk.pData + 4 * bag);
    const int next = bag + 1 < bagChunk.count ? Sf2U16 (bagChunk.pData + 4 * (bag + 1)) : genChunk.count;
    const int last = std::min (next, genChunk.count);

    for (int k = first; k < last; ++k)
    {
        const std::uint8_t* record = genChunk.pData + 4 * k;
        const int op = Sf2U16 (record);

        // The operator indexes fixed arrays, so values beyond them are skipped.
        if (op >= kGenCount)
            continue;

        // A key range belongs at the start of a zone, so whatever was read before it is thrown
        // away.
        if (op == kGenKeyRange)
            zone = global;

        const auto slot = static_cast<size_t> (op);
        // Ranges and indices are read unsigned; as a signed value, sample index 40000 would turn
        // into -25536.
        zone.amount[slot] = IsRangeOperator (op) || op == kGenInstrument || op == kGenSampleId ? Sf2U16 (record + 2)
                                                                                                 : Sf2S16 (record + 2);
        zone.set[slot] = 1;

        // Generators after the terminal one are ignored. A zone that never reaches it keeps
        // bGlobal, which is how GetRegions knows it.
        if (op == terminal)
        {
            zone.bGlobal = 0;
            return;
        }
    }
}

// Merges the two zones and fills the region; false when the zone plays
// nothing (its sample is missing or lies outside the sample data).
bool MWtblReaderSf2::FillRegion (const TZone& presetZone, const TZone& instZone, float rate, MSynRegionWtbl& region) const
{
    const auto& samples = m_chunks[kShdr];
    const int sampleIndex = instZone.amount[kGenSampleId];

    if (sampleIndex < 0 || sampleIndex >= samples.count || m_chunks[kSmpl].pData == nullptr)
        return false;

    std::array<int, kGenCount> merged {};
    std::array<int, kGenCount> inst {};

    for (int op = 0; op < kGenCount; ++op)
    {
        const auto slot = static_cast<size_t> (op);
        const int i = instZone.amount[slot];
        int value = i;

        // A preset amount is relative: 200 in the instrument and -50 in the preset give 150. The
        // set flag matters because an unset amount still holds its default, and adding a cutoff
        // default of 13500 would be wrong.
        if (presetZone.set[slot] && ! IsInstrumentOnly (op))
        {
            const int p = presetZone.amount[slot];

            // Ranges intersect: 40..80 in the instrument and 60..127 in the preset leave 60..80.
            if (IsRangeOperator (op))
                value = std::max (i & 0xff, p & 0xff) | std::min ((i >> 8) & 0xff, (p >> 8) & 0xff) << 8;
            else if (op != kGenInstrument && op != kGenSampleId)
                value = i + p;
        }

        merged[slot] = LimitGenerator (op, value);
        // The instrument's own amounts are kept beside the merged ones, since Fill takes both.
        inst[slot] = LimitGenerator (op, i);
    }

    // A sample header takes 46 bytes. Its positions count samples from the start of the sample
    // data, so count below is in samples as well, at two bytes each.
    const std::uint8_t* record = samples.pData + 46 * sampleIndex;
    TWtblSampleHeader header;
    header.start = Sf2U32 (record + 20);
    header.end = Sf2U32 (record + 24);
    header.loopStart = Sf2U32 (record + 28);
    header.loopEnd = Sf2U32 (record + 32);
    header.sampleRate = Sf2U32 (record + 36);
    header.originalKey = record[40];
    header.correction = static_cast<std::int8_t> (record[41]);

    const auto* data = reinterpret_cast<const std::int16_t*> (m_chunks[kSmpl].pData);
    const auto count = static_cast<std::uint32_t> (m_chunks[kSmpl].size / 2);
    return region.Fill (merged.data(), inst.data(), header, data, count, rate) == 0;
}

// Walks the preset's zones and, for each, the zones of its instrument.
int MWtblReaderSf2::GetRegions (int bank, int bankLsb, int program, int rhythm, float rate,
                                MSynRegionWtbl* const* regions, int* outCount, int capacity, char* name) const
{
    int presetIndex = 0;
    const int result = FindPreset (bank, bankLsb, program, rhythm, &presetIndex);

    if (result != 0)
        return result;

    const std::uint8_t* header = m_chunks[kPhdr].pData + 38 * presetIndex;

    // Exactly 20 bytes are written with no zero added, so name must have room for them and the
    // caller must terminate it.
    if (name != nullptr)
        std::memcpy (name, header, 20);

    const int bagCount = m_chunks[kPbag].count;
    const int firstBag = Sf2U16 (header + 24);
    // A preset's zones end where the next header's begin; that header exists because FindPreset
    // never answers the terminal one.
    const int endBag = std::min (Sf2U16 (header + 38 + 24), bagCount);

    TZone presetGlobal;
    SetDefaults (presetGlobal, 0);
    TZone presetZone;
    int count = 0;

    for (int j = firstBag; j < endBag && count < capacity; ++j)
    {
        ReadZone (presetZone, presetGlobal, kPbag, kPgen, j, kGenInstrument);

        // A zone without an instrument plays nothing itself and becomes the base of the zones
        // after it.
        if (presetZone.bGlobal)
        {
            presetGlobal = presetZone;
            continue;
        }

        const auto& instruments = m_chunks[kInst];
        const int instIndex = presetZone.amount[kGenInstrument];

        if (instIndex >= instruments.count)
            continue;

        const std::uint8_t* instRecord = instruments.pData + 22 * instIndex;
        const int instBagCount = m_chunks[kIbag].count;
        const int firstInstBag = Sf2U16 (instRecord + 20);
        const int endInstBag = instIndex + 1 < instruments.count ? std::min (Sf2U16 (instRecord + 22 + 20), instBagCount)
                                                                 : instBagCount;
        // The global zone is made anew for each preset zone, so one instrument's settings do not
        // leak into the next.
        TZone instGlobal;
        SetDefaults (instGlobal, 1);
        TZone instZone;

        for (int k = firstInstBag; k < endInstBag && count < capacity; ++k)
        {
            ReadZone (instZone, instGlobal, kIbag, kIgen, k, kGenSampleId);

            if (instZone.bGlobal)
            {
                instGlobal = instZone;
                continue;
            }

            const int presetKeys = LimitGenerator (kGenKeyRange, presetZone.amount[kGenKeyRange]);
            const int presetVelocities = LimitGenerator (kGenVelRange, presetZone.amount[kGenVelRange]);

            // Only ranges that the preset gave are tested. Without this skip, 60..127 over an
            // instrument zone of 0..40 would merge to the reversed 60..40, which LimitGenerator
            // turns into a region on value 0.
            if ((presetZone.set[kGenKeyRange]
                 && ! RangesOverlap (presetKeys, LimitGenerator (kGenKeyRange, instZone.amount[kGenKeyRange])))
                || (presetZone.set[kGenVelRange]
                    && ! RangesOverlap (presetVelocities, LimitGenerator (kGenVelRange, instZone.amount[kGenVelRange]))))
                continue;

            // The count moves on only when the region was filled, so a pair that plays nothing
            // leaves its slot to the next one.
            if (regions != nullptr && regions[count] != nullptr && FillRegion (presetZone, instZone, rate, *regions[count]))
                ++count;
        }
    }

    // A preset that was found but gives no playable region still returns 0, with a count of 0.
    if (outCount != nullptr)
        *outCount = count;

    return 0;
}
