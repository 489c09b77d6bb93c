// "Add Expression" from an instrument's controller and key-switch lists,
// run through the command router as the page's context menu runs it, with
// a device definition written by the test.

#include "commands/CommandRouter.h"
#include "commands/OpenScores.h"
#include "devices/DeviceLookupFixture.h"
#include "items/CExpression.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/items/ItemTypes.h"
#include "model/score/CScore.h"
#include "music/PitchTables.h"
#include "support/TaskFixture.h"
#include "tasks/edit/CAddExprTask.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
    constexpr int kExprKeySwitch = 0x3535;
    constexpr int kExprController = 0x3536;

    const char* const kExprDevice =
        "<ControllerNames><Controller name=\"Mod\" cc=\"1\"/><Controller name=\"Volume\" cc=\"7\"/></ControllerNames>"
        "<KeySwitchNames><KeySwitch name=\"Legato\" key=\"25\"/><KeySwitch name=\"\" key=\"30\"/></KeySwitchNames>"
        "<Instruments><Instrument name=\"Violin\"/></Instruments>";

    // The first live expression of track 0's first measure, or null.
    CExpression* FirstExpression (CScore& score)
    {
        for (CBarItem* item : score.GetTrkBar (0, 0)->GetItems()->GetLiveRecords())
            if (item->m_type == EXPRESSION_OBJ)
                return static_cast<CExpression*> (item);
        return nullptr;
    }

    class AddExprTaskTest : public DeviceLookupFixture
    {
    protected:
        // One measure whose track plays the "Violin" of the test's device.
        void BuildViolin (CScore& score, int libraryIndex = 0)
        {
            Define ("strings", "SampleTank 3", kExprDevice);
            TaskFixture::Build (score, 1, 1, { { 0, 0, 0, QUARTER_NOTE_INDEX, 72 } });
            CTrack& track = *score.GetTrack (0);
            track.m_voices[0].deviceId = kSampleTank;
            track.m_voices[0].libraryIndex = libraryIndex;
            std::memset (track.m_voiceNames[0], 0, CTrack::NAME_SIZE);
            std::strcpy (track.m_voiceNames[0], "Violin");
            score.m_context.m_track = 0;
            score.m_context.m_measure = 0;
            score.m_context.m_voice = 0;
        }

        void TearDown() override
        {
            gScore = gMainScore = nullptr;
            DeviceLookupFixture::TearDown();
        }
    };
}

// The controller "Volume" (7): a playback expression storing controller 8,
// its name as the text, at 10 points, 30 clocks early, 3 spaces up, with a
// dotted line; one undo step.
TEST_F (AddExprTaskTest, ControllerSwitchExpression)
{
    CScore score;
    BuildViolin (score);
    ASSERT_EQ (CAddExprTask::SwitchesOf (*score.GetTrack (0), 0, true)[1].name, "Volume");
    TaskFixture::ExpectUndoRedoExactUnselected (score, [&] { DoCommand (gOpenScores, kExprController, 1); });
    EXPECT_EQ (score.GetUndoText(), "Undo Add Expression");
    const CExpression* expression = FirstExpression (score);
    ASSERT_NE (expression, nullptr);
    EXPECT_EQ (expression->GetExprKind(), CExpression::PLAYBACK_EVENT);
    EXPECT_EQ (expression->m_font.m_size, 10);
    EXPECT_EQ (expression->m_offsetClock, -30);
    EXPECT_EQ (expression->m_vOffset, -300);
    EXPECT_EQ (expression->GetLineType(), 3);
    EXPECT_TRUE (expression->HasFlag2 (CExpression::PRINT_TEXT));
    EXPECT_EQ (expression->m_playback.m_ctrlNum, 8);
    EXPECT_EQ (expression->m_playback.m_ksPitch, 0);
    EXPECT_TRUE (expression->HasFlag (CExpression::HAS_TEXT));
    EXPECT_EQ (expression->GetText(), "Volume");
}

// A key switch with an empty name keeps its switch but has no text; a
// library index above 1000 in the track is reset to 0.
TEST_F (AddExprTaskTest, UnnamedKeySwitchAndAStrayLibraryIndex)
{
    CScore score;
    BuildViolin (score, 1500);
    const auto switches = CAddExprTask::SwitchesOf (*score.GetTrack (0), 0, false);
    EXPECT_EQ (score.GetTrack (0)->m_voices[0].libraryIndex, 0);
    int unnamed = -1;
    for (std::size_t i = 0; i < switches.size(); ++i)
        if (switches[i].name.isEmpty())
            unnamed = static_cast<int> (i);
    ASSERT_GE (unnamed, 0);
    score.GetTrack (0)->m_voices[0].libraryIndex = 1500;

    TaskFixture::ExpectUndoRedoExactUnselected (score, [&] { DoCommand (gOpenScores, kExprKeySwitch, unnamed); });
    EXPECT_EQ (score.GetTrack (0)->m_voices[0].libraryIndex, 0);
    const CExpression* expression = FirstExpression (score);
    ASSERT_NE (expression, nullptr);
    EXPECT_EQ (expression->m_playback.m_ksPitch, switches[static_cast<std::size_t> (unnamed)].number + 1);
    EXPECT_FALSE (expression->HasFlag (CExpression::HAS_TEXT));
    EXPECT_EQ (expression->GetText(), "");
    EXPECT_EQ (expression->m_length, CExpression::RECORD_LENGTH);
}

// A switch name of 2000 bytes (three-byte characters) is cut at a whole
// character so that the record and its terminator fit the task's buffer
// and the expression's text.
TEST_F (AddExprTaskTest, LongSwitchNameIsCutAtAWholeCharacter)
{
    juce::String name;
    for (int i = 0; i < 666; ++i)
        name += juce::String (juce::CharPointer_UTF8 ("\xe2\x82\xac"));   // the euro sign
    name += "ab";
    ASSERT_EQ (std::strlen (name.toRawUTF8()), 2000u);
    const juce::String cut = CAddExprTask::FittingText (name);
    const int bytes = static_cast<int> (std::strlen (cut.toRawUTF8()));
    EXPECT_LE (bytes, CExpression::MAX_TEXT_BYTES);
    EXPECT_EQ (bytes % 3, 0) << "only whole euro signs";
    EXPECT_TRUE (name.startsWith (cut));
    EXPECT_LE (CExpression::LengthForText (bytes), CAddExprTask::ITEM_BUFFER_SIZE);
    EXPECT_EQ (CAddExprTask::FittingText ("Volume"), "Volume");
}
