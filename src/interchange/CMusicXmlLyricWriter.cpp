#include "interchange/CMusicXmlLyricWriter.h"

#include "interchange/CMusicXmlExport.h"
#include "items/CLyric.h"
#include "model/items/CTrkBar.h"
#include "model/items/CTrkBarSearch.h"
#include "model/items/ItemTypes.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"

#include <algorithm>

namespace
{
    // The lyric of a verse nearest before a slot in the track-bar, else the
    // last of that verse in the closest earlier track-bar of the track; its
    // measure in outMeasure. Null back to the first measure.
    CBarItem* FindPreviousLyric (CScore& score, int track, int measure, int slot, int verse, int& outMeasure)
    {
        for (int m = measure; m >= 0; --m)
        {
            CTrkBar* trkBar = score.GetTrkBar (track, m);
            if (trkBar == nullptr)
                continue;
            CBarItem* found = nullptr;
            CBarItem* cursor = nullptr;
            while (trkBar->GetNextItemOfType (cursor, LYRIC_OBJ, { -1, -1 }))
            {
                const auto& lyric = static_cast<const CLyric&> (*cursor);
                if (lyric.m_verse != verse || (m == measure && cursor->GetSlot() >= slot))
                    continue;
                if (found == nullptr || m != measure || cursor->GetSlot() >= found->GetSlot())
                    found = cursor;
            }
            if (found != nullptr)
            {
                outMeasure = m;
                return found;
            }
        }
        return nullptr;
    }

    // Whether a note or rest of the syllable's staff and voice stands at its place.
    bool HasOwnHead (CTrkBar& trkBar, const CBarItem& lyric)
    {
        for (CBarItem* cursor = nullptr; trkBar.GetNextHead (cursor, { lyric.GetStaff(), lyric.GetVoice() });)
            if (cursor->GetSlot() == lyric.GetSlot())
                return true;
        return false;
    }

    // The syllable of a verse at the note's place in its own staff and voice.
    CBarItem* OwnLyric (CTrkBar& trkBar, const CBarItem& note, int verse)
    {
        for (CBarItem* cursor = nullptr; trkBar.GetNextItemOfType (cursor, LYRIC_OBJ, { note.GetStaff(), note.GetVoice() });)
            if (cursor->GetSlot() == note.GetSlot() && static_cast<const CLyric&> (*cursor).m_verse == verse)
                return cursor;
        return nullptr;
    }
}

// A writer of lyrics for the context.
CMusicXmlLyricWriter::CMusicXmlLyricWriter (CMusicXmlExport& context)
    : m_context (context)
{
}

// The syllables of every verse at the note, or the stops of extenders
// (syllablesOnly, for a rest: only a syllable standing at it).
void CMusicXmlLyricWriter::WriteLyrics (juce::XmlElement& noteElement, CBarItem& note, bool syllablesOnly)
{
    CScore& score = *m_context.m_pScore;
    CTrkBar& trkBar = *m_context.m_pTrkBar;
    int verses = 0;
    for (int m = 0; m < score.GetNumBars(); ++m)
    {
        CBarItem* cursor = nullptr;
        while (score.GetTrkBar (m_context.m_partIndex, m)->GetNextItemOfType (cursor, LYRIC_OBJ, { -1, -1 }))
            verses = std::max (verses, static_cast<const CLyric&> (*cursor).m_verse + 1);
    }
    verses = std::min (verses, CLyric::NUM_VERSES);
    for (int v = 0; v < verses; ++v)
    {
        // A syllable goes with the note or rest of its own staff and voice
        // at its place; with any note there when it has none.
        CBarItem* lyric = OwnLyric (trkBar, note, v);
        if (lyric == nullptr && ! syllablesOnly)
        {
            lyric = CTrkBarSearch (trkBar).FindNearestLyric ({ -1, -1 }, note.GetSlot(), v);
            if (lyric != nullptr && HasOwnHead (trkBar, *lyric))
                lyric = nullptr;
        }
        if (lyric != nullptr && lyric->GetSlot() == note.GetSlot())
        {
            WriteLyric (noteElement, *lyric, false);
            continue;
        }
        if (syllablesOnly)
            continue;
        int measure = 0;
        CBarItem* previous = FindPreviousLyric (score, m_context.m_partIndex, m_context.m_measureIndex, note.GetSlot(), v, measure);
        if (previous != nullptr && (static_cast<const CLyric&> (*previous).m_lyricFlags & CLyric::HAS_UNDERLINE) != 0
            && measure >= m_context.m_measureIndex - 1)
            WriteLyric (noteElement, *previous, true);
    }
}

// A syllable of a verse, or only the stop of an extender.
int CMusicXmlLyricWriter::WriteLyric (juce::XmlElement& noteElement, CBarItem& item, bool extendOnly)
{
    auto& lyric = static_cast<CLyric&> (item);
    auto* element = noteElement.createNewChildElement ("lyric");
    element->setAttribute ("name", "verse");
    element->setAttribute ("number", lyric.m_verse + 1);
    if (extendOnly)
    {
        element->createNewChildElement ("extend")->setAttribute ("type", "stop");
        return 0;
    }
    // The verse's line on the staff, in tenths above the top line (the
    // reader's own measure): without it a reader takes its own height,
    // which for this program's reader was once above the staff.
    if (const CStaff* staff = m_context.m_pStaff)
        element->setAttribute ("default-y", (-200 - staff->m_lyricOffsets[lyric.GetVerseRow()]) / 10);
    const bool underline = (lyric.m_lyricFlags & CLyric::HAS_UNDERLINE) != 0;
    element->setAttribute ("justify", underline || (lyric.m_lyricFlags & CLyric::TIE_OUT) != 0 ? "left" : "center");
    int measure = 0;
    const CBarItem* previous = FindPreviousLyric (*m_context.m_pScore, m_context.m_partIndex, m_context.m_measureIndex,
                                                  item.GetSlot(), lyric.m_verse, measure);
    const bool previousDash = previous != nullptr && (static_cast<const CLyric&> (*previous).m_lyricFlags & CLyric::IS_DASH) != 0;
    const bool dash = (lyric.m_lyricFlags & CLyric::IS_DASH) != 0;
    AddTextChild (*element, "syllabic", dash ? (previousDash ? "middle" : "begin") : (previousDash ? "end" : "single"));
    AddTextChild (*element, "text", lyric.GetText());
    if (underline)
        element->createNewChildElement ("extend")->setAttribute ("type", "start");
    return 0;
}
