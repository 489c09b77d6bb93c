#include "support/ToolBoxShelf.h"

// The mixer is never current; an unknown kind changes nothing.
void CToolBoxShelf::Install()
{
    gToolBoxHost.findBox = [this] (int kind) -> CToolBox* {
        ++m_finds;
        if (kind == CToolBox::MIXER_KIND)
            return nullptr;
        for (auto* box : m_boxes)
        {
            if (box->m_kind == kind)
            {
                m_current = box;
                box->PublishTool();
                return box;
            }
        }
        return nullptr;
    };
    gToolBoxHost.currentBox = [this] { return m_current; };
}

// The boxes may outlive the shelf, the host may not.
CToolBoxShelf::~CToolBoxShelf()
{
    ResetToolBoxHost();
}

// Kept by pointer: the test owns the box.
void CToolBoxShelf::Add (CToolBox& box)
{
    m_boxes.push_back (&box);
}
