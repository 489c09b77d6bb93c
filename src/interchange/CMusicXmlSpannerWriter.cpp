#include "interchange/CMusicXmlSpannerWriter.h"

#include "interchange/CMusicXmlExport.h"
#include "items/CTieType.h"
#include "model/items/CTrkBar.h"
#include "model/items/CTrkBarSearch.h"
#include "model/items/ItemTypes.h"
#include "notation/CRawNote.h"

#include <algorithm>

namespace
{
    // Whether a tie belongs to a head: its pitch and one of its positions.
    bool TieMatchesHead (const CTieType& tie, const THeadPart& head)
    {
        return (tie.m_pitchByte >> 1) == head.m_pitch && (tie.m_startSPos == head.m_sPos || tie.m_endSPos == head.m_sPos);
    }
}

// A writer of ties, slurs and glissandi for the context.
CMusicXmlSpannerWriter::CMusicXmlSpannerWriter (CMusicXmlExport& context)
    : m_context (context)
{
}

// Registers a tie with its start and end notes.
void CMusicXmlSpannerWriter::RegisterTie (CBarItem& tie)
{
    m_context.m_ties.push_back (MakeSpannerEntry (tie));
}

// Registers a slur with its start and end notes and its own number.
void CMusicXmlSpannerWriter::RegisterSlur (CBarItem& slur)
{
    TXmlSpannerEntry entry = MakeSpannerEntry (slur);
    entry.number = m_context.NextSpannerNumber (true);
    m_context.m_slurs.push_back (entry);
}

// Registers, before the measure's voices are written, the slurs of the
// measure whose end note is written before the slur's own staff and voice
// come (a slur from a second voice to a first): their stop comes first in
// the document.
void CMusicXmlSpannerWriter::RegisterSlursEndingInEarlierVoices()
{
    const auto order = [] (const CBarItem& item) { return item.GetStaff() * 8 + (item.GetVoice() & 7); };
    CBarItem* cursor = nullptr;
    while (m_context.m_pTrkBar->GetNextItemOfType (cursor, SLUR_OBJ, { -1, -1 }))
    {
        const TXmlSpannerEntry entry = MakeSpannerEntry (*cursor);
        if (entry.endNote == nullptr || order (*entry.endNote) >= order (*cursor))
            continue;
        CBarItem* head = nullptr;
        bool inMeasure = false;
        while (! inMeasure && m_context.m_pTrkBar->GetNextHead (head, { -1, -1 }))
            inMeasure = head == entry.endNote;
        if (inMeasure)
        {
            RegisterSlur (*cursor);
            m_context.m_slurs.back().startsLater = true;
        }
    }
}

// Removes and answers a tie or slur entry; an empty one outside the list.
TXmlSpannerEntry CMusicXmlSpannerWriter::TakeSpannerEntry (std::vector<TXmlSpannerEntry>& list, int index)
{
    if (index < 0 || index >= static_cast<int> (list.size()))
        return {};
    const TXmlSpannerEntry entry = list[static_cast<std::size_t> (index)];
    list.erase (list.begin() + index);
    return entry;
}

// The "tied" starts and the stop of a head.
int CMusicXmlSpannerWriter::WriteTied (juce::XmlElement& noteElement, CBarItem& item, int h)
{
    auto& note = static_cast<CRawNote&> (item);
    const THeadPart* head = note.GetPart (h);
    if (head == nullptr)
        return 0;
    if ((head->m_links & THeadPart::TIE_OUT) != 0)
        for (const TXmlSpannerEntry& entry : m_context.m_ties)
        {
            const auto& tie = static_cast<const CTieType&> (*entry.item);
            if (entry.startNote != &item || ! TieMatchesHead (tie, *head))
                continue;
            auto* tied = GetOrCreateChild (noteElement, "notations")->createNewChildElement ("tied");
            tied->setAttribute ("type", "start");
            tied->setAttribute ("orientation", (tie.m_spanFlags & CTieType::ABOVE) != 0 ? "over" : "under");
        }
    if (note.HasTieIn())
        for (int i = 0; i < static_cast<int> (m_context.m_ties.size()); ++i)
        {
            const TXmlSpannerEntry& entry = m_context.m_ties[static_cast<std::size_t> (i)];
            if (entry.endNote != &item || ! TieMatchesHead (static_cast<const CTieType&> (*entry.item), *head))
                continue;
            GetOrCreateChild (noteElement, "notations")->createNewChildElement ("tied")->setAttribute ("type", "stop");
            TakeSpannerEntry (m_context.m_ties, i);
            break;
        }
    return 0;
}

// Slur starts (every slur from this note) and the first slur ending here.
int CMusicXmlSpannerWriter::WriteSlurs (juce::XmlElement& noteElement, CBarItem& item)
{
    const auto& note = static_cast<const CRawNote&> (item);
    if (note.HasLink (CRawNote::SLUR_OUT))
        for (int i = 0; i < static_cast<int> (m_context.m_slurs.size()); ++i)
        {
            const TXmlSpannerEntry entry = m_context.m_slurs[static_cast<std::size_t> (i)];
            if (entry.startNote != &item)
                continue;
            auto* slur = GetOrCreateChild (noteElement, "notations")->createNewChildElement ("slur");
            slur->setAttribute ("number", std::max (1, entry.number));
            slur->setAttribute ("type", "start");
            slur->setAttribute ("placement",
                                (static_cast<const CTieType&> (*entry.item).m_spanFlags & CTieType::ABOVE) != 0 ? "above" : "below");
            // A slur whose stop an earlier voice wrote is complete now.
            if (entry.stopWritten)
                TakeSpannerEntry (m_context.m_slurs, i--);
        }
    if (note.HasLink (CRawNote::SLUR_IN))
        for (int i = 0; i < static_cast<int> (m_context.m_slurs.size()); ++i)
        {
            TXmlSpannerEntry& entry = m_context.m_slurs[static_cast<std::size_t> (i)];
            if (entry.endNote != &item || entry.stopWritten)
                continue;
            auto* slur = GetOrCreateChild (noteElement, "notations")->createNewChildElement ("slur");
            slur->setAttribute ("number", std::max (1, entry.number));
            slur->setAttribute ("type", "stop");
            // The start note is written later (a later voice): the entry
            // waits for it.
            if (entry.startsLater)
                entry.stopWritten = true;
            else
                TakeSpannerEntry (m_context.m_slurs, i);
            break;
        }
    return 0;
}

// A glissando's start or stop in a note's notations.
int CMusicXmlSpannerWriter::WriteGlissando (juce::XmlElement& noteElement, int number, bool start)
{
    auto* glissando = GetOrCreateChild (noteElement, "notations")->createNewChildElement ("glissando");
    glissando->setAttribute ("line-type", "wavy");
    glissando->setAttribute ("number", std::clamp (number, 1, 6));
    glissando->setAttribute ("type", start ? "start" : "stop");
    return 0;
}

// An entry of a spanning item with the notes it starts and ends at.
TXmlSpannerEntry CMusicXmlSpannerWriter::MakeSpannerEntry (CBarItem& item) const
{
    m_context.m_pTrkBar->LinkChain();
    CTrkBarSearch search (*m_context.m_pTrkBar);
    TXmlSpannerEntry entry;
    entry.item = &item;
    entry.startNote = search.FindStartNote (item);
    entry.endNote = search.FindEndNote (item);
    return entry;
}
