#pragma once

#include <juce_core/juce_core.h>

class CMusicXmlExport;

// The document's frame before its parts: the work title, the identification
// (creators and rights from the title page, the encoding), the defaults
// (scaling, page layout and appearance in tenths, the fonts) and the part
// list, one score-part per track with its instrument and MIDI settings.
class CMusicXmlHeaderWriter
{
public:
    explicit CMusicXmlHeaderWriter (CMusicXmlExport& context);

    int WriteHeader (juce::XmlElement& root);
    void WriteAppearance (juce::XmlElement& defaults);
    int WritePartList (juce::XmlElement& root);

private:
    CMusicXmlExport& m_context;
};
