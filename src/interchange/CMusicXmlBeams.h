#pragma once

#include "interchange/CMusicXmlImport.h"

// The beams of a part as the MusicXML import reads them: each "beam"
// element of a note goes into its voice's pending beam (normal and grace
// notes apart, at most TXmlBeam::MAX_LINES lines), which is built as a beam
// item at its end note or, still open, at the barline, then rebuilt from its
// notes; grace beams are rebuilt by the layout once the grace notes stand at
// their main note. It works on the import's state and keeps nothing of its
// own.
class CMusicXmlBeams
{
public:
    explicit CMusicXmlBeams (CMusicXmlImport& import) : m_import (import) {}

    // One "beam" element of a note into its voice's pending beam.
    void ReadBeam (TXmlNote& note, const juce::XmlElement& element);
    // The beam that ends on the note just made; false when it could not be made.
    bool CompleteBeam (const TXmlNote& note);
    // The normal beams still open at the measure's end; false when one could not be made.
    bool FinishMeasureBeams();
    // A beam item of a pending beam's lines; false only when it could not be made.
    bool AddBeam (const TXmlBeam& beam);

private:
    // The pending beam of the note's voice and kind (grace or normal).
    TXmlBeam& VoiceBeam (const TXmlNote& note);

    CMusicXmlImport& m_import;
};
