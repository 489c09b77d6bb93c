#include "files/BuildNewScore.h"

#include "model/items/CBarItem.h"
#include "model/items/CItemArray.h"
#include "model/score/CScore.h"

// The dialog's order mapped onto key codes.
int NewScoreKeyCode (int keyIndex)
{
    if (keyIndex == 8)
        return 0;
    return keyIndex > 8 ? keyIndex - 1 : keyIndex;
}

// The choices on the current score.
bool BuildNewScore (const NewScoreChoices& choices)
{
    CScore* score = gScore;
    if (score == nullptr || score->IsEmpty())
        return true;

    if (CItemArray* items = score->GetBar (0)->GetItems())
        for (CBarItem* item : items->GetLiveRecords())
            if (item->m_type == TEMPO_OBJ || item->m_type == KEYSIG_OBJ)
                item->m_flags |= BAR_ITEM_DELETED;

    if (! choices.keepTemplate)
    {
        const juce::String* texts[CScore::NUM_TITLE_BLOCKS] = {
            &choices.title, &choices.instructions, &choices.composer, &choices.copyright,
        };
        for (int b = 0; b < CScore::NUM_TITLE_BLOCKS; ++b)
        {
            TTextBlock block = score->m_titles[b];
            SetScoreInfoText (block, 0, *texts[b]);
            score->SetTitleText (b, block);
        }
        score->SetAllMeters (choices.meterKind, choices.pickup);
        if (choices.keyIndex != 0)
            score->SetAllKeySigs (NewScoreKeyCode (choices.keyIndex), choices.keyOption != 0);
        score->RecalcBars();
    }
    score->RelinkAll (false);
    return true;
}
