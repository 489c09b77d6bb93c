// The program waiting with a score open and nothing playing: the assembled
// program started through its own start-up on a machine without a sound
// card, its silent device rendering a block each block's length as a card
// does. Judged by what its timers and its synthesizers do, never by time.

#include "app/CMIDIkeyboard.h"
#include "app/CMainView.h"
#include "app/CMainWindow.h"
#include "app/CTimePane.h"
#include "app/CTransport.h"
#include "app/CommandIds.h"
#include "app/ContentComp.h"
#include "audio/CAudioEngine.h"
#include "audio/CAudioProcessorGraph.h"
#include "audio/CGMCore.h"
#include "audio/CGMProcessor.h"
#include "audio/CMidi.h"
#include "audio/PendingTransportInput.h"
#include "audio/TapeDeckSeams.h"
#include "commands/EditKeys.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/score/CScore.h"
#include "platform/CSilentAudioDevice.h"
#include "prefs/TPrefs.h"
#include "render/CArtist.h"
#include "support/ProgramFixture.h"
#include "support/ScenarioClicks.h"
#include "support/ScenarioKeys.h"
#include "support/XScreen.h"
#include "ui/controls/CDialog.h"
#include "ui/itemdialogs/CAddBarDlg.h"
#include "ui/mixer/CMixerView.h"
#include "ui/palettes/CNoteTools.h"
#include "ui/palettes/CToolPanel.h"
#include "ui/panels/CBrowserView.h"
#include "ui/panels/CInfoPanel.h"
#include "ui/panels/CLayoutPanel.h"
#include "ui/panels/CLibraryPanel.h"
#include "ui/panels/CVideoView.h"
#include "ui/panels/TransportControl.h"
#include "ui/panels/VideoOperations.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>
#include <vector>

namespace
{
    class IdleScenariosTest : public ProgramFixture
    {
    protected:
        IdleScenariosTest() { m_withoutSoundCard = true; }

        // The cores of the current graph's two GM Players.
        static std::vector<const CGMCore*> GMCores()
        {
            std::vector<const CGMCore*> cores;
            if (gAudioEngine == nullptr || gAudioEngine->GetCurrentGraph() == nullptr)
                return cores;
            for (const auto node : gAudioEngine->GetCurrentGraph()->m_gmPlayerNode)
                if (auto* player = dynamic_cast<CGMProcessor*> (gAudioEngine->GetNodeProcessor (node)))
                    cores.push_back (&player->GetCore());
            return cores;
        }

        // Neither the transport, the main view, the tool panel nor the main
        // window's look at the foreground runs a timer.
        static bool NothingOfOursTicks()
        {
            return ! gTransport->isTimerRunning() && ! gMainView->isTimerRunning()
                   && (gToolPanelPane == nullptr || ! gToolPanelPane->isTimerRunning()) && ! gMainWindow->IsForegroundLookDue();
        }

        // The notes of the first track.
        static int NotesOfFirstTrack()
        {
            int notes = 0;
            for (int bar = 0; bar < Score()->GetNumBars(); ++bar)
                for (CBarItem* item : Score()->GetTrkBar (0, bar)->GetItems()->GetLiveRecords())
                    notes += item->IsNote() ? 1 : 0;
            return notes;
        }

        // A note played on a MIDI keyboard, from a thread of its own as the
        // device's input thread plays it.
        static void PlayFromMidiThread (int pitch)
        {
            std::thread midi ([pitch] {
                gMidi->HandleMidiInput ("keyboard", juce::MidiMessage::noteOn (1, pitch, static_cast<juce::uint8> (100)));
                gMidi->HandleMidiInput ("keyboard", juce::MidiMessage::noteOff (1, pitch, static_cast<juce::uint8> (64)));
            });
            midi.join();
        }

        // A machine-control command left by a thread of its own, as the
        // MIDI input's thread leaves one.
        static void PostFromMidiThread (int command)
        {
            std::thread midi ([command] { PostPendingCommand (command); });
            midi.join();
        }

        // The bar the time display shows.
        static int ShownBar() { return gTransport->m_pTimePane->m_digits[CTimePane::KIND_BAR].m_value; }
    };
}

// A new score, the device's clock running, nothing playing: the transport
// does not tick; the film transport, the panels and the tooltips sleep; the GM Players render
// pieces with their reverb and chorus resting until the graph, silent,
// rests as a whole and the device's clock waits. A note sent to a GM Player
// wakes the clock and the graph for the very next block, and the note
// sounds; Play starts from a waiting clock as well. Play starts the
// transport's tick for the play line, and Stop stops it again. The
// tooltips wake with the pointer's move over the window, show
// a button's tip after a rest over it, and sleep again once the pointer has
// rested elsewhere. A real press and release reach the program, which then
// holds no button.
TEST_F (IdleScenariosTest, StillProgramSleepsAndWakesToPlay)
{
    ASSERT_TRUE (NewScoreFromTemplate ("Piano"));
    ASSERT_TRUE (StartAudioClock());
    ASSERT_NE (gTransport, nullptr);

    EXPECT_TRUE (RunLoopUntil ([] { return ! gTransport->isTimerRunning(); })) << "a still transport has no tick";
    ASSERT_NE (gContentComp, nullptr);
    const auto& tooltips = gContentComp->GetTooltips();
    // The pointer rests on the score, where no tip shows.
    XScreen::MovePointer (gMainView->getScreenBounds().getCentre());
    EXPECT_TRUE (RunLoopUntil ([&tooltips] { return ! tooltips.IsAwake(); })) << "the tooltips sleep";
    if (gVideoView != nullptr)
    {
        EXPECT_FALSE (gVideoView->m_transport->IsTicking()) << "no film is open";
    }
    // No panel ticks: the tool panel's chord and step input wake with the
    // MIDI input.
    ASSERT_NE (gToolPanelPane, nullptr);
    const std::pair<const char*, CPanelContainer*> stillPanels[] = {
        { "tool", gToolPanelPane }, { "library", gLibraryPanel }, { "layout", gLayoutPanel }, { "browser", gBrowserView }, { "info", gInfoPanel },
    };
    for (const auto& [name, panel] : stillPanels)
    {
        if (panel != nullptr)
        {
            EXPECT_FALSE (panel->isTimerRunning()) << name;
        }
    }

    const auto cores = GMCores();
    ASSERT_FALSE (cores.empty());
    auto& player = gAudioEngine->GetPlayer();
    ASSERT_TRUE (RunLoopUntil ([&] { return player.IsResting(); })) << "the silent graph comes to rest";

    // Every piece rendered before the rest left both effects resting: the
    // first pieces found them clear.
    std::vector<MSynVoices::TRenderCounts> atRest;
    for (size_t i = 0; i < cores.size(); ++i)
    {
        const auto now = cores[i]->GetRenderCounts();
        EXPECT_GT (now.pieces, 0) << "GM Player " << i + 1;
        EXPECT_LE (now.reverbRuns, 1) << "GM Player " << i + 1;
        EXPECT_LE (now.chorusRuns, 1) << "GM Player " << i + 1;
        EXPECT_EQ (now.voiceRenders, 0) << "GM Player " << i + 1;
        EXPECT_GE (now.reverbRests, now.pieces - 1) << "GM Player " << i + 1;
        atRest.push_back (now);
    }

    // The device's clock then waits instead of running blocks of silence,
    // and no block reached a GM Player since the rest.
    auto* device = CSilentAudioDevice::GetOpen();
    ASSERT_NE (device, nullptr);
    ASSERT_TRUE (RunLoopUntil ([device] { return device->IsClockWaiting(); })) << "the clock waits while the graph rests";
    for (size_t i = 0; i < cores.size(); ++i)
        EXPECT_EQ (cores[i]->GetRenderCounts().pieces, atRest[i].pieces) << "GM Player " << i + 1;

    // A note to the first GM Player (as an audition or a MIDI keyboard's
    // note goes): the graph runs again from the next block on, and the
    // note's voice renders. At most the block under way when it was sent
    // still passes without the graph.
    const auto restedAtNote = player.GetRestedBlocks();
    gAudioEngine->RouteMidiEvent (0, 0, juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100));
    ASSERT_TRUE (RunLoopUntil ([&] { return cores[0]->GetRenderCounts().voiceRenders > 0; })) << "the note sounds";
    EXPECT_LE (player.GetRestedBlocks(), restedAtNote + 1);
    EXPECT_FALSE (player.IsResting());
    gAudioEngine->RouteMidiEvent (0, 0, juce::MidiMessage::noteOff (1, 60));

    // Play from a clock that waits again: the clock runs and the play
    // position moves.
    ASSERT_TRUE (RunLoopUntil ([device] { return device->IsClockWaiting(); })) << "the clock waits again after the note";
    const double songTimeBefore = gSongTime.load();
    ASSERT_TRUE (Perform (CMD_PLAY_FROM_START));
    ASSERT_TRUE (RunLoopUntil ([] { return gPlaying.load(); }));
    EXPECT_TRUE (RunLoopUntil ([songTimeBefore] { return gSongTime.load() != songTimeBefore; })) << "playback runs";
    EXPECT_EQ (gTransport->getTimerInterval(), CTransport::TICK_MS);
    ASSERT_TRUE (Perform (CMD_STOP));
    EXPECT_TRUE (RunLoopUntil ([] { return ! gPlaying.load() && ! gTransport->isTimerRunning(); }));

    // The pointer rests on the play button: the tooltips wake, and its tip
    // shows and stays while the pointer rests there.
    XScreen::MovePointer (gTransport->m_playBtn.getScreenBounds().getCentre());
    EXPECT_TRUE (RunLoopUntil ([&tooltips] { return tooltips.IsShowingTip(); })) << "the button's tip shows";
    EXPECT_TRUE (tooltips.IsAwake());

    // A real press of the server's pointer on the main view, then its
    // release: the tip goes, the program has both and holds no button, and
    // once the pointer rests the tooltips sleep again.
    XScreen::MovePointer (gMainView->getScreenBounds().getCentre());
    if (! XScreen::PressLeftButton (true))
        GTEST_SKIP() << "no pointer of the X server to press";
    EXPECT_TRUE (RunLoopUntil ([] { return juce::Desktop::getInstance().getNumDraggingMouseSources() > 0; })) << "the press came";
    XScreen::PressLeftButton (false);
    EXPECT_TRUE (RunLoopUntil ([] { return juce::Desktop::getInstance().getNumDraggingMouseSources() == 0; })) << "the release came";
    EXPECT_TRUE (RunLoopUntil ([&tooltips] { return ! tooltips.IsShowingTip() && ! tooltips.IsAwake(); })) << "the tooltips sleep again";
}

// The keyboard and film windows keep no window of the system while hidden
// (the framework would time its repaints all the same). The menu command
// shows each on the desktop, on top and where it was; closing it takes it
// off again, and showing it once more brings it back to the same place.
TEST_F (IdleScenariosTest, HiddenFloatingWindowsKeepNoWindowOfTheSystem)
{
    ASSERT_TRUE (NewScoreFromTemplate ("Piano"));

    const std::pair<int, juce::Component**> windows[] = {
        { CMD_KEYBOARD_WINDOW, &gKeyboardWindow },
        { CMD_VIDEO_WINDOW, &gVideoWindow },
    };
    for (const auto& [command, global] : windows)
    {
        auto* window = dynamic_cast<juce::DocumentWindow*> (*global);
        ASSERT_NE (window, nullptr);
        SCOPED_TRACE (window->getName().toStdString());
        EXPECT_FALSE (window->isVisible());
        EXPECT_FALSE (window->isOnDesktop()) << "hidden, it has no window of the system";

        ASSERT_TRUE (Perform (command));
        ASSERT_TRUE (RunLoopUntil ([window] { return window->isShowing(); }));
        ASSERT_NE (window->getPeer(), nullptr);
        EXPECT_TRUE (window->isAlwaysOnTop());
        window->setTopLeftPosition (window->getX() + 30, window->getY() + 20);
        const auto place = window->getBounds();

        ASSERT_TRUE (Perform (command));
        EXPECT_FALSE (window->isVisible());
        EXPECT_FALSE (window->isOnDesktop());

        ASSERT_TRUE (Perform (command));
        ASSERT_TRUE (RunLoopUntil ([window] { return window->isShowing(); }));
        EXPECT_EQ (window->getBounds(), place);
        window->setVisible (false);
        EXPECT_FALSE (window->isOnDesktop());
    }
}

// The mixer's meters and the keyboard's keys have timers of their own that
// only what shows needs: not shown, neither runs; the menu command shows
// each and its timer runs; the command again hides it and the timer stops.
TEST_F (IdleScenariosTest, MetersAndKeysTickOnlyWhileShown)
{
    ASSERT_TRUE (NewScoreFromTemplate ("Piano"));
    ASSERT_NE (gMixerView, nullptr);
    auto* keyboard = dynamic_cast<CMIDIkeyboard*> (gKeyboardWindow);
    ASSERT_NE (keyboard, nullptr);

    struct TShown
    {
        const char* name;
        int command;
        std::function<bool()> shown, ticking;
    };
    const TShown cases[] = {
        { "mixer", CMD_MIXER_VIEW, [] { return gMixerView->isShowing(); }, [] { return gMixerView->isTimerRunning(); } },
        { "keyboard", CMD_KEYBOARD_WINDOW, [keyboard] { return keyboard->isShowing(); },
          [keyboard] { return keyboard->m_pKeys->IsFollowingState(); } },
    };
    for (const auto& view : cases)
    {
        SCOPED_TRACE (view.name);
        ASSERT_FALSE (view.shown());
        EXPECT_FALSE (view.ticking()) << "not shown";

        ASSERT_TRUE (Perform (view.command));
        ASSERT_TRUE (RunLoopUntil (view.shown));
        EXPECT_TRUE (view.ticking()) << "shown";

        ASSERT_TRUE (Perform (view.command));
        ASSERT_TRUE (RunLoopUntil ([&view] { return ! view.shown(); }));
        EXPECT_FALSE (view.ticking()) << "hidden again";
    }

    // Shown again, the keys still draw a note a device plays through.
    ASSERT_TRUE (Perform (CMD_KEYBOARD_WINDOW));
    ASSERT_TRUE (RunLoopUntil ([keyboard] { return keyboard->isShowing(); }));
    auto& keys = *keyboard->m_pKeys;
    const auto up = keys.createComponentSnapshot (keys.getLocalBounds());
    ASSERT_TRUE (keyboard->ShowInputNote (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100)));
    EXPECT_TRUE (RunLoopUntil ([&keys, &up] { return ! SamePicture (up, keys.createComponentSnapshot (keys.getLocalBounds())); }))
        << "the played key is drawn down";
    keyboard->ShowInputNote (juce::MidiMessage::noteOff (1, 60));
    ASSERT_TRUE (Perform (CMD_KEYBOARD_WINDOW));
}
