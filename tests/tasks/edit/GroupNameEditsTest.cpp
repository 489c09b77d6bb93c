// Staff-group names created, edited and removed on the main score with the
// group-name dialog answered as its controls would: each change one undo
// step, the group-name column switched with the first and last name.

#include "files/ScoreXmlFile.h"
#include "model/score/CScore.h"
#include "model/score/TGroupName.h"
#include "support/TaskFixture.h"
#include "tasks/edit/GroupNameEdits.h"
#include "tasks/edit/TrackDialogLinks.h"

#include <gtest/gtest.h>

namespace
{
    class GroupNameEditsTest : public TaskFixture::TTaskTest
    {
    };

    // The dialog answered with a name, offsets and the abbreviation box;
    // records what it was asked.
    struct TGroupDialog
    {
        juce::String name = "Strings";
        int nameH = 0;
        bool showAbbr = false;
        bool done = true;
        bool askedCreate = false;
        int runs = 0;

        void Install()
        {
            gTrackDialogLinks.runGroupNameDialog = [this] (TGroupName& record, bool create, bool& abbr, juce::Point<int>) {
                ++runs;
                askedCreate = create;
                if (! done)
                    return false;
                record.name = name;
                record.nameHOffset = nameH;
                abbr = showAbbr;
                return true;
            };
        }
    };
}

// Create switches the column on and files "Create Group Name"; an edit
// keeps -5 as -5 and clamps what lies past 800; deleting the last name
// switches the column off; Undo takes each step back with the options.
TEST_F (GroupNameEditsTest, EachChangeIsOneUndoStep)
{
    CScore score;
    TaskFixture::Build (score, 4, 1, {});
    TGroupDialog dialog;
    dialog.Install();

    TGroupName made;
    made.topTrack = 1;
    made.bottomTrack = 2;
    ASSERT_TRUE (EditGroupName (made, true, {}));
    EXPECT_TRUE (dialog.askedCreate);
    // The callers store the record and space the systems again.
    score.SetGroupNames ({ made });
    score.RespaceLines();
    EXPECT_TRUE (score.m_settings.showGroupNames);
    EXPECT_EQ (score.GetUndoText(), "Undo Create Group Name");

    for (const auto& [typed, stored] : { std::pair { -5, -5 }, std::pair { 900, 800 }, std::pair { -1000, -800 } })
    {
        TGroupName copy = score.GetGroupNames()[0];
        dialog.nameH = typed;
        dialog.name = "Woodwinds";
        dialog.showAbbr = true;
        ASSERT_TRUE (EditGroupName (copy, false, {}));
        EXPECT_FALSE (dialog.askedCreate);
        score.SetGroupNames ({ copy });
        score.RespaceLines();
        EXPECT_EQ (score.GetGroupNames()[0].nameHOffset, stored) << typed;
        EXPECT_TRUE (score.m_settings.showGroupAbbr);
        EXPECT_EQ (score.GetUndoText(), "Undo Edit Group Name");
    }

    const juce::String beforeDelete = WriteScoreXmlText (score);
    ASSERT_TRUE (DeleteGroupName (0));
    EXPECT_TRUE (score.GetGroupNames().empty());
    EXPECT_FALSE (score.m_settings.showGroupNames);
    EXPECT_EQ (score.GetUndoText(), "Undo Remove Group Name");
    EXPECT_FALSE (DeleteGroupName (0)) << "no record left";

    score.Undo();
    ASSERT_EQ (score.GetGroupNames().size(), 1u);
    EXPECT_EQ (score.GetGroupNames()[0].name, "Woodwinds");
    EXPECT_TRUE (score.m_settings.showGroupNames);
    EXPECT_EQ (TaskFixture::Describe ({ beforeDelete, {}, {} }, { WriteScoreXmlText (score), {}, {} }), "");
    for (int i = 0; i < 3; ++i)
        score.Undo();
    score.Undo();
    EXPECT_TRUE (score.GetGroupNames().empty()) << "the create is undone with the list";
    EXPECT_FALSE (score.m_settings.showGroupNames);
}

// Cancel leaves the list, the options and the undo list as they were; so
// does an edit while no dialog answers.
TEST_F (GroupNameEditsTest, CancelChangesNothing)
{
    CScore score;
    TaskFixture::Build (score, 3, 1, {});
    TGroupName record;
    record.name = "Brass";
    record.bottomTrack = 1;
    score.SetGroupNames ({ record });
    const juce::String before = WriteScoreXmlText (score);
    const int tasks = score.GetNumUndoTasks();

    TGroupName copy = record;
    gTrackDialogLinks.runGroupNameDialog = nullptr;
    EXPECT_FALSE (EditGroupName (copy, false, {})) << "no dialog";
    TGroupDialog dialog;
    dialog.done = false;
    dialog.Install();
    EXPECT_FALSE (EditGroupName (copy, false, {}));
    EXPECT_EQ (dialog.runs, 1);
    EXPECT_EQ (copy.name, "Brass");
    EXPECT_EQ (WriteScoreXmlText (score), before);
    EXPECT_EQ (score.GetNumUndoTasks(), tasks);
    EXPECT_FALSE (score.m_settings.showGroupNames);
}
