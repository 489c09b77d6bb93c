// The inspector in the running program, String Quartet: the "Open
// Inspector" button brings it in on track 1; a name typed into the name
// field renames the track as one undoable "Edit Track" drawn on the page, and
// Edit > Undo restores the old name on both; "Next Track" from the panel's
// menu moves the panel on to track 2.

#include "app/CommandIds.h"
#include "app/CMainView.h"
#include "app/CPagePane.h"
#include "model/items/CTrack.h"
#include "model/items/CTrackNames.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "model/score/TScoreContext.h"
#include "support/ProgramFixture.h"
#include "support/ScenarioClicks.h"
#include "support/ScenarioKeys.h"
#include "support/TestEnvironment.h"
#include "render/FontTable.h"
#include "ui/controls/CDialog.h"
#include "ui/itemdialogs/CFontDlg.h"
#include "ui/panels/CInfoPanel.h"

#include <gtest/gtest.h>

#include <optional>

namespace
{
    class InfoPanelScenariosTest : public ProgramFixture
    {
    protected:
        // A point of the component (in its own pixels) where a click lands
        // on the component itself (none of its controls covers it) and
        // which the screen shows, or none.
        static std::optional<juce::Point<int>> BarePoint (juce::Component& component)
        {
            auto* top = component.getTopLevelComponent();
            const auto screen = juce::Desktop::getInstance().getDisplays().getTotalBounds (true);
            for (int y = component.getHeight() - 4; y > 0; y -= 6)
                for (int x = 4; x < component.getWidth(); x += 6)
                {
                    const auto point = component.localPointToGlobal (juce::Point<int> (x, y));
                    if (screen.contains (point) && top->getComponentAt (top->getLocalPoint (nullptr, point)) == &component)
                        return juce::Point<int> (x, y);
                }
            return std::nullopt;
        }

        // A tab of the track page clicked with the pointer, as a person
        // turns to it; true once its page is the one shown.
        static bool ShowTab (CTrackInfoPanel& page, int index)
        {
            auto* tab = page.m_pTabs->getTabbedButtonBar().getTabButton (index);
            if (tab == nullptr || ! ClickNow (*tab))
                return false;
            return RunLoopUntil ([&page, index] {
                auto* shown = page.m_pTabs->getCurrentContentComponent();
                return page.m_pTabs->getCurrentTabIndex() == index && shown != nullptr && shown->isShowing();
            });
        }

        // The inspector as the screen shows it, written beside the program.
        static void KeepInspectorPicture (const juce::String& name)
        {
            TestEnvironment::WritePictureBesideProgram (ScreenOf (*gInfoPanel), name);
        }
    };
}

TEST_F (InfoPanelScenariosTest, RenameATrackInTheInspectorAndUndoIt)
{
    ASSERT_TRUE (NewScoreFromTemplate ("String Quartet"));
    CScore& score = *Score();
    ASSERT_GE (score.GetNumTracks(), 2);
    const juce::String first = CTrackNames::GetName (*score.GetTrack (0), false);

    ASSERT_TRUE (IsCommandEnabled (CMD_INSPECTOR_PANEL));
    ASSERT_TRUE (Perform (CMD_INSPECTOR_PANEL));
    ASSERT_TRUE (RunLoopUntil ([] { return PanelInPlace (gInfoPanel); })) << "the inspector";
    CTrackInfoPanel& page = gInfoPanel->m_trackPage;
    EXPECT_EQ (page.m_nameEdit.getText(), first);
    EXPECT_EQ (page.m_pTabs->getNumTabs(), 4);

    const juce::Image before = PagePicture();
    TypeInto (page.m_nameEdit, "Fiddle");
    EXPECT_EQ (CTrackNames::GetName (*score.GetTrack (0), true), "Fiddle");
    EXPECT_EQ (UndoState().undoText, "Undo Edit Track");
    const juce::Image after = PagePicture();
    TestEnvironment::WritePictureBesideProgram (after, "scenario-inspector-rename.png");
    TestEnvironment::WritePictureBesideProgram (gInfoPanel->createComponentSnapshot (gInfoPanel->getLocalBounds()),
                                                "scenario-inspector-track-page.png");
    EXPECT_FALSE (SamePicture (before, after)) << "the page draws the new name";

    ASSERT_TRUE (Perform (CMD_UNDO));
    EXPECT_EQ (CTrackNames::GetName (*score.GetTrack (0), false), first);
    EXPECT_EQ (page.m_nameEdit.getText(), first);
    EXPECT_TRUE (SamePicture (before, PagePicture())) << "the page drawn as before";

    // The page's own menu from a right click on the page itself, "Next
    // Track" clicked in it, moves the cursor on; on the first track it
    // offers no way back.
    // The inspector has come all the way in: a point found on it while it
    // slides is elsewhere when the click comes.
    ASSERT_TRUE (RunLoopUntil ([] { return gSlidingPanel == nullptr && ! juce::Desktop::getInstance().getAnimator().isAnimating(); }));
    const auto bare = BarePoint (page);
    ASSERT_TRUE (bare.has_value()) << "no place of the page shows on the screen";
    juce::StringArray offered;
    bool chosen = false;
    AnswerModal ("the track page's menu", [&offered, &chosen] (juce::Component&) {
        offered = ScenarioClicks::ShownMenuEntries();
        ScenarioClicks::ClickThroughMenu ({ "Next Track" }, [&chosen] (bool clicked) { chosen = clicked; });
    });
    ASSERT_TRUE (InFront());
    ScenarioClicks::ClickPointWithPointer (page, *bare, 3, [] {});
    ASSERT_TRUE (RunLoopUntil ([&chosen, &score] { return chosen && score.GetContext().m_track == 1; }))
        << "offered: " << offered.joinIntoString (", ") << "; the page at " << page.localPointToGlobal (*bare).toString()
        << " now, the pointer at " << juce::Desktop::getMousePosition().toString();
    EXPECT_EQ (offered, juce::StringArray ({ "Hide Panel", "Next Track" }));
    EXPECT_EQ (score.GetContext().m_track, 1);
    EXPECT_EQ (page.m_nameEdit.getText(), CTrackNames::GetName (*score.GetTrack (1), false));
}

// Clicking the staff styles on the Settings page: the percussive style adds
// a Drum Map tab showing its staff, the piano style two staves and the voice
// table on Playback; Edit > Undo returns to the normal staff in the score
// and on the page.
TEST_F (InfoPanelScenariosTest, StaffStyleFromTheSettingsPage)
{
    ASSERT_TRUE (NewScoreFromTemplate ("String Quartet"));
    CScore& score = *Score();
    ASSERT_TRUE (Perform (CMD_INSPECTOR_PANEL));
    ASSERT_TRUE (RunLoopUntil ([] { return PanelInPlace (gInfoPanel); })) << "the inspector";
    CTrackInfoPanel& page = gInfoPanel->m_trackPage;
    ASSERT_TRUE (ShowTab (page, CTrackInfoPanel::SHOW_TAB));
    KeepInspectorPicture ("scenario-inspector-show.png");
    ASSERT_TRUE (ShowTab (page, CTrackInfoPanel::FOURTH_TAB));
    KeepInspectorPicture ("scenario-inspector-tuning.png");
    ASSERT_TRUE (ShowTab (page, CTrackInfoPanel::SETTINGS_TAB));
    KeepInspectorPicture ("scenario-inspector-settings.png");

    EXPECT_TRUE (TickNow (page.m_styleRadios[3]));
    EXPECT_TRUE (score.GetTrack (0)->IsDrumTrack());
    EXPECT_EQ (UndoState().undoText, "Undo Edit Track");
    ASSERT_EQ (page.m_pTabs->getNumTabs(), 4);
    EXPECT_EQ (page.m_pTabs->getTabNames()[3], "Drum Map");
    ASSERT_TRUE (ShowTab (page, CTrackInfoPanel::FOURTH_TAB));
    KeepInspectorPicture ("scenario-inspector-drum-map.png");

    ASSERT_TRUE (ShowTab (page, CTrackInfoPanel::SETTINGS_TAB));
    EXPECT_TRUE (TickNow (page.m_styleRadios[1]));
    EXPECT_EQ (score.GetTrack (0)->GetNumStaves(), 2);
    EXPECT_EQ (page.m_pTabs->getNumTabs(), 3);
    ASSERT_TRUE (ShowTab (page, CTrackInfoPanel::PLAYBACK_TAB));
    EXPECT_TRUE (page.m_voicePort.isShowing());
    KeepInspectorPicture ("scenario-inspector-piano-playback.png");
    TestEnvironment::WritePictureBesideProgram (PagePicture(), "scenario-inspector-piano-page.png");

    ASSERT_TRUE (Perform (CMD_UNDO));
    ASSERT_TRUE (Perform (CMD_UNDO));
    EXPECT_EQ (score.GetTrack (0)->m_trackType, 0);
    EXPECT_EQ (score.GetTrack (0)->GetNumStaves(), 1);
    EXPECT_TRUE (page.m_styleRadios[0].getToggleState());
    EXPECT_EQ (page.m_pTabs->getTabNames()[3], "Tuning");
}

// The "Font..." button beside the names runs the font dialog; a size of 30
// chosen there lays the systems out again for the larger track names as one
// undoable "Edit Track", the name fields take the new face at their own size, and
// Edit > Undo gives back the saved score byte for byte and the page as it
// was drawn.
TEST_F (InfoPanelScenariosTest, TrackNameFontChosenAndUndone)
{
    ASSERT_TRUE (NewScoreFromTemplate ("String Quartet"));
    CScore& score = *Score();
    ASSERT_TRUE (Perform (CMD_INSPECTOR_PANEL));
    ASSERT_TRUE (RunLoopUntil ([] { return PanelInPlace (gInfoPanel); })) << "the inspector";
    CTrackInfoPanel& page = gInfoPanel->m_trackPage;
    const int size = score.GetActiveFont (TFontSet::TRACK_NUM).m_size;
    ASSERT_NE (size, 30);
    const juce::Image before = PagePicture();
    const juce::String savedBefore = SavedText();
    const int marginBefore = score.GetLine (0)->m_xPos;

    bool answered = false;
    AnswerDialog<CFontDlg> ("Choose Font", [&answered] (CFontDlg& dialog) {
        ScenarioKeys::TypeIntoField (dialog.m_sizeList.m_caption, "30", [&dialog, &answered] {
            ScenarioClicks::ClickWithPointer (dialog.m_done, [&answered] { answered = true; });
        });
    });
    ScenarioClicks::ClickWithPointer (page.m_nameFontButton, [] {});
    ASSERT_TRUE (RunLoopUntil ([&] { return answered && UndoState().undoText == "Undo Edit Track"; }))
        << "\"Font...\" ran " << (answered ? "the font dialog, and no step was filed" : "no font dialog");
    EXPECT_EQ (score.GetActiveFont (TFontSet::TRACK_NUM).m_size, 30);
    EXPECT_EQ (UndoState().undoText, "Undo Edit Track");
    EXPECT_GT (score.GetLine (0)->m_xPos, marginBefore) << "wider names, wider margin";
    EXPECT_FALSE (SamePicture (before, PagePicture()));
    TFontInfo shown = score.GetActiveFont (TFontSet::TRACK_NUM);
    shown.m_size = 12;
    EXPECT_EQ (page.m_nameEdit.getFont(), MakeFont (shown));

    ASSERT_TRUE (Perform (CMD_UNDO));
    EXPECT_EQ (score.GetActiveFont (TFontSet::TRACK_NUM).m_size, size);
    EXPECT_EQ (score.GetLine (0)->m_xPos, marginBefore);
    EXPECT_TRUE (SavedText() == savedBefore) << "Undo gives the score back byte for byte";
    EXPECT_TRUE (SamePicture (before, PagePicture())) << "the page drawn as before";
}
