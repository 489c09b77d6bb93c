/*
 * Edits the measure-number settings of a score through a dialog and stores them as a record in the
 * measure where they begin to apply. PrepareTask fills m_number and the track flags, the dialog
 * changes them, and DoIt writes them to the score. A record is stored only where the settings
 * differ from those of the measure before. For a part score a second task on the main score
 * carries the undo step, and SwapUndoState exchanges the font and part settings kept in the task
 * with those in the scores.
 */
#include "tasks/edit/CBarNumberTask.h"

#include "model/items/CTrack.h"
#include "model/items/TError.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "model/score/TFontSet.h"
#include "tasks/edit/LayoutDialogLinks.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace
{
    // The justification a new score's numbers take (centred).
    constexpr int DEFAULT_JUSTIFICATION = 1;
    // Negative offsets lie above the staff.
    constexpr int DEFAULT_VOFFSET = -300;

    // A measure-number record of its own size.
    const CBarNumber* AsBarNumber (const CScoreItem* item)
    {
        // The size test matters because PrepareTask copies sizeof (m_number) bytes from the
        // result; a shorter record would be read past its end.
        if (item == nullptr || item->m_type != BARNUMBER_OBJ || item->GetRecordSize() != CBarNumber::RECORD_LENGTH)
            return nullptr;
        return static_cast<const CBarNumber*> (item);
    }

    bool SameFont (const TFontInfo& a, const TFontInfo& b)
    {
        return a.m_id == b.m_id && a.m_size == b.m_size && a.m_style == b.m_style;
    }
}

// An empty measure-number record.
CBarNumberTask::CBarNumberTask()
{
    // Zeroing leaves no length or type, so both are set here to make the record recognisable
    // before PrepareTask fills it.
    std::memset (static_cast<void*> (&m_number), 0, sizeof (m_number));
    m_number.m_length = CBarNumber::RECORD_LENGTH;
    m_number.m_type = BARNUMBER_OBJ;
}

// For a part score a shadow task is begun on the main score as well. The main score is not a part,
// so the shadow makes no further one. The value returned is that of this task.
bool CBarNumberTask::BeginTask (CScore* score, const juce::String& name)
{
    const bool begun = CCruise::BeginTask (score, name);
    if (score != nullptr && score->IsPartScore())
    {
        m_pShadowScore = score->GetMainScore();
        m_pShadowTask = std::make_unique<CBarNumberTask>();
        m_pShadowTask->BeginTask (m_pShadowScore, name);
    }
    return begun;
}

// The number shown at the current measure: the offset from its count.
void CBarNumberTask::SetStartNumber (int number)
{
    // m_actualNumber counts from 0: at a count of 4 the number 5 gives offset 0, and 10 gives
    // offset 5. PrepareTask has to have set the count first.
    m_number.m_numberOffset = static_cast<std::int16_t> (number - m_actualNumber - 1);
}

// The measure's own item, else the one of the measure that governs it.
const CBarNumber* CBarNumberTask::SettingsInForce (CScore& score, int bar)
{
    CBar* measure = score.GetBar (bar);
    if (measure == nullptr)
        return nullptr;
    measure->LinkItems();
    return AsBarNumber (measure->GetBarNumberItem (false));
}

// Every measure of the first system, centred, 300 above the staff.
void CBarNumberTask::SetDefaults (CScore& score)
{
    // The clamp keeps an out-of-range font type from indexing outside the font sets.
    const int set = std::clamp (static_cast<int> (score.m_fontType), 0, CScore::NUM_FONT_SETS - 1);
    m_number.InitDefaults (score.m_fontSets[set].m_fonts[TFontSet::BAR_NUM]);
    m_number.SetOption (CBarNumber::USE_CHAR, false);
    m_number.SetOption (CBarNumber::DOUBLE_UP, true);
    m_number.SetJustification (DEFAULT_JUSTIFICATION);
    m_number.m_kind = CBarNumber::FIRST_OF_SYSTEM;
    m_number.m_startChar = 'A';
    m_number.m_hOffset = 0;
    m_number.m_vOffset = DEFAULT_VOFFSET;
    m_number.m_interval = 1;
    m_number.m_numberOffset = 0;
}

// Takes the starting values from the edited item, from the settings in force at the current
// measure, or from the defaults, in that order, and returns the dialog's answer. Without an
// installed dialog the task is refused.
bool CBarNumberTask::PrepareTask()
{
    if (m_pScore == nullptr)
        return false;
    CScore& score = *m_pScore;
    m_numberBar = score.GetContext().m_measure;
    CBar* measure = score.GetBar (m_numberBar);
    if (measure == nullptr)
        return false;
    measure->LinkItems();

    if (m_cmd == EDIT_COMMAND)
    {
        // Only a measure-number item is edited here, and only one of its
        // own size: another item under the cursor leaves the task undone.
        const CBarNumber* edited = AsBarNumber (score.GetContext().m_pItem);
        if (edited == nullptr)
            return false;
        // The current measure has no item of its own, so the edited one belongs to the measure
        // that governs it. The task moves there, and the count for SetStartNumber is then taken
        // from that measure too.
        if (measure->GetBarNumberItem (true) == nullptr)
        {
            const int governing = measure->m_barNumberBar;
            if (governing < 0 || governing >= score.GetNumBars())
                return false;
            m_numberBar = governing;
            measure = score.GetBar (governing);
        }
        std::memcpy (static_cast<void*> (&m_number), edited, sizeof (m_number));
    }
    else if (const CBarNumber* inForce = SettingsInForce (score, m_numberBar))
    {
        std::memcpy (static_cast<void*> (&m_number), inForce, sizeof (m_number));
    }
    else
    {
        SetDefaults (score);
    }
    // The bits came along with the copied record; a deleted or selected state must not pass to the
    // new item. The hidden bit stays, as DoIt reads it.
    m_number.m_flags = static_cast<std::uint8_t> (m_number.m_flags & ~(BAR_ITEM_SELECTED | BAR_ITEM_DELETED));
    m_actualNumber = measure->m_actualNumber;

    m_bPartScore = score.IsPartScore();
    m_trackFlags = {};
    if (! m_bPartScore)
        for (int t = 0; t < std::min (score.GetNumTracks(), TTrackShowFlags::MAX_TRACKS); ++t)
            m_trackFlags.m_show[t] = (score.GetTrack (t)->m_staffFlags2 & CTrack::DRAW_BAR_NUMBERS) != 0;

    return gLayoutDialogLinks.runBarNumDlg && gLayoutDialogLinks.runBarNumDlg (*this);
}

// Enclosure, position, letters, prefixes, staves, track and colour do not
// count: they change how a number looks, not which measures show which.
bool CBarNumberTask::DiffersFrom (const CBarNumber* previous) const
{
    // With no earlier settings there is nothing to inherit, so a record is needed.
    if (previous == nullptr)
        return true;
    const CBarNumber& n = m_number;
    return n.m_numberOffset != previous->m_numberOffset || n.UsesChar() != previous->UsesChar()
        || n.m_interval != previous->m_interval || n.DoublesUp() != previous->DoublesUp()
        || n.GetJustification() != previous->GetJustification() || n.m_kind != previous->m_kind
        || n.m_hOffset != previous->m_hOffset || n.m_vOffset != previous->m_vOffset
        || ! SameFont (n.m_font, previous->m_font);
}

// Saves the measure and tracks first, then removes the old record, writes the part settings or
// track flags, adds the new record if needed and exchanges the font. A failed save throws before
// anything is changed.
void CBarNumberTask::DoIt()
{
    if (m_pScore == nullptr)
        return;
    CScore& score = *m_pScore;
    CScore& main = *score.GetMainScore();
    if (! SaveBar (m_numberBar) || ! SaveTracks())
        ThrowMemoryError();
    CBar* measure = score.GetBar (m_numberBar);
    measure->LinkItems();
    measure->RemoveBarNumber();

    // Measure 0 has no predecessor and keeps a record of its own. Elsewhere, settings equal to
    // those in force one measure earlier need none: the old record stays removed and the earlier
    // one governs.
    const bool different = m_numberBar == 0 || DiffersFrom (SettingsInForce (score, m_numberBar - 1));

    // Kept before the part branch overwrites them, so that SwapUndoState can bring them back.
    m_otherPartSettings = main.m_partBarNumber;
    if (m_bPartScore)
    {
        // The main score's step exchanges the part settings; its font is
        // the main score's own and stays.
        if (auto* shadow = dynamic_cast<CBarNumberTask*> (m_pShadowTask.get()))
        {
            shadow->m_otherPartSettings = main.m_partBarNumber;
            const int mainSet = std::clamp (static_cast<int> (main.m_fontType), 0, CScore::NUM_FONT_SETS - 1);
            // The shadow holds the main score's present font, so its exchange on undo puts back an
            // equal one.
            shadow->m_otherFont = main.m_fontSets[mainSet].m_fonts[TFontSet::BAR_NUM];
        }
        TPartBarNumber& part = main.m_partBarNumber;
        part.font = m_number.m_font;
        part.type = m_number.m_kind;
        part.interval = m_number.m_interval;
        part.hOffset = m_number.m_hOffset;
        part.vOffset = m_number.m_vOffset;
        part.always = 1;
        // The sense is reversed here: a hidden record means not shown at the start.
        part.showAtStart = (m_number.m_flags & BAR_ITEM_HIDDEN) == 0 ? 1 : 0;
        part.showEnclosure = m_number.ShowsEnclosure() ? 1 : 0;
    }
    else
    {
        // The record names the first track that shows numbers: with tracks 2 and 5 on it is 2, and
        // with none on it is 0.
        int firstFlagged = -1;
        for (int t = 0; t < std::min (score.GetNumTracks(), TTrackShowFlags::MAX_TRACKS); ++t)
        {
            CTrack& track = *score.GetTrack (t);
            const bool on = m_trackFlags.m_show[t] != 0;
            track.m_staffFlags2 = static_cast<std::uint8_t> (on ? (track.m_staffFlags2 | CTrack::DRAW_BAR_NUMBERS)
                                                                : (track.m_staffFlags2 & ~CTrack::DRAW_BAR_NUMBERS));
            if (on && firstFlagged < 0)
                firstFlagged = t;
        }
        m_number.m_track = static_cast<std::uint8_t> (std::max (0, firstFlagged));
    }

    if (different)
    {
        measure->LinkItems();
        measure->RemoveBarNumber();
        // Comes after the branches above, since m_track must be set before the record goes in.
        if (measure->AddBarItem (m_number) == nullptr)
            ThrowMemoryError();
    }

    score.RelinkAll (false);
    const int set = std::clamp (static_cast<int> (score.m_fontType), 0, CScore::NUM_FONT_SETS - 1);
    // The old font is kept before the new one replaces it. For a part score this is the part's own
    // font set.
    m_otherFont = score.m_fontSets[set].m_fonts[TFontSet::BAR_NUM];
    score.m_fontSets[set].m_fonts[TFontSet::BAR_NUM] = m_number.m_font;
    m_bRepaintAll = true;

    // The part is built again from the main score when that is undone.
    if (m_pShadowTask != nullptr && m_pShadowScore != nullptr)
    {
        // release hands the shadow to the main score's undo list; if its undo is not valid, the
        // reset below destroys it. Either way this task stays out of the part's own list.
        if (m_pShadowTask->IsUndoValid())
            m_pShadowScore->AddUndoTask (m_pShadowTask.release());
        m_pShadowTask.reset();
        m_bAddToUndo = false;
    }
}

// The font and the part settings hold the other state's values.
void CBarNumberTask::SwapUndoState()
{
    // A swap serves undo and redo alike: each call leaves the replaced values in the task for the
    // next one. The base class then exchanges what it saved itself.
    if (m_pScore != nullptr)
    {
        CScore& score = *m_pScore;
        const int set = std::clamp (static_cast<int> (score.m_fontType), 0, CScore::NUM_FONT_SETS - 1);
        std::swap (m_otherFont, score.m_fontSets[set].m_fonts[TFontSet::BAR_NUM]);
        std::swap (m_otherPartSettings, score.GetMainScore()->m_partBarNumber);
    }
    CScoreTask::SwapUndoState();
}
