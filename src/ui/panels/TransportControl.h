#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

class CShowComponent;
class CVideoTimePane;
class CVideoView;

// The media transport under the film: the position and volume sliders, the
// play buttons (which go through the transport deck, so that score and film
// start and stop together), the four size buttons, the marker button and
// "Open". While a film is open its 20 ms timer carries out the clock's
// start, stop and seek requests and posts the film's position back for the
// clock's chase; without a film it does not run.
class TransportControl : public juce::Component,
                         private juce::Button::Listener,
                         private juce::Slider::Listener,
                         private juce::Timer
{
public:
    // Height the view gives the transport, in pixels; the timer's period.
    static constexpr int HEIGHT = 70;
    static constexpr int TIMER_MS = 20;
    // The film's play state.
    static constexpr int STATE_PLAYING = 1;
    static constexpr int STATE_STOPPED = 2;
    // Cells of the "Transport_png" strip.
    static constexpr int CELL_PLAY_FROM_START = 0;
    static constexpr int CELL_PLAY = 1;
    static constexpr int CELL_STOP = 2;

    TransportControl (CVideoView& view, CShowComponent& movie, CVideoTimePane& timePane);
    ~TransportControl() override;

    // Loads a film; a path that is empty, names a folder or no existing file
    // lets the user find it first ("Please find the video" and the file's
    // name; cancelling gives up). A film that loads brings the sliders up to
    // date and is shown at "25%"; one that does not is told with an alert.
    void OpenMediaFile (const juce::String& path);
    // Starts or stops the film (nothing when it is already so); a stopped
    // film moves the main score's play position to its own.
    void SetPlaying (bool playing);
    // Sizes the window for the film at a size index (0 a quarter, 1 half,
    // 2 its own size, 3 double): at least 320 wide, 320 x 400 without a
    // picture, plus the transport and time pane when shown.
    void SetSize (int index);

    // One step of the timer: the requests carried out, the position shown
    // and posted.
    void Tick();

    // Whether the timer runs (only while a film is open).
    bool IsTicking() const { return isTimerRunning(); }

    int GetPlayState() const { return m_playState; }
    int GetSizeIndex() const { return m_sizeIndex; }

    // Lays out the sliders and buttons.
    void resized() override;
    // The background and, under the position slider, "0" at its left end
    // and the film's position as a time code at its right end.
    void paint (juce::Graphics& g) override;

    juce::Slider m_position;
    juce::Slider m_volume;
    juce::ImageButton m_playFromStart;
    juce::ImageButton m_play;
    std::array<juce::TextButton, 4> m_sizes;
    juce::ImageButton m_marker;
    juce::TextButton m_open;

private:
    // The buttons' work (see the view's description in the folder README).
    void buttonClicked (juce::Button* button) override;
    // "Volume" sets the film's volume; "Position" pauses the film and moves
    // it (and, while dragged, the score's play position) there.
    void sliderValueChanged (juce::Slider* slider) override;
    void timerCallback() override;
    // The play button's picture and label for the state.
    void ShowPlayButton (bool playing);

    CVideoView& m_view;
    CShowComponent& m_movie;
    CVideoTimePane& m_timePane;
    int m_playState = STATE_STOPPED;
    int m_sizeIndex = 0;
    double m_lastShown = -1.0;   // seconds
};
