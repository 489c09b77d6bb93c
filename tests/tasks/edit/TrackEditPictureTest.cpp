// The track edits drawn on one page with the real fonts and written as
// track-edits.png beside the test program, for a person to look at: a piano
// chord whose lowest head "Move to Next Staff" took to the bass staff, a
// melody with the tablature track "Notes to Tablature" made under it, and a
// chord track exploded onto three new staves below it.

#include "commands/CommandRouter.h"
#include "commands/OpenScores.h"
#include "commands/SavePageImage.h"
#include "model/items/AlertLinks.h"
#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "music/PitchTables.h"
#include "notation/CRawNote.h"
#include "support/CFontTestSetup.h"
#include "support/TaskFixture.h"
#include "support/TestEnvironment.h"
#include "tasks/core/CSelect.h"
#include "tasks/edit/CExplodeTask.h"
#include "tasks/edit/CTablatureTask.h"
#include "tasks/edit/TrackDialogLinks.h"

#include <gtest/gtest.h>

namespace
{
    // Every system holds a staff record for each of its staves.
    testing::AssertionResult StavesComplete (CScore& score)
    {
        for (int l = 0; l < score.GetNumLines(); ++l)
        {
            CLine& line = *score.GetLine (l);
            if (line.m_numStaves != score.GetNumTracks())
                return testing::AssertionFailure() << "system " << l << " has " << line.m_numStaves << " staves";
            for (int s = 0; s < line.m_numStaves; ++s)
                if (line.GetStaff (s) == nullptr)
                    return testing::AssertionFailure() << "system " << l << " lacks staff " << s;
        }
        return testing::AssertionSuccess();
    }

    constexpr int PICTURE_MOVE_NEXT = 9635;
    constexpr int PICTURE_QUARTER = QUARTER_NOTE_INDEX;

    class TrackEditPictureTest : public TaskFixture::TTaskTest
    {
    };
}

TEST_F (TrackEditPictureTest, StaffMoveTablatureAndExplodeOnOnePage)
{
    CFontTestSetup fonts;
    ASSERT_TRUE (fonts.HasMusicFont());
    CScore score;
    std::vector<TaskFixture::TNote> notes;
    for (const int pitch : { 60, 64, 67 })
        notes.push_back ({ 0, 0, 0, 2, pitch, pitch != 60 });
    notes.push_back ({ 0, 0, 960, 2, 67 });
    int clock = 0;
    for (const int pitch : { 76, 74, 72, 71 })
    {
        notes.push_back ({ 1, 0, clock, PICTURE_QUARTER, pitch });
        clock += 480;
    }
    for (const int c : { 0, 960 })
        for (const int pitch : { 72, 76, 79 })
            notes.push_back ({ 2, 0, c, 2, pitch, pitch != 72 });
    TaskFixture::Build (score, 3, 2, notes);
    score.GetTrack (0)->SetTrackType (1, 0, 0, true);
    for (int l = 0; l < score.GetNumLines(); ++l)
        score.GetLine (l)->GetStaff (0)->SetClef (1, 1);
    score.RecalcBars();
    score.UpdateLayout();

    // The piano chord's C4 to the bass staff.
    TaskFixture::Select (score, 0, 0, 0);
    auto* chord = reinterpret_cast<CRawNote*> (TaskFixture::HeadAt (score, 0, 0, 0));
    for (int n = 0; n < chord->m_numParts; ++n)
        chord->GetPart (n)->SetSelected (chord->GetPart (n)->m_pitch == 60);
    DoCommand (gOpenScores, PICTURE_MOVE_NEXT, 0);
    ASSERT_TRUE (StavesComplete (score));

    // The melody to a new tablature track.
    gAlertLinks.askYesNo = [] (const juce::String&, const juce::String&, const juce::String&) { return true; };
    gTrackDialogLinks.runTabDialog = [] (CTablatureTask& task) {
        task.m_floating = true;
        return true;
    };
    score.GetContext().m_track = 1;
    for (const int c : { 0, 480, 960, 1440 })
        TaskFixture::Select (score, 1, 0, c);
    DoCommand (gOpenScores, CTablatureTask::COMMAND, 0);
    ASSERT_EQ (score.GetNumTracks(), 4);
    ASSERT_TRUE (score.GetTrack (2)->IsTablature());
    ASSERT_TRUE (StavesComplete (score));

    // The chords over three new staves below their track.
    CSelect::Of (score).DeselectItems();
    score.GetContext().m_track = 3;
    score.GetTrkBar (3, 0)->SetStaffSelected (CTrkBar::ALL_STAVES, 1);
    gTrackDialogLinks.runExplodeDialog = [] {
        gExplodeStaves = 3;
        gExplodePlacement = CExplodeTask::PLACE_BELOW;
        return true;
    };
    DoCommand (gOpenScores, CExplodeTask::COMMAND, 0);
    ASSERT_EQ (score.GetNumTracks(), 7);
    ASSERT_TRUE (StavesComplete (score));
    score.UpdateLayout();
    ASSERT_TRUE (StavesComplete (score));

    const juce::Image image = RenderPageImage (score, 0);
    ASSERT_TRUE (image.isValid());
    ASSERT_TRUE (TestEnvironment::WritePictureBesideProgram (image, "track-edits.png"));
}
