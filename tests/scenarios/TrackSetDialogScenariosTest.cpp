// The track-set and note-filter dialogs in the running program. In a new
// String Quartet score, Tracks > Track Set > Create opens "Track Set" with a
// first set of all four tracks; the violins' "Show" ticks clicked off
// through the dialog window, the set named and Done: the page shows the
// viola and cello only, the Tracks menu names the set, and Edit > Undo
// brings the four staves and the empty list back. In an imported measure,
// Edit > Select All then Edit > Note Filter with a pitch range typed into
// the dialog keeps only the notes inside the range selected, and the page
// draws the dropped notes unselected again.

#include "app/CMainWindow.h"
#include "app/CPagePane.h"
#include "app/CommandIds.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/score/CLine.h"
#include "model/score/CPage.h"
#include "model/score/CScore.h"
#include "notation/CRawNote.h"
#include "support/ProgramFixture.h"
#include "support/ScenarioClicks.h"
#include "support/ScenarioKeys.h"
#include "support/TestEnvironment.h"
#include "support/XScreen.h"
#include "tasks/core/CSelect.h"
#include "ui/dialogs/CNoteFilterDlg.h"
#include "ui/itemdialogs/COptimizeDlg.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
    constexpr int TRACK_SET_SCENARIO_CREATE = 0x2304;
    constexpr int TRACK_SET_SCENARIO_FIRST_SET = 0x2321;
    constexpr int TRACK_SET_SCENARIO_NOTE_FILTER = 0x2133;

    class TrackSetDialogScenariosTest : public ProgramFixture
    {
    protected:
        // A press and release at a point of a component (a table cell) once
        // it shows, sent through its window's peer as the window system
        // sends them, then the next step.
        static void ClickAt (juce::Component& component, juce::Point<int> at, std::function<void()> next)
        {
            juce::Component::SafePointer<juce::Component> safe (&component);
            ScenarioClicks::WhenTrue ([safe] { return safe == nullptr || XScreen::ReadyForClick (*safe); }, [safe, at, next] {
                if (safe == nullptr)
                    return;
                if (auto* peer = safe->getPeer())
                {
                    const auto point = peer->getComponent().getLocalPoint (safe.getComponent(), at).toFloat();
                    for (const auto buttons : { 0, static_cast<int> (juce::ModifierKeys::leftButtonModifier), 0 })
                    {
                        juce::ModifierKeys::currentModifiers = juce::ModifierKeys::currentModifiers.withoutMouseButtons().withFlags (buttons);
                        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, point, juce::ModifierKeys (buttons),
                                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                                juce::Time::currentTimeMillis());
                    }
                }
                // The peer hands the events out at once; what they posted
                // is handled before the next step.
                juce::MessageManager::callAsync (next);
            });
        }

        static void ClickOn (juce::Component& component, std::function<void()> next)
        {
            ScenarioClicks::ClickThroughPeer (component, std::move (next));
        }

        // The staves the first system shows.
        static int ShownStaves()
        {
            CLine& first = *Score()->GetLine (0);
            int shown = 0;
            for (int s = 0; s < first.m_numStaves; ++s)
                shown += first.IsStaffShown (s) ? 1 : 0;
            return shown;
        }

        // The menu text of a command as the main window's menus show it.
        static juce::String MenuText (int commandId)
        {
            juce::ApplicationCommandInfo info (commandId);
            gMainWindow->GetCommandManager().getTargetForCommand (commandId, info);
            return info.shortName;
        }

        // The page as it is drawn once the layout posted by the last step
        // has been made.
        static juce::Image PagePicture()
        {
            RunPostedMessages();
            CPagePane& pane = *PagePane (0);
            return pane.createComponentSnapshot (pane.getLocalBounds(), true, 1.0f);
        }

        // The pitches of the selected notes of the first measure.
        static juce::String SelectedPitches()
        {
            juce::StringArray pitches;
            for (CBarItem* item : Score()->GetTrkBar (0, 0)->GetItems()->GetLiveRecords())
                if (item->m_type == NOTE_OBJ && item->IsSelected())
                    pitches.add (juce::String (static_cast<const CRawNote&> (*item).GetPart (0)->m_pitch));
            return pitches.joinIntoString (" ");
        }
    };
}

TEST_F (TrackSetDialogScenariosTest, ANewSetOfTheLowStringsShowsOnlyThem)
{
    ASSERT_TRUE (NewScoreFromTemplate ("String Quartet"));
    ASSERT_NE (PaintedPagePane (0), nullptr);
    CScore& score = *Score();
    ASSERT_EQ (score.GetNumTracks(), 4);
    ASSERT_TRUE (score.m_trackSets.empty());
    ASSERT_EQ (ShownStaves(), 4);
    ASSERT_TRUE (IsCommandEnabled (TRACK_SET_SCENARIO_CREATE));
    const juce::Image before = PagePicture();
    const int systemsBefore = score.GetPage (0)->m_numLines;
    const TUndoState undoBefore = UndoState();

    bool done = false;
    juce::String firstName;
    juce::String ticksAtOpen;
    AnswerDialog<COptimizeDlg> ("Track Set", [&] (COptimizeDlg& dialog) {
        firstName = dialog.m_name.getText();
        for (int r = 0; r < dialog.GetNumRows(); ++r)
            ticksAtOpen << (dialog.IsShown (r) ? "1" : ".");
        CDlgTableListBox& list = dialog.m_table.m_list;
        const auto showCell = [&list] (int row) { return list.getCellPosition (COptimizeDlg::COLUMN_SHOW, row, true).getCentre(); };
        // Once the dialog's own start has run, the name is typed into its
        // field, then the two violins' ticks are clicked off.
        ScenarioClicks::WhenTrue ([&dialog] { return dialog.isShowing() && ! dialog.isTimerRunning(); }, [&dialog, &list, &done, showCell] {
            ScenarioKeys::TypeIntoField (dialog.m_name, "Low strings", [&dialog, &list, &done, showCell] {
                ClickAt (list, showCell (0), [&dialog, &list, &done, showCell] {
                    ClickAt (list, showCell (1), [&dialog, &done] {
                        ScenarioClicks::WhenTrue ([&dialog] { return ! dialog.IsShown (1); }, [&dialog, &done] {
                            TestEnvironment::WritePictureBesideProgram (ProgramFixture::Screenshot(), "TrackSetOnScreen.png");
                            ClickOn (dialog.m_done, [&done] { done = true; });
                        });
                    });
                });
            });
        });
    });
    ASSERT_TRUE (Perform (TRACK_SET_SCENARIO_CREATE));
    ASSERT_TRUE (RunLoopUntil ([&] { return done && gOpenDialogs.isEmpty(); }, WAIT_LIMIT_MS));
    RunPostedMessages();

    EXPECT_EQ (firstName, "Track Set 1");
    EXPECT_EQ (ticksAtOpen, "1111");
    ASSERT_EQ (score.m_trackSets.size(), 1u);
    EXPECT_EQ (score.m_trackSets[0].name, "Low strings");
    EXPECT_EQ (score.m_trackSets[0].trackIds,
               (std::vector<std::int32_t> { score.GetTrack (2)->m_uniqueId, score.GetTrack (3)->m_uniqueId }));
    EXPECT_TRUE (score.IsTrackHidden (0));
    EXPECT_TRUE (score.IsTrackHidden (1));
    EXPECT_EQ (ShownStaves(), 2);
    EXPECT_EQ (score.GetUndoText(), "Undo Track Set");
    EXPECT_EQ (UndoState().done, undoBefore.done + 1);
    EXPECT_EQ (MenuText (TRACK_SET_SCENARIO_FIRST_SET), "Low strings");
    EXPECT_TRUE (IsCommandEnabled (TRACK_SET_SCENARIO_FIRST_SET));

    // Systems of two staves: the page takes more of them and draws them.
    const juce::Image after = PagePicture();
    TestEnvironment::WritePictureBesideProgram (after, "scenario-track-set-dialog.png");
    EXPECT_GT (score.GetPage (0)->m_numLines, systemsBefore);
    int changed = 0;
    for (int y = 0; y < std::min (before.getHeight(), after.getHeight()); y += 2)
        for (int x = 0; x < std::min (before.getWidth(), after.getWidth()); x += 2)
            changed += before.getPixelAt (x, y) != after.getPixelAt (x, y) ? 1 : 0;
    EXPECT_GT (changed, 1000) << "the page view shows the new layout";

    ASSERT_TRUE (Perform (CMD_UNDO));
    EXPECT_EQ (ShownStaves(), 4);
    EXPECT_TRUE (score.m_trackSets.empty());
    EXPECT_EQ (MenuText (TRACK_SET_SCENARIO_FIRST_SET), "Track Set 1");
}

TEST_F (TrackSetDialogScenariosTest, NoteFilterKeepsTheNotesInsideAPitchRange)
{
    // One 4/4 measure of quarters A4 B4 C5 D5 (69, 71, 72, 74).
    const auto quarter = [] (const char* step, int octave) {
        return "<note><pitch><step>" + juce::String (step) + "</step><octave>" + juce::String (octave)
               + "</octave></pitch><duration>1</duration><type>quarter</type></note>";
    };
    const juce::String document =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><score-partwise version=\"3.1\"><part-list><score-part id=\"P1\">"
        "<part-name>Violin</part-name></score-part></part-list><part id=\"P1\"><measure number=\"1\">"
        "<attributes><divisions>1</divisions><key><fifths>0</fifths></key><time><beats>4</beats><beat-type>4</beat-type></time>"
        "<clef><sign>G</sign><line>2</line></clef></attributes>"
        + quarter ("A", 4) + quarter ("B", 4) + quarter ("C", 5) + quarter ("D", 5) + "</measure></part></score-partwise>";
    const auto source = m_root.getChildFile ("Quarters.xml");
    ASSERT_TRUE (source.replaceWithText (document));
    AnswerFileChooser (source);
    ASSERT_TRUE (Perform (CMD_IMPORT));
    ASSERT_TRUE (RunLoopUntil ([] { return Score() != nullptr; }));
    ASSERT_NE (PaintedPagePane (0), nullptr);

    ASSERT_TRUE (Perform (CMD_SELECT_ALL));
    ASSERT_EQ (SelectedPitches(), "69 71 72 74");
    const juce::Image allSelected = PagePicture();
    const juce::String savedBefore = SavedText();
    const TUndoState undoBefore = UndoState();
    ASSERT_TRUE (IsCommandEnabled (TRACK_SET_SCENARIO_NOTE_FILTER));

    bool done = false;
    AnswerDialog<CNoteFilterDlg> ("Note Filter", [&done] (CNoteFilterDlg& dialog) {
        const auto typing = [&dialog] { return dialog.m_pEditLabel != nullptr && dialog.m_pEditLabel->isBeingEdited(); };
        ScenarioClicks::WhenTrue ([&dialog] { return dialog.isShowing() && ! dialog.isTimerRunning(); }, [&dialog, &done, typing] {
            ScenarioClicks::WhenTrue ([typing] { return ! typing(); }, [&dialog, &done] {
                ClickOn (dialog.m_pitch, [&dialog, &done] {
                    ScenarioClicks::WhenTrue ([&dialog] { return dialog.m_pitch.getToggleState(); }, [&dialog, &done] {
                        ScenarioKeys::TypeIntoField (dialog.m_pitchLow, "70", [&dialog, &done] {
                            ScenarioKeys::TypeIntoField (dialog.m_pitchHigh, "73", [&dialog, &done] {
                                ProgramFixture::PaintPendingNow();
                                TestEnvironment::WritePictureBesideProgram (ProgramFixture::Screenshot(), "NoteFilterOnScreen.png");
                                ClickOn (dialog.m_done, [&done] { done = true; });
                            });
                        });
                    });
                });
            });
        });
    });
    ASSERT_TRUE (Perform (TRACK_SET_SCENARIO_NOTE_FILTER));
    ASSERT_TRUE (RunLoopUntil ([&] { return done && gOpenDialogs.isEmpty(); }, WAIT_LIMIT_MS));
    RunPostedMessages();

    EXPECT_EQ (SelectedPitches(), "71 72");
    EXPECT_EQ (Selection().m_numSelected, 2);
    EXPECT_EQ (SavedText(), savedBefore) << "the filter changes only the selection";
    EXPECT_EQ (UndoState().done, undoBefore.done) << "nothing is filed";
    const juce::Image filtered = PagePicture();
    TestEnvironment::WritePictureBesideProgram (filtered, "scenario-note-filter.png");
    int changed = 0;
    for (int y = 0; y < std::min (allSelected.getHeight(), filtered.getHeight()); ++y)
        for (int x = 0; x < std::min (allSelected.getWidth(), filtered.getWidth()); ++x)
            changed += allSelected.getPixelAt (x, y) != filtered.getPixelAt (x, y) ? 1 : 0;
    EXPECT_GT (changed, 20) << "the page draws the dropped notes unselected";
}
