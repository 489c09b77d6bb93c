#include "audio/VideoRequests.h"

#include "audio/CMidi.h"

#include <algorithm>

// See the header.
void RequestVideoStart()
{
    gVideoStartRequest = true;
}

// See the header.
void RequestVideoStop()
{
    gVideoStopRequest = true;
}

// In seconds, as the transport's timer reads it.
void RequestVideoSeek (double milliseconds)
{
    gVideoSeekSeconds = std::max (0.0, milliseconds) / 1000.0;
}
