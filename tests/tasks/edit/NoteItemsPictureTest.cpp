// A picture of the items on notes drawn as the page shows them, beside the
// test program (note_items.png) for a person to look at: a measure of two
// voices, quarters above and halves below, with a slur over each voice,
// parentheses around the first two upper notes, a spanning bracket over
// the upper voice's last two notes, a pedal line under the staff, an 8va
// over the measure, a barre and a glissando, all added by their commands,
// and a crescendo and a forte put in as records.

#include "commands/CommandRouter.h"
#include "commands/OpenScores.h"
#include "items/CBarre.h"
#include "items/CDynamic.h"
#include "items/CGroup.h"
#include "items/CHairpin.h"
#include "items/CPedal.h"
#include "items/CSlur.h"
#include "model/items/CTrkBar.h"
#include "model/score/CScore.h"
#include "music/PitchTables.h"
#include "support/CFontTestSetup.h"
#include "support/ItemPicture.h"
#include "support/NoteItemEditing.h"
#include "support/TaskFixture.h"
#include "tasks/core/CSelect.h"
#include "tasks/edit/CAddOttavaTask.h"
#include "tasks/edit/CAddSlurTask.h"
#include "tasks/edit/CEditBarreTask.h"
#include "tasks/edit/NoteItemDialogLinks.h"

#include <gtest/gtest.h>

namespace
{
    constexpr int PICTURE_GLISSANDO_COMMAND = 0x2576;
    constexpr int PICTURE_PARENTHESES_COMMAND = 0x3505;
    constexpr int PICTURE_BRACKET_COMMAND = 0x3507;
    constexpr int PICTURE_PEDAL_COMMAND = 0x3502;

    class NoteItemsPictureTest : public TaskFixture::TTaskTest
    {
    };

    // The slot of a voice's note at a clock of measure 0.
    int SlotAt (CScore& score, int clock, int voice)
    {
        return TaskFixture::HeadAt (score, 0, 0, clock, voice)->m_slot;
    }
}

TEST_F (NoteItemsPictureTest, ABarWithItsItemsOnNotes)
{
    CFontTestSetup fonts;
    ASSERT_TRUE (fonts.HasMusicFont());
    CScore score;
    const int upper[4] = { 79, 77, 76, 74 };
    std::vector<TaskFixture::TNote> notes;
    for (int i = 0; i < 4; ++i)
        notes.push_back ({ 0, 0, i * 480, QUARTER_NOTE_INDEX, upper[i] });
    notes.push_back ({ 0, 0, 0, HALF_NOTE_INDEX, 64, false, false, false, 1 });
    notes.push_back ({ 0, 0, 960, HALF_NOTE_INDEX, 60, false, false, false, 1 });
    TaskFixture::Build (score, 1, 1, notes);
    score.GetContext().m_track = 0;
    score.GetContext().m_measure = 0;

    // The tasks of this issue: 8va over the measure, a barre over the
    // middle upper notes, a glissando between the lower voice's halves.
    DoCommand (gOpenScores, CAddOttavaTask::OTTAVA_ALTA_COMMAND, -1);
    gNoteItemDialogLinks.runBarreDlg = [] (TBarreSettings&, bool) { return true; };
    TaskFixture::Select (score, 0, 0, 480);
    TaskFixture::Select (score, 0, 0, 960);
    DoCommand (gOpenScores, CBarre::EDIT_BARRE_COMMAND, CBarre::ORDINARY);
    TaskFixture::Select (score, 0, 0, 0, 1);
    TaskFixture::Select (score, 0, 0, 960, 1);
    DoCommand (gOpenScores, PICTURE_GLISSANDO_COMMAND, 0);
    CSelect::Of (score).DeselectItems();

    // Slurs over both voices, parentheses around the first two upper
    // notes, a spanning bracket over the last two and a pedal line under
    // the measure, each by its command on its selection.
    const auto onSelection = [&] (const std::vector<std::pair<int, int>>& clocksAndVoices, int command) {
        CSelect::Of (score).DeselectItems();
        for (const auto& [clock, voice] : clocksAndVoices)
            TaskFixture::Select (score, 0, 0, clock, voice);
        DoCommand (gOpenScores, command, 0);
    };
    onSelection ({ { 0, 0 }, { 1440, 0 }, { 0, 1 }, { 960, 1 } }, CAddSlurTask::SOLID_COMMAND);
    onSelection ({ { 0, 0 }, { 480, 0 } }, PICTURE_PARENTHESES_COMMAND);
    onSelection ({ { 960, 0 }, { 1440, 0 } }, PICTURE_BRACKET_COMMAND);
    onSelection ({ { 0, 0 }, { 1440, 0 } }, PICTURE_PEDAL_COMMAND);
    CSelect::Of (score).DeselectItems();
    EXPECT_EQ (NoteItemEditing::ItemsOf (score, 0, 0, SLUR_OBJ).size(), 2u);
    const auto groups = NoteItemEditing::ItemsOf (score, 0, 0, GROUP_OBJ);
    ASSERT_EQ (groups.size(), 2u);
    EXPECT_EQ (static_cast<CGroup*> (groups[0])->m_kind, CGroup::PARENTHESES);
    EXPECT_EQ (static_cast<CGroup*> (groups[1])->m_kind, CGroup::HORIZONTAL_BRACKET);

    // The hairpin and the dynamic, which have no adding command of their
    // own, put in as their records.
    const int s0 = SlotAt (score, 0, 0);
    const int s1 = SlotAt (score, 480, 0);
    const int s3 = SlotAt (score, 1440, 0);
    NoteItemEditing::Insert (score, 0, 0, HAIRPIN_OBJ, CHairpin::RECORD_LENGTH, 480, s1, [&] (CBarItem& item) {
        auto& hairpin = static_cast<CHairpin&> (item);
        hairpin.m_hairpinType = CHairpin::CRESCENDO;
        hairpin.m_endSlot = static_cast<std::int16_t> (s3);
        hairpin.m_vOffset = 900;
        hairpin.m_topVOffset = 60;
        hairpin.m_botVOffset = 60;
        hairpin.SetDefaultValues();
    });
    NoteItemEditing::Insert (score, 0, 0, DYNAMIC_OBJ, CDynamic::RECORD_LENGTH, 0, s0, [] (CBarItem& item) {
        auto& dynamic = static_cast<CDynamic&> (item);
        dynamic.m_index = 6;
        dynamic.m_centred = 1;
        dynamic.m_vOffset = 900;
    });

    for (const TItemType type : { OTTAVA_OBJ, BARRE_OBJ, GLISSANDO_OBJ, SLUR_OBJ, GROUP_OBJ, PEDAL_OBJ, HAIRPIN_OBJ, DYNAMIC_OBJ })
        EXPECT_FALSE (NoteItemEditing::ItemsOf (score, 0, 0, type).empty()) << static_cast<int> (type);
    EXPECT_TRUE (ItemPicture::PaintFirstSystems (score, "note_items.png", [] (CBarItem& item) { item.Draw(); }));
    gScore = gMainScore = nullptr;
}
