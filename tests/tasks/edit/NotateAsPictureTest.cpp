// A picture of what "Notate As" and "Set Voice" write, drawn with the real
// fonts beside the test program (notate_as.png) for a person to look at:
// measure 1 eight sixteenths turned into a trill on a half note with its
// two-note ending as grace notes; measure 2 four rolled notes as one chord
// with an arpeggio mark, then a dotted quarter split into tied notes;
// measure 3 the top head of a chord moved into voice 2.

#include "app/ProgramGlobals.h"
#include "commands/CommandRouter.h"
#include "commands/OpenScores.h"
#include "model/items/CTrkBar.h"
#include "model/score/CScore.h"
#include "notation/CRawNote.h"
#include "music/PitchTables.h"
#include "support/CFontTestSetup.h"
#include "support/ItemPicture.h"
#include "support/TaskFixture.h"
#include "tasks/core/CSelect.h"
#include "tasks/edit/CNotateAsTask.h"

#include <gtest/gtest.h>

namespace
{
    class NotateAsPictureTest : public TaskFixture::TTaskTest
    {
    };
}

// Three rewritten figures drawn as the page shows them.
TEST_F (NotateAsPictureTest, TrillArpeggioTiedNotesAndVoices)
{
    CFontTestSetup fonts;
    ASSERT_TRUE (fonts.HasMusicFont());
    CScore score;
    std::vector<TaskFixture::TNote> notes;
    const int trill[8] = { 74, 72, 74, 72, 74, 72, 71, 72 };
    for (int i = 0; i < 8; ++i)
        notes.push_back ({ 0, 0, i * 120, SIXTEENTH_NOTE_INDEX, trill[i] });
    notes.push_back ({ 0, 0, 960, HALF_NOTE_INDEX, 77 });
    for (int i = 0; i < 4; ++i)
        notes.push_back ({ 0, 1, i * 120, SIXTEENTH_NOTE_INDEX, 60 + (i == 0 ? 0 : i == 1 ? 4 : i == 2 ? 7 : 12) });
    notes.push_back ({ 0, 1, 480, QUARTER_NOTE_INDEX, 74 });
    notes.push_back ({ 0, 1, 960, QUARTER_NOTE_INDEX, 76 });
    notes.push_back ({ 0, 1, 1440, QUARTER_NOTE_INDEX, 77 });
    notes.push_back ({ 0, 2, 0, HALF_NOTE_INDEX, 67 });
    notes.push_back ({ 0, 2, 0, HALF_NOTE_INDEX, 76, true });
    notes.push_back ({ 0, 2, 960, HALF_NOTE_INDEX, 72 });
    TaskFixture::Build (score, 1, 3, notes);

    for (int i = 0; i < 8; ++i)
        TaskFixture::Select (score, 0, 0, i * 120);
    DoCommand (gOpenScores, CNotateAsTask::CMD_TRILL, -1);

    CSelect::Of (score).DeselectItems();
    for (int i = 0; i < 4; ++i)
    {
        auto& note = *reinterpret_cast<CRawNote*> (TaskFixture::HeadAt (score, 0, 1, i * 120));
        note.GetPart (0)->m_clocks = static_cast<std::uint16_t> (480 - i * 120);
        TaskFixture::Select (score, 0, 1, i * 120);
    }
    DoCommand (gOpenScores, CNotateAsTask::CMD_ARPEGGIO, -1);

    CSelect::Of (score).DeselectItems();
    auto& dotted = *reinterpret_cast<CRawNote*> (TaskFixture::HeadAt (score, 0, 1, 480));
    dotted.SetNumDots (1);
    TaskFixture::HeadAt (score, 0, 1, 960)->MarkDeleted();
    score.GetTrkBar (0, 1)->PurgeDeletedItems();
    TaskFixture::HeadAt (score, 0, 1, 1440)->m_clock = 1200;
    TaskFixture::Select (score, 0, 1, 480);
    DoCommand (gOpenScores, CNotateAsTask::CMD_TIED_NOTES, -1);

    CSelect::Of (score).DeselectItems();
    TaskFixture::Select (score, 0, 2, 0);
    auto& chord = *reinterpret_cast<CRawNote*> (TaskFixture::HeadAt (score, 0, 2, 0));
    for (int n = 0; n < chord.m_numParts; ++n)
        chord.GetPart (n)->SetSelected (chord.GetPart (n)->m_pitch == 76);
    DoCommand (gOpenScores, 9681, 0);
    CSelect::Of (score).DeselectItems();

    EXPECT_TRUE (ItemPicture::PaintFirstSystems (score, "notate_as.png", [] (CBarItem& item) { item.Draw(); }));
    gScore = gMainScore = nullptr;
}
