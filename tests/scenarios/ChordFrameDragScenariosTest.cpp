// The chord page's frames carried to the page in the running program: on
// the "Chords" tab a frame of the grid dragged with the X server's mouse
// (the framework's own drag, started by a real button held) and released
// over the first measure becomes a chord symbol there, one "Insert Chord
// Symbol" step that Undo and Redo take back and give again; the chord page
// itself is photographed with its chosen chord, grid, preview and keyboard.

#include "app/CMainView.h"
#include "app/CMainWindow.h"
#include "app/CPagePane.h"
#include "app/CommandIds.h"
#include "items/CGuitarFrame.h"
#include "items/CGuitarLib.h"
#include "items/ChordRecognition.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/items/ItemTypes.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "support/ProgramFixture.h"
#include "support/TestEnvironment.h"
#include "support/XScreen.h"
#include "ui/palettes/CChordPanel.h"
#include "ui/palettes/CChordView.h"
#include "ui/palettes/CDragFrame.h"
#include "ui/palettes/CToolPanel.h"

#include <gtest/gtest.h>

namespace
{
    constexpr int OPEN_CHORD_TOOLS = 0x3202;

    class ChordFrameDragScenariosTest : public ProgramFixture
    {
    protected:
        // A Piano score, the Chords tab shown, and C major with two
        // fingerings (x32010, and the A shape at the third fret) in the
        // chord library; the page lists them.
        testing::AssertionResult OpenChordPage()
        {
            if (! NewScoreFromTemplate ("Piano"))
                return testing::AssertionFailure() << "no score";
            // The tool panel that New Score opens has slid all the way in.
            if (! RunLoopUntil ([] { return gToolPanelPane != nullptr && gToolPanelPane->isShowing() && gSlidingPanel == nullptr; }))
                return testing::AssertionFailure() << "the tool panel did not open";
            if (! Perform (OPEN_CHORD_TOOLS))
                return testing::AssertionFailure() << "\"Open Chord Tools\" was refused";
            if (! RunLoopUntil ([] { return gChordPanel != nullptr && gChordPanel->isShowing()
                                            && gChordPanel->GetFrameGrid().isShowing()
                                            && ! juce::Desktop::getInstance().getAnimator().isAnimating(); }))
                return testing::AssertionFailure() << "the chord page did not show";
            gGuitarLib.ClearChords();
            gGuitarLib.AddChord (Frame ({ 0, 1, 0, 2, 3, -1 }, 0));
            gGuitarLib.AddChord (Frame ({ 0, 2, 2, 2, 0, -1 }, 3));
            gChordPanel->GetFrameGrid().m_chosenFrame = 0;
            gChordPanel->RefreshMatches (false);
            gChordPanel->repaint();
            RunPostedMessages();
            if (gChordPanel->GetFrameGrid().m_matchCount < 2)
                return testing::AssertionFailure() << "the page lists " << gChordPanel->GetFrameGrid().m_matchCount << " frames";
            return testing::AssertionSuccess();
        }

        // A C major frame of the guitar tuning.
        static CGuitarFrame Frame (std::initializer_list<int> frets, int startFret)
        {
            CGuitarFrame frame;
            frame.Init (GUITARFRAME_OBJ, CGuitarFrame::RECORD_LENGTH);
            frame.InitNew();
            frame.m_startFret = static_cast<std::uint8_t> (startFret);
            int s = 0;
            for (int fret : frets)
                frame.m_fretPos[s++] = static_cast<std::int8_t> (fret);
            return frame;
        }

        // The screen point of a point of the first measure of the upper
        // staff: a clock and a staff position (half spaces from the middle
        // line, up positive).
        static juce::Point<int> MeasurePoint (int clock, int staffPos)
        {
            return PagePane (0)->localPointToGlobal (PagePoint (0, clock, staffPos));
        }

        // The chord symbols of the first track's first measure.
        static std::vector<const CGuitarFrame*> ChordSymbols()
        {
            std::vector<const CGuitarFrame*> symbols;
            for (CBarItem* item : Score()->GetTrkBar (0, 0)->GetItems()->GetLiveRecords())
                if (item->m_type == GUITARFRAME_OBJ)
                    symbols.push_back (static_cast<const CGuitarFrame*> (item));
            return symbols;
        }
    };
}

// A person presses the grid's second cell, drags it over the page and lets
// go above the first measure's third beat: a C major symbol with the
// fingering of that cell stands there as one undo step.
TEST_F (ChordFrameDragScenariosTest, AFrameDraggedFromTheGridBecomesAChordSymbol)
{
    ASSERT_TRUE (OpenChordPage());
    CChordView& grid = gChordPanel->GetFrameGrid();
    ASSERT_TRUE (ChordSymbols().empty());
    const juce::String before = SavedText();
    const TUndoState undoBefore = UndoState();

    const juce::Point<int> from = grid.localPointToGlobal (grid.GetCellRect (1).getCentre());
    const juce::Point<int> to = MeasurePoint (960, 9);
    ASSERT_TRUE (MovePointerTo (from));
    if (! XScreen::PressLeftButton (true))
        GTEST_SKIP() << "the X server cannot press its mouse button";
    ASSERT_TRUE (RunLoopUntil ([&grid] { return grid.m_chosenFrame == 1; })) << "the press reached the grid";
    const int chosen = gCurChordIndex;
    ASSERT_GE (chosen, 0);
    for (int step = 1; step <= 12; ++step)
    {
        ASSERT_TRUE (MovePointerTo (from + (to - from) * step / 12)) << "step " << step;
    }
    EXPECT_TRUE (grid.isDragAndDropActive()) << "the framework's drag runs";
    XScreen::PressLeftButton (false);
    ASSERT_TRUE (RunLoopUntil ([] { return ! ChordSymbols().empty(); })) << "no chord symbol was dropped";
    RunLoopUntil ([] { return ! gDragFramePane->isVisible() && gDragFramePane->getParentComponent() == nullptr; });

    const std::vector<const CGuitarFrame*> symbols = ChordSymbols();
    ASSERT_EQ (symbols.size(), 1u);
    EXPECT_EQ (symbols[0]->m_root, 0);
    EXPECT_EQ (symbols[0]->m_chordType, 0);
    EXPECT_TRUE (symbols[0]->SameFingering (*gGuitarLib.GetChord (chosen))) << "the dragged cell's fingering";
    EXPECT_NEAR (symbols[0]->m_clock, 960, 480) << "about the third beat, where it was let go";
    EXPECT_FALSE (gDragFramePane->isVisible()) << "the drag pane is put away";
    EXPECT_EQ (gDragFramePane->getParentComponent(), nullptr);
    EXPECT_EQ (Score()->GetUndoText(), "Undo Insert Chord Symbol");
    EXPECT_EQ (UndoState().count, undoBefore.count + 1);

    const juce::String after = SavedText();
    EXPECT_NE (after, before);
    ASSERT_TRUE (Perform (CMD_UNDO));
    EXPECT_EQ (SavedText(), before);
    ASSERT_TRUE (Perform (CMD_REDO));
    EXPECT_EQ (SavedText(), after);
}

// The chord page with a chosen chord: the grid's second C major frame
// highlighted, the large preview of it and its keys marked on the keyboard.
TEST_F (ChordFrameDragScenariosTest, ChordPagePicture)
{
    ASSERT_TRUE (OpenChordPage());
    // Tall enough for the whole page, the keyboard under the grid included.
    gMainWindow->setBounds (0, 0, 1280, 1010);
    CChordView& grid = gChordPanel->GetFrameGrid();
    ASSERT_TRUE (RunLoopUntil ([&grid] { return gMainWindow->getHeight() == 1010 && XScreen::ReadyForClick (grid); }));
    ASSERT_TRUE (ClickNow (grid, grid.GetCellRect (1).getCentre()));
    RunLoopUntil ([&grid] { return grid.m_chosenFrame == 1; });
    EXPECT_EQ (grid.m_chosenFrame, 1);
    EXPECT_EQ (gCurChord.m_startFret, 3) << "the chosen frame is the current chord";
    EXPECT_TRUE (TestEnvironment::WritePictureBesideProgram (Screenshot(), "scenario-chord-page.png"));
}
