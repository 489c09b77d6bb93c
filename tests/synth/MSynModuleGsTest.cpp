#include "app/ProgramGlobals.h"
#include "synth/MSynCurves.h"
#include "synth/MSynMapGs.h"
#include "synth/MSynModuleGs.h"
#include "synth/MSynPartGs.h"
#include "synth/MSynVoice.h"
#include "support/Sf2Builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

namespace
{
    constexpr int kDrums = 9;   // channel 10

    // The sine bank with a drum kit (bank 128) over the same looped sine.
    Sf2Builder::TBank SineBankWithDrums()
    {
        Sf2Builder::TBank bank = Sf2Builder::SineBank();
        Sf2Builder::TPreset drums;
        drums.name = "Sine Kit";
        drums.bank = 128;
        drums.zones.push_back ({ { Sf2Builder::Gen (41, 0) } });
        bank.presets.push_back (drums);
        return bank;
    }

    // A GS synthesizer over the sine bank, every part reset with its program
    // loaded, rendering at 44100 Hz in blocks of 256.
    class MSynModuleGsTest : public ::testing::Test
    {
    protected:
        MSynModuleGsTest() : m_bank (SineBankWithDrums().Build())
        {
            ResetProgramGlobals();
            EXPECT_EQ (m_module.Init(), 0);
            EXPECT_EQ (m_module.LoadBank (0, m_bank.Path()), 0);
            m_module.ReloadPrograms();
        }
        ~MSynModuleGsTest() override { ResetProgramGlobals(); }

        void Send (int status, int d1, int d2 = 0)
        {
            const std::uint8_t bytes[3] = { static_cast<std::uint8_t> (d1), static_cast<std::uint8_t> (d2), 0 };
            TMidMessage message;
            message.status = static_cast<std::uint8_t> (status);
            message.data = bytes;
            m_module.ShortMsg (message);
        }

        void Controller (int channel, int controller, int value) { Send (0xB0 | channel, controller, value); }

        MSynPartGs& Part (int channel) { return *m_module.GetSynPart (0, channel); }

        void Render (int n = 256)
        {
            std::vector<float> left (static_cast<size_t> (n)), right (static_cast<size_t> (n));
            float* outputs[] { left.data(), right.data() };
            m_module.Render (outputs, n);
        }

        // The states of the listed voices owned by the record, in list order.
        std::vector<int> VoiceStates (const MSynVoiceInfo& owner)
        {
            std::vector<int> states;
            for (const MSynVoiceList* list : { &m_module.GetActiveList(), &m_module.GetReleasedList() })
                for (int p = 0; p < list->count; ++p)
                    if (const MSynVoice* voice = m_module.GetVoice (list->At (p)); voice->GetOwner() == &owner)
                        states.push_back (voice->GetState());
            return states;
        }

        Sf2Builder::TTempFile m_bank;
        MSynModuleGs m_module;
    };
}

// the attenuation curves in cB at the values the parts read most
TEST (MSynCurvesTest, CurvesHoldTheirValues)
{
    const struct { int i, linear, velocity; } rows[] = {
        { 0, 960, 960 }, { 1, 420, 841 }, { 32, 119, 239 }, { 64, 59, 119 }, { 96, 24, 48 }, { 100, 20, 41 }, { 127, 0, 0 },
    };

    for (const auto& r : rows)
    {
        EXPECT_EQ (MSynCurves::Linear (r.i), r.linear) << r.i;
        EXPECT_EQ (MSynCurves::Velocity (r.i), r.velocity) << r.i;
        EXPECT_EQ (MSynCurves::Volume (r.i), r.velocity) << r.i;
    }

    // pan values become positions of the constant-power law: 30 cB a side
    // at the centre, silence on the far side at the ends
    const struct { int pan, position, left, right; } pans[] = {
        { 0, -500, 0, 960 }, { 1, -500, 0, 960 }, { 32, -253, 6, 84 }, { 64, 0, 30, 30 }, { 96, 253, 84, 6 }, { 127, 500, 960, 0 },
    };

    for (const auto& p : pans)
    {
        EXPECT_EQ (MSynCurves::PanPosition (p.pan), p.position) << p.pan;
        EXPECT_EQ (MSynCurves::PanLeft (p.position), p.left) << p.pan;
        EXPECT_EQ (MSynCurves::PanRight (p.position), p.right) << p.pan;
    }
    EXPECT_EQ (MSynCurves::PanLeft (-900), 0) << "positions are kept inside the table";
    EXPECT_EQ (MSynCurves::PanRight (900), 0);

    EXPECT_EQ (MSynCurves::RhythmReverb (42), 31);
    EXPECT_EQ (MSynCurves::RhythmReverb (32), 0);
    EXPECT_EQ (MSynCurves::RhythmReverb (26), 0);
    EXPECT_EQ (MSynCurves::RhythmReverb (87), 95);
    EXPECT_EQ (MSynCurves::RhythmReverb (88), 0);
    EXPECT_EQ (MSynCurves::Linear (-5), 960) << "indexes are kept inside the table";
    EXPECT_EQ (MSynCurves::Linear (500), 0);
}

// the bend by its range, the tuning RPNs and the master tune add up to the
// part's pitch offset in cents
TEST_F (MSynModuleGsTest, PitchOffsetAddsBendTuningAndMasterTune)
{
    const struct { int bend, range, fine, coarse; std::int16_t masterTune; int cents; } cases[] = {
        { 16383, 2, 8192, 64, 0, 199 },
        { 0, 2, 8192, 64, 0, -200 },
        { 8192, 2, 8192, 64, 0, 0 },
        { 0, 12, 8192, 64, 0, -1200 },
        { 8192, 2, 16383, 64, 0, 99 },
        { 8192, 2, 8192, 66, 0, 200 },
        { 8192, 2, 8192, 64, -1024, -102 },
        { 16383, 2, 8192, 63, 57, 104 },
    };

    MSynPartGs& part = Part (0);
    for (const auto& c : cases)
    {
        part.SetBendRange (c.range);
        part.SetFineTuning (c.fine);
        part.SetCoarseTuning (c.coarse);
        m_module.SetMasterTune (0, c.masterTune);
        Send (0xE0, c.bend & 127, c.bend >> 7);
        EXPECT_EQ (part.GetInfo().pitchOffset, c.cents) << c.bend << " " << c.range << " " << c.fine << " " << c.coarse;
    }
}

// part and master key shift add around 64 and stay within two octaves; a
// part playing a rhythm map keeps its drums unshifted
TEST_F (MSynModuleGsTest, KeyShiftIsClamped)
{
    const struct { int part, master, shift; } cases[] = {
        { 76, 64, 12 }, { 100, 100, 24 }, { 64, 40, -24 }, { 0, 0, -24 }, { 63, 64, -1 },
    };

    for (const auto& c : cases)
    {
        Part (0).SetKeyShift (c.part);
        m_module.SetMasterKeyShift (0, c.master);
        EXPECT_EQ (Part (0).GetInfo().keyShift, c.shift) << c.part << " " << c.master;
    }

    Part (kDrums).SetKeyShift (100);
    EXPECT_EQ (Part (kDrums).GetInfo().keyShift, 0);
}

// volume, pan law and sends of a part's record, and the output pair
TEST_F (MSynModuleGsTest, LevelsFollowVolumePanAndSends)
{
    MSynPartGs& part = Part (0);
    const MSynVoiceInfo& info = part.GetInfo();
    Controller (0, 7, 127);

    // the outputs take the volume and the pan share; the position goes to
    // the voices, which add their region's
    const struct { int pan, position; } pans[] = {
        { 1, -500 }, { 0, -500 }, { 32, -253 }, { 64, 0 }, { 96, 253 }, { 127, 500 },
    };
    for (const auto& p : pans)
    {
        Controller (0, 10, p.pan);
        EXPECT_EQ (info.panPosition, p.position) << p.pan;
        EXPECT_EQ (info.busAttenuation[0], 75) << p.pan;
        EXPECT_EQ (info.busAttenuation[1], 75) << p.pan;
    }

    Controller (0, 10, 64);
    m_module.SetMasterPan (0, 127);
    EXPECT_EQ (info.panPosition, 500) << "master pan and controller 10 add around 64";

    m_module.SetMasterPan (0, 64);
    Controller (0, 7, 64);
    Controller (0, 11, 100);
    EXPECT_EQ (part.GetVolumeAttenuation(), 119 + 0 + 41);
    EXPECT_EQ (info.busAttenuation[0], 160 + 75);

    // L[CC 91] + L[master reverb level] + volume + 260, capped at silence;
    // chorus the same with -60.
    Controller (0, 91, 127);
    Controller (0, 93, 64);
    EXPECT_EQ (info.busAttenuation[2], 0 + 59 + 160 + 260);
    EXPECT_EQ (info.busAttenuation[3], 59 + 59 + 160 - 60);
    m_module.SetReverbLevel (0, 1);
    EXPECT_EQ (info.busAttenuation[2], 0 + 420 + 160 + 260);
    Controller (0, 91, 1);
    EXPECT_EQ (info.busAttenuation[2], 960);

    m_module.EnableChorus (false);
    EXPECT_EQ (info.busAttenuation[3], 960);
    m_module.EnableChorus (true);
    EXPECT_EQ (info.busAttenuation[3], 59 + 59 + 160 - 60);

    // Pan 0 (only a GS data set stores it) places every note at random
    // within 1..126.
    part.SetPan (0);
    std::set<int> positions;
    for (int note = 0; note < 20; ++note)
    {
        Send (0x90, 60, 100);
        bool found = false;
        for (int p = 1; p <= 126; ++p)
            found |= info.panPosition == MSynCurves::PanPosition (p);
        EXPECT_TRUE (found) << info.panPosition;
        EXPECT_EQ (info.busAttenuation[0], 160 + 75);
        positions.insert (info.panPosition);
    }
    EXPECT_GT (positions.size(), 5u);
    Controller (0, 120, 0);
    Controller (0, 10, 64);

    m_module.SetOutputPair (0, 0, 1);
    EXPECT_EQ (info.busAttenuation[0], 960);
    EXPECT_EQ (info.busAttenuation[1], 960);
    EXPECT_EQ (info.busAttenuation[3], 59 + 59 + 160 - 60) << "the sends still carry a part of another pair";
    m_module.SetOutputPair (0, 0, 2);
    EXPECT_EQ (part.GetOutputPair(), 1) << "there is no third pair";
}

// a drum key's reverb send is weaker than a melodic part's by L[its rhythm
// reverb level]; key 32 and keys below 27 get none
TEST_F (MSynModuleGsTest, RhythmKeysTakeTheirOwnReverb)
{
    for (const int channel : { 0, kDrums })
        Controller (channel, 91, 127);

    const int melodic = Part (0).GetInfo().busAttenuation[2];
    ASSERT_EQ (melodic, Part (kDrums).GetInfo().busAttenuation[2]);
    const MSynVoiceInfo& drums = Part (kDrums).GetSynMap()->GetInfo();

    const struct { int key, reverb; } keys[] = {
        { 42, melodic + MSynCurves::Linear (31) }, { 49, melodic }, { 32, 960 }, { 20, 960 },
    };
    for (const auto& k : keys)
    {
        Send (0x90 | kDrums, k.key, 100);
        EXPECT_EQ (drums.busAttenuation[2], k.reverb) << k.key;
        EXPECT_EQ (drums.stacking, 0);
        EXPECT_EQ (VoiceStates (drums).size(), 1u) << "a new hit of a drum key cuts its old one";
        Send (0x80 | kDrums, k.key, 0);
        Controller (kDrums, 120, 0);
    }
    EXPECT_EQ (MSynCurves::Linear (31), 122);
}

// a note-off under the pedal keeps the note until the pedal lifts; of two
// notes of one key the later goes first
TEST_F (MSynModuleGsTest, PedalHoldsAndSameKeyReleasesNewestFirst)
{
    const MSynVoiceInfo& info = Part (0).GetInfo();
    Controller (0, 64, 100);
    Send (0x90, 60, 100);
    Render();
    Send (0x80, 60, 0);
    Render();
    EXPECT_EQ (VoiceStates (info), (std::vector<int> { MSynVoice::kHeld }));
    Controller (0, 64, 70);
    EXPECT_EQ (VoiceStates (info), (std::vector<int> { MSynVoice::kHeld }));
    Controller (0, 64, 63);
    EXPECT_EQ (VoiceStates (info), (std::vector<int> { MSynVoice::kReleased }));
    Controller (0, 120, 0);

    Send (0x90, 60, 100);
    Send (0x90, 60, 100);
    EXPECT_EQ (Part (0).GetNoteCount (60), 2);
    Render();
    Send (0x80, 60, 0);
    EXPECT_EQ (Part (0).GetNoteCount (60), 1);
    EXPECT_EQ (VoiceStates (info), (std::vector<int> { MSynVoice::kSounding, MSynVoice::kReleased }));
}

// resetting all controllers lets go of what the pedal held and takes the
// bend back, in the voices as well as in the stored values
TEST_F (MSynModuleGsTest, ResetAllControllersReleasesHeldNotesAndTheBend)
{
    const MSynVoiceInfo& info = Part (0).GetInfo();
    Controller (0, 64, 127);
    Send (0xE0, 127, 127);
    Send (0x90, 60, 100);
    Render();
    Send (0x80, 60, 0);
    ASSERT_EQ (VoiceStates (info), (std::vector<int> { MSynVoice::kHeld }));
    ASSERT_EQ (info.pitchOffset, 199);

    Controller (0, 121, 0);

    EXPECT_EQ (VoiceStates (info), (std::vector<int> { MSynVoice::kReleased }));
    EXPECT_EQ (info.pitchOffset, 0);
    EXPECT_EQ (Part (0).GetController (64), 0);
}

// voices started through the rhythm map go with All Notes Off, All Sound
// Off, the pedal's release and a program change of the drum part
TEST_F (MSynModuleGsTest, DrumPartSilencesItsMapsVoices)
{
    const MSynVoiceInfo& drums = Part (kDrums).GetSynMap()->GetInfo();
    const auto hit = [this] (int key) { Send (0x90 | kDrums, key, 100); Render(); };

    hit (49);
    ASSERT_EQ (VoiceStates (drums), (std::vector<int> { MSynVoice::kSounding }));
    Controller (kDrums, 123, 0);
    EXPECT_EQ (VoiceStates (drums), (std::vector<int> { MSynVoice::kReleased }));

    hit (51);
    Controller (kDrums, 120, 0);
    EXPECT_TRUE (VoiceStates (drums).empty());

    Controller (kDrums, 64, 127);
    hit (49);
    Send (0x80 | kDrums, 49, 0);
    EXPECT_EQ (VoiceStates (drums), (std::vector<int> { MSynVoice::kHeld }));
    Controller (kDrums, 64, 0);
    EXPECT_EQ (VoiceStates (drums), (std::vector<int> { MSynVoice::kReleased }));
    Render (4096);

    hit (49);
    Send (0xC0 | kDrums, 0);
    EXPECT_TRUE (VoiceStates (drums).empty());
    hit (49);
    EXPECT_EQ (VoiceStates (drums).size(), 1u) << "the kit loads again after the program change";
}

// a note-on outside the key range, or with note messages off, does nothing
TEST_F (MSynModuleGsTest, KeyRangeAndReceiveSwitchGateNotes)
{
    const MSynVoiceInfo& info = Part (0).GetInfo();
    Part (0).SetKeyRangeLow (50);
    Part (0).SetKeyRangeHigh (70);

    const struct { int key; bool sounds; } keys[] = { { 49, false }, { 50, true }, { 70, true }, { 71, false } };
    for (const auto& k : keys)
    {
        Send (0x90, k.key, 100);
        EXPECT_EQ (VoiceStates (info).size(), k.sounds ? 1u : 0u) << k.key;
        EXPECT_EQ (Part (0).GetNoteCount (k.key), k.sounds ? 1 : 0) << k.key;
        Controller (0, 120, 0);
    }

    Part (0).SetRxNoteMessage (0);
    Send (0x90, 60, 100);
    EXPECT_TRUE (VoiceStates (info).empty());
}
