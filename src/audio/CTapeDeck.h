#pragma once

// The object that follows playback and drives recording. Until playback is
// built it holds its play range and the count of ticks played; the main
// view makes the one tape deck and deletes it.
class CTapeDeck
{
public:
    CTapeDeck() = default;

    // 0, start measure, start clock, 127 (a velocity), end measure, end
    // clock; 0x7FFF, 0x7FFF is an open end.
    int m_playRange[6] = { 0, 0, 0, 127, 0x7FFF, 0x7FFF };
    long long m_ticksPlayed = 0;
};

// The program's one tape deck; null before the main view makes it and after
// the main view deletes it.
extern CTapeDeck* gTapeDeck;
