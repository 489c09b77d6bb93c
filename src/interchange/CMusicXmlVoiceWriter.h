#pragma once

#include <juce_core/juce_core.h>

class CMusicXmlExport;

// The content of a measure, staff by staff and voice by voice, each voice
// from the measure's start ("backup" between them): every item of the
// voice handed to the writer of its family in the track-bar's order, the
// hairpin and pedal points and the octave-shift stops the voice passes,
// and a whole-measure rest for a staff with no notes or rests.
class CMusicXmlVoiceWriter
{
public:
    explicit CMusicXmlVoiceWriter (CMusicXmlExport& context);

    int WriteVoices (juce::XmlElement& measure);

private:
    CMusicXmlExport& m_context;
};
