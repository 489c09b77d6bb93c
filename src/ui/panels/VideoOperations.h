#pragma once

#include <juce_core/juce_core.h>

#include <memory>

class CVideoView;

// The one video view (owned by the video window; null while there is none).
extern CVideoView* gVideoView;

// Makes the view and keeps it in gVideoView; the caller owns it.
std::unique_ptr<CVideoView> CreateVideoView();

// Loads a film into the view's transport (TransportControl::OpenMediaFile).
void OpenVideo (const juce::String& path);
// The loaded film's file path; empty without one.
juce::String GetVideoPath();
// The film's volume in percent, trunc((v + 10000) / 10000 x 100) of its
// volume v in hundredths of a decibel; 0 without a film.
int GetVideoVolume();
// The "Volume" slider and the film's volume to a percent.
void SetVideoVolume (int percent);
// Draws the paused film's frame anew (the position slider one unit forward
// and back again).
void RefreshVideoFrame();
// Shows or hides the transport and lays the view out again.
void SetVideoControlsShown (bool shown);
// Shows or hides the time pane and lays the view out again.
void ToggleVideoTimePane();

// Forgets the view (the window owns it).
void ResetVideoView();
