#include "support/NoteToolEntry.h"

#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "model/score/TScoreContext.h"
#include "notation/CTrkBarEntry.h"
#include "music/PitchTables.h"
#include "notation/TToolState.h"

// The first head of the voice whose clock matches.
CBarItem* NoteToolEntry::HeadAtClock (CTrkBar& trkBar, int clock, int voice)
{
    CBarItem* cursor = nullptr;
    while (trkBar.GetNextHead (cursor, TItemSV { 0, voice }))
        if (cursor->m_clock == clock)
            return cursor;
    return nullptr;
}

// The context a click gives, the tool's dots and accidental set for the
// entry and cleared after it.
bool NoteToolEntry::Enter (CScore& score, int track, int bar, const TClick& click)
{
    CTrkBar& trkBar = *score.GetTrkBar (track, bar);
    trkBar.LinkChain();
    const CBarItem* occupant = HeadAtClock (trkBar, click.clock, click.voice);
    TScoreContext ctx;
    ctx.Reset();
    ctx.m_valueIndex = click.rest ? click.value + NUM_NOTE_VALUES : click.value;
    ctx.m_hPos = occupant != nullptr ? occupant->m_slot : score.GetBar (bar)->ClockToPos (click.clock, true);
    ctx.m_clock = click.clock;
    ctx.m_voice = click.voice;
    ctx.m_filterVoice = click.voice;
    ctx.m_sPos = click.sPos;
    gToolState.m_dots = click.dots;
    gToolState.m_accidental = click.accidental;
    CTrkBarEntry entryOps (trkBar);
    const bool entered = click.rest ? entryOps.InsertRest (&ctx, false) : entryOps.InsertNote (&ctx, false);
    gToolState.m_dots = 0;
    gToolState.m_accidental = 0;
    // The tool has found what the entry made by its marks; they go.
    for (CBarItem* item : trkBar.GetItems()->GetLiveRecords())
        item->SetMarked (false);
    return entered;
}
