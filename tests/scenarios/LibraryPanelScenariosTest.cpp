// The instrument library panel in the running program: opened from its
// tool-bar command on a new score, an instrument found by typing in its
// search box, double-clicked with the pointer and dragged with the pointer
// onto the page; each inserts a track as "Insert Track".

#include "app/CPagePane.h"
#include "app/CommandIds.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "support/ProgramFixture.h"
#include "support/ScenarioClicks.h"
#include "ui/panels/CLibraryItem.h"
#include "ui/panels/CLibraryPanel.h"

#include <gtest/gtest.h>

namespace
{
    class LibraryPanelScenariosTest : public ProgramFixture
    {
    protected:
        static CLibraryItem* SelectedItem()
        {
            return gLibraryPanel != nullptr ? dynamic_cast<CLibraryItem*> (gLibraryPanel->m_tree.getSelectedItem (0)) : nullptr;
        }

        // The screen point in the middle of the item's row text.
        static juce::Point<int> RowPoint (CLibraryItem& item)
        {
            const auto row = item.getItemPosition (false);
            auto& tree = gLibraryPanel->m_tree;
            const auto inTree = tree.getViewport()->getViewedComponent()->getLocalPoint (nullptr, juce::Point<int>())
                              - tree.getLocalPoint (nullptr, juce::Point<int>());
            return tree.localPointToGlobal (juce::Point<int> (row.getX() + 20, row.getCentreY()) - inTree);
        }
    };
}

TEST_F (LibraryPanelScenariosTest, DoubleClickAndDragInsertTracks)
{
    ASSERT_TRUE (NewScoreFromTemplate ("Piano"));
    CScore& score = *Score();
    const int tracks = score.GetNumTracks();
    ASSERT_NE (PaintedPagePane (0), nullptr);
    const int staves = score.GetLine (0)->m_numStaves;

    ASSERT_TRUE (Perform (CMD_LIBRARY_PANEL));
    ASSERT_TRUE (RunLoopUntil ([] { return gLibraryPanel != nullptr && gLibraryPanel->isShowing() && gLibraryPanel->m_slidesEnded > 0; }));
    CLibraryPanel& panel = *gLibraryPanel;

    // "flute" typed into the search box and Return: the first flute.
    bool clicked = false;
    ScenarioClicks::ClickWithPointer (panel.m_searchBox, [&] { clicked = true; });
    ASSERT_TRUE (RunLoopUntil ([&] { return clicked && panel.m_searchBox.getCurrentTextEditor() != nullptr; }));
    for (const char* key : { "f", "l", "u", "t", "e" })
        PressKey (juce::String (key));
    PressKey ("Return");
    ASSERT_TRUE (RunLoopUntil ([] { return SelectedItem() != nullptr; }));
    CLibraryItem& flute = *SelectedItem();
    EXPECT_TRUE (flute.GetName().containsIgnoreCase ("flute")) << flute.GetName();
    EXPECT_GE (flute.m_number, 0);
    RunLoop (100);

    // A double click on it inserts a track.
    bool doubled = false;
    ScenarioClicks::DoubleClickWithPointer (RowPoint (flute), [&] { doubled = true; });
    ASSERT_TRUE (RunLoopUntil ([&] { return doubled && score.GetNumTracks() == tracks + 1; }));
    EXPECT_EQ (score.GetUndoText(), "Undo Insert Track");
    EXPECT_EQ (panel.m_clickedNumber, flute.m_number);
    EXPECT_EQ (score.GetLine (0)->m_numStaves, staves + 1) << "the page shows the new track's staff";

    // Dragged below the last staff of the first system, it inserts another.
    CPagePane& pane = *PaintedPagePane (0);
    const CLine& line = *score.GetLine (0);
    const CStaff& last = *line.GetStaff (line.m_numStaves - 1);
    const juce::Point<int> below (pane.getWidth() / 2, last.GetBottomLineY (-1) + 30);
    const juce::Point<int> start = RowPoint (*SelectedItem());
    const juce::Point<int> target = pane.localPointToGlobal (below);
    std::vector<juce::Point<int>> stroke;
    for (int step = 0; step <= 12; ++step)
        stroke.push_back (start + (target - start) * step / 12);
    bool dropped = false;
    ScenarioClicks::PointerStroke (stroke, [&] { dropped = true; });
    ASSERT_TRUE (RunLoopUntil ([&] { return dropped && score.GetNumTracks() == tracks + 2; }, WAIT_LIMIT_MS));
    EXPECT_EQ (score.GetUndoText(), "Undo Insert Track");
    EXPECT_TRUE (Perform (CMD_UNDO));
    EXPECT_EQ (score.GetNumTracks(), tracks + 1);
}
