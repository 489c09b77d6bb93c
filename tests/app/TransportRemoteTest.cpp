// MIDI remote control carried out by the transport's tick: soft takeover of
// faders and knobs, the mixer bank, Shift functions, machine control, the
// packed pending controller, and the waiting while a score is saved.

#include "app/CGraphicViewContainer.h"
#include "app/CMainView.h"
#include "app/CTransport.h"
#include "app/CommandIds.h"
#include "app/ProgramGlobals.h"
#include "app/TransportRemote.h"
#include "audio/CMidi.h"
#include "audio/PendingTransportInput.h"
#include "audio/TapeDeckSeams.h"
#include "commands/ScoreAccessors.h"
#include "prefs/TPrefs.h"
#include "commands/CurrentScore.h"
#include "commands/OpenScores.h"
#include "files/ScoreXmlFile.h"
#include "model/score/CScore.h"
#include "model/score/TScoreContext.h"
#include "render/CArtist.h"

#include "support/MainViewFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

namespace
{
    class TransportRemoteTest : public MainViewFixture
    {
    protected:
        void SetUp() override
        {
            MainViewFixture::SetUp();
            m_volumes.fill (100.0);
            gRemoteMixerLinks.getPage = [this] { return m_page; };
            gRemoteMixerLinks.getVolume = [this] (int strip) { return m_volumes[static_cast<size_t> (strip)]; };
            gRemoteMixerLinks.setVolume = [this] (int strip, double v) { m_volumes[static_cast<size_t> (strip)] = v; };
            gTapeDeckHandler = [this] (int command) { m_commands.push_back (command); };
        }

        // A controller message as the MIDI thread leaves it, then one tick.
        void Move (int number, int value)
        {
            PostPendingControl (number, value);
            Tick();
        }

        void Tick() { m_view->GetTransport().timerCallback(); }

        std::array<double, 16> m_volumes {};
        int m_page = 0;
        std::vector<int> m_commands;
    };

    // A fader far from the strip does nothing until it comes within 5;
    // then it follows, and after 50 idle ticks it must be picked up again.
    TEST_F (TransportRemoteTest, FaderSoftTakeover)
    {
        Move (30, 40);
        EXPECT_EQ (m_volumes[0], 100.0);
        Move (30, 94);
        EXPECT_EQ (m_volumes[0], 100.0);
        Move (30, 96);
        EXPECT_EQ (m_volumes[0], 96.0);
        EXPECT_EQ (gTakeoverCounters[1][0], 50);
        Move (30, 60);
        EXPECT_EQ (m_volumes[0], 60.0);

        for (int i = 0; i < 50; ++i)
            Tick();
        EXPECT_EQ (gTakeoverCounters[1][0], 0);
        Move (30, 20);
        EXPECT_EQ (m_volumes[0], 60.0);
    }

    // On the mixer's second page fader 30 moves strip 8, its counter still
    // the first of the volume array.
    TEST_F (TransportRemoteTest, SecondPageMovesStripEight)
    {
        m_page = 1;
        Move (30, 98);
        EXPECT_EQ (m_volumes[8], 98.0);
        EXPECT_EQ (m_volumes[0], 100.0);
        EXPECT_EQ (gTakeoverCounters[1][0], 50);
    }

    // Shift + 105 alternates Undo and Redo, Undo first; faders do nothing
    // while Shift is held; Shift + 106 flips the metronome.
    TEST_F (TransportRemoteTest, ShiftFunctions)
    {
        ASSERT_NE (CreateNamedUndoTask ("One"), nullptr);
        ASSERT_NE (CreateNamedUndoTask ("Two"), nullptr);
        const int filed = gMainScore->GetUndoIndex();
        ASSERT_EQ (filed, 2);

        gLX61Shift = true;
        std::vector<int> indexes;
        for (int i = 0; i < 3; ++i)
        {
            Move (105, 0);
            indexes.push_back (gMainScore->GetUndoIndex());
        }
        EXPECT_EQ (indexes, (std::vector<int> { 1, 2, 1 }));

        Move (30, 100);
        EXPECT_EQ (gTakeoverCounters[1][0], 0);

        const bool click = gPrefs.m_clickInPlay;
        Move (106, 0);
        EXPECT_NE (gPrefs.m_clickInPlay, click);
        EXPECT_EQ (m_view->GetTransport().m_metronomeBtn.getToggleState(), gPrefs.m_clickInPlay);
    }

    // The keyboard's mixer button (113 with Shift) shows the mixer's place
    // under the score and hides it again.
    TEST_F (TransportRemoteTest, MixerButtonTogglesTheMixer)
    {
        gLX61Shift = true;
        ASSERT_FALSE (gMixerShown);
        Move (113, 0);
        EXPECT_TRUE (gMixerShown);
        Move (113, 0);
        EXPECT_FALSE (gMixerShown);
    }

    // Machine control: play from the transport keyboard starts, play while
    // playing stops; fast forward at the last measure stays; rewind goes a
    // measure back to clock 0.
    TEST_F (TransportRemoteTest, MachineControl)
    {
        // The keyboard's play button, released, as the MIDI thread hands it in.
        gMidi->HandleMidiInput ("Impact LX61 MIDI1", juce::MidiMessage::controllerEvent (1, 106, 0));
        Tick();
        EXPECT_EQ (m_commands, std::vector<int> { CMD_PLAY });
        gPlaying = true;
        gPlayState = 1;
        gPendingTransportCommand = 2;
        Tick();
        EXPECT_EQ (m_commands.back(), CMD_STOP);
        EXPECT_EQ (gPendingTransportCommand.load(), 0);
        gPlaying = false;
        gPlayState = 0;

        const int last = gScore->GetNumBars() - 1;
        gScore->SetCurPosition (0, 0, last, -1);
        gPendingTransportCommand = 4;
        Tick();
        EXPECT_EQ (gScore->GetContext().m_measure, last);
        gScore->GetContext().m_clock = 480;
        gPendingTransportCommand = 5;
        Tick();
        EXPECT_EQ (gScore->GetContext().m_measure, last - 1);
        EXPECT_EQ (gScore->GetContext().m_clock, 0.0);
    }

    // The number and value travel as one word: what is taken is one
    // message, and taking clears it. While a score is saved, nothing runs
    // and the message waits for the next tick.
    TEST_F (TransportRemoteTest, PendingMessageIsOneWordAndWaitsForSave)
    {
        PostPendingControl (37, 127);
        PostPendingControl (31, 98);
        int number = 0;
        int value = 0;
        ASSERT_TRUE (TakePendingControl (number, value));
        EXPECT_EQ (number, 31);
        EXPECT_EQ (value, 98);
        EXPECT_FALSE (TakePendingControl (number, value));

        gWritingScore = true;
        PostPendingControl (31, 98);
        Tick();
        EXPECT_EQ (m_volumes[1], 100.0);
        gWritingScore = false;
        Tick();
        EXPECT_EQ (m_volumes[1], 98.0);
    }
}
