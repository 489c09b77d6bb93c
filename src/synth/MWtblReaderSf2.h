#pragma once

#include "synth/MFileRiff.h"
#include "synth/MWtblReaderBase.h"

#include <array>
#include <cstdint>

// The SoundFont 2 format reader: the bank file read whole into memory, its
// chunks located by a RIFF walk, presets found by bank and program and
// turned, with the zones of the instruments they use, into playable
// regions. Modulators are not applied. Every record index read from the
// bank is checked against its chunk, so a damaged bank yields fewer
// regions, never a read outside its chunks.
class MWtblReaderSf2 : public MWtblReaderBase
{
public:
    // The chunks the reader uses, in table order.
    enum TChunk
    {
        kSmpl, kPhdr, kPbag, kPmod, kPgen, kInst, kIbag, kImod, kIgen, kShdr, kChunkCount
    };

    // Record sizes in bytes, in table order (sample data: 16-bit values).
    static constexpr std::array<int, kChunkCount> kRecordSizes { 2, 38, 4, 10, 4, 22, 4, 10, 4, 46 };

    struct TChunkEntry
    {
        const std::uint8_t* pData = nullptr;    // first record inside the image
        int count = 0;                          // whole records
        int size = 0;                           // bytes
    };

    MWtblReaderSf2();

    // Reads the bank file and locates its chunks; 0 and loaded, or the code.
    int Load (const char* path) override;
    // The same over a bank image that the caller keeps.
    int LoadFromMemory (const void* data, int size);
    void Unload();
    bool IsLoaded() const { return m_bLoaded != 0; }
    const TChunkEntry& GetChunk (TChunk chunk) const { return m_chunks[chunk]; }

    int GetLastPresetIndex() const override;
    int FindPreset (int bank, int bankLsb, int program, int rhythm, int* outIndex) const override;
    int GetPresetName (int bank, int bankLsb, int program, int rhythm, char* buffer, int length) const override;
    int GetRegions (int bank, int bankLsb, int program, int rhythm, float rate, MSynRegionWtbl* const* regions,
                    int* outCount, int capacity, char* name) const override;

    // The generator values of one zone as it is read, by operator.
    struct TZone
    {
        int bGlobal = 1;
        std::array<int, 61> amount {};
        std::array<std::uint8_t, 61> set {};
    };

private:
    // The RIFF walk of a bank, whose chunk handler fills the chunk table.
    class TWalker : public MFileRiff
    {
    public:
        explicit TWalker (MWtblReaderSf2& owner) : m_owner (owner) {}

    protected:
        int Chunk (std::uint32_t parentType, std::uint32_t chunkId, std::uint32_t position, std::uint32_t size, int depth,
                   void* context) override;
        int CheckForm (std::uint32_t form) override;

    private:
        MWtblReaderSf2& m_owner;
    };

    // Clears the chunk table and walks the loaded image.
    int LocateChunks();
    // Takes one chunk the walk found into the table, when it lies inside the image.
    void TakeChunk (std::uint32_t parentType, std::uint32_t chunkId, std::uint32_t position, std::uint32_t size);
    // Reads zone bag of a bag and generator chunk into zone, starting from global.
    void ReadZone (TZone& zone, const TZone& global, TChunk bags, TChunk gens, int bag, int terminal) const;
    // Turns a preset zone and an instrument zone into the next region.
    bool FillRegion (const TZone& presetZone, const TZone& instZone, float rate, MSynRegionWtbl& region) const;

    TWalker m_walker;
    std::array<TChunkEntry, kChunkCount> m_chunks {};
    int m_bLoaded = 0;
};
