#include "ui/panels/VideoOperations.h"

#include "ui/panels/CVideoView.h"
#include "ui/panels/TransportControl.h"

#include <algorithm>

CVideoView* gVideoView = nullptr;

// See the header.
std::unique_ptr<CVideoView> CreateVideoView()
{
    auto view = std::make_unique<CVideoView>();
    gVideoView = view.get();
    return view;
}

// See the header.
void OpenVideo (const juce::String& path)
{
    if (gVideoView != nullptr)
        gVideoView->m_transport->OpenMediaFile (path);
}

// See the header.
juce::String GetVideoPath()
{
    if (gVideoView == nullptr || ! gVideoView->m_movie.IsMovieOpen())
        return {};
    return gVideoView->m_movie.GetMovieFile().getFullPathName();
}

// Integer arithmetic: the volume is never below -10000.
int GetVideoVolume()
{
    if (gVideoView == nullptr || ! gVideoView->m_movie.IsMovieOpen())
        return 0;
    return (gVideoView->m_movie.GetVolume() - CMovieComponent::MIN_VOLUME) * 100 / -CMovieComponent::MIN_VOLUME;
}

// See the header.
void SetVideoVolume (int percent)
{
    if (gVideoView == nullptr)
        return;
    percent = std::clamp (percent, 0, 100);
    gVideoView->m_transport->m_volume.setValue (percent, juce::dontSendNotification);
    gVideoView->m_movie.SetMovieVolume (static_cast<float> (percent) / 100.0f);
}

// Only a paused film: a playing one draws its frames anyway. At the end
// the unit goes back and forward instead.
void RefreshVideoFrame()
{
    if (gVideoView == nullptr || gVideoView->m_movie.IsPlaying())
        return;
    juce::Slider& position = gVideoView->m_transport->m_position;
    const double now = position.getValue();
    const double step = now + 1.0 <= position.getMaximum() ? 1.0 : -1.0;
    position.setValue (now + step, juce::sendNotificationSync);
    position.setValue (now, juce::sendNotificationSync);
}

// See the header.
void SetVideoControlsShown (bool shown)
{
    if (gVideoView != nullptr)
        gVideoView->SetControlsShown (shown);
}

// See the header.
void ToggleVideoTimePane()
{
    if (gVideoView != nullptr)
        gVideoView->ToggleTimePane();
}

// See the header.
void ResetVideoView()
{
    gVideoView = nullptr;
}
