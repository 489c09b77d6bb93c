#pragma once

#include "audio/CAudioPlayHead.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>

// The play-position follower: while playback runs, the current position of
// gScore follows the play position, the views scroll along and the play
// line (a thin bar over the played system) stands at the played clock. At
// the end of the score it stops the tape deck, or, while punch recording,
// appends measures. The transport bar's timer calls it on every tick.
void FollowPlayPosition();

// The play line, a plain component the score view shows in front of its
// page panes while playback runs; it lives for the program's life.
juce::Component& GetPlayLine();

// The tape deck's range for a start from stopped, as the transport sets it:
// with the loop on the score's loop range (an end not after its start runs
// to the end of the score, 0x7FFF, 0x7FFF) with the cursor at its start,
// else the whole score.
void SetUpPlayRange();

// The x of the play line on the page for measure M at clock C (see the
// source for the three cases: multi-measure rest, linear view, beat chart).
class CScore;
int GetPlayLineX (CScore& score, int measure, int clock);

// Set while an audio export renders (the engine's own flag, which its
// export start sets and its stop clears): the follower does nothing
// meanwhile.
inline std::atomic<bool>& gExportingAudio = gAudioExporting;

// The last shown play position back to 0, 0, 0 and the play line hidden.
void ResetPlayFollower();
