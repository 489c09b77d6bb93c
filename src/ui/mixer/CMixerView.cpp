/*
 * Builds the row of mixer strips from the main score's tracks and the audio graph's buses, and
 * keeps it current. Layout is the centre: it reads tracks, buses and the show and mode flags,
 * configures the strips and sizes the view, and the methods that reorder tracks or delete a group
 * end by calling it. Meter levels travel apart from that: playback stores them in atomics on the
 * strips, and a 100 ms timer, running only while the view shows, lets them fall and redraws.
 * Control-surface calls read and set the strips' own faders and knobs.
 */
#include "ui/mixer/CMixerView.h"

#include "audio/CAudioEngine.h"
#include "audio/CAudioProcessorGraph.h"
#include "audio/CInsert.h"
#include "audio/PlaybackLinks.h"
#include "commands/TrackMixerOps.h"
#include "model/items/CTrack.h"
#include "model/items/CTrackNames.h"
#include "model/score/CScore.h"
#include "tasks/edit/CMixerGroupTask.h"
#include "ui/mixer/CMixerInfo.h"

// Set by the constructor and cleared by the destructor, so code outside the view has to test it
// for null before use.
CMixerView* gMixerView = nullptr;
CMixerInfo* gMixerInfo = nullptr;
int gMixerStripWidth = 80;
bool gNarrowStrips = false;

namespace
{
    CAudioProcessorGraph* Graph()
    {
        return gAudioEngine != nullptr ? gAudioEngine->GetCurrentGraph() : nullptr;
    }

    // The main score, the parent of a part score.
    CScore* MixerScore()
    {
        // With a part score open, the strips follow the parent's tracks, so track numbers in this
        // view are the parent's.
        if (gMainScore == nullptr)
            return nullptr;
        return gMainScore->m_pParent != nullptr ? gMainScore->m_pParent : gMainScore;
    }
}

// See the header.
void ResetMixerGlobals()
{
    gMixerStripWidth = 80;
    gNarrowStrips = false;
    gPendingEffectSlot = 0;
}

// Tells the view whenever it, or a component around it, is shown, hidden,
// moved or put into another window.
class CMixerView::CShownWatch : public juce::ComponentMovementWatcher
{
public:
    // The base class is given the view itself, so it follows that component and the parents around
    // it; the view must outlive this object.
    explicit CShownWatch (CMixerView& view) : juce::ComponentMovementWatcher (&view), m_view (view) {}

    using juce::ComponentMovementWatcher::componentMovedOrResized;
    using juce::ComponentMovementWatcher::componentVisibilityChanged;

    // Each change: whether the view shows now.
    void componentMovedOrResized (bool, bool) override { m_view.UpdateMeterTimer(); }
    // Being put into another window, or taken out of one, can change isShowing without any move or
    // visibility change of the view itself.
    void componentPeerChanged() override { m_view.UpdateMeterTimer(); }
    void componentVisibilityChanged() override { m_view.UpdateMeterTimer(); }

private:
    CMixerView& m_view;
};

// The 140 strips; the group and effect strips hidden children at once.
CMixerView::CMixerView()
{
    gMixerView = this;
    setName ("Mixer View");
    // Track strips are not added as children here; Layout adds and removes them as the track count
    // changes. Group and effect strips stay children for good and are only shown or hidden.
    for (int i = 0; i < NUM_TRACK_STRIPS; ++i)
        m_trackStrips[(size_t) i].m_busIndex = i;
    for (int i = 0; i < NUM_GROUP_STRIPS; ++i)
    {
        auto& strip = m_groupStrips[(size_t) i];
        strip.m_busIndex = i;
        strip.SetBusType (CBusComponent::BUS_GROUP);
        addChildComponent (strip);
    }
    for (int i = 0; i < NUM_EFFECT_STRIPS; ++i)
    {
        auto& strip = m_effectStrips[(size_t) i];
        strip.m_busIndex = i;
        strip.SetBusType (CBusComponent::BUS_EFFECT);
        addChildComponent (strip);
    }
    m_shownWatch = std::make_unique<CShownWatch> (*this);
    // The watch reports changes only, so the state at the start has to be checked once by hand.
    UpdateMeterTimer();
}

// The watch and the timer first; the strips go with the members.
CMixerView::~CMixerView()
{
    // The watch goes before the timer is stopped: a late visibility or parent change could
    // otherwise call UpdateMeterTimer and start the timer again during destruction.
    m_shownWatch = nullptr;
    stopTimer();
    // If another view has registered itself since, its pointer is left alone.
    if (gMixerView == this)
        gMixerView = nullptr;
}

// See the header.
int CMixerView::GroupBusCount()
{
    auto* graph = Graph();
    return graph != nullptr ? (int) graph->m_groupInserts.size() : 0;
}

// See the header.
int CMixerView::EffectBusCount()
{
    auto* graph = Graph();
    return graph != nullptr ? (int) graph->m_effectInserts.size() : 0;
}

// See the header.
int CMixerView::TrackCount()
{
    const CScore* score = MixerScore();
    return score != nullptr ? score->GetNumTracks() : 0;
}

// See the header. Two tracks on one instrument and source pair share what
// the first shows: the later strip's bus is muted so the sound is heard
// once, and in audio mode its controls are off.
void CMixerView::Layout()
{
    CScore* score = MixerScore();
    if (gMainScore == nullptr || score == nullptr)
        return;

    // GetGroupName finds a strip by this number, so it is set back to the strip's place before
    // anything else is laid out.
    for (int i = 0; i < NUM_GROUP_STRIPS; ++i)
        m_groupStrips[(size_t) i].m_busIndex = i;

    // The strips stand on the bottom of the view, which is never shorter
    // than they need: in a short pane they are scrolled to, never cut off.
    const int height = std::max (getHeight() == 0 ? 500 : getHeight(), MIN_HEIGHT);
    // A view not yet sized counts as 500 high, which gives y = 500 - 426 = 74; at the minimum
    // height y is 0.
    const int y = height - MIN_HEIGHT;
    int x = 4;
    m_tracksLeft = 4;
    const int n = std::min (score->GetNumTracks(), NUM_TRACK_STRIPS);
    const int current = gMainScore->GetContext().m_track;
    // The device and source bus of the strips already passed, by track. Only entries below the
    // current index are read, so the first track of a pair is never marked as shared.
    std::array<int, NUM_TRACK_STRIPS> ports, sources;
    ports.fill (-1);
    sources.fill (-1);

    for (int i = 0; i < NUM_TRACK_STRIPS; ++i)
    {
        auto& strip = m_trackStrips[(size_t) i];
        if (i >= n)
        {
            removeChildComponent (&strip);
            continue;
        }
        // Safe to index here because i is below n, which is capped by both the track count and the
        // number of strips.
        CTrack& track = *score->GetTrack (i);
        const int p = track.GetDeviceId();
        const int s = track.m_sourceBus;
        // A first voice without a plugin (-1) gives the strip the MIDI display even in audio mode,
        // with its controls left on.
        const bool noAudio = track.m_voices[0].pluginIndex == -1;
        bool shared = false;
        // For example, with tracks 0, 1 and 2 on device/source pairs 5/0, 5/1 and 5/0, only track
        // 2 is shared, as both numbers have to match.
        for (int k = 0; k < i; ++k)
            shared = shared || (ports[(size_t) k] == p && sources[(size_t) k] == s);

        strip.m_busType = CBusComponent::BUS_TRACK;
        strip.m_busIndex = i;
        strip.SetDisplayMode (noAudio);
        strip.m_bMidiDisplay = (m_bMidiMode || noAudio) ? 1 : 0;
        strip.EnableControls (m_bMidiMode || noAudio || ! shared);
        strip.m_bBusMuted = shared ? 1 : 0;
        // Written on each pass, not just when shared, so a bus muted by an earlier layout is
        // released once its track no longer repeats another's pair.
        if (CInsert* bus = strip.GetInsert())
            bus->SetMute (shared);
        strip.UpdateControls();
        ports[(size_t) i] = p;
        sources[(size_t) i] = s;

        // The settings above are made for hidden tracks too, because GetTrackVolume and
        // SetTrackVolume use a strip's fader and display flag whether or not it is shown.
        if (m_bShowTracks)
        {
            addAndMakeVisible (strip);
            strip.setBounds (x, y, gMixerStripWidth, CBusComponent::STRIP_HEIGHT);
            strip.SetBusType (CBusComponent::BUS_TRACK);
            strip.SetBusName (CTrackNames::GetName (track, false));
            // Kept on the strip so that SetMidiMeterLevel can pass a note's level on to the group
            // without going to the score.
            strip.m_outputGroup = track.m_groupBus;
            strip.m_bCurrent = i == current ? 1 : 0;
            if (CInsert* bus = strip.GetInsert())
                bus->m_faderController = 7;
            // With a width of 80, three tracks stand at 4, 84 and 164; the right edge is then 244
            // and, after the 4 pixel gap, the groups begin at 248.
            x += gMixerStripWidth;
            m_tracksRight = x;
        }
        else
            removeChildComponent (&strip);
    }

    const int groups = GroupBusCount();
    if (m_bShowGroups)
    {
        x += 4;
        m_groupsLeft = x;
        for (int i = 0; i < NUM_GROUP_STRIPS; ++i)
        {
            auto& strip = m_groupStrips[(size_t) i];
            strip.setBounds (x, y, gMixerStripWidth, CBusComponent::STRIP_HEIGHT);
            strip.m_bMidiDisplay = m_bMidiMode ? 1 : 0;
            strip.SetDisplayMode (m_bMidiMode);
            // x moves on only for groups that exist, so the strips that stay hidden take no room
            // in the row.
            if (i < groups)
            {
                strip.UpdateControls();
                strip.setVisible (true);
                x += gMixerStripWidth;
                m_groupsRight = x;
            }
            else
                strip.setVisible (false);
        }
    }
    else
        for (int i = 0; i < NUM_GROUP_STRIPS; ++i)
        {
            // Hidden groups still follow the mode, since TickMeters lets their MIDI levels fall
            // according to m_bMidiDisplay.
            auto& strip = m_groupStrips[(size_t) i];
            strip.m_bMidiDisplay = m_bMidiMode ? 1 : 0;
            strip.SetDisplayMode (m_bMidiMode);
            if (i < groups)
                strip.UpdateControls();
            strip.setVisible (false);
        }

    const int effects = EffectBusCount();
    // Effect strips belong to audio mode alone; in MIDI mode the branch below hides them whatever
    // m_bShowEffects says.
    if (! m_bMidiMode && m_bShowEffects)
    {
        x += 4;
        for (int i = 0; i < NUM_EFFECT_STRIPS; ++i)
        {
            auto& strip = m_effectStrips[(size_t) i];
            if (i < effects)
            {
                strip.SetDisplayMode (false);
                strip.m_bMidiDisplay = 0;
                strip.UpdateControls();
                strip.setVisible (true);
                strip.setBounds (x, y, gMixerStripWidth, CBusComponent::STRIP_HEIGHT);
                strip.SetBusName ("FX Bus " + juce::String (i + 1));
            }
            else
                strip.setVisible (false);
            x += gMixerStripWidth;
        }
    }
    else
        for (int i = 0; i < NUM_EFFECT_STRIPS; ++i)
        {
            auto& strip = m_effectStrips[(size_t) i];
            strip.m_bNoAudio = 0;
            strip.m_bMidiDisplay = 0;
            if (i < effects)
                strip.UpdateControls();
            strip.setVisible (false);
        }

    setBounds (0, 0, x + 4, height);
    if (m_viewport != nullptr && m_viewport->getViewedComponent() == this)
        m_viewport->setViewPosition (m_viewport->getViewPosition());

    if (gMixerInfo != nullptr)
        gMixerInfo->m_masterStrip.m_bMidiDisplay = 0;
    // Comes after the track loop, which has just overwritten the mute of the inserts it found.
    ApplyBusMuteSolo();
    repaint();
}

// See the header.
void CMixerView::SwapTrackStrips (int a, int b)
{
    if (! juce::isPositiveAndBelow (a, NUM_TRACK_STRIPS) || ! juce::isPositiveAndBelow (b, NUM_TRACK_STRIPS))
        return;
    auto& first = m_trackStrips[(size_t) a];
    auto& second = m_trackStrips[(size_t) b];
    // The strips keep their places and bus numbers; only these three settings change hands. Layout
    // then derives what it can from the tracks again, so the score should already be in its new
    // order.
    std::swap (first.m_busType, second.m_busType);
    std::swap (first.m_bNoAudio, second.m_bNoAudio);
    std::swap (first.m_outputGroup, second.m_outputGroup);
    first.UpdateControls();
    second.UpdateControls();
    Layout();
}

// See the header.
void CMixerView::SelectTrackStrip (int track)
{
    const int n = std::min (TrackCount(), NUM_TRACK_STRIPS);
    for (int i = 0; i < n; ++i)
    {
        // A number that matches no strip, such as -1, leaves none highlighted.
        m_trackStrips[(size_t) i].m_bCurrent = i == track ? 1 : 0;
        m_trackStrips[(size_t) i].repaint();
    }
}

// See the header.
juce::String CMixerView::GetGroupName (int group)
{
    // Capped by the live bus count, so a strip whose bus is gone cannot supply a leftover name.
    const int groups = std::min (GroupBusCount(), NUM_GROUP_STRIPS);
    for (int i = 0; i < groups; ++i)
        if (m_groupStrips[(size_t) i].m_busIndex == group)
            return m_groupStrips[(size_t) i].GetBusName();
    return {};
}

// See the header.
void CMixerView::UpdateGroupStrips()
{
    const int groups = std::min (GroupBusCount(), NUM_GROUP_STRIPS);
    for (int i = 0; i < groups; ++i)
        if (CInsert* bus = m_groupStrips[(size_t) i].GetInsert())
        {
            const float gain = bus->GetGain();
            // Set without notification, so the fader's listeners do not treat this refresh as a
            // change by the user.
            m_groupStrips[(size_t) i].m_gainFader.setValue (gain, juce::dontSendNotification);
            bus->SetGain (gain);
        }
}

// See the header; the bank may reach the track count / 8, one past the
// last full bank (the surface's controls past the tracks do nothing).
void CMixerView::ShiftControllerBank (bool up)
{
    // A bank of -1 means none is addressed and paint draws no bar; the first step up from there
    // selects bank 0, the first eight tracks.
    m_controllerBank += up ? 1 : -1;
    const int last = TrackCount() / 8;
    // With 20 tracks the range is -1 to 2, bank 2 holding tracks 16 to 19; with no tracks it is -1
    // to 0.
    m_controllerBank = std::clamp (m_controllerBank, -1, last);
    repaint();
}

// See the header.
void CMixerView::DeleteGroupBus (int group)
{
    CScore* score = MixerScore();
    if (score == nullptr || ! juce::isPositiveAndBelow (group, GroupBusCount()))
        return;
    // Created before any track or bus is altered, while the group and the tracks' bus numbers are
    // still as they were.
    new CMixerGroupTask (group);
    for (int t = 0; t < score->GetNumTracks(); ++t)
    {
        // Deleting group 1 sends its tracks to -1, the master, turns 2 into 1 and 3 into 2, and
        // leaves tracks on group 0 or the master alone. The number is read once per track, so none
        // is lowered twice.
        const int h = score->GetTrack (t)->m_groupBus;
        if (h == group)
            SetTrackBus (t, -1);
        else if (h > group)
            SetTrackBus (t, h - 1);
    }
    if (gAudioEngine != nullptr)
        gAudioEngine->DeleteGroupBus (group);
    // Layout counts the graph's buses, so it has to follow the engine's deletion.
    Layout();
    if (gMixerInfo != nullptr)
        gMixerInfo->UpdateAddGroupButton();
}

// See the header.
int CMixerView::GetTrackVolume (int track)
{
    if (! juce::isPositiveAndBelow (track, std::min (TrackCount(), NUM_TRACK_STRIPS)))
        return 0;
    const auto& strip = m_trackStrips[(size_t) track];
    const double v = strip.m_gainFader.getValue();
    // A MIDI fader holds 0 to 127 itself, an audio one a linear value scaled here; the cast cuts
    // the fraction off, so 0.5 gives 63.5 and returns 63.
    return static_cast<int> (strip.m_bMidiDisplay ? v : v * 127.0);
}

// See the header.
int CMixerView::GetTrackPan (int track)
{
    if (! juce::isPositiveAndBelow (track, std::min (TrackCount(), NUM_TRACK_STRIPS)))
        return 0;
    const auto& strip = m_trackStrips[(size_t) track];
    const double v = strip.m_panKnob.getValue();
    return static_cast<int> (strip.m_bMidiDisplay ? v : v * 127.0);
}

// See the header.
void CMixerView::SetTrackVolume (int track, int value)
{
    if (! juce::isPositiveAndBelow (track, std::min (TrackCount(), NUM_TRACK_STRIPS)))
        return;
    auto& strip = m_trackStrips[(size_t) track];
    const bool midi = strip.m_bNoAudio || strip.m_bMidiDisplay;
    // The notification is asynchronous: the fader's listeners hear of the new value later on the
    // message thread, not inside this call.
    strip.m_gainFader.setValue (midi ? value : value / 127.0, juce::sendNotificationAsync);
}

// See the header.
void CMixerView::SetTrackPan (int track, int value)
{
    if (! juce::isPositiveAndBelow (track, std::min (TrackCount(), NUM_TRACK_STRIPS)))
        return;
    auto& strip = m_trackStrips[(size_t) track];
    const bool midi = strip.m_bNoAudio || strip.m_bMidiDisplay;
    strip.m_panKnob.setValue (midi ? value : value / 127.0, juce::sendNotificationAsync);
}

// See the header.
int CMixerView::GetMasterVolume()
{
    return gMixerInfo != nullptr ? static_cast<int> (gMixerInfo->m_masterStrip.m_gainFader.getValue() * 127.0) : 0;
}

// See the header.
void CMixerView::SetMasterVolume (int value)
{
    // Goes through the strip's SetGain rather than its fader, unlike the track setters; 127
    // becomes 1.0.
    if (gMixerInfo != nullptr)
        gMixerInfo->m_masterStrip.SetGain (static_cast<float> (value / 127.0));
}

// Called on the audio thread: only the strips' atomics are touched, and a
// group number read from a score file is used only when it names a strip.
void CMixerView::SetMidiMeterLevel (int track, int velocity)
{
    if (! juce::isPositiveAndBelow (track, NUM_TRACK_STRIPS))
        return;
    auto& strip = m_trackStrips[(size_t) track];
    const int g = strip.m_outputGroup;
    CBusComponent* group = juce::isPositiveAndBelow (g, NUM_GROUP_STRIPS) ? &m_groupStrips[(size_t) g] : nullptr;
    // The group's strip takes the same velocity as the track's, so it shows the latest note among
    // its tracks, not a sum. An output of -1 names no group and leaves a null target, skipped
    // below.
    for (CBusComponent* target : { &strip, group })
    {
        if (target == nullptr)
            continue;
        // A note-off leaves the level as it is and only raises the flag; TickMeters does the
        // lowering.
        if (velocity > 0)
        {
            target->m_meterLevel.store (velocity, std::memory_order_relaxed);
            target->m_bMeterFalling.store (0, std::memory_order_relaxed);
        }
        else
            target->m_bMeterFalling.store (1, std::memory_order_relaxed);
    }
}

// See the header.
void CMixerView::timerCallback()
{
    // During an export the levels stay where they are and resume falling afterwards.
    if (gMainScore == nullptr || AudioExportRunning() || ! isShowing())
        return;
    TickMeters();
}

// See the header.
void CMixerView::UpdateMeterTimer()
{
    if (! isShowing())
        stopTimer();
    else if (! isTimerRunning())
        startTimer (100);
}

// See the header.
void CMixerView::TickMeters()
{
    if (gMainScore == nullptr)
        return;

    auto decay = [] (CBusComponent& strip) {
        if (strip.m_bMidiDisplay)
        {
            int level = strip.m_meterLevel.load (std::memory_order_relaxed);
            // After a note-off the level drops tenfold a tick: 100, 10, 1, 0, and the flag is
            // cleared at 0. While a note is held it loses only 2 a tick, 100 to 98, and stops at
            // 0.
            if (strip.m_bMeterFalling.load (std::memory_order_relaxed))
            {
                level /= 10;
                if (level == 0)
                    strip.m_bMeterFalling.store (0, std::memory_order_relaxed);
            }
            else
                level = std::max (0, level - 2);
            strip.m_meterLevel.store (level, std::memory_order_relaxed);
        }
        strip.UpdateMeter();
    };
    const int tracks = std::min (TrackCount(), NUM_TRACK_STRIPS);
    for (int i = 0; i < tracks; ++i)
        decay (m_trackStrips[(size_t) i]);
    const int groups = std::min (GroupBusCount(), NUM_GROUP_STRIPS);
    for (int i = 0; i < groups; ++i)
        decay (m_groupStrips[(size_t) i]);
    const int effects = std::min (EffectBusCount(), NUM_EFFECT_STRIPS);
    // Effect strips have no MIDI display, so there is no level to lower, only the meter to update.
    for (int i = 0; i < effects; ++i)
        m_effectStrips[(size_t) i].UpdateMeter();
    if (gMixerInfo != nullptr)
        gMixerInfo->m_masterStrip.UpdateMeter();
}

// See the header.
void CMixerView::paint (juce::Graphics& g)
{
    if (m_controllerBank == -1)
        return;
    g.setColour (juce::Colour (0xffffa500));
    // The 4 matches the left margin of the strips, so the bar lies under its eight: at width 80,
    // bank 1 runs from 644 for 640 pixels.
    g.fillRect (m_controllerBank * 8 * gMixerStripWidth + 4, getHeight() - 22, 8 * gMixerStripWidth, 2);
}
