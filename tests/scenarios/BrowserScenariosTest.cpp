// The file browser in the running program: the "Open Browser" button brings
// it in; a click on its "MIDI" tab lists the folder's ".mid" file, a click
// on that file plays its notes through the current track's output (a
// capturing hub in place of the program's); "MusicXML" lists the files of
// every extension the import reads; back on "Scores", a double
// click on a score opens it as a second document.

#include "app/CMainView.h"
#include "app/CommandIds.h"
#include "commands/TOpenScoreList.h"
#include "model/score/CScore.h"
#include "platform/CWindowEvents.h"
#include "support/CCaptureMidi.h"
#include "support/ProgramFixture.h"
#include "support/ScenarioClicks.h"
#include "support/TestEnvironment.h"
#include "ui/panels/CBrowserView.h"
#include "ui/panels/CFileTree.h"
#include "ui/panels/CPlayMidiFile.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <gtest/gtest.h>

#include <optional>

namespace
{
    class BrowserScenariosTest : public ProgramFixture
    {
    protected:
        // The screen point of the tree's row showing the file; none while
        // it is not listed.
        static std::optional<juce::Point<int>> RowOf (const juce::File& file)
        {
            auto* tree = dynamic_cast<juce::FileTreeComponent*> (gBrowserView->m_pTree->getDisplayComponent());
            if (tree == nullptr)
                return {};
            for (int row = 0; row < tree->getNumRowsInTree(); ++row)
                if (auto* item = tree->getItemOnRow (row); item != nullptr && item->getUniqueName() == file.getFullPathName())
                    return tree->localPointToGlobal (item->getItemPosition (true).getCentre());
            return {};
        }

        // A press and release of the server's pointer at the tab's centre;
        // the server delivers them in its own time (late on a busy machine),
        // so the loop runs until the tab shows or the wait gives up.
        static void ClickTab (int tab)
        {
            const int w = gBrowserView->getWidth() / CBrowserView::NUM_BROWSER_TABS;
            bool sent = false;
            ScenarioClicks::ClickPointWithPointer (*gBrowserView, { w * tab + w / 2, 9 }, 1, [&sent] { sent = true; });
            RunLoopUntil ([&sent] { return sent; });
            // A timer's round trip may have read the press off the connection,
            // where only the next event hands it out: the loop is woken until
            // the tab has it.
            RunLoopUntil ([tab] {
                if (gBrowserView->m_tab == tab)
                    return true;
                CWindowEvents::SendWakeMessage();
                return false;
            }, WAIT_LIMIT_MS);
        }
    };
}

TEST_F (BrowserScenariosTest, PreviewAMidiFileAndOpenAScore)
{
    ASSERT_TRUE (NewScoreFromTemplate ("String Quartet"));
    juce::TemporaryFile folderFile ("browser-scenario");
    const juce::File folder = folderFile.getFile();
    ASSERT_TRUE (folder.createDirectory());
    const juce::File score = folder.getChildFile ("song.stvx");
    ASSERT_TRUE (TestEnvironment::DataFolder ("files").getChildFile ("reference.stvx").copyFileTo (score));
    const juce::File tune = folder.getChildFile ("tune.mid");
    {
        juce::MidiMessageSequence track;
        track.addEvent (juce::MidiMessage::noteOn (1, 67, (juce::uint8) 100), 0);
        track.addEvent (juce::MidiMessage::noteOff (1, 67), 440);
        juce::MidiFile file;
        file.setTicksPerQuarterNote (480);
        file.addTrack (track);
        juce::FileOutputStream stream (tune);
        ASSERT_TRUE (file.writeTo (stream));
    }

    ASSERT_TRUE (IsCommandEnabled (CMD_BROWSER_PANEL));
    ASSERT_TRUE (Perform (CMD_BROWSER_PANEL));
    // The tabs are clicked where they stand once the panel has slid in.
    ASSERT_TRUE (RunLoopUntil ([] { return gBrowserView != nullptr && gBrowserView->isShowing() && gSlidingPanel == nullptr; }));

    // The folder the browser shows outside "Templates".
    gBrowserView->m_savedRoot = folder.getFullPathName();
    ClickTab (CBrowserView::MIDI_TAB);
    ASSERT_EQ (gBrowserView->m_tab, CBrowserView::MIDI_TAB);
    ASSERT_TRUE (RunLoopUntil ([&tune] { return RowOf (tune).has_value(); }));
    EXPECT_FALSE (RowOf (score).has_value());
    TestEnvironment::WritePictureBesideProgram (Screenshot(), "scenario-browser-midi.png");

    CCaptureMidi hub;
    bool clicked = false;
    ScenarioClicks::PointerStroke ({ *RowOf (tune) }, [&clicked] { clicked = true; });
    ASSERT_TRUE (RunLoopUntil ([&clicked] { return clicked; }));
    ASSERT_TRUE (RunLoopUntil ([&hub] { return ! hub.WithStatus (0x90, true).empty(); }));
    ASSERT_TRUE (RunLoopUntil ([&hub] { return ! hub.WithStatus (0xb0, true).empty(); }));
    EXPECT_FALSE (gMidiPreview->IsPlaying());
    const auto ons = hub.WithStatus (0x90, true);
    ASSERT_EQ (ons.size(), 1u);
    EXPECT_EQ (ons[0].bytes[1], 67);
    EXPECT_EQ (hub.WithStatus (0x80, true).size(), 1u);
    EXPECT_EQ (gOpenScores.GetOpenScoreCount(), 1);

    // "MusicXML" lists every file the import reads, whichever of its
    // extensions it has, and nothing else.
    const juce::File sheets[] = { folder.getChildFile ("plain.xml"), folder.getChildFile ("long.musicxml"),
                                  folder.getChildFile ("packed.MXL") };
    for (const juce::File& sheet : sheets)
        ASSERT_TRUE (sheet.replaceWithText ("<score-partwise/>"));
    ClickTab (CBrowserView::MUSICXML_TAB);
    ASSERT_EQ (gBrowserView->m_tab, CBrowserView::MUSICXML_TAB);
    ASSERT_TRUE (RunLoopUntil ([&sheets] { return RowOf (sheets[0]).has_value(); }));
    for (const juce::File& sheet : sheets)
        EXPECT_TRUE (RowOf (sheet).has_value()) << sheet.getFileName();
    EXPECT_FALSE (RowOf (tune).has_value());
    EXPECT_FALSE (RowOf (score).has_value());

    ClickTab (CBrowserView::SCORES_TAB);
    ASSERT_TRUE (RunLoopUntil ([&score] { return RowOf (score).has_value(); }));
    EXPECT_FALSE (RowOf (tune).has_value());
    bool opened = false;
    ScenarioClicks::DoubleClickWithPointer (*RowOf (score), [&opened] { opened = true; });
    ASSERT_TRUE (RunLoopUntil ([&opened] { return opened; }));
    ASSERT_TRUE (RunLoopUntil ([] { return gOpenScores.GetOpenScoreCount() == 2; }));
    ASSERT_NE (Score(), nullptr);
    EXPECT_EQ (Score()->GetFilePath(), score);
}
