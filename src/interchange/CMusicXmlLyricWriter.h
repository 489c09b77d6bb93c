#pragma once

#include <juce_core/juce_core.h>

class CMusicXmlExport;
struct CBarItem;

// The lyrics of a note or rest: per verse the syllable standing at it (its
// syllabic from the dashes before and after, an extender's start), or the
// stop of an extender that runs to it.
class CMusicXmlLyricWriter
{
public:
    explicit CMusicXmlLyricWriter (CMusicXmlExport& context);

    void WriteLyrics (juce::XmlElement& noteElement, CBarItem& note, bool syllablesOnly = false);
    int WriteLyric (juce::XmlElement& noteElement, CBarItem& lyric, bool extendOnly);

private:
    CMusicXmlExport& m_context;
};
