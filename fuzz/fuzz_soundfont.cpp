// The SoundFont 2 reader: the input is a bank file's bytes, read as the
// built-in player reads a bank the user chose (the RIFF walk and its
// chunks), then every preset the bank lists (at most 64) is turned into
// playable regions as a program change does.

#include "FuzzSupport.h"

#include "synth/MSynRegionsWtbl.h"
#include "synth/MWtblReaderSf2.h"

#include <cstddef>
#include <cstdint>
#include <memory>

// The program, once.
extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    FuzzSupport::StartProgram();
    return 0;
}

// One bank.
extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    static const juce::File file = FuzzSupport::ScratchFile ("input.sf2");
    static const auto regions = [] {
        auto made = std::make_unique<MSynRegionsWtbl>();
        made->Init();
        return made;
    }();
    FuzzSupport::BeginInput();
    if (! file.replaceWithData (data, size))
        return 0;
    MWtblReaderSf2 reader;
    if (reader.Load (file.getFullPathName().toRawUTF8()) != 0)
        return 0;

    const auto& headers = reader.GetChunk (MWtblReaderSf2::kPhdr);
    for (int i = 0; i < headers.count && i < 64; ++i)
    {
        const std::uint8_t* header = headers.pData + i * MWtblReaderSf2::kRecordSizes[MWtblReaderSf2::kPhdr];
        const int program = header[20] | (header[21] << 8);
        const int bank = header[22] | (header[23] << 8);
        const int rhythm = bank == 128 ? 1 : 0;
        char name[32] {};
        reader.GetPresetName (bank & 0x7F, 0, program & 0x7F, rhythm, name, static_cast<int> (sizeof (name)));
        regions->LoadProgram (&reader, bank & 0x7F, 0, program & 0x7F, rhythm);
        regions->SetSampleRate (i % 2 == 0 ? 48000.0f : 44100.0f);
    }
    regions->LoadProgram (nullptr, 0, 0, 0, 0);
    return 0;
}
