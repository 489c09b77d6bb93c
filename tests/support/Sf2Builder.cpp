/*
 * Turns plain descriptions of presets, instruments and samples into the bytes of a SoundFont 2
 * file. Small writers append little-endian numbers and fixed-length names to byte vectors, which
 * are then wrapped from the inside out: records into chunks, chunks into lists, lists into the
 * RIFF form. Presets, zones and generators refer to each other by running index, so the tables
 * must be written in step and each closed with a terminal record. A holder class puts such bytes
 * on disk for code that reads from a path.
 */
#include "support/Sf2Builder.h"

#include <juce_core/juce_core.h>

#include <cmath>
#include <cstring>

namespace Sf2Builder
{
    namespace
    {
        // Low byte first, and the upper 16 bits are dropped: 0x1234 is stored as 34 12.
        void PutU16 (Bytes& out, std::uint32_t v)
        {
            out.push_back (static_cast<std::uint8_t> (v));
            out.push_back (static_cast<std::uint8_t> (v >> 8));
        }

        void PutU32 (Bytes& out, std::uint32_t v)
        {
            PutU16 (out, v & 0xffff);
            PutU16 (out, v >> 16);
        }

        // Takes exactly 20 bytes: a shorter name is filled up with zeros, a longer one is cut, and
        // one of 20 or more characters has no terminator.
        void PutName (Bytes& out, const std::string& name)
        {
            for (size_t i = 0; i < 20; ++i)
                out.push_back (i < name.size() ? static_cast<std::uint8_t> (name[i]) : 0);
        }

        void PutId (Bytes& out, const char* id)
        {
            // Copies four characters without looking for a terminator, so the id must have at
            // least that many.
            out.insert (out.end(), id, id + 4);
        }

        // Writes zones as bags and generators, counting on from the given indexes.
        void PutZones (const std::vector<TZone>& zones, Bytes& bags, Bytes& gens, int& bagIndex, int& genIndex)
        {
            // A bag stores only the index of its zone's first generator; the zone ends where the
            // next bag begins. From index 0, zones of 2 and 1 generators write bags 0 and 2 and
            // leave genIndex at 3 for the terminal bag. The second word is the modulator index, 0
            // because no zone has modulators.
            for (const auto& zone : zones)
            {
                PutU16 (bags, static_cast<std::uint32_t> (genIndex));
                PutU16 (bags, 0);
                ++bagIndex;

                for (const auto& gen : zone.gens)
                {
                    PutU16 (gens, gen.op);
                    PutU16 (gens, gen.amount);
                    ++genIndex;
                }
            }
        }
    }

    Bytes ChunkSized (const char* id, std::uint32_t size, const Bytes& data)
    {
        Bytes out;
        PutId (out, id);
        PutU32 (out, size);
        out.insert (out.end(), data.begin(), data.end());

        // The pad depends on the real data length, not on the claimed size, and is not counted in
        // the size field: 3 bytes of data give a field of 3 and 12 bytes in all.
        if (data.size() % 2 != 0)
            out.push_back (0);

        return out;
    }

    Bytes Chunk (const char* id, const Bytes& data)
    {
        return ChunkSized (id, static_cast<std::uint32_t> (data.size()), data);
    }

    Bytes List (const char* type, const Bytes& body)
    {
        Bytes out;
        PutId (out, "LIST");
        // The size covers the four bytes of the type as well, so a body of 20 bytes gives 24. No
        // pad is written here; the body should have an even length, as joined chunks do.
        PutU32 (out, static_cast<std::uint32_t> (body.size() + 4));
        PutId (out, type);
        out.insert (out.end(), body.begin(), body.end());
        return out;
    }

    Bytes Riff (const char* form, const Bytes& body)
    {
        Bytes out;
        PutId (out, "RIFF");
        PutU32 (out, static_cast<std::uint32_t> (body.size() + 4));
        PutId (out, form);
        out.insert (out.end(), body.begin(), body.end());
        return out;
    }

    Bytes Join (std::initializer_list<Bytes> parts)
    {
        Bytes out;

        for (const auto& part : parts)
            out.insert (out.end(), part.begin(), part.end());

        return out;
    }

    TGen Gen (int op, int amount)
    {
        // The mask keeps the two's complement bits of a negative amount: -1 becomes 0xffff.
        return { static_cast<std::uint16_t> (op), static_cast<std::uint16_t> (amount & 0xffff) };
    }

    TGen Range (int op, int low, int high)
    {
        // The low bound goes into the low byte: 60 to 72 gives 0x483c.
        return { static_cast<std::uint16_t> (op), static_cast<std::uint16_t> ((low & 0xff) | (high & 0xff) << 8) };
    }

    Bytes TBank::BuildPresetData() const
    {
        Bytes phdr, pbag, pgen, inst, ibag, igen, shdr;
        int bagIndex = 0, genIndex = 0;

        for (const auto& preset : presets)
        {
            PutName (phdr, preset.name);
            PutU16 (phdr, static_cast<std::uint32_t> (preset.program));
            PutU16 (phdr, static_cast<std::uint32_t> (preset.bank));
            // Must be written before PutZones moves the index on, so that the record points at the
            // preset's own first bag.
            PutU16 (phdr, static_cast<std::uint32_t> (bagIndex));
            PutU32 (phdr, 0);
            PutU32 (phdr, 0);
            PutU32 (phdr, 0);
            PutZones (preset.zones, pbag, pgen, bagIndex, genIndex);
        }

        // The terminal preset has the same 38-byte layout as a real one. Its bag index is now the
        // total number of bags, which tells a reader where the last preset's zones end.
        PutName (phdr, "EOP");
        PutU16 (phdr, 0);
        PutU16 (phdr, 0);
        PutU16 (phdr, static_cast<std::uint32_t> (bagIndex));
        PutU32 (phdr, 0);
        PutU32 (phdr, 0);
        PutU32 (phdr, 0);
        PutU16 (pbag, static_cast<std::uint32_t> (genIndex));
        PutU16 (pbag, 0);
        PutU32 (pgen, 0);

        // Instrument bags and generators live in tables of their own, so their indexes start again
        // at 0.
        bagIndex = 0;
        genIndex = 0;

        for (const auto& instrument : instruments)
        {
            PutName (inst, instrument.name);
            PutU16 (inst, static_cast<std::uint32_t> (bagIndex));
            PutZones (instrument.zones, ibag, igen, bagIndex, genIndex);
        }

        PutName (inst, "EOI");
        PutU16 (inst, static_cast<std::uint32_t> (bagIndex));
        PutU16 (ibag, static_cast<std::uint32_t> (genIndex));
        PutU16 (ibag, 0);
        PutU32 (igen, 0);

        for (const auto& sample : samples)
        {
            PutName (shdr, sample.name);
            PutU32 (shdr, sample.start);
            PutU32 (shdr, sample.end);
            PutU32 (shdr, sample.loopStart);
            PutU32 (shdr, sample.loopEnd);
            PutU32 (shdr, sample.rate);
            shdr.push_back (sample.key);
            shdr.push_back (static_cast<std::uint8_t> (sample.correction));
            // The sample link is 0 and the type is 1, a mono sample.
            PutU16 (shdr, 0);
            PutU16 (shdr, 1);
        }

        PutName (shdr, "EOS");
        // A sample header is 46 bytes long; after the 20 of the name, 26 zeros complete the
        // terminal one.
        shdr.resize (shdr.size() + 26, 0);

        // Both modulator chunks hold just this 10-byte terminal record, which fits the modulator
        // index 0 in every bag.
        const Bytes terminalModulator (10, 0);
        return List ("pdta", Join ({ Chunk ("phdr", phdr), Chunk ("pbag", pbag), Chunk ("pmod", terminalModulator),
                                     Chunk ("pgen", pgen), Chunk ("inst", inst), Chunk ("ibag", ibag),
                                     Chunk ("imod", terminalModulator), Chunk ("igen", igen), Chunk ("shdr", shdr) }));
    }

    Bytes TBank::Build() const
    {
        Bytes version;
        PutU16 (version, 2);
        PutU16 (version, 1);
        Bytes bankName (name.begin(), name.end());
        // The terminator belongs to the string and counts in the chunk size; Chunk adds any pad
        // byte after it.
        bankName.push_back (0);

        Bytes smpl;

        for (const auto value : data)
            PutU16 (smpl, static_cast<std::uint16_t> (value));

        // The format asks for 46 zero samples after the last sample.
        smpl.resize (smpl.size() + 92, 0);

        return Riff ("sfbk", Join ({ List ("INFO", Join ({ Chunk ("ifil", version), Chunk ("INAM", bankName) })),
                                     List ("sdta", Chunk ("smpl", smpl)), BuildPresetData() }));
    }

    TBank SineBank()
    {
        TBank bank;

        // One whole period: index 25 holds 32767 and index 75 holds -32767. Index 100 would equal
        // index 0, so a loop over the full length joins without a jump.
        for (int i = 0; i < 100; ++i)
            bank.data.push_back (static_cast<std::int16_t> (std::lround (32767.0 * std::sin (2.0 * M_PI * i / 100.0))));

        TSample sine;
        sine.name = "Sine";
        sine.start = 0;
        sine.end = 100;
        sine.loopStart = 0;
        // The loop end is the position just after the last looped sample, hence 100 and not 99.
        sine.loopEnd = 100;
        bank.samples.push_back (sine);

        TInstrument instrument;
        instrument.name = "Sine Instrument";
        // Generator 54 with 1 turns on continuous looping. Generator 53 names sample 0 and has to
        // stay last, as the format ends an instrument zone with it.
        instrument.zones.push_back ({ { Gen (54, 1), Gen (53, 0) } });
        bank.instruments.push_back (instrument);

        TPreset preset;
        preset.name = "Sine Preset";
        // Generator 41 links the preset zone to instrument 0 and likewise comes last in its zone.
        preset.zones.push_back ({ { Gen (41, 0) } });
        bank.presets.push_back (preset);
        return bank;
    }

    TTempFile::TTempFile (const Bytes& bytes)
    {
        const auto file = juce::File::createTempFile (".sf2");
        file.replaceWithData (bytes.data(), bytes.size());
        m_path = file.getFullPathName().toStdString();
    }

    // Each holder deletes its file, which is why the class can't be copied: a second holder would
    // lose its file with the first.
    TTempFile::~TTempFile()
    {
        juce::File (m_path).deleteFile();
    }

    std::string InstalledBankPath()
    {
        const juce::File bank ("/usr/share/sounds/sf2/TimGM6mb.sf2");
        return bank.existsAsFile() ? bank.getFullPathName().toStdString() : std::string();
    }
}
