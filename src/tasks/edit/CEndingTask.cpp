#include "tasks/edit/CEndingTask.h"

#include "model/items/HitState.h"
#include "model/items/TError.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "model/score/TFontSet.h"
#include "tasks/edit/CLiveItemCopy.h"
#include "tasks/edit/PageItemDialogLinks.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace
{
    // The passes an ending can name.
    constexpr int MAX_PASSES = 8;

    // The ending font of the score's active set.
    TFontInfo& ActiveEndingFont (CScore& score)
    {
        const int set = std::clamp (static_cast<int> (score.m_fontType), 0, CScore::NUM_FONT_SETS - 1);
        return score.m_fontSets[set].m_fonts[TFontSet::ENDINGS];
    }
}

// The numbers of the set bits, then the full stop.
juce::String CEndingTask::PassText (int passMask)
{
    juce::String text;
    for (int pass = 0; pass < MAX_PASSES; ++pass)
        if ((passMask & (1 << pass)) != 0)
            text << (text.isEmpty() ? "" : ",") << juce::String (pass + 1);
    return text.isEmpty() ? text : text + ".";
}

// The context's item, else the page view's last hit: only a live ending
// of the full record is taken.
bool CEndingTask::PrepareTask()
{
    if (m_pScore == nullptr)
        return false;
    CBarItem* item = CLiveItemCopy::CurrentItem (*m_pScore, ENDING_OBJ, CEnding::RECORD_LENGTH, CEnding::RECORD_LENGTH);
    if (item == nullptr)
        item = CLiveItemCopy::LiveItem (*m_pScore, gHitItem, ENDING_OBJ, CEnding::RECORD_LENGTH, CEnding::RECORD_LENGTH);
    if (item == nullptr)
        return false;
    m_pEnding = static_cast<CEnding*> (item);
    std::memcpy (static_cast<void*> (&m_ending), m_pEnding, sizeof (CEnding));
    m_bFontChosen = false;
    m_font = ActiveEndingFont (*m_pScore);
    return gPageItemDialogLinks.runEndingDlg && gPageItemDialogLinks.runEndingDlg (*this);
}

// All tracks of the ending's measure saved before anything changes.
void CEndingTask::DoIt()
{
    if (m_pEnding == nullptr || m_pScore == nullptr)
        return;
    CScore& score = *m_pScore;
    int track = -1;
    int bar = -1;
    CLiveItemCopy::FindHolder (score, *m_pEnding, track, bar);
    if (bar < 0 || ! SaveRange (0, bar, score.GetNumTracks() - 1, bar))
        throw TError { ERROR_OUT_OF_MEMORY };

    std::memcpy (static_cast<void*> (m_pEnding), &m_ending, sizeof (CEnding));
    if (m_bFontChosen)
    {
        std::swap (ActiveEndingFont (score), m_font);
        m_bFontStored = true;
        SetRepaintAll (true);
    }
    for (int t = 0; t < score.GetNumTracks(); ++t)
        AddUpdateTrkBar (t, bar);
    if (CBar* measure = score.GetBar (bar))
        measure->LinkChain();
}

// The font first, so that the layout after the swap uses it.
void CEndingTask::SwapUndoState()
{
    if (m_bFontStored && m_pScore != nullptr && IsUndoValid())
        std::swap (ActiveEndingFont (*m_pScore), m_font);
    CCruise::SwapUndoState();
}
