#pragma once

#include <juce_core/juce_core.h>

class CMusicXmlExport;
struct CBarItem;

// The barlines of a measure and what stands at them: bar styles, forward
// and backward repeats, endings with their passes, segno and coda signs,
// and the jumps (D.S., D.C., To Coda, Fine) as directions with their sound.
// A side's barline is made on first need and put in the schema's place once
// the measure is complete (OrderBarlines).
class CMusicXmlBarlineWriter
{
public:
    explicit CMusicXmlBarlineWriter (CMusicXmlExport& context);

    int WriteMeasureStart (juce::XmlElement& measure);
    // The right barline's style from the bar's end code (endCode, the
    // final double bar already applied), else from the next bar's start.
    void WriteEndBarStyle (juce::XmlElement& measure, int endCode, bool lastBar);
    int WriteEnding (juce::XmlElement& measure, bool start);
    int WriteRepeatBarline (juce::XmlElement& measure, bool left);
    int WriteCodaSegno (juce::XmlElement& measure, CBarItem& jumper);
    // The measure's D.S., D.C., To Coda and Fine marks as directions whose
    // sound names the jump, their text as words and signs.
    int WriteJumpDirections (juce::XmlElement& measure);
    void OrderBarlines (juce::XmlElement& measure);

private:
    juce::XmlElement& GetBarline (juce::XmlElement& measure, bool left);
    void SetBarStyle (juce::XmlElement& measure, int code, bool repeat);

    CMusicXmlExport& m_context;
};
