#pragma once

#include <juce_core/juce_core.h>

class CMusicXmlExport;
struct CBarItem;
struct TXmlTupletEntry;

// Tuplets: the groups of tuplet items (and of beams that show a tuplet
// number) kept in the context until their stop note, their starts and
// stops in a note's notations under a number of their own, and the time
// ratios of nested tuplets, which the record keeps only for the innermost.
class CMusicXmlTupletWriter
{
public:
    explicit CMusicXmlTupletWriter (CMusicXmlExport& context);

    void RegisterTuplet (CBarItem& tuplet);
    void SetTupletEntry (int index, const TXmlTupletEntry& entry);
    TXmlTupletEntry TakeTupletEntry (int index);
    int WriteTuplet (juce::XmlElement& noteElement, int index, bool start);
    void WriteTupletEnds (juce::XmlElement& noteElement, CBarItem& item);
    void OuterTupletRatio (CBarItem& head, int& actual, int& normal) const;
    bool HasTupletItemOver (CBarItem& first, CBarItem& last) const;
    double OuterTupletScale (CBarItem& head) const;
    void TimeRatio (CBarItem& head, int& actual, int& normal) const;

private:
    CMusicXmlExport& m_context;
};
