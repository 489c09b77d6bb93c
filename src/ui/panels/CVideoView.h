#pragma once

#include "ui/panels/CShowComponent.h"
#include "ui/panels/CVideoTimePane.h"

#include <memory>

class TransportControl;

// The content of the video window: the film, the time pane above it with
// the film's time and the media transport below it. With the controls
// shown the transport takes the bottom 70 pixels and the time pane (when
// shown) the top 70; the film fills the rest, centred, in its own
// proportions.
class CVideoView : public juce::Component
{
public:
    CVideoView();
    ~CVideoView() override;

    // Shows or hides the transport (and with it the time pane's place).
    void SetControlsShown (bool shown);
    // Shows the time pane when hidden and hides it when shown.
    void ToggleTimePane();
    bool IsTimePaneShown() const;
    // The pop-up menu's choices.
    void DoMenuItem (int item);

    // Black behind the film.
    void paint (juce::Graphics& g) override;
    // The layout above.
    void resized() override;

    CShowComponent m_movie;
    CVideoTimePane m_timePane;
    bool m_controlsShown = true;
    std::unique_ptr<TransportControl> m_transport;

private:
    bool m_timePaneShown = true;
};
