// The instrument library panel in the running program: opened from its
// tool-bar command on a new score, an instrument found by typing in its
// search box, double-clicked with the pointer and dragged with the pointer
// onto the page; each inserts a track as "Insert Track". A user preset
// dragged onto the page is read with its bytes checked: a sound one adds its
// track, one that is not UTF-8 text is told in a box naming it and why, and
// changes nothing.

#include "app/CPagePane.h"
#include "app/CommandIds.h"
#include "commands/CTrackPresets.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "support/ProgramFixture.h"
#include "support/ScenarioClicks.h"
#include "support/TestEnvironment.h"
#include "ui/panels/CLibraryItem.h"
#include "ui/panels/CLibraryPanel.h"

#include <gtest/gtest.h>

#include <vector>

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

        // Drags the item with the pointer from its row to below the last
        // staff of the first system; true once the stroke has ended.
        bool DragBelowLastStaff (CLibraryItem& item)
        {
            CPagePane& pane = *PaintedPagePane (0);
            const CLine& line = *Score()->GetLine (0);
            const CStaff& last = *line.GetStaff (line.m_numStaves - 1);
            const juce::Point<int> below (pane.getWidth() / 2, last.GetBottomLineY (-1) + 30);
            const juce::Point<int> start = RowPoint (item);
            const juce::Point<int> target = pane.localPointToGlobal (below);
            std::vector<juce::Point<int>> stroke;
            for (int step = 0; step <= 12; ++step)
                stroke.push_back (start + (target - start) * step / 12);
            bool dropped = false;
            ScenarioClicks::PointerStroke (stroke, [&] { dropped = true; });
            return RunLoopUntil ([&] { return dropped; });
        }

        // The panel opened from its tool-bar command and slid in.
        static bool LibraryPanelShown()
        {
            return RunLoopUntil ([] { return gLibraryPanel != nullptr && gLibraryPanel->isShowing() && gLibraryPanel->m_slidesEnded > 0; });
        }

        // The item of that name anywhere below the given one.
        static CLibraryItem* FindItem (juce::TreeViewItem& item, const juce::String& name)
        {
            for (int n = 0; n < item.getNumSubItems(); ++n)
                if (auto* sub = dynamic_cast<CLibraryItem*> (item.getSubItem (n)))
                {
                    if (sub->GetName() == name)
                        return sub;
                    if (auto* found = FindItem (*sub, name))
                        return found;
                }
            return nullptr;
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
    ASSERT_TRUE (LibraryPanelShown());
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
    // The list has brought the found row into view.
    RunPostedMessages();
    ASSERT_TRUE (RunLoopUntil ([&flute] { return gLibraryPanel->m_tree.getScreenBounds().contains (RowPoint (flute)); }));

    // A double click on it inserts a track.
    bool doubled = false;
    ScenarioClicks::DoubleClickWithPointer (RowPoint (flute), [&] { doubled = true; });
    ASSERT_TRUE (RunLoopUntil ([&] { return doubled && score.GetNumTracks() == tracks + 1; }));
    EXPECT_EQ (score.GetUndoText(), "Undo Insert Track");
    EXPECT_EQ (panel.m_clickedNumber, flute.m_number);
    EXPECT_EQ (score.GetLine (0)->m_numStaves, staves + 1) << "the page shows the new track's staff";

    // Dragged below the last staff of the first system, it inserts another.
    ASSERT_TRUE (DragBelowLastStaff (*SelectedItem()));
    ASSERT_TRUE (RunLoopUntil ([&] { return score.GetNumTracks() == tracks + 2; }));
    EXPECT_EQ (score.GetUndoText(), "Undo Insert Track");
    EXPECT_TRUE (Perform (CMD_UNDO));
    EXPECT_EQ (score.GetNumTracks(), tracks + 1);
}

// A person's quick click stays a click however long the program takes to
// answer its press: here the panel holds the message thread for 400 ms at
// every press, longer than the framework's long press, and then asks for the
// buttons as they are now (as the framework's drag repeat of a text field
// does), which reads the waiting release off the connection. The search box
// still opens its editor on one click and a double click on a row still
// inserts the instrument.
TEST_F (LibraryPanelScenariosTest, QuickClicksOnABusyProgramStayClicks)
{
    ASSERT_TRUE (NewScoreFromTemplate ("Piano"));
    CScore& score = *Score();
    const int tracks = score.GetNumTracks();
    ASSERT_TRUE (Perform (CMD_LIBRARY_PANEL));
    ASSERT_TRUE (LibraryPanelShown());
    CLibraryPanel& panel = *gLibraryPanel;

    struct TBusyAtPress : juce::MouseListener
    {
        int presses = 0;
        void mouseDown (const juce::MouseEvent&) override
        {
            ++presses;
            juce::Thread::sleep (400);
            juce::ModifierKeys::getCurrentModifiersRealtime();
        }
    } busy;
    panel.addMouseListener (&busy, true);

    bool clicked = false;
    ScenarioClicks::ClickWithPointer (panel.m_searchBox, [&] { clicked = true; });
    ASSERT_TRUE (RunLoopUntil ([&] { return clicked; }));
    EXPECT_EQ (busy.presses, 1);
    ASSERT_NE (panel.m_searchBox.getCurrentTextEditor(), nullptr) << "one click opens the search box's editor";
    for (const char* key : { "f", "l", "u", "t", "e" })
        PressKey (juce::String (key));
    PressKey ("Return");
    ASSERT_TRUE (RunLoopUntil ([] { return SelectedItem() != nullptr; }));

    bool doubled = false;
    ScenarioClicks::DoubleClickWithPointer (RowPoint (*SelectedItem()), [&] { doubled = true; });
    EXPECT_TRUE (RunLoopUntil ([&] { return doubled && score.GetNumTracks() == tracks + 1; }))
        << busy.presses << " presses, " << score.GetNumTracks() - tracks << " tracks inserted";
    panel.removeMouseListener (&busy);
}

TEST_F (LibraryPanelScenariosTest, DroppedPresetsAreReadWithTheirBytesChecked)
{
    const juce::String sound = "<Patches><Patch><Info name=\"Sound\" device=\"Elsewhere\"/></Patch></Patches>";
    const struct
    {
        const char* name;
        juce::MemoryBlock bytes;
        const char* told;   // null: applied
    } cases[] = {
        { "Sound", juce::MemoryBlock (sound.toRawUTF8(), sound.getNumBytesAsUTF8()), nullptr },
        // A Latin-1 letter, as an editor of another system saves it.
        { "Latin", juce::MemoryBlock ("<Patches><Patch><Info name=\"Fl\xF6te\" device=\"Elsewhere\"/></Patch></Patches>", 73),
          "\"Latin\" was not read: its text is not UTF-8 (byte 30 begins no character)." },
        // A sound document with a zero byte and more after it.
        { "Zero", juce::MemoryBlock ("<Patches><Patch><Info name=\"Zero\" device=\"Elsewhere\"/></Patch></Patches>\0<x/>", 77),
          "\"Zero\" was not read: its text holds a zero byte (byte 72)." },
    };
    // Put in the user's presets folder, seen from the next start on.
    const juce::File folder = CTrackPresets::GetUserPresetFolder();
    ASSERT_TRUE (folder.createDirectory().wasOk());
    for (const auto& c : cases)
        ASSERT_TRUE (folder.getChildFile (juce::String (c.name) + ".xml").replaceWithData (c.bytes.getData(), c.bytes.getSize()));
    RestartKeepingTheUserFolder();

    ASSERT_TRUE (NewScoreFromTemplate ("Piano"));
    CScore& score = *Score();
    ASSERT_NE (PaintedPagePane (0), nullptr);
    ASSERT_TRUE (Perform (CMD_LIBRARY_PANEL));
    ASSERT_TRUE (LibraryPanelShown());
    CLibraryPanel& panel = *gLibraryPanel;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Found by its name in the search box, which opens the presets.
        bool clicked = false;
        ScenarioClicks::ClickWithPointer (panel.m_searchBox, [&] { clicked = true; });
        ASSERT_TRUE (RunLoopUntil ([&] { return clicked && panel.m_searchBox.getCurrentTextEditor() != nullptr; }));
        PressKey ("Ctrl+a");
        for (const char letter : juce::String (c.name))
            PressKey (juce::String::charToString (letter).toLowerCase());
        PressKey ("Return");
        ASSERT_TRUE (RunLoopUntil ([&] { return SelectedItem() != nullptr && SelectedItem()->GetName() == c.name; }));
        CLibraryItem* item = SelectedItem();
        ASSERT_TRUE (item->getParentItem()->isOpen()) << "the user presets are shown";
        const int tracks = score.GetNumTracks();
        const TUndoState before = UndoState();
        juce::String told;
        if (c.told != nullptr)
            AnswerWithButton ("the box about the refused preset", "OK", [&told] (juce::Component& modal) {
                told = modal.getDescription();
                EXPECT_NE (dynamic_cast<juce::AlertWindow*> (&modal), nullptr) << Describe (modal);
                RunLoopUntil ([&modal] { return modal.isShowing(); });
                TestEnvironment::WritePictureBesideProgram (Screenshot(), "scenario-library-refused-preset.png");
            });
        ASSERT_TRUE (DragBelowLastStaff (*item));
        if (c.told == nullptr)
        {
            ASSERT_TRUE (RunLoopUntil ([&] { return score.GetNumTracks() == tracks + 1; }));
            EXPECT_EQ (score.GetUndoText(), "Undo Change Track's Instrument");
            continue;
        }
        ASSERT_TRUE (RunLoopUntil ([&] { return told.isNotEmpty(); }));
        // The box goes with its OK before the next preset is looked for.
        ASSERT_TRUE (RunLoopUntil ([] { return juce::Component::getCurrentlyModalComponent() == nullptr; }));
        EXPECT_TRUE (told.contains (c.told)) << told;
        EXPECT_EQ (score.GetNumTracks(), tracks) << "a refused preset changes nothing";
        EXPECT_TRUE (UndoState() == before);
    }
}
