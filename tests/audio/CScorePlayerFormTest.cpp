// The play order of a score's form built from the program's own items: end
// repeats as the measure adds them, endings as the ending tool makes them,
// forward repeat barlines and navigation marks, the jumps linked as an edit
// links them.

#include "app/ProgramGlobals.h"
#include "audio/CScorePlayer.h"
#include "audio/TapeDeckSeams.h"
#include "items/CEnding.h"
#include "items/CJumper.h"
#include "items/CTextJumper.h"
#include "model/items/CBarItem.h"
#include "model/items/ItemFieldOffsets.h"
#include "model/items/ItemTypes.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "support/ScoreFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
    class CScorePlayerFormTest : public ::testing::Test
    {
    protected:
        struct TForm
        {
            std::vector<int> starts;                        // bars with a forward repeat barline
            std::vector<std::pair<int, int>> repeats;       // end repeat: bar, passes
            std::vector<std::array<int, 3>> endings;        // bar, span, mask of passes
            std::vector<std::pair<int, int>> marks;         // navigation mark: bar, kind
        };

        void SetUp() override
        {
            ResetProgramGlobals();
            gPlayState = 1;
        }
        void TearDown() override { ResetProgramGlobals(); }

        CScore& Score() { return *m_owned; }

        // A new score of bars measures in that form, repeats played.
        void Shape (int bars, const TForm& form)
        {
            ResetProgramGlobals();
            gPlayState = 1;
            m_owned = std::make_unique<CScore>();
            ScoreFixture::Build (Score(), 1, bars, 4, 8);
            Score().m_settings.playRepeats = true;
            for (int b = 0; b < bars; ++b)
            {
                Score().GetBar (b)->m_scoreTime = b * 1920;
                Score().GetBar (b)->m_tempo = 12000;
                Score().GetBar (b)->m_tempoNoteHead = 3;
            }
            for (int bar : form.starts)
                Score().GetBar (bar)->SetLeftType (2);
            for (const auto& [bar, passes] : form.repeats)
            {
                ASSERT_TRUE (Score().GetBar (bar)->AddRepeat());
                Score().GetBar (bar)->FindRepeat()->SetRecordByte (JumperField::NUM_PASSES, passes);
            }
            for (const auto& [bar, span, mask] : form.endings)
            {
                CEnding ending {};
                std::memset (static_cast<void*> (&ending), 0, sizeof (ending));
                ending.Init (ENDING_OBJ, CEnding::RECORD_LENGTH);
                ending.InitType (CJumper::FIRST_ENDING);
                ending.m_numPasses = static_cast<std::uint8_t> (mask);
                ending.m_targetBar = static_cast<std::int16_t> (span);
                ASSERT_NE (Score().GetBar (bar)->AddBarItem (ending), nullptr);
            }
            for (const auto& [bar, kind] : form.marks)
            {
                CTextJumper mark {};
                std::memset (static_cast<void*> (&mark), 0, sizeof (mark));
                mark.Init (TEXTJUMPER_OBJ, CTextJumper::RECORD_LENGTH);
                mark.InitType (kind);
                ASSERT_NE (Score().GetBar (bar)->AddBarItem (mark), nullptr);
            }
            Score().LinkJumps();
        }

        // The bars in play order from a start bar (chased), at most 40.
        std::vector<int> Order (int start = 0)
        {
            gScorePlayer.StartAt (&Score(), TPlayerRange {}, start, 0, 0, true, false);
            std::vector<int> bars { start };
            for (int bar = start; bars.size() < 40 && (bar = gScorePlayer.GetNextBar (bar)) >= 0;)
                bars.push_back (bar);
            return bars;
        }

        // The passes each end repeat is stored with, bar by bar.
        std::vector<int> StoredPasses()
        {
            std::vector<int> passes;
            for (int b = 0; b < Score().GetNumBars(); ++b)
                if (CBarItem* repeat = Score().GetBar (b)->FindRepeat())
                    passes.push_back (repeat->GetRecordByte (JumperField::NUM_PASSES));
            return passes;
        }

        std::unique_ptr<CScore> m_owned;
    };

    // Each pass of a repeated section takes the ending that lists it, with
    // one ending per pass or one for several; the section's end repeat is
    // taken as often as a later pass needs it, and keeps its stored passes;
    // a D.C. or D.S. plays the repeats and endings again as the first
    // time. Walked twice, the order is the same.
    TEST_F (CScorePlayerFormTest, EachPassTakesTheEndingThatListsIt)
    {
        struct TCase
        {
            const char* name;
            int bars;
            TForm form;
            std::vector<int> expected;
        };
        const TCase cases[] = {
            { "repeat without endings", 6, { { 1 }, { { 3, 1 } }, {}, {} }, { 0, 1, 2, 3, 1, 2, 3, 4, 5 } },
            { "repeat played three times", 3, { {}, { { 1, 2 } }, {}, {} }, { 0, 1, 0, 1, 0, 1, 2 } },
            { "first and second endings", 5, { {}, { { 2, 1 } }, { { 2, 1, 1 }, { 3, 1, 2 } }, {} }, { 0, 1, 2, 0, 1, 3, 4 } },
            { "second ending ends the score", 4, { {}, { { 2, 1 } }, { { 2, 1, 1 }, { 3, 1, 2 } }, {} }, { 0, 1, 2, 0, 1, 3 } },
            { "first ending of two bars", 6, { {}, { { 3, 1 } }, { { 2, 2, 1 }, { 4, 1, 2 } }, {} }, { 0, 1, 2, 3, 0, 1, 4, 5 } },
            { "endings 1, 2 and 3", 5, { {}, { { 2, 1 } }, { { 2, 1, 3 }, { 3, 1, 4 } }, {} }, { 0, 1, 2, 0, 1, 2, 0, 1, 3, 4 } },
            { "endings 1, 2 and 3 stored with two passes", 5, { {}, { { 2, 2 } }, { { 2, 1, 3 }, { 3, 1, 4 } }, {} },
              { 0, 1, 2, 0, 1, 2, 0, 1, 3, 4 } },
            { "endings 1 / 2 / 3", 6, { {}, { { 2, 1 }, { 3, 1 } }, { { 2, 1, 1 }, { 3, 1, 2 }, { 4, 1, 4 } }, {} },
              { 0, 1, 2, 0, 1, 3, 0, 1, 4, 5 } },
            { "two sections with endings", 6,
              { { 3 }, { { 1, 1 }, { 4, 1 } }, { { 1, 1, 1 }, { 2, 1, 2 }, { 4, 1, 1 }, { 5, 1, 2 } }, {} },
              { 0, 1, 0, 2, 3, 4, 3, 5 } },
            { "D.C. al Fine over a repeat", 4, { {}, { { 1, 1 } }, {}, { { 2, CJumper::FINE }, { 3, CJumper::DC_AL_FINE } } },
              { 0, 1, 0, 1, 2, 3, 0, 1, 0, 1, 2 } },
            { "D.C. al Fine over endings", 4,
              { {}, { { 1, 1 } }, { { 1, 1, 1 }, { 2, 1, 2 } }, { { 2, CJumper::FINE }, { 3, CJumper::DC_AL_FINE } } },
              { 0, 1, 0, 2, 3, 0, 1, 0, 2 } },
            { "D.S. al Coda into a repeat with endings", 6,
              { { 1 }, { { 2, 1 } }, { { 2, 1, 1 }, { 3, 1, 2 } },
                { { 1, CJumper::SEGNO }, { 3, CJumper::TO_CODA }, { 4, CJumper::DS_AL_CODA }, { 5, CJumper::CODA } } },
              { 0, 1, 2, 1, 3, 4, 1, 2, 1, 3, 5 } },
        };
        for (const TCase& c : cases)
        {
            Shape (c.bars, c.form);
            const std::vector<int> stored = StoredPasses();
            EXPECT_EQ (Order(), c.expected) << c.name;
            EXPECT_EQ (Order(), c.expected) << c.name << ", walked again";
            EXPECT_EQ (StoredPasses(), stored) << c.name;
        }
    }

    // A start inside an ending plays on from the pass that ending belongs
    // to: from the first ending back to the start and on to the second,
    // from the second straight on.
    TEST_F (CScorePlayerFormTest, AStartInAnEndingGoesOnFromItsPass)
    {
        struct TCase
        {
            int start;
            std::vector<int> expected;
        };
        const TCase cases[] = {
            { 2, { 2, 0, 1, 3, 4 } },
            { 3, { 3, 4 } },
            { 1, { 1, 2, 0, 1, 3, 4 } },
        };
        for (const TCase& c : cases)
        {
            Shape (5, { {}, { { 2, 1 } }, { { 2, 1, 1 }, { 3, 1, 2 } }, {} });
            EXPECT_EQ (Order (c.start), c.expected) << "from bar " << c.start;
        }
    }
}
