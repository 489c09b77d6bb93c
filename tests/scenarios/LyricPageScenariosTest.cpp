// The lyric page in the running program: in a new Piano score four quarter
// notes entered with the mouse, the tool panel's "Lyrics" tab opened on its
// strip, a verse typed on the keyboard into the page's text box (the keys
// reach the box, not the main window's bindings), "Apply" clicked: the
// syllables lie on the notes as one undo step; "Load from Score" gives the
// verse back; Undo of the Edit menu takes the syllables away again.

#include "app/CMainView.h"
#include "app/CTransport.h"
#include "app/CommandIds.h"
#include "commands/LyricInsertion.h"
#include "items/CLyric.h"
#include "model/items/CTrkBar.h"
#include "model/items/CTrkBarSearch.h"
#include "model/items/ItemTypes.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "notation/TToolState.h"
#include "support/MouseEvents.h"
#include "support/ProgramFixture.h"
#include "support/ScenarioClicks.h"
#include "support/TestEnvironment.h"
#include "tasks/core/CSelect.h"
#include "ui/palettes/CLyricPanel.h"
#include "ui/palettes/CToolPanel.h"

#include <gtest/gtest.h>

namespace
{
    class LyricPageScenariosTest : public ProgramFixture
    {
    protected:
        // The pane pixel of a clock of measure 0 on a staff position of the
        // upper staff (half spaces from the middle line, up positive).
        static juce::Point<int> ClockPoint (int clock, int staffPos)
        {
            CBar& measure = *Score()->GetBar (0);
            const CStaff& staff = *Score()->GetLine (measure.m_lineIndex)->GetStaff (0);
            return { measure.PosToX (measure.ClockToPos (clock, true)), staff.PosToY (staffPos, 0, 0) };
        }

        // The syllables of the first verse on the notes of measure 0 of the
        // first track, "-" after a dashed one.
        static juce::StringArray Syllables()
        {
            juce::StringArray found;
            CTrkBar& trkBar = *Score()->GetTrkBar (0, 0);
            for (int clock : { 0, 480, 960, 1440 })
            {
                const CBarItem* item = CTrkBarSearch (trkBar).FindItem (TItemSV { 0, 0 }, clock, LYRIC_OBJ, 0);
                juce::String text;
                if (item != nullptr)
                {
                    const auto& lyric = static_cast<const CLyric&> (*item);
                    text = lyric.GetText() + (lyric.HasFlag (CLyric::IS_DASH) ? "-" : "");
                }
                found.add (text);
            }
            return found;
        }

        // A click on a component through its window, waited for.
        static bool Click (juce::Component& component)
        {
            bool done = false;
            ScenarioClicks::ClickThroughPeer (component, [&done] { done = true; });
            return RunLoopUntil ([&done] { return done; });
        }
    };
}

TEST_F (LyricPageScenariosTest, AVerseTypedAppliedAndLoadedBack)
{
    ASSERT_TRUE (NewScoreFromTemplate ("Piano"));
    ASSERT_TRUE (Perform (CMD_PENCIL_TOOL));
    for (int clock : { 0, 480, 960, 1440 })
        ClickPage (0, ClockPoint (clock, 1));
    ASSERT_TRUE (RunLoopUntil ([] { return gToolPanelPane != nullptr && gToolPanelPane->isShowing() && gSlidingPanel == nullptr; }));

    CToolPanel& tools = *gToolPanelPane;
    const int tabWidth = tools.getWidth() / CToolPanel::NUM_TOOL_TABS;
    const juce::Point<int> tab (CToolPanel::LYRICS_TAB * tabWidth + tabWidth / 2, 9);
    const auto pressed = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
    tools.mouseDown (MouseEvents::At (tools, tab, pressed));
    tools.mouseUp (MouseEvents::At (tools, tab, pressed));
    auto& animator = juce::Desktop::getInstance().getAnimator();
    ASSERT_TRUE (RunLoopUntil ([&] { return tools.m_lyricPage.isShowing() && ! animator.isAnimating(); }));
    CLyricPanel& page = tools.m_lyricPage;
    ASSERT_EQ (gLyricPanel, &page);
    EXPECT_EQ (gToolState.m_kind, CLyricPanel::LYRIC_TOOL_KIND);
    EXPECT_EQ (gToolState.m_tool, TToolState::INSERT_TOOL);

    // Entering the notes left the cursor behind the last one: the measure
    // field, given 2 and then 1, puts it at the start of the first measure.
    page.m_measureField.setText ("2", juce::sendNotificationSync);
    page.m_measureField.setText ("1", juce::sendNotificationSync);
    EXPECT_EQ (Score()->m_context.m_measure, 0);
    EXPECT_EQ (Score()->m_context.m_hPos, 0);
    ASSERT_TRUE (Click (page.m_editor));
    ASSERT_TRUE (RunLoopUntil ([&page] { return page.m_editor.hasKeyboardFocus (true); }));
    for (const juce::juce_wchar c : juce::String ("Hel-lo world"))
        PressKey (c == ' ' ? juce::KeyPress (juce::KeyPress::spaceKey, 0, ' ') : juce::KeyPress (static_cast<int> (c), 0, c));
    EXPECT_EQ (page.m_editor.getText(), "Hel-lo world") << "the keys reach the text box";

    const TUndoState before = UndoState();
    ASSERT_TRUE (Click (page.m_applyButton));
    ASSERT_TRUE (RunLoopUntil ([] { return Syllables()[0].isNotEmpty(); }));
    EXPECT_EQ (Syllables().joinIntoString ("|"), "Hel-|lo|world|");
    EXPECT_EQ (Score()->GetUndoText(), "Undo Insert Lyric");
    EXPECT_FALSE (UndoState() == before);
    RunLoop (100);
    TestEnvironment::WritePictureBesideProgram (Screenshot(), "scenario-lyric-page.png");

    page.m_editor.clear();
    ASSERT_TRUE (Click (page.m_loadButton));
    EXPECT_TRUE (RunLoopUntil ([&page] { return page.m_editor.getText() == "Hel-lo world"; }));

    // A click outside the page lets the keyboard go back to the main window.
    ASSERT_NE (gTransport, nullptr);
    ASSERT_TRUE (Click (gTransport->m_selectBtn));
    EXPECT_TRUE (RunLoopUntil ([&page] { return ! page.m_editor.isCurrentlyModal (false); }));

    ASSERT_TRUE (Perform (CMD_UNDO));
    EXPECT_EQ (Syllables().joinIntoString ("|"), "|||");
}
