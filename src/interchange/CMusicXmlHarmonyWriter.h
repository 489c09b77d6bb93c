#pragma once

#include <juce_core/juce_core.h>

#include <vector>

class CMusicXmlExport;
struct CBarItem;
struct CGuitarFrame;

// Chord frames as "harmony": root and bass spelled as the frame spells
// them, the kind of the chord tables (or the kind and text the frame
// remembers from a file), and its degrees: those of its chord type, or
// those its name shows after the kind when a file gave it degrees no chord
// type holds.
class CMusicXmlHarmonyWriter
{
public:
    explicit CMusicXmlHarmonyWriter (CMusicXmlExport& context);

    int WriteHarmony (juce::XmlElement& measure, CBarItem& frame);

    // A degree as MusicXML writes it.
    struct TDegree
    {
        int value = 0;
        int alter = 0;
        juce::String type;   // "add", "alter" or "subtract"
    };
    // The degrees a frame's own name shows after its kind ("C7 #11b13",
    // "D7 omit5"), as the import writes the degrees no chord type holds;
    // empty when the name shows none or is not of that form.
    static std::vector<TDegree> ShownDegrees (const CGuitarFrame& frame);

private:
    CMusicXmlExport& m_context;
};
