#pragma once

#include "ui/controls/CAEPillSlider.h"
#include "ui/controls/CAESlider.h"
#include "ui/controls/CKnob.h"
#include "ui/controls/CPane.h"
#include "ui/mixer/CEffectsPane.h"
#include "ui/mixer/CMuteBtn.h"
#include "ui/mixer/CVUMeter.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

class CInsert;

// One channel strip of the mixer: a track, group, effect or master bus of
// the current score's graph. The strip never keeps a pointer to its bus
// record: every operation looks it up again (GetInsert), so a strip whose
// bus does not exist does nothing. In MIDI display its controls send the
// track's controllers (0-127, sends -1..127); in audio display they drive
// the bus's output and send processors (0-1).
class CBusComponent : public CPane,
                      public juce::Slider::Listener,
                      public juce::Timer
{
public:
    static constexpr int BUS_TRACK = 0;
    static constexpr int BUS_GROUP = 1;
    static constexpr int BUS_EFFECT = 2;
    static constexpr int BUS_MASTER = 3;
    static constexpr int NUM_SENDS = 4;
    static constexpr int NUM_SLOTS = 4;
    static constexpr int STRIP_HEIGHT = 404;

    CBusComponent();
    ~CBusComponent() override;

    void mouseMove (const juce::MouseEvent& event) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void buttonClicked (juce::Button* button) override;
    void sliderValueChanged (juce::Slider* slider) override;
    // The 250 ms delay of a single click on an effect slot: its menu.
    void timerCallback() override;

    // The bus record shown, looked up afresh; null without one.
    CInsert* GetInsert() const;
    // The type; a master strip hides its solo button, track and group
    // strips show their send knobs.
    void SetBusType (int type);
    // The no-audio flag; send knobs shown for track and group strips.
    void SetDisplayMode (bool noAudio);
    // Names and ranges of the send knobs by the display.
    void UpdateSendLabels();
    // The controls from the bus record (MIDI display) or the processors.
    void UpdateControls();
    // A controller's value shown (7, 10, 91, 93, 1, 11), nothing sent back.
    void SetControllerValue (int controller, int value);
    // The fader and the output processor's gain.
    void SetGain (float gain);
    // Pan, fader, effects pane and sends together.
    void EnableControls (bool enabled);
    // The record's name, or "Group Bus n" when it has none.
    juce::String GetBusName() const;
    void SetBusName (const juce::String& name);
    // The meter from the MIDI level (MIDI display) or the output's peaks.
    void UpdateMeter();

    void DrawSource (juce::Graphics& g);
    void DrawDbScale (juce::Graphics& g);
    void DrawMidiScale (juce::Graphics& g);
    void DrawNameAndOutput (juce::Graphics& g);

    void ClickInName (const juce::MouseEvent& event);
    void ClickInEffectSlot (const juce::MouseEvent& event, int slot);
    void ShowEffectMenu();
    // The port's name (track strips), second line "Port n" for a plug-in
    // with MIDI inputs; empty for other strips.
    juce::String GetPortLabel (juce::String& secondLine) const;
    // Type, no-audio flag and output group copied; with copyEffects each
    // effect duplicated into the target's slot.
    void CopySettingsTo (CBusComponent& target, bool copyEffects);

    // One label of a fader's scale: its text and the y it marks.
    struct TScaleMark
    {
        juce::String text;
        int y = 0;
    };
    // The dB scale's eight marks and the MIDI scale's nine, for a fader.
    static std::vector<TScaleMark> DbScaleMarks (juce::Rectangle<int> fader);
    static std::vector<TScaleMark> MidiScaleMarks (juce::Rectangle<int> fader);

    // The text of the source box for a left input channel.
    static juce::String SourceText (int leftChannel);
    // The track's mixer state shown on its buttons.
    void ShowPlayState (bool solo, bool silenced);

    std::uint8_t m_bCurrent = 0;
    std::uint8_t m_bNoAudio = 0;
    std::uint8_t m_bBusMuted = 0;
    std::uint8_t m_bSolo = 0;
    std::uint8_t m_bMute = 0;
    std::uint8_t m_bMidiDisplay = 0;
    std::int32_t m_busType = BUS_TRACK;
    std::int32_t m_busIndex = -1;
    std::int32_t m_outputGroup = -1;
    // Written by playback on the audio thread, read by the view's timer.
    std::atomic<std::int32_t> m_meterLevel { 0 };
    std::atomic<std::int32_t> m_bMeterFalling { 0 };
    juce::String m_outputLabel;
    CAESlider m_gainFader;
    CKnob m_panKnob;
    std::array<CAEPillSlider, NUM_SENDS> m_sends;
    CMuteBtn m_muteBtn { true };
    CMuteBtn m_soloBtn { false };
    CVUMeter m_meter;
    CEffectsPane m_effectsPane;
    juce::Rectangle<int> m_sourceRect, m_outputRect, m_nameRect;
    juce::ComponentDragger m_dragger;

private:
    void ToggleExclusive (bool solo);
    // The effect slot's bypass set, on the track or on the record.
    void SetSlotBypass (int slot, bool bypass);
    static void MarkModified();
    bool InMidiMode() const;
};

// The effect slot of the last single click, read when the menu's delay ends.
extern int gPendingEffectSlot;
