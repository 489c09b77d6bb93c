/*
 * Makes the selection something an edit task can copy, exchange, empty and free without knowing
 * how CSelect is stored. The work is done by small functions placed in gTaskLinks, so callers go
 * through that table and InstallSelectionSnapshotLinks must have run first. A copy belongs to
 * whoever asked for it until it is freed or handed to the score by an exchange.
 */
#include "tasks/core/SelectionSnapshots.h"

#include "model/score/CScore.h"
#include "model/score/CScoreTask.h"
#include "tasks/core/CSelect.h"

#include <algorithm>
#include <new>

// Every member but the repaint list.
CSelect* CopySelection (const CSelect& selection)
{
    // Without memory the result is null rather than an exception, so the caller has to test it. A
    // member added to CSelect must also be added to the list below, or undo loses it.
    auto* copy = new (std::nothrow) CSelect;
    if (copy == nullptr)
        return nullptr;
    copy->m_numSelected = selection.m_numSelected;
    copy->m_numNotes = selection.m_numNotes;
    copy->m_numRawNotes = selection.m_numRawNotes;
    copy->m_numTabNotes = selection.m_numTabNotes;
    copy->m_numBeams = selection.m_numBeams;
    copy->m_numFrames = selection.m_numFrames;
    copy->m_numLyrics = selection.m_numLyrics;
    copy->m_numMarkedTrkBars = selection.m_numMarkedTrkBars;
    copy->m_pressTrack = selection.m_pressTrack;
    copy->m_pressBar = selection.m_pressBar;
    copy->m_pressClock = selection.m_pressClock;
    copy->m_pressSlot = selection.m_pressSlot;
    copy->m_mode = selection.m_mode;
    copy->m_pScore = selection.m_pScore;
    copy->m_anchor = selection.m_anchor;
    copy->m_firstPage = selection.m_firstPage;
    copy->m_firstTrack = selection.m_firstTrack;
    copy->m_firstStaff = selection.m_firstStaff;
    copy->m_firstLine = selection.m_firstLine;
    copy->m_firstBar = selection.m_firstBar;
    copy->m_firstClock = selection.m_firstClock;
    copy->m_firstSlot = selection.m_firstSlot;
    copy->m_lastPage = selection.m_lastPage;
    copy->m_lastTrack = selection.m_lastTrack;
    copy->m_lastStaff = selection.m_lastStaff;
    copy->m_lastLine = selection.m_lastLine;
    copy->m_lastBar = selection.m_lastBar;
    copy->m_lastClock = selection.m_lastClock;
    copy->m_lastSlot = selection.m_lastSlot;
    std::copy (std::begin (selection.m_rect), std::end (selection.m_rect), copy->m_rect);
    return copy;
}

// Copy, free, exchange, empty, select a head.
void InstallSelectionSnapshotLinks()
{
    gTaskLinks.copySelection = [] (CScore& score) { return CopySelection (CSelect::Of (score)); };
    gTaskLinks.freeSelection = [] (CSelect* selection) { delete selection; };
    gTaskLinks.swapSelection = [] (CScore& score, CSelect*& selection) {
        CSelect::Of (score);
        // release() gives up the live selection without deleting it; calling reset() first would
        // destroy it. Afterwards the caller's pointer owns the former live selection, so a second
        // exchange puts both back.
        CSelect* live = score.m_pSelect.release();
        score.m_pSelect.reset (selection);
        selection = live;
    };
    // The pointer is used untested, so it must not be null.
    gTaskLinks.resetSelection = [] (CSelect* selection) { selection->Reset(); };
    gTaskLinks.selectItem = [] (CScore& score, CBarItem& item, int head, CTrkBar* trkBar) {
        CSelect::Of (score).AddItem (&item, head, trkBar, false);
    };
}
