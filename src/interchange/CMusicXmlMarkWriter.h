#pragma once

#include <juce_core/juce_core.h>

struct CBarItem;

// A note's marks in its notations: ornaments (trills, mordents, turns,
// accidental marks, tremolos) and articulations on the first head, the
// arpeggio on every head, each with its place and side.
class CMusicXmlMarkWriter
{
public:
    int WriteNoteMarks (juce::XmlElement& noteElement, CBarItem& note, int head);
    // mark: the TNoteMark of the note's mark table.
    int WriteOrnament (juce::XmlElement& noteElement, const void* mark);
    int WriteArticulation (juce::XmlElement& noteElement, const void* mark);
};
