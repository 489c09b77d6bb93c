#include "tasks/core/CSlurTool.h"

// Begins "Insert Slur" with the command the page view runs after it.
CSlurTool::CSlurTool (int command) : CDragSelect ("Insert Slur", nullptr)
{
    m_clickCommand = command;
}

// Selects the notes under the rectangle; the command does the rest.
void CSlurTool::OnMouseUp (TDragInfo& drag)
{
    CDragSelect::OnMouseUp (drag);
    m_bAddToUndo = false;
}
