#pragma once

#include <juce_core/juce_core.h>

// The two numbers of a time signature and its parentheses, drawn through
// gArtist in the current font. Coordinates are page units; the numbers'
// baselines are yTop and yBottom.

// Draws one parenthesis (U+E094 left, U+E095 right) in the music font at
// 0.75 of the meter's height (yBottom - yTop), on its middle; returns the x
// after it. The caller's font is kept.
int DrawMeterParen (int x, int yTop, int yBottom, bool left);

// Draws top over bottom, each centred on the wider, and returns the x after
// the wider. Text digits are drawn in the current font, unless it is one of
// the music fonts ("CorvaneU", "Bravura", "Corvane DodoreD"), which draw
// music digits (U+E080 + digit). A bottom of 0 draws only the top number.
int DrawMeterNumbers (int x, int yTop, int yBottom, int top, int bottom, bool textDigits);

// The decimal text of a meter number: plain digits, or in music form each
// digit d as U+E080 + d. The document layer's meter formatter; it stands
// here until that layer exists and takes it over.
juce::String MeterNumberText (int n, bool textDigits);
