#include "commands/FindCommands.h"

#include "commands/CurrentScore.h"
#include "items/CData.h"
#include "items/CExpression.h"
#include "items/CSymbol.h"
#include "model/items/AlertLinks.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/items/HeadFields.h"
#include "model/items/ItemTypes.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "model/score/TScoreContext.h"
#include "notation/CRawHead.h"
#include "notation/CRawNote.h"
#include "notation/TNoteMark.h"
#include "render/MarkMetrics.h"
#include "tasks/core/CSelect.h"
#include "tasks/core/SelectionFilters.h"

#include <algorithm>

TFindLinks gFindLinks;

// No dialog and no question installed.
void ResetFindLinks()
{
    gFindLinks = TFindLinks {};
}

namespace
{
    constexpr std::uint16_t PEDAL_ON_GLYPH = 0xE650;
    constexpr std::uint16_t PEDAL_OFF_GLYPH = 0xE655;
    constexpr int NO_CLOCK = 0x7FFF;
    constexpr int NUM_PLAIN_VALUE_CHOICES = 7;

    // The tracks and measures a select-by-kind looks through: the whole
    // score while nothing is selected, else the selection's range.
    struct TKindSearchSpan
    {
        int firstTrack;
        int lastTrack;
        int firstBar;
        int lastBar;
    };

    TKindSearchSpan KindSearchSpan (const CScore& score, const CSelect& selection, bool whole)
    {
        TKindSearchSpan span { 0, score.GetNumTracks() - 1, 0, score.GetNumBars() - 1 };
        if (! whole)
        {
            span.firstTrack = std::max (span.firstTrack, static_cast<int> (selection.m_firstTrack));
            span.lastTrack = std::min (span.lastTrack, static_cast<int> (selection.m_lastTrack));
            span.firstBar = std::max (span.firstBar, static_cast<int> (selection.m_firstBar));
            span.lastBar = std::min (span.lastBar, static_cast<int> (selection.m_lastBar));
        }
        return span;
    }

    // A score's voice filter for the commands: the current voice, or every
    // voice (-1) with the all-voices flag.
    int VoiceFilter (CScore& score)
    {
        const TScoreContext& ctx = score.GetContext();
        return ctx.m_flags[TScoreContext::FLAG_ALL_VOICES] != 0 ? -1 : ctx.m_voice;
    }

    // The music-font glyph of a symbol item.
    int SymbolGlyph (const CBarItem& item)
    {
        return static_cast<const CSymbol&> (item).m_data;
    }

    // Whether an item is of the kind a select-by-kind id takes.
    bool IsOfKind (const CBarItem& item, int id)
    {
        switch (id)
        {
            case SELECT_NOTES: return item.m_type == NOTE_OBJ;
            case SELECT_RESTS: return item.m_type == REST_OBJ;
            case SELECT_CHORDS: return item.m_type == GUITARFRAME_OBJ;
            case SELECT_SLURS: return item.m_type == SLUR_OBJ;
            case SELECT_TIES: return item.m_type == TIE_OBJ;
            case SELECT_LYRICS: return item.m_type == LYRIC_OBJ;
            case SELECT_DYNAMICS: return item.m_type == DYNAMIC_OBJ;
            case SELECT_EXPRESSIONS: return item.m_type == EXPRESSION_OBJ;
            case SELECT_HAIRPINS: return item.m_type == HAIRPIN_OBJ;
            case SELECT_GRAPHICS: return item.m_type >= GRAPHIC_OBJ && item.m_type <= GR_WEDGE_OBJ;
            case SELECT_TUPLETS: return item.m_type == TUPLET_OBJ;
            case SELECT_SYMBOLS: return item.m_type == SYMBOL_OBJ;
            case SELECT_PEDAL_ALL:
                return item.m_type == PEDAL_OBJ
                       || (item.m_type == SYMBOL_OBJ && (SymbolGlyph (item) == PEDAL_ON_GLYPH || SymbolGlyph (item) == PEDAL_OFF_GLYPH));
            case SELECT_PEDAL_ON: return item.m_type == SYMBOL_OBJ && SymbolGlyph (item) == PEDAL_ON_GLYPH;
            case SELECT_PEDAL_OFF: return item.m_type == SYMBOL_OBJ && SymbolGlyph (item) == PEDAL_OFF_GLYPH;
            default: return false;
        }
    }

    // Whether a value lies in a range.
    bool InRange (int value, int low, int high)
    {
        return value >= low && value <= high;
    }

    // Whether a note's value and dots are those of a note-value choice
    // (0-6 the values 1-7 plain, 7-13 the values 1-7 dotted).
    bool HasNoteValue (const CRawHead& head, int choice)
    {
        const bool dotted = choice >= NUM_PLAIN_VALUE_CHOICES;
        const int value = dotted ? choice - 6 : choice + 1;
        return head.GetValueIndex() == value && head.GetNumDots() == (dotted ? 1 : 0);
    }

    // Whether one of a note's marks is of a ticked articulation choice.
    bool HasChosenArticulation (const CRawHead& head, const std::uint8_t choices[8])
    {
        for (int n = 0; n < head.GetNumMarks(); ++n)
        {
            const TNoteMark* mark = head.GetMark (n);
            const TMarkMetrics* metrics = mark != nullptr ? GetSymbolMetrics (mark->m_code) : nullptr;
            if (metrics == nullptr)
                continue;
            for (int k = 0; k < 8; ++k)
                if (choices[k] != 0 && metrics->glyphAbove == ARTICULATION_GLYPHS[k])
                    return true;
        }
        return false;
    }

    // Whether a head part fails an enabled pitch, duration or velocity range.
    bool PartFails (const THeadPart& part, int duration, const TNoteCriteria& notes)
    {
        return (notes.pitchOn != 0 && ! InRange (part.m_pitch, notes.pitchLow, notes.pitchHigh))
               || (notes.durationOn != 0 && ! InRange (duration, notes.durationLow, notes.durationHigh))
               || (notes.velocityOn != 0 && ! InRange (part.m_onVelocity, notes.velocityLow, notes.velocityHigh));
    }

    // Whether the whole note fails its value or articulation criteria.
    bool NoteFails (const CRawHead& head, const TNoteCriteria& notes)
    {
        return (notes.noteValueOn != 0 && ! HasNoteValue (head, notes.noteValue))
               || (notes.articulationsOn != 0 && ! HasChosenArticulation (head, notes.articulations));
    }

    // Whether a note's clock is one of the filter's positions in the measure.
    bool AtFilterPosition (int clock, int barLength, const TNoteFilter& filter)
    {
        if (filter.multiples == 0 || filter.positionStep < 1)
            return clock == filter.positionStart;
        for (int position = filter.positionStart; position < barLength; position += filter.positionStep)
            if (clock == position)
                return true;
        return false;
    }

    // The expression's playback sends the type of the find filter.
    bool SendsExpressionType (const CExpression& expression, int type)
    {
        const TExprPlayback& p = expression.m_playback;
        switch (type)
        {
            case 0: return expression.m_startTempo != 0 || expression.m_endTempo != 0;
            case 1: return p.m_bank != 0;
            case 2: return p.m_prgChg != 0;
            case 3: return p.m_ctrlNum != 0;
            case 4: return p.m_channelNum != 0;
            case 5: return p.m_ksPitch != 0;
            default: return false;
        }
    }

    // Whether a value passes a range criterion that is switched on.
    bool PassesRange (const TRangeCriterion& range, int value)
    {
        return range.rangeOn == 0 || InRange (value, range.low, range.high);
    }

    // The data part of the find filter (notes are never taken here).
    bool PassesData (const CBarItem& item, const TFindFilter& filter)
    {
        const TItemType type = item.m_type;
        if (filter.dataOn != 0 && (type == CONTROLLER_OBJ || type == PEDAL_OBJ || type == SYMBOL_OBJ))
        {
            const bool controller = type == CONTROLLER_OBJ;
            const int number = controller ? static_cast<const CData&> (item).GetData1() : item.GetPlayController (0);
            const int value = controller ? static_cast<const CData&> (item).GetData2Byte() : item.GetPlayControllerValue (0);
            if ((filter.controllerOn == 0 || number == filter.controller)
                && (filter.valueOn == 0 || InRange (value, filter.valueLow, filter.valueHigh))
                && (controller || number >= 0))
                return true;
        }
        if (filter.pitchBendOn != 0 && type == PITCHBEND_OBJ)
            return filter.pitchBendValueOn == 0 || item.GetValue() == filter.pitchBendValue;
        if (filter.programChange.on != 0 && type == PATCHCHANGE_OBJ)
            return PassesRange (filter.programChange, item.GetValue());
        if (filter.tempo.on != 0 && type == TEMPO_OBJ)
            return PassesRange (filter.tempo, item.GetValue());
        if (filter.hairpin.on != 0 && type == HAIRPIN_OBJ)
            return PassesRange (filter.hairpin, item.GetValue());
        if (filter.dynamic.on != 0 && type == DYNAMIC_OBJ)
            return PassesRange (filter.dynamic, item.GetValue());
        if (filter.expressionOn != 0 && type == EXPRESSION_OBJ)
            return filter.expressionTypeOn == 0
                   || SendsExpressionType (static_cast<const CExpression&> (item), filter.expressionType);
        return false;
    }

    // Whether an item is what the find looks for: a note whose every head
    // part and the note itself pass the note criteria, else the data part.
    bool MatchesFind (const CBarItem& item, const TFindFilter& filter)
    {
        if (item.m_type == NOTE_OBJ)
        {
            if (filter.notesOn == 0)
                return false;
            const auto& note = static_cast<const CRawNote&> (item);
            const int duration = static_cast<int> (GetHeadDuration (item));
            for (int n = 0; n < note.m_numParts; ++n)
                if (PartFails (*note.GetPart (n), duration, filter.notes))
                    return false;
            return ! NoteFails (note, filter.notes);
        }
        return PassesData (item, filter);
    }

    // The note filter on a note just selected: heads outside the ranges are
    // deselected, then the whole note when its value, position or
    // articulations fail.
    void TrimByNoteFilter (CSelect& selection, CBarItem& item, CTrkBar& trkBar)
    {
        auto& note = static_cast<CRawNote&> (item);
        const TNoteCriteria& notes = gNoteFilter.notes;
        const int duration = static_cast<int> (GetHeadDuration (item));
        for (int n = 0; n < note.m_numParts; ++n)
            if (PartFails (*note.GetPart (n), duration, notes))
                selection.DeselectItemPart (&item, n, &trkBar, false);
        const bool position = gNoteFilter.positionOn != 0
                              && ! AtFilterPosition (item.m_clock, trkBar.GetBarLength(), gNoteFilter);
        if (NoteFails (note, notes) || position)
            selection.DeselectItemPart (&item, CSelect::ALL_PARTS, &trkBar, false);
    }

    // Whether a select-by-kind id takes an item (the note filter takes
    // every note and trims it afterwards).
    bool TakesItem (const CBarItem& item, int id)
    {
        if (id == SELECT_NOTE_FILTER)
            return item.m_type == NOTE_OBJ;
        if (id == SELECT_DATA_FILTER)
            return item.m_type != NOTE_OBJ && PassesData (item, gFindFilter);
        return IsOfKind (item, id);
    }

    // Where a find starts or found its item.
    struct TFindPlace
    {
        int track = 0;
        int bar = 0;
        int clock = 0;
    };

    // The place of the one selected item, scanning the tracks from the
    // cursor's over the selection's bars; false when there is none.
    bool FindSelectedPlace (CScore& score, CSelect& selection, TFindPlace& place)
    {
        bool found = false;
        const int firstBar = std::max (0, static_cast<int> (selection.m_firstBar));
        const int lastBar = std::min (score.GetNumBars() - 1, static_cast<int> (selection.m_lastBar));
        for (int t = std::max (0, static_cast<int> (score.GetContext().m_track)); t < score.GetNumTracks(); ++t)
            for (int b = firstBar; b <= lastBar; ++b)
                for (CBarItem* item : score.GetTrkBar (t, b)->GetItems()->GetLiveRecords())
                    if (item->IsSelected())
                    {
                        place = { t, b, item->m_clock };
                        found = true;
                    }
        return found;
    }

    // The first matching item from a start, track by track from the
    // cursor's; the first track from the start, later ones from the
    // cursor's bar and clock. Null when none.
    CBarItem* SearchFrom (CScore& score, const TFindPlace& start, const TFindPlace& cursor, TFindPlace& found)
    {
        const int voice = VoiceFilter (score);
        for (int t = cursor.track; t < score.GetNumTracks(); ++t)
        {
            const TFindPlace& from = t == cursor.track ? start : cursor;
            for (int b = std::max (0, from.bar); b < score.GetNumBars(); ++b)
            {
                CTrkBar* trkBar = score.GetTrkBar (t, b);
                if (trkBar == nullptr || trkBar->GetItems() == nullptr)
                    continue;
                for (CBarItem* item : trkBar->GetItems()->GetLiveRecords())
                {
                    if ((b == from.bar && item->m_clock < from.clock) || (voice >= 0 && item->GetVoice() != voice))
                        continue;
                    if (MatchesFind (*item, gFindFilter))
                    {
                        found = { t, b, item->m_clock };
                        return item;
                    }
                }
            }
        }
        return nullptr;
    }

    // Selects the found item with its heads and makes its place current.
    void ShowFound (CScore& score, CSelect& selection, CBarItem& item, const TFindPlace& place)
    {
        CTrkBar& trkBar = *score.GetTrkBar (place.track, place.bar);
        trkBar.LinkChain();
        const int staff = item.GetStaff();
        const int slot = item.m_slot;
        const bool midiData = item.m_type >= AFTERTOUCH_OBJ && item.m_type <= PITCHBEND_OBJ;
        selection.AddItem (&item, CSelect::ALL_PARTS, &trkBar, true);
        selection.CountItems();
        score.SetCurPosition (place.track, staff, place.bar, -1);
        TScoreContext& ctx = score.GetContext();
        if (CBar* bar = score.GetBar (place.bar))
            ctx.m_hPos = bar->ClockToPos (place.clock, true);
        selection.m_firstSlot = slot + 1;
        selection.m_firstBar = place.bar;
        ScrollViewsTo (place.track, place.bar, staff, ctx.m_hPos);
        RepaintEditViews();
        if (midiData && gFindLinks.showDataLanes != nullptr)
            gFindLinks.showDataLanes();
    }
}

// Candidates, the kind's test, the note filter's trimming, the recount.
void SelectByKind (CSelect& selection, int id)
{
    if (selection.m_pScore == nullptr || id < SELECT_NOTE_FILTER || id > SELECT_PEDAL_OFF)
        return;
    CScore& score = *selection.m_pScore;
    const bool whole = selection.m_numSelected == 0;
    if (id == SELECT_NOTE_FILTER
        && (gFindLinks.runNoteFilterDialog == nullptr || ! gFindLinks.runNoteFilterDialog (gNoteFilter)))
        return;
    if (id == SELECT_DATA_FILTER
        && (gFindLinks.runFindDialog == nullptr || ! gFindLinks.runFindDialog (gFindFilter, EFindForm::dataFilter)))
        return;

    const auto [firstTrack, lastTrack, firstBar, lastBar] = KindSearchSpan (score, selection, whole);
    const int voice = VoiceFilter (score);
    for (int t = firstTrack; t <= lastTrack; ++t)
        for (int b = firstBar; b <= lastBar; ++b)
        {
            CTrkBar* trkBar = score.GetTrkBar (t, b);
            if (trkBar == nullptr || trkBar->GetItems() == nullptr)
                continue;
            trkBar->LinkChain();
            // Selecting does not grow the buffer, so the records stay put.
            for (CBarItem* item : trkBar->GetItems()->GetLiveRecords())
            {
                const bool selected = item->IsSelected();
                const bool candidate = whole ? (! selected && (voice < 0 || item->GetVoice() == voice)) : selected;
                if (! candidate)
                    continue;
                if (TakesItem (*item, id))
                {
                    selection.ExtendRange (item, CSelect::ALL_PARTS, trkBar);
                    if (id == SELECT_NOTE_FILTER)
                        TrimByNoteFilter (selection, *item, *trkBar);
                }
                else if (selected)
                    selection.DeselectItemPart (item, CSelect::ALL_PARTS, trkBar, false);
            }
        }
    selection.CountItems();
    RepaintEditViews();
}

// The same candidates as SelectByKind, each asked of every kind.
unsigned SelectByKindEffects (CSelect& selection)
{
    if (selection.m_pScore == nullptr)
        return 0;
    CScore& score = *selection.m_pScore;
    const bool whole = selection.m_numSelected == 0;
    const auto [firstTrack, lastTrack, firstBar, lastBar] = KindSearchSpan (score, selection, whole);
    constexpr unsigned allKinds = (1u << (SELECT_PEDAL_OFF - SELECT_NOTES + 1)) - 1;
    const int voice = VoiceFilter (score);
    unsigned effects = 0;
    for (int t = firstTrack; t <= lastTrack; ++t)
        for (int b = firstBar; b <= lastBar; ++b)
        {
            CTrkBar* trkBar = score.GetTrkBar (t, b);
            if (trkBar == nullptr || trkBar->GetItems() == nullptr)
                continue;
            for (const CBarItem* item : trkBar->GetItems()->GetLiveRecords())
            {
                const bool selected = item->IsSelected();
                if (whole ? (selected || (voice >= 0 && item->GetVoice() != voice)) : ! selected)
                    continue;
                const bool someHeadsOnly = item->m_type == NOTE_OBJ
                                           && static_cast<const CRawNote&> (*item).CountSelectedParts()
                                                  < static_cast<const CRawNote&> (*item).m_numParts;
                for (int id = SELECT_NOTES; id <= SELECT_PEDAL_OFF; ++id)
                {
                    const bool ofKind = IsOfKind (*item, id);
                    if (whole ? ofKind : (! ofKind || someHeadsOnly))
                        effects |= 1u << (id - SELECT_NOTES);
                }
                if (effects == allKinds)
                    return effects;
            }
        }
    return effects;
}

// The start, the search, and the question at the end of the score.
void FindItem (CSelect& selection, int id)
{
    if (selection.m_pScore == nullptr || (id != FIND_ITEM && id != FIND_NEXT))
        return;
    CScore& score = *selection.m_pScore;
    if (id == FIND_ITEM
        && (gFindLinks.runFindDialog == nullptr || ! gFindLinks.runFindDialog (gFindFilter, EFindForm::findItem)))
        return;

    const TScoreContext& ctx = score.GetContext();
    TFindPlace cursor { std::max (0, static_cast<int> (ctx.m_track)), std::max (0, static_cast<int> (ctx.m_measure)),
                        static_cast<int> (ctx.m_clock) };
    TFindPlace start = cursor;
    TFindPlace selected;
    if (id == FIND_NEXT && selection.m_numSelected == 1 && FindSelectedPlace (score, selection, selected))
    {
        start = selected;
        start.clock += 1;       // past the item found last
        cursor.track = selected.track;
    }
    selection.DeselectItems();

    for (int pass = 0; pass < 2; ++pass)
    {
        TFindPlace found;
        if (CBarItem* item = SearchFrom (score, start, cursor, found))
        {
            ShowFound (score, selection, *item, found);
            return;
        }
        if (pass == 1)
            return;
        selection.m_firstBar = score.GetNumBars() - 1;
        selection.m_firstClock = NO_CLOCK;
        PlayAlertSound();
        const bool again = gFindLinks.askYesNo != nullptr
                           && gFindLinks.askYesNo ("Continue", "The end of the score was reached!", "Do you want to start at the top?");
        if (! again)
            return;
        score.SetCurPosition (0, -1, 0, 0);
        score.GetContext().m_clock = 0;
        selection.m_firstBar = 0;
        ScrollViewsTo (0, 0, 0, 0);
        cursor = TFindPlace {};
        start = cursor;
    }
}
