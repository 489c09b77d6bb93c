/*
 * Turns the drop of a library instrument on the track list into one call of changeTrackDevice or
 * insertTrack. TrackListTakesInstrument has to pass first, because the drop then uses gScore and
 * these links without testing them again. The channel is worked out from the device id and the
 * drop place before either operation gets the request.
 */
#include "app/TrackListDrops.h"

#include "commands/CurrentScore.h"
#include "model/items/CTrack.h"
#include "model/score/CScore.h"

#include <algorithm>

namespace
{
    constexpr int TLD_PLUGIN_DEVICE = 2000;
    constexpr int TLD_NODE_DEVICE = 3000;
}

// See the header.
bool TrackListTakesInstrument()
{
    return gScore != nullptr && ! gScore->IsPartScore() && gPageDropLinks.libraryInstrument
           && gPageDropLinks.insertTrack && gPageDropLinks.changeTrackDevice;
}

// See the header.
int InstrumentDropChannel (const TInstrumentRequest& request, const TInstrumentDropPlace& place)
{
    if (request.device >= TLD_PLUGIN_DEVICE && request.device < TLD_NODE_DEVICE)
        return 0;
    if (request.device < TLD_PLUGIN_DEVICE && place.onTrack && gScore != nullptr && place.track >= 0
        && place.track < gScore->GetNumTracks())
    {
        // Only the track's first voice is compared; a track whose other voices use the device goes
        // on to the search for a free channel.
        const TTrackVoice& voice = gScore->GetTrack (place.track)->m_voices[0];
        if (voice.deviceId == request.device)
            return voice.channel;
    }
    return std::max (0, PageDrops::FindFreeChannel (request.device));
}

// See the header.
bool DropInstrumentOnTrackList (const TInstrumentDropPlace& place)
{
    if (! TrackListTakesInstrument())
        return false;
    std::optional<TInstrumentRequest> chosen = gPageDropLinks.libraryInstrument();
    if (! chosen.has_value())
        return false;
    TInstrumentRequest request = *chosen;
    request.second = -1;
    request.channel = InstrumentDropChannel (request, place);
    const int count = gScore->GetNumTracks();
    if (place.onTrack)
    {
        request.track = place.track;
        gPageDropLinks.changeTrackDevice (request);
    }
    else
    {
        // With 4 tracks, a drop at 4 or beyond gives track 3 with below set, and a drop at 2 gives
        // track 2 without it. In an empty score append stays false, so no index of -1 arises.
        const bool append = count > 0 && place.track >= count;
        request.track = append ? count - 1 : std::max (0, place.track);
        request.below = append;
        gPageDropLinks.insertTrack (request, append);
    }
    if (gPageDropLinks.repaintViews)
        gPageDropLinks.repaintViews();
    return true;
}
