#include "commands/CStyleTask.h"

#include "commands/ScoreStyleFile.h"
#include "model/score/CScore.h"
#include "model/score/TFontSet.h"

#include <algorithm>
#include <utility>

namespace
{
    // The font set a score draws with.
    TFontSet& ActiveFontSet (CScore& score)
    {
        return score.m_fontSets[std::clamp<int> (score.m_fontType, 0, CScore::NUM_FONT_SETS - 1)];
    }
}

// The base's begin and full snapshot, the measures' lists, the flags of a
// preview, then the text fonts.
bool CStyleTask::BeginTask (CScore* score, const juce::String& name)
{
    CScoreTask::BeginTask (score, name);
    m_fonts.clearQuick();
    m_titles.clearQuick();
    m_headers.clearQuick();
    m_footers.clearQuick();
    if (score == nullptr)
        return true;

    // The items too: the engraver settings and the note spacing move the
    // notes and the measures' items, and new role fonts reach the bar
    // numbers, endings and tempo marks.
    SaveWholeScore();
    m_bRepaintAll = true;
    m_bRepaintViews = true;
    m_bRefreshEngraver = true;
    m_bAddToUndo = false;
    // A preview leaves the user's selection alone.
    m_bAutoDeselect = false;
    CopyTextFonts (*score);
    return true;
}

// The four blocks, two headers, two footers and eleven roles, in order.
void CStyleTask::CopyTextFonts (const CScore& score)
{
    for (int kind = 0; kind < CScore::NUM_TITLE_BLOCKS; ++kind)
    {
        TTextBlock block;
        score.GetTitleText (kind, block);
        m_titles.add (block);
    }
    for (int i = 0; i < 2; ++i)
    {
        THeaderFooter record;
        score.GetHeaderFooter (i, record);
        m_headers.add (record);
        score.GetFooter (i, record);
        m_footers.add (record);
    }
    for (const TStyleRole& role : kStyleRoles)
        m_fonts.add (score.GetActiveFont (role.slot));
}

// Each kept record changes places with the score's own.
void CStyleTask::SwapTextFonts (CScore& score)
{
    for (int kind = 0; kind < std::min<int> (m_titles.size(), CScore::NUM_TITLE_BLOCKS); ++kind)
    {
        TTextBlock live;
        score.GetTitleText (kind, live);
        score.SetTitleText (kind, m_titles[kind]);
        m_titles.set (kind, live);
    }
    for (int i = 0; i < std::min ({ m_headers.size(), m_footers.size(), 2 }); ++i)
    {
        THeaderFooter live;
        score.GetHeaderFooter (i, live);
        score.SetHeaderFooter (i, m_headers[i]);
        m_headers.set (i, live);
        score.GetFooter (i, live);
        score.SetFooter (i, m_footers[i]);
        m_footers.set (i, live);
    }
    TFontSet& active = ActiveFontSet (score);
    for (int k = 0; k < std::min (m_fonts.size(), NUM_STYLE_ROLES); ++k)
        std::swap (active.m_fonts[kStyleRoles[k].slot], m_fonts.getReference (k));
}

// Undo and redo, should the task ever be filed. The fonts change first:
// the base's swap lays the score out again, measuring the track names.
void CStyleTask::SwapUndoState()
{
    if (CScore* score = GetScore(); score != nullptr && m_bUndoValid)
        SwapTextFonts (*score);
    CScoreTask::SwapUndoState();
}

// The text fonts and then the base's swap give the score its snapshot and
// leave the preview's state in the task; the same state is taken again,
// so that the next call comes back here too.
void CStyleTask::Restore()
{
    CScore* score = GetScore();
    if (score == nullptr || ! m_bUndoValid)
        return;
    SwapTextFonts (*score);
    CScoreTask::SwapUndoState();
    BeginTask (score, GetName());
    FinishTask();
}
