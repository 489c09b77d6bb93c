/*
 * Turns one measure of the current score into a flat list of labelled entries for a caller's
 * vector. BuildBarMarkers walks the measure in a fixed sequence and passes what it finds to a
 * collector living for that one call, directly or through the jump helper. The collector remembers
 * the last kind given, so the sequence of the steps affects the kinds as well as the display
 * order. Entries are appended and the vector is not cleared first.
 */
#include "commands/TBarMarker.h"

#include "commands/CurrentScore.h"
#include "items/CHitPoint.h"
#include "items/CJumper.h"
#include "items/CText.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "model/score/TScoreContext.h"
#include "model/items/CTrkBar.h"

#include <algorithm>
#include "notation/CKeySig.h"
#include "music/NoteNames.h"
#include "music/PitchSpelling.h"
#include "music/PitchTables.h"
#include "prefs/TPrefs.h"

// Indexed directly by a jumper's m_kind, so the order is fixed; the JUMP_ constants 8, 9 and 10
// below rely on the same positions.
const std::array<const char*, 11> gJumpItemNames = { "Segno",   "Coda",    "To Coda", "DS Coda", "DS Fine",     "DC Coda",
                                                     "DC Fine", "Fine",    "Repeat",  "First Ending", "Final Ending" };

namespace
{
    // Barline codes of a measure: left (low four bits) and right (high four).
    constexpr int MARKER_LEFT_THIN_DOUBLE = 1;
    constexpr int MARKER_BEGIN_REPEAT = 2;
    constexpr int MARKER_LEFT_DOUBLE = 7;
    constexpr int MARKER_END_REPEAT = 3;
    constexpr int MARKER_RIGHT_DOUBLE = 4;
    // Jump kinds with markers of their own.
    constexpr int JUMP_REPEAT = 8;
    constexpr int JUMP_FIRST_ENDING = 9;
    constexpr int JUMP_FINAL_ENDING = 10;

    // Collects the entries of one call; an entry without a kind of its own
    // takes the kind of the one before.
    struct TBarMarkerCollector
    {
        std::vector<TBarMarker>& out;
        // Holds the caller's argument, not the resolved measure, so a request for -1 yields
        // markers whose bar is -1.
        int bar;
        int lastKind = 0;

        // Appends an entry of a kind (-1: the kind before).
        void Add (const juce::String& text, int kind, int clock)
        {
            // Kind 0 counts as a kind of its own; only negative values inherit. For example, a
            // meter entry (6) followed by a left double bar (-1) gives both kind 6, while a double
            // bar that comes first gets 0.
            if (kind >= 0)
                lastKind = kind;
            TBarMarker marker;
            marker.text = text;
            marker.kind = lastKind;
            marker.bar = bar;
            marker.clock = clock;
            out.push_back (marker);
        }
    };

    // A jump item's entry: its name, the endings with their own kinds.
    void AddJumpMarker (TBarMarkerCollector& list, const CBarItem& item)
    {
        const int kind = static_cast<const CJumper&> (item).m_kind;
        // A kind outside the name table adds no entry and leaves the remembered kind as it was.
        if (kind < 0 || kind >= static_cast<int> (gJumpItemNames.size()))
            return;
        const int markerKind = kind == JUMP_FIRST_ENDING   ? TBarMarker::KIND_FIRST_ENDING
                               : kind == JUMP_FINAL_ENDING ? TBarMarker::KIND_FINAL_ENDING
                                                           : -1;
        list.Add (gJumpItemNames[static_cast<std::size_t> (kind)], markerKind, 0);
    }

    // A key's name: the tonic of a major key, the note three semitones
    // below it for a minor one, spelled in the key.
    juce::String KeyMarkerText (const CKeySig& key)
    {
        // An out-of-range key falls to the nearest end of the table, which keeps the lookup below
        // within bounds.
        const int index = std::clamp (static_cast<int> (key.m_key), 0, NUM_KEYS - 1);
        const bool minor = key.HasFlag (CKeySig::MINOR);
        // For a key signature without flats or sharps the tonic is C, and three semitones lower
        // gives A, hence "A minor".
        const int pitch = gKeyTable[index].tonicPitch - (minor ? 3 : 0);
        return GetNoteNameText (SpellPitch (pitch, index), gPrefs.m_noteNameType) + (minor ? " minor" : " major");
    }
}

// See the header.
void BuildBarMarkers (std::vector<TBarMarker>& markers, int bar)
{
    if (gScore == nullptr)
        return;
    CScore& score = *gScore;
    // Any negative bar selects the cursor's measure. The range check follows because it must cover
    // both sources of the index.
    const int index = bar < 0 ? static_cast<int> (score.GetContext().m_measure) : bar;
    if (index < 0 || index >= score.GetNumBars())
        return;
    CBar& measure = *score.GetBar (index);
    TBarMarkerCollector list { markers, bar };

    const CBar* previous = index > 0 ? score.GetBar (index - 1) : nullptr;
    // Both numbers are compared, so going from 4/4 to 2/2 counts as a new meter. The null test
    // must come first, since measure 0 has no predecessor.
    if (previous == nullptr || previous->m_meter.m_topNum != measure.m_meter.m_topNum
        || previous->m_meter.m_botNum != measure.m_meter.m_botNum)
        list.Add (juce::String (measure.m_meter.m_topNum) + "/" + juce::String (measure.m_meter.m_botNum),
                  TBarMarker::KIND_METER, 0);

    const int left = measure.GetLeftType();
    const int right = measure.GetRightType();
    if (left == MARKER_BEGIN_REPEAT)
        list.Add ("Begin Repeat", TBarMarker::KIND_BEGIN_REPEAT, 0);
    else if (left == MARKER_LEFT_THIN_DOUBLE)
        list.Add ("Left Thin Double Bar", -1, 0);
    else if (left == MARKER_LEFT_DOUBLE)
        list.Add ("Left Double Bar", -1, 0);

    if (const CBarItem* first = measure.GetJump (0))
    {
        // A repeat item on a measure that ends with a repeat bar is left out, because "End Repeat"
        // is listed for it at the end.
        const bool repeatAtEnd = static_cast<const CJumper*> (first)->m_kind == JUMP_REPEAT && right == MARKER_END_REPEAT;
        if (! repeatAtEnd)
            AddJumpMarker (list, *first);
        // The second item is looked up only when a first exists, and is listed even if the first
        // was left out.
        if (const CBarItem* second = measure.GetJump (1))
            AddJumpMarker (list, *second);
    }

    for (CBarItem* cursor = nullptr; measure.FindItemAt (cursor, TItemType::TEXT_OBJ);)
    {
        const auto& text = static_cast<const CText&> (*cursor);
        if (text.m_textKind == CText::REHEARSAL_TEXT)
            list.Add ("Rehearsal Mark " + text.GetText(), TBarMarker::KIND_TEXT, text.m_clock);
        else if (text.m_textKind == CText::SYSTEM_TEXT)
            list.Add (text.GetText(), TBarMarker::KIND_TEXT, text.m_clock);
    }

    for (int n = 0; n < score.GetNumHitPoints(); ++n)
    {
        const std::vector<std::uint8_t> bytes = score.GetHitPoint (n);
        // An entry too short to hold a whole CHitPoint is skipped before its bytes are read as
        // one.
        if (bytes.size() < sizeof (CHitPoint))
            continue;
        const auto& hit = *reinterpret_cast<const CHitPoint*> (bytes.data());
        if (gMainScore == nullptr)
            break;
        // Hit points are stored by time, so the main score converts each into a measure and clock,
        // using a copy of its context for the result.
        TScoreContext at = gMainScore->m_context;
        gMainScore->SetPlayPos (hit.m_videoPosition, at);
        if (at.m_measure != index)
            continue;
        list.Add (hit.GetTitle(), TBarMarker::KIND_TEXT, static_cast<int> (at.m_clock));
        // The entry just added is the last in the vector, so these fields must be set before
        // anything else is appended.
        markers.back().hitPoint = n;
        markers.back().hitTime = hit.m_videoPosition;
    }

    if (score.GetNumTracks() > 0)
        if (CTrkBar* trkBar = score.GetTrkBar (0, index))
            for (CBarItem* cursor = nullptr; trkBar->FindNextOfType (cursor, TItemType::KEYSIG_OBJ);)
                if (! cursor->IsMarkedDeleted())
                    list.Add (KeyMarkerText (static_cast<const CKeySig&> (*cursor)), TBarMarker::KIND_KEY, cursor->m_clock);

    // END_CLOCK marks the measure's end without needing its length. The right double bar inherits
    // its kind, for example 5 when a key signature was listed last.
    if (right == MARKER_END_REPEAT)
        list.Add ("End Repeat", TBarMarker::KIND_END_REPEAT, TBarMarker::END_CLOCK);
    else if (right == MARKER_RIGHT_DOUBLE)
        list.Add ("Right Double Bar", -1, TBarMarker::END_CLOCK);
}
