// Measure layout edits in the running program: in a new Piano score four
// quarter notes are written into the first measure with the pencil, the
// meter is set to 3/4 through the "Set Time Signature" dialog, and "Rebar"
// from the Measures menu deals the notes out again: the fourth quarter
// moves into the second measure. "Decrease Measures on System" and an
// ossia staff follow; the Edit menu names each step, the page shows the
// change, and the score saved and opened again keeps all of it.

#include "app/CMainView.h"
#include "app/CommandIds.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "notation/CRawNote.h"
#include "notation/TToolState.h"
#include "support/ProgramFixture.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace
{
    constexpr int REBAR = 0x2430;
    constexpr int DECREASE_MEASURES = 0x2406;
    constexpr int OSSIA_ABOVE = 0x2425;

    class LayoutScenariosTest : public ProgramFixture
    {
    protected:
        // The notes of voice 0 of the first track in a measure: "clock:pitch".
        static juce::String Notes (int measure)
        {
            juce::StringArray notes;
            for (CBarItem* item : Score()->GetTrkBar (0, measure)->GetItems()->GetLiveRecords())
                if (item->m_type == NOTE_OBJ && item->GetVoice() == 0)
                    notes.add (juce::String (item->GetClock()) + ":"
                               + juce::String (static_cast<CRawNote*> (item)->GetPart (0)->m_pitch));
            return notes.joinIntoString (" ");
        }

        // The measures of each system.
        static juce::String Systems()
        {
            juce::StringArray counts;
            for (int l = 0; l < Score()->GetNumLines(); ++l)
                counts.add (juce::String (Score()->GetLine (l)->m_numBars));
            return counts.joinIntoString (" ");
        }
    };
}

TEST_F (LayoutScenariosTest, MeterChangeThenRebarAndLayoutSteps)
{
    ASSERT_TRUE (NewScoreFromTemplate ("Piano"));
    ASSERT_TRUE (ChooseTool (CMD_PENCIL_TOOL));
    ASSERT_TRUE (PressKey ("4"));
    for (const int clock : { 0, 480, 960, 1440 })
        ClickPage (0, PagePoint (0, clock, 1));
    const juce::String written = Notes (0);
    ASSERT_EQ (written.upToFirstOccurrenceOf (" ", false, false), "0:72") << written;
    ASSERT_EQ (Score()->GetTrkBar (0, 0)->GetItems()->GetLiveRecords().empty(), false);
    PressKey (juce::KeyPress (juce::KeyPress::escapeKey));

    // 3/4 from the first measure on, chosen among the dialog's presets.
    AnswerMeterDialog (3, 4);
    Score()->SetCurPosition (0, 0, 0, 0);
    ASSERT_TRUE (Perform (CMD_TIME_SIGNATURE));
    ASSERT_TRUE (RunLoopUntil (NoModal)) << "the time signature dialog still stands";
    ASSERT_EQ (Score()->GetBar (0)->m_meter.m_barClocks, 1440);
    const juce::String beforeRebar = Notes (0) + " | " + Notes (1);
    ASSERT_EQ (Notes (0), "0:72 480:72 960:72 1440:72") << beforeRebar;

    const juce::Image pageBefore = Screenshot();
    Score()->SetCurPosition (0, 0, 0, 0);
    ASSERT_TRUE (IsCommandEnabled (REBAR));
    ASSERT_TRUE (Perform (REBAR));
    EXPECT_EQ (Notes (0), "0:72 480:72 960:72");
    EXPECT_EQ (Notes (1), "0:72");
    EXPECT_EQ (Score()->GetUndoText(), "Undo Rebar");
    const juce::Image pageAfter = Screenshot();
    bool repainted = false;
    for (int y = 0; y < pageAfter.getHeight() && ! repainted; y += 2)
        for (int x = 0; x < pageAfter.getWidth() && ! repainted; x += 2)
            repainted = pageAfter.getPixelAt (x, y) != pageBefore.getPixelAt (x, y);
    EXPECT_TRUE (repainted) << "the page shows the notes where they were";

    // One measure fewer in the first system; an ossia above the first
    // measure of the upper staff.
    const int firstSystem = Score()->GetLine (0)->m_numBars;
    Score()->SetCurPosition (0, 0, 0, 0);
    ASSERT_TRUE (Perform (DECREASE_MEASURES));
    EXPECT_EQ (Score()->GetLine (0)->m_numBars, firstSystem - 1) << Systems();
    EXPECT_EQ (Score()->GetUndoText(), "Undo Wrap Measure");
    Score()->SetCurPosition (0, 0, 0, 0);
    ASSERT_TRUE (Perform (OSSIA_ABOVE));
    EXPECT_NE (Score()->GetTrkBar (0, 0)->m_ossiaAbove, 0);
    EXPECT_EQ (Score()->GetUndoText(), "Undo Change Ossia Above");
    TestEnvironment::WritePictureBesideProgram (Screenshot(), "scenario-layout-rebar-ossia.png");

    const juce::String systems = Systems();
    const juce::File file = m_root.getChildFile ("Rebar.stvx");
    ASSERT_TRUE (SaveAsCloseAndOpen (file));
    EXPECT_EQ (Notes (0), "0:72 480:72 960:72");
    EXPECT_EQ (Notes (1), "0:72");
    EXPECT_EQ (Systems(), systems);
    EXPECT_NE (Score()->GetTrkBar (0, 0)->m_ossiaAbove, 0);
}
