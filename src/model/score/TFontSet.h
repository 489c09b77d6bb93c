#pragma once

#include "render/TFontInfo.h"

#include <juce_core/juce_core.h>

// One of the score's three font sets (0 the standard music font, 1 the
// Raziro set, 2 the Bravura set): 39 fonts by role. Stored in the score file
// as "Fonts", "GrooveFonts" or "BravuraFonts" under "Settings", one font
// attribute ("name,size,style") per slot.
struct TFontSet
{
    static constexpr int NUM_FONTS = 39;
    // Slots named by the layout code.
    static constexpr int BAR_NUM = 0;
    static constexpr int TRACK_NUM = 1;       // track and staff-group names
    static constexpr int TRACK_ABBR = 2;      // abbreviated track names
    static constexpr int GUITAR = 3;
    static constexpr int GUITAR_FRET = 4;
    static constexpr int MULTI_REST = 5;      // the count of a multi-measure rest
    static constexpr int ALT_METER = 6;
    static constexpr int TEMPO = 7;
    static constexpr int METRONOME = 8;
    static constexpr int ENDINGS = 9;
    static constexpr int TIME_CODE = 10;
    static constexpr int MEASURE = 11;        // texts attached to track-bars
    static constexpr int LYRIC = 15;
    static constexpr int TABLATURE = 16;
    static constexpr int FINGERING = 17;
    static constexpr int INSTRUMENT = 18;
    static constexpr int TITLE = 19;          // 19-22: title lines 1-4
    static constexpr int INSTRUCTION = 23;    // 23-26
    static constexpr int COMPOSER = 27;       // 27-30
    static constexpr int COPYRIGHT = 31;      // 31-34
    static constexpr int HEADER = 35;         // 35-36
    static constexpr int FOOTER = 37;         // 37-38

    TFontInfo m_fonts[NUM_FONTS] = {};

    // Every slot the text font, with the sizes of a new score: time code and
    // fingering 8, instrument 13, the first title line 24 bold, lines 2-4 of
    // the instructions and the composer 2 points smaller, the metronome one
    // point smaller than the tempo.
    void SetDefaults (const TFontInfo& textFont);
    // The Raziro set's defaults: the Raziro text font everywhere with the
    // sizes of SetDefaults, then track names 2 points larger, guitar frames
    // 14, their frets 12, time code 9, tablature 10 and fingerings 2 points
    // larger than the Raziro text font.
    void SetRaziroDefaults (const TFontInfo& raziroText);

    // The 39 attributes in the file order.
    void WriteXml (juce::XmlElement& element) const;
    // The attributes the element has; the others keep their fonts.
    void ReadXml (const juce::XmlElement& element);

    // The attribute name of a slot ("barNumFont", "titleFont3").
    static juce::String GetAttributeName (int slot);
};
