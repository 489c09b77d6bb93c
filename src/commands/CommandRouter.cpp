#include "commands/CommandRouter.h"

#include "commands/CommandLinks.h"
#include "commands/CommandTaskRows.h"
#include "commands/CurrentScore.h"
#include "commands/EditMenuDispatch.h"
#include "commands/NotesMenuDispatch.h"
#include "commands/OpenScores.h"
#include "commands/ScoreAccessors.h"
#include "commands/ScoreMenuDispatch.h"
#include "commands/TaskMakers.h"
#include "items/CGuitarFrame.h"
#include "model/items/CScoreItem.h"
#include "model/items/ItemTypes.h"
#include "model/score/CScore.h"
#include "model/score/CScoreTask.h"
#include "notation/TToolState.h"
#include "render/CArtist.h"
#include "tasks/core/CSelect.h"

#include <memory>

namespace
{
    // The menu blocks.
    constexpr int ROUTER_FILE_BLOCK = 0x2000;
    constexpr int ROUTER_EDIT_BLOCK = 0x2100;
    constexpr int ROUTER_SCORE_BLOCK = 0x2200;
    constexpr int ROUTER_TRACKS_BLOCK = 0x2300;
    constexpr int ROUTER_MEASURES_BLOCK = 0x2400;
    constexpr int ROUTER_NOTES_BLOCK = 0x2500;
    constexpr int ROUTER_BLOCK_SIZE = 0x100;

    // Ids carried out here.
    constexpr int ROUTER_PLAY_FROM_START = 0x3001;
    constexpr int ROUTER_STOP = 0x3003;
    constexpr int ROUTER_EDIT_GUITAR_FRAME = 0x3308;
    constexpr int ROUTER_REFRESH_PLAY_STATE = 0x3538;
    constexpr int ROUTER_QUICK_SYMBOLS = 0x6000;
    constexpr int ROUTER_PEN_FIRST = 0x3517;
    constexpr int ROUTER_PEN_LAST = 0x352B;
    constexpr int ROUTER_GUITAR_CELL = 0x352D;
    constexpr int ROUTER_FLIP_TRANSPOSE = 0x3533;
    constexpr int ROUTER_INSERT_DYNAMIC_FIRST = 0x5600;
    constexpr int ROUTER_INSERT_DYNAMIC_LAST = 0x5700;
    // The tool record's values of the guitar cell's bend rule.
    constexpr int ROUTER_PENCIL_TOOL = 1;
    constexpr int ROUTER_GUITAR_BOX = 5;
    constexpr int ROUTER_FIRST_BEND_CODE = 16;
    // Item codes from this one on are hairpins.
    constexpr int ROUTER_FIRST_HAIRPIN_CODE = 16;
    // The guitar-frame item.
    constexpr int ROUTER_GUITAR_FRAME_TYPE = 40;

    // Ids handed to the Measures and Notes dispatchers as they are.
    bool IsMeasuresItemEdit (int id)
    {
        return id == 0x3300 || id == 0x330B || id == 0x330F || id == 0x3408;
    }

    // The accidental, ottava, Groups-cell and note-key ids of the Notes
    // dispatcher.
    bool IsNotesId (int id)
    {
        return id == 0x330C || id == 0x3401 || id == 0x3402 || (id >= 0x3500 && id <= 0x3507) || id == 0x3509
               || (id >= 0x350B && id <= 0x350D) || (id >= 0x5000 && id <= 0x5008) || id == 0x5012
               || (id >= 0x5015 && id <= 0x5019) || id == 0x5063 || (id >= 0x50C8 && id <= 0x50CF);
    }

    // The palette tasks keep the selection.
    constexpr unsigned ROUTER_PALETTE = ROW_KEEP_SELECTION;

    // The ids that build their task here.
    const TTaskRow kRouterRows[] = {
        { 0x3301, 0x3301, "CEditBarreTask", "Edit Barre" },
        { 0x3302, 0x3302, "CEditPlaybackTask", "Edit Playback" },
        { 0x3303, 0x3303, "CDynamicTask", "Edit Dynamic" },
        { 0x3304, 0x3304, "CEndingTask", "Set Ending" },
        { 0x3305, 0x3305, "CEditExprTask", "Edit Expression" },
        { 0x3306, 0x3306, "CEditGlissTask", "Edit Glissando" },
        { 0x3307, 0x3307, "CEditPlaybackTask", "Edit Playback" },
        { 0x3309, 0x3309, "CHairpinTask", "Edit Hairpin" },
        { 0x330A, 0x330A, "CHarpTask", "Edit Harp Pedal" },
        { 0x330D, 0x330D, "CEditRepeatTask", "Edit Repeat" },
        { 0x3310, 0x3310, "CEditPlaybackTask", "Edit Playback" },
        { 0x3311, 0x3311, "CEditTupletTask", "Edit Tuplet" },
        { 0x3312, 0x3312, "CEditPlaybackTask", "Edit Playback" },
        { 0x3400, 0x3400, "CBreakBarlineTask", "Break Barline" },
        { 0x3403, 0x3403, "CEraseBarTask", "Delete Measure Item" },
        { 0x3404, 0x3404, "CEraseBracketTask", "Delete Bracket" },
        { 0x3405, 0x3405, "CEraseBarTask", "Delete Ending" },
        { 0x3406, 0x3406, "CEraseTask", "Delete Items" },
        { 0x3407, 0x3407, "CScaleItemTask", "Scale Item" },
        { 0x3409, 0x3409, "CAddEndingTask", "First Ending" },
        { 0x3420, 0x3429, "CBarlineTask", "Insert Bar Line" },
        { 0x350E, 0x350E, "CDrumTask", "Add Drum Mark", ROW_RECEIVED, RowFixed (0) },
        { 0x3510, 0x3516, "CDrumTask", "Add Drum Mark", ROW_RECEIVED, RowFixed (0) },
        { ROUTER_PEN_FIRST, ROUTER_PEN_LAST, "CPenTask", "Pen Task", ROW_RECEIVED, ROW_RECEIVED, TRowNeed::selection, ROUTER_PALETTE },
        { 0x352F, 0x3531, "CNoteHeadTask", "Set Note Head", ROW_RECEIVED, ROW_ITEM_CODE, TRowNeed::none, ROUTER_PALETTE },
        { ROUTER_FLIP_TRANSPOSE, ROUTER_FLIP_TRANSPOSE, "CFlipTransposeTask", "Show Tracks Transposed", ROW_RECEIVED, RowFixed (0) },
        { 0x3535, 0x3536, "CAddExprTask", "Add Expression" },
        { 0x3537, 0x3537, "CChangeDrumPitchTask", "Change Note Pitch" },
        { 0x5200, 0x5400, "CAddMarkTask", "Add Mark", ROW_RECEIVED, RowFixed (0) },
    };

    // The measure-number edit, which keeps a part's numbers in the main score.
    constexpr int ROUTER_MEASURE_NUMBER = 0x3300;

    // The ids that edit the items of the shown score's music: the items'
    // editors, the tool panel's cells and marks, the accidental and note
    // keys, the insertions. A part's copy of that music is built again from
    // the main score at each showing, and its own undo list is out of
    // Edit > Undo's reach: while a part is shown these wait for the full
    // score. The measure number is kept for the part in the main score,
    // its step filed there.
    bool EditsShownMusic (int id)
    {
        return IsNotesId (id) || (IsMeasuresItemEdit (id) && id != ROUTER_MEASURE_NUMBER) || id == ROUTER_EDIT_GUITAR_FRAME
               || id == ROUTER_GUITAR_CELL || (id >= ROUTER_INSERT_DYNAMIC_FIRST && id <= ROUTER_INSERT_DYNAMIC_LAST)
               || FindTaskRow (kRouterRows, id) != nullptr;
    }

    // The guitar and jazz cells: a bend for the guitar box's codes from 16
    // on, else a mark.
    const TTaskRow kBendRow { ROUTER_GUITAR_CELL, ROUTER_GUITAR_CELL, "CAddBendTask", "Add Bend", ROW_RECEIVED,
                              RowFixed (0), TRowNeed::none, ROUTER_PALETTE };
    const TTaskRow kMarkCellRow { ROUTER_GUITAR_CELL, ROUTER_GUITAR_CELL, "CAddMarkTask", "Add Mark", ROW_RECEIVED,
                                  ROW_ITEM_CODE, TRowNeed::none, ROUTER_PALETTE };

    // Which of the two the tool record asks for.
    void RunGuitarCell (int id, int parameter)
    {
        const bool bend = gToolState.m_tool == ROUTER_PENCIL_TOOL && gToolState.m_tab == 0
                          && gToolState.m_kind == ROUTER_GUITAR_BOX && gToolState.m_code >= ROUTER_FIRST_BEND_CODE;

        if (! bend)
        {
            RunTaskRow (kMarkCellRow, id, parameter);
            return;
        }

        TTaskRow row = kBendRow;
        row.param = RowFixed (gToolState.m_code - ROUTER_FIRST_BEND_CODE);
        RunTaskRow (row, id, parameter);
    }

    // The double-clicked guitar frame's editor, when the current item is one.
    void EditGuitarFrame()
    {
        if (gScore == nullptr || ! gCommandLinks.editChordFrame)
            return;

        auto* item = gScore->GetContext().m_pItem;

        if (item == nullptr || static_cast<int> (item->m_type) != ROUTER_GUITAR_FRAME_TYPE)
            return;

        // The frame's bounds are measured with the screen artist.
        gArtist = &gScreenArtist;
        auto& frame = static_cast<CGuitarFrame&> (*static_cast<CBarItem*> (item));
        juce::Rectangle<int> bounds;
        frame.GetBounds (bounds);

        if (gScoreAccessLinks.pageToScreen != nullptr)
            bounds = gScoreAccessLinks.pageToScreen (bounds);

        gCommandLinks.editChordFrame (gScore, frame, bounds);
    }

    // The main score's play state from its flags, then the track views.
    void RefreshPlayState()
    {
        if (gScore == nullptr)
            return;

        CScore& main = gScore->m_pParent != nullptr ? *gScore->m_pParent : *gScore;
        main.UpdateTrackFlags();

        if (gCommandLinks.refreshTrackViews)
            gCommandLinks.refreshTrackViews();
    }

    // A dynamic (codes below 16) or hairpin dropped at the current position
    // and filed at once; the tool record's item code as it was.
    void InsertDynamic (int id)
    {
        if (gScore == nullptr)
            return;

        const TTaskMaker* maker = FindTaskMaker ("CInsertDynamicTask");

        if (maker == nullptr || ! maker->make)
            return;

        const int savedCode = gToolState.m_code;
        gToolState.m_code = id - ROUTER_INSERT_DYNAMIC_FIRST;
        std::unique_ptr<CScoreTask> task (maker->make());

        if (task != nullptr)
        {
            task->BeginTask (gScore, gToolState.m_code < ROUTER_FIRST_HAIRPIN_CODE ? "Insert Dynamic" : "Insert Hairpin");

            if (maker->drop)
                maker->drop (*task);

            gScore->AddUndoTask (task.release());
        }

        gToolState.m_code = savedCode;
    }

    // The ids passed on or carried out without a task of their own; false
    // for the others.
    bool RouteWithoutTask (TOpenScoreList& list, int id, int parameter)
    {
        if (id >= ROUTER_PLAY_FROM_START && id <= ROUTER_STOP)
        {
            if (gCommandLinks.transportCommand)
                gCommandLinks.transportCommand (id);
            return true;
        }

        if (IsMeasuresItemEdit (id))
        {
            DoMeasuresCommand (list, id, parameter);
            return true;
        }

        if (IsNotesId (id))
        {
            DoNotesCommand (list, id, parameter);
            return true;
        }

        switch (id)
        {
            case ROUTER_EDIT_GUITAR_FRAME: EditGuitarFrame(); return true;
            case ROUTER_REFRESH_PLAY_STATE: RefreshPlayState(); return true;
            case ROUTER_QUICK_SYMBOLS:
                if (gCommandLinks.showQuickSymbols)
                    gCommandLinks.showQuickSymbols();
                return true;
            default: return false;
        }
    }

    // The menu block of an id to its dispatcher; false outside the blocks.
    bool RouteMenuBlock (TOpenScoreList& list, int id, int parameter)
    {
        if (id < ROUTER_FILE_BLOCK || id >= ROUTER_NOTES_BLOCK + ROUTER_BLOCK_SIZE)
            return false;

        switch ((id - ROUTER_FILE_BLOCK) / ROUTER_BLOCK_SIZE)
        {
            case (ROUTER_FILE_BLOCK - ROUTER_FILE_BLOCK) / ROUTER_BLOCK_SIZE:
                if (gCommandLinks.fileCommand)
                    gCommandLinks.fileCommand (id);
                break;
            case (ROUTER_EDIT_BLOCK - ROUTER_FILE_BLOCK) / ROUTER_BLOCK_SIZE: DoEditCommand (list, id, parameter); break;
            case (ROUTER_SCORE_BLOCK - ROUTER_FILE_BLOCK) / ROUTER_BLOCK_SIZE: DoScoreCommand (list, id, parameter); break;
            case (ROUTER_TRACKS_BLOCK - ROUTER_FILE_BLOCK) / ROUTER_BLOCK_SIZE: DoTracksCommand (list, id, parameter); break;
            case (ROUTER_MEASURES_BLOCK - ROUTER_FILE_BLOCK) / ROUTER_BLOCK_SIZE: DoMeasuresCommand (list, id, parameter); break;
            default: DoNotesCommand (list, id, parameter); break;
        }

        return true;
    }
}

// Menu blocks, then the ids passed on, then the task rows; the rest nothing.
void DoCommand (TOpenScoreList& list, int id, int parameter)
{
    if (RouteMenuBlock (list, id, parameter))
        return;

    if (gScore != nullptr && gScore->IsPartScore() && EditsShownMusic (id))
        return;

    if (RouteWithoutTask (list, id, parameter))
        return;

    if (id >= ROUTER_INSERT_DYNAMIC_FIRST && id <= ROUTER_INSERT_DYNAMIC_LAST)
    {
        InsertDynamic (id);
        return;
    }

    if (id == ROUTER_GUITAR_CELL)
    {
        RunGuitarCell (id, parameter);
        return;
    }

    if (const TTaskRow* row = FindTaskRow (kRouterRows, id))
        RunTaskRow (*row, id, parameter);
}

// The guitar cell is answered while either of its two tasks is built; no
// edit of the shown music is answered while a part is shown.
bool HasCommandTask (int id)
{
    if (gScore != nullptr && gScore->IsPartScore() && EditsShownMusic (id))
        return false;

    if (id == ROUTER_GUITAR_CELL)
        return FindTaskMaker (kBendRow.className) != nullptr || FindTaskMaker (kMarkCellRow.className) != nullptr;

    const TTaskRow* row = FindTaskRow (kRouterRows, id);
    return row == nullptr || FindTaskMaker (row->className) != nullptr;
}
