/*
 * Works in two stages inside one dialog. At first it waits for a single key, stores it in m_key
 * and ends with 1. "Edit Keys" turns it into a grid editor, where a click picks a cell and the
 * next key is written into the current group's map. CellCount, RowCount, CellHeight and CellBounds
 * define the grid for both painting and hit testing, so the two agree. The maps are the global
 * ones, edited in place, and the editor ends with 0.
 */
#include "ui/dialogs/CGetMetaKeyDlg.h"

#include "model/items/AlertLinks.h"
#include "model/items/ExpressionLibrary.h"
#include "platform/KeyText.h"
#include "prefs/PaletteKeyMaps.h"
#include "render/ToolIconStrips.h"
#include "render/FontTable.h"
#include "ui/controls/ControlFonts.h"
#include "prefs/TPrefs.h"

namespace
{
    constexpr int CAPTURE_WIDTH = 340;
    constexpr int CAPTURE_HEIGHT = 150;
    constexpr int EDIT_WIDTH = 850;
    constexpr int EDIT_HEIGHT = 450;
    constexpr int GRID_LEFT = 20;
    constexpr int GRID_TOP = 20;
    constexpr int STRIP_CELL = 24;   // symbols in the palette strips are 24 pixels square

    // The tool-box kind whose icons show a group's symbols; none (-1) for
    // expressions.
    int IconKindOf (int group)
    {
        // Groups are numbered 0 dynamics, 1 expressions, 2 articulations and 3 ornaments; the
        // first two belong to kind 0, the last two to kind 1.
        switch (group)
        {
            case 0: return 8;
            case 2: return 2;
            case 3: return 3;
            default: return -1;
        }
    }

    // The map of a group.
    juce::Array<juce::KeyPress>& MapOf (int group)
    {
        // Returns a reference, so whatever the caller changes is changed in the global map.
        switch (group)
        {
            case 0: return gDynamicsKeys;
            case 1: return gExpressionKeys;
            case 2: return gArticulationKeys;
            default: return gOrnamentKeys;
        }
    }
}

// The prompt and "Edit Keys" centred; the kind's presets when empty.
CGetMetaKeyDlg::CGetMetaKeyDlg (int command) : CDialog ({})
{
    m_kind = command == DYNAMICS_COMMAND ? 0 : 1;
    // The first group of the kind, which is the one the editor opens with.
    m_group = m_kind == 0 ? 0 : 2;
    // Only the first map of each kind is tested, and both kinds are checked whichever one was
    // asked for. A map that already holds keys doesn't trigger the preset.
    if (gDynamicsKeys.isEmpty())
        SetKeyPreset (KEY_PRESET_DEFAULT, 0);
    if (gArticulationKeys.isEmpty())
        SetKeyPreset (KEY_PRESET_DEFAULT, 1);

    SetDialogSize (CAPTURE_WIDTH, CAPTURE_HEIGHT);
    AddLabel (m_prompt, { CAPTURE_WIDTH / 2 - 160, 20, 300, 19 }, true, TRANS ("Enter a key stroke to select a symbol."),
              juce::Justification::centred);
    const auto text = TRANS ("Edit Keys");
    const int width = juce::roundToInt (InterfaceFont (15.0f).getStringWidthFloat (text)) + 30;
    AddButton (m_editKeys, this, { (CAPTURE_WIDTH - width) / 2, 60, width, 21 }, 0, text);
    CDialog::BuildControls();
    // Key strokes arrive at keyPressed only while the dialog can hold the keyboard focus.
    setWantsKeyboardFocus (true);
    m_pFocusComp = this;
}

// The dialog takes every key.
bool CGetMetaKeyDlg::keyPressed (const juce::KeyPress& key)
{
    // Tested before both stages, so Escape can be neither captured nor assigned to a symbol.
    if (key.getKeyCode() == juce::KeyPress::escapeKey)
    {
        EndDialog (0);
        return true;
    }
    if (! m_editMode)
    {
        // The key is stored before the dialog ends; the result 1 tells the caller that m_key holds
        // a choice.
        m_key = key;
        EndDialog (1);
        return true;
    }
    // With no cell selected the key is swallowed without effect.
    if (m_selected < 0)
        return true;

    auto& map = CurrentMap();
    const auto mods = key.getModifiers();
    // Delete and Backspace clear a cell only when pressed alone; with Shift, Ctrl or Alt they can
    // be assigned like other keys.
    const bool plain = ! mods.isShiftDown() && ! mods.isCtrlDown() && ! mods.isAltDown();
    if (plain && (key.getKeyCode() == juce::KeyPress::deleteKey || key.getKeyCode() == juce::KeyPress::backspaceKey))
    {
        // The map may be shorter than the grid, and setting past the end of a JUCE array would
        // append an entry. An empty key replaces the old one instead of removing it, so later
        // cells keep their positions.
        if (m_selected < map.size())
            map.set (m_selected, juce::KeyPress());
    }
    else if (FindKeySlot (map, key) >= 0)
    {
        // A key already present in this map is refused, even when it belongs to the selected cell,
        // so that one key never stands for two symbols. Only the current group's map is searched.
        if (gAlertLinks.playSound != nullptr)
            gAlertLinks.playSound();
    }
    else
        SetKeySlot (map, m_selected, key);

    repaint();
    return true;
}

// Edit mode, groups and presets; Done and Cancel end with 0.
void CGetMetaKeyDlg::buttonClicked (juce::Button* button)
{
    if (button == &m_done || button == &m_cancel)
        EndDialog (0);
    else if (button == &m_editKeys)
        EnterEditMode();
    else if (button == &m_default || button == &m_finale)
    {
        // The preset is loaded for the kind, not just for the group on show.
        SetKeyPreset (button == &m_default ? KEY_PRESET_DEFAULT : KEY_PRESET_FINALE, m_kind);
        repaint();
    }
    else if (button == &m_tabs[0] || button == &m_tabs[1])
        SelectGroup ((m_kind == 0 ? 0 : 2) + (button == &m_tabs[1] ? 1 : 0));
}

// The cell under the press.
void CGetMetaKeyDlg::mouseDown (const juce::MouseEvent& event)
{
    // Cell rectangles are in the dialog's coordinates, so only presses on the dialog itself can be
    // compared with them.
    if (! m_editMode || event.eventComponent != this)
        return;
    // Neighbouring cells share no pixel, so at most one matches. A press outside the grid keeps
    // the present selection.
    for (int cell = 0; cell < CellCount(); ++cell)
        if (CellBounds (cell).contains (event.getPosition()))
        {
            m_selected = cell;
            repaint();
            return;
        }
}

// The editor's size, help lines, group tabs and preset buttons.
void CGetMetaKeyDlg::EnterEditMode()
{
    m_prompt.setVisible (false);
    m_editKeys.setVisible (false);
    m_editMode = true;
    // The new size must be set before the base controls are built again and before getHeight
    // places the help lines.
    SetDialogSize (EDIT_WIDTH, EDIT_HEIGHT);
    CDialog::BuildControls();
    AddLabel (m_clickHelp, { 230, getHeight() - 50, 350, 19 }, true, TRANS ("Click on a cell and type a key to set it's key stroke."),
              juce::Justification::centredLeft);
    AddLabel (m_clearHelp, { 230, getHeight() - 30, 350, 19 }, true, TRANS ("Press delete key or backspace to clear it's key stroke."),
              juce::Justification::centredLeft);
    // The tabs and preset buttons stand in a column 12 pixels to the right of the grid.
    const int right = GRID_LEFT + NUM_COLUMNS * CELL_WIDTH + 12;
    AddButton (m_tabs[0], this, { right, 150, 90, 21 }, 0, TRANS (m_kind == 0 ? "Dynamics" : "Articulations"));
    AddButton (m_tabs[1], this, { right, 150 + 21 + 18, 90, 21 }, 0, TRANS (m_kind == 0 ? "Expressions" : "Ornaments"));
    AddButton (m_default, this, { right, 250, 90, 21 }, 0, TRANS ("Default"));
    AddButton (m_finale, this, { right, 280, 90, 21 }, 0, TRANS ("Finale"));
    // Comes after the tabs are added; it marks the current one and loads its symbols.
    SelectGroup (m_group);
    // The click on "Edit Keys" may have moved the focus to that button, so it is taken back for
    // typing into cells. JUCE expects a component to be showing when it grabs the focus.
    if (isShowing())
        grabKeyboardFocus();
}

// A group becomes current with no cell selected; the tabs show it.
void CGetMetaKeyDlg::SelectGroup (int group)
{
    m_group = group;
    // Fetched once per change of group and kept for painting. Expressions have no strip and get an
    // empty image, since their cells show names.
    m_icons = IconKindOf (group) >= 0 ? ToolIconStrips::GetToolIconStrip (IconKindOf (group)) : juce::Image();
    // A cell number belongs to one map, so keeping it would let the next key change an unrelated
    // symbol in the new group.
    m_selected = -1;
    const int first = m_kind == 0 ? 0 : 2;
    for (int i = 0; i < 2; ++i)
        m_tabs[static_cast<size_t> (i)].setToggleState (m_group == first + i, juce::dontSendNotification);
    repaint();
}

juce::Array<juce::KeyPress>& CGetMetaKeyDlg::CurrentMap() const
{
    return MapOf (m_group);
}

// The symbols of the group: 21, the library's first 64 entries, 36, 16.
int CGetMetaKeyDlg::CellCount() const
{
    switch (m_group)
    {
        case 0: return NUM_DYNAMICS_SLOTS;
        // The library can hold fewer entries than there are slots, even none; the smaller number
        // keeps painting from reading past its end.
        case 1: return std::min (static_cast<int> (gExpressionLibrary.size()), NUM_EXPRESSION_SLOTS);
        case 2: return NUM_ARTICULATION_SLOTS;
        default: return NUM_ORNAMENT_SLOTS;
    }
}

// Whole rows of nine, so that every cell lies inside the frame.
int CGetMetaKeyDlg::RowCount() const
{
    // Rounds up: 21 cells give (21 + 8) / 9 = 3 rows. An empty library still gets one row, so the
    // frame doesn't collapse.
    return std::max (1, (CellCount() + NUM_COLUMNS - 1) / NUM_COLUMNS);
}

// 80 for the palettes; expressions 60 while they fit, else sharing 320.
int CGetMetaKeyDlg::CellHeight() const
{
    if (m_group != 1)
        return 80;
    // 45 cells fill five rows of 60, or 300 pixels. From 46 on the rows share 320: six rows get 53
    // each, and 64 cells in eight rows get 40.
    return CellCount() < 46 ? 60 : 320 / RowCount();
}

// Nine to a row from the frame's corner.
juce::Rectangle<int> CGetMetaKeyDlg::CellBounds (int cell) const
{
    // Cell 10 falls in column 1 of row 1, counted from 0; with 80-pixel cells its top is at 100.
    return { GRID_LEFT + (cell % NUM_COLUMNS) * CELL_WIDTH, GRID_TOP + (cell / NUM_COLUMNS) * CellHeight(), CELL_WIDTH, CellHeight() };
}

// Frame, grid lines, each cell's symbol and key, the selected cell lit.
void CGetMetaKeyDlg::paint (juce::Graphics& g)
{
    if (! m_editMode)
        return;

    // The extra pixel makes room for the closing line at the bottom.
    const int height = RowCount() * CellHeight() + 1;
    const juce::Rectangle<float> frame (GRID_LEFT, GRID_TOP, NUM_COLUMNS * CELL_WIDTH + 1, static_cast<float> (height));
    g.setColour (juce::Colour (gPrefs.m_theme.panelBackC));
    g.fillRoundedRectangle (frame, 6.0f);

    const auto& strip = m_icons;
    const auto& map = CurrentMap();
    for (int cell = 0; cell < CellCount(); ++cell)
    {
        const auto bounds = CellBounds (cell);
        if (cell == m_selected)
        {
            g.setColour (juce::Colour (gPrefs.m_theme.accentC).withAlpha (0.5f));
            g.fillRect (bounds);
        }

        // The lowest 20 pixels of the cell are kept for the key's text.
        const auto symbol = bounds.withHeight (bounds.getHeight() - 20);
        if (m_group == 1)
        {
            const auto& entry = gExpressionLibrary[static_cast<size_t> (cell)];
            g.setColour (juce::Colour (gPrefs.m_theme.dlgTextC));
            g.setFont (MakeFont (entry.m_font));
            g.drawFittedText (entry.GetName(), symbol.reduced (2), juce::Justification::centred, 2);
        }
        else if (strip.isValid() && (cell + 1) * STRIP_CELL <= strip.getWidth())
        {
            const auto target = symbol.withSizeKeepingCentre (STRIP_CELL * 2, STRIP_CELL * 2);
            g.setColour (juce::Colour (gPrefs.m_theme.dlgTextC));
            // Symbols lie side by side, so cell 3 is read from x 72, and are drawn at twice their
            // size. The last argument makes JUCE use the image as a mask filled with the current
            // colour, which is why the text colour is set first.
            g.drawImage (strip, target.getX(), target.getY(), target.getWidth(), target.getHeight(), cell * STRIP_CELL, 0,
                         STRIP_CELL, STRIP_CELL, true);
        }

        // Cells beyond the end of the map show no key.
        if (cell < map.size())
        {
            g.setColour (juce::Colour (gPrefs.m_theme.dlgTextC));
            g.setFont (InterfaceFont (13.0f));
            g.drawText (KeyText::Describe (map.getReference (cell)), bounds.withTop (bounds.getBottom() - 20),
                        juce::Justification::centred);
        }
    }

    // Drawn after the cells so that the selection's fill doesn't cover the lines. Both loops start
    // at 1 because the outer edges belong to the rounded frame.
    g.setColour (juce::Colour (gPrefs.m_theme.sectionFrameC));
    for (int column = 1; column < NUM_COLUMNS; ++column)
        g.drawVerticalLine (GRID_LEFT + column * CELL_WIDTH, frame.getY(), frame.getBottom());
    for (int row = 1; row < RowCount(); ++row)
        g.drawHorizontalLine (GRID_TOP + row * CellHeight(), frame.getX(), frame.getRight());
    g.drawRoundedRectangle (frame, 6.0f, 1.0f);
}
