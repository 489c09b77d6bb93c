#include "interchange/CMusicXmlTupletWriter.h"

#include "interchange/CMusicXmlExport.h"
#include "items/CTieType.h"
#include "items/CTuplet.h"
#include "model/items/CTrkBar.h"
#include "model/items/CTrkBarSearch.h"
#include "model/items/ItemTypes.h"
#include "notation/CBeam.h"
#include "notation/CRawNote.h"

#include <algorithm>
#include <numeric>
#include <vector>

// A writer of tuplets for the context.
CMusicXmlTupletWriter::CMusicXmlTupletWriter (CMusicXmlExport& context)
    : m_context (context)
{
}

// Registers a tuplet over the notes or rests of its staff and voice; one
// over a single note (a tremolo under a tuplet) when it ends in its measure.
void CMusicXmlTupletWriter::RegisterTuplet (CBarItem& tuplet)
{
    m_context.m_pTrkBar->LinkChain();
    std::vector<CBarItem*> members;
    CTrkBarSearch (*m_context.m_pTrkBar).CollectHeadsInRange (tuplet, members);
    if (members.empty() || (members.size() < 2 && tuplet.GetBarSpan() != 0))
        return;
    TXmlTupletEntry entry;
    entry.tuplet = &tuplet;
    entry.first = members.front();
    entry.last = members.back();
    // A beam that shows the same group's number made an entry already: the
    // tuplet, which knows its bracket and side, takes its place, so that the
    // group is written once.
    for (TXmlTupletEntry& pending : m_context.m_tuplets)
        if (pending.tuplet == nullptr && pending.first == entry.first && pending.last == entry.last)
        {
            entry.number = pending.number;
            pending = entry;
            return;
        }
    entry.number = m_context.NextSpannerNumber (false);
    m_context.m_tuplets.push_back (entry);
}

// Stores an entry at an index of the pending tuplets (appends past the end).
void CMusicXmlTupletWriter::SetTupletEntry (int index, const TXmlTupletEntry& entry)
{
    if (index < 0)
        return;
    if (index >= static_cast<int> (m_context.m_tuplets.size()))
        m_context.m_tuplets.push_back (entry);
    else
        m_context.m_tuplets[static_cast<std::size_t> (index)] = entry;
}

// Removes and answers the tuplet entry at an index; an empty one outside the list.
TXmlTupletEntry CMusicXmlTupletWriter::TakeTupletEntry (int index)
{
    if (index < 0 || index >= static_cast<int> (m_context.m_tuplets.size()))
        return {};
    const TXmlTupletEntry entry = m_context.m_tuplets[static_cast<std::size_t> (index)];
    m_context.m_tuplets.erase (m_context.m_tuplets.begin() + index);
    return entry;
}

// A tuplet's start or stop under the entry's own number.
int CMusicXmlTupletWriter::WriteTuplet (juce::XmlElement& noteElement, int index, bool start)
{
    if (index < 0 || index >= static_cast<int> (m_context.m_tuplets.size()))
        return 0;
    TXmlTupletEntry entry = m_context.m_tuplets[static_cast<std::size_t> (index)];
    auto* tuplet = GetOrCreateChild (noteElement, "notations")->createNewChildElement ("tuplet");
    tuplet->setAttribute ("number", std::max (1, entry.number));
    if (! start)
    {
        entry.stopped = true;
        SetTupletEntry (index, entry);
        tuplet->setAttribute ("type", "stop");
        return 0;
    }
    tuplet->setAttribute ("type", "start");
    if (entry.tuplet != nullptr)
    {
        const auto& record = static_cast<const CTuplet&> (*entry.tuplet);
        // "3:2" is the number shown for both counts; the note types are
        // never shown. A curve is a bracket of its own shape.
        if ((record.m_tupletFlags & CTuplet::SHOW_SECOND) != 0)
            tuplet->setAttribute ("show-number", "both");
        tuplet->setAttribute ("bracket", (record.m_tupletFlags & (CTuplet::HAS_BRACKET | CTuplet::HAS_SLUR)) != 0 ? "yes" : "no");
        if ((record.m_tupletFlags & CTuplet::HAS_SLUR) != 0)
            tuplet->setAttribute ("line-shape", "curved");
        tuplet->setAttribute ("placement", (record.m_spanFlags & CTieType::ABOVE) != 0 ? "above" : "below");
        // A tuplet inside another shows numbers that are not its notes'
        // ratio: they are written out.
        int actual = 0;
        int normal = 0;
        if (entry.first != nullptr && record.m_tupletTop != 0)
            TimeRatio (*entry.first, actual, normal);
        if (actual != 0 && (actual != record.m_tupletTop || normal != record.m_tupletBot))
        {
            AddTextChild (*tuplet->createNewChildElement ("tuplet-actual"), "tuplet-number", juce::String (record.m_tupletTop));
            AddTextChild (*tuplet->createNewChildElement ("tuplet-normal"), "tuplet-number",
                          juce::String (std::max (1, static_cast<int> (record.m_tupletBot))));
        }
    }
    else if (entry.beam != nullptr)
    {
        const auto& beam = static_cast<const CBeam&> (*entry.beam);
        tuplet->setAttribute ("bracket", "no");
        if (beam.HasStaffFlag (CBeam::HIDE_TUPLET))
            tuplet->setAttribute ("show-number", "none");
        // The level that shows the number decides the side.
        bool up = false;
        for (int i = 0; i < beam.GetLevelCount(); ++i)
            if (beam.GetLevel (i)->m_tuplet != 0)
            {
                up = beam.GetLevel (i)->Has (TBeamLevel::RIGHT_UP);
                break;
            }
        tuplet->setAttribute ("placement", up ? "above" : "below");
    }
    return 0;
}

// The tuplet starts and stops at a note: the starts widest first, the stops
// narrowest first, so that a tuplet inside another opens after it and
// closes before it.
void CMusicXmlTupletWriter::WriteTupletEnds (juce::XmlElement& noteElement, CBarItem& item)
{
    const auto span = [this] (int j) {
        const TXmlTupletEntry& entry = m_context.m_tuplets[static_cast<std::size_t> (j)];
        return entry.last->m_slot - entry.first->m_slot;
    };
    std::vector<int> starts;
    std::vector<int> stops;
    for (int j = 0; j < static_cast<int> (m_context.m_tuplets.size()); ++j)
    {
        const TXmlTupletEntry& entry = m_context.m_tuplets[static_cast<std::size_t> (j)];
        if (entry.first == &item)
            starts.push_back (j);
        // A tuplet over one note starts and stops at it.
        if (entry.last == &item)
            stops.push_back (j);
    }
    std::stable_sort (starts.begin(), starts.end(), [&span] (int a, int b) { return span (a) > span (b); });
    std::stable_sort (stops.begin(), stops.end(), [&span] (int a, int b) { return span (a) < span (b); });
    for (const int j : starts)
        WriteTuplet (noteElement, j, true);
    for (const int j : stops)
        WriteTuplet (noteElement, j, false);
}

// The tuplets of a note or rest that lie around its innermost one: their
// numbers multiplied (1:1 when there are none). The record keeps the
// innermost ratio only; the clocks scale it by these.
void CMusicXmlTupletWriter::OuterTupletRatio (CBarItem& head, int& actual, int& normal) const
{
    actual = 1;
    normal = 1;
    if (head.IsGrace())
        return;
    const CTuplet* innermost = nullptr;
    std::vector<const CTuplet*> around;
    CBarItem* cursor = nullptr;
    while (m_context.m_pTrkBar->GetNextItemOfType (cursor, TUPLET_OBJ, head.GetItemSV()))
    {
        const auto& tuplet = static_cast<const CTuplet&> (*cursor);
        if (tuplet.IsMarkedDeleted() || tuplet.m_tupletTop == 0
            || ! tuplet.IsMember (head, tuplet.m_endSlot, tuplet.GroupsGraceNotes (*m_context.m_pTrkBar, tuplet.m_endSlot)))
            continue;
        around.push_back (&tuplet);
        if (innermost == nullptr || tuplet.m_endSlot - tuplet.m_slot < innermost->m_endSlot - innermost->m_slot)
            innermost = &tuplet;
    }
    long long top = 1;
    long long bottom = 1;
    for (const CTuplet* tuplet : around)
        if (tuplet != innermost)
        {
            top *= tuplet->m_tupletTop;
            bottom *= std::max (1, static_cast<int> (tuplet->m_tupletBot));
        }
    const long long common = std::gcd (top, bottom);
    actual = static_cast<int> (top / common);
    normal = static_cast<int> (bottom / common);
}

// Whether a tuplet item of the heads' staff and voice holds both heads but
// is not the group from the one to the other.
bool CMusicXmlTupletWriter::HasTupletItemOver (CBarItem& first, CBarItem& last) const
{
    CBarItem* cursor = nullptr;
    while (m_context.m_pTrkBar->GetNextItemOfType (cursor, TUPLET_OBJ, first.GetItemSV()))
    {
        const auto& tuplet = static_cast<const CTuplet&> (*cursor);
        const bool grace = tuplet.GroupsGraceNotes (*m_context.m_pTrkBar, tuplet.m_endSlot);
        if (! tuplet.IsMarkedDeleted() && tuplet.IsMember (first, tuplet.m_endSlot, grace) && tuplet.IsMember (last, tuplet.m_endSlot, grace)
            && (tuplet.m_slot != first.m_slot || tuplet.m_endSlot != last.m_slot))
            return true;
    }
    return false;
}

// The factor the tuplets around a head's innermost one put on its length.
double CMusicXmlTupletWriter::OuterTupletScale (CBarItem& head) const
{
    int actual = 1;
    int normal = 1;
    OuterTupletRatio (head, actual, normal);
    return static_cast<double> (normal) / actual;
}

// The ratio a note or rest is played in: its own (its innermost tuplet's)
// times those of the tuplets around that one.
void CMusicXmlTupletWriter::TimeRatio (CBarItem& head, int& actual, int& normal) const
{
    const auto& rhythm = static_cast<const CRawHead&> (head);
    OuterTupletRatio (head, actual, normal);
    long long top = static_cast<long long> (actual) * std::max (1, static_cast<int> (rhythm.m_tupletTop));
    long long bottom = static_cast<long long> (normal) * std::max (1, static_cast<int> (rhythm.m_tupletBot));
    // An outer ratio is reduced with the note's; a plain one stays as written (6:4 is not 3:2 to a reader).
    if (actual != 1 || normal != 1)
    {
        const long long common = std::gcd (top, bottom);
        top /= common;
        bottom /= common;
    }
    actual = static_cast<int> (top);
    normal = static_cast<int> (bottom);
}
