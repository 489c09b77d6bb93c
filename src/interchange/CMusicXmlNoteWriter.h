#pragma once

#include "notation/PitchParts.h"

#include <juce_core/juce_core.h>

class CMusicXmlExport;
struct CBarItem;

// The notes and rests of a voice as "note" elements, one per head of a
// chord: grace or cue, pitch (or a rest's display place), duration in
// clocks, tie, voice, type and dots, accidental, time modification, stem
// and staff, then the beams and the notations (tablature frets, tuplets,
// slurs, marks, glissandi, ties) and the lyrics in the schema's order.
// Beams are registered when the voice reaches them: the notes under each
// level, for "begin", "continue", "end" and hooks.
class CMusicXmlNoteWriter
{
public:
    explicit CMusicXmlNoteWriter (CMusicXmlExport& context);

    // The note type of a value index; "quarter" for one outside the table.
    static const char* NoteTypeName (int index);
    // The step, alteration and octave of a tablature pitch (MIDI).
    static TPitchParts SpellTablaturePitch (int pitch);

    int WriteNote (juce::XmlElement& measure, CBarItem& note);
    int WriteRest (juce::XmlElement& measure, CBarItem& rest);
    int RegisterBeam (CBarItem& beam);
    int WriteBeams (juce::XmlElement& noteElement, CBarItem& item);

private:
    CMusicXmlExport& m_context;
};
