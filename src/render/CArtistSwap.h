#pragma once

class CArtist;

// Points gArtist at another artist for the scope's life and back at the one
// it pointed at when the scope ends, so that no artist stays in use past the
// life of whoever lent it (a recording artist, a picture's artist).
class CArtistSwap
{
public:
    explicit CArtistSwap (CArtist& artist);
    ~CArtistSwap();

    CArtistSwap (const CArtistSwap&) = delete;
    CArtistSwap& operator= (const CArtistSwap&) = delete;

private:
    CArtist* m_pPrevious = nullptr;
};
