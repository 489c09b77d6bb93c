#include "support/ToolBoxShelf.h"

#include "model/score/CScore.h"
#include "music/PitchTables.h"
#include "support/RecordingTaskMaker.h"
#include "support/TaskFixture.h"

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

// Both notes in voice 0 of the first staff.
void CToolBoxShelf::SelectTwoQuarterNotes (CScore& score)
{
    TaskFixture::Build (score, 1, 1, { { 0, 0, 0, QUARTER_NOTE_INDEX, 72 }, { 0, 0, 480, QUARTER_NOTE_INDEX, 74 } });
    TaskFixture::Select (score, 0, 0, 0);
    TaskFixture::Select (score, 0, 0, 480);
    InstallRecordingMakers();
    gRecordedTasks.clear();
}
