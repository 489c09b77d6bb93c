#pragma once

#include <juce_core/juce_core.h>

class CMusicXmlExport;
struct CBarItem;

// Chord frames as "harmony": root and bass spelled as the frame spells
// them, the kind of the chord tables (or the kind and text the frame
// remembers from a file), and up to two degrees.
class CMusicXmlHarmonyWriter
{
public:
    explicit CMusicXmlHarmonyWriter (CMusicXmlExport& context);

    int WriteHarmony (juce::XmlElement& measure, CBarItem& frame);

private:
    CMusicXmlExport& m_context;
};
