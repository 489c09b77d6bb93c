/*
 * Fills the callbacks through which the page's mouse and edit code and the current score's cursor
 * reach the text and lyric panels, and sets both panels up for a newly shown score. The callbacks
 * capture nothing and test the global panel pointers at each call, so they can be installed before
 * a panel exists.
 */
#include "app/TextPageLinks.h"

#include "app/PageEditing.h"
#include "app/PageMouseState.h"
#include "commands/CurrentScore.h"
#include "model/score/CScore.h"
#include "model/score/TFontSet.h"
#include "render/UiNameTables.h"
#include "ui/palettes/CLyricPanel.h"
#include "ui/palettes/CExtractionPanel.h"
#include "ui/palettes/CTextPanel.h"

// See the header.
void InstallTextPageLinks()
{
    gPageMouseLinks.selectTextType = [] (int type) {
        if (gTextPanel != nullptr)
            gTextPanel->SelectTextType (type);
    };
    gPageEditLinks.divisiText = [] {
        // The panel's own selection wins; without a text panel cell 0 answers, so the caller gets
        // a word either way.
        return gTextPanel != nullptr ? gTextPanel->m_extractionSection.GetSelectedText() : CExtractionPanel::CellText (0);
    };
    gPageEditLinks.isDivisiName = [] (const juce::String& name) { return IsExtractionWord (name); };
    gPageEditLinks.showLyric = [] (const TFontInfo& font) {
        if (gLyricPanel != nullptr)
            gLyricPanel->ShowLyric (font);
    };
    // The lyric page's position fields follow the cursor.
    gCurrentScoreViews.showPosition = [] (int, int, int, int) {
        // The four position arguments are ignored: the panel is only told to update.
        if (gLyricPanel != nullptr)
            gLyricPanel->UpdatePosition();
    };
}

// See the header.
void ShowScoreOnTextPages (const CScore& score)
{
    if (gLyricPanel != nullptr)
        gLyricPanel->m_fontSection.SetFont (score.GetActiveFont (TFontSet::LYRIC));
    if (gTextPanel != nullptr)
        gTextPanel->SelectTextType (-1);
}
