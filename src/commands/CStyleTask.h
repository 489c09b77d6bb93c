#pragma once

#include "model/score/CScoreTask.h"
#include "model/score/THeaderFooter.h"
#include "model/score/TTextBlock.h"
#include "render/TFontInfo.h"

#include <juce_core/juce_core.h>

// The snapshot behind the score style dialog's live preview: the state of
// the score when the dialog opened, with everything a previewed style can
// change (the score's arrays, the measures' own lists, whose bar numbers,
// endings and tempo marks take the text fonts, the engraver settings, the
// note spacing, the four title blocks, the two headers, the two footers and
// the eleven text-role fonts of the active font set). Restore puts the
// score back into that state as often as it is called. The task is never
// filed on the undo list and never deselects.
class CStyleTask : public CScoreTask
{
public:
    // Binds the task to the score (the one the preview changes), takes the
    // full snapshot and copies the title blocks, headers, footers and role
    // fonts. Always true.
    bool BeginTask (CScore* score, const juce::String& name) override;
    // The base exchange, then the kept title blocks, headers, footers and
    // role fonts with the score's.
    void SwapUndoState() override;
    // Puts the score back as it was when the task began and keeps that
    // state for the next call; then repaints. Nothing without a score.
    void Restore();

    juce::Array<TFontInfo> m_fonts;          // the eleven roles in style-file order
    juce::Array<TTextBlock> m_titles;        // kinds 0-3
    juce::Array<THeaderFooter> m_headers;    // two
    juce::Array<THeaderFooter> m_footers;    // two

private:
    // Copies the score's title blocks, headers, footers and role fonts.
    void CopyTextFonts (const CScore& score);
    // Exchanges the kept title blocks, headers, footers and role fonts with
    // the score's.
    void SwapTextFonts (CScore& score);
};
