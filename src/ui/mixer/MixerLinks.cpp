/*
 * Connects the mixer's strips to tables of callbacks that commands, document code, playback and
 * the bus-dragging task call. The callbacks hold no pointers of their own: on each call they look
 * up the current view through the globals and find a strip by track, group or bus number, doing
 * nothing or returning a neutral answer when there is none. RemoveMixerLinks empties the entries
 * that InstallMixerLinks fills, so an entry added to one needs its counterpart in the other.
 */
#include "ui/mixer/MixerLinks.h"

#include "audio/PlaybackLinks.h"
#include "commands/CommandLinks.h"
#include "commands/DocumentLinks.h"
#include "commands/TrackMixerLinks.h"
#include "model/items/CTrack.h"
#include "model/score/CScore.h"
#include "tasks/edit/CDragBusTask.h"
#include "ui/mixer/CMixerInfo.h"
#include "ui/mixer/CMixerView.h"

namespace
{
    CBusComponent* TrackStrip (int track)
    {
        // Checks the number against the strip array, not the score, so a strip can come back for a
        // number that has no track at present.
        if (gMixerView == nullptr || ! juce::isPositiveAndBelow (track, CMixerView::NUM_TRACK_STRIPS))
            return nullptr;
        return &gMixerView->m_trackStrips[(size_t) track];
    }

    CBusComponent* GroupStrip (int group)
    {
        if (gMixerView == nullptr || ! juce::isPositiveAndBelow (group, CMixerView::NUM_GROUP_STRIPS))
            return nullptr;
        return &gMixerView->m_groupStrips[(size_t) group];
    }

    // The strip of a bus for the drag task: a group strip by its index, a
    // track strip by the track whose bus is that index of the graph.
    CBusComponent* BusStrip (int kind, int bus)
    {
        // Kinds other than 1 are taken as track buses, where the graph's index can differ from the
        // track's number and has to be searched for; the first track that matches wins.
        if (kind == 1)
            return GroupStrip (bus);
        if (gMainScore == nullptr)
            return nullptr;
        for (int t = 0; t < std::min (gMainScore->GetNumTracks(), CMixerView::NUM_TRACK_STRIPS); ++t)
            if (gMainScore->GetTrack (t)->m_engineTrackIndex == bus)
                return TrackStrip (t);
        return nullptr;
    }
}

// See the header.
void InstallMixerLinks (CMixerView& view, CMixerInfo& info)
{
    // The callbacks go through gMixerView and gMixerInfo instead of these references, so they
    // cannot be left pointing at a destroyed view.
    juce::ignoreUnused (view, info);
    // A volume not set (-1) is the volume the track is sent at, which the
    // fader shows; a send below 0 (the controller off) shows as 0, as the
    // strip's own knob does after sending it.
    gMixerLinks.updateMixerControl = [] (int track, int controller, int value) {
        if (controller == 7 && value < 0)
            value = CTrack::DEFAULT_SEND_VOLUME;
        if (CBusComponent* strip = TrackStrip (track))
            strip->SetControllerValue (controller, std::max (value, 0));
    };
    // Copies the callback just assigned, so it must stay below that assignment; document code and
    // mixer commands then share the same handling of values below 0.
    gDocumentLinks.setMixerStrip = gMixerLinks.updateMixerControl;
    gMixerLinks.groupSoloed = [] (int group) {
        const CBusComponent* strip = GroupStrip (group);
        return strip != nullptr && strip->m_bSolo != 0;
    };
    gMixerLinks.groupMuted = [] (int group) {
        const CBusComponent* strip = GroupStrip (group);
        return strip != nullptr && strip->m_bMute != 0;
    };
    gMixerLinks.showGroupButtons = [] (int group, bool solo, bool mute) {
        if (CBusComponent* strip = GroupStrip (group))
        {
            // Only the buttons' look changes here: no notification is sent, and m_bSolo and
            // m_bMute, which groupSoloed and groupMuted read, are not touched.
            strip->m_soloBtn.setToggleState (solo, juce::dontSendNotification);
            strip->m_muteBtn.setToggleState (mute, juce::dontSendNotification);
        }
    };
    gMixerLinks.markImplicitMute = [] (int group, bool implicit) {
        if (CBusComponent* strip = GroupStrip (group))
        {
            strip->m_bBusMuted = implicit ? 1 : 0;
            strip->repaint();
        }
    };
    gMixerLinks.showTrackBus = [] (int track) {
        CBusComponent* strip = TrackStrip (track);
        const CTrack* owner = gMainScore != nullptr ? gMainScore->GetTrack (track) : nullptr;
        if (strip != nullptr && owner != nullptr)
        {
            // Besides the repaint, this copy decides which group strip receives the track's MIDI
            // meter level.
            strip->m_outputGroup = owner->m_groupBus;
            strip->repaint();
        }
    };
    gCommandLinks.showTrackPlayState = [] (int track, bool solo, bool silenced) {
        if (CBusComponent* strip = TrackStrip (track))
            strip->ShowPlayState (solo, silenced);
    };
    gCommandLinks.layoutMixer = [] {
        if (gMixerView == nullptr)
            return;
        gMixerView->UpdateGroupStrips();
        gMixerView->Layout();
        if (gMixerInfo != nullptr)
            gMixerInfo->UpdateAddGroupButton();
    };
    // Playback may call this on the audio thread, so nothing that locks, allocates or repaints
    // should be added here.
    gPlaybackLinks.setMidiMeterLevel = [] (int track, int velocity) {
        if (gMixerView != nullptr)
            gMixerView->SetMidiMeterLevel (track, velocity);
    };
    gBusStripLinks.getStrip = [] (int kind, int bus, TBusStripSettings& settings) {
        const CBusComponent* strip = BusStrip (kind, bus);
        // On false the caller's settings are left as they were, so the result has to be checked
        // before using them.
        if (strip == nullptr)
            return false;
        settings.type = strip->m_busType;
        settings.display = strip->m_bNoAudio != 0;
        settings.output = strip->m_outputGroup;
        return true;
    };
    gBusStripLinks.setStrip = [] (int kind, int bus, const TBusStripSettings& settings) {
        if (CBusComponent* strip = BusStrip (kind, bus))
        {
            // Writes back the same three fields that getStrip reads; a setting added to one has to
            // be added to the other, or a saved strip would not be restored whole.
            strip->m_busType = settings.type;
            strip->m_bNoAudio = settings.display ? 1 : 0;
            strip->m_outputGroup = settings.output;
            strip->UpdateControls();
        }
    };
    // Read at the time of the call, so a change between wide and narrow strips is seen at once.
    gBusStripLinks.stripWidth = [] { return gMixerStripWidth; };
}

// See the header.
void RemoveMixerLinks()
{
    gMixerLinks.updateMixerControl = nullptr;
    gDocumentLinks.setMixerStrip = nullptr;
    gMixerLinks.groupSoloed = nullptr;
    gMixerLinks.groupMuted = nullptr;
    gMixerLinks.showGroupButtons = nullptr;
    gMixerLinks.markImplicitMute = nullptr;
    gMixerLinks.showTrackBus = nullptr;
    gCommandLinks.showTrackPlayState = nullptr;
    gCommandLinks.layoutMixer = nullptr;
    gPlaybackLinks.setMidiMeterLevel = nullptr;
    // This table is replaced whole by a default one, which clears its three entries together; the
    // other tables are cleared entry by entry, leaving the rest of their contents alone.
    gBusStripLinks = TBusStripLinks();
}
