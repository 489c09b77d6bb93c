// The FST headers declare the speaker arrangement with an open-ended array
// of speakers, while the framework's VST 2 host sizes its copies for the
// interface's fixed eight (it allocates room for only the channels beyond
// eight), so every plug-in load wrote past its allocation. The FST type is
// renamed on the way in and the fixed layout of the interface (type,
// channel count, eight 112-byte speakers) is declared under the name the
// framework uses.
#pragma once

#ifndef STAVERLY_FST_SPEAKERS_FIXED
#define STAVERLY_FST_SPEAKERS_FIXED 1
#define VstSpeakerArrangement VstSpeakerArrangementOpenEnded
#include <fst/fst.h>
#undef VstSpeakerArrangement

struct VstSpeakerArrangement
{
    int type;
    int numChannels;
    VstSpeakerProperties speakers[8];
};
static_assert (sizeof (VstSpeakerProperties) == 112, "speaker layout of the VST 2 interface");
static_assert (sizeof (VstSpeakerArrangement) == 8 + 8 * 112, "arrangement layout of the VST 2 interface");
#endif
