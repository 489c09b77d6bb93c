// The chord page in the running program: in a new Piano score the tool
// panel's "Chords" tab opened with the mouse, a chord name typed on the
// computer keyboard sets the page's chord, a click into the chord row above
// the staff opens the page's chord entry, the typed "G7" and Return enter
// the chord symbol, and the saved score, opened again, holds it.

#include "app/CMainView.h"
#include "app/CommandIds.h"
#include "audio/CMidi.h"
#include "audio/CQueue.h"
#include "items/CGuitarLib.h"
#include "items/ChordRecognition.h"
#include "items/CGuitarFrame.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/items/ItemTypes.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "notation/TToolState.h"
#include "support/ProgramFixture.h"
#include "support/TestEnvironment.h"
#include "ui/controls/CTextInputBox.h"
#include "ui/palettes/CChordPanel.h"
#include "ui/palettes/CCPKeyBoard.h"
#include "ui/palettes/CChordView.h"
#include "ui/palettes/CToolPanel.h"

#include <gtest/gtest.h>

namespace
{
    class ChordPageScenariosTest : public ProgramFixture
    {
    protected:
        // The "Chords" tab of the tool panel's strip, clicked with the
        // server's pointer; waits until the page shows.
        static void ClickChordsTab()
        {
            CToolPanel& tools = *gToolPanelPane;
            const int tabWidth = tools.getWidth() / CToolPanel::NUM_TOOL_TABS;
            const juce::Point<int> tab (CToolPanel::CHORDS_TAB * tabWidth + tabWidth / 2, CToolPanel::TAB_STRIP_HEIGHT / 2);
            ASSERT_TRUE (ClickNowAt (tools, tab));
            ASSERT_TRUE (RunLoopUntil ([&] { return tools.m_chordPage.isShowing() && gSlidingPanel == nullptr; }));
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

    ASSERT_NO_FATAL_FAILURE (ClickChordsTab());
    CToolPanel& tools = *gToolPanelPane;
    ASSERT_TRUE (tools.m_chordPage.isShowing());
    ASSERT_EQ (gToolState.m_tab, CToolPanel::CHORDS_TAB);
    ASSERT_EQ (gChordPanel, &tools.m_chordPage);
    EXPECT_EQ (gToolState.m_tool, 1) << "the chord page makes the insert tool current";
    EXPECT_EQ (gToolState.m_kind, 16);

    // "d", "m" typed on the keyboard: D minor on the page.
    ASSERT_TRUE (PressKey ("d"));
    ASSERT_TRUE (PressKey ("m"));
    EXPECT_EQ (gChordKeyBuffer, "dm") << "the page reads the letters as typed; a capital names a bass";
    CChordView& grid = gChordPanel->GetFrameGrid();
    EXPECT_EQ (grid.m_chordRoot, 2);
    EXPECT_EQ (grid.m_chordSuffix, 1);
    EXPECT_EQ (gChordPanel->m_rootButton.getButtonText(), "D");

    // A click into the chord row above the upper staff opens the chord entry.
    ClickPage (0, PagePoint (0, 0, 14));
    ASSERT_TRUE (RunLoopUntil ([] { return gTextInputBox != nullptr && ! gTextInputBox->m_bLyric; }));
    // The box takes the keyboard on its own timer; the keys are typed into it.
    ASSERT_TRUE (RunLoopUntil ([] { return gTextInputBox != nullptr && gTextInputBox->hasKeyboardFocus (true); }));
    for (const char* key : { "G", "7" })
        PressKey (juce::KeyPress (key[0], 0, static_cast<juce::juce_wchar> (key[0])));
    ASSERT_NE (gTextInputBox, nullptr);
    EXPECT_EQ (gTextInputBox->getText(), "G7");
    PressKey (juce::KeyPress (juce::KeyPress::returnKey));
    RunLoopUntil ([] { return ChordSymbols (*Score()).size() == 1u; });

    ASSERT_EQ (ChordSymbols (*Score()).size(), 1u);
    EXPECT_EQ (grid.m_chordRoot, 7) << "the page shows the entered chord";
    EXPECT_EQ (grid.m_chordSuffix, 16);
    TestEnvironment::WritePictureBesideProgram (Screenshot(), "scenario-chord-page.png");

    const juce::File file = m_root.getChildFile ("Chords.stvx");
    ASSERT_TRUE (SaveAsCloseAndOpen (file));
    const auto symbols = ChordSymbols (*Score());
    ASSERT_EQ (symbols.size(), 1u);
    EXPECT_EQ (symbols[0]->m_root, 7);
    EXPECT_EQ (symbols[0]->m_chordType, 16);
    EXPECT_EQ (symbols[0]->m_bass, 7);
    EXPECT_EQ (symbols[0]->m_clock, 0);
}

// Typed "c", "am" and "g7" each show the library's frames of the chord with
// the open shape first and chosen, and the keyboard marks the keys it
// sounds; a D major triad played on the MIDI keyboard loads a D major frame.
TEST_F (ChordPageScenariosTest, TheShippedLibraryShowsFramesOfTypedAndPlayedChords)
{
    ASSERT_TRUE (NewScoreFromTemplate ("Piano"));
    ASSERT_TRUE (RunLoopUntil ([] { return gToolPanelPane != nullptr && gToolPanelPane->isShowing() && gSlidingPanel == nullptr; }));
    ASSERT_NO_FATAL_FAILURE (ClickChordsTab());
    ASSERT_NE (gChordPanel, nullptr);
    ASSERT_TRUE (gChordPanel->isShowing());
    CChordView& grid = gChordPanel->GetFrameGrid();

    const struct
    {
        const char* keys;
        int root, suffix;
        std::vector<int> sounding;   // the open shape's keys, low to high
    } chords[] = {
        { "c", 0, 0, { 60, 64, 67, 72, 76 } },
        { "am", 9, 1, { 57, 64, 69, 72, 76 } },
        { "g7", 7, 16, { 55, 59, 62, 67, 71, 77 } },
    };
    for (const auto& chord : chords)
    {
        // A new name, not the rest of the last one: the page's run of
        // typed keys has ended.
        ASSERT_TRUE (RunLoopUntil ([] { return juce::Time::currentTimeMillis() > gChordKeyTime; }));
        for (const char* key = chord.keys; *key != 0; ++key)
            ASSERT_TRUE (PressKey (juce::String::charToString (*key))) << chord.keys;
        RunLoopUntil ([&grid, &chord] { return grid.m_chordRoot == chord.root && grid.m_chordSuffix == chord.suffix; });
        EXPECT_EQ (grid.m_chordRoot, chord.root) << chord.keys;
        EXPECT_EQ (grid.m_chordSuffix, chord.suffix) << chord.keys;
        EXPECT_GE (grid.m_matchCount, 2) << chord.keys << ": the open shape and movable ones";
        ASSERT_FALSE (grid.m_matchIndices.empty()) << chord.keys;
        EXPECT_EQ (gGuitarLib.GetChord (grid.m_matchIndices[0])->m_startFret, 0) << chord.keys << ": the open shape first";
        EXPECT_EQ (gCurChordIndex, grid.m_matchIndices[0]) << chord.keys;
        std::vector<int> marked = CCPKeyBoard::GetMarkedPitches();
        std::sort (marked.begin(), marked.end());
        EXPECT_EQ (marked, chord.sounding) << chord.keys;
    }
    TestEnvironment::WritePictureBesideProgram (Screenshot(), "scenario-chord-library.png");

    ASSERT_TRUE (ClickNow (gChordPanel->m_midiButton));
    ASSERT_TRUE (RunLoopUntil ([] { return gChordPanel->m_bMidiInput; }));
    for (const int pitch : { 62, 66, 69 })
        gMidiInQueue->AddMessage (juce::MidiMessage::noteOn (1, pitch, static_cast<juce::uint8> (90)));
    for (const int pitch : { 62, 66, 69 })
        gMidiInQueue->AddMessage (juce::MidiMessage::noteOff (1, pitch, static_cast<juce::uint8> (0)));
    EXPECT_TRUE (RunLoopUntil ([&] { return grid.m_chordRoot == 2; })) << "the panel's timer read the played chord";
    EXPECT_EQ (grid.m_chordSuffix, 0);
    const CGuitarFrame* loaded = gGuitarLib.GetChord (gCurChordIndex);
    ASSERT_NE (loaded, nullptr);
    EXPECT_EQ (loaded->m_root, 2);
    EXPECT_EQ (loaded->m_chordType, 0);
    EXPECT_TRUE (gCurChord.SameChord (*loaded));
}
