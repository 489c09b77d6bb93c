#include "render/CArtistSwap.h"

#include "render/CArtist.h"

// Keeps the artist in use and puts the new one in its place.
CArtistSwap::CArtistSwap (CArtist& artist)
    : m_pPrevious (gArtist)
{
    gArtist = &artist;
}

// The kept artist in use again.
CArtistSwap::~CArtistSwap()
{
    gArtist = m_pPrevious;
}
