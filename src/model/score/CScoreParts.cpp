#include "model/score/CScoreParts.h"

#include "model/items/CItemAltered.h"
#include "model/items/CItemArray.h"
#include "model/items/CLineBreak.h"
#include "model/items/CTrkBar.h"
#include "model/items/CXmlAttr.h"
#include "model/items/CurrentChain.h"
#include "model/items/Utf8Field.h"
#include "model/score/CDeletePartTask.h"
#include "model/score/CScore.h"
#include "model/score/PartLinks.h"
#include "render/FontTable.h"
#include "platform/XmlNames.h"

#include <algorithm>
#include <cstring>

namespace
{
    // The four fields of a key.
    struct TKeyFields
    {
        int track;
        int bar;
        int voice;
        int alterId;
    };

    TKeyFields SplitKey (std::uint64_t key)
    {
        const auto field = [key] (int shift) { return static_cast<int> ((key >> shift) & 0xFFFF); };
        return { field (0), field (16), field (32), field (48) };
    }

    // The live records of a list (empty without one).
    std::vector<CBarItem*> LiveRecords (CItemArray* items)
    {
        return items != nullptr ? items->GetLiveRecords() : std::vector<CBarItem*> {};
    }

    // Marks every line-break item of a track-bar deleted (the raw mark: the
    // item's own delete refuses the user's).
    void DeleteLineBreaks (CTrkBar* trkBar)
    {
        if (trkBar == nullptr)
            return;
        for (CBarItem* item : LiveRecords (trkBar->GetItems()))
            if (item->m_type == LINEBREAK_OBJ)
                item->MarkDeleted();
    }

    // The unique id of a score's track, or -1.
    int TrackId (CScore& score, int track)
    {
        const CTrack* t = track >= 0 ? score.GetTrack (track) : nullptr;
        return t != nullptr ? t->m_uniqueId : -1;
    }
}

// See the header.
std::uint64_t CScoreParts::MakeKey (int track, int bar, int voice, int alterId)
{
    const auto field = [] (int value, int shift) { return static_cast<std::uint64_t> (value & 0xFFFF) << shift; };
    return field (track, 0) | field (bar, 16) | field (voice, 32) | field (alterId, 48);
}

// ---------------------------------------------------------------------------
// Look-ups.

// The score's own list only: a part score has none.
int CScoreParts::CountParts() const
{
    return m_score.m_pParts != nullptr ? static_cast<int> (m_score.m_pParts->size()) : 0;
}

// Always the main score's list.
TPart* CScoreParts::GetPart (int index)
{
    TPartList* list = m_score.GetMainScore()->m_pParts.get();
    if (list == nullptr || index < 0 || index >= static_cast<int> (list->size()))
        return nullptr;
    return &(*list)[static_cast<std::size_t> (index)];
}

// The record that owns this part score.
TPart* CScoreParts::FindPart()
{
    if (! m_score.IsPartScore() || m_score.m_pParent->m_pParts == nullptr)
        return nullptr;
    for (TPart& part : *m_score.m_pParent->m_pParts)
        if (part.partScore == &m_score)
            return &part;
    return nullptr;
}

// Matched by the track's unique id.
int CScoreParts::PartForTrack (int track)
{
    if (m_score.IsPartScore() || m_score.m_pParts == nullptr)
        return -1;
    if (track < 0)
        track = m_score.GetContext().m_track;
    const int id = TrackId (m_score, track);
    if (id < 0)
        return -1;
    const TPartList& list = *m_score.m_pParts;
    for (std::size_t p = 0; p < list.size(); ++p)
        for (int i = 0; i < std::min (list[p].numTracks, TPart::MAX_TRACKS); ++i)
            if (list[p].tracks[i].trackId == id)
                return static_cast<int> (p);
    return -1;
}

// The first entry decides.
int CScoreParts::FirstTrackIndex (const TPart& part)
{
    if (m_score.IsPartScore() || part.numTracks < 1)
        return -1;
    return FindTrackById (part.tracks[0].trackId);
}

// By the track's unique id.
int CScoreParts::GetPartTrack (CScore& score, int track)
{
    if (! score.IsPartScore())
        return track;
    return CScoreParts (score).FindTrackById (TrackId (score, track));
}

// In the main score.
int CScoreParts::FindTrackById (int id)
{
    CScore& main = *m_score.GetMainScore();
    for (int t = 0; t < main.GetNumTracks(); ++t)
        if (main.GetTrack (t)->m_uniqueId == id)
            return t;
    return -1;
}

// Only while a part score is being drawn.
CBarItem* CScoreParts::FindMainItem (int track, int bar, const CBarItem& item)
{
    CScore* drawn = gChainScore;
    if (drawn == nullptr || ! drawn->IsPartScore())
        return nullptr;
    CTrkBar* trkBar = drawn->m_pParent->GetTrkBar (track, bar);
    if (trkBar == nullptr)
        return nullptr;
    for (CBarItem* candidate : LiveRecords (trkBar->GetItems()))
        if (candidate->m_type == item.m_type && candidate->GetStaff() == item.GetStaff()
            && candidate->GetVoice() == item.GetVoice() && candidate->GetAlterId() == item.GetAlterId())
            return candidate;
    return nullptr;
}

// Of gMainScore's list.
int CScoreParts::CountPartTracks()
{
    if (gMainScore == nullptr || gMainScore->m_pParts == nullptr)
        return 0;
    int total = 0;
    for (const TPart& part : *gMainScore->m_pParts)
        total += part.numTracks;
    return total;
}

// Of gMainScore's list.
void CScoreParts::CopyPart (int index, TPart& out)
{
    if (gMainScore == nullptr)
        return;
    if (const TPart* part = CScoreParts (*gMainScore).GetPart (index))
        out = *part;
}

// ---------------------------------------------------------------------------
// List changes.

// Only a score that keeps a list gets the part.
void CScoreParts::AddTrackPart (int track)
{
    if (m_score.m_pParts == nullptr)
        return;
    if (track < 0)
        track = m_score.GetContext().m_track;
    const CTrack* t = m_score.GetTrack (track);
    if (t == nullptr)
        return;
    TPart part;
    part.SetName (ReadUtf8Field (t->m_name, CTrack::NAME_SIZE));
    part.tracks[0].trackId = t->m_uniqueId;
    part.showClefs = 1;
    part.showKeySigs = 1;
    part.scale = 100;
    part.engraver = m_score.m_engraver;
    part.noteSpacing = m_score.m_noteSpacing;
    // The fonts a reading of the saved part would fill in, so that a saved
    // and reopened score writes the same parts again.
    FillMissingFonts (part);
    m_score.m_pParts->push_back (part);
}

// A part score has no list to rebuild.
void CScoreParts::RebuildParts()
{
    if (m_score.IsPartScore())
        return;
    if (m_score.GetNumTracks() <= 1)
    {
        ClosePartViews();
        m_score.m_pParts.reset();
        return;
    }
    if (m_score.m_pParts == nullptr)
        m_score.m_pParts = std::make_unique<TPartList>();
    ClosePartViews();
    m_score.m_pParts->clear();
    for (int t = 0; t < m_score.GetNumTracks(); ++t)
        AddTrackPart (t);
}

// Parts of equal first tracks keep their order.
void CScoreParts::SortParts()
{
    if (m_score.m_pParts == nullptr)
        return;
    std::stable_sort (m_score.m_pParts->begin(), m_score.m_pParts->end(), [this] (const TPart& a, const TPart& b) {
        return FindTrackById (a.tracks[0].trackId) < FindTrackById (b.tracks[0].trackId);
    });
}

// A score without a list is left alone.
void CScoreParts::InsertPart (const TPart& part, int index)
{
    TPartList* list = m_score.m_pParts.get();
    if (list == nullptr)
        return;
    if (index < 0 || index > static_cast<int> (list->size()))
        list->push_back (part);
    else
        list->insert (list->begin() + index, part);
}

// Every remaining entry is looked at again after a removal, the one moved
// into the freed place included. A part that leaves the list takes its
// part score with it.
template <typename TDrop>
void CScoreParts::RemoveTrackEntries (TPartList& list, TDrop drop)
{
    for (TPart& part : list)
    {
        part.numTracks = std::clamp (part.numTracks, 0, TPart::MAX_TRACKS);
        int i = 0;
        while (i < part.numTracks)
        {
            if (! drop (part.tracks[i].trackId))
            {
                ++i;
                continue;
            }
            std::move (part.tracks + i + 1, part.tracks + part.numTracks, part.tracks + i);
            part.tracks[--part.numTracks] = TPartTrack {};
        }
    }
    for (auto it = list.begin(); it != list.end();)
    {
        if (it->numTracks > 0)
        {
            ++it;
            continue;
        }
        CScore* partScore = it->partScore;
        it = list.erase (it);
        if (partScore != nullptr)
        {
            partScore->m_bModified = false;
            DeletePartScore (partScore);
        }
    }
}

// Entries whose id no track of the score has.
void CScoreParts::PurgeMissingTracks()
{
    if (m_score.IsPartScore() || m_score.m_pParts == nullptr)
        return;
    RemoveTrackEntries (*m_score.m_pParts, [this] (int id) { return FindTrackById (id) < 0; });
}

// The part scores are closed, since the records that held them may go.
void CScoreParts::SwapPartList (CScore& score, std::unique_ptr<TPartList>& list)
{
    CScoreParts (score).ClosePartViews();
    std::swap (score.m_pParts, list);
    if (score.m_pParts != nullptr)
        for (TPart& part : *score.m_pParts)
            part.partScore = nullptr;
}

// ---------------------------------------------------------------------------
// Showing and deleting.

// gScore and gMainScore, then the views.
void CScoreParts::MakeCurrent (CScore& score)
{
    gScore = &score;
    gMainScore = score.GetMainScore();
    if (gPartLinks.setCurrentScore)
        gPartLinks.setCurrentScore (score);
}

// This score may be a part score that the call destroys: everything after
// the views are closed goes through the main score.
void CScoreParts::ShowPart (int index, bool moveCursor)
{
    CScore& main = *m_score.GetMainScore();
    if (index == -2)
    {
        if (m_score.IsPartScore())
        {
            MakeCurrent (main);
            main.m_curPart = -1;
            return;
        }
        index = PartForTrack (-1);
    }
    // No record to show (no list, or a track in no part): the full score.
    const int count = main.m_pParts != nullptr ? static_cast<int> (main.m_pParts->size()) : 0;
    if (index < 0 || count == 0)
    {
        CScoreParts (main).ClosePartViews();
        MakeCurrent (main);
        main.m_curPart = -1;
        return;
    }
    const int keptBar = m_score.GetContext().m_measure;
    index = std::min (index, count - 1);

    CScoreParts (main).ClosePartViews();
    main.m_curPart = index;
    gScore = &main;
    const int zoom = (*main.m_pParts)[static_cast<std::size_t> (index)].viewPct;

    gExtractingPart = true;
    std::unique_ptr<CScore> built = gPartLinks.extractPart ? gPartLinks.extractPart (main, index) : nullptr;
    gExtractingPart = false;
    TPart& record = (*main.m_pParts)[static_cast<std::size_t> (index)];
    if (built == nullptr)
    {
        record.partScore = nullptr;
        main.m_curPart = -1;
        MakeCurrent (main);
        return;
    }
    CScore& part = *built.release();
    part.m_pParent = &main;
    record.partScore = &part;

    if (const int first = CScoreParts (main).FirstTrackIndex (record); moveCursor && first >= 0)
        main.SetCurPosition (first, -1, 0, -1);
    if (! part.IsEmpty())
        part.SetCurPosition (0, -1, -1, -1);
    part.m_curPart = -1;
    MakeCurrent (part);
    if (gPartLinks.setViewZoom)
        gPartLinks.setViewZoom (zoom);
    if (! part.IsEmpty())
    {
        const int bar = keptBar < 0 ? part.GetContext().m_measure : std::min (keptBar, part.GetNumBars() - 1);
        part.SetCurPosition (-1, -1, bar, -1);
        if (gPartLinks.scrollViewsToBar)
            gPartLinks.scrollViewsToBar (bar);
    }
}

// The main score's current part, the cursor left where it is.
void CScoreParts::ShowCurrentPart()
{
    if (gPartLinks.updatePartsList)
        gPartLinks.updatePartsList();
    if (gMainScore != nullptr)
        CScoreParts (*gMainScore).ShowPart (gMainScore->m_curPart, false);
}

// As many records as the score's own list holds: nothing for a part score.
void CScoreParts::ClosePartViews()
{
    const int count = CountParts();
    for (int i = 0; i < count; ++i)
    {
        TPart& part = (*m_score.m_pParts)[static_cast<std::size_t> (i)];
        if (CScore* partScore = part.partScore)
        {
            partScore->m_bModified = false;
            part.partScore = nullptr;
            DeletePartScore (partScore);
        }
    }
}

// A part score that is shown hands the view back to its main score first,
// so gScore never points at a destroyed score.
void CScoreParts::DeletePartScore (CScore* score)
{
    if (score == nullptr)
        return;
    if (score->IsPartScore())
    {
        if (TPart* part = CScoreParts (*score).FindPart())
            part->partScore = nullptr;
        if (gScore == score)
            MakeCurrent (*score->m_pParent);
    }
    delete score;
}

// Filed in the undo list at once, without running through DoTask: the
// removal itself is not repeated by a redo, which swaps the lists back.
void CScoreParts::DeletePart (int index)
{
    CScore* main = gMainScore;
    if (main == nullptr || main->m_pParts == nullptr || index < 0 || index >= static_cast<int> (main->m_pParts->size()))
        return;
    auto task = std::make_unique<CDeletePartTask>();
    if (! task->BeginTask (main, "Delete Parts"))
        return;
    main->AddUndoTask (task.release());
    TPart& record = (*main->m_pParts)[static_cast<std::size_t> (index)];
    if (CScore* partScore = record.partScore)
    {
        partScore->m_bModified = false;
        record.partScore = nullptr;
        DeletePartScore (partScore);
    }
    main->m_pParts->erase (main->m_pParts->begin() + index);
}

// ---------------------------------------------------------------------------
// Part alterations and breaks.

// See the header; a key naming no track or measure finds nothing.
CItemAltered* CScoreParts::SetBarMarker (int type, int index, std::uint64_t key, bool create)
{
    if (m_score.IsPartScore())
        return nullptr;
    const TKeyFields k = SplitKey (key);
    if ((k.track & 0x8000) != 0 || k.track >= m_score.GetNumTracks())
        return nullptr;
    CBar* bar = m_score.GetBar (k.bar);
    CTrkBar* trkBar = m_score.GetTrkBar (k.track, k.bar);
    if (bar == nullptr || (type != CItemAltered::BAR_LEVEL_KIND && trkBar == nullptr))
        return nullptr;

    CItemArray* items = type == CItemAltered::BAR_LEVEL_KIND ? bar->GetItems() : trkBar->GetItems();
    for (CBarItem* item : LiveRecords (items))
    {
        if (item->m_type != ITEMALTERED_OBJ || item->m_length < CItemAltered::RECORD_LENGTH)
            continue;
        auto* altered = static_cast<CItemAltered*> (item);
        if (altered->GetVoice() == k.voice && altered->m_alteredType == type && altered->m_index == index
            && altered->GetAlterId() == (k.alterId & 15))
            return altered;
    }
    if (! create)
        return nullptr;

    CItemAltered record;
    record.InitAlteration (type, index, k.voice, k.alterId);
    CBarItem* added = type == CItemAltered::BAR_LEVEL_KIND ? bar->AddBarItem (record) : trkBar->InsertItem (record, false);
    return static_cast<CItemAltered*> (added);
}

// See the header.
void CScoreParts::SetPartItemOffset (int type, int index, int count, const std::int16_t* values, std::uint64_t key)
{
    TPart* part = FindPart();
    if (part == nullptr || values == nullptr || count < 1)
        return;
    CScore& main = *m_score.m_pParent;
    const auto offsetOf = [values, count] (TPartTextItem& item, int x, int y) {
        item.x = values[0] - x;
        item.y = (count > 1 ? values[1] : 0) - y;
    };
    switch (type)
    {
        case 225:
            // Title texts 0-3 only; other indexes name no text.
            if (index >= 0 && index < TPart::NUM_TITLE_ITEMS)
            {
                TPartTitleItem& item = part->titleItems[index];
                item.x = values[0] - main.m_titles[index].m_xOffset;
                item.y = (count > 1 ? values[1] : 0) - main.m_titles[index].m_yOffset;
            }
            return;
        case 226:
            if (index >= 0 && index < TPart::NUM_HEADER_ITEMS)
            {
                THeaderFooter record;
                main.GetHeaderFooter (index, record);
                offsetOf (part->headerItems[index], record.m_xOffset, record.m_yOffset);
            }
            return;
        case 227:
            if (index >= 0 && index < TPart::NUM_INSTRUMENT_ITEMS)
                offsetOf (part->instrumentItems[0], main.m_instrumentName.m_xOffset, main.m_instrumentName.m_yOffset);
            return;
        case 228:
        case 229:
        case 230:
            return;
        default:
            if (CItemAltered* altered = CScoreParts (main).SetBarMarker (type, index, key, true))
                altered->SetValues (count, values);
            return;
    }
}

// The values cut to 16 bits and to the record's sixteen.
void CScoreParts::StorePartAlteration (int type, int index, std::uint64_t key, const std::vector<int>& values)
{
    if (! m_score.IsPartScore() || values.empty())
        return;
    std::int16_t stored[CItemAltered::MAX_VALUES] = {};
    const int count = std::min (static_cast<int> (values.size()), CItemAltered::MAX_VALUES);
    for (int i = 0; i < count; ++i)
        stored[i] = static_cast<std::int16_t> (values[static_cast<std::size_t> (i)]);
    if (CItemAltered* altered = CScoreParts (*m_score.m_pParent).SetBarMarker (type, index, key, true))
        altered->SetValues (count, stored);
}

// See the header.
CLineBreak* CScoreParts::SetBarBreak (int kind, int track, int bar, int count)
{
    const int numBars = m_score.GetNumBars();
    if (bar < 0)
        bar = m_score.GetContext().m_measure;
    CBar* measure = m_score.GetBar (bar);
    if (measure == nullptr)
        return nullptr;
    // A multi-measure rest run breaks after its last measure.
    if (measure->m_multiBarAmount > 1)
    {
        bar = std::min (bar + measure->m_multiBarAmount - 1, numBars - 1);
        measure = m_score.GetBar (bar);
    }
    count = std::clamp (count, 0, 255);
    if (kind == 3)
        for (int b = bar + 1; b < std::min (bar + count, numBars); ++b)
        {
            m_score.GetBar (b)->m_lineBreak = 0;
            m_score.GetBar (b)->m_makeSystem = 0;
        }
    const int oldBreak = measure->m_lineBreak;
    measure->m_lineBreak = static_cast<std::uint8_t> (kind);
    measure->m_makeSystem = static_cast<std::uint8_t> (count);

    int startSystem = 0;
    if (kind == 0)
        if (CLine* line = measure->GetLine())
        {
            const bool lastOfSystem = bar == line->m_firstBar + line->m_numBars - 1;
            if (! lastOfSystem || oldBreak == 2)
            {
                if ((line->m_elementFlags & 0x04) == 0)
                    line->m_numBars = line->m_numPhysicalBars;
                startSystem = std::max (0, static_cast<int> (line->m_number));
            }
        }
    m_score.ReflowBars (true, true, startSystem, nullptr);

    if (! m_score.IsPartScore())
        return nullptr;
    if (track < 0)
        track = m_score.GetContext().m_track;
    return StoreLineBreak (kind, track, bar, count);
}

// The main score's measure loses its own break, and the part's break is
// kept on the part's track instead.
CLineBreak* CScoreParts::StoreLineBreak (int kind, int track, int bar, int count)
{
    const TPart* part = FindPart();
    if (part == nullptr || track < 0 || track >= std::min (part->numTracks, TPart::MAX_TRACKS))
        return nullptr;
    CScore& main = *m_score.m_pParent;
    const int mainTrack = CScoreParts (main).FindTrackById (part->tracks[track].trackId);
    CBar* measure = main.GetBar (bar);
    CTrkBar* trkBar = main.GetTrkBar (mainTrack, bar);
    if (mainTrack < 0 || measure == nullptr || trkBar == nullptr)
        return nullptr;
    measure->m_lineBreak = 0;
    measure->m_makeSystem = 0;
    DeleteLineBreaks (trkBar);
    if (kind == 0)
        return nullptr;

    CLineBreak record;
    std::memset (static_cast<void*> (&record), 0, sizeof (record));
    record.m_length = CLineBreak::RECORD_LENGTH;
    record.m_type = LINEBREAK_OBJ;
    record.m_flags = BAR_ITEM_HIDDEN;
    record.m_breakType = kind;
    record.m_numBars = static_cast<std::int16_t> (kind == 3 ? count : 0);
    auto* added = static_cast<CLineBreak*> (trkBar->InsertItem (record, false));
    if (kind == 3)
        for (int b = bar + 1; b < bar + count; ++b)
            DeleteLineBreaks (main.GetTrkBar (mainTrack, b));
    return added;
}

// ---------------------------------------------------------------------------
// The score file.

// Only a score with a parts list writes the element.
void CScoreParts::WriteActiveParts (juce::XmlElement& root) const
{
    if (m_score.m_pParts == nullptr)
        return;
    auto& active = CXmlAttr::NewChild (root, "ActiveParts");
    auto& number = CXmlAttr::NewChild (active, "barNumber");
    const TPartBarNumber& b = m_score.m_partBarNumber;
    SetFontAttribute (number, "font", b.font);
    CXmlAttr::SetIntIfNonZero (number, "always", b.always);
    CXmlAttr::SetIntIfNonZero (number, "showAtStart", b.showAtStart);
    CXmlAttr::SetIntIfNonZero (number, "showEnclosure", b.showEnclosure);
    CXmlAttr::SetIntIfNonZero (number, "type", b.type);
    CXmlAttr::SetIntIfNonZero (number, "interval", b.interval);
    CXmlAttr::SetIntIfNonZero (number, "hOffset", b.hOffset);
    CXmlAttr::SetIntIfNonZero (number, "vOffset", b.vOffset);
    WriteParts (active);
}

// Without the element the score keeps no list.
void CScoreParts::ReadActiveParts (const juce::XmlElement& root)
{
    const juce::XmlElement* active = CXmlAttr::FindChild (root, "ActiveParts");
    if (active == nullptr)
        return;
    if (const juce::XmlElement* number = FindChildNamed (*active, "barNumber"))
    {
        TPartBarNumber& b = m_score.m_partBarNumber;
        GetFontAttribute (*number, "font", b.font);
        b.always = CXmlAttr::GetBool (*number, "always", false) ? 1 : 0;
        b.showAtStart = CXmlAttr::GetBool (*number, "showAtStart", false) ? 1 : 0;
        b.showEnclosure = CXmlAttr::GetBool (*number, "showEnclosure", false) ? 1 : 0;
        CXmlAttr::ReadInto (*number, "type", b.type);
        CXmlAttr::ReadInto (*number, "interval", b.interval);
        CXmlAttr::ReadInto (*number, "hOffset", b.hOffset);
        CXmlAttr::ReadInto (*number, "vOffset", b.vOffset);
    }
    ReadParts (*active);
    for (TPart& part : *m_score.m_pParts)
        FillMissingFonts (part);
}

// In list order.
void CScoreParts::WriteParts (juce::XmlElement& element) const
{
    if (m_score.m_pParts == nullptr)
        return;
    for (const TPart& part : *m_score.m_pParts)
        part.WriteXml (CXmlAttr::NewChild (element, "part"));
}

// A new list, whatever the score held before.
void CScoreParts::ReadParts (const juce::XmlElement& element)
{
    ClosePartViews();
    m_score.m_pParts = std::make_unique<TPartList>();
    for (const auto* child : element.getChildWithTagNameIterator ("part"))
    {
        TPart part;
        part.ReadXml (*child);
        m_score.m_pParts->push_back (part);
    }
}

// Title lines from the score's title blocks, headers and footers from its
// records, instrument names from the active font set.
void CScoreParts::FillMissingFonts (TPart& part) const
{
    const auto fill = [] (TFontInfo& font, const TFontInfo& from) {
        if (font.m_size == 0)
            font = from;
    };
    for (int k = 0; k < TPart::NUM_TITLE_ITEMS; ++k)
        for (int j = 0; j < 4; ++j)
            fill (part.titleItems[k].fonts[j], m_score.m_titles[k].m_fonts[j]);
    for (int i = 0; i < 2; ++i)
    {
        fill (part.headerItems[i].font, m_score.m_headers[i].m_font);
        fill (part.headerItems[2 + i].font, m_score.m_footers[i].m_font);
    }
    const TFontInfo instrument = m_score.GetActiveFont (TFontSet::INSTRUMENT);
    for (TPartTextItem& item : part.instrumentItems)
        fill (item.font, instrument);
}

// ---------------------------------------------------------------------------
// Free functions.

// See the header.
CTrack* GetMainTrack (int track)
{
    CScore* score = gScore;
    if (score == nullptr)
        return nullptr;
    if (track < 0)
        track = score->GetContext().m_track;
    if (! score->IsPartScore())
        return score->GetTrack (track);
    const int main = CScore::GetPartTrack (*score, track);
    return main >= 0 ? score->m_pParent->GetTrack (main) : nullptr;
}

// See the header.
void RemoveTrackFromParts (int id)
{
    if (gScore == nullptr)
        return;
    CScore& main = *gScore->GetMainScore();
    if (main.m_pParts != nullptr)
        CScoreParts (main).RemoveTrackEntries (*main.m_pParts, [id] (int entry) { return entry == id; });
}
