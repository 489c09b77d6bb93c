/*
 * Carries out MIDI remote messages on the transport, the cursor and the mixer, with at most one
 * machine command and one controller per call of RunTransportRemote. Each call takes the command
 * first, then ages the takeover counters, then passes the controller to the shifted or the plain
 * handler. The mixer is reached through gRemoteMixerLinks, whose entries may be empty and are
 * tested before use. The handlers rely on RunTransportRemote having tested gScore.
 */
#include "app/TransportRemote.h"

#include "app/CTransport.h"
#include "app/CommandIds.h"
#include "audio/PendingTransportInput.h"
#include "audio/TapeDeckSeams.h"
#include "commands/CurrentScore.h"
#include "commands/DocumentSeams.h"
#include "commands/EditMenuDispatch.h"
#include "commands/OpenScores.h"
#include "commands/ScoreAccessors.h"
#include "commands/TrackStateOps.h"
#include "files/ScoreXmlFile.h"
#include "model/items/CTrack.h"
#include "model/score/BarEditLinks.h"
#include "model/score/CScore.h"
#include "model/score/TScoreContext.h"
#include "prefs/TPrefs.h"
#include "render/CArtist.h"

#include <cmath>

// Controller 12 + i counts in [0][i], controller 20 in [0][8] and controller 30 + i in [1][i].
int gTakeoverCounters[2][9] = {};
TRemoteMixerLinks gRemoteMixerLinks;

namespace
{
    // Ticks a moved control stays engaged.
    constexpr int REMOTE_HOLD_TICKS = 50;
    // How near the on-screen value a control must come to be engaged.
    constexpr double REMOTE_PICKUP_RANGE = 5.0;
    // Strips per mixer page.
    constexpr int REMOTE_BANK_SIZE = 8;

    // Shift + 105 alternates, Undo first.
    bool gRemoteRedoNext = false;

    // Soft takeover of one control: engaged within the pickup range of the
    // on-screen value, then it follows for as long as it keeps moving.
    bool TakeOver (int& counter, double value, double current)
    {
        // With 80 on screen, a first value of 70 is 10 away and refused, while 76 is 4 away and
        // engages. After that the distance is not tested until the counter is back at 0, so a
        // quick jump from 76 to 100 is followed.
        if (counter == 0 && std::abs (value - current) > REMOTE_PICKUP_RANGE)
            return false;
        // Each accepted value starts the hold again, so only a control at rest runs out.
        counter = REMOTE_HOLD_TICKS;
        return true;
    }

    // The mixer's current page, 0 when below 0 or without a mixer.
    int RemoteBank()
    {
        const int page = gRemoteMixerLinks.getPage ? gRemoteMixerLinks.getPage() : 0;
        return page < 0 ? 0 : page;
    }

    // The machine-control commands: stop, play and record through the play
    // path, fast forward and rewind move the cursor by a measure.
    void RunMachineCommand (CTransport& transport, int command)
    {
        CScore& score = *gScore;
        const TScoreContext& context = score.GetContext();
        switch (command)
        {
            case 1:
            case 7: transport.DoTransportCommand (CMD_STOP); break;
            case 2: transport.DoTransportCommand (CMD_PLAY); break;
            case 6: transport.DoTransportCommand (CMD_RECORD); break;
            case 4:
                // In a score of 10 measures the cursor goes from 8 to 9 and then stays there.
                if (context.m_measure + 1 < score.GetNumBars())
                    score.SetCurPosition (context.m_track, GetCurrentStaff(), context.m_measure + 1, -1);
                break;
            case 5:
                score.SetCurPosition (context.m_track, GetCurrentStaff(), std::max (0, context.m_measure - 1), -1);
                // Rewinding in measure 0 keeps the measure, and the zero clock still brings the
                // cursor to its start. The context is fetched again because the reference above is
                // const.
                score.GetContext().m_clock = 0;
                break;
            default: break;
        }
    }

    // The loop from the cursor's measure (103) or ending at it (104).
    void SetRemoteLoop (bool fromCursor)
    {
        CScore& score = *gMainScore;
        const int bar = score.GetContext().m_measure;
        gLoopOn = true;
        // With the cursor in measure 4, 103 loops from the start of 4 to the start of 5, while 104
        // puts the end at the start of 4 and leaves the loop's start as it was.
        if (fromCursor)
            score.m_loop = { bar, 0, bar + 1, 0 };
        else
        {
            score.m_loop.m_endBar = bar;
            score.m_loop.m_endClock = 0;
        }
        if (gTransportLinks.repaintMainView)
            gTransportLinks.repaintMainView();
    }

    // A controller with Shift held: the keyboard's second functions.
    void RunShiftedController (CTransport& transport, int number)
    {
        // Rewind, the loop and Undo/Redo wait for this; the other functions also work during
        // playback. It also covers the null test SetRemoteLoop needs for gMainScore.
        const bool idle = gMainScore != nullptr && ! gPlaying && gPlayState == 0;
        switch (number)
        {
            case 21:
            case 22:
                if (gRemoteMixerLinks.scrollStrips)
                    gRemoteMixerLinks.scrollStrips (number == 21 ? -1 : 1);
                break;
            case 102:
                if (idle)
                    transport.DoTransportCommand (CMD_REWIND);
                break;
            case 103:
            case 104:
                if (idle)
                    SetRemoteLoop (number == 103);
                break;
            case 105:
                if (idle)
                {
                    DoEditCommand (gOpenScores, gRemoteRedoNext ? CMD_REDO : CMD_UNDO, -1);
                    // The flag flips at each idle press whatever the edit command did, so the
                    // presses run Undo, Redo, Undo.
                    gRemoteRedoNext = ! gRemoteRedoNext;
                }
                break;
            case 106:
                gPrefs.m_clickInPlay = ! gPrefs.m_clickInPlay;
                // The preference is already changed, so the button is only brought into line,
                // without telling its listeners.
                transport.m_metronomeBtn.setToggleState (gPrefs.m_clickInPlay, juce::dontSendNotification);
                break;
            case 107: gScore->SetLinearView (! gScore->IsLinearView(), true); break;
            case 113:
                if (gRemoteMixerLinks.showMixer && gRemoteMixerLinks.mixerShown)
                    gRemoteMixerLinks.showMixer (! gRemoteMixerLinks.mixerShown());
                break;
            case 114:
                if (gRemoteMixerLinks.refreshTrackDeviceName)
                    gRemoteMixerLinks.refreshTrackDeviceName();
                break;
            default: break;
        }
    }

    // A volume or pan of a strip, with soft takeover.
    void MoveStrip (bool volume, int strip, int& counter, double value)
    {
        // Both callbacks are tested before TakeOver runs: calling an empty std::function throws,
        // and a control must not become engaged when there is nothing to set.
        const auto& get = volume ? gRemoteMixerLinks.getVolume : gRemoteMixerLinks.getPan;
        const auto& set = volume ? gRemoteMixerLinks.setVolume : gRemoteMixerLinks.setPan;
        if (get && set && TakeOver (counter, value, get (strip)))
            set (strip, value);
    }

    // Solo, or mute in mixer mode, of a track of the current score.
    void FlipTrackButton (int track)
    {
        CScore& score = *gScore;
        // A mixer page has 8 strips whether or not the score has that many tracks, so a button can
        // point past the last one; it then does nothing.
        CTrack* t = track < score.GetNumTracks() ? score.GetTrack (track) : nullptr;
        if (t == nullptr)
            return;
        if (gLX61Mode)
            SetTrackMute (track, -1, (t->m_flags & CTrack::MUTE) == 0, false, score);
        else
            SetTrackSolo (track, -1, (t->m_flags & CTrack::SOLO) == 0, false, score);
    }

    // A controller without Shift: cursor keys, faders, knobs, track buttons.
    void RunController (CTransport& transport, int number, int value)
    {
        // The page offset applies to the strip but not to the counter: on page 2, controller 33
        // moves strip 33 - 30 + 16 = 19 and counts in [1][3].
        const int bank = RemoteBank() * REMOTE_BANK_SIZE;
        const double v = value;
        if (number == 102)
        {
            gScore->SetCurClock (gScore->GetContext().m_measure, 0);
            transport.SetReplay();
        }
        else if (number == 109 || number == 110)
        {
            const int track = gScore->GetContext().m_track + (number == 109 ? -1 : 1);
            if (track >= 0)
                MoveCursor (false, track, -1, -1);
        }
        else if (number >= 30 && number <= 37)
            MoveStrip (true, number - 30 + bank, gTakeoverCounters[1][number - 30], v);
        else if (number >= 12 && number <= 19)
            MoveStrip (false, number - 12 + bank, gTakeoverCounters[0][number - 12], v);
        else if (number == 20 && gLX61Mode)
        {
            // The gain runs from 0 to 1 and is scaled to the controller's 0-127, so that the
            // pickup range means the same as for a strip. Without a getter the current value
            // counts as 0, and the control engages only at 5 or below.
            const double current = gRemoteMixerLinks.getMasterGain ? gRemoteMixerLinks.getMasterGain() * 127.0 : 0.0;
            if (gRemoteMixerLinks.setMasterGain && TakeOver (gTakeoverCounters[0][8], v, current))
                gRemoteMixerLinks.setMasterGain (v / 127.0);
        }
        else if (number == 20)
            MoveStrip (false, gScore->GetContext().m_track, gTakeoverCounters[0][8], v);
        else if (number >= 21 && number <= 28)
            FlipTrackButton (number - 21 + bank);
    }
}

// See the header.
void RunTransportRemote (CTransport& transport)
{
    // This has to come before anything is taken, since taking a message also clears it.
    if (gScore == nullptr || gWritingScore || gLoadingScore)
        return;

    // Reading and clearing in one step keeps a command that arrives from the MIDI thread in
    // between from being wiped unseen; 0 means none is pending.
    if (const int command = gPendingTransportCommand.exchange (0); command != 0)
        RunMachineCommand (transport, command);
    // Tested again after the command, because the controller handlers use the global pointer
    // directly.
    if (gScore == nullptr)
        return;

    // Ageing comes before the return for no pending controller, so a control at rest is released;
    // a control moved in this tick still starts from the full 50.
    for (auto& row : gTakeoverCounters)
        for (int& counter : row)
            if (counter > 0)
                --counter;

    int number = 0;
    int value = 0;
    if (! TakePendingControl (number, value))
        return;
    // The shifted functions go by the controller's number alone and do not see its value.
    if (gLX61Shift)
        RunShiftedController (transport, number);
    else
        RunController (transport, number, value);
}

// See the header.
void ResetTransportRemote()
{
    for (auto& row : gTakeoverCounters)
        for (int& counter : row)
            counter = 0;
    gRemoteRedoNext = false;
    // Emptying the links also destroys what the callbacks captured; the strips respond again only
    // once the links are filled anew.
    gRemoteMixerLinks = {};
}
