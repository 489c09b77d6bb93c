#include "ui/palettes/CNoteTools.h"

#include "model/score/CScore.h"
#include "music/NoteNames.h"
#include "prefs/TPrefs.h"
#include "tasks/core/CSelect.h"
#include "tasks/edit/CAddTupletTask.h"
#include "ui/palettes/CToolPanel.h"

CNoteTools* gPaletteNoteTools = nullptr;

namespace
{
    constexpr int NOTE_SYMBOLS_TAB = 0;
    constexpr int NOTE_BOX_NUM_ACCIDENTALS = 5;
    // The accidental cells' commands when applied to a selection.
    constexpr int NOTE_BOX_SET_ACCIDENTAL_COMMAND = 0x3401;
    constexpr int NOTE_BOX_SLASH_HEADS_COMMAND = 0x3531;
    constexpr int NOTE_BOX_RHYTHMIC_HEADS_COMMAND = 0x3530;
    // The music-font characters of the settings, step-input and
    // articulation buttons.
    constexpr int NOTE_BOX_SETTINGS_CHAR = 0x2609;
    constexpr int NOTE_BOX_STEP_INPUT_CHAR = 0x2615;
    constexpr int NOTE_BOX_ARTICULATION_CHAR = 0xE4A0;
    constexpr juce::uint32 NOTE_BOX_BUTTON_ON_COLOUR = 0xffe0e0e0;
    // The status row: the pitch field's size and fill, and its text size.
    constexpr int NOTE_BOX_PITCH_FIELD_WIDTH = 40;
    constexpr int NOTE_BOX_PITCH_FIELD_HEIGHT = 22;
    constexpr juce::uint32 NOTE_BOX_PITCH_FIELD_COLOUR = 0xffe0e0e0;
    constexpr float NOTE_BOX_STATUS_FONT_HEIGHT = 14.0f;

    // The accidental (1-5) of an accidental cell's code (23-32).
    int AccidentalOfCode (int code)
    {
        return 1 + (code - CNoteTools::SHARP_CELL) % NOTE_BOX_NUM_ACCIDENTALS;
    }
}

// The three buttons are made in AddControls, when the box knows whether it
// is detached.
CNoteTools::CNoteTools() = default;

// The record's refresh must not outlive the box.
CNoteTools::~CNoteTools()
{
    if (gPaletteNoteTools == this)
        InstallPaletteNoteTools (nullptr);
}

// Step input and the input settings have no answer yet: their buttons are
// shown off and disabled. Building a box leaves the step-input switch as it
// is, so a copy in the quick symbols cannot switch off the panel's.
void CNoteTools::AddControls()
{
    m_codes[EMPTY_CODE_CELL] = EMPTY_CELL;

    AddCommandButton (m_settingsBtn, this, this, NOTE_BOX_SETTINGS_CHAR, false);
    AddCommandButton (m_stepInputBtn, this, this, NOTE_BOX_STEP_INPUT_CHAR, false);
    AddCommandButton (m_articulationBtn, this, this, NOTE_BOX_ARTICULATION_CHAR, false);

    const juce::String stepKey = gToolPanelShellLinks.commandKeyText
                                     ? gToolPanelShellLinks.commandKeyText (STEP_INPUT_COMMAND)
                                     : juce::String();
    m_settingsBtn.setTooltip ("Show Settings");
    m_stepInputBtn.setTooltip ("Enable Step Input" + stepKey);
    m_articulationBtn.setTooltip ("Enable Articulation");
    m_stepInputBtn.setConnectedEdges (juce::Button::ConnectedOnRight);
    m_settingsBtn.setConnectedEdges (juce::Button::ConnectedOnLeft);

    for (auto* button : { &m_settingsBtn, &m_stepInputBtn, &m_articulationBtn })
    {
        button->m_onColour = NOTE_BOX_BUTTON_ON_COLOUR;
        button->m_offColour = gPrefs.m_theme.panelTextC;
        button->setSize (BUTTON_SIZE, BUTTON_SIZE);
    }

    m_stepInputBtn.setClickingTogglesState (false);
    m_stepInputBtn.setToggleState (false, juce::dontSendNotification);
    m_stepInputBtn.setEnabled (false);
    m_settingsBtn.setEnabled (false);
    m_articulationBtn.setToggleState (gToolState.m_bStepArticulation, juce::dontSendNotification);
    m_articulationBtn.setVisible (! m_bDetached);
}

// The buttons sit centred in the extra row, from the right edge.
juce::Rectangle<int> CNoteTools::Layout()
{
    const auto bounds = CToolBox::Layout();
    const int y = m_rows * m_cellSize + (m_cellSize - BUTTON_SIZE) / 2;
    const int width = getWidth();

    m_stepInputBtn.setBounds (width - 44, y, BUTTON_SIZE, BUTTON_SIZE);
    m_settingsBtn.setBounds (width - 23, y, BUTTON_SIZE, BUTTON_SIZE);
    m_articulationBtn.setBounds (width - 68, y, BUTTON_SIZE, BUTTON_SIZE);
    m_articulationBtn.setVisible (! m_bDetached);
    return bounds;
}

// The status row is one cell high.
int CNoteTools::GetHeight() const
{
    return (m_rows + 1) * m_cellSize;
}

// Any click drops a set accidental unless it picks another one; a second
// click on the set accidental's own cell only clears it. An accidental
// asked for on a rest changes nothing at all.
void CNoteTools::SelectCell (int cell)
{
    if (m_kind != MIXER_KIND && gToolBoxHost.findBox)
        if (auto* box = gToolBoxHost.findBox (m_kind))
            box->repaint();

    const int code = IsCell (cell) ? m_codes[static_cast<size_t> (cell)] : EMPTY_CELL;
    if (code == EMPTY_CELL)
    {
        repaint();
        return;
    }

    const bool accidentalCell = code >= SHARP_CELL && code <= LAST_ACCIDENTAL_CELL;
    if (accidentalCell && IsRestValue())
        return;

    if (gToolState.m_accidental != 0)
    {
        ClearAccidentals();
        if (code == gToolState.m_accidental + SHARP_CELL - 1)
        {
            gToolState.m_accidental = 0;
            gToolState.m_sub = 0;
            repaint();
            RepaintPageUnderMouse();
            return;
        }
    }

    ClearAccidentals();
    gToolState.m_accidental = 0;
    m_sub = 0;
    gToolState.m_sub = 0;

    auto& tool = gToolState;
    if (code >= SINGLE_DOT_CELL && code <= TRIPLE_DOTS_CELL)
    {
        const int dots = code - SINGLE_DOT_CELL + 1;
        tool.m_bGrace = false;
        tool.m_dots = tool.m_dots == dots ? 0 : dots;
    }
    else if (code == TUPLET_CELL)
        ChooseTuplet();
    else if (code == GRACE_CELL)
        tool.m_bGrace = ! tool.m_bGrace;
    else if (accidentalCell)
    {
        tool.m_bCautionary = code > LAST_PLAIN_ACCIDENTAL_CELL;
        tool.m_accidental = AccidentalOfCode (code);
        m_selected[static_cast<size_t> (cell)] = 1;
    }
    else if (code == SLASH_HEAD_CELL)
        tool.m_headStyle = tool.m_headStyle == SLASH_HEADS ? 0 : SLASH_HEADS;
    else if (code == RHYTHMIC_HEAD_CELL)
        tool.m_headStyle = tool.m_headStyle == RHYTHMIC_HEADS ? 0 : RHYTHMIC_HEADS;
    else if (code <= LAST_REST_CELL)
        ChooseValue (code);

    if (tool.m_dots != 0)
    {
        tool.m_tupletNum = 0;
        tool.m_tupletIn = 0;
    }

    UpdateCells();
    RepaintPageUnderMouse();
}

// The dialog edits the program's tuplet description, which is also the
// last tuplet chosen; a single click (or a cancelled dialog) switches the
// last tuplet on, or the set one off.
void CNoteTools::ChooseTuplet()
{
    auto& tool = gToolState;
    tool.m_dots = 0;

    if (gClickCount == 2 && gTupletDialogLinks.runTupletDlg != nullptr && gTupletDialogLinks.runTupletDlg (gTupletInfo))
    {
        tool.m_tupletNum = gTupletInfo.top;
        tool.m_tupletIn = gTupletInfo.bottom;
        return;
    }

    if (tool.m_tupletNum == 0)
    {
        tool.m_tupletNum = gTupletInfo.top;
        tool.m_tupletIn = gTupletInfo.bottom;
    }
    else
    {
        tool.m_tupletNum = 0;
        tool.m_tupletIn = 0;
    }
}

// The variant follows in UpdateCells.
void CNoteTools::ChooseValue (int code)
{
    auto& tool = gToolState;
    m_cell = code;
    tool.m_bGrace = false;
    tool.m_dots = 0;
    tool.m_tupletNum = 0;
    tool.m_tupletIn = 0;

    if (code != tool.m_noteCell)
    {
        LightCode (tool.m_noteCell, false);
        tool.m_noteCell = code;
    }
}

// The transport's tool changes only for the panel's own box; a quick copy
// (whose clicks go to the panel's box) only lights its cells, so that
// opening the quick symbols leaves the current tool as it is.
void CNoteTools::UpdateCells()
{
    const int valueCell = FindCell (m_cell);
    if (valueCell < 0)
        return;

    m_sub = valueCell <= FIRST_REST_CELL - 1 ? 0 : REST_VARIANT;
    if (m_bQuickCopy)
    {
        RefreshFromTool();
        return;
    }

    gToolState.m_code = valueCell;
    if (! m_bDetached)
        SetMouseTool (TToolState::INSERT_TOOL);

    RefreshFromTool();
    gToolState.m_sub = m_sub;
}

// The saved tool comes back whole, and the box's value cell with it.
void CNoteTools::ApplyCell (int cell)
{
    const TToolState saved = gToolState;
    gToolState.m_accidental = 0;

    SelectCell (cell);
    ActivatePaletteKind (NOTES_KIND);

    const int code = IsCell (cell) ? m_codes[static_cast<size_t> (cell)] : EMPTY_CELL;
    if (gToolState.m_tool == TToolState::INSERT_TOOL && gToolState.m_tab == NOTE_SYMBOLS_TAB && gToolState.m_kind == NOTES_KIND)
    {
        if (gToolState.m_accidental > 0)
        {
            SendCommand (NOTE_BOX_SET_ACCIDENTAL_COMMAND, gToolState.m_accidental);
            ClearAccidentals();
        }
        else if (code == SLASH_HEAD_CELL)
            SendCommand (NOTE_BOX_SLASH_HEADS_COMMAND, -1);
        else if (code == RHYTHMIC_HEAD_CELL)
            SendCommand (NOTE_BOX_RHYTHMIC_HEADS_COMMAND, -1);
    }

    RestoreTool (saved);
    m_cell = saved.m_noteCell;
    RefreshFromTool();
}

// The record's cautionary flag goes with the cells.
void CNoteTools::ClearAccidentals()
{
    for (int code = SHARP_CELL; code <= LAST_ACCIDENTAL_CELL; ++code)
        LightCode (code, false);

    gToolState.m_bCautionary = false;
    repaint();
}

// A linear search: 36 cells.
int CNoteTools::FindCell (int code) const
{
    for (int cell = 0; cell < m_count; ++cell)
        if (m_codes[static_cast<size_t> (cell)] == code)
            return cell;

    return -1;
}

// Every cell's light is set again from the record; the box's value follows
// the record's (step entry may change it).
void CNoteTools::RefreshFromTool()
{
    const auto& tool = gToolState;

    if (tool.m_noteCell >= 0 && tool.m_noteCell <= LAST_REST_CELL)
        m_cell = tool.m_noteCell;

    for (int code = 0; code <= LAST_REST_CELL; ++code)
        LightCode (code, code == m_cell);

    for (int dots = 1; dots <= 3; ++dots)
        LightCode (SINGLE_DOT_CELL + dots - 1, tool.m_dots == dots);

    LightCode (GRACE_CELL, tool.m_bGrace);
    LightCode (TUPLET_CELL, tool.m_tupletNum != 0);
    LightCode (SLASH_HEAD_CELL, tool.m_headStyle == SLASH_HEADS);
    LightCode (RHYTHMIC_HEAD_CELL, tool.m_headStyle == RHYTHMIC_HEADS);

    const int accidentalCell = tool.m_accidental > 0 && tool.m_accidental <= NOTE_BOX_NUM_ACCIDENTALS
                                   ? SHARP_CELL + tool.m_accidental - 1 + (tool.m_bCautionary ? NOTE_BOX_NUM_ACCIDENTALS : 0)
                                   : -1;
    for (int code = SHARP_CELL; code <= LAST_ACCIDENTAL_CELL; ++code)
        LightCode (code, code == accidentalCell);

    m_articulationBtn.setToggleState (tool.m_bStepArticulation, juce::dontSendNotification);
    repaint();
}

// Only the panel's box shows the tuplet.
juce::String CNoteTools::GetStatusText() const
{
    if (m_bDetached || gToolState.m_tupletNum == 0)
        return {};

    return "Tuplet " + juce::String (gToolState.m_tupletNum) + ":" + juce::String (gToolState.m_tupletIn);
}

// The pitch field is spelled in C (the key at the cursor is not known to
// the palettes yet).
void CNoteTools::paint (juce::Graphics& g)
{
    CToolBox::paint (g);

    const int height = getHeight();
    const int fieldX = m_bDetached ? m_cellSize + 4 : (getWidth() - NOTE_BOX_PITCH_FIELD_WIDTH) / 2 - 3;
    g.setFont (juce::Font (NOTE_BOX_STATUS_FONT_HEIGHT, juce::Font::bold));
    g.setColour (juce::Colour (NOTE_BOX_PITCH_FIELD_COLOUR));
    g.fillRoundedRectangle (juce::Rectangle<int> (fieldX, height - 25, NOTE_BOX_PITCH_FIELD_WIDTH, NOTE_BOX_PITCH_FIELD_HEIGHT).toFloat(), 4.0f);

    if (gScore != nullptr)
    {
        g.setColour (juce::Colours::black);
        const auto name = GetPitchName (gToolState.m_stepPitch, 0, gPrefs.m_noteNameType, gPrefs.m_middleC);
        g.drawText (name, fieldX, height - 25, NOTE_BOX_PITCH_FIELD_WIDTH, NOTE_BOX_PITCH_FIELD_HEIGHT, juce::Justification::centred);
    }

    if (const auto status = GetStatusText(); status.isNotEmpty())
    {
        g.setColour (juce::Colour (gPrefs.m_theme.panelTextC));
        g.drawSingleLineText (status, 10, height - 10);
    }
}

// A click on the articulation button switches the step articulation (its
// mark, gToolState.m_stepArticulation, stays); the other two are disabled.
void CNoteTools::buttonClicked (juce::Button* button)
{
    if (button != &m_articulationBtn)
        return;

    gToolState.m_bStepArticulation = ! gToolState.m_bStepArticulation;
    m_articulationBtn.setToggleState (gToolState.m_bStepArticulation, juce::dontSendNotification);
    m_articulationBtn.repaint();
}

// Cells holding the code; codes the box lacks are skipped.
void CNoteTools::LightCode (int code, bool lit)
{
    const int cell = FindCell (code);
    if (cell >= 0)
        m_selected[static_cast<size_t> (cell)] = lit ? 1 : 0;
}

// The refresh reaches the box through the pointer, so that a box that goes
// takes its refresh with it.
void InstallPaletteNoteTools (CNoteTools* box)
{
    gPaletteNoteTools = box;
    gRefreshNoteTools = box == nullptr ? nullptr : +[] {
        if (gPaletteNoteTools != nullptr)
            gPaletteNoteTools->RefreshFromTool();
    };
}
