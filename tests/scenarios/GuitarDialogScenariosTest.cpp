// The chord frame dialog in the running program: on the chord page a
// double-click on a frame of the grid edits that library frame. In a score brought in
// through File > Import with a C major chord symbol over the first measure,
// a double-click on the symbol opens "Edit Chord" pointing at it. Clicks
// with the X server's mouse on "Always Show Frame" and on the large frame's
// grid, then Done, put the frame's grid with its new dot on the page in one
// undo step that Edit > Undo takes back. A new name shown in place of the
// built one changes the page while the dialog is open, and Cancel puts the
// old name back on the page.

#include "app/CMainView.h"
#include "app/CMainWindow.h"
#include "app/CPagePane.h"
#include "app/CommandIds.h"
#include "items/CGuitarFrame.h"
#include "items/CGuitarLib.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/score/CScore.h"
#include "support/ProgramFixture.h"
#include "support/ScenarioClicks.h"
#include "support/TestEnvironment.h"
#include "support/XScreen.h"
#include "ui/itemdialogs/CGuitarFrameDlg.h"
#include "ui/palettes/CChordPanel.h"
#include "ui/palettes/CChordView.h"
#include "ui/palettes/CToolPanel.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace
{
    class GuitarDialogScenariosTest : public ProgramFixture
    {
    protected:
        // One part of one 4/4 measure of quarters with a C major chord
        // symbol at its start.
        static juce::String Document()
        {
            const auto quarter = [] (const char* step) {
                return "<note><pitch><step>" + juce::String (step)
                       + "</step><octave>4</octave></pitch><duration>1</duration><type>quarter</type></note>";
            };
            return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><score-partwise version=\"3.1\"><part-list><score-part id=\"P1\">"
                   "<part-name>Guitar</part-name></score-part></part-list><part id=\"P1\"><measure number=\"1\">"
                   "<attributes><divisions>1</divisions><key><fifths>0</fifths></key><time><beats>4</beats><beat-type>4</beat-type></time>"
                   "<clef><sign>G</sign><line>2</line></clef></attributes>"
                   "<harmony><root><root-step>C</root-step></root><kind>major</kind></harmony>"
                   + quarter ("C") + quarter ("E") + quarter ("G") + quarter ("E") + "</measure></part></score-partwise>";
        }

        // The imported score with its page painted.
        testing::AssertionResult ImportChordScore (const char* name)
        {
            const auto source = m_root.getChildFile (name);
            if (! source.replaceWithText (Document()))
                return testing::AssertionFailure() << "no source file";
            AnswerFileChooser (source);
            if (! Perform (CMD_IMPORT) || ! RunLoopUntil ([] { return Score() != nullptr; }))
                return testing::AssertionFailure() << "the import did not open a score";
            // Drawing the page settles what the first drawing learns.
            if (PaintedPagePane (0) == nullptr)
                return testing::AssertionFailure() << "the page was not painted";
            if (Frame() == nullptr)
                return testing::AssertionFailure() << "no chord symbol imported";
            return testing::AssertionSuccess();
        }

        static CGuitarFrame* Frame()
        {
            for (CBarItem* item : Score()->GetTrkBar (0, 0)->GetItems()->GetLiveRecords())
                if (item->m_type == GUITARFRAME_OBJ)
                    return static_cast<CGuitarFrame*> (item);
            return nullptr;
        }

        // The frame's box on the page, measured in its own measure.
        static juce::Rectangle<int> FrameBox()
        {
            Score()->GetTrkBar (0, 0)->LinkChain();
            juce::Rectangle<int> box;
            Frame()->GetBounds (box);
            return box;
        }

        // A click on the component's centre through its window, once it shows.
        static void ClickOn (juce::Component& component, std::function<void()> next)
        {
            ScenarioClicks::ClickThroughPeer (component, std::move (next));
        }
    };
}

// "Always Show Frame" and a dot on the fourth string's third fret, clicked
// in the dialog, then Done: the grid and its dot are drawn above the
// measure, one "Edit Chord" step; Undo puts the score and the page back.
TEST_F (GuitarDialogScenariosTest, GridClicksAndDoneChangeTheFrameOnThePage)
{
    ASSERT_TRUE (ImportChordScore ("Chord.xml"));
    ASSERT_EQ (Frame()->m_alwaysShow, 0);
    const juce::Rectangle<int> box = FrameBox();
    ASSERT_FALSE (box.isEmpty());
    const juce::Rectangle<int> around = box.expanded (60, 80);
    const int inkedBefore = InkedIn (around);
    const juce::String before = SavedText();
    const TUndoState undoBefore = UndoState();
    ASSERT_EQ (Frame()->m_fretPos[2], 0) << "the fourth string drawn is open";

    bool done = false;
    juce::Rectangle<int> target;
    AnswerDialog<CGuitarFrameDlg> ("Edit Chord", [&] (CGuitarFrameDlg& dialog) {
        target = dialog.m_frame.m_target;
        CFramePane& pane = dialog.m_pane;
        pane.LayOut();
        EXPECT_TRUE (pane.GetCellRect (3, 3).contains (pane.getLocalBounds().getCentre())) << "the pane's centre is fret 3 of the fourth string";
        ClickOn (dialog.m_alwaysShow, [&dialog, &done] {
            ClickOn (dialog.m_pane, [&dialog, &done] {
                TestEnvironment::WritePictureBesideProgram (XScreen::Grab ({ 0, 0, 1280, 1024 }), "EditChordOnPage.png");
                ClickOn (dialog.m_done, [&done] { done = true; });
            });
        });
    });
    ClickPage (0, box.getCentre(), {}, 2);
    ASSERT_TRUE (RunLoopUntil ([&] { return done && gOpenDialogs.isEmpty(); }, WAIT_LIMIT_MS));
    RunPostedMessages();

    EXPECT_TRUE (target.intersects (PagePane (0)->localAreaToGlobal (box))) << "the call-out points at " << target.toString();
    EXPECT_EQ (Frame()->m_alwaysShow, 1) << "the click on Always Show Frame was lost";
    EXPECT_EQ (Frame()->m_fretPos[2], 3) << "the click on the grid was lost";
    EXPECT_EQ (Score()->GetUndoText(), "Undo Edit Chord");
    EXPECT_EQ (UndoState().done, undoBefore.done + 1);
    const int inkedAfter = InkedIn (around);
    EXPECT_GT (inkedAfter, inkedBefore + 100) << "no grid drawn above the measure";

    ASSERT_TRUE (Perform (CMD_UNDO));
    EXPECT_EQ (Frame()->m_alwaysShow, 0);
    EXPECT_EQ (SavedText(), before);
    EXPECT_LT (InkedIn (around), inkedBefore + 100) << "the grid is still drawn after Undo";
}

// "Always Display:" with a new name shows that name on the page while the
// dialog is open; Cancel, clicked, puts the built name back on the page
// and files nothing.
TEST_F (GuitarDialogScenariosTest, CancelPutsTheOldNameBackOnThePage)
{
    ASSERT_TRUE (ImportChordScore ("Name.xml"));
    const juce::Rectangle<int> box = FrameBox();
    ASSERT_FALSE (box.isEmpty());
    const juce::Rectangle<int> row = box.withX (box.getX() - 40).withWidth (box.getWidth() + 200).expanded (0, 10);
    const int inkedBefore = InkedIn (row);
    const juce::String before = SavedText();
    const TUndoState undoBefore = UndoState();

    bool cancelled = false;
    int inkedWhileOpen = 0;
    juce::String nameWhileOpen;
    AnswerDialog<CGuitarFrameDlg> ("Edit Chord", [&] (CGuitarFrameDlg& dialog) {
        ClickOn (dialog.m_useName, [&] {
            dialog.m_name.showEditor();
            if (auto* editor = dialog.m_name.getCurrentTextEditor())
            {
                editor->selectAll();
                editor->insertTextAtCaret ("Cmaj7#11/G");
            }
            dialog.m_name.hideEditor (false);
            // The page drawn with the longer name (or a hung wait), then
            // the screen as it shows it.
            ScenarioClicks::WhenTrue ([&] { return InkedIn (row) > inkedBefore + 10; }, [&] {
                nameWhileOpen = Frame()->GetName();
                EXPECT_TRUE (Frame()->UsesInternalText()) << "the click on Always Display was lost";
                inkedWhileOpen = InkedIn (row);
                PaintPendingNow();
                TestEnvironment::WritePictureBesideProgram (XScreen::Grab ({ 0, 0, 1280, 1024 }), "EditChordNameOnPage.png");
                ClickOn (dialog.m_cancel, [&cancelled] { cancelled = true; });
            });
        });
    });
    ClickPage (0, box.getCentre(), {}, 2);
    ASSERT_TRUE (RunLoopUntil ([&] { return cancelled && gOpenDialogs.isEmpty(); }, WAIT_LIMIT_MS));
    RunPostedMessages();

    EXPECT_EQ (nameWhileOpen, "Cmaj7#11/G");
    EXPECT_GT (inkedWhileOpen, inkedBefore + 10) << "the longer name is not drawn while the dialog is open";
    EXPECT_FALSE (Frame()->UsesInternalText());
    EXPECT_EQ (SavedText(), before);
    EXPECT_EQ (UndoState().done, undoBefore.done);
    EXPECT_LT (InkedIn (row), inkedBefore + 10) << "the typed name is still drawn after Cancel";
}

// On the chord page a double-click on a frame of the grid opens "Edit
// Chord" on that library frame; a dot clicked on its grid and Done change
// the library's frame and leave the score alone.
TEST_F (GuitarDialogScenariosTest, ChordPageDoubleClickEditsTheLibraryFrame)
{
    constexpr int OPEN_CHORD_TOOLS = 0x3202;
    ASSERT_TRUE (NewScoreFromTemplate ("Piano"));
    ASSERT_TRUE (RunLoopUntil ([] { return gToolPanelPane != nullptr && gToolPanelPane->isShowing() && gSlidingPanel == nullptr; }));
    ASSERT_TRUE (Perform (OPEN_CHORD_TOOLS));
    ASSERT_TRUE (RunLoopUntil ([] { return gChordPanel != nullptr && gChordPanel->isShowing()
                                           && gChordPanel->GetFrameGrid().isShowing()
                                           && ! juce::Desktop::getInstance().getAnimator().isAnimating(); }));
    gGuitarLib.ClearChords();
    CGuitarFrame open;
    open.Init (GUITARFRAME_OBJ, CGuitarFrame::RECORD_LENGTH);
    open.InitNew();
    const int frets[] = { 0, 1, 0, 2, 3, -1 };
    for (int s = 0; s < 6; ++s)
        open.m_fretPos[s] = static_cast<std::int8_t> (frets[s]);
    gGuitarLib.AddChord (open);
    CChordView& grid = gChordPanel->GetFrameGrid();
    grid.m_chosenFrame = 0;
    gChordPanel->RefreshMatches (false);
    gChordPanel->repaint();
    RunPostedMessages();
    ASSERT_GE (grid.m_matchCount, 1);
    const juce::String before = SavedText();

    bool done = false;
    bool withTask = true;
    AnswerDialog<CGuitarFrameDlg> ("Edit Chord", [&] (CGuitarFrameDlg& dialog) {
        withTask = dialog.m_pTask != nullptr;
        // The fourth string drawn, from open to fret 3.
        ClickOn (dialog.m_pane, [&dialog, &done] {
            ClickOn (dialog.m_done, [&done] { done = true; });
        });
    });
    // A person double-clicks the frame once the page stands and the frame
    // shows in its cell: the point is taken where the cell is then (a
    // point read while the page was still coming in lands beside it), the
    // window has the focus before the press (a focus the press itself
    // moved would come in while the dialog is up), and no earlier press
    // there can join the first click into a double one. The second press
    // opens the dialog, whose modal loop runs the rest (the wait below ends
    // only after it).
    const juce::Rectangle<int> cell = grid.GetCellRect (0);
    ASSERT_TRUE (RunLoopUntil ([&grid, cell] {
        if (! PanelInPlace (gChordPanel) || ! XScreen::ReadyForClick (grid))
            return false;
        PaintPendingNow();
        const juce::Image shown = XScreen::Grab (grid.localAreaToGlobal (cell));
        for (int y = 0; y < shown.getHeight(); ++y)
            for (int x = 0; x < shown.getWidth(); ++x)
                if (shown.getPixelAt (x, y) != shown.getPixelAt (0, 0))
                    return true;
        return false;
    })) << "the frame never showed in its cell";
    AfterTheLastPressesReach (grid.localPointToGlobal (cell.getCentre()));
    ScenarioClicks::ClickPointWithKeys (grid, cell.getCentre(), 2, {}, [] {});
    ASSERT_TRUE (RunLoopUntil ([&] { return done && gOpenDialogs.isEmpty(); }, WAIT_LIMIT_MS));
    RunPostedMessages();
    EXPECT_FALSE (withTask) << "a library frame is edited without a task";
    const CGuitarFrame* edited = gGuitarLib.GetChord (0);
    ASSERT_NE (edited, nullptr);
    EXPECT_EQ (edited->m_fretPos[2], 3);
    EXPECT_EQ (edited->m_fretPos[1], 1) << "the other strings stay";
    EXPECT_EQ (SavedText(), before) << "the score is not touched";
}
