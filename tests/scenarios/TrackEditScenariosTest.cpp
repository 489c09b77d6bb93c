// Track edits in the running program: in a new Piano score a note entered
// on the treble staff is selected with the mouse and moved to the bass
// staff from the Notes menu's "Move to Next Staff"; the score and the
// drawn page show it below, and Undo puts it back.

#include "app/CPagePane.h"
#include "app/CommandIds.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CPage.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "notation/CRawNote.h"
#include "notation/TToolState.h"
#include "support/ProgramFixture.h"
#include "support/TestEnvironment.h"
#include "tasks/core/CSelect.h"

#include <gtest/gtest.h>

namespace
{
    constexpr int CMD_MOVE_TO_NEXT_STAFF = 0x25A3;

    class TrackEditScenariosTest : public ProgramFixture
    {
    protected:
        // The pane pixel of a clock of measure 0 at a staff position (half
        // spaces from the row's middle line, up positive) of a row of the
        // piano staff.
        static juce::Point<int> ClockPoint (int clock, int row, int staffPos)
        {
            CScore& score = *Score();
            CBar& measure = *score.GetBar (0);
            const CStaff& staff = *score.GetLine (measure.m_lineIndex)->GetStaff (0);
            return { measure.PosToX (measure.ClockToPos (clock, true)), staff.PosToY (staffPos, row, 0) };
        }

        // Each staff's notes of measure 0 in buffer order, "staff:clock:pitch",
        // and its rests, "staff:clock:rest".
        static juce::String Heads()
        {
            juce::StringArray heads;
            CTrkBar* trkBar = Score()->GetTrkBar (0, 0);
            for (CBarItem* item : trkBar->GetItems()->GetLiveRecords())
            {
                if (! item->IsNoteOrRest())
                    continue;
                juce::String text = juce::String (item->GetStaff()) + ":" + juce::String (item->GetClock()) + ":";
                if (item->m_type == NOTE_OBJ)
                    text << static_cast<const CRawNote&> (*item).GetPart (0)->m_pitch;
                else
                    text << "rest";
                heads.add (text);
            }
            return heads.joinIntoString (" ");
        }

        // Dark pixels of the page pane's picture in a box around a point.
        static int InkAround (const juce::Image& picture, juce::Point<int> at, int half)
        {
            int ink = 0;
            for (int y = at.y - half; y <= at.y + half; ++y)
                for (int x = at.x - half / 2; x <= at.x + half; ++x)
                    if (picture.getBounds().contains (x, y) && picture.getPixelAt (x, y).getPerceivedBrightness() < 0.5f)
                        ++ink;
            return ink;
        }

        // The page as it is drawn once the layout posted by the last step
        // has been made.
        static juce::Image PagePicture()
        {
            RunPostedMessages();
            CPagePane& pane = *PagePane (0);
            return pane.createComponentSnapshot (pane.getLocalBounds(), true, 1.0f);
        }
    };
}

// E4 F4 G4 A4 entered with the pencil on the treble staff; F4 pressed with
// the selection tool and moved down: the bass staff holds it at its clock
// (a quarter rest before it, a half rest after), the treble staff a rest in
// its place, the page draws a head in the bass staff there; Undo and Redo.
TEST_F (TrackEditScenariosTest, MoveToNextStaffTakesANoteIntoTheBassStaff)
{
    ASSERT_TRUE (NewScoreFromTemplate ("Piano"));
    ASSERT_EQ (Score()->GetTrack (0)->GetNumStaves(), 2);
    ASSERT_TRUE (ChooseTool (CMD_PENCIL_TOOL));
    for (int beat = 0; beat < 4; ++beat)
        ClickPage (0, ClockPoint (beat * 480, 0, beat - 4));
    ASSERT_EQ (Heads(), "0:0:64 0:480:65 0:960:67 0:1440:69");

    ASSERT_TRUE (ChooseTool (CMD_SELECTION_TOOL));
    ASSERT_EQ (gToolState.m_tool, 0);
    ClickPage (0, ClockPoint (480, 0, -3));
    ASSERT_EQ (Selection().m_numSelected, 1);
    const juce::Image before = PagePicture();
    // F4 above the bass staff: nine steps over its middle line.
    const juce::Point<int> below = ClockPoint (480, 1, 9);
    const int inkBefore = InkAround (before, below, 6);

    ASSERT_TRUE (IsCommandEnabled (CMD_MOVE_TO_NEXT_STAFF));
    ASSERT_TRUE (Perform (CMD_MOVE_TO_NEXT_STAFF));
    const juce::String moved = Heads();
    EXPECT_TRUE (moved.contains ("1:480:65")) << moved;
    EXPECT_TRUE (moved.contains ("0:480:rest")) << moved;
    EXPECT_FALSE (moved.contains ("0:480:65")) << moved;
    EXPECT_EQ (Selection().m_numSelected, 0);
    EXPECT_EQ (Score()->GetUndoText(), "Undo Change Staff");

    const juce::Image after = PagePicture();
    TestEnvironment::WritePictureBesideProgram (after, "scenario-move-to-next-staff.png");
    EXPECT_GT (InkAround (after, below, 6), inkBefore + 10) << "the page draws the head on the bass staff";

    ASSERT_TRUE (Perform (CMD_UNDO));
    EXPECT_EQ (Heads(), "0:0:64 0:480:65 0:960:67 0:1440:69");
    ASSERT_TRUE (Perform (CMD_REDO));
    EXPECT_EQ (Heads(), moved);
}

// A String Quartet score with a saved track set of viola and cello: the
// Tracks menu names it, Alt+1 shows only those two staves on the page and
// Alt+0 ("All Tracks") all four again; Undo takes the set back. Hide/Show
// Staves and Create Track Set are enabled with their dialog.
TEST_F (TrackEditScenariosTest, TrackSetsFromTheTracksMenuKeys)
{
    constexpr int CMD_FIRST_TRACK_SET = 0x2321;
    constexpr int CMD_HIDE_SHOW_STAVES = 0x2212;
    constexpr int CMD_CREATE_TRACK_SET = 0x2304;
    ASSERT_TRUE (NewScoreFromTemplate ("String Quartet"));
    CScore& score = *Score();
    ASSERT_EQ (score.GetNumTracks(), 4);
    CScore::TTrackSet low;
    low.name = "Low strings";
    low.trackIds = { score.GetTrack (2)->m_uniqueId, score.GetTrack (3)->m_uniqueId };
    score.m_trackSets.push_back (low);
    const auto shownStaves = [] {
        CLine& first = *Score()->GetLine (0);
        int shown = 0;
        for (int s = 0; s < first.m_numStaves; ++s)
            shown += first.IsStaffShown (s) ? 1 : 0;
        return shown;
    };
    ASSERT_EQ (shownStaves(), 4);
    EXPECT_TRUE (IsCommandEnabled (CMD_HIDE_SHOW_STAVES));
    EXPECT_TRUE (IsCommandEnabled (CMD_CREATE_TRACK_SET));
    EXPECT_TRUE (IsCommandEnabled (CMD_FIRST_TRACK_SET));
    EXPECT_FALSE (IsCommandEnabled (CMD_FIRST_TRACK_SET + 1)) << "no second set";

    const juce::Image before = PagePicture();
    const int systemsBefore = score.GetPage (0)->m_numLines;
    ASSERT_TRUE (PressKey ("Alt+1"));
    RunPostedMessages();
    EXPECT_EQ (shownStaves(), 2);
    EXPECT_TRUE (score.IsTrackHidden (0));
    EXPECT_TRUE (score.IsTrackHidden (1));
    EXPECT_FALSE (score.IsTrackHidden (2));
    EXPECT_EQ (score.GetUndoText(), "Undo Track Set");
    // Systems of two staves: the first page takes more of them, and the
    // page view draws them.
    const juce::Image after = PagePicture();
    TestEnvironment::WritePictureBesideProgram (after, "scenario-track-set.png");
    EXPECT_GT (score.GetPage (0)->m_numLines, systemsBefore);
    int changed = 0;
    for (int y = 0; y < std::min (before.getHeight(), after.getHeight()); y += 2)
        for (int x = 0; x < std::min (before.getWidth(), after.getWidth()); x += 2)
            changed += before.getPixelAt (x, y) != after.getPixelAt (x, y) ? 1 : 0;
    EXPECT_GT (changed, 1000) << "the page view shows the new layout";

    ASSERT_TRUE (PressKey ("Alt+0"));
    RunPostedMessages();
    EXPECT_EQ (shownStaves(), 4);
    ASSERT_TRUE (Perform (CMD_UNDO));
    EXPECT_EQ (shownStaves(), 2);
    ASSERT_TRUE (Perform (CMD_UNDO));
    EXPECT_EQ (shownStaves(), 4);
}
