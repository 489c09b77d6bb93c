// Deleting a group bus from the mixer, undone and redone on a real score
// graph: the tracks' assignments, the group's record and its processors
// come back and go again, and the sound takes the road the records name.

#include "audio/CAudioEngine.h"
#include "audio/CAudioProcessorGraph.h"
#include "audio/CInsert.h"
#include "commands/TrackMixerOps.h"
#include "model/items/CTrack.h"
#include "model/score/CScore.h"
#include "model/score/UndoCommands.h"
#include "support/MixerFixture.h"
#include "tasks/edit/CMixerGroupTask.h"

namespace
{
    class CMixerGroupTaskTest : public MixerFixture
    {
    protected:
        void SetUp() override
        {
            MixerFixture::SetUp();
            for (int g = 0; g < 3; ++g)
                ASSERT_EQ (gAudioEngine->AddGroupBus(), g);
            m_graph->m_groupInserts[1].m_name = "Strings";
            m_graph->m_groupInserts[1].SetEffect (0, 2000);
            m_reverb = m_graph->m_groupInserts[1].m_effects[0];
            ASSERT_GT (m_reverb, 0);
            GiveInstrument (0);
            for (int t = 1; t < 3; ++t)
                TrackBus (t).SetMute (true);
            SetTrackBus (0, 1);
            SetTrackBus (1, 2);
            SetTrackBus (2, 0);
            m_view->Layout();
            m_score->m_bModified = false;
        }

        std::vector<int> Groups() const
        {
            std::vector<int> groups;
            for (int t = 0; t < 3; ++t)
                groups.push_back (m_score->GetTrack (t)->m_groupBus);
            return groups;
        }

        // The left peak of a group's output after a rendered block.
        float GroupPeak (int group)
        {
            RenderPeak();
            float left = 0.0f, right = 0.0f;
            m_graph->m_groupInserts[(size_t) group].GetMeterLevels (left, right);
            return left;
        }

        bool Exists (int node) const { return gAudioEngine->GetNodeProcessor (node) != nullptr; }

        int m_reverb = -1;
    };
}

// Group 1 of groups 0-2 deleted: its track to the master bus, group 2's
// track to group 1. Undo brings the record, the assignments and the
// group's reverb back, and the tone plays through the group's output
// again; redo deletes it again, reverb and all.
TEST_F (CMixerGroupTaskTest, DeletingAGroupIsUndoneWithItsProcessors)
{
    ASSERT_GT (GroupPeak (1), 0.0f) << "the tone plays through group 1";
    const int filed = m_score->GetUndoIndex();

    m_view->DeleteGroupBus (1);
    EXPECT_EQ (m_score->GetUndoIndex(), filed + 1);
    EXPECT_EQ (Groups(), (std::vector<int> { -1, 1, 0 }));
    ASSERT_EQ (m_graph->m_groupInserts.size(), 2u);
    EXPECT_FALSE (Exists (m_reverb));
    EXPECT_FALSE (m_view->m_groupStrips[2].isVisible());
    EXPECT_GT (RenderPeak(), 0.0f) << "the tone reaches the output through the master bus";

    UndoTask();
    EXPECT_EQ (Groups(), (std::vector<int> { 1, 2, 0 }));
    ASSERT_EQ (m_graph->m_groupInserts.size(), 3u);
    EXPECT_EQ (m_graph->m_groupInserts[1].m_name, "Strings");
    const int reverb = m_graph->m_groupInserts[1].m_effects[0];
    EXPECT_TRUE (Exists (reverb));
    EXPECT_GT (GroupPeak (1), 0.0f) << "the tone plays through group 1 again";
    EXPECT_TRUE (m_view->m_groupStrips[2].isVisible());
    EXPECT_EQ (m_view->m_trackStrips[0].m_outputGroup, 1);

    RedoTask();
    EXPECT_EQ (Groups(), (std::vector<int> { -1, 1, 0 }));
    ASSERT_EQ (m_graph->m_groupInserts.size(), 2u);
    EXPECT_FALSE (Exists (reverb));
    EXPECT_GT (RenderPeak(), 0.0f);

    UndoTask();
    EXPECT_TRUE (Exists (m_graph->m_groupInserts[1].m_effects[0])) << "a second undo makes it again";
}

// With 8 group buses "+" is off and the options menu offers no new group;
// adding from the menu then does nothing.
TEST_F (CMixerGroupTaskTest, EightGroupsAreTheMost)
{
    // Records without processors for the middle ones (the graph rebuilds its
    // order at each new connection, which is slow), the last through "+".
    for (int g = 3; g < 7; ++g)
        m_graph->AddGroupInsert();
    m_info->AddGroupBus (false);
    ASSERT_EQ (m_graph->m_groupInserts.size(), 8u);
    EXPECT_FALSE (m_info->m_addGroupButton.isEnabled());
    const auto menu = m_info->MakeOptionsMenu();
    bool offersGroup = false;
    for (juce::PopupMenu::MenuItemIterator item (menu); item.next();)
        offersGroup = offersGroup || item.getItem().text == "Add group channel";
    EXPECT_FALSE (offersGroup);
    m_info->ApplyOption (2);
    EXPECT_EQ (m_graph->m_groupInserts.size(), 8u);
    EXPECT_FALSE (m_score->m_bModified) << "adding a group is not an edit of the score";
}
