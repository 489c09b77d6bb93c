#include "app/ProgramGlobals.h"
#include "synth/MSynModuleGs.h"
#include "support/Sf2Builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace
{
    constexpr float kRate = 8000.0f;   // a low rate keeps seconds of tail cheap to render
    constexpr int kBlock = 256;

    // A GS module over the sine bank; with mayRest false both effects run
    // every piece, which is what the resting module must sound like.
    class TRestModule : public MSynModuleGs
    {
    public:
        TRestModule (const char* bankPath, bool mayRest)
        {
            m_effectsMayRest = mayRest;
            EXPECT_EQ (Init(), 0);
            EXPECT_EQ (LoadBank (0, bankPath), 0);
            ReloadPrograms();
            EXPECT_EQ (SetSampleRate (kRate), 0);
            EXPECT_EQ (SetBlockSize (kBlock), 0);
        }

        void Send (int status, int d1, int d2)
        {
            const std::uint8_t bytes[3] = { static_cast<std::uint8_t> (d1), static_cast<std::uint8_t> (d2), 0 };
            ShortMsg ({ 0, static_cast<std::uint8_t> (status), bytes });
        }

        // n samples of both outputs appended to the recording.
        void RenderInto (std::vector<float>& recording, int n)
        {
            std::vector<float> left (static_cast<size_t> (n)), right (static_cast<size_t> (n));
            float* outputs[] { left.data(), right.data() };
            Render (outputs, n);
            for (int i = 0; i < n; ++i)
            {
                recording.push_back (left[static_cast<size_t> (i)]);
                recording.push_back (right[static_cast<size_t> (i)]);
            }
        }

        bool VoicesDone() const { return GetActiveList().count == 0 && GetReleasedList().count == 0; }
    };

    struct TRestCase
    {
        const char* name;
        int reverbSend;     // controller 91
        int chorusSend;     // controller 93
        int channel;
        int hostBlock;      // samples per Render call (longer than the block: rendered in pieces)
    };

    class MSynVoicesRestTest : public ::testing::TestWithParam<TRestCase>
    {
    protected:
        MSynVoicesRestTest() : m_bank (Sf2Builder::SineBank().Build()) { ResetProgramGlobals(); }
        ~MSynVoicesRestTest() override { ResetProgramGlobals(); }

        Sf2Builder::TTempFile m_bank;
    };
}

// A note, its release and the effects' tails until both effects rest, then
// a second note after the rest: the module whose effects rest gives every
// sample of the one whose effects always run, the tails ring to their end
// in both, and the effects run again for the second note.
TEST_P (MSynVoicesRestTest, RestingEffectsChangeNoSample)
{
    const TRestCase& c = GetParam();
    TRestModule resting (m_bank.Path(), true);
    TRestModule running (m_bank.Path(), false);
    std::vector<float> rested, ran;

    const auto both = [&] (auto fn) { fn (resting); fn (running); };
    both ([&] (TRestModule& m) {
        m.Send (0xB0 | c.channel, 91, c.reverbSend);
        m.Send (0xB0 | c.channel, 93, c.chorusSend);
        m.Send (0x90 | c.channel, 69, 110);
        m.RenderInto (&m == &resting ? rested : ran, c.hostBlock * 3);
        m.Send (0x80 | c.channel, 69, 0);
    });

    // Until every voice has ended and the sounding effects rest (30 s at most).
    std::int64_t piecesAtVoicesDone = -1;
    size_t samplesAtVoicesDone = 0;
    for (int i = 0; i < static_cast<int> (30 * kRate) / c.hostBlock; ++i)
    {
        const auto counts = resting.GetRenderCounts();
        both ([&] (TRestModule& m) { m.RenderInto (&m == &resting ? rested : ran, c.hostBlock); });
        if (piecesAtVoicesDone < 0 && resting.VoicesDone())
        {
            piecesAtVoicesDone = resting.GetRenderCounts().pieces;
            samplesAtVoicesDone = rested.size();
        }
        const auto after = resting.GetRenderCounts();
        const bool reverbRests = c.reverbSend == 0 || after.reverbRests > counts.reverbRests;
        const bool chorusRests = c.chorusSend == 0 || after.chorusRests > counts.chorusRests;
        if (piecesAtVoicesDone >= 0 && reverbRests && chorusRests && after.reverbRuns == counts.reverbRuns
            && after.chorusRuns == counts.chorusRuns)
            break;
    }
    ASSERT_GE (piecesAtVoicesDone, 0) << "the note ends";
    const auto afterFirst = resting.GetRenderCounts();
    EXPECT_EQ (afterFirst.reverbRuns + afterFirst.reverbRests, afterFirst.pieces);
    EXPECT_EQ (afterFirst.chorusRuns + afterFirst.chorusRests, afterFirst.pieces);
    if (c.reverbSend > 0)
    {
        EXPECT_GT (afterFirst.reverbRuns, piecesAtVoicesDone) << "the reverb tail rings on after the last voice";
        EXPECT_TRUE (std::any_of (rested.begin() + static_cast<std::ptrdiff_t> (samplesAtVoicesDone), rested.end(),
                                  [] (float v) { return v != 0.0f; }))
            << "the tail is heard after the voices";
    }

    // A rest long enough to count, then the second note.
    both ([&] (TRestModule& m) {
        for (int i = 0; i < 8; ++i)
            m.RenderInto (&m == &resting ? rested : ran, c.hostBlock);
        m.Send (0x90 | c.channel, 64, 100);
        m.RenderInto (&m == &resting ? rested : ran, c.hostBlock * 4);
        m.Send (0x80 | c.channel, 64, 0);
        m.RenderInto (&m == &resting ? rested : ran, c.hostBlock * 8);
    });
    const auto last = resting.GetRenderCounts();
    EXPECT_GT (last.reverbRests + last.chorusRests, afterFirst.reverbRests + afterFirst.chorusRests) << "the rest between";
    if (c.reverbSend > 0)
    {
        EXPECT_GT (last.reverbRuns, afterFirst.reverbRuns) << "the second note's send wakes the reverb";
    }
    if (c.chorusSend > 0)
    {
        EXPECT_GT (last.chorusRuns, afterFirst.chorusRuns) << "the second note's send wakes the chorus";
    }

    ASSERT_EQ (rested.size(), ran.size());
    const auto differ = std::mismatch (rested.begin(), rested.end(), ran.begin());
    EXPECT_EQ (differ.first, rested.end()) << "first differing sample "
                                           << (differ.first - rested.begin()) / 2 << " of " << rested.size() / 2;
    EXPECT_EQ (running.GetRenderCounts().reverbRests + running.GetRenderCounts().chorusRests, 0);
}

INSTANTIATE_TEST_SUITE_P (Sends, MSynVoicesRestTest,
                          ::testing::Values (TRestCase { "ReverbOnly", 127, 0, 0, kBlock },
                                             TRestCase { "ChorusOnly", 0, 127, 3, kBlock },
                                             TRestCase { "BothInLongHostBlocks", 100, 100, 5, kBlock * 3 + 17 },
                                             TRestCase { "BothInShortHostBlocks", 127, 127, 0, 100 },
                                             TRestCase { "DryNote", 0, 0, 1, kBlock }),
                          [] (const auto& info) { return std::string (info.param.name); });

// Nothing playing: after the first piece finds both effects clear they rest,
// and no voice is rendered. One note on one part: one voice render per
// piece, however many other parts there are, and its sends wake the effects.
TEST (MSynVoicesWorkTest, SilentPartsAndEffectsDoNoWork)
{
    ResetProgramGlobals();
    const Sf2Builder::TTempFile bank (Sf2Builder::SineBank().Build());
    TRestModule module (bank.Path(), true);
    std::vector<float> recording;

    for (int i = 0; i < 40; ++i)
        module.RenderInto (recording, kBlock);
    auto counts = module.GetRenderCounts();
    EXPECT_EQ (counts.pieces, 40);
    EXPECT_EQ (counts.voiceRenders, 0);
    EXPECT_EQ (counts.reverbRuns, 1);
    EXPECT_EQ (counts.reverbRests, 39);
    EXPECT_EQ (counts.chorusRuns, 1);
    EXPECT_EQ (counts.chorusRests, 39);
    EXPECT_TRUE (std::all_of (recording.begin(), recording.end(), [] (float v) { return v == 0.0f; }));

    module.Send (0xB2, 91, 127);
    module.Send (0xB2, 93, 127);
    module.Send (0x92, 60, 100);
    for (int i = 0; i < 10; ++i)
        module.RenderInto (recording, kBlock);
    const auto playing = module.GetRenderCounts();
    EXPECT_EQ (playing.voiceRenders - counts.voiceRenders, 10) << "one voice, one render per piece";
    EXPECT_EQ (playing.reverbRuns - counts.reverbRuns, 10);
    EXPECT_EQ (playing.chorusRuns - counts.chorusRuns, 10);
    ResetProgramGlobals();
}
