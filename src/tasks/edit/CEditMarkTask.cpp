#include "tasks/edit/CEditMarkTask.h"

#include "model/items/CItemArray.h"
#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/items/CTrkBarSearch.h"
#include "model/items/HitState.h"
#include "model/items/TError.h"
#include "model/items/TSoundMap.h"
#include "model/score/CScore.h"
#include "notation/CRawNote.h"
#include "notation/TNoteMark.h"
#include "tasks/edit/CLiveItemCopy.h"
#include "tasks/edit/PlaybackEditDialogLinks.h"

#include <algorithm>
#include <cstring>

namespace
{
    // No note record is longer (255 heads and seven of the longest marks).
    constexpr int MAX_MARKED_ITEM_LENGTH = 65535;
    constexpr int MORDENT_FORM_SHIFT = 6;
    constexpr std::uint8_t MORDENT_LOWER = 0x10;
    constexpr std::uint8_t MORDENT_FLAG5 = 0x20;
    constexpr std::uint8_t MORDENT_BITS = 0xF0;
    constexpr int TRILL_RATE_SHIFT = 4;
    // A tie chain longer than this is not followed (a damaged chain).
    constexpr int MAX_TIED_NOTES = 4096;

    bool IsMarkedItem (const CBarItem& item)
    {
        return item.m_type == NOTE_OBJ || item.m_type == REST_OBJ || item.m_type == RAWNOTE_OBJ;
    }

    TTrillSettings TrillOf (const TNoteMark& mark)
    {
        TTrillSettings t;
        t.interval = mark.m_trill.interval;
        t.rate = mark.m_trill.style >> TRILL_RATE_SHIFT;
        t.auxFirst = mark.m_trill.auxFirst != 0;
        t.rateClocks = mark.m_trill.clocks;
        t.acceleration = mark.m_trill.style & 0x0F;
        return t;
    }

    void WriteTrill (TNoteMark& mark, const TTrillSettings& t)
    {
        mark.m_trill.interval = static_cast<std::uint8_t> (t.interval);
        mark.m_trill.style = static_cast<std::uint8_t> (((t.rate & 0x0F) << TRILL_RATE_SHIFT) | (t.acceleration & 0x0F));
        mark.m_trill.auxFirst = t.auxFirst ? 1 : 0;
        mark.m_trill.clocks = static_cast<std::uint8_t> (t.rateClocks);
    }

    // The form, lower and flag-5 bits written; a mordent's kind follows
    // its form (5 with a form, else 4 lower or 3).
    void WriteMordent (TNoteMark& mark, const TMordentSettings& m)
    {
        std::uint8_t bits = static_cast<std::uint8_t> ((m.form & 3) << MORDENT_FORM_SHIFT);
        if (m.lower)
            bits |= MORDENT_LOWER;
        if (m.flag5)
            bits |= MORDENT_FLAG5;
        mark.m_flags = static_cast<std::uint8_t> ((mark.m_flags & ~MORDENT_BITS) | bits);
        if (mark.m_code >= CEditMarkTask::FIRST_MORDENT && mark.m_code <= CEditMarkTask::LAST_MORDENT)
            mark.m_code = static_cast<std::uint8_t> (m.form != 0 ? 5 : (m.lower ? 4 : 3));
    }
}

// The mark in the copy, as the index names it.
TNoteMark* CEditMarkTask::GetMark()
{
    if (m_noteCopy.empty())
        return nullptr;
    return reinterpret_cast<CRawHead*> (m_noteCopy.data())->GetMark (m_record.markIndex);
}

// Only a live note or rest, and a mark index within its marks.
bool CEditMarkTask::PrepareTask()
{
    if (m_pScore == nullptr)
        return false;
    CBarItem* item = nullptr;
    for (TItemType type : { NOTE_OBJ, REST_OBJ, RAWNOTE_OBJ })
        if ((item = CLiveItemCopy::CurrentItem (*m_pScore, type, CRawNote::FIXED_SIZE, MAX_MARKED_ITEM_LENGTH)) != nullptr)
            break;
    if (item == nullptr || ! IsMarkedItem (*item))
        return false;

    m_bTrillEdited = false;
    m_bMordentEdited = false;
    m_record = TMarkEditRecord();
    const auto& head = *reinterpret_cast<const CRawHead*> (item);
    if (gHitPart < 0 || gHitPart >= head.GetNumMarks() || head.GetMark (gHitPart) == nullptr)
        return false;
    m_record.markIndex = gHitPart;
    m_pNote = item;
    const auto* bytes = reinterpret_cast<const std::uint8_t*> (item);
    m_noteCopy.assign (bytes, bytes + item->GetRecordSize());

    TNoteMark& mark = *GetMark();
    m_record.playback = mark.m_playback;
    const auto& links = gPlaybackEditDialogLinks;
    if (mark.m_code <= TNoteMark::CODE_MINOR_TRILL)
    {
        m_record.trill = TrillOf (mark);
        m_bTrillEdited = true;
        return links.runTrillDlg && links.runTrillDlg (*this);
    }
    if (mark.m_code >= FIRST_FERMATA && mark.m_code <= LAST_FERMATA)
        return links.runFermataDlg && links.runFermataDlg (*this);
    if (mark.m_code >= FIRST_MORDENT && mark.m_code <= TURN)
    {
        m_record.mordent.isMordent = mark.m_code <= LAST_MORDENT;
        m_record.mordent.form = mark.m_flags >> MORDENT_FORM_SHIFT;
        m_record.mordent.lower = (mark.m_flags & MORDENT_LOWER) != 0;
        m_record.mordent.flag5 = (mark.m_flags & MORDENT_FLAG5) != 0;
        m_bMordentEdited = true;
        return links.runMordentDlg && links.runMordentDlg (*this);
    }
    if (mark.IsWaveLine())
        gMarkWaveType = mark.m_jazz.waveType;
    return links.runEditMarkDlg && links.runEditMarkDlg (*this);
}

// The pause bit alone, the pause held at 255 (a larger one would wrap in
// its byte), the fermata's shape in flag bits 4-5.
void CEditMarkTask::ApplyFermata (bool play, int pauseTenths, int type)
{
    TNoteMark* mark = GetMark();
    if (mark == nullptr)
        return;
    mark->m_playback.m_pauseValue = static_cast<std::uint8_t> (std::clamp (pauseTenths, 0, MAX_PAUSE));
    mark->m_playback.m_flags = play ? TPlayback::PAUSE_FLAG : 0;
    mark->m_flags = static_cast<std::uint8_t> ((mark->m_flags & ~(3 << TNoteMark::KIND_SHIFT)) | ((type & 3) << TNoteMark::KIND_SHIFT));
}

// The note saved and overwritten by the copy (whose length is the note's).
void CEditMarkTask::DoIt()
{
    if (m_pNote == nullptr || static_cast<int> (m_noteCopy.size()) != m_pNote->GetRecordSize())
        return;
    int track = -1;
    int bar = -1;
    CTrkBar* holder = CLiveItemCopy::FindHolder (*m_pScore, *m_pNote, track, bar);
    if (holder == nullptr || ! SaveTrkBar (track, bar))
        throw TError { ERROR_OUT_OF_MEMORY };
    m_curTrack = track;
    m_pTrkBar = holder;

    auto* head = reinterpret_cast<CRawHead*> (m_pNote);
    const TNoteMark* before = head->GetMark (m_record.markIndex);
    if (before == nullptr)
        return;
    const TTrillSettings trillBefore = TrillOf (*before);
    const int oldKind = before->m_code;
    std::memcpy (static_cast<void*> (m_pNote), m_noteCopy.data(), m_noteCopy.size());

    TNoteMark* mark = head->GetMark (m_record.markIndex);
    if (mark == nullptr)
        return;
    if (m_bTrillEdited)
        ApplyTrill (*mark, trillBefore);
    else if (m_bMordentEdited)
    {
        m_pNote->AddUpdateRect();
        ApplyMordent (*mark);
    }
    AddUpdateTrkBar (track, bar);
    m_bRepaintViews = true;

    // The note may have lost heads: the mark is found again.
    head = reinterpret_cast<CRawHead*> (m_pNote);
    mark = head->GetMark (m_record.markIndex);
    if (mark != nullptr && m_record.scope != TMarkEditRecord::SCOPE_MARK)
    {
        if (! m_bTrillEdited && ! m_bMordentEdited)
            m_record.playback = mark->m_playback;
        ChangeAll (*mark, oldKind);
    }
    holder->LinkChain();
}

// The ornament's notes rebuilt along the tie chain when the trill now plays
// other notes (a faster rate, another interval or start), then the settings.
void CEditMarkTask::ApplyTrill (TNoteMark& mark, const TTrillSettings& before)
{
    const TTrillSettings& after = m_record.trill;
    const bool rebuild = after.rate > before.rate || after.interval != before.interval || after.auxFirst != before.auxFirst;
    WriteTrill (mark, after);
    mark.m_playback = m_record.playback;
    if (! rebuild || m_pNote->m_type != NOTE_OBJ)
        return;

    CBarItem* note = m_pNote;
    CTrkBar* trkBar = m_pTrkBar;
    for (int step = 0; note != nullptr && trkBar != nullptr && step < MAX_TIED_NOTES; ++step)
    {
        auto& raw = reinterpret_cast<CRawNote&> (*note);
        RemoveOrnamentHeads (raw);
        int tied = -1;
        for (int h = 0; h < raw.m_numParts && tied < 0; ++h)
            if (const THeadPart* part = raw.GetPart (h); part != nullptr && (part->m_links & THeadPart::TIE_OUT) != 0)
                tied = h;
        if (tied < 0)
            break;
        CTrkBarSearch search (*trkBar);
        if (CBarItem* tie = search.FindTieFrom (*note, tied, false))
            tie->SetMute (false);
        int head = tied;
        gFoundTrkBar = nullptr;
        CBarItem* next = search.FindNextTiedNote (*note, head);
        if (next == nullptr || next == note)
            break;
        if (gFoundTrkBar != nullptr)
            trkBar = gFoundTrkBar;
        if (! SaveTrkBar (*trkBar))
            throw TError { ERROR_OUT_OF_MEMORY };
        AddUpdateTrkBar (*trkBar);
        note = next;
    }
}

// The bits and the record's playback; an ornament played out loses the
// heads the last playing added.
void CEditMarkTask::ApplyMordent (TNoteMark& mark)
{
    WriteMordent (mark, m_record.mordent);
    mark.m_playback = m_record.playback;
    if (! m_record.mordent.flag5 && m_pNote->m_type == NOTE_OBJ)
        RemoveOrnamentHeads (reinterpret_cast<CRawNote&> (*m_pNote));
}

// Heads flagged as added (bit 0) removed, never the note's last played
// head; the first head left then reaches the latest end among them.
void CEditMarkTask::RemoveOrnamentHeads (CRawNote& note)
{
    int played = 0;
    for (int h = 0; h < note.m_numParts; ++h)
        if (const THeadPart* part = note.GetPart (h); part != nullptr && (part->m_flags & THeadPart::HIDDEN) == 0)
            ++played;
    if (played == 0)
        return;
    int latestEnd = -1;
    for (int h = note.m_numParts - 1; h >= 0; --h)
    {
        const THeadPart* part = note.GetPart (h);
        if (part == nullptr || (part->m_flags & THeadPart::HIDDEN) == 0)
            continue;
        latestEnd = std::max (latestEnd, part->m_offsetTime + static_cast<int> (part->m_clocks));
        note.RemoveHeadPart (h);
    }
    THeadPart* first = note.GetPart (0);
    if (first == nullptr || latestEnd < 0)
        return;
    const int length = latestEnd - first->m_offsetTime;
    if (length > first->m_clocks)
        first->m_clocks = static_cast<std::uint16_t> (std::min (length, 32767));
}

// What another mark of the kind takes from the edited one.
void CEditMarkTask::CopyInto (TNoteMark& other) const
{
    if (m_bTrillEdited)
    {
        WriteTrill (other, m_record.trill);
        other.m_playback = m_record.playback;
    }
    else if (m_bMordentEdited)
    {
        WriteMordent (other, m_record.mordent);
        other.m_playback = m_record.playback;
    }
    else
        other.m_playback = m_record.playback;
}

// The track array saved; each track reached stores the kind's default
// (not for trills; only where the track's table has the kind's entry) and
// every other live mark of the kind takes the settings.
void CEditMarkTask::ChangeAll (const TNoteMark& edited, int oldKind)
{
    CScore& score = *m_pScore;
    if (! SaveTracks())
        throw TError { ERROR_OUT_OF_MEMORY };
    const bool inScore = m_record.scope == TMarkEditRecord::SCOPE_SCORE;
    const int firstTrack = inScore ? 0 : m_curTrack;
    const int lastTrack = inScore ? score.GetNumTracks() - 1 : m_curTrack;
    const int entry = oldKind >= FIRST_DEFAULT_KIND && oldKind <= LAST_DEFAULT_KIND ? TNoteMark::GetArticulation (oldKind) : -1;
    const TPlayback record = edited.m_playback;

    for (int t = firstTrack; t <= lastTrack; ++t)
    {
        CTrack* track = score.GetTrack (t);
        if (track == nullptr)
            continue;
        if (! m_bTrillEdited && entry >= 0 && entry < TSoundMap::NUM_ENTRIES)
            track->m_articulationMap.m_entries[entry] = record;
        for (int b = 0; b < score.GetNumBars(); ++b)
        {
            CTrkBar* trkBar = score.GetTrkBar (t, b);
            if (trkBar == nullptr || trkBar->GetItems() == nullptr)
                continue;
            for (CBarItem* item : trkBar->GetItems()->GetLiveRecords())
            {
                if (! IsMarkedItem (*item))
                    continue;
                auto& other = *reinterpret_cast<CRawHead*> (item);
                for (int n = 0; n < other.GetNumMarks(); ++n)
                {
                    TNoteMark* mark = other.GetMark (n);
                    if (mark == nullptr || mark->m_code != oldKind || (item == m_pNote && n == m_record.markIndex))
                        continue;
                    if (! SaveTrkBar (t, b))
                        throw TError { ERROR_OUT_OF_MEMORY };
                    CopyInto (*mark);
                    AddUpdateTrkBar (t, b);
                }
            }
        }
    }
}
