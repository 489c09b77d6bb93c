#pragma once

// The link between a main score and its part scores: the parts list and its
// look-ups, showing and deleting parts, the track mapping by unique id, and
// the part alterations and breaks a part score keeps in its main score. The
// score keeps the calls (CScore::ShowPart, ...); this class does the work
// and keeps nothing of its own.
//
// Keys of part alterations pack four 16-bit fields from the low end: the
// main score's track index, the measure index, the altered item's voice and
// its alteration id. A track field with bit 15 set names no track.

#include "model/score/TPart.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <memory>
#include <vector>

class CScore;
struct CBarItem;
struct CItemAltered;
struct CLineBreak;
struct CTrack;

// A main score's parts, in order.
using TPartList = std::vector<TPart>;

// The bar-number settings of the parts ("barNumber" of "ActiveParts").
struct TPartBarNumber
{
    TFontInfo font = {};
    std::int32_t type = -1;
    std::int32_t interval = 1;
    std::int32_t hOffset = 0;
    std::int32_t vOffset = 0;
    std::uint8_t always = 0;
    std::uint8_t showAtStart = 1;
    std::uint8_t showEnclosure = 0;
};

class CScoreParts
{
public:
    explicit CScoreParts (CScore& score) : m_score (score) {}

    // Packs a key from its four fields.
    static std::uint64_t MakeKey (int track, int bar, int voice, int alterId);

    // --- Look-ups (none changes anything) ---
    int CountParts() const;
    TPart* GetPart (int index);
    TPart* FindPart();
    int PartForTrack (int track);
    int FirstTrackIndex (const TPart& part);
    static int GetPartTrack (CScore& score, int track);
    int FindTrackById (int id);
    CBarItem* FindMainItem (int track, int bar, const CBarItem& item);
    static int CountPartTracks();
    static void CopyPart (int index, TPart& out);

    // --- List changes ---
    void AddTrackPart (int track);
    void RebuildParts();
    void SortParts();
    void InsertPart (const TPart& part, int index);
    void PurgeMissingTracks();
    static void SwapPartList (CScore& score, std::unique_ptr<TPartList>& list);

    // --- Showing and deleting ---
    void ShowPart (int index, bool moveCursor);
    void ShowCurrentPart();
    void ClosePartViews();
    static void DeletePartScore (CScore* score);
    void DeletePart (int index);

    // --- What a part score keeps in its main score ---
    CItemAltered* SetBarMarker (int type, int index, std::uint64_t key, bool create);
    void SetPartItemOffset (int type, int index, int count, const std::int16_t* values, std::uint64_t key);
    void StorePartAlteration (int type, int index, std::uint64_t key, const std::vector<int>& values);
    CLineBreak* SetBarBreak (int kind, int track, int bar, int count);

    // --- The score file's "ActiveParts" ---
    void WriteActiveParts (juce::XmlElement& root) const;
    void ReadActiveParts (const juce::XmlElement& root);
    void WriteParts (juce::XmlElement& element) const;
    void ReadParts (const juce::XmlElement& element);

    // Removes the entries whose id the test names from every part; a part
    // left without an entry leaves the list.
    template <typename TDrop>
    static void RemoveTrackEntries (TPartList& list, TDrop drop);

private:
    // Fills the part's fonts of size 0 from the main score.
    void FillMissingFonts (TPart& part) const;
    // Makes a score the shown one.
    static void MakeCurrent (CScore& score);
    // Records the part's line break in the main score's track.
    CLineBreak* StoreLineBreak (int kind, int track, int bar, int count);

    CScore& m_score;
};

// The track of gScore (-1: the current track); when gScore is a part score
// the main-score track with the same id, or null when there is none.
CTrack* GetMainTrack (int track);
// Removes the entry of a track id from every part of gScore's main score; a
// part left without an entry leaves the list.
void RemoveTrackFromParts (int id);
