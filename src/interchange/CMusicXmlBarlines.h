#pragma once

// The MusicXML import's reader of barlines and the jumps around them: the
// barline types and repeats of a measure's sides, endings, segno and coda
// signs, and the jumps a "sound" names (D.S., D.C., To Coda, Fine), as bar
// settings and navigation markers of the current measure. The part's
// ending being read lives in its record (TXmlPart).

#include "interchange/CMusicXmlImport.h"

class CMusicXmlBarlines
{
public:
    explicit CMusicXmlBarlines (CMusicXmlImport& import) : m_import (import) {}

    // A "barline" of the current measure; a result code.
    int ReadBarline (const juce::XmlElement& element);
    // A segno or coda sign of the current measure; clock: where a direction
    // writes it (clocks from the measure's start, 480 a quarter), 0 at the
    // measure's start or on a barline.
    int AddSegno (const juce::XmlElement& element, int clock = 0);
    int AddCoda (const juce::XmlElement& element, int clock = 0);
    // The jump a "sound" asks for (D.S., D.C., To Coda, Fine, or a segno or
    // coda target without its sign) into the current measure, its text from
    // the words and signs of the direction; true when it made one. A segno
    // or coda target stands at the direction's clock.
    bool ReadSoundJump (const juce::XmlElement& sound, const juce::XmlElement* direction, int clock = 0);
    // Words with their music-font segno and coda as the jump mark's signs ("#1", "#2").
    static juce::String WithSigns (const juce::String& words);

private:
    // The ending that the part's ending start began, closed at this measure.
    void AddEnding (const juce::XmlElement& element, CBar& bar);
    // A navigation marker of a kind into the current measure, with its text.
    // font: the instruction's text font (null keeps the mark's own). A segno
    // or coda written after the measure's start is noted with its clock.
    int AddTextJumper (const juce::XmlElement& element, int kind, const juce::String& text = {}, const TFontInfo* font = nullptr, int clock = 0);

    CMusicXmlImport& m_import;
};
