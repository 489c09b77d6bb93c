#include "tasks/edit/CAddOttavaTask.h"

#include "items/CLineClearance.h"
#include "items/COttava.h"
#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/items/ItemTypes.h"
#include "model/items/TError.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "render/CArtist.h"
#include "tasks/core/CSelect.h"
#include "tasks/edit/CLiveItemCopy.h"
#include "tasks/edit/NoteItemDialogLinks.h"

#include <cmath>
#include <limits>

namespace
{
    // Slots of a measure.
    constexpr int OTTAVA_SLOTS_PER_BAR = 1024;
}

// 32 while printing, else (zoom + 25) x 8 / 100.
int CAddOttavaTask::ShortEndWidth (int zoom, bool printing)
{
    return printing ? PRINT_END_WIDTH : (zoom + 25) * 8 / 100;
}

// 8va with every option for 9589 and 13568, 8vb for 13569, the item's own
// values for 13068; the dialog for 9589 and 13068.
bool CAddOttavaTask::PrepareTask()
{
    if (m_pScore == nullptr)
        return false;

    m_kind = m_cmd == OTTAVA_BASSA_COMMAND ? COttava::OTTAVA_BASSA : COttava::OTTAVA_ALTA;
    m_bShowVA = m_bDashed = m_bCourtesy = m_bBrackets = 1;
    m_targetRect = {};
    m_pOttava = nullptr;

    if (m_cmd == EDIT_OTTAVA_COMMAND)
    {
        CBarItem* item = CLiveItemCopy::CurrentItem (*m_pScore, OTTAVA_OBJ, COttava::RECORD_LENGTH, COttava::RECORD_LENGTH);
        if (item == nullptr)
            return false;
        m_pOttava = static_cast<COttava*> (item);
        m_kind = m_pOttava->GetOttavaType();
        m_bDashed = m_pOttava->HasFlag (COttava::DASHED) ? 1 : 0;
        m_bShowVA = m_pOttava->HasFlag (COttava::SHOW_VA) ? 1 : 0;
        m_bBrackets = m_pOttava->HasFlag (COttava::SHOW_BRACKETS) ? 1 : 0;
        m_bCourtesy = m_pOttava->HasFlag (COttava::COURTESY) ? 1 : 0;

        juce::Rectangle<int> bounds;
        m_pOttava->GetBounds (bounds);
        // A side that would overflow when widened becomes 0.
        const auto widen = [] (int size) {
            return size > std::numeric_limits<int>::max() - 2 * TARGET_MARGIN ? 0 : size + 2 * TARGET_MARGIN;
        };
        m_targetRect = { bounds.getX() - TARGET_MARGIN, bounds.getY() - TARGET_MARGIN, widen (bounds.getWidth()),
                         widen (bounds.getHeight()) };
    }

    if (m_cmd != OTTAVA_DIALOG_COMMAND && m_cmd != EDIT_OTTAVA_COMMAND)
        return true;
    return gNoteItemDialogLinks.runOttavaDlg && gNoteItemDialogLinks.runOttavaDlg (*this);
}

// Edit or add; the whole view repainted.
void CAddOttavaTask::DoIt()
{
    SetRepaintAll (true);
    if (m_cmd == EDIT_OTTAVA_COMMAND)
        EditOttava();
    else
        AddOttava();
}

// Dashed, "va", brackets and courtesy bits.
std::uint8_t CAddOttavaTask::OptionFlags() const
{
    std::uint8_t flags = 0;
    if (m_bDashed != 0)
        flags |= COttava::DASHED;
    if (m_bShowVA != 0)
        flags |= COttava::SHOW_VA;
    if (m_bBrackets != 0)
        flags |= COttava::SHOW_BRACKETS;
    if (m_bCourtesy != 0)
        flags |= COttava::COURTESY;
    return flags;
}

// The track-bars the line spans saved, then its kind, flags and pitch offset.
void CAddOttavaTask::EditOttava()
{
    if (m_pOttava == nullptr)
        return;
    // The measure and track holding the line (the context's, as a
    // double-click leaves them).
    int track = m_curTrack;
    int firstBar = m_bar;
    if (CLiveItemCopy::FindHolder (*m_pScore, *m_pOttava, track, firstBar) == nullptr)
        return;
    const int lastBar = std::min (firstBar + std::max (0, static_cast<int> (m_pOttava->m_endBar)), m_pScore->GetNumBars() - 1);
    if (! SaveTrkBars (track, firstBar, track, lastBar))
        throw TError { ERROR_OUT_OF_MEMORY };

    COttava& ottava = *m_pOttava;
    ottava.SetOttavaType (m_kind);
    ottava.m_ottavaFlags = static_cast<std::uint8_t> ((ottava.m_ottavaFlags & ~0x0F) | OptionFlags());
    ottava.m_pitchOffset = static_cast<std::int16_t> (COttava::PitchOffsetOf (m_kind));
}

// Over the selection's range (its end a short width further), or over the
// context's whole measure; then fitted clear of the notes.
void CAddOttavaTask::AddOttava()
{
    CScore& score = *m_pScore;
    int startBar = m_bar;
    int endBar = m_bar;
    int startSlot = 0;
    int endSlot = MAX_SLOT;
    int track = m_curTrack;
    int lastTrack = m_curTrack;

    if (CSelect::Of (score).m_numNotes > 0)
    {
        CopyRange();
        startBar = m_range[FIRST_BAR];
        endBar = m_range[LAST_BAR];
        startSlot = m_range[FIRST_SLOT];
        track = m_range[FIRST_TRACK];
        lastTrack = m_range[LAST_TRACK];

        const CBar* bar = score.GetBar (startBar);
        const int width = ShortEndWidth (score.GetZoom(), gPrinting);
        const int extra = bar != nullptr && bar->m_width > 0
                              ? static_cast<int> (std::lround (static_cast<double> (width) * OTTAVA_SLOTS_PER_BAR / bar->m_width))
                              : 0;
        endSlot = std::min (m_range[LAST_SLOT] + extra, static_cast<int> (MAX_SLOT));
        CruiseSelection();
    }

    if (startBar < 0 || endBar < startBar || endBar >= score.GetNumBars() || track < 0 || track >= score.GetNumTracks())
        return;
    if (! SaveTrkBars (track, startBar, lastTrack, endBar))
        throw TError { ERROR_OUT_OF_MEMORY };

    // A context staff that is not one of the track's (the context may hold a
    // hit part instead) would put the line on a staff that is not drawn:
    // the selection's first staff, else the first one, is taken then.
    int staff = m_staff;
    const CTrack* target = score.GetTrack (track);
    const int staves = target != nullptr ? std::max (1, target->GetNumStaves()) : 1;
    if (staff < 0 || staff >= staves)
        staff = m_range[FIRST_STAFF] >= 0 && m_range[FIRST_STAFF] < staves ? m_range[FIRST_STAFF] : 0;

    const int vOffset = (m_kind == COttava::OTTAVA_ALTA || m_kind == COttava::QUINDICESIMA_ALTA) ? -START_V_OFFSET : START_V_OFFSET;
    CBarItem* item = score.AddOttava (startBar, startSlot, endBar, endSlot, track, vOffset, m_kind, OptionFlags(), staff);
    CTrkBar* trkBar = score.GetTrkBar (track, startBar);
    if (item == nullptr || trkBar == nullptr)
        return;
    if (item->IsOttava() && item->m_length >= COttava::RECORD_LENGTH)
        CLineClearance (*trkBar).PlaceOttava (static_cast<COttava&> (*item));
    // The measure knows how far its items reach, for drawing across systems.
    if (CBar* start = score.GetBar (startBar))
        start->m_maxCrossBar = static_cast<std::int16_t> (std::max<int> (start->m_maxCrossBar, endBar - startBar));
    AddUpdateTrkBar (*trkBar);
}
