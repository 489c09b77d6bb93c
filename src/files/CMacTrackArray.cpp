#include "files/CMacTrackArray.h"

#include "model/items/CBinStream.h"
#include "model/items/CTrackBinary.h"
#include "model/score/CScore.h"

CMacTrackArray::CMacTrackArray() : CMacStdArray (CBinStream::MakeTag ('T', 'R', 'A', 'K')) {}

// Track by track, each reset to its defaults by its record reader.
bool CMacTrackArray::ReadElements (CScore& score, CBinStream& stream)
{
    for (int t = 0; t < CountWithin (score.GetNumTracks()); ++t)
    {
        CTrack& track = *score.GetTrack (t);
        track.m_number = t;
        CTrackBinary (track).ReadMacRecord (&score, stream);
    }
    return true;
}
