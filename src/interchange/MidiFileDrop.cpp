#include "interchange/MidiFileDrop.h"

#include "interchange/MidiFileImport.h"
#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/items/TError.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "model/score/CScoreTask.h"
#include "model/score/TScoreContext.h"
#include "notation/CNotationEngine.h"
#include "notation/CTrkBarServices.h"
#include "notation/TNotationSettings.h"

#include <algorithm>
#include <climits>
#include <memory>

namespace
{
    constexpr int DROP_MIN_DURATION = 16;

    // The first and last measure a drop touched.
    struct TDropSpan
    {
        int first = -1;
        int last = -1;
        int smallestDistance = INT_MAX;
    };

    // Each listed note into the measure holding its clock, counted from the
    // place's measure; the first note of a measure saves it for undo and
    // clears it. Notes past the last measure are dropped.
    bool PlaceDroppedNotes (CScore& score, const TScoreContext& place, const TMidiNoteList& notes, CScoreTask& task, TDropSpan& span)
    {
        int bar = place.m_measure;
        std::int64_t barStart = 0;
        int previousTick = -1;
        for (int i = 0; i < notes.GetCount(); ++i)
        {
            const TMIDIEvent& event = notes[i];
            while (bar < score.GetNumBars() && event.tick >= barStart + score.GetBar (bar)->GetLength())
            {
                barStart += score.GetBar (bar)->GetLength();
                ++bar;
            }
            if (bar >= score.GetNumBars())
                break;
            CTrkBar* trkBar = score.GetTrkBar (place.m_track, bar);
            if (trkBar == nullptr)
                return false;
            if (bar != span.last)
            {
                if (! task.SaveTrkBar (place.m_track, bar))
                    return false;
                trkBar->DeleteAllItems();
                span.first = span.first < 0 ? bar : span.first;
                span.last = bar;
            }
            if (previousTick >= 0 && event.tick > previousTick)
                span.smallestDistance = std::min (span.smallestDistance, event.tick - previousTick);
            previousTick = event.tick;

            TMidiPendingNote note;
            note.track = place.m_track;
            note.bar = bar;
            note.clock = static_cast<std::int32_t> (event.tick - barStart);
            note.startTick = event.tick;
            note.duration = std::max<int> (DROP_MIN_DURATION, event.length);
            note.pitch = event.data1;
            note.velocity = event.data2;
            note.voice = static_cast<std::uint8_t> (std::clamp (place.m_voice, 0, 7));
            trkBar->LinkChain();
            if (! CTrkBarServices (*trkBar).AddRawNote (note, place.m_staff))
                return false;
        }
        return true;
    }

    // The touched measures notated, charted, justified and cleaned.
    bool NotateDroppedNotes (CScore& score, const TScoreContext& place, const TDropSpan& span)
    {
        CTrack* track = score.GetTrack (place.m_track);
        if (track == nullptr)
            return false;
        track->ApplyDrumMap();
        InitNotationForDrop (&score, span.smallestDistance == INT_MAX ? 120 : span.smallestDistance);
        if (NotateBars (place.m_track, span.first, span.last, place.m_staff, place.m_staff, place.m_voice) != CNotationEngine::NOTATE_OK)
            return false;
        if (gMidiImportLinks.reduceRests != nullptr)
            gMidiImportLinks.reduceRests (score, place.m_track, span.first, span.last);
        for (int b = span.first; b <= span.last; ++b)
        {
            CBar* bar = score.GetBar (b);
            if (bar == nullptr || ! bar->BuildBeatChart())
                return false;
            if (CLine* line = bar->GetLine())
                line->JustifyBars();
            if (CTrkBar* trkBar = score.GetTrkBar (place.m_track, b))
                trkBar->PurgeDeletedItems();
        }
        score.ReflowBars (false, false, 0, nullptr);
        return true;
    }
}

// The hit test gives the track, measure, staff and voice.
int ImportMidiDrop (CScore& score, juce::Point<int> point, const juce::File& file)
{
    TScoreContext place = score.m_context;
    score.HitTest (point, place);
    return ImportMidiAt (score, place, file);
}

// First pass with the dialog, then one "Import Midi" task over the notes.
// Nothing on a part: its copy of the music is built again from the main
// score at each showing, out of Edit > Undo's reach.
int ImportMidiAt (CScore& score, const TScoreContext& place, const juce::File& file)
{
    if (score.IsPartScore())
        return ERROR_CANCELLED;
    CMidiFileReader reader;
    reader.InitMidiReader (&score);
    if (! reader.LoadMidiFileData (file))
        return ERROR_FILE_NOT_FOUND;
    auto import = std::make_unique<TMidiImport>();
    try
    {
        if (const int result = BeginMidiImport (*import, reader); result != 0)
            return gErrorCode = static_cast<TErrorCode> (result);
    }
    catch (const EMidiNoteListError&)
    {
        return gErrorCode = ERROR_OUT_OF_MEMORY;
    }
    if (gMidiImportLinks.runDialog != nullptr && ! gMidiImportLinks.runDialog (*import, "Importing " + file.getFullPathName()))
        return ERROR_CANCELLED;
    if (import->noteList.GetCount() == 0 || score.GetTrack (place.m_track) == nullptr || score.GetBar (place.m_measure) == nullptr)
        return ERROR_NONE;

    auto task = std::make_unique<CScoreTask>();
    task->BeginTask (&score, "Import Midi");
    TDropSpan span;
    bool done = false;
    try
    {
        done = PlaceDroppedNotes (score, place, import->noteList, *task, span) && span.first >= 0
            && NotateDroppedNotes (score, place, span);
    }
    catch (const TError&)
    {
        done = false;
    }
    if (span.first < 0)
        return ERROR_NONE;   // every note lay past the last measure: nothing changed
    if (! done)
    {
        // What was changed goes back to the saved state.
        task->SwapUndoState();
        return gErrorCode = ERROR_OUT_OF_MEMORY;
    }
    CScoreTask* running = task.get();
    score.AddUndoTask (task.release());
    running->FinishTask();
    return ERROR_NONE;
}
