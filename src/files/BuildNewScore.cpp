/*
 * Turns the choices of the new-score dialog into changes on gScore, which must already hold the
 * template's bars. BuildNewScore flags the first bar's tempo and key items as deleted, applies
 * texts, fonts, tempo, meter and keys unless the template is kept, and relinks last. The two
 * helpers above it only compute values from the choices.
 */
#include "files/BuildNewScore.h"

#include "items/CTempo.h"
#include "model/items/CBarItem.h"
#include "model/items/CItemArray.h"
#include "model/score/CScore.h"

#include <algorithm>

// The dialog's order mapped onto key codes.
int NewScoreKeyCode (int keyIndex)
{
    if (keyIndex == 8)
        return 0;
    // 9 becomes 8 and 15 becomes 14, closing the gap left by 8, while 3 stays 3.
    return keyIndex > 8 ? keyIndex - 1 : keyIndex;
}

// The chosen beats per minute of the beat unit, showing what the display
// flags ask for, in the active set's tempo and metronome fonts.
CTempo NewScoreTempo (const NewScoreChoices& choices)
{
    const bool dotted = (choices.tempoDisplay & CTempo::HAS_DOT) != 0;
    CTempo tempo;
    tempo.InitTempo (std::clamp (choices.tempoBpm * 100, CTempo::MIN_VALUE, CTempo::MAX_VALUE), choices.tempoBeatUnit, dotted);
    if (choices.tempoDisplay != 0)
    {
        // Just these four bits are replaced, so whatever else InitTempo put in m_flags1 stays.
        constexpr std::uint8_t displayBits = CTempo::SHOW_TEXT | CTempo::SHOW_METRO | CTempo::HAS_DOT | CTempo::HAS_PAREN;
        tempo.m_flags1 = static_cast<std::uint8_t> ((tempo.m_flags1 & ~displayBits) | (choices.tempoDisplay & displayBits));
    }
    if (choices.hideTempo)
        tempo.m_flags |= BAR_ITEM_HIDDEN;
    return tempo;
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
        if (choices.fontSet != 0)
            score->ChangeMusicFont (choices.fontSet);
        score->SetOpeningTempo (NewScoreTempo (choices));
        score->SetAllMeters (choices.meterKind, choices.pickup);
        // Index 0 and index 8 both map to key code 0, so this test alone tells keeping the keys
        // from choosing C.
        if (choices.keyIndex != 0)
            score->SetAllKeySigs (NewScoreKeyCode (choices.keyIndex), choices.keyOption != 0);
        score->RecalcBars();
    }
    // Runs for a kept template too, whose opening tempo and key items were flagged deleted above.
    score->RelinkAll (false);
    return true;
}
