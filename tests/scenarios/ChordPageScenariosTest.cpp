// The chord page in the running program: in a new Piano score the tool
// panel's "Chords" tab opened with the mouse, a chord name typed on the
// computer keyboard sets the page's chord, a click into the chord row above
// the staff opens the page's chord entry, the typed "G7" and Return enter
// the chord symbol, and the saved score, opened again, holds it.

#include "app/CMainView.h"
#include "app/CommandIds.h"
#include "items/CGuitarFrame.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/items/ItemTypes.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "notation/TToolState.h"
#include "support/MouseEvents.h"
#include "support/ProgramFixture.h"
#include "support/TestEnvironment.h"
#include "ui/controls/CTextInputBox.h"
#include "ui/palettes/CChordPanel.h"
#include "ui/palettes/CChordView.h"
#include "ui/palettes/CToolPanel.h"

#include <gtest/gtest.h>

namespace
{
    class ChordPageScenariosTest : public ProgramFixture
    {
    protected:
        // The pane pixel of a clock of measure 0 at a staff position of the
        // upper staff (half spaces from the middle line, up positive).
        static juce::Point<int> ClockPoint (int clock, int staffPos)
        {
            CBar& measure = *Score()->GetBar (0);
            const CStaff& staff = *Score()->GetLine (measure.m_lineIndex)->GetStaff (0);
            return { measure.PosToX (measure.ClockToPos (clock, true)), staff.PosToY (staffPos, 0, 0) };
        }

        // The chord symbols of measure 0 of the first track.
        static std::vector<const CGuitarFrame*> ChordSymbols (CScore& score)
        {
            std::vector<const CGuitarFrame*> symbols;
            for (CBarItem* item : score.GetTrkBar (0, 0)->GetItems()->GetLiveRecords())
                if (item->m_type == GUITARFRAME_OBJ)
                    symbols.push_back (static_cast<const CGuitarFrame*> (item));
            return symbols;
        }
    };
}

TEST_F (ChordPageScenariosTest, AChordNameTypedAndEnteredInTheChordRow)
{
    ASSERT_TRUE (NewScoreFromTemplate ("Piano"));
    ASSERT_TRUE (RunLoopUntil ([] { return gToolPanelPane != nullptr && gToolPanelPane->isShowing() && gSlidingPanel == nullptr; }));

    // The "Chords" tab of the strip, clicked.
    CToolPanel& tools = *gToolPanelPane;
    const int tabWidth = tools.getWidth() / CToolPanel::NUM_TOOL_TABS;
    const juce::Point<int> tab (CToolPanel::CHORDS_TAB * tabWidth + tabWidth / 2, 9);
    const auto pressed = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
    tools.mouseDown (MouseEvents::At (tools, tab, pressed));
    tools.mouseUp (MouseEvents::At (tools, tab, pressed));
    ASSERT_TRUE (RunLoopUntil ([&] { return tools.m_chordPage.isShowing() && gSlidingPanel == nullptr; }));
    ASSERT_EQ (gToolState.m_tab, CToolPanel::CHORDS_TAB);
    ASSERT_EQ (gChordPanel, &tools.m_chordPage);
    ASSERT_TRUE (Perform (CMD_PENCIL_TOOL));

    // "d", "m" typed on the keyboard: D minor on the page.
    ASSERT_TRUE (PressKey ("d"));
    ASSERT_TRUE (PressKey ("m"));
    CChordView& grid = gChordPanel->GetFrameGrid();
    EXPECT_EQ (grid.m_chordRoot, 2);
    EXPECT_EQ (grid.m_chordSuffix, 1);
    EXPECT_EQ (gChordPanel->m_rootButton.getButtonText(), "D");

    // A click into the chord row above the upper staff opens the chord entry.
    ClickPage (0, ClockPoint (0, 14));
    ASSERT_TRUE (RunLoopUntil ([] { return gTextInputBox != nullptr && ! gTextInputBox->m_bLyric; }));
    // The box takes the keyboard on its own timer; the keys are typed into it.
    ASSERT_TRUE (RunLoopUntil ([] { return gTextInputBox != nullptr && gTextInputBox->hasKeyboardFocus (true); }));
    for (const char* key : { "G", "7" })
        PressKey (juce::KeyPress (key[0], 0, static_cast<juce::juce_wchar> (key[0])));
    ASSERT_NE (gTextInputBox, nullptr);
    EXPECT_EQ (gTextInputBox->getText(), "G7");
    PressKey (juce::KeyPress (juce::KeyPress::returnKey));
    RunLoop (50);

    ASSERT_EQ (ChordSymbols (*Score()).size(), 1u);
    EXPECT_EQ (grid.m_chordRoot, 7) << "the page shows the entered chord";
    EXPECT_EQ (grid.m_chordSuffix, 16);
    TestEnvironment::WritePictureBesideProgram (Screenshot(), "scenario-chord-page.png");

    const juce::File file = m_root.getChildFile ("Chords.stvx");
    AnswerFileChooser (file);
    ASSERT_TRUE (Perform (CMD_SAVE_AS));
    ASSERT_TRUE (Perform (CMD_CLOSE));
    ASSERT_TRUE (OpenScore (file));
    const auto symbols = ChordSymbols (*Score());
    ASSERT_EQ (symbols.size(), 1u);
    EXPECT_EQ (symbols[0]->m_root, 7);
    EXPECT_EQ (symbols[0]->m_chordType, 16);
    EXPECT_EQ (symbols[0]->m_bass, 7);
    EXPECT_EQ (symbols[0]->m_clock, 0);
}
