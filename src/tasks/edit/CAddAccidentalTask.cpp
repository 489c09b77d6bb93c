#include "tasks/edit/CAddAccidentalTask.h"

#include "items/CTie.h"
#include "model/items/CTrkBar.h"
#include "model/items/CTrkBarSearch.h"
#include "model/items/ItemTypes.h"
#include "model/items/TError.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "notation/CNote.h"
#include "notation/CRawNote.h"
#include "notation/NoteLinks.h"
#include "notation/CTrkBarKeys.h"
#include "notation/DragState.h"
#include "music/PitchTables.h"
#include "prefs/TPrefs.h"
#include "tasks/core/CSelect.h"
#include "tasks/edit/SystemRespacing.h"

#include <algorithm>
#include <vector>

namespace
{
    // A note of a tie chain: where it lies and which head is tied.
    struct TTiedHead
    {
        CBarItem* note = nullptr;
        CTrkBar* trkBar = nullptr;
        int head = 0;
    };

    // The clef and key in effect at a note of a track-bar.
    void ClefAndKeyAt (CTrkBar& trkBar, const CBarItem& note, int& clef, int& key)
    {
        clef = 0;
        key = 0;
        CTrkBarKeys (trkBar).GetClefAndKey (note.m_slot, note.GetStaff(), clef, key, nullptr);
    }

    // Spells with Alt treated as held, so that the sign stays shown.
    void SpellForced (CRawNote& note, int n, int kind, int clef, int key)
    {
        const bool alt = gAltDown;
        gAltDown = true;
        note.SpellHead (n, kind, gParenAccidental, clef, key);
        gAltDown = alt;
    }

    // The notes tied to a head in one direction, in chain order. The bound
    // stops a damaged chain that loops.
    void CollectTieChain (CBarItem& note, int head, CTrkBar& trkBar, bool forward, std::vector<TTiedHead>& out)
    {
        CBarItem* current = &note;
        CTrkBar* where = &trkBar;
        int part = head;
        for (int guard = 0; guard < 4096; ++guard)
        {
            CTrkBar* kept = gFoundTrkBar;
            gFoundTrkBar = where;
            where->LinkChain();
            CTrkBarSearch search (*where);
            CBarItem* next = forward ? search.FindNextTiedNote (*current, part) : search.FindPrevTiedNote (*current, part);
            CTrkBar* found = gFoundTrkBar;
            gFoundTrkBar = kept;
            if (next == nullptr || found == nullptr)
                return;
            out.push_back ({ next, found, part });
            current = next;
            where = found;
        }
    }
}

// The attached items are collected with their track-bars, whose measures
// (and the measures their spans reach) widen the range.
void CAddAccidentalTask::AttachedBarRange (CRawNote& note, int& firstBar, int& lastBar)
{
    firstBar = m_bar;
    lastBar = m_bar + std::max (0, note.GetBarSpan());
    if (note.m_type != NOTE_OBJ)
        return;
    TAttachedItems attached;
    static_cast<CNote&> (note).CollectAttachedItems (attached, ALL_HEADS);
    for (int i = 0; i < attached.count && i < static_cast<int> (attached.entries.size()); ++i)
    {
        const TAttachedItem& entry = attached.entries[static_cast<std::size_t> (i)];
        if (entry.trkBar == nullptr || entry.item == nullptr)
            continue;
        const int bar = entry.trkBar->GetResolvedBarIndex();
        if (bar < 0)
            continue;
        firstBar = std::min (firstBar, bar);
        lastBar = std::max (lastBar, bar + std::max (0, entry.item->GetBarSpan()));
    }
    if (m_pScore != nullptr)
        lastBar = std::min (lastBar, m_pScore->GetNumBars() - 1);
    if (m_pTrkBar != nullptr)
        m_pTrkBar->LinkChain();
}

// Each selected head takes the wanted kind; ties and, with Ctrl, the later
// heads of the measure follow.
void CAddAccidentalTask::DoItem()
{
    auto* item = static_cast<CBarItem*> (m_pCurItem);
    if (item == nullptr || (item->m_type != NOTE_OBJ && item->m_type != RAWNOTE_OBJ) || m_pTrkBar == nullptr)
        return;
    m_bAutoDeselect = false;
    CTrkBar* walked = m_pTrkBar;
    int firstBar = m_bar;
    int lastBar = m_bar;
    AttachedBarRange (*static_cast<CRawNote*> (item), firstBar, lastBar);
    const bool saved = gPrefs.m_space ? SaveLine (-1) : SaveTrkBars (m_curTrack, firstBar, m_curTrack, lastBar);
    if (! saved)
        throw TError { ERROR_OUT_OF_MEMORY };

    auto& note = *static_cast<CRawNote*> (item);
    const int wanted = m_cmd == CMD_DELETE ? -1 : m_param;
    int clef = 0;
    int key = 0;
    ClefAndKeyAt (*walked, note, clef, key);
    const bool sounds = gPrefs.m_dragNote && m_pScore != nullptr
                        && CSelect::Of (*m_pScore).FindFirstSelectedItem (nullptr) == item;

    for (int n = 0; n < note.m_numParts; ++n)
    {
        THeadPart* head = note.GetPart (n);
        if (head == nullptr || ! head->IsSelected())
            continue;
        const int oldKind = head->GetAccidental();
        const int oldPitch = head->m_pitch;
        walked->LinkChain();
        SpellSelectedHead (note, n, wanted, clef, key);
        head = note.GetPart (n);
        if (sounds)
            PlayNoteParts (note, n);
        if (head->GetAccidental() == oldKind)
            continue;
        if (gCtrlDown)
            PropagateInBar (note, n, wanted);
        FollowTies (note, n, wanted, oldPitch);
    }
    walked->LinkChain();
    m_bChanged = true;
}

// The toggle, the plain respelling of a shown natural, or the kind asked for.
void CAddAccidentalTask::SpellSelectedHead (CRawNote& note, int n, int wanted, int clef, int key)
{
    THeadPart* head = note.GetPart (n);
    head->SetAccBits (THeadPart::COURTESY, false);
    if (wanted == head->GetAccidental())
    {
        // Spelling locks the sign exactly when Alt is held, so the lock flips.
        if (head->IsLocked())
            note.SpellHead (n, wanted, gParenAccidental, clef, key);
        else
            SpellForced (note, n, wanted, clef, key);
        return;
    }
    if (wanted != ACC_NATURAL || head->GetAccidental() != ACC_NONE)
    {
        note.SpellHead (n, wanted, gParenAccidental, clef, key);
        return;
    }
    if (head->ShowsAccidental() && ! gParenAccidental)
        note.SpellHead (n, -1, gParenAccidental, clef, key);
    else
        SpellForced (note, n, ACC_NATURAL, clef, key);
}

// The later notes of the staff and voice in this measure: each head of the
// same position and staff takes the kind, without parentheses.
void CAddAccidentalTask::PropagateInBar (CRawNote& note, int n, int kind)
{
    const THeadPart* head = note.GetPart (n);
    const int sPos = head->m_sPos;
    const int staff = head->GetStaff();
    CBarItem* cursor = nullptr;
    while (m_pTrkBar->GetNextNote (cursor, note.GetItemSV()))
    {
        if (cursor == &note || cursor->m_clock <= note.m_clock)
            continue;
        auto& later = *static_cast<CRawNote*> (cursor);
        int clef = 0;
        int key = 0;
        ClefAndKeyAt (*m_pTrkBar, later, clef, key);
        for (int k = 0; k < later.m_numParts; ++k)
        {
            const THeadPart* other = later.GetPart (k);
            if (other != nullptr && other->m_sPos == sPos && other->GetStaff() == staff)
                later.SpellHead (k, kind, false, clef, key);
        }
    }
}

// The chains are found with the head's old pitch (ties match by pitch),
// then every tie of the chain takes the new pitch and every tied head the
// kind.
void CAddAccidentalTask::FollowTies (CRawNote& note, int n, int kind, int oldPitch)
{
    THeadPart* head = note.GetPart (n);
    const int newPitch = head->m_pitch;
    head->m_pitch = static_cast<std::uint8_t> (oldPitch);
    std::vector<TTiedHead> chain;
    CollectTieChain (note, n, *m_pTrkBar, false, chain);
    CollectTieChain (note, n, *m_pTrkBar, true, chain);
    chain.push_back ({ &note, m_pTrkBar, n });

    for (const TTiedHead& tied : chain)
    {
        if (! SaveTrkBar (*tied.trkBar))
            throw TError { ERROR_OUT_OF_MEMORY };
        tied.trkBar->LinkChain();
        if (CBarItem* tie = CTrkBarSearch (*tied.trkBar).FindTieFrom (*tied.note, tied.head, false))
            static_cast<CTie*> (tie)->SetPitch (newPitch);
        auto& tiedNote = *static_cast<CRawNote*> (tied.note);
        if (tied.note != &note)
        {
            int clef = 0;
            int key = 0;
            ClefAndKeyAt (*tied.trkBar, tiedNote, clef, key);
            tiedNote.SpellHead (tied.head, kind, false, clef, key);
            AddUpdateTrkBar (*tied.trkBar);
        }
    }
    m_pTrkBar->LinkChain();
    note.GetPart (n)->m_pitch = static_cast<std::uint8_t> (newPitch);
}

// The measure and its system respaced when automatic spacing is on.
void CAddAccidentalTask::EndPass()
{
    if (m_bChanged && m_pBar != nullptr && m_pScore != nullptr)
        RespaceSystemOfBar (*this, *m_pScore, m_pBar->m_number);
    m_bChanged = false;
}
