#pragma once

#include "app/PageDrops.h"
#include "ui/graphic/CTrackList.h"

// What the track view's list does with an instrument of the library dropped
// on it: the library's choice goes onto the track under the drop ("Change
// Track's Instrument") or into a new track before it or after the last
// ("Insert Track"), through the same track operations as a drop on a page.

// Whether the list takes an instrument now: a current score that is not a
// part, the library's choice and both track operations answered.
bool TrackListTakesInstrument();

// The channel a dropped instrument plays on: a MIDI device (id below 2000)
// dropped on a track of that device keeps the track's channel; other MIDI
// devices and graph nodes (from 3000) take the first channel no track of the
// device uses (0 when all are used); plug-in instruments (2000-2999) 0.
int InstrumentDropChannel (const TInstrumentRequest& request, const TInstrumentDropPlace& place);

// The drop handed to the track operations; false when nothing was asked.
bool DropInstrumentOnTrackList (const TInstrumentDropPlace& place);
