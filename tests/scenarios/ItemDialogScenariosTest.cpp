// The item dialogs in the running program: in a score brought in through
// File > Import, a double-click on the forte opens "Edit Dynamic" pointing
// at it; "Parentheses" and Done, clicked with the X server's mouse, put the
// forte in parentheses on the page in one undo step that Edit > Undo takes
// back. While the dialog runs, keys, presses and file drops on the main
// window edit nothing, and the main window still moves. A double-click on
// the crescendo opens "Edit Hairpin"; a stroke drawn
// over its level graph with the mouse and Done set the levels under the
// stroke, and Undo gives the old ones back.

#include "app/CMainWindow.h"
#include "app/CPagePane.h"
#include "app/CommandIds.h"
#include "items/CDynamic.h"
#include "items/CHairpin.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/score/CScore.h"
#include "support/ProgramFixture.h"
#include "support/TestEnvironment.h"
#include "support/XScreen.h"
#include "ui/itemdialogs/CDynamicDlg.h"
#include "ui/itemdialogs/CHairpinDlg.h"

#include <gtest/gtest.h>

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

        // The dark pixels of the page pane's picture within an area of it.
        static int InkedIn (juce::Rectangle<int> area)
        {
            auto* pane = PagePane (0);
            const auto shot = pane->createComponentSnapshot (pane->getLocalBounds(), true, 1.0f);
            int inked = 0;
            for (int y = area.getY(); y < area.getBottom(); ++y)
                for (int x = area.getX(); x < area.getRight(); ++x)
                    inked += shot.getBounds().contains (x, y) && shot.getPixelAt (x, y).getBrightness() < 0.4f ? 1 : 0;
            return inked;
        }

        // The X server's mouse along the screen points with the button down
        // from the first to the last, then the next step; each move gets
        // its own turn of the message loop.
        static void Stroke (std::vector<juce::Point<int>> points, std::function<void()> next)
        {
            XScreen::MovePointer (points.front());
            juce::Timer::callAfterDelay (60, [points, next] {
                XScreen::PressLeftButton (true);
                for (std::size_t k = 1; k < points.size(); ++k)
                    juce::Timer::callAfterDelay (60 + 40 * static_cast<int> (k), [p = points[k]] { XScreen::MovePointer (p); });
                juce::Timer::callAfterDelay (100 + 40 * static_cast<int> (points.size()), [next] {
                    XScreen::PressLeftButton (false);
                    juce::Timer::callAfterDelay (120, next);
                });
            });
        }

        static void ClickOn (juce::Component& component, std::function<void()> next)
        {
            const auto centre = component.getScreenBounds().getCentre();
            Stroke ({ centre, centre }, std::move (next));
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
    ASSERT_NE (FirstOf (0, DYNAMIC_OBJ), nullptr);
    ASSERT_NE (FirstOf (1, HAIRPIN_OBJ), nullptr);

    // The forte: "Parentheses", then Done, with the mouse.
    auto* forte = static_cast<CDynamic*> (FirstOf (0, DYNAMIC_OBJ));
    juce::Rectangle<int> forteBox;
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
        dialog.m_channels.setSelectedId (2, juce::sendNotificationSync);
        PressKey ("Ctrl+a");
        PressKey (juce::KeyPress (juce::KeyPress::deleteKey));
        PressKey (juce::KeyPress (juce::KeyPress::backspaceKey));
        PressKey ("Ctrl+x");
        const juce::StringArray song { "/tmp/song.mid" };
        EXPECT_FALSE (PagePane (0)->isInterestedInFileDrag (song)) << "a file dropped on the page while a dialog runs";
        gMainWindow->setTopLeftPosition (mainWindowAt + juce::Point<int> (0, 10));
        ClickOn (*PagePane (0), [] {});
        EXPECT_EQ (gMainWindow->getPosition(), mainWindowAt + juce::Point<int> (0, 10));
        gMainWindow->setTopLeftPosition (mainWindowAt);
        ClickOn (dialog.m_boxes[CDynamicDlg::PARENTHESES], [&dialog, &dynamicDone] {
            TestEnvironment::WritePictureBesideProgram (XScreen::Grab ({ 0, 0, 1280, 1024 }), "EditDynamicOnPage.png");
            ClickOn (dialog.m_done, [&dynamicDone] { dynamicDone = true; });
        });
    });
    ClickPage (0, forteBox.getCentre(), {}, 2);
    ASSERT_TRUE (RunLoopUntil ([&] { return dynamicDone && gOpenDialogs.isEmpty(); }));
    RunLoop (100);
    EXPECT_TRUE (PagePane (0)->isInterestedInFileDrag ({ "/tmp/song.mid" })) << "files are dropped again";
    EXPECT_TRUE (dynamicTarget.intersects (forteOnScreen)) << "the call-out points at " << dynamicTarget.toString();
    forte = static_cast<CDynamic*> (FirstOf (0, DYNAMIC_OBJ));
    EXPECT_EQ (forte->m_enclosure, CDynamic::ENCLOSURE_PARENS);
    EXPECT_EQ (Score()->GetUndoText(), "Undo Edit Dynamic");
    EXPECT_EQ (UndoState().done, undoBefore.done + 1) << "only the dynamic's edit is filed";
    EXPECT_EQ (Score()->GetTrkBar (0, 0)->GetItems()->GetLiveRecords().size(), itemsBefore);
    EXPECT_GT (InkedIn (around), inkedBefore + 10) << "no parentheses drawn around the forte";

    ASSERT_TRUE (Perform (CMD_UNDO));
    RunLoop (50);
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
        Stroke ({ at (130, 30), at (160, 30), at (190, 30), at (220, 30), at (236, 30) }, [&dialog, &hairpinDone] {
            TestEnvironment::WritePictureBesideProgram (XScreen::Grab ({ 0, 0, 1280, 1024 }), "EditHairpinOnPage.png");
            ClickOn (dialog.m_done, [&hairpinDone] { hairpinDone = true; });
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
    RunLoop (100);
    crescendo = static_cast<CHairpin*> (FirstOf (1, HAIRPIN_OBJ));
    for (int i = 0; i < CHairpin::NUM_VALUES; ++i)
        EXPECT_EQ (crescendo->m_values[i], i >= 2 && i <= 4 ? 30 : levelsBefore[static_cast<std::size_t> (i)]) << i;
    EXPECT_EQ (Score()->GetUndoText(), "Undo Edit Hairpin");
    juce::Rectangle<int> wedgeAfter;
    Score()->GetTrkBar (0, 1)->LinkChain();
    crescendo->GetBounds (wedgeAfter);
    EXPECT_EQ (wedgeAfter, wedge) << "the wedge is drawn where it was";

    ASSERT_TRUE (Perform (CMD_UNDO));
    RunLoop (50);
    crescendo = static_cast<CHairpin*> (FirstOf (1, HAIRPIN_OBJ));
    EXPECT_EQ (std::vector<int> (crescendo->m_values, crescendo->m_values + CHairpin::NUM_VALUES), levelsBefore);
    EXPECT_EQ (SavedText(), before);
}
