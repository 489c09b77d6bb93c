#include "render/CArtistScope.h"

#include "render/CArtist.h"

// The artist in use now takes the context.
CArtistScope::CArtistScope (juce::Graphics& graphics)
    : m_graphics (graphics)
{
    if (gArtist != nullptr)
        Bind (*gArtist);
}

// The given artist takes the context.
CArtistScope::CArtistScope (CArtist& artist, juce::Graphics& graphics)
    : m_graphics (graphics)
{
    Bind (artist);
}

// Marks the context live, keeps the artist's own and binds the new one.
void CArtistScope::Bind (CArtist& artist)
{
    m_pArtist = &artist;
    m_pPrevious = artist.m_pGraphics;
    CArtist::MarkContextLive (&m_graphics);
    artist.SetGraphics (&m_graphics);
}

// The previous context again; this one is no longer live.
CArtistScope::~CArtistScope()
{
    if (m_pArtist == nullptr)
        return;
    m_pArtist->SetGraphics (m_pPrevious);
    CArtist::MarkContextGone (&m_graphics);
}
