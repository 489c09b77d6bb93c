#include "ui/palettes/CTextPanel.h"

#include "model/items/ExpressionLibrary.h"
#include "model/score/CScore.h"
#include "model/score/TFontSet.h"
#include "notation/TToolState.h"
#include "prefs/TPrefs.h"
#include "render/FontTable.h"
#include "ui/palettes/CToolBox.h"

#include <algorithm>

CTextPanel* gTextPanel = nullptr;
TFontInfo& gExpressionFont = gTextFont;

namespace
{
    constexpr int TEXTPANEL_TYPE_HEIGHT = 180;
    constexpr int TEXTPANEL_FONT_HEIGHT = 210;

    // The font-set slot of a type; -1 for expressions and unknown types.
    int TextPanelSlot (int type)
    {
        switch (type)
        {
            case 0:
            case CTextPanel::EXTRACTION_TYPE: return TFontSet::MEASURE;
            case 1: return TFontSet::MEASURE + 1;
            case 2: return TFontSet::MEASURE + 2;
            case 3: return TFontSet::MEASURE + 3;
            case CTextPanel::LYRIC_TYPE: return TFontSet::LYRIC;
            default: return -1;
        }
    }

    // The default of a type in the preferences; null for expressions.
    TFontInfo* TextPanelDefault (int type)
    {
        switch (type)
        {
            case 0:
            case CTextPanel::EXTRACTION_TYPE: return &gPrefs.m_fonts[PREF_FONT_BAR_TEXT];
            case 1: return &gPrefs.m_fonts[PREF_FONT_SYSTEM_TEXT];
            case 2: return &gPrefs.m_fonts[PREF_FONT_REHEARSAL_TEXT];
            case 3: return &gPrefs.m_fonts[PREF_FONT_PAGE_TEXT];
            case CTextPanel::LYRIC_TYPE: return &gPrefs.m_fonts[PREF_FONT_LYRIC_TEXT];
            default: return nullptr;
        }
    }

    // The active font set of the current score.
    TFontSet* TextPanelFontSet()
    {
        if (gScore == nullptr)
            return nullptr;
        return &gScore->m_fontSets[std::clamp<int> (gScore->m_fontType, 0, CScore::NUM_FONT_SETS - 1)];
    }
}

// The four sections; the type section chooses, the font section hands its
// changes back.
CTextPanel::CTextPanel()
{
    gTextPanel = this;
    AddChild (&m_typeSection, 8, 8, 232, 170);
    m_typeSection.SetTitle ("Text Type");
    AddChild (&m_exprSection, 8, 188, 232, 300);
    m_exprSection.SetTitle ("Expressions");
    AddChild (&m_extractionSection, 8, 188, 232, 320);
    m_extractionSection.SetTitle ("Part Extraction Text");
    AddChild (&m_fontSection, 8, 188, 232, 210);
    m_fontSection.setVisible (false);

    m_typeSection.m_onSelect = [this] (int row) {
        SelectTextType (row);
        CToolBox::SetMouseTool (TToolState::INSERT_TOOL);
        gToolState.m_kind = TEXT_TOOL_KIND;
    };
    m_fontSection.m_onFontChanged = [this] (const TFontInfo& font) { SetTextFont (font); };
    m_fontSection.m_textType = [this] { return m_textType; };
    m_fontSection.m_onMakeDefault = [this] { MakeDefaultFont(); };
    m_exprSection.m_onLibraryChanged = [this] { resized(); };
    SelectTextType (0);
}

// No page is published any more.
CTextPanel::~CTextPanel()
{
    if (gTextPanel == this)
        gTextPanel = nullptr;
}

// The type published; its part shown; its font in the font section.
void CTextPanel::SelectTextType (int type)
{
    if (type >= 0 && type < CTextSection::NUM_ROWS)
    {
        m_textType = type;
        m_typeSection.m_selectedRow = type;
        m_typeSection.repaint();
        gToolState.m_code = type;
        if (type == EXPRESSION_TYPE)
            gToolState.m_sub = m_exprSection.m_selected;
        else
        {
            // The kind taken over from the page picks its cell unless the
            // selected cell is of that kind already ("unison" and "tutti").
            int cell = m_extractionSection.m_selectedCell;
            const int kind = gToolState.m_extractKind;
            if (CExtractionPanel::CellOfKind (kind) >= 0 && (cell < 0 || CExtractionPanel::KindOfCell (cell) != kind))
                cell = CExtractionPanel::CellOfKind (kind);
            m_extractionSection.m_selectedCell = cell;
            gToolState.m_sub = cell;
            m_extractionSection.repaint();
        }
        m_fontSection.ShowPane (type < EXPRESSION_TYPE);
        m_exprSection.ShowPane (type == EXPRESSION_TYPE);
        m_extractionSection.ShowPane (type == EXTRACTION_TYPE);
    }
    m_fontSection.ShowFont (GetTypeFont (m_textType));
}

// The score's font of the type; without a score the default.
TFontInfo CTextPanel::GetTypeFont (int type)
{
    if (type == EXPRESSION_TYPE)
        return gExpressionFont;
    const int slot = TextPanelSlot (type);
    if (const TFontSet* set = TextPanelFontSet(); set != nullptr && slot >= 0)
        return set->m_fonts[slot];
    if (const TFontInfo* font = TextPanelDefault (type))
        return *font;
    return gTextFont;
}

// Into the score's font set, without an undo step; a part's copy of the
// fonts is left as its main score makes it (the font section is greyed
// there).
void CTextPanel::SetTextFont (const TFontInfo& font)
{
    TFontSet* set = TextPanelFontSet();
    const int slot = TextPanelSlot (m_textType);
    if (set == nullptr || slot < 0 || gScore->IsPartScore())
        return;
    set->m_fonts[slot] = font;
    gScore->m_bModified = true;
    gScore->m_bAutoSaveDirty = true;
}

// The type's default; expressions have none.
void CTextPanel::MakeDefaultFont()
{
    if (TFontInfo* font = TextPanelDefault (m_textType))
        *font = m_fontSection.GetFont();
}

// Rows of the grid plus the buttons and title.
int CTextPanel::ExpressionListHeight (int entries)
{
    const int rowHeight = gPrefs.m_largeTools ? 24 : 20;
    return rowHeight * ((entries + 2) / 3) + 58;
}

// The text tool of the current type.
void CTextPanel::PaneActivated (bool active)
{
    if (! active)
        return;
    gToolState.m_code = m_textType;
    gToolState.m_sub = m_textType == EXTRACTION_TYPE ? m_extractionSection.m_selectedCell : m_exprSection.m_selected;
    CToolBox::SetMouseTool (TToolState::INSERT_TOOL);
    gToolState.m_kind = TEXT_TOOL_KIND;
    if (isShowing())
        grabKeyboardFocus();
}

// The type section on top, the others 10 pixels below it.
void CTextPanel::resized()
{
    const int width = std::max (0, (getParentComponent() != nullptr ? getParentComponent()->getWidth() : getWidth()) - 16);
    m_typeSection.setBounds (8, 8, width, TEXTPANEL_TYPE_HEIGHT);
    const int top = m_typeSection.getBottom() + 10;
    m_exprSection.setBounds (8, top, width, ExpressionListHeight (CountExpressions()));
    m_extractionSection.setBounds (8, top, width, gPrefs.m_largeTools ? 130 : 118);
    m_fontSection.setBounds (8, top, width, TEXTPANEL_FONT_HEIGHT);
}
