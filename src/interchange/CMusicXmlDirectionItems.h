#pragma once

// The items the MusicXML import makes of its direction requests: texts,
// tempo marks, hairpins, dynamics, pedal lines and signs, and ottavas,
// placed in the current part's track-bars at the request's measure and
// clock. The line ends wait in the import's CMusicXmlSpanEnds until the
// layout is through.
//
// Each builder answers false when the item could not be made.

#include "interchange/CMusicXmlImport.h"
#include "items/TextComposition.h"
#include "model/items/ItemTypes.h"

class CMusicXmlDirectionItems
{
public:
    explicit CMusicXmlDirectionItems (CMusicXmlImport& import) : m_import (import) {}

    bool AddText (const TXmlText& request);
    bool AddTempo (const TXmlText& request);
    // A rehearsal mark of the whole system in the measure's list, unless
    // the measure holds the same mark already (each part of a file writes it).
    bool AddRehearsal (const TXmlText& request);
    bool AddHairpin (const TXmlWedge& request);
    // Words and their dashes to the dashes' stop ("rit. - - -"), or dashes
    // of no words: an expression with a dashed line that plays nothing.
    bool AddDashedWords (const TXmlDashedWords& request);
    // A bracket: an expression of no text whose line runs from the start's
    // place to the stop's, with its hooks.
    bool AddBracket (const TXmlBracket& request);
    bool AddDynamic (const TXmlDynamic& request);
    // A dynamic whose name no mark has ("other-dynamics" words such as
    // "sempre p"): its words as an italic text at the mark's place.
    bool AddUnknownDynamic (const TXmlDynamic& request);
    bool AddPedal (const TXmlPedal& request);
    bool AddPedalSymbol (const TXmlPedalSymbol& request);
    bool AddOttava (const TXmlOctave& request);
    // Once a measure's notes are read: each text of the track-bar stands in
    // a voice of its staff that has a head at the text's clock, when its
    // own voice has none there (see the .cpp).
    static void SettleTextVoices (CTrkBar& trkBar);
    // The value a dynamic mark of an index (0-15) plays at when the file gives none.
    static int DefaultDynamicValue (int index);

    // Words as styled content: every line, and the music's signs in the music font.
    // Signs at signSize points (0: the text's size).
    static TextComposition::TContent WordsContent (const juce::String& text, const TFontInfo& font, int signSize = 0);
    // A dynamic's words with the words made of dynamic letters as the music font's letters.
    static juce::String DynamicLetters (const juce::String& words);
    // The music font's code for a character that is a music sign; 0 for others.
    static juce::juce_wchar MusicFontSign (juce::juce_wchar c);

private:
    // A text item just made becomes the composed styled text, placed by a
    // default-x in tenths when x is not 0; false when it cannot grow.
    bool AddStyledText (CTrkBar& trkBar, CBarItem& item, const TextComposition::TContent& content, std::int16_t vOffset, int x, CBar& bar);

    // A slot from a "default-x" in tenths (edge: the system's first measure
    // starts 60 tenths further left); false when the measure has no width
    // and the item has no other way to place it.
    bool SlotFromDefaultX (int x, bool edge, bool byPageUnits, CBar& bar, CTrkBar& trkBar, int& slot);
    // A new item of a type in the track-bar at a voice, clock and staff;
    // null when the track-bar has no room.
    CBarItem* NewItem (CTrkBar& trkBar, TItemType type, int voice, int clock, int staff);

    CMusicXmlImport& m_import;
};
