#pragma once

#include <juce_core/juce_core.h>

class CMusicXmlExport;

// A part of the document, one measure per bar: its number and width, the
// print layout of a bar that starts a system (new page or system, margins,
// staff distances, measure numbering), the attributes where they change
// (divisions 480, key, time, staves, clefs, staff details and tunings), and
// in order the barlines, the tempo marks, the voices and the jumps.
class CMusicXmlMeasureWriter
{
public:
    explicit CMusicXmlMeasureWriter (CMusicXmlExport& context);

    int WritePart (juce::XmlElement& root);
    int WriteMeasure (juce::XmlElement& part);
    int WriteAttributes (juce::XmlElement& measure);

private:
    void WritePrint (juce::XmlElement& measure);

    CMusicXmlExport& m_context;
};
