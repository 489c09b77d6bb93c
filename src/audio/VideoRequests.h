#pragma once

// What the clock and the transport deck ask of the film: requests that the
// video transport's timer carries out on the message thread within about
// 20 ms (gVideoStartRequest, gVideoStopRequest, gVideoSeekSeconds in
// audio/CMidi).

// Asks the film to start, or to stop.
void RequestVideoStart();
void RequestVideoStop();
// Asks the film to move to a time in milliseconds (below 0 counts as 0).
void RequestVideoSeek (double milliseconds);
