#include "app/TextPageLinks.h"

#include "app/PageEditing.h"
#include "app/PageMouseState.h"
#include "commands/CurrentScore.h"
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
        return gTextPanel != nullptr ? gTextPanel->m_extractionSection.GetSelectedText() : CExtractionPanel::CellText (0);
    };
    gPageEditLinks.isDivisiName = [] (const juce::String& name) { return IsExtractionWord (name); };
    // The lyric page's position fields follow the cursor.
    gCurrentScoreViews.showPosition = [] (int, int, int, int) {
        if (gLyricPanel != nullptr)
            gLyricPanel->UpdatePosition();
    };
}
