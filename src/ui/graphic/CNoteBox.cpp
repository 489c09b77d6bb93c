#include "ui/graphic/CNoteBox.h"

#include "prefs/TPrefs.h"
#include "tasks/core/CSelect.h"
#include "ui/graphic/CGraphicInfo.h"
#include "ui/graphic/GraphicEditorLinks.h"
#include "ui/palettes/PaletteCommands.h"

namespace
{
    // The codes of the box's cells (the tool panel's note box's codes).
    constexpr int NOTEBOX_VALUE_CODE_OFFSET = 1;
    constexpr int NOTEBOX_OPTION_CODE_OFFSET = 10;
    constexpr int NOTEBOX_START_CELL = 2;
}

// Detached from the tool panel: its clicks never switch the transport's
// tool, its articulation button stays hidden.
CNoteBox::CNoteBox()
{
    setName ("Graphic Note Box");
    InitBox ({ 0, 0 }, NOTES_KIND, NUM_BOX_CELLS, BOX_COLUMNS, NOTEBOX_START_CELL);
    for (int cell = 0; cell < NUM_BOX_CELLS; ++cell)
        m_codes[static_cast<std::size_t> (cell)] = cell + (cell < FIRST_OPTION_CELL ? NOTEBOX_VALUE_CODE_OFFSET : NOTEBOX_OPTION_CODE_OFFSET);
    m_cell = m_codes[NOTEBOX_START_CELL];
    m_bDetached = true;
    Layout();
    m_insertState = gToolState;
    GetInsertState();
}

// See the header.
int CNoteBox::CellCommand (int cell) const
{
    return IsCell (cell) ? FIRST_NOTE_COMMAND + m_codes[static_cast<std::size_t> (cell)] : 0;
}

// See the header.
int CNoteBox::GetCellSize() const
{
    return BOX_CELL_SIZE;
}

// The value and its options, the accidental, the heads and the step
// settings; the record stays a note-tool record.
const TToolState& CNoteBox::GetInsertState()
{
    TToolState& state = m_insertState;
    const TToolState& tool = gToolState;
    state.m_tool = TToolState::INSERT_TOOL;
    state.m_tab = 0;
    state.m_kind = NOTES_KIND;
    state.m_cursorState = -1;
    state.m_noteCell = tool.m_noteCell;
    state.m_code = tool.m_noteCell;
    state.m_sub = tool.m_noteCell >= FIRST_REST_CELL ? REST_VARIANT : 0;
    state.m_dots = tool.m_dots;
    state.m_tupletNum = tool.m_tupletNum;
    state.m_tupletIn = tool.m_tupletIn;
    state.m_bGrace = tool.m_bGrace;
    state.m_accidental = tool.m_accidental;
    state.m_bCautionary = tool.m_bCautionary;
    state.m_headStyle = tool.m_headStyle;
    state.m_bStepArticulation = tool.m_bStepArticulation;
    state.m_stepArticulation = tool.m_stepArticulation;
    state.SetStepPitch (tool.m_stepPitch, tool.m_stepSpelling);
    return state;
}

// A cell's command goes to the tool panel's note box (or to the selection);
// the cells then light as the tool record has them.
void CNoteBox::mouseDown (const juce::MouseEvent& event)
{
    const int cell = HitCell (event.getPosition());
    if (cell < 0 || ! PaletteCommandAnswered (CellCommand (cell)))
        return;
    if (gGraphicInfo != nullptr)
    {
        if (gGraphicEditorLinks.setTool)
            gGraphicEditorLinks.setTool (CGraphicInfo::TOOL_PENCIL);
        gGraphicInfo->SetTool (CGraphicInfo::TOOL_PENCIL);
    }
    gClickCount = event.getNumberOfClicks();
    DoPaletteCommand (CellCommand (cell));
    RefreshFromTool();
}

// Cells whose command nobody answers now are dimmed: they do nothing.
bool CNoteBox::IsCellAnswered (int cell) const
{
    return PaletteCommandAnswered (CellCommand (cell));
}
