/*
 * Keeps the working table, the score's font map and the two child panes in step. UpdateFromScore
 * fills the table from the score, the panes and buttons edit table slots, and ApplyToScore
 * rebuilds the score's map from the whole table. Loading runs the other way: the map goes to the
 * score first and the table is then read back from it. The strip and the preview hold a pointer to
 * this view and read its table when they paint, so an edit must also repaint them.
 */
#include "ui/panels/CFontMapView.h"

#include "commands/DocumentLinks.h"
#include "model/score/CScore.h"
#include "prefs/FontMapFile.h"
#include "render/FontTable.h"
#include "render/OldFontGlyphs.h"
#include "ui/controls/CScroLLBarLF.h"
#include "ui/controls/ControlFonts.h"
#include "ui/itemdialogs/CPickSymbolDlg.h"
#include "ui/panels/CScorePanel.h"

#include <cstring>
#include <vector>

int gFontMapLastFontId = -1;

namespace
{
    // The viewport's look: scroll bars of the panels.
    CScroLLBarLF& FontMapScrollLook()
    {
        static CScroLLBarLF look;
        return look;
    }

    // Two maps with the same entries, byte for byte.
    bool FontMapSame (const std::vector<TFontMapEntry>& a, const std::vector<TFontMapEntry>& b)
    {
        // The order of the entries counts too. The empty test keeps memcmp away from the data
        // pointer of an empty vector, which may be null.
        return a.size() == b.size() && (a.empty() || std::memcmp (a.data(), b.data(), a.size() * sizeof (TFontMapEntry)) == 0);
    }

    // The main view repainted.
    void FontMapRepaintMainView()
    {
        // The link may be unset, and calling an empty std::function throws.
        if (gDocumentLinks.repaintMainView)
            gDocumentLinks.repaintMainView();
    }
}

// No font chosen yet.
void ResetFontMapGlobals()
{
    gFontMapLastFontId = -1;
}

// The controls, the strip in its viewport and position 33 selected.
CFontMapView::CFontMapView()
{
    setName ("CFontMapView");
    SetTitle ("Font Map");
    m_titleHeight = 0;
    setSize (284, 386);

    m_preview.m_pView = this;
    m_strip.m_pView = this;
    AddChild (&m_preview, 14, 10, 150, 150);

    const juce::Font captionFont = InterfaceFont (14.0f);
    AddLabel (m_xCaption, { 14, 170, 70, 16 }, false, TRANS ("X Offset") + ":", juce::Justification::centredLeft, &captionFont);
    AddLabel (m_yCaption, { 14, 190, 70, 16 }, false, TRANS ("Y Offset") + ":", juce::Justification::centredLeft, &captionFont);
    // Placed from the caption's right edge, so the captions must be laid out first: 14 + 70 + 4
    // puts the value at x 88, and Reset follows at 88 + 26 + 10 = 124.
    AddLabel (m_xValue, { m_xCaption.getRight() + 4, 170, 26, 16 }, false, "0", juce::Justification::centredLeft);
    AddLabel (m_yValue, { m_yCaption.getRight() + 4, 190, 26, 16 }, false, "0", juce::Justification::centredLeft);
    AddButton (m_reset, this, { m_xValue.getRight() + 10, 178, 80, 20 }, 0, TRANS ("Reset"));
    AddButton (m_clearAll, this, { 180, 20, 90, 20 }, 0, TRANS ("Clear All"));
    AddButton (m_load, this, { 180, 44, 90, 20 }, 0, TRANS ("Load") + "...");
    AddButton (m_save, this, { 180, 68, 90, 20 }, 0, TRANS ("Save As") + "...");

    m_strip.setSize (CFontMapPane::CELL_WIDTH * (CFontMapPane::LAST_POSITION - CFontMapPane::FIRST_POSITION), 140);
    // False leaves ownership here: the strip is a member and must not be deleted by the viewport.
    m_viewport.setViewedComponent (&m_strip, false);
    // Horizontal bar only: the 140-pixel strip and the 12-pixel bar fit within the height of 158.
    m_viewport.setScrollBarsShown (false, true);
    m_viewport.setScrollBarThickness (12);
    m_viewport.setSingleStepSizes (50, 16);
    m_viewport.setLookAndFeel (&FontMapScrollLook());
    AddChild (&m_viewport, 16, 212, 250, 158);
    Select (33);
}

// The viewport lets go of its look.
CFontMapView::~CFontMapView()
{
    // Must happen while the viewport still exists, since the look is a shared static that outlives
    // this view.
    m_viewport.setLookAndFeel (nullptr);
}

// The low 16 bits of the program's glyph table.
int CFontMapView::DefaultGlyph (int position)
{
    // For example, 0x1F0A1 becomes 0xF0A1.
    return GetOldFontGlyph (position) & 0xffff;
}

// The first entry of each default glyph.
void CFontMapView::UpdateFromScore()
{
    if (gScore == nullptr)
        return;
    // Cleared first, so positions the score's map doesn't mention end up unmapped.
    m_table.fill (TFontMapEntry {});
    for (int p = CFontMapPane::FIRST_POSITION; p <= CFontMapPane::LAST_POSITION; ++p)
    {
        TFontMapEntry entry;
        // A position whose glyph is 0 has nothing to look up and stays unmapped. Positions that
        // share a glyph receive the same entry.
        if (DefaultGlyph (p) != 0 && gScore->FindFontMapEntry (DefaultGlyph (p), entry))
            m_table[static_cast<std::size_t> (p)] = entry;
    }
    Select (33);
}

// Only slots with a replacement character, each with its position's glyph.
void CFontMapView::ApplyToScore()
{
    if (gScore == nullptr)
        return;
    std::vector<TFontMapEntry> map;
    for (int p = CFontMapPane::FIRST_POSITION; p <= CFontMapPane::LAST_POSITION; ++p)
    {
        // A copy, so setting the symbol below leaves the table untouched.
        TFontMapEntry entry = m_table[static_cast<std::size_t> (p)];
        // Offsets dragged on an unmapped slot stay in the table but don't reach the score.
        if (entry.m_char == 0)
            continue;
        entry.m_symbol = static_cast<std::int16_t> (DefaultGlyph (p));
        map.push_back (entry);
    }
    gScore->SetFontMap (map);
    MarkScoreChanged();
    FontMapRepaintMainView();
}

// Strip and preview alike.
void CFontMapView::Select (int position)
{
    // Both panes' selections index the table unchecked, so they are kept within 32-255 here.
    position = juce::jlimit (CFontMapPane::FIRST_POSITION, CFontMapPane::LAST_POSITION, position);
    m_strip.m_selected = position;
    m_preview.m_selected = position;
    ShowOffsets();
    m_strip.repaint();
    m_preview.repaint();
}

// Starting from the slot, else from the last font chosen at the music
// font's size with the position's own glyph.
void CFontMapView::ChooseReplacement (int position)
{
    TFontMapEntry& slot = m_table[static_cast<std::size_t> (position)];
    TFontInfo font = gMusicFont;
    int symbol = DefaultGlyph (position);
    if (slot.m_char != 0)
    {
        font.m_id = static_cast<std::int16_t> (slot.m_fontId);
        // A stored size of 0 stands for the music font's size.
        font.m_size = static_cast<std::int16_t> (slot.m_size != 0 ? slot.m_size : gMusicFont.m_size);
        symbol = slot.m_char;
    }
    else if (gFontMapLastFontId >= 0)
        font.m_id = static_cast<std::int16_t> (gFontMapLastFontId);
    // The chooser gets the starting font and symbol and hands its choice back in the same two
    // variables.
    if (! ChooseSymbol (font, symbol, false))
        return;

    if (symbol == ' ')
    {
        slot = TFontMapEntry {};
        gFontMapLastFontId = -1;
    }
    else
    {
        // The offsets aren't touched, so a new replacement keeps the position of the old one.
        slot.m_symbol = static_cast<std::int16_t> (DefaultGlyph (position));
        slot.m_fontId = static_cast<std::uint16_t> (font.m_id);
        slot.m_size = static_cast<std::uint16_t> (font.m_size);
        slot.m_char = static_cast<std::uint16_t> (symbol);
        gFontMapLastFontId = font.m_id;
    }
    m_preview.repaint();
    ApplyToScore();
    ShowOffsets();
    m_strip.repaint();
}

// Offsets included.
void CFontMapView::ClearSlot (int position)
{
    // The position isn't checked and must lie within 0-255; the strip passes its clamped
    // selection.
    m_table[static_cast<std::size_t> (position)] = TFontMapEntry {};
    ApplyToScore();
    ShowOffsets();
    m_preview.repaint();
    m_strip.repaint();
}

// Of the selected slot.
void CFontMapView::ShowOffsets()
{
    const TFontMapEntry& slot = m_table[static_cast<std::size_t> (m_strip.m_selected)];
    m_xValue.setText (juce::String (slot.m_xOffset), juce::dontSendNotification);
    m_yValue.setText (juce::String (slot.m_yOffset), juce::dontSendNotification);
}

// Load replaces the score's map only when a map was read.
void CFontMapView::buttonClicked (juce::Button* button)
{
    if (gScore == nullptr || button == nullptr)
        return;
    if (button == &m_reset)
    {
        TFontMapEntry& slot = m_table[static_cast<std::size_t> (m_strip.m_selected)];
        slot.m_xOffset = 0;
        slot.m_yOffset = 0;
        ApplyToScore();
    }
    else if (button == &m_clearAll)
    {
        m_table.fill (TFontMapEntry {});
        ApplyToScore();
    }
    else if (button == &m_load)
    {
        // Works on a copy, so the score's own map remains available for the comparison that
        // detects whether anything was loaded.
        std::vector<TFontMapEntry> map = gScore->GetFontMap();
        LoadFontMap (map);
        if (FontMapSame (map, gScore->GetFontMap()))
            return;
        // ApplyToScore would write the old table back over the loaded map, so the score is set
        // directly and the table rebuilt from it.
        gScore->SetFontMap (map);
        MarkScoreChanged();
        UpdateFromScore();
        FontMapRepaintMainView();
    }
    else if (button == &m_save)
        SaveFontMapAs (gScore->GetFontMap());
    ShowOffsets();
    m_preview.repaint();
    m_strip.repaint();
}
