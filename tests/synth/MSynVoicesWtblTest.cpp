/*
 * Plays notes through MSynVoicesWtbl and checks which voices it starts, cuts, releases and frees,
 * and what they leave in the output. TManagerRig writes a small bank to a temporary file, loads it
 * and points three parts at program 0, and the tests then drive it with notes and blocks. Results
 * are read from the manager's active, released and free lists, from single voices and from the
 * last rendered samples. Many expectations depend on a render between two events, because a voice
 * that has never been rendered is treated differently and a cut voice is still heard in the
 * following block.
 */
#include "synth/MSynRegionsWtbl.h"
#include "synth/MSynVoiceInfo.h"
#include "synth/MSynVoiceWtbl.h"
#include "synth/MSynVoicesWtbl.h"
#include "support/Sf2Builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

using Sf2Builder::Gen;
using Sf2Builder::Range;
using Sf2Builder::SineBank;
using Sf2Builder::TBank;
using Sf2Builder::TTempFile;
using Sf2Builder::TZone;

namespace
{
    // A voice manager over a bank written by the test, at 44100 Hz with
    // blocks of 1024, reverb and chorus off so that only voices sound.
    struct TManagerRig
    {
        // Declared before the manager, so the file exists when the constructor body loads it and
        // is removed only after the manager is gone.
        TTempFile file;
        MSynVoicesWtbl manager;
        // The manager gets pointers to these elements and a voice reports one as its owner, so the
        // rig has to stay where it was built while notes play.
        std::array<MSynVoiceInfo, 3> parts {};
        // Render does not check its length: 4096 samples is the most a test may ask for in one
        // call.
        std::vector<float> left = std::vector<float> (4096);
        std::vector<float> right = std::vector<float> (4096);

        explicit TManagerRig (const TBank& bank, int blockSize = 1024) : file (bank.Build())
        {
            EXPECT_EQ (manager.Init(), 0);
            EXPECT_EQ (manager.LoadBank (0, file.Path()), 0);
            EXPECT_EQ (manager.SetSampleRate (44100.0f), 0);
            EXPECT_EQ (manager.SetBlockSize (blockSize), 0);
            manager.EnableReverb (false);
            manager.EnableChorus (false);

            for (int c = 0; c < 3; ++c)
            {
                parts[static_cast<size_t> (c)].channel = c;
                EXPECT_EQ (manager.ProgramChange (&parts[static_cast<size_t> (c)], 0, 0, 0), 0);
            }
        }

        void NoteOn (int part, int key, int instance = 0)
        {
            auto& info = parts[static_cast<size_t> (part)];
            info.key = key;
            info.noteInstance = instance;
            manager.NoteOn (&info);
        }

        // Sets the same fields as NoteOn, then names the base class explicitly, which picks the
        // one-argument NoteOff of MSynVoices whatever MSynVoicesWtbl declares under that name.
        void NoteOff (int part, int key, int instance = 0)
        {
            auto& info = parts[static_cast<size_t> (part)];
            info.key = key;
            info.noteInstance = instance;
            manager.MSynVoices::NoteOff (&info);
        }

        // Writes from the start of both buffers on each call, so left[0] is the first sample of
        // the latest call and earlier output has to be copied out beforehand.
        void Render (int n)
        {
            float* const outputs[] { left.data(), right.data() };
            manager.Render (outputs, n);
        }

        // Relies on new voices being appended to the active list. At least one voice must be
        // active, or the index becomes -1.
        int LastStarted() const
        {
            const auto& active = manager.GetActiveList();
            return active.At (active.count - 1);
        }

        int ActiveCount() const { return manager.GetActiveList().count; }

        // The active voices' keys in list order.
        std::vector<int> ActiveKeys() const
        {
            std::vector<int> keys;
            const auto& active = manager.GetActiveList();
            for (int p = 0; p < active.count; ++p)
                keys.push_back (manager.GetVoice (active.At (p))->GetKey());
            return keys;
        }
    };

    // Only the first instrument's zones are replaced; the presets and samples stay those of the
    // sine bank, so program 0 still leads to the new zones.
    TBank BankWithInstrumentZones (std::vector<TZone> zones)
    {
        TBank bank = SineBank();
        bank.instruments[0].zones = std::move (zones);
        return bank;
    }

    // Appends the loop mode (54) and then the sample (53). SoundFont wants the sample last in a
    // zone and a key range first, so callers put Range at the front of their list.
    TZone SineZone (std::vector<Sf2Builder::TGen> gens)
    {
        gens.push_back (Gen (54, 1));
        gens.push_back (Gen (53, 0));
        return { gens };
    }
}

// Stealing order: a part's oldest, else the oldest of all; released first.
TEST (MSynVoicesWtblTest, StealsInTheirOrder)
{
    TManagerRig rig (SineBank());
    constexpr int half = MSynVoices::kVoiceCount / 2;

    for (int i = 0; i < MSynVoices::kVoiceCount; ++i)
        rig.NoteOn (i < half ? 0 : 1, i % half);   // every key once per part

    // One rendered stretch matters for the note-off further down: a voice never rendered would be
    // silenced instead of joining the released list.
    rig.Render (256);
    ASSERT_EQ (rig.ActiveCount(), MSynVoices::kVoiceCount);
    EXPECT_EQ (rig.manager.GetFreeList().count, 0);

    // The pool is full, and voices were started in index order: part 0 holds 0 to half - 1 and
    // part 1 starts at half. Part 1 therefore loses voice half, which becomes the newest, and
    // voice 0 is still the oldest overall when part 2 asks.
    rig.NoteOn (1, 100);
    EXPECT_EQ (rig.LastStarted(), half) << "a part with voices gives up its oldest";
    rig.NoteOn (2, 100);
    EXPECT_EQ (rig.LastStarted(), 0) << "a part without voices takes the oldest overall";

    rig.Render (256);
    rig.NoteOff (0, 40);
    ASSERT_EQ (rig.manager.GetReleasedList().count, 1);
    const int released = rig.manager.GetReleasedList().At (0);
    // Part 1 still has voices of its own, yet the slot taken is the one part 0 released, so the
    // released list is consulted before the per-part rule.
    rig.NoteOn (1, 101);
    EXPECT_EQ (rig.LastStarted(), released) << "a released voice goes before any sounding one";
}

// A stolen voice fades out over the first 10 ms of the next block.
TEST (MSynVoicesWtblTest, StolenVoiceFadesInTheNextBlock)
{
    TManagerRig rig (SineBank());
    rig.NoteOn (0, 60);
    rig.Render (1024);
    rig.Render (1024);
    ASSERT_GT (std::abs (rig.left[1000]), 0.0f);
    // The voice leaves the active list at once, but its fade is only heard in the next Render. 10
    // ms at 44100 Hz is 441 samples, indices 0 to 440.
    rig.manager.KillAll (&rig.parts[0]);
    EXPECT_EQ (rig.ActiveCount(), 0);
    rig.Render (1024);

    double early = 0.0;
    for (size_t i = 0; i < 400; ++i)
        early += std::abs (rig.left[i]);
    EXPECT_GT (early, 1.0) << "the fade sounds";
    // Compares the last faded sample with an early one; the small margin covers an early sample
    // that happens to lie near a zero crossing.
    EXPECT_LT (std::abs (rig.left[440]), std::abs (rig.left[10]) + 1e-6f);

    for (size_t i = 441; i < 1024; ++i)
        ASSERT_EQ (rig.left[i], 0.0f) << "silence after the 441-sample fade, at " << i;

    rig.Render (1024);
    EXPECT_EQ (rig.left[0], 0.0f) << "the tail is played once";
}

// Note-off order, exclusive classes, stereo pairs, rhythm cuts, mono and
// key shift.
TEST (MSynVoicesWtblTest, NoteRulesChooseAndCutVoices)
{
    {
        SCOPED_TRACE ("two held notes of one key: the first note-off releases the later");
        TManagerRig rig (SineBank());
        rig.NoteOn (0, 60, 0);
        rig.NoteOn (0, 60, 1);
        rig.Render (64);
        // Voices 0 and 1 carry instances 0 and 1. The first note-off takes voice 1, which leaves
        // voice 0 as the only match for the second.
        rig.NoteOff (0, 60, 2);
        ASSERT_EQ (rig.manager.GetReleasedList().count, 1);
        EXPECT_EQ (rig.manager.GetReleasedList().At (0), 1);
        rig.NoteOff (0, 60, 1);
        EXPECT_EQ (rig.manager.GetReleasedList().count, 2);
    }
    {
        SCOPED_TRACE ("a note-off before any render silences without a release");
        TManagerRig rig (SineBank());
        rig.NoteOn (0, 60);
        rig.NoteOff (0, 60, 1);
        rig.Render (64);
        EXPECT_EQ (rig.manager.GetReleasedList().count, 0);
        EXPECT_EQ (rig.manager.GetFreeList().count, MSynVoices::kVoiceCount);
    }
    {
        SCOPED_TRACE ("the sustain pedal holds a note until it goes up");
        TManagerRig rig (SineBank());
        rig.NoteOn (0, 60);
        rig.Render (64);
        rig.manager.HoldNotes (&rig.parts[0]);
        rig.NoteOff (0, 60, 1);
        // LastStarted finds the held voice, so holding keeps it in the active list; only
        // ReleaseHeld moves it to the released one.
        EXPECT_EQ (rig.manager.GetVoice (rig.LastStarted())->GetState(), MSynVoice::kHeld);
        rig.manager.ReleaseHeld (&rig.parts[0]);
        EXPECT_EQ (rig.manager.GetReleasedList().count, 1);
        EXPECT_EQ (rig.ActiveCount(), 0);
    }
    {
        SCOPED_TRACE ("a voice released below -96 dB goes idle at once");
        // Generator 48 attenuates by 1440 centibels, or 144 dB, and an attack of 0 timecents lasts
        // one second. After 64 samples the voice is inaudible but still active, so it is the
        // note-off that ends it.
        TManagerRig rig (BankWithInstrumentZones ({ SineZone ({ Gen (48, 1440), Gen (34, 0) }) }));
        rig.parts[0].velocityAttenuation = 400;
        rig.NoteOn (0, 60);
        rig.Render (64);
        ASSERT_EQ (rig.ActiveCount(), 1) << "still in its one-second attack";
        const int voice = rig.LastStarted();
        rig.NoteOff (0, 60, 1);
        EXPECT_EQ (rig.manager.GetVoice (voice)->GetState(), MSynVoice::kIdle);
    }
    {
        SCOPED_TRACE ("a sample without loop ends in its block and its voice is free");
        // Without generator 54 the sample mode defaults to no loop, so the voice runs off the end
        // of its sample before output sample 200.
        TManagerRig rig (BankWithInstrumentZones ({ { { Gen (53, 0) } } }));
        rig.NoteOn (0, 60);
        rig.Render (1024);
        EXPECT_EQ (rig.ActiveCount(), 0);
        EXPECT_EQ (rig.manager.GetFreeList().count, MSynVoices::kVoiceCount);
        EXPECT_EQ (rig.left[200], 0.0f);
    }
    {
        SCOPED_TRACE ("exclusive class 1 cuts another of class 1 on the same part");
        // Keys 42 and 80 fall into different zones, so the cut has to follow the class number and
        // not the region. Both parts played 42, hence the owner check on the survivor.
        TManagerRig rig (BankWithInstrumentZones ({ SineZone ({ Range (43, 0, 59), Gen (57, 1) }),
                                                    SineZone ({ Range (43, 60, 127), Gen (57, 1) }) }));
        rig.NoteOn (0, 42);
        rig.NoteOn (1, 42);
        rig.Render (64);
        rig.NoteOn (0, 80);
        EXPECT_EQ (rig.ActiveKeys(), (std::vector<int> { 42, 80 })) << "part 1's voice stays";
        EXPECT_EQ (rig.manager.GetVoice (rig.manager.GetActiveList().At (0))->GetOwner(), &rig.parts[1]);
    }
    {
        SCOPED_TRACE ("a stereo pair starts two voices");
        // Both zones cover key 60 and are panned hard left and hard right. The second zone's voice
        // starts last, so its bus 1 (right) is the less attenuated.
        TManagerRig rig (BankWithInstrumentZones ({ SineZone ({ Gen (17, -500) }), SineZone ({ Gen (17, 500) }) }));
        rig.NoteOn (0, 60);
        EXPECT_EQ (rig.ActiveCount(), 2);
        EXPECT_LT (rig.manager.GetWtblVoice (rig.LastStarted())->GetBusAttenuation (1),
                   rig.manager.GetWtblVoice (rig.LastStarted())->GetBusAttenuation (0));
    }
    {
        SCOPED_TRACE ("on a rhythm map a second note of a key cuts the first with a fade");
        TManagerRig rig (SineBank());
        rig.parts[0].stacking = 0;
        rig.NoteOn (0, 38);
        rig.Render (1024);
        const int first = rig.LastStarted();
        rig.NoteOn (0, 38);
        EXPECT_EQ (rig.ActiveCount(), 1);
        // The count stays at 1 because the cut voice leaves the list immediately, while the new
        // note takes another slot.
        EXPECT_NE (rig.LastStarted(), first);
        rig.Render (1024);
        EXPECT_GT (std::abs (rig.left[5]), 0.0f);
    }
    {
        SCOPED_TRACE ("in mono mode a new key cuts the others");
        TManagerRig rig (SineBank());
        rig.parts[0].mono = 1;
        rig.NoteOn (0, 60);
        rig.Render (64);
        rig.NoteOn (0, 64);
        EXPECT_EQ (rig.ActiveKeys(), (std::vector<int> { 64 }));
    }
    {
        SCOPED_TRACE ("in mono mode with portamento the voice glides to the new key");
        TManagerRig rig (SineBank());
        auto& info = rig.parts[0];
        info.mono = 1;
        rig.NoteOn (0, 60);
        rig.Render (64);
        const int voice = rig.LastStarted();
        // Set after the first note, so key 60 starts plainly and only 67 glides. The voice index
        // stays the same: the sounding voice is retuned, not replaced.
        info.portamentoOn = 1;
        info.portamentoTime = 20;
        info.portamentoSourceKey = 60;
        rig.NoteOn (0, 67);
        EXPECT_EQ (rig.ActiveKeys(), (std::vector<int> { 67 }));
        EXPECT_EQ (rig.LastStarted(), voice);
        EXPECT_TRUE (rig.manager.GetWtblVoice (voice)->IsGliding());

        // Releasing the newer key glides back to the one still held.
        info.key = 67;
        // Passes both the key to return to, 60, and the one let go, 67; the voice takes key 60 and
        // stays active instead of being released.
        rig.manager.NoteOff (&info, 60, 67);
        EXPECT_EQ (rig.ActiveKeys(), (std::vector<int> { 60 }));
    }
    {
        SCOPED_TRACE ("key 120 with a key shift of 12 finds the region at key 127");
        TManagerRig rig (BankWithInstrumentZones ({ SineZone ({ Range (43, 127, 127) }) }));
        // 120 + 12 = 132 lies past the last MIDI key and is limited to 127. Without the shift, key
        // 120 matches no region and starts nothing, so the count stays at 1.
        rig.parts[0].keyShift = 12;
        rig.NoteOn (0, 120);
        EXPECT_EQ (rig.ActiveCount(), 1);
        rig.parts[0].keyShift = 0;
        rig.NoteOn (0, 120);
        EXPECT_EQ (rig.ActiveCount(), 1);
    }
}

// Silence without voices; a reverb switched off and on starts from silence.
TEST (MSynVoicesWtblTest, EffectsRestartFromSilence)
{
    TManagerRig rig (SineBank());
    rig.manager.EnableReverb (true);
    rig.Render (1024);
    EXPECT_TRUE (std::all_of (rig.left.begin(), rig.left.begin() + 1024, [] (float v) { return v == 0.0f; }));

    // Only bus 2, which feeds the reverb, is left unattenuated, so nearly everything heard comes
    // through the effect.
    rig.parts[0].busAttenuation = { 960, 960, 0, 960 };
    rig.NoteOn (0, 60);
    rig.Render (4096);
    rig.manager.KillAll (&rig.parts[0]);
    rig.Render (1024);
    // The first block after KillAll may still carry the voice's fade; this second one can only
    // hold reverb.
    rig.Render (1024);
    EXPECT_TRUE (std::any_of (rig.left.begin(), rig.left.begin() + 1024, [] (float v) { return v != 0.0f; }))
        << "the reverb tail rings on";

    rig.manager.EnableReverb (false);
    rig.manager.EnableReverb (true);
    rig.Render (1024);
    EXPECT_TRUE (std::all_of (rig.left.begin(), rig.left.begin() + 1024, [] (float v) { return v == 0.0f; }));
}

// The bank fall-back chain acts only while its switch is on.
TEST (MSynVoicesWtblTest, ProgramFallsBackWhileAllowed)
{
    TBank bank = SineBank();
    bank.presets.push_back ({ "Five", 5, 0, { { { Gen (41, 0) } } } });
    TManagerRig rig (bank);
    auto* info = &rig.parts[0];

    struct TFallback
    {
        bool allowed;
        int msb, lsb, program;
        int result;
        int loadedProgram;
    };

    // With the switch on, 8/3/5 falls back to program 5 of bank 0, and 8/0/9 ends at program 0
    // because no preset 9 exists. With it off, 8/0/5 fails with 29 and the part does not keep its
    // earlier program, while the exact match 0/0/5 still loads.
    const TFallback cases[] {
        { true, 8, 3, 5, 0, 5 }, { true, 8, 0, 9, 0, 0 }, { true, 0, 0, 5, 0, 5 },
        { false, 8, 0, 5, 29, 255 }, { false, 0, 0, 5, 0, 5 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::to_string (c.msb) + "/" + std::to_string (c.lsb) + "/" + std::to_string (c.program));
        MSynVoicesWtbl::SetBankFallback (c.allowed);
        EXPECT_EQ (rig.manager.ProgramChange (info, c.msb, c.lsb, c.program), c.result);
        EXPECT_EQ (rig.manager.GetRegions (0)->GetProgram(), c.loadedProgram);
    }

    // The switch is static and the last case left it off, so it is turned on again for whatever
    // runs later in the process.
    MSynVoicesWtbl::SetBankFallback (true);
    // The rig loaded this same file at 0, so the refusal comes from the first argument.
    EXPECT_EQ (rig.manager.LoadBank (8, rig.file.Path()), 22);
}

// A host block of 4096 renders the same samples as eight blocks of 512.
TEST (MSynVoicesWtblTest, LongHostBlocksRenderInPieces)
{
    TManagerRig whole (SineBank(), 512);
    TManagerRig pieces (SineBank(), 512);

    // Both rigs get identical settings, with both effects on so that their state also has to carry
    // across the piece boundaries.
    for (auto* rig : { &whole, &pieces })
    {
        rig->manager.EnableReverb (true);
        rig->manager.EnableChorus (true);
        rig->parts[0].busAttenuation = { 0, 0, 100, 100 };
        rig->NoteOn (0, 60);
        rig->NoteOn (0, 67);
    }

    whole.Render (4096);
    std::vector<float> left, right;

    for (int b = 0; b < 8; ++b)
    {
        pieces.Render (512);
        left.insert (left.end(), pieces.left.begin(), pieces.left.begin() + 512);
        right.insert (right.end(), pieces.right.begin(), pieces.right.begin() + 512);
    }

    // Compared for exact equality, with no tolerance: 8 x 512 = 4096 samples, the whole of the
    // rig's buffers.
    EXPECT_EQ (left, std::vector<float> (whole.left.begin(), whole.left.end()));
    EXPECT_EQ (right, std::vector<float> (whole.right.begin(), whole.right.end()));
}
