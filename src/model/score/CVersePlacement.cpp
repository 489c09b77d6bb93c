#include "model/score/CVersePlacement.h"

#include "model/items/CBarItem.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/items/CurrentChain.h"
#include "model/items/ItemTypes.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
    // A measured box and the staff row of its item.
    struct TRowBox
    {
        juce::Rectangle<int> box;
        int row;
    };
}

// Notes, rests and what is drawn on them or between them, and the marks
// placed under a staff: dynamics, hairpins, expressions and their lines,
// pedal marks and words; the verse itself is not.
bool CVersePlacement::IsMarkBelow (const CBarItem& item)
{
    switch (item.m_type)
    {
        case NOTE_OBJ:
        case RAWNOTE_OBJ:
        case REST_OBJ:
        case BEAM_OBJ:
        case SLUR_OBJ:
        case TIE_OBJ:
        case TUPLET_OBJ:
        case DYNAMIC_OBJ:
        case HAIRPIN_OBJ:
        case EXPRESSION_OBJ:
        case SYMBOL_OBJ:
        case GLISSANDO_OBJ:
        case OTTAVA_OBJ:
        case PEDAL_OBJ:
        case TEXT_OBJ:
            return true;
        default:
            return false;
    }
}

// The syllables below the staff measured at their stored rows, the marks
// beside them; the drop is the most any syllable must go down to stand the
// clearance under a mark that reaches below the staff above it.
int CVersePlacement::Place (int index)
{
    CLine& l = m_line;
    CStaff* s = l.GetStaff (index);
    CScore* score = l.m_pScore;
    if (s == nullptr || score == nullptr)
        return 0;
    s->m_verseDrop = 0;
    if (! l.IsStaffShown (index))
        return 0;
    std::vector<TRowBox> syllables;
    std::vector<TRowBox> marks;
    const int end = std::min (l.m_firstBar + l.m_numBars, score->GetNumBars());
    for (int b = std::max (0, l.m_firstBar); b < end; ++b)
    {
        CTrkBar* trkBar = score->GetTrkBar (index, b);
        if (trkBar == nullptr || trkBar->GetItems() == nullptr)
            continue;
        trkBar->LinkChain();
        for (CBarItem* item : trkBar->GetItems()->GetLiveRecords())
        {
            if (item->IsMarkedDeleted() || ! item->IsVisible())
                continue;
            const bool syllable = item->m_type == LYRIC_OBJ;
            if (! syllable && ! IsMarkBelow (*item))
                continue;
            juce::Rectangle<int> box;
            item->GetBounds (box);
            // A level line has no height of its own but still covers what
            // it runs over.
            if (box.getWidth() <= 0 && box.getHeight() <= 0)
                continue;
            box.setSize (std::max (1, box.getWidth()), std::max (1, box.getHeight()));
            const int row = item->GetStaff();
            // Only the ink that reaches under the staff's bottom line counts:
            // a verse above the staff, or the notes within it, are not moved.
            if (box.getBottom() <= s->GetBottomLineY (row))
                continue;
            (syllable ? syllables : marks).push_back ({ box, row });
        }
    }
    l.LinkChain();
    const int clearance = static_cast<int> (s->Scale (static_cast<float> (CLEARANCE), 0) / 16.0f);
    const float fs = s->GetFontSize (0);
    if (fs <= 0.0f)
        return 0;
    // The verse goes down until no mark beside a syllable reaches into it.
    // A mark that starts below a syllable stands under the verse, but once
    // the verse has gone down for another mark it may stand in it (a "rit."
    // just under the first verse when a dynamic moved the verse onto it), so
    // the marks are looked at again at each new depth.
    int lowered = 0;
    for (std::size_t pass = 0; pass <= marks.size(); ++pass)
    {
        int need = 0;
        for (const TRowBox& syllable : syllables)
        {
            if (syllable.box.getY() <= s->GetBottomLineY (syllable.row))
                continue;
            const juce::Rectangle<int> at = syllable.box.translated (0, lowered);
            for (const TRowBox& mark : marks)
            {
                const bool beside = mark.box.getX() < at.getRight() && mark.box.getRight() > at.getX();
                if (mark.row != syllable.row || ! beside || mark.box.getY() >= at.getBottom())
                    continue;
                need = std::max (need, mark.box.getBottom() + clearance - at.getY());
            }
        }
        if (need <= 0)
            break;
        lowered += need;
        if (static_cast<float> (lowered) * 100.0f / fs >= static_cast<float> (MAX_DROP))
            break;
    }
    if (lowered <= 0)
        return 0;
    const int drop = std::min (MAX_DROP, static_cast<int> (std::ceil (static_cast<float> (lowered) * 100.0f / fs)));
    s->m_verseDrop = static_cast<std::int16_t> (drop);
    return drop;
}

// Each staff of the system in turn.
void CVersePlacement::PlaceAll()
{
    for (int i = 0; i < m_line.m_numStaves; ++i)
        Place (i);
}
