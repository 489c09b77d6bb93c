#pragma once

#include "ui/controls/CPane.h"
#include "ui/mixer/CBusComponent.h"

#include <array>
#include <memory>

// The mixer's strips side by side: a strip per track of the main score (at
// most 128), then the group strips (up to 8) and, in audio mode, the effect
// strips (up to 4). Its 100 ms timer lets the MIDI levels fall and moves
// the meters. Made once with the main view's lower container; it installs
// the mixer's answers to the program's links while it lives.
class CMixerView : public CPane,
                   public juce::Timer
{
public:
    static constexpr int NUM_TRACK_STRIPS = 128;
    static constexpr int NUM_GROUP_STRIPS = 8;
    static constexpr int NUM_EFFECT_STRIPS = 4;
    // The height the strips need: a strip and the controller bank's bar
    // under it. A shorter pane scrolls the view rather than cutting the
    // strips' tops off.
    static constexpr int MIN_HEIGHT = 426;

    CMixerView();
    ~CMixerView() override;

    // Places and refreshes every strip by the main score's tracks and the
    // graph's buses; nothing without a main score.
    void Layout();
    // A track moved from a to b: the two strips exchange their settings.
    void SwapTrackStrips (int a, int b);
    // The current track's strip highlighted.
    void SelectTrackStrip (int track);
    // The name of a group bus's strip, empty when there is none.
    juce::String GetGroupName (int group);
    // Each group strip's fader from its bus's output gain.
    void UpdateGroupStrips();
    // The bank of 8 strips a control surface addresses, one up or down,
    // kept within -1 and the last bank that holds a track.
    void ShiftControllerBank (bool up);
    // The group bus, its tracks to the master bus and later groups' tracks
    // one down, undoably ("Delete Group Bus").
    void DeleteGroupBus (int group);

    // The values of a control surface, 0-127; 0 or nothing for a track
    // outside the main score.
    int GetTrackVolume (int track);
    int GetTrackPan (int track);
    void SetTrackVolume (int track, int value);
    void SetTrackPan (int track, int value);
    int GetMasterVolume();
    void SetMasterVolume (int value);

    // Playback's note velocity on a track (0 a note-off): any thread.
    void SetMidiMeterLevel (int track, int velocity);

    // The levels fall and the meters follow, while the view shows and no
    // audio export runs.
    void timerCallback() override;
    // The timer runs while the view shows (the view or any window or
    // container around it hidden or shown, or it moved to another window).
    void UpdateMeterTimer();
    // One tick of the levels' fall and of every shown bus's meter.
    void TickMeters();
    // The controller bank's orange bar.
    void paint (juce::Graphics& g) override;

    // The number of group and effect buses of the current graph.
    static int GroupBusCount();
    static int EffectBusCount();
    // The main score's tracks (the parent's for a part score).
    static int TrackCount();

    int m_tracksLeft = 0, m_tracksRight = 0;
    int m_groupsLeft = 0, m_groupsRight = 0;
    int m_controllerBank = -1;
    bool m_bShowTracks = true, m_bShowEffects = true, m_bShowGroups = true, m_bMidiMode = true;
    juce::Viewport* m_viewport = nullptr;
    std::array<CBusComponent, NUM_TRACK_STRIPS> m_trackStrips;
    std::array<CBusComponent, NUM_GROUP_STRIPS> m_groupStrips;
    std::array<CBusComponent, NUM_EFFECT_STRIPS> m_effectStrips;

private:
    class CShownWatch;
    std::unique_ptr<CShownWatch> m_shownWatch;
};

class CMixerInfo;

extern CMixerView* gMixerView;
extern CMixerInfo* gMixerInfo;
// Width of a track, group or effect strip: 80, or 50 with narrow strips.
extern int gMixerStripWidth;
extern bool gNarrowStrips;

// The strip width, the narrow flag and the pending effect slot back to
// their start values.
void ResetMixerGlobals();
