#pragma once

#include "ui/controls/CButton.h"
#include "ui/controls/CSlider.h"
#include "ui/palettes/CToolBox.h"

// The mixer box, the first section of the symbol page: a small channel
// strip for the track at the cursor (its picture and name, "Mute", "Solo",
// a pan knob, a volume slider and the button that chooses its program).
// It is the tool box of kind 12 but has no tool cells: it is never the
// current box and publishes no tool. Its controls change the track through
// the track operations; the command layer and the cursor refresh it
// (UpdateFromTrack, installed as the current-score views' mixer refresh).
class CMixerTools : public CToolBox, public juce::Slider::Listener
{
public:
    // Heights of the box with and without "LargeTools".
    static constexpr int LARGE_HEIGHT = 70;
    static constexpr int SMALL_HEIGHT = 60;
    // The MIDI controllers of the two sliders.
    static constexpr int PAN_CONTROLLER = 10;
    static constexpr int VOLUME_CONTROLLER = 7;
    // The slider values before a track is shown (and their double-click values).
    static constexpr int CENTRE_PAN = 64;
    static constexpr int DEFAULT_VOLUME = 100;

    CMixerTools();
    ~CMixerTools() override;

    // --- The tool box ---
    // 70 with "LargeTools", else 60.
    int GetHeight() const override;
    // The box's size, then the controls placed for the cell size.
    juce::Rectangle<int> Layout() override;
    // The five controls, listened to by the box.
    void AddControls() override;

    // Sets the controls from the track at the cursor without sending
    // anything back: volume and pan of the context's voice, "Mute" and
    // "Solo" from the track's flags or the voice's bits, the program
    // button's text from the voice's patch. Nothing without a score or
    // without tracks.
    void UpdateFromTrack();

    // --- Component ---
    // Gradient background; with a score open the track's picture, its name,
    // "L" and "R" at the pan knob and the two values.
    void paint (juce::Graphics& g) override;
    // No cells to pick.
    void mouseDown (const juce::MouseEvent& event) override;
    // The controls follow the box's size.
    void resized() override;

    // --- Listeners ---
    // Pan (controller 10) or volume (7) of the current track's current voice.
    void sliderValueChanged (juce::Slider* slider) override;
    // "Mute" and "Solo" flip and go to the whole track; the program button
    // opens the device's programs.
    void buttonClicked (juce::Button* button) override;

    CSlider m_pan;
    CSlider m_volume;
    CButton m_mute;
    CButton m_solo;
    CButton m_program;

private:
    // The track at the cursor and its voice; false without a score or
    // without tracks.
    static bool FindTrack (int& track, int& voice);
    // The chooser of the device's programs for the voice; a choice is
    // stored for it and the box refreshed.
    void ChooseProgram();
    // The track's picture by its instrument picture index (decoded once per
    // index).
    const juce::Image& TrackPicture (int imageIndex);

    int m_pictureIndex = -1;
    juce::Image m_picture;
};

// The mixer box of the tool panel (the first one made while none is
// published); null without one. The program's mixer refresh reaches it here.
extern CMixerTools* gMixerTools;

// UpdateFromTrack of the published mixer box; nothing without one.
void RefreshMixerTools();
