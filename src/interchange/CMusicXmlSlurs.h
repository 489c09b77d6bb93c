#pragma once

#include "interchange/CMusicXmlImport.h"

// The lines a MusicXML note's notations draw to another note, as the import
// reads them: slurs (a start opens one in the part record, its stop
// completes it, and the measure's completed slurs are built at its end; a
// stop read before its start in another voice waits for that start until
// the measure ends), glissandi (built once their end note is made) and
// slides (flags on the heads). It works on the import's state and keeps
// nothing of its own.
class CMusicXmlSlurs
{
public:
    explicit CMusicXmlSlurs (CMusicXmlImport& import) : m_import (import) {}

    // A "slur" element of a note.
    void ReadSlur (TXmlNote& note, const juce::XmlElement& element);
    // A "glissando" element of a note.
    void ReadGlissando (TXmlNote& note, const juce::XmlElement& element);
    // A "slide" element of a note.
    void ReadSlide (TXmlNote& note, const juce::XmlElement& element);
    // The glissando or slide that ends on the note just made; false when it could not be made.
    bool CompleteGlissando (const TXmlNote& note);
    // The slurs completed in the measure; false when one could not be made.
    bool FinishMeasureSlurs();
    // A slur item from its request; false only when the item could not be made.
    bool AddSlur (const TXmlSlur& request);
    // A glissando item from its request; false only when the item could not be made.
    bool AddGlissando (const TXmlGliss& request);

private:
    // A glissando's or slide's start or stop.
    void ReadLine (TXmlNote& note, const juce::XmlElement& element, bool slide);
    // The slur's end set to a note at a clock.
    static void EndAtNote (TXmlSlur& slur, const TXmlNote& note, int clock);

    CMusicXmlImport& m_import;
};
