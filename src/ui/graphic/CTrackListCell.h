#pragma once

#include "ui/controls/CButton.h"
#include "ui/controls/CKnob.h"
#include "ui/controls/CPane.h"
#include "ui/controls/CSlider.h"
#include "ui/mixer/CMuteBtn.h"

class CTrackList;
struct CTrack;

// One row of the track list, beside its track's row of measure blocks: the
// track's number, picture and name, its mute and solo buttons and, by the
// row's height, its pan knob and volume slider (rows above 40 pixels) and
// its output device, channel and program buttons (rows above 32; the
// program button only for a plug-in with programs). The controls send their
// changes through the track operations. Message thread only.
class CTrackListCell : public CPane, public juce::Slider::Listener
{
public:
    CTrackListCell();

    // Serves a track (index) of a list: the controls made children and set up.
    void Init (int index, CTrackList* list);
    // The controls read again from the track.
    void Update();

    // The row's layout by its height; see the class comment.
    void resized() override;
    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void buttonClicked (juce::Button* button) override;
    void sliderValueChanged (juce::Slider* slider) override;

    int m_track = -1;
    CSlider m_volume;
    CMuteBtn m_mute { true };
    CMuteBtn m_solo { false };
    CKnob m_pan;
    CButton m_device;
    CButton m_channel;
    CButton m_program;
    // Where the picture was last painted; empty when none was.
    juce::Rectangle<int> m_picture;
    bool m_dropHighlight = false;

private:
    // The track's picture, kept while its index stays.
    const juce::Image& Picture (const CTrack& track);
    void DrawPicture (juce::Graphics& g, const CTrack& track, juce::Rectangle<int> area);

    CTrackList* m_pList = nullptr;
    int m_pictureIndex = -1;
    juce::Image m_pictureImage;
};
