/*
 * Edits a text through a private byte buffer that holds a complete text record, while the original
 * stays in the score marked as deleted. EditText drives the sequence: find the holder, save what
 * may change, load the buffer, show it, run the dialog, then insert the copy or unmark the
 * original. During the dialog, ApplyToItem recomposes the buffer and Attach lends its address to
 * the page, track-bar or measure that draws it. The rehearsal globals carry the sequence choices
 * between the dialog, the record and the next new mark.
 */
#include "tasks/edit/CEditTextTask.h"

#include "items/CPageText.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/items/ItemTypes.h"
#include "model/score/CBar.h"
#include "model/score/CPage.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "model/score/TFontSet.h"
#include "tasks/edit/CLiveItemCopy.h"
#include "tasks/edit/PageItemDialogLinks.h"

#include <algorithm>
#include <cstring>

bool gRehearsalAutoIncrement = false;
bool gRehearsalAppendBarNumber = false;
bool gRehearsalStartNew = false;
int gRehearsalSequenceType = 0;

namespace
{
    // The font-set entry of a new text of each kind.
    constexpr int KIND_FONT_SLOTS[CText::NUM_KINDS] = {
        TFontSet::MEASURE, TFontSet::MEASURE + 1, TFontSet::MEASURE + 2, TFontSet::MEASURE + 3, TFontSet::MEASURE, TFontSet::MEASURE,
    };
    constexpr int DEFAULT_THICKNESS = 16;
    constexpr int REHEARSAL_THICKNESS = 32;
    constexpr int REHEARSAL_V_OFFSET = -600;

    bool IsRehearsal (const CText& text)
    {
        return text.m_textKind == CText::REHEARSAL_TEXT;
    }

    bool IsLiveRehearsal (const CBarItem& item)
    {
        // The type test must come first, since the cast to CText is valid only for a text item.
        return item.m_type == TEXT_OBJ && ! item.IsMarkedDeleted() && IsRehearsal (static_cast<const CText&> (item));
    }
}

// Off and type 0.
void ResetRehearsalOptions()
{
    gRehearsalAutoIncrement = false;
    gRehearsalAppendBarNumber = false;
    gRehearsalStartNew = false;
    gRehearsalSequenceType = 0;
}

// The record in the working buffer.
CText& CEditTextTask::GetWorking()
{
    // The reference points into the vector's storage, so it must be fetched again after anything
    // that reassigns or resizes m_working.
    return *reinterpret_cast<CText*> (m_working.data());
}

// Saved, loaded, shown while the dialog runs, then inserted or dropped.
bool CEditTextTask::EditText (CScoreItem* item, juce::Point<int> point, int newKind)
{
    if (m_pScore == nullptr)
        return false;
    CScore& score = *m_pScore;
    auto* text = item != nullptr && (item->m_type == TEXT_OBJ || item->m_type == PAGETEXT_OBJ) ? static_cast<CText*> (item) : nullptr;
    if (item != nullptr && text == nullptr)
        return false;
    const TScoreContext context = score.GetContext();
    const bool pageText = text != nullptr ? text->IsPageText() : newKind == CText::PAGE_TEXT;

    // Where the text lies, or goes.
    if (text != nullptr && ! pageText)
    {
        int track = -1;
        int bar = -1;
        // Two kinds of holder are possible: a track-bar, or the measure itself when no track-bar
        // is returned but the bar index is valid. Just one of m_pTrkBar and m_pBar gets set, and
        // Attach and InsertWorking rely on that.
        m_pTrkBar = CLiveItemCopy::FindHolder (score, *text, track, bar);
        if (m_pTrkBar == nullptr && bar < 0)
            return false;
        if (m_pTrkBar == nullptr)
            m_pBar = score.GetBar (bar);
        if (m_pTrkBar != nullptr ? ! SaveTrkBar (track, bar) : ! SaveBar (bar))
            return false;
    }
    else if (! pageText)
    {
        // System and rehearsal texts belong to the measure as a whole, while the remaining kinds
        // here go to one track's part of it.
        if (newKind == CText::SYSTEM_TEXT || newKind == CText::REHEARSAL_TEXT)
            m_pBar = context.GetBar (score);
        else
            m_pTrkBar = context.GetTrkBar (score);
        if (m_pBar == nullptr && m_pTrkBar == nullptr)
            return false;
    }
    if (pageText)
        m_pDrawPage = score.GetPage (std::max (0, context.m_page));
    if (! SavePageItems())
        return false;
    if (! pageText && (! SaveTrkBar (context.m_track, context.m_measure) || ! SaveBar (context.m_measure)))
        return false;
    // Before the working copy renumbers them.
    if (! SaveRehearsalBars())
        return false;
    m_bRepaintAll = true;

    // The order matters: LoadItem sets m_kind and m_content, which the next two calls use, and
    // ApplyToItem then puts the copy on display.
    LoadItem (text, point, newKind);
    SetName (CText::GetKindName (m_kind));
    ApplyToItem (m_content);

    // Without a linked dialog the result is false, which takes the same path as Cancel.
    const bool done = gPageItemDialogLinks.runTextEditDlg && gPageItemDialogLinks.runTextEditDlg (*this);
    Attach (false);
    if (! done)
    {
        // LoadItem marked the original as deleted. Clearing the mark before the renumbering lets a
        // restored rehearsal mark count again; a new text has no original to restore.
        if (m_pEdited != nullptr)
            m_pEdited->m_flags = static_cast<std::uint8_t> (m_pEdited->m_flags & ~BAR_ITEM_DELETED);
        score.NumberRehearsalMarks();
        return false;
    }

    CText& working = GetWorking();
    // A rehearsal mark may have no typed text and still show a sequence label or bar number, so it
    // is kept. Any other empty text is not inserted, and its original stays marked as deleted.
    const bool keepsLabel = IsRehearsal (working) && (gRehearsalAutoIncrement || gRehearsalAppendBarNumber);
    if (working.GetText().isNotEmpty() || keepsLabel)
        InsertWorking();
    score.NumberRehearsalMarks();
    FinishTask();
    return true;
}

// The working copy from the item, or a new one at the point.
void CEditTextTask::LoadItem (CScoreItem* item, juce::Point<int> point, int newKind)
{
    const bool page = item != nullptr ? item->m_type == PAGETEXT_OBJ : newKind == CText::PAGE_TEXT;
    m_working.assign (static_cast<std::size_t> (CText::RECORD_LENGTH), 0);
    {
        CText& fresh = GetWorking();
        fresh.m_type = page ? PAGETEXT_OBJ : TEXT_OBJ;
        fresh.m_length = CText::RECORD_LENGTH;
        fresh.m_lineSpacing = 100;
    }

    if (item != nullptr)
    {
        m_pEdited = static_cast<CText*> (item);
        // The bytes are copied before the original gets its deleted mark, so that mark is not
        // carried into the copy. The assignment may also move the buffer, hence the fresh
        // GetWorking call below.
        m_working.assign (m_pEdited->GetBytes(), m_pEdited->GetBytes() + m_pEdited->GetRecordSize());
        m_pEdited->m_flags = static_cast<std::uint8_t> (m_pEdited->m_flags | BAR_ITEM_DELETED);
        CText& working = GetWorking();
        m_kind = std::clamp<int> (working.m_textKind, 0, CText::NUM_KINDS - 1);
        m_content = TextComposition::ContentOf (working);
        // A mark keeps its own sequence, however many fonts it has.
        if (IsRehearsal (working))
            TakeRehearsalSettings (working);
        return;
    }

    // The clamp also keeps the index into KIND_FONT_SLOTS within the table.
    m_kind = std::clamp (page ? CText::PAGE_TEXT : newKind, 0, CText::NUM_KINDS - 1);
    const TFontInfo font = m_pScore->GetActiveFont (KIND_FONT_SLOTS[m_kind]);
    m_content = {};
    m_content.font = font;

    PlaceNewItem (point);
    CText& working = GetWorking();
    working.m_location = 0;
    // -1 means no sequence, 0 continues the running one and a positive value starts a new one.
    working.m_sequenceStart = -1;
    working.m_textKind = static_cast<std::int16_t> (m_kind);
    gRehearsalStartNew = false;
    gRehearsalSequenceType = 0;
    working.m_enclosure = TEnclosure {};
    working.m_enclosure.enclThickness = DEFAULT_THICKNESS;
    if (m_kind == CText::SYSTEM_TEXT || m_kind == CText::REHEARSAL_TEXT)
        working.m_inConductor = 1;
    if (m_kind == CText::REHEARSAL_TEXT)
    {
        LendRehearsalSettings();
        working.m_enclosure.enclThickness = REHEARSAL_THICKNESS;
        working.m_showEnclosure = 1;
        // This replaces the vertical offset PlaceNewItem took from the click, so only the
        // horizontal click position survives for a rehearsal mark.
        working.m_vOffset = REHEARSAL_V_OFFSET;
        // Decided once the choices are lent: a mark without a sequence
        // never starts empty (Done would remove it at once).
        if (! gRehearsalAutoIncrement)
            m_content = { "A", { { 0, font } }, font };
    }
}

// At the current position; a page text from the page's text area, any
// other from the staff and the slot the click hit.
void CEditTextTask::PlaceNewItem (juce::Point<int> point)
{
    CScore& score = *m_pScore;
    const TScoreContext& context = score.GetContext();
    CText& working = GetWorking();
    working.m_clock = static_cast<std::int16_t> (std::max (0, static_cast<int> (context.m_clock)));
    // A rehearsal mark stands at the measure's start; its offset is taken
    // from there, so that it stays where it was clicked.
    working.m_slot = static_cast<std::int16_t> (m_kind == CText::REHEARSAL_TEXT ? 0 : std::clamp (context.m_hPos, 0, 1023));
    working.SetVoice (std::clamp (context.m_voice, 0, 7));
    working.SetStaff (std::clamp (context.m_staff, 0, 7));

    const float unit = working.Scale (1.0f);
    if (working.IsPageText())
    {
        const int page = std::max (0, context.m_page);
        const int left = score.GetPageLeftMargin (page);
        // Halfway across the area between the margins: with a page width of 800 and margins of 50,
        // the centre is 50 + 700 / 2 = 400.
        const int centre = left + (score.GetPageWidth() - score.GetLeftMargin() - score.GetRightMargin()) / 2;
        // Dividing by the unit turns page distance into record offsets: at a unit of 0.5, a click
        // 40 right of the centre gives 80. A unit of zero leaves both offsets at 0, as the buffer
        // was zero-filled.
        if (unit > 0.0f)
        {
            working.m_hOffset = static_cast<std::int16_t> (std::clamp (static_cast<int> ((point.x - centre) / unit), -32767, 32767));
            working.m_vOffset = static_cast<std::int16_t> (std::clamp (static_cast<int> ((point.y - score.GetTopMargin()) / unit), -32767, 32767));
        }
        working.m_pageNumber = static_cast<std::int16_t> (page);
        working.m_pageAlign = 1;
        return;
    }

    working.m_pageAlign = 0;
    const CStaff* staff = context.GetStaff (score);
    const CBar* bar = context.GetBar (score);
    // Without a staff or measure there is nothing to measure from, so the offsets stay 0.
    if (staff == nullptr || bar == nullptr)
        return;
    const int row = std::clamp (context.m_staff, 0, 7);
    const int offset = staff->YToOffset (point.y, row) - 2 * staff->GetFontSizeValue();
    working.m_vOffset = static_cast<std::int16_t> (std::clamp (offset, -32767, 32767));
    // Offsets here count sixteenths of the staff's scaled unit: if that unit is 8, a sixteenth is
    // 0.5, and a click 10 right of the slot stores 20.
    const float sixteenth = staff->Scale (1.0f, 0) * 0.0625f;
    if (sixteenth > 0.0f)
        working.m_hOffset = static_cast<std::int16_t> (std::clamp (static_cast<int> ((point.x - bar->PosToX (working.m_slot)) / sixteenth), -32767, 32767));
}

// The first rehearsal text of the measures before the current one lends
// its choices; without one the sequence continues when it auto-increments.
void CEditTextTask::LendRehearsalSettings()
{
    CScore& score = *m_pScore;
    const int current = score.GetContext().m_measure;
    // The scan runs forward from the first measure, so the earliest mark in the score wins, not
    // the nearest one. The current measure is left out.
    for (int b = 0; b < std::min (current, score.GetNumBars()); ++b)
    {
        CBar* bar = score.GetBar (b);
        CBarItem* cursor = nullptr;
        while (bar != nullptr && bar->FindItemAt (cursor, TEXT_OBJ))
            if (IsLiveRehearsal (*cursor))
            {
                // Only the globals are set here; ApplyToItem later copies them into the working
                // record.
                TakeRehearsalSettings (static_cast<const CText&> (*cursor));
                return;
            }
    }
    CText& working = GetWorking();
    if (gRehearsalAutoIncrement)
        working.m_sequenceStart = 0;
    working.m_appendBarNumber = gRehearsalAppendBarNumber ? 1 : 0;
}

// The four choices from a text.
void CEditTextTask::TakeRehearsalSettings (const CText& text)
{
    gRehearsalAppendBarNumber = text.m_appendBarNumber != 0;
    // A start of 1 turns on both auto-increment and start-new, 0 turns on auto-increment alone,
    // and -1 turns off both. ApplyToItem encodes the choices the same way in reverse.
    gRehearsalAutoIncrement = text.m_sequenceStart >= 0;
    gRehearsalStartNew = text.m_sequenceStart > 0;
    gRehearsalSequenceType = std::clamp<int> (text.m_sequenceType, 0, 4);
}

// The working copy drawn by (or taken off) its page, track-bar or measure.
void CEditTextTask::Attach (bool on)
{
    // Passing null detaches the copy. The holder keeps a bare pointer into m_working, so it must
    // be cleared before the buffer moves or goes away.
    CBarItem* copy = on && ! m_working.empty() ? &GetWorking() : nullptr;
    if (m_pDrawPage != nullptr)
        m_pDrawPage->m_pAttachment = copy;
    else if (m_pTrkBar != nullptr)
        m_pTrkBar->m_pEditItem = copy;
    else if (m_pBar != nullptr)
        m_pBar->m_pEditItem = copy;
}

// The fixed part from the rehearsal choices, then the text and its fonts.
bool CEditTextTask::ApplyToItem (const TextComposition::TContent& content)
{
    // The limit is checked before anything is touched, so refused content leaves the previous copy
    // on display.
    if (! TextComposition::Fits (content))
        return false;
    // Compose rewrites m_working and may move its storage, which would leave the holder drawing
    // from a dead address. The block below ends the local reference before that call for the same
    // reason.
    Attach (false);
    {
        CText& working = GetWorking();
        working.m_textKind = static_cast<std::int16_t> (m_kind);
        if (m_kind == CText::REHEARSAL_TEXT)
        {
            working.m_appendBarNumber = gRehearsalAppendBarNumber ? 1 : 0;
            // Start-new outranks auto-increment: with both on, the record gets 1.
            working.m_sequenceStart = static_cast<std::int16_t> (gRehearsalStartNew ? 1 : gRehearsalAutoIncrement ? 0 : -1);
            working.m_sequenceType = static_cast<std::int8_t> (gRehearsalSequenceType);
        }
    }
    const int bar = m_pScore != nullptr && m_pScore->GetNumBars() > 0 ? std::max (0, m_pScore->GetContext().m_measure) : 0;
    TextComposition::Compose (m_working, content, bar);
    m_content = content;
    // The copy is back in place before the marks are renumbered and the task is finished, so both
    // steps run with the new content attached.
    Attach (true);
    if (m_pScore != nullptr)
    {
        m_pScore->NumberRehearsalMarks();
        FinishTask();
    }
    return true;
}

// Every measure holding a rehearsal mark keeps its old numbers for undo.
bool CEditTextTask::SaveRehearsalBars()
{
    CScore& score = *m_pScore;
    for (int b = 0; b < score.GetNumBars(); ++b)
    {
        CBar* bar = score.GetBar (b);
        CBarItem* cursor = nullptr;
        while (bar != nullptr && bar->FindItemAt (cursor, TEXT_OBJ))
            if (IsLiveRehearsal (*cursor))
            {
                if (! SaveBar (b))
                    return false;
                // One save covers the whole measure, so further marks in it need no second one.
                break;
            }
    }
    return true;
}

// Page texts into the page items, the others where the edited text lay or
// where their kind goes.
void CEditTextTask::InsertWorking()
{
    CText& working = GetWorking();
    // The copy may have inherited flags from the edited record; it must enter the score neither
    // deleted nor selected.
    working.m_flags = static_cast<std::uint8_t> (working.m_flags & ~(BAR_ITEM_DELETED | BAR_ITEM_SELECTED));
    if (working.IsPageText())
        m_pScore->AddPageItem (working);
    else if (m_pTrkBar != nullptr)
        m_pTrkBar->InsertItem (working, false);
    else if (m_pBar != nullptr)
        m_pBar->AddBarItem (working);
}
