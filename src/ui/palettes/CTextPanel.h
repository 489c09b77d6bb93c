#pragma once

#include "render/TFontInfo.h"
#include "ui/palettes/CExprPanel.h"
#include "ui/palettes/CExtractionPanel.h"
#include "ui/palettes/CTextFontPanel.h"
#include "ui/palettes/CTextSection.h"
#include "ui/panels/CChildPanel.h"

// The "Text" page of the tool panel: the user picks the kind of text the
// text tool inserts (0 "Measure", 1 "System", 2 "Rehearsal", 3 "Page",
// 4 "Expression", 5 "Part Extraction"); below the type section the page
// shows the font section for the four plain types, the expression list or
// the part-extraction texts. The choice is published in the tool record
// (m_kind 15, m_code the type, m_sub the entry or cell). The font section
// shows the type's font in the score's font set; changes go there and
// "Make default" makes it the type's default. While the insert tool is
// refused (a part shown) the type rows, the expression cells and the
// part-extraction cells are dimmed and take no press. One page, made by
// the tool panel and published in gTextPanel.
class CTextPanel : public CChildPanel
{
public:
    static constexpr int TEXT_TOOL_KIND = 15;
    static constexpr int EXPRESSION_TYPE = 4;
    static constexpr int EXTRACTION_TYPE = 5;
    // The lyrics in the font operations (no row selects it).
    static constexpr int LYRIC_TYPE = 6;

    CTextPanel();
    ~CTextPanel() override;

    // Chooses a type (-1 keeps it) and shows its part and its font.
    void SelectTextType (int type);
    // The current type's font in the score's font set (marking the score
    // changed); nothing for expressions or without a score.
    void SetTextFont (const TFontInfo& font);
    // The font section's font as the current type's default.
    void MakeDefaultFont();
    // The font of a type: the score's, else the default.
    static TFontInfo GetTypeFont (int type);
    // The expression list's height for a number of library entries.
    static int ExpressionListHeight (int entries);

    void PaneActivated (bool active) override;
    void resized() override;

    int m_textType = 0;
    CTextSection m_typeSection;
    CExprPanel m_exprSection;
    CExtractionPanel m_extractionSection;
    CTextFontPanel m_fontSection;
};

extern CTextPanel* gTextPanel;

// The font expressions are shown in on the text page.
extern TFontInfo& gExpressionFont;
