#include "commands/FindNextError.h"

#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/score/CScore.h"
#include "notation/CRawNote.h"
#include "notation/CTrkBarKeys.h"
#include "music/PitchSpelling.h"

namespace
{
    // The middle of a measure's note area, where a measure of wrong rhythm
    // puts the position.
    constexpr int MIDDLE_OF_MEASURE = 512;

    // The first note or raw note of the track-bar with a head outside
    // low..high; null when all lie inside.
    CBarItem* FindNoteOutOfRange (CTrkBar& trkBar, int low, int high)
    {
        CTrkBarKeys keys (trkBar);
        CBarItem* cursor = nullptr;

        while (trkBar.GetNextAnyNoteOrRaw (cursor))
        {
            const auto& note = *static_cast<const CRawNote*> (cursor);

            for (int n = 0; n < note.m_numParts; ++n)
            {
                const THeadPart* part = note.GetPart (n);
                if (part == nullptr)
                    break;

                int clef = 0;
                int key = 0;
                keys.GetClefAndKey (cursor->m_slot, part->GetStaff(), clef, key, nullptr);
                const int pitch = HeadPitch (part->m_sPos, part->GetAccidental(), clef, key);

                if (pitch > high || pitch < low)
                    return cursor;
            }
        }
        return nullptr;
    }

    // The current track's notes, measure by measure.
    bool FindRangeError (CScore& score, int track, int firstMeasure)
    {
        const CTrack* owner = score.GetTrack (track);
        if (owner == nullptr)
            return false;

        const int low = owner->GetRangeLow();
        const int high = owner->GetRangeHigh();

        for (int measure = firstMeasure; measure < score.GetNumBars(); ++measure)
        {
            CTrkBar* trkBar = score.GetTrkBar (track, measure);
            if (trkBar == nullptr)
                continue;

            if (const CBarItem* note = FindNoteOutOfRange (*trkBar, low, high))
            {
                score.SetCurBar (measure, note->m_slot);
                return true;
            }
        }
        return false;
    }

    // Every track of each measure, recounted, until one reports a misfit.
    bool FindRhythmError (CScore& score, int firstMeasure)
    {
        for (int measure = firstMeasure; measure < score.GetNumBars(); ++measure)
        {
            for (int track = 0; track < score.GetNumTracks(); ++track)
            {
                CTrkBar* trkBar = score.GetTrkBar (track, measure);
                if (trkBar == nullptr)
                    continue;

                int reported = -1;
                int voice = -1;
                if (trkBar->RecalcClocks (&reported, &voice) == 0)
                    continue;

                score.SetCurPosition (reported >= 0 ? reported : track, 0, measure, -1);
                score.SetHPos (MIDDLE_OF_MEASURE);
                return true;
            }
        }
        return false;
    }
}

// From the current position's track and measure.
bool FindNextError (CScore& score, bool range)
{
    if (score.IsEmpty())
        return false;

    const TScoreContext& context = score.GetContext();
    const int track = context.m_track;
    const int measure = context.m_measure;

    return range ? FindRangeError (score, track, measure) : FindRhythmError (score, measure);
}
