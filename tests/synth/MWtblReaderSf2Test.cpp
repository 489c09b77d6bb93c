/*
 * Builds small SoundFont banks in memory, loads them through MWtblReader and asks MSynRegionsWtbl
 * for the regions of a program, comparing result codes, preset indexes and region counts. The
 * reader must hold a bank before a program can be found, and the regions take their addresses from
 * that reader's sample data. Damaged images are made either by changing the bank before Build or
 * by patching the finished bytes. A last test runs the same path over an installed bank, if there
 * is one.
 */
#include "synth/MSynRegionsWtbl.h"
#include "synth/MWtblReader.h"
#include "synth/MWtblReaderSf2.h"
#include "support/Sf2Builder.h"

#include <gtest/gtest.h>

#include <memory>

using Sf2Builder::Bytes;
using Sf2Builder::Chunk;
using Sf2Builder::Gen;
using Sf2Builder::InstalledBankPath;
using Sf2Builder::Riff;
using Sf2Builder::SineBank;
using Sf2Builder::TBank;

namespace
{
    // Whether every address of the region lies inside the bank's sample data.
    bool InsideSampleData (const MSynRegionWtbl& region, const MWtblReaderSf2& bank)
    {
        // The chunk size counts bytes and the samples are 16 bits wide, so a chunk of 100 bytes
        // gives 50 samples and last stands one past the final sample. An end equal to last is
        // therefore accepted. The loop addresses are held to the same bounds, but their order is
        // not compared.
        const auto& smpl = bank.GetChunk (MWtblReaderSf2::kSmpl);
        const auto* first = reinterpret_cast<const std::int16_t*> (smpl.pData);
        const auto* last = first + smpl.size / 2;
        return region.m_pStart >= first && region.m_pStart <= region.m_pEnd && region.m_pEnd <= last
               && region.m_pLoopStart >= first && region.m_pLoopStart <= last && region.m_pLoopEnd >= first
               && region.m_pLoopEnd <= last;
    }

    // The sine bank with a second preset of bank 128 and a duplicate of
    // program 0 whose instrument zone is tuned apart.
    TBank PresetSearchBank()
    {
        TBank bank = SineBank();
        // This becomes instrument 1. Only its fine tuning of 50 tells it from the sine instrument,
        // so a region with tuning 0 shows that the duplicate preset was not used.
        bank.instruments.push_back ({ "Tuned", { { { Gen (kGenFineTune, 50), Gen (kGenSampleId, 0) } } } });
        bank.presets.push_back ({ "Duplicate", 0, 0, { { { Gen (kGenInstrument, 1) } } } });
        bank.presets.push_back ({ "Drums", 0, 128, { { { Gen (kGenInstrument, 0) } } } });
        // The program comes before the bank: this is program 3 of bank 5. Its index is 3, after
        // the sine preset, the duplicate and the drums.
        bank.presets.push_back ({ "Bank Five", 3, 5, { { { Gen (kGenInstrument, 0) } } } });
        return bank;
    }
}

// Preset search by bank, LSB, program and rhythm flag.
TEST (MWtblReaderSf2Test, FindsPresetsByBankAndProgram)
{
    const Bytes image = PresetSearchBank().Build();
    MWtblReader reader;
    // A search before loading gives -1, which differs from the 29 of a loaded bank without the
    // preset. The index pointer may be null.
    EXPECT_EQ (reader.FindPreset (0, 0, 0, 0, nullptr), -1) << "nothing loaded";
    ASSERT_EQ (reader.LoadFromMemory (image.data(), static_cast<int> (image.size())), 0);
    EXPECT_STREQ (reader.GetBankName(), "Test Bank");
    // The four presets have indexes 0 to 3, so 4 is the terminal header that closes the list.
    EXPECT_EQ (reader.GetLastPresetIndex(), 4);

    struct TFind
    {
        const char* what;
        int bank, lsb, program, rhythm, result, index;
    };

    const TFind finds[] {
        { "the earlier of two equal presets", 0, 0, 0, 0, 0, 0 },
        { "bank 5 program 3", 5, 0, 3, 0, 0, 3 },
        { "a bank LSB finds nothing even where bank and program exist", 5, 5, 3, 0, 29, -1 },
        { "a rhythm request searches bank 128", 0, 0, 0, 1, 0, 2 },
        { "a rhythm request of bank 1 finds nothing", 1, 0, 0, 1, 29, -1 },
        { "a program the bank lacks", 0, 0, 9, 0, 29, -1 },
    };

    for (const auto& find : finds)
    {
        SCOPED_TRACE (find.what);
        // Starts at -1 so that the failing rows also show that no stray index is handed out.
        int index = -1;
        EXPECT_EQ (reader.FindPreset (find.bank, find.lsb, find.program, find.rhythm, &index), find.result);
        EXPECT_EQ (index, find.index);
    }

    // The buffer is zeroed and one byte longer than the 7 passed, so the text stays terminated
    // even if all 7 bytes are filled.
    char name[8] {};
    ASSERT_EQ (reader.GetPresetName (0, 0, 0, 1, name, 7), 0);
    EXPECT_STREQ (name, "Drums");

    MSynRegionsWtbl regions;
    ASSERT_EQ (regions.Init(), 0);
    ASSERT_EQ (regions.LoadProgram (&reader, 0, 0, 0, 0), 0);
    ASSERT_EQ (regions.GetCount(), 1);
    EXPECT_EQ (regions.GetRegion (0)->m_tuning, 0) << "the first preset's untuned instrument";
    EXPECT_STREQ (regions.GetProgramName(), "Sine Preset");
    // A failed load must also drop what the successful load before it left: the region goes, and
    // the name and program number return to their unset values.
    EXPECT_EQ (regions.LoadProgram (&reader, 0, 0, 9, 0), 29);
    EXPECT_EQ (regions.GetCount(), 0);
    EXPECT_STREQ (regions.GetProgramName(), "-");
    EXPECT_EQ (regions.GetProgram(), 255);
}

// Damaged banks load with a code, or give fewer regions, and nothing is
// read outside the file (the sanitizers watch the reads).
TEST (MWtblReaderSf2Test, DamagedBanksAreReadSafely)
{
    struct TDamage
    {
        const char* what;
        Bytes image;
        int loadResult;
        int regionCount;    // regions of bank 0 program 0 when loaded
    };

    std::vector<TDamage> damages;

    {
        TBank bank = SineBank();
        // The bank has a single instrument, index 0. Such an index does not fail the load; the
        // zone just yields no region.
        bank.presets[0].zones[0].gens[0] = Gen (kGenInstrument, 7);
        damages.push_back ({ "an instrument index past its chunk", bank.Build(), 0, 0 });
    }
    {
        TBank bank = SineBank();
        bank.instruments[0].zones[0].gens[1] = Gen (kGenSampleId, 40);
        damages.push_back ({ "a sample index past its chunk", bank.Build(), 0, 0 });
    }
    {
        TBank bank = SineBank();
        bank.samples[0].end = 5000;
        damages.push_back ({ "a sample end past the sample data", bank.Build(), 0, 0 });
    }
    {
        TBank bank = SineBank();
        // Loop end and sample end move together, so the loop still fits its own sample and only
        // the bound of the sample data can rule it out.
        bank.samples[0].loopEnd = 400;
        bank.samples[0].end = 400;
        damages.push_back ({ "a loop end past the sample data", bank.Build(), 0, 0 });
    }
    {
        // The preset header's bag index points far past the bag chunk.
        Bytes image = SineBank().Build();
        const auto at = std::search (image.begin(), image.end(), std::begin ("Sine Preset"), std::end ("Sine Preset") - 1);
        ASSERT_NE (at, image.end());
        // The bag index follows the 20-byte name and the 16-bit program and bank numbers, hence
        // 24. A header takes 38 bytes, so adding 38 reaches the same field of the next one. The
        // preset's zones then run from bag 0 up to 255, but bag 0 itself is real, which is why one
        // region is still expected.
        const auto bagField = static_cast<size_t> (at - image.begin()) + 24;
        image[bagField] = 0x00;
        image[bagField + 38] = 0xff;    // the terminal header's bag index: 255
        damages.push_back ({ "bag indexes past their chunk", image, 0, 1 });
    }
    {
        // The instrument's bag names generators past the generator chunk.
        Bytes image = SineBank().Build();
        const auto at = std::search (image.begin(), image.end(), std::begin ("ibag"), std::end ("ibag") - 1);
        ASSERT_NE (at, image.end());
        // The chunk's id and size take 8 bytes, so this is the low byte of the first bag's
        // generator index, which becomes 48.
        image[static_cast<size_t> (at - image.begin()) + 8] = 0x30;
        damages.push_back ({ "generator indexes past their chunk", image, 0, 0 });
    }
    {
        Bytes image = SineBank().Build();
        // Only the tail is removed; the sizes written earlier in the image still count the missing
        // 60 bytes.
        image.resize (image.size() - 60);
        damages.push_back ({ "a file cut inside the preset data", image, 8, 0 });
    }
    {
        Bytes image = SineBank().Build();
        // The size is stored low byte first, so it becomes 16, counted from offset 8. The form
        // type uses 4 of these and the first list's header and type the other 12, so the list's
        // contents lie outside.
        image[4] = 0x10;   // the RIFF size field: far less than the file holds
        image[5] = 0;
        image[6] = 0;
        image[7] = 0;
        damages.push_back ({ "a RIFF size that ends inside a list", image, 10, 0 });
    }

    for (const auto& damage : damages)
    {
        SCOPED_TRACE (damage.what);
        MWtblReader reader;
        ASSERT_EQ (reader.LoadFromMemory (damage.image.data(), static_cast<int> (damage.image.size())), damage.loadResult);

        MSynRegionsWtbl regions;
        ASSERT_EQ (regions.Init(), 0);
        // The result is not compared, because this also runs after a failed load, where the region
        // count of 0 is what matters.
        regions.LoadProgram (&reader, 0, 0, 0, 0);
        EXPECT_EQ (regions.GetCount(), damage.regionCount);

        // The format reader is dereferenced only when there is a region, so the banks that failed
        // to load never get that far.
        for (int i = 0; i < regions.GetCount(); ++i)
            EXPECT_TRUE (InsideSampleData (*regions.GetRegion (i), *reader.GetFormatReader()));
    }

    MWtblReader reader;
    // A well-formed RIFF file of another form type gives 12. The next call passes only the first 8
    // bytes, which end before the form type, and gets the same code.
    const Bytes notBank = Riff ("WAVE", Chunk ("data", { 0, 0 }));
    EXPECT_EQ (reader.LoadFromMemory (notBank.data(), static_cast<int> (notBank.size())), 12);
    EXPECT_EQ (reader.LoadFromMemory (notBank.data(), 8), 12);
    EXPECT_EQ (reader.Load ("/nonexistent/bank.sf2"), 1);
}

// The general MIDI bank of the set-up: every program of bank 0 and the
// rhythm preset have playable regions inside the sample data.
TEST (MWtblReaderSf2Test, InstalledGeneralMidiBankHasEveryProgram)
{
    const std::string path = InstalledBankPath();

    if (path.empty())
        GTEST_SKIP() << "the set-up's bank /usr/share/sounds/sf2/TimGM6mb.sf2 (timgm6mb-soundfont) is not installed";

    MWtblReader reader;
    ASSERT_EQ (reader.Load (path.c_str()), 0);
    const MWtblReaderSf2& bank = *reader.GetFormatReader();

    MSynRegionsWtbl regions;
    ASSERT_EQ (regions.Init(), 0);

    for (int program = 0; program <= 128; ++program)
    {
        // Step 128 is no program number: it asks for program 0 with the rhythm flag set, so one
        // loop covers programs 0 to 127 and the drums.
        const bool rhythm = program == 128;
        SCOPED_TRACE (rhythm ? std::string ("rhythm") : "program " + std::to_string (program));
        ASSERT_EQ (regions.LoadProgram (&reader, 0, 0, rhythm ? 0 : program, rhythm ? 1 : 0), 0);
        ASSERT_GE (regions.GetCount(), 1);

        for (int i = 0; i < regions.GetCount(); ++i)
            ASSERT_TRUE (InsideSampleData (*regions.GetRegion (i), bank));
    }

    // A bank LSB, or a rhythm request with a bank other than 0, finds nothing here either, just as
    // in the small built bank.
    EXPECT_EQ (reader.FindPreset (0, 5, 0, 0, nullptr), 29);
    EXPECT_EQ (reader.FindPreset (1, 0, 0, 1, nullptr), 29);
}
