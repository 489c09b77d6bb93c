#pragma once

// A MusicXML "time" element's numbers as the bar's meter record holds them:
// a plain signature (3/4), an additive one whose upper number is a sum of
// beat groups over one lower number ("3+2" over 8), or several fractions
// added together (3/8 + 2/8); and the same numbers written back as the file
// wrote them.

#include "music/TMeter.h"

#include <juce_core/juce_core.h>

// The numbers a "time" element gives. A composite signature keeps its parts
// (at most three; 0 ends the lists); the main numbers are their sum.
struct TXmlTimeNumbers
{
    int top = 0;                // upper number; 0 when the element gives none usable
    int bottom = 0;             // lower number
    int compTop[3] = {};        // the added upper numbers of a composite signature
    int compBot[3] = {};        // their lower numbers; one lower number for all when only the first is set
};

// The numbers of a "time" element: every "beats" with the "beat-type" after
// it; a "beats" text such as "3+2" is a sum of groups. Fractions of
// different lower numbers are added over the largest of them.
TXmlTimeNumbers ReadTimeNumbers (const juce::XmlElement& time);

// The bar's length in clocks the element gives; 0 when it gives none.
int TimeNumbersClocks (const TXmlTimeNumbers& numbers);

// Sets a meter's composite numbers, shown in place of the main signature,
// and its beam groups from the composite's parts (in eighths from the bar's
// start); a plain signature clears them. The main numbers are the caller's.
void ApplyCompositeNumbers (TMeter& meter, const TXmlTimeNumbers& numbers);

// Writes the "beats" and "beat-type" children of a "time" element for a
// meter: its composite numbers as they are shown ("3+2" over 8, or 3/8
// then 2/8) when the meter shows them instead of its main signature, else
// its main numbers.
void WriteTimeNumbers (juce::XmlElement& time, const TMeter& meter);
