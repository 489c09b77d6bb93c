#pragma once

#include "model/score/CScore.h"
#include "model/score/CScoreTask.h"
#include "model/score/TFontSet.h"
#include "model/score/THeaderFooter.h"
#include "model/score/TTextBlock.h"

// The undo step of a score style load: besides what every task keeps (the
// engraver settings, the note spacing, the music-font set in use and the
// score's arrays), it keeps the text fonts a style replaces: the three font
// sets, the title blocks, the headers and the footers.
class CLoadStyleTask : public CScoreTask
{
public:
    // Begins the task and copies the score's text fonts.
    bool BeginTask (CScore* score, const juce::String& name) override;
    // The base exchange, then the kept text fonts with the score's.
    void SwapUndoState() override;

private:
    TFontSet m_fontSets[CScore::NUM_FONT_SETS];
    TTextBlock m_titles[CScore::NUM_TITLE_BLOCKS];
    THeaderFooter m_headers[2];
    THeaderFooter m_footers[2];
};
