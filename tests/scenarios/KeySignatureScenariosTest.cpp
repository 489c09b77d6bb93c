// A key signature set in the running program: in a new piano score the
// cursor is put in the second measure and Measures > Set Key Signature
// performed as the menu does; the dialog shows C major, its key button
// (clicked through the window system's mouse) opens the key chooser, a
// click on D major there takes it, and Done (clicked likewise) puts the
// key on the page: two sharps drawn at the start of the measure on the
// lower staff, one undo step named as the command. Edit > Undo takes the
// key away and the page and the saved score are as before.

#include "app/CPagePane.h"
#include "app/CommandIds.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/items/ItemTypes.h"
#include "model/score/CScore.h"
#include "notation/CKeySig.h"
#include "support/ProgramFixture.h"
#include "support/ScenarioClicks.h"
#include "support/TestEnvironment.h"
#include "support/XScreen.h"
#include "tasks/edit/KeySigName.h"
#include "ui/itemdialogs/CChooseKeyDlg.h"
#include "ui/itemdialogs/CKeySigDlg.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
    constexpr int KEY_SCENARIO_SET_KEY = 0x2420;
    constexpr int KEY_SCENARIO_D_MAJOR = 9;                  // key table code
    constexpr int KEY_SCENARIO_D_MAJOR_CHOICE = 10;          // chooser index

    class KeySignatureScenariosTest : public ProgramFixture
    {
    protected:
        // The key signatures of the first track in a measure, by key.
        static std::vector<int> KeysIn (int bar)
        {
            std::vector<int> keys;
            for (CBarItem* item : Score()->GetTrkBar (0, bar)->m_pItems->GetLiveRecords())
                if (item->m_type == KEYSIG_OBJ)
                    keys.push_back (static_cast<CKeySig*> (item)->m_concertKey);
            return keys;
        }

        // The start of the measure on a staff away from the cursor: the
        // piano's lower staff (the second track's staff when the first has
        // one), its first 60 pixels.
        static juce::Rectangle<int> KeyArea (int bar)
        {
            CTrkBar* trkBar = Score()->GetTrkBar (0, bar);
            trkBar->LinkChain();
            juce::Rectangle<int> staff;
            trkBar->GetStaffRect (staff, 1);
            if (staff.isEmpty() && Score()->GetNumTracks() > 1)
            {
                trkBar = Score()->GetTrkBar (1, bar);
                trkBar->LinkChain();
                trkBar->GetStaffRect (staff, 0);
            }
            return staff.withWidth (std::min (60, staff.getWidth()));
        }
    };
}

TEST_F (KeySignatureScenariosTest, KeyChosenInTheChooserShowsOnThePageAndUndoes)
{
    ASSERT_TRUE (NewScoreFromTemplate ("Piano"));
    ASSERT_GE (Score()->GetNumBars(), 3);
    ASSERT_NE (PaintedPagePane (0), nullptr);
    Score()->SetCurPosition (0, 0, 1, 0);
    RunLoop (100);
    const juce::Rectangle<int> area = KeyArea (1);
    ASSERT_FALSE (area.isEmpty());
    const int inkedBefore = InkedIn (area);
    const juce::String before = SavedText();
    const TUndoState undoBefore = UndoState();
    ASSERT_TRUE (KeysIn (1).empty());
    ASSERT_TRUE (IsCommandEnabled (KEY_SCENARIO_SET_KEY));

    bool done = false;
    int shownChoice = -1;
    juce::String buttonAfterChoice;
    AnswerDialog<CKeySigDlg> ("Set Key Signature", [&] (CKeySigDlg& dialog) {
        shownChoice = dialog.m_keyPane.m_keyIndex;
        ScenarioClicks::ClickThroughPeer (dialog.m_keyButton, [&dialog, &done, &buttonAfterChoice] {
            buttonAfterChoice = dialog.m_keyButton.getButtonText();
            ScenarioClicks::ClickThroughPeer (dialog.m_done, [&done] { done = true; });
        });
    });
    AnswerDialog<CChooseKeyDlg> ("Choose Key", [] (CChooseKeyDlg& chooser) {
        CKSPane& pane = chooser.m_panes[KEY_SCENARIO_D_MAJOR_CHOICE];
        ScenarioClicks::WhenShowing (chooser.m_frame, [&chooser, &pane] {
            EXPECT_TRUE (chooser.m_panes[0].m_bSelected);
            juce::Timer::callAfterDelay (300, [&pane] {
                TestEnvironment::WritePictureBesideProgram (XScreen::Grab ({ 0, 0, 1280, 1024 }), "KeySignatureChooserOnScreen.png");
                ScenarioClicks::ClickThroughPeer (pane, [] {});
            });
        });
    });
    ASSERT_TRUE (Perform (KEY_SCENARIO_SET_KEY));
    ASSERT_TRUE (RunLoopUntil ([&] { return done && gOpenDialogs.isEmpty(); }, 15000));
    ASSERT_TRUE (RunLoopUntil ([] { return ! KeysIn (1).empty(); }));
    RunLoop (100);

    EXPECT_EQ (shownChoice, 0);
    EXPECT_EQ (buttonAfterChoice, GetKeySigName (KEY_SCENARIO_D_MAJOR_CHOICE));
    EXPECT_EQ (KeysIn (1), std::vector<int> { KEY_SCENARIO_D_MAJOR });
    EXPECT_EQ (UndoState().undoText, "Undo Set Key Signature");
    EXPECT_EQ (UndoState().done, undoBefore.done + 1);
    ASSERT_TRUE (RunLoopUntil ([&] { return InkedIn (area) > inkedBefore; }));
    TestEnvironment::WritePictureBesideProgram (XScreen::Grab ({ 0, 0, 1280, 1024 }), "KeySignatureOnPage.png");

    ASSERT_TRUE (Perform (CMD_UNDO));
    ASSERT_TRUE (RunLoopUntil ([] { return KeysIn (1).empty(); }));
    ASSERT_TRUE (RunLoopUntil ([&] { return InkedIn (area) == inkedBefore; }));
    EXPECT_EQ (SavedText(), before);
    EXPECT_EQ (UndoState().done, undoBefore.done);
}
