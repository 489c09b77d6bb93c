#pragma once

// Writes small RIFF files and SoundFont 2 banks byte by byte, so that tests
// know every value in them and can damage them on purpose.

#include <cstdint>
#include <string>
#include <vector>

namespace Sf2Builder
{
    using Bytes = std::vector<std::uint8_t>;

    // A chunk: id, little-endian size, data and the pad byte of an odd size.
    Bytes Chunk (const char* id, const Bytes& data);
    // A chunk whose size field says size whatever its data holds.
    Bytes ChunkSized (const char* id, std::uint32_t size, const Bytes& data);
    // A "LIST" of the type around body (already made chunks).
    Bytes List (const char* type, const Bytes& body);
    // The "RIFF" header of the form around body.
    Bytes Riff (const char* form, const Bytes& body);
    Bytes Join (std::initializer_list<Bytes> parts);

    struct TGen
    {
        std::uint16_t op;
        std::uint16_t amount;   // two's complement for negative values; low | high << 8 for ranges
    };

    TGen Gen (int op, int amount);
    TGen Range (int op, int low, int high);

    struct TZone
    {
        std::vector<TGen> gens;
    };

    struct TPreset
    {
        std::string name;
        int program = 0;
        int bank = 0;
        std::vector<TZone> zones;
    };

    struct TInstrument
    {
        std::string name;
        std::vector<TZone> zones;
    };

    struct TSample
    {
        std::string name;
        std::uint32_t start = 0, end = 0, loopStart = 0, loopEnd = 0;
        std::uint32_t rate = 44100;
        std::uint8_t key = 60;
        std::int8_t correction = 0;
    };

    struct TBank
    {
        std::string name = "Test Bank";
        std::vector<std::int16_t> data;
        std::vector<TPreset> presets;
        std::vector<TInstrument> instruments;
        std::vector<TSample> samples;

        // The whole bank file: INFO, sdta and pdta lists.
        Bytes Build() const;
        // The "pdta" list alone, as Build writes it.
        Bytes BuildPresetData() const;
    };

    // One preset (bank 0, program 0) over one instrument over one sample of
    // 100 samples of a sine of period 100 at full scale, looping over the
    // whole sample, recorded at 44100 Hz at key 60.
    TBank SineBank();

    // Writes bytes to a new file in the system's temporary folder and
    // answers its full path; the file is deleted with the holder.
    class TTempFile
    {
    public:
        explicit TTempFile (const Bytes& bytes);
        ~TTempFile();
        TTempFile (const TTempFile&) = delete;
        TTempFile& operator= (const TTempFile&) = delete;
        const char* Path() const { return m_path.c_str(); }

    private:
        std::string m_path;
    };

    // The installed general MIDI bank of the build's set-up, empty when absent.
    std::string InstalledBankPath();
}
