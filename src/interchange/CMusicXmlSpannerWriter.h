#pragma once

#include <juce_core/juce_core.h>

#include <vector>

class CMusicXmlExport;
struct CBarItem;
struct TXmlSpannerEntry;

// Ties, slurs and glissandi in a note's notations. Ties and slurs are kept
// in the context with their start and end notes from the moment the voice
// reaches them (or, for a slur ending in an earlier voice, from the
// measure's start) until both ends are written; a slur carries a number of
// its own (1-6).
class CMusicXmlSpannerWriter
{
public:
    explicit CMusicXmlSpannerWriter (CMusicXmlExport& context);

    void RegisterTie (CBarItem& tie);
    void RegisterSlur (CBarItem& slur);
    void RegisterSlursEndingInEarlierVoices();
    static TXmlSpannerEntry TakeSpannerEntry (std::vector<TXmlSpannerEntry>& list, int index);
    int WriteTied (juce::XmlElement& noteElement, CBarItem& note, int head);
    int WriteSlurs (juce::XmlElement& noteElement, CBarItem& note);
    static int WriteGlissando (juce::XmlElement& noteElement, int number, bool start);

private:
    TXmlSpannerEntry MakeSpannerEntry (CBarItem& item) const;

    CMusicXmlExport& m_context;
};
