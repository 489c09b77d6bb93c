// The item dialogs in the running program: in a score brought in through
// File > Import, a double-click on the forte opens "Edit Dynamic" pointing
// at it; "Parentheses" and Done, clicked with the X server's mouse, put the
// forte in parentheses on the page in one undo step that Edit > Undo takes
// back. While the dialog runs, keys, presses and file drops on the main
// window edit nothing, and the main window still moves. A double-click on
// the crescendo opens "Edit Hairpin"; a stroke drawn
// over its level graph with the mouse and Done set the levels under the
// stroke, and Undo gives the old ones back. A double-click on the title
// opens "Edit Title"; a new first line typed there shows on the page at once
// and stays after Done, and Undo gives the old title back.

#include "app/CMainWindow.h"
#include "app/CMainView.h"
#include "app/CPagePane.h"
#include "app/CommandIds.h"
#include "items/CDynamic.h"
#include "items/CHairpin.h"
#include "items/CSymbol.h"
#include "notation/TToolState.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/score/CPage.h"
#include "model/score/CScore.h"
#include "support/ProgramFixture.h"
#include "support/TestEnvironment.h"
#include "support/ScenarioClicks.h"
#include "support/XScreen.h"
#include "ui/itemdialogs/CDynamicDlg.h"
#include "ui/itemdialogs/CHairpinDlg.h"
#include "ui/itemdialogs/CPickSymbolDlg.h"
#include "ui/itemdialogs/CTitleItemDlg.h"
#include "ui/palettes/CSymbolPanel.h"
#include "ui/palettes/CTBContainer.h"
#include "ui/palettes/CToolBox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace
{
    class ItemDialogScenariosTest : public ProgramFixture
    {
    protected:
        // One part of two 4/4 measures of quarters: a forte under the
        // first, a crescendo over the second's first three beats.
        static juce::String Document()
        {
            const auto quarter = [] (const char* step) {
                return "<note><pitch><step>" + juce::String (step)
                       + "</step><octave>5</octave></pitch><duration>1</duration><type>quarter</type></note>";
            };
            const auto below = [] (const char* what) {
                return "<direction placement=\"below\"><direction-type>" + juce::String (what) + "</direction-type></direction>";
            };
            return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><score-partwise version=\"3.1\"><part-list><score-part id=\"P1\">"
                   "<part-name>Flute</part-name></score-part></part-list><part id=\"P1\"><measure number=\"1\">"
                   "<attributes><divisions>1</divisions><key><fifths>0</fifths></key><time><beats>4</beats><beat-type>4</beat-type></time>"
                   "<clef><sign>G</sign><line>2</line></clef></attributes>"
                   + below ("<dynamics><f/></dynamics>") + quarter ("C") + quarter ("E") + quarter ("G") + quarter ("E")
                   + "</measure><measure number=\"2\">" + below ("<wedge type=\"crescendo\"/>") + quarter ("D") + quarter ("F")
                   + quarter ("A") + below ("<wedge type=\"stop\"/>") + quarter ("C") + "</measure></part></score-partwise>";
        }

        static CBarItem* FirstOf (int measure, TItemType type)
        {
            for (CBarItem* item : Score()->GetTrkBar (0, measure)->GetItems()->GetLiveRecords())
                if (item->m_type == type)
                    return item;
            return nullptr;
        }

        // A click of the pointer at a point of the component.
        static void Click (juce::Component& component, juce::Point<int> at)
        {
            EXPECT_TRUE (ClickNow (component, at));
        }

        // The symbol page scrolled with the wheel of the server's pointer,
        // a notch at a time, until an area of a component on it (in the
        // component's pixels) shows inside the page: what lies below the
        // page's end lies outside its window.
        static void ScrollIntoPage (juce::Component& component, juce::Rectangle<int> area)
        {
            const auto shown = [&component, area] {
                return gSymbolPanel->getScreenBounds().contains (component.localAreaToGlobal (area));
            };
            for (int notch = 0; notch < 40 && ! shown(); ++notch)
            {
                const int before = gSymbolScroll;
                XScreen::MovePointer (gSymbolPanel->getScreenBounds().getCentre());
                const bool down = component.localAreaToGlobal (area).getY() > gSymbolPanel->getScreenBounds().getCentreY();
                ASSERT_TRUE (XScreen::ClickButton (down ? 5 : 4));
                ASSERT_TRUE (RunLoopUntil ([before] { return gSymbolScroll != before; })) << "the wheel did not scroll the page";
            }
            EXPECT_TRUE (shown()) << component.localAreaToGlobal (area).toString() << " outside " << gSymbolPanel->getScreenBounds().toString();
        }
    };
}

TEST_F (ItemDialogScenariosTest, DynamicAndHairpinDialogsFromTheirDoubleClicks)
{
    const auto source = m_root.getChildFile ("Dialogs.xml");
    ASSERT_TRUE (source.replaceWithText (Document()));
    AnswerFileChooser (source);
    ASSERT_TRUE (Perform (CMD_IMPORT));
    ASSERT_TRUE (RunLoopUntil ([] { return Score() != nullptr; }));
    // Drawing the page settles what the first drawing learns (the meter's middle, the bar-number staff).
    ASSERT_NE (PaintedPagePane (0), nullptr);
    ASSERT_NE (FirstOf (0, DYNAMIC_OBJ), nullptr);
    ASSERT_NE (FirstOf (1, HAIRPIN_OBJ), nullptr);

    // The forte: "Parentheses", then Done, with the mouse.
    auto* forte = static_cast<CDynamic*> (FirstOf (0, DYNAMIC_OBJ));
    juce::Rectangle<int> forteBox;
    Score()->GetTrkBar (0, 0)->LinkChain();
    forte->GetBounds (forteBox);
    ASSERT_FALSE (forteBox.isEmpty());
    const juce::Rectangle<int> around = forteBox.expanded (forteBox.getWidth(), 4);
    const int inkedBefore = InkedIn (around);
    const juce::String before = SavedText();
    const TUndoState undoBefore = UndoState();
    const std::size_t itemsBefore = Score()->GetTrkBar (0, 0)->GetItems()->GetLiveRecords().size();
    const juce::Rectangle<int> forteOnScreen = PagePane (0)->localAreaToGlobal (forteBox);

    bool dynamicDone = false;
    juce::Rectangle<int> dynamicTarget;
    const juce::Point<int> mainWindowAt = gMainWindow->getPosition();
    AnswerDialog<CDynamicDlg> ("Edit Dynamic", [&] (CDynamicDlg& dialog) {
        dynamicTarget = dialog.m_frame.m_target;
        // A list chosen leaves no control focused: keys reach the main
        // window's peer, and the page is pressed; neither may edit while the
        // dialog runs, but the main window still moves.
        EXPECT_TRUE (ChooseNow (dialog.m_channels, dialog.m_channels.getItemText (dialog.m_channels.indexOfItemId (2))));
        PressKey ("Ctrl+a");
        PressKey (juce::KeyPress (juce::KeyPress::deleteKey));
        PressKey (juce::KeyPress (juce::KeyPress::backspaceKey));
        PressKey ("Ctrl+x");
        const juce::StringArray song { "/tmp/song.mid" };
        EXPECT_FALSE (PagePane (0)->isInterestedInFileDrag (song)) << "a file dropped on the page while a dialog runs";
        gMainWindow->setTopLeftPosition (mainWindowAt + juce::Point<int> (0, 10));
        EXPECT_EQ (gMainWindow->getPosition(), mainWindowAt + juce::Point<int> (0, 10));
        gMainWindow->setTopLeftPosition (mainWindowAt);
        // One click after the other: the page, "Parentheses", Done.
        ScenarioClicks::ClickWithPointer (*PagePane (0), [&dialog, &dynamicDone] {
            ScenarioClicks::ClickWithPointer (dialog.m_boxes[CDynamicDlg::PARENTHESES], [&dialog, &dynamicDone] {
                EXPECT_TRUE (dialog.m_boxes[CDynamicDlg::PARENTHESES].getToggleState()) << "the click on Parentheses was lost";
                TestEnvironment::WritePictureBesideProgram (XScreen::Grab ({ 0, 0, 1280, 1024 }), "EditDynamicOnPage.png");
                ScenarioClicks::ClickWithPointer (dialog.m_done, [&dynamicDone] { dynamicDone = true; });
            });
        });
    });
    ClickPage (0, forteBox.getCentre(), {}, 2);
    ASSERT_TRUE (RunLoopUntil ([&] { return dynamicDone && gOpenDialogs.isEmpty(); }));
    RunPostedMessages();
    EXPECT_TRUE (PagePane (0)->isInterestedInFileDrag ({ "/tmp/song.mid" })) << "files are dropped again";
    EXPECT_TRUE (dynamicTarget.intersects (forteOnScreen)) << "the call-out points at " << dynamicTarget.toString();
    forte = static_cast<CDynamic*> (FirstOf (0, DYNAMIC_OBJ));
    EXPECT_EQ (forte->m_enclosure, CDynamic::ENCLOSURE_PARENS);
    EXPECT_EQ (Score()->GetUndoText(), "Undo Edit Dynamic");
    EXPECT_EQ (UndoState().done, undoBefore.done + 1) << "only the dynamic's edit is filed";
    EXPECT_EQ (Score()->GetTrkBar (0, 0)->GetItems()->GetLiveRecords().size(), itemsBefore);
    EXPECT_GT (InkedIn (around), inkedBefore + 10) << "no parentheses drawn around the forte";

    ASSERT_TRUE (Perform (CMD_UNDO));
    EXPECT_EQ (static_cast<CDynamic*> (FirstOf (0, DYNAMIC_OBJ))->m_enclosure, 0);
    EXPECT_EQ (SavedText(), before);
    EXPECT_EQ (UndoState().done, undoBefore.done);
    EXPECT_LT (InkedIn (around), inkedBefore + 10) << "the parentheses are still drawn";

    // The crescendo: a stroke low across the three middle handles, Done.
    auto* crescendo = static_cast<CHairpin*> (FirstOf (1, HAIRPIN_OBJ));
    std::vector<int> levelsBefore (crescendo->m_values, crescendo->m_values + CHairpin::NUM_VALUES);
    juce::Rectangle<int> wedge;
    Score()->GetTrkBar (0, 1)->LinkChain();   // the wedge is measured in its own measure
    crescendo->GetBounds (wedge);
    ASSERT_FALSE (wedge.isEmpty());
    bool hairpinDone = false;
    AnswerDialog<CHairpinDlg> ("Edit Hairpin", [&] (CHairpinDlg& dialog) {
        CDataPane& graph = dialog.m_graph;
        const auto at = [&graph] (int x, int level) { return graph.localPointToGlobal (juce::Point<int> (x, graph.Baseline() - level)); };
        ScenarioClicks::WhenShowing (graph, [&dialog, &hairpinDone, at] {
            ScenarioClicks::PointerStroke ({ at (130, 30), at (160, 30), at (190, 30), at (220, 30), at (236, 30) }, [&dialog, &hairpinDone] {
                TestEnvironment::WritePictureBesideProgram (XScreen::Grab ({ 0, 0, 1280, 1024 }), "EditHairpinOnPage.png");
                ScenarioClicks::ClickWithPointer (dialog.m_done, [&hairpinDone] { hairpinDone = true; });
            });
        });
    });
    // A point on one of the wedge's lines.
    juce::Point<int> onLine { -1, -1 };
    for (int x = wedge.getCentreX(); x < wedge.getRight() && onLine.x < 0; ++x)
        for (int y = wedge.getY(); y < wedge.getBottom() && onLine.x < 0; ++y)
            if (CHairpin::Ops::OverlapsRect (*crescendo, { x - 1, y - 1, 3, 3 }))
                onLine = { x, y };
    ASSERT_GE (onLine.x, 0) << "no line of the wedge in " << wedge.toString();
    ClickPage (0, onLine, {}, 2);
    ASSERT_TRUE (RunLoopUntil ([&] { return hairpinDone && gOpenDialogs.isEmpty(); }));
    RunPostedMessages();
    crescendo = static_cast<CHairpin*> (FirstOf (1, HAIRPIN_OBJ));
    for (int i = 0; i < CHairpin::NUM_VALUES; ++i)
        EXPECT_EQ (crescendo->m_values[i], i >= 2 && i <= 4 ? 30 : levelsBefore[static_cast<std::size_t> (i)]) << i;
    EXPECT_EQ (Score()->GetUndoText(), "Undo Edit Hairpin");
    juce::Rectangle<int> wedgeAfter;
    Score()->GetTrkBar (0, 1)->LinkChain();
    crescendo->GetBounds (wedgeAfter);
    EXPECT_EQ (wedgeAfter, wedge) << "the wedge is drawn where it was";

    ASSERT_TRUE (Perform (CMD_UNDO));
    crescendo = static_cast<CHairpin*> (FirstOf (1, HAIRPIN_OBJ));
    EXPECT_EQ (std::vector<int> (crescendo->m_values, crescendo->m_values + CHairpin::NUM_VALUES), levelsBefore);
    EXPECT_EQ (SavedText(), before);
}

// The graphics palette's symbol tool: a press on the page asks "Choose
// Symbol"; a double click on a cell places that character there, drawn on
// the page, in one undo step that Undo takes back.
TEST_F (ItemDialogScenariosTest, SymbolToolPlacesTheChosenSymbol)
{
    constexpr int OPEN_SYMBOL_TOOLS = 0x3200;
    constexpr int SYMBOL_CELL = 6;
    const auto source = m_root.getChildFile ("Symbol.xml");
    ASSERT_TRUE (source.replaceWithText (Document()));
    AnswerFileChooser (source);
    ASSERT_TRUE (Perform (CMD_IMPORT));
    ASSERT_TRUE (RunLoopUntil ([] { return Score() != nullptr; }));
    // Drawing the page settles what the first drawing learns (the meter's middle, the bar-number staff).
    ASSERT_NE (PaintedPagePane (0), nullptr);
    ASSERT_TRUE (Perform (OPEN_SYMBOL_TOOLS));
    ASSERT_TRUE (RunLoopUntil ([] { return gSymbolPanel != nullptr && gSymbolPanel->isShowing() && gSlidingPanel == nullptr; }));
    CTBContainer* graphics = nullptr;
    for (auto& section : gSymbolPanel->m_sections)
        if (section.m_kind == CToolBox::GRAPHICS_KIND)
            graphics = &section;
    ASSERT_NE (graphics, nullptr);
    ScrollIntoPage (*graphics, { 0, 0, graphics->getWidth(), 20 });
    if (! graphics->m_bOpen)
        Click (*graphics, { 30, 10 });
    ASSERT_TRUE (graphics->m_bOpen);
    CToolBox& box = *graphics->GetBox();
    ScrollIntoPage (box, box.GetCellRect (SYMBOL_CELL));
    Click (box, box.GetCellRect (SYMBOL_CELL).getCentre());
    RunLoopUntil ([] { return gToolState.m_kind == CToolBox::GRAPHICS_KIND; });
    ASSERT_EQ (gToolState.m_kind, CToolBox::GRAPHICS_KIND) << "code " << gToolState.m_code;

    auto* forte = FirstOf (0, DYNAMIC_OBJ);
    juce::Rectangle<int> forteBox;
    Score()->GetTrkBar (0, 0)->LinkChain();
    forte->GetBounds (forteBox);
    const juce::Point<int> at { forteBox.getCentreX() + 120, forteBox.getY() - 70 };
    const juce::Rectangle<int> around = juce::Rectangle<int> (at, at).expanded (40);
    const int inkedBefore = InkedIn (around);
    const TUndoState undoBefore = UndoState();

    int chosen = 0;
    bool asked = false;
    AnswerDialog<CPickSymbolDlg> ("Choose Symbol", [&chosen, &asked] (CPickSymbolDlg& dialog) {
        asked = true;
        CCSymbolPane& pane = dialog.m_pane;
        ASSERT_FALSE (pane.m_codes.empty());
        const auto w = std::find (pane.m_codes.begin(), pane.m_codes.end(), static_cast<int> ('W'));
        const int index = w != pane.m_codes.end() ? static_cast<int> (w - pane.m_codes.begin()) : 0;
        chosen = pane.m_codes[static_cast<std::size_t> (index)];
        dialog.m_viewport.setViewPosition (0, pane.GetCellRect (index).getY());
        juce::Component::SafePointer<CDialog> open (&dialog);
        juce::Component::SafePointer<CCSymbolPane> grid (&pane);
        ScenarioClicks::WhenShowing (pane, [open, grid, index] {
            if (grid == nullptr)
                return;
            // A loaded machine ends the chooser a while after the second
            // release: the chooser has that while before it counts as left open.
            ScenarioClicks::DoubleClickWithPointer (grid->localPointToGlobal (grid->GetCellRect (index).getCentre()), [open] {
                ScenarioClicks::WhenTrue ([open] { return open == nullptr || gOpenDialogs.isEmpty(); }, [open] {
                    // Only a guard: the test has failed, the chooser is ended so the run goes on.
                    if (open != nullptr && ! gOpenDialogs.isEmpty())
                    {
                        ADD_FAILURE() << "the double click did not end the chooser";
                        open->EndDialog (0);
                    }
                });
            });
        });
    });
    ClickPage (0, at);
    ASSERT_TRUE (RunLoopUntil ([] { return gOpenDialogs.isEmpty(); }));
    RunPostedMessages();
    EXPECT_TRUE (asked);

    const CSymbol* placed = nullptr;
    for (int bar = 0; bar < 2 && placed == nullptr; ++bar)
        placed = static_cast<const CSymbol*> (FirstOf (bar, SYMBOL_OBJ));
    ASSERT_NE (placed, nullptr) << "no symbol placed";
    EXPECT_EQ (placed->m_data, chosen);
    EXPECT_EQ (gToolState.m_symbolGlyph, chosen);
    EXPECT_EQ (UndoState().done, undoBefore.done + 1);
    EXPECT_EQ (UndoState().undoText, "Undo Insert Symbol");
    EXPECT_GT (InkedIn (around), inkedBefore + 10) << "the symbol is not drawn near " << at.toString();
    TestEnvironment::WritePictureBesideProgram (ScreenOf (*gMainWindow), "SymbolToolPlaced.png");

    ASSERT_TRUE (Perform (CMD_UNDO));
    EXPECT_EQ (FirstOf (0, SYMBOL_OBJ), nullptr);
    EXPECT_EQ (FirstOf (1, SYMBOL_OBJ), nullptr);
    EXPECT_LT (InkedIn (around), inkedBefore + 10);
}

// The title of an imported score: a double-click on it opens "Edit Title"
// pointing at it; a click into the first line, the line selected and a new
// one typed show on the page while the dialog is open; Done files one undo
// step, and Edit > Undo puts the old title back on the page.
TEST_F (ItemDialogScenariosTest, TitleDialogFromADoubleClickOnTheTitle)
{
    juce::String document = Document();
    document = document.replace ("<score-partwise version=\"3.1\">",
                                 "<score-partwise version=\"3.1\"><movement-title>Study</movement-title>");
    const auto source = m_root.getChildFile ("Title.xml");
    ASSERT_TRUE (source.replaceWithText (document));
    AnswerFileChooser (source);
    ASSERT_TRUE (Perform (CMD_IMPORT));
    ASSERT_TRUE (RunLoopUntil ([] { return Score() != nullptr; }));
    ASSERT_NE (PaintedPagePane (0), nullptr);
    TTextBlock title;
    Score()->GetTitleText (0, title);
    ASSERT_EQ (GetScoreInfoText (title, 0), "Study");
    const CRect rect = Score()->GetPage (0)->m_titleRects[0];
    ASSERT_GT (rect.m_width, 0) << "the title is drawn on the first page";
    const juce::Rectangle<int> titleBox (rect.m_x, rect.m_y, rect.m_width, rect.m_height);
    const juce::Rectangle<int> titleOnScreen = PagePane (0)->localAreaToGlobal (titleBox);
    const juce::Rectangle<int> row = titleBox.withX (0).withWidth (PagePane (0)->getWidth());
    const int inkedBefore = InkedIn (row);
    const juce::String before = SavedText();
    const TUndoState undoBefore = UndoState();

    const juce::String typed = "Grand Study in Three Movements";
    bool titleDone = false;
    juce::Rectangle<int> target;
    juce::String shownWhileOpen;
    int inkedWhileOpen = 0;
    AnswerDialog<CTitleItemDlg> ("Edit Title", [&] (CTitleItemDlg& dialog) {
        target = dialog.m_frame.m_target;
        CItemEditBox& line = dialog.m_lines[0];
        ScenarioClicks::ClickWithPointer (line, [&, typed] {
            EXPECT_EQ (dialog.GetCurrentLine(), 0);
            line.keyPressed (juce::KeyPress ('a', juce::ModifierKeys::commandModifier, 0));
            for (int k = 0; k < typed.length(); ++k)
                line.keyPressed (juce::KeyPress (typed[k], {}, typed[k]));
            // The line's edit reaches the score through a posted message:
            // the page is read once the typed title is there (or the wait
            // has run out, and the checks below say so).
            const auto titleArrived = [typed] {
                TTextBlock shown;
                Score()->GetTitleText (0, shown);
                return GetScoreInfoText (shown, 0) == typed;
            };
            ScenarioClicks::WhenTrue (titleArrived, [&] {
                TTextBlock shown;
                Score()->GetTitleText (0, shown);
                shownWhileOpen = GetScoreInfoText (shown, 0);
                inkedWhileOpen = InkedIn (row);
                TestEnvironment::WritePictureBesideProgram (XScreen::Grab ({ 0, 0, 1280, 1024 }), "EditTitleOnPage.png");
                ScenarioClicks::ClickWithPointer (dialog.m_done, [&titleDone] { titleDone = true; });
            });
        });
    });
    ClickPage (0, titleBox.getCentre(), {}, 2);
    ASSERT_TRUE (RunLoopUntil ([&] { return titleDone && gOpenDialogs.isEmpty(); }, WAIT_LIMIT_MS));
    RunPostedMessages();
    EXPECT_TRUE (target.intersects (titleOnScreen)) << "the call-out points at " << target.toString();
    EXPECT_EQ (shownWhileOpen, typed) << "the typed line is in the score while the dialog is open";
    EXPECT_GT (inkedWhileOpen, inkedBefore + 50) << "the longer title is not drawn while the dialog is open";
    Score()->GetTitleText (0, title);
    EXPECT_EQ (GetScoreInfoText (title, 0), typed);
    EXPECT_EQ (Score()->GetUndoText(), "Undo Edit Title");
    EXPECT_EQ (UndoState().done, undoBefore.done + 1);
    EXPECT_GT (InkedIn (row), inkedBefore + 50) << "the longer title is not drawn after Done";
    EXPECT_GT (Score()->GetPage (0)->m_titleRects[0].m_width, rect.m_width);

    ASSERT_TRUE (Perform (CMD_UNDO));
    Score()->GetTitleText (0, title);
    EXPECT_EQ (GetScoreInfoText (title, 0), "Study");
    EXPECT_EQ (SavedText(), before);
    EXPECT_LT (InkedIn (row), inkedBefore + 50) << "the old title is not drawn again";
}
