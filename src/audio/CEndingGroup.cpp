#include "audio/CEndingGroup.h"

#include "model/items/CBarItem.h"
#include "model/items/ItemFieldOffsets.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"

#include <algorithm>

namespace
{
    constexpr int MAX_PASSES = 8;

    // The first live ending of a bar, read into a record; null item when none.
    CEndingGroup::TEnding EndingAt (CScore& score, int bar)
    {
        CEndingGroup::TEnding ending;
        CBar* measure = score.GetBar (bar);
        if (measure == nullptr)
            return ending;
        ending.item = measure->FindEnding();
        if (ending.item == nullptr)
            return ending;
        ending.bar = bar;
        ending.span = std::max<int> (1, ending.item->GetRecordInt16 (JumperField::TARGET_BAR));
        ending.mask = ending.item->GetRecordByte (JumperField::NUM_PASSES);
        return ending;
    }
}

// Groups are chained from the score's start, since only that says where a
// group begins; an ending that lists a pass the group already has begins a
// new one.
CEndingGroup CEndingGroup::Covering (CScore& score, int bar)
{
    const int numBars = score.GetNumBars();
    for (int b = 0; b < numBars && b <= bar;)
    {
        TEnding ending = EndingAt (score, b);
        if (ending.item == nullptr)
        {
            ++b;
            continue;
        }
        CEndingGroup group;
        int passes = 0;
        int next = b;
        while (ending.item != nullptr && (group.m_endings.empty() || (passes & ending.mask) == 0))
        {
            passes |= ending.mask;
            group.m_endings.push_back (ending);
            next = ending.bar + ending.span;
            ending = next < numBars ? EndingAt (score, next) : TEnding {};
        }
        if (bar < next)
            return group;
        b = next;
    }
    return {};
}

// Only the first ending counts passes: the later ones are reached by this
// choice or by playing on from the ending before them.
int CEndingGroup::Enter (CScore& score, int bar)
{
    if (m_endings.empty() || bar != m_endings.front().bar)
        return bar;
    CBarItem& counter = *m_endings.front().item;
    const bool anyMask = std::any_of (m_endings.begin(), m_endings.end(), [] (const TEnding& e) { return e.mask != 0; });
    if (! anyMask)
    {
        counter.SetRecordByte (JumperField::PASS_COUNT, 0);
        return bar;
    }
    const int pass = counter.GetRecordByte (JumperField::PASS_COUNT);
    const TEnding& chosen = m_endings[static_cast<size_t> (ChooseFor (pass))];
    const bool again = HasPassAfter (pass);
    // The last pass leaves the count at 0, so that a D.C. or D.S. that comes
    // back plays the section with its repeats as the first time.
    counter.SetRecordByte (JumperField::PASS_COUNT, again ? pass + 1 : 0);
    ArmRepeat (score, chosen, again);
    return chosen.bar;
}

// The passes before the ending that holds the bar count as played.
void CEndingGroup::StartIn (CScore& score, int bar)
{
    for (const TEnding& ending : m_endings)
    {
        if (bar < ending.bar || bar >= ending.bar + ending.span)
            continue;
        int pass = 0;
        while (pass < MAX_PASSES && (ending.mask & (1 << pass)) == 0)
            ++pass;
        const bool again = pass < MAX_PASSES && HasPassAfter (pass);
        m_endings.front().item->SetRecordByte (JumperField::PASS_COUNT, again ? pass + 1 : 0);
        ArmRepeat (score, ending, again);
        return;
    }
}

// See the header.
int CEndingGroup::ChooseFor (int pass) const
{
    for (size_t i = 0; pass < MAX_PASSES && i < m_endings.size(); ++i)
        if ((m_endings[i].mask & (1 << pass)) != 0)
            return static_cast<int> (i);
    return static_cast<int> (m_endings.size()) - 1;
}

// See the header.
bool CEndingGroup::HasPassAfter (int pass) const
{
    int later = 0;
    for (const TEnding& ending : m_endings)
        later |= ending.mask;
    return pass + 1 < MAX_PASSES && (later >> (pass + 1)) != 0;
}

// The counter goes one below the stored passes to go back once, or to them
// to pass; the repeat sets its counter back to 0 itself when it is passed.
void CEndingGroup::ArmRepeat (CScore& score, const TEnding& ending, bool goBack) const
{
    CBar* last = score.GetBar (ending.bar + ending.span - 1);
    CBarItem* repeat = last != nullptr ? last->FindRepeat() : nullptr;
    if (repeat == nullptr)
        return;
    const int passes = repeat->GetRecordByte (JumperField::NUM_PASSES);
    repeat->SetRecordByte (JumperField::PASS_COUNT, goBack ? std::max (0, passes - 1) : passes);
}
