#pragma once

// "Change Fonts": the score's three font sets (one a music-font family,
// 39 role fonts each) replaced by those the score fonts dialog edited, as
// one undoable step. The items that take their role fonts (measure
// numbers, page texts, tempo marks, texts, endings, lyrics) are saved
// before, so undo gives them back with the old sets; redo brings the new
// ones back. The step is filed directly on the main score, not run.

#include "model/score/CScore.h"
#include "model/score/CScoreTask.h"
#include "model/score/TFontSet.h"

#include <array>

// The last state of the dialog's "Replace existing text".
extern bool gReplaceExistingText;

// gReplaceExistingText off.
void ResetChangeFontsGlobals();

class CChangeFontsTask : public CScoreTask
{
public:
    // Begins the step on the score: everything the new sets can change is
    // saved and the three sets kept. False when a snapshot cannot be made.
    bool BeginTask (CScore* score, const juce::String& name) override;
    // Undo and redo alike: the kept sets and the score's change places,
    // the title fonts with them, and the active family's defaults follow.
    void SwapUndoState() override;

private:
    // The measures and track-bars holding items that take role fonts.
    bool SaveRoleFontItems();

    std::array<TFontSet, CScore::NUM_FONT_SETS> m_sets {};
    std::array<TTextBlock, CScore::NUM_TITLE_BLOCKS> m_titles {};
    std::array<THeaderFooter, 2> m_headers {};
    std::array<THeaderFooter, 2> m_footers {};
};

// The dialog's Done: a "Change Fonts" step filed on the main score, then
// the sets (sets[0..2]) applied (with replaceText the texts, lyrics and
// title-page texts take their role fonts too) and the active family's
// defaults loaded. False, changing nothing, when the step cannot be made.
bool ApplyScoreFonts (CScore& main, const TFontSet* sets, bool replaceText);

// "Choose Score Fonts" through its link, starting on a family; the edited
// sets applied on Done. False when cancelled or when the dialog is missing.
bool RunChangeFontsDlg (int family);

// A font the machine does not have (an id outside the installed fonts)
// becomes the program's default text font, which the font panel shows and
// writes back. True when it was replaced.
bool ReplaceUninstalledFont (TFontInfo& font);
