#pragma once

#include "interchange/CMusicXmlImport.h"

#include <vector>

struct CBar;

// The tuplets of a part as the MusicXML import reads them: a "tuplet" start
// opens one in the part record with its bracket and the numbers it shows,
// its stop closes it, and it is built over the notes and rests of its voice
// once the note it stops on is made (a tuplet inside another once the outer
// one is complete). A note inside nested tuplets takes the product of their
// ratios for its time. It works on the import's state and keeps nothing of
// its own.
class CMusicXmlTuplets
{
public:
    // The most notes and rests one tuplet collects.
    static constexpr int MAX_TUPLET_MEMBERS = 128;

    explicit CMusicXmlTuplets (CMusicXmlImport& import) : m_import (import) {}

    // A "tuplet" element of a note.
    void ReadTuplet (TXmlNote& note, const juce::XmlElement& element);
    // The tuplets of the note's voice and measure that are open at the
    // note, outermost first.
    std::vector<TXmlTuplet*> OpenTupletsAt (const TXmlNote& note);
    // A note inside nested tuplets: the tuplets that start on it get their
    // own numbers, and its time is the product of the ratios, answered in
    // actual and normal (the note's own ratio otherwise). Once the tuplets
    // are built its record keeps the innermost ratio, which the clock
    // computation scales by the outer one.
    void NestedTupletRatio (TXmlNote& note, int& actual, int& normal);
    // The tuplets of the note's voice that are complete once the note just
    // made stands, built and taken off the part's list.
    void CompleteTuplets (const TXmlNote& note);
    // A tuplet item from its request; false only when the item could not be made.
    bool AddTuplet (const TXmlTuplet& request);

private:
    // The bar a tuplet ends in (never before its start); null outside the score.
    CBar* EndBar (const TXmlTuplet& tuplet) const;

    CMusicXmlImport& m_import;
};
