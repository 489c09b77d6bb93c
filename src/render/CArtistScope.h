#pragma once

#include <juce_graphics/juce_graphics.h>

class CArtist;

// Binds a drawing context to an artist for the scope's life and puts the
// artist's previous context back when it ends: the one way a paint, a
// picture or a print job lends its context to an artist. The context counts
// as live while the scope lasts, so an artist left holding it afterwards
// (a binding that escaped its scope) is caught where it is next used
// (CArtist::IsContextLive).
//
// Scopes nest: the inner one's end gives the outer one's context back.
class CArtistScope
{
public:
    // Binds the context to the artist gArtist points at now (none: nothing
    // is bound).
    explicit CArtistScope (juce::Graphics& graphics);
    // Binds the context to the given artist.
    CArtistScope (CArtist& artist, juce::Graphics& graphics);
    ~CArtistScope();

    CArtistScope (const CArtistScope&) = delete;
    CArtistScope& operator= (const CArtistScope&) = delete;

private:
    void Bind (CArtist& artist);

    CArtist* m_pArtist = nullptr;
    juce::Graphics& m_graphics;
    juce::Graphics* m_pPrevious = nullptr;
};
