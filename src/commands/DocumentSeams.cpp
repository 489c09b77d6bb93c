#include "commands/DocumentSeams.h"

#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/score/CScore.h"
#include "notation/CRawNote.h"
#include "tasks/core/CSelect.h"

#include <algorithm>

int gLastCommand = -1;
bool gAutoSaving = false;
int gClipboardSize = 0;
bool gQuitting = false;
bool gRedoPitches = false;
bool gLoadingScore = false;

std::function<TSelectionSummary (const CScore&)> gSelectionSummary;
std::function<TPartsSummary (const CScore&)> gPartsSummary;

namespace
{
    // The selected head part of a note or raw note (the first one), else head 0.
    const THeadPart* SelectedHeadPart (const CBarItem& note)
    {
        const auto& raw = reinterpret_cast<const CRawNote&> (note);

        for (int p = 0; p < raw.m_numParts; ++p)
            if (const THeadPart* part = raw.GetPart (p); part != nullptr && part->IsSelected())
                return part;

        return raw.GetPart (0);
    }

    // Whether a live hairpin of the selection's track-bars is selected.
    bool SelectionHasHairpin (const CScore& score, const CSelect& select)
    {
        auto& shown = const_cast<CScore&> (score);
        const int lastTrack = std::min (static_cast<int> (select.m_lastTrack), shown.GetNumTracks() - 1);
        const int lastBar = std::min (static_cast<int> (select.m_lastBar), shown.GetNumBars() - 1);
        for (int t = std::max (0, static_cast<int> (select.m_firstTrack)); t <= lastTrack; ++t)
            for (int b = std::max (0, static_cast<int> (select.m_firstBar)); b <= lastBar; ++b)
                if (CTrkBar* trkBar = shown.GetTrkBar (t, b); trkBar != nullptr && trkBar->GetItems() != nullptr)
                    for (CBarItem* item : trkBar->GetItems()->GetLiveRecords())
                        if (item->m_type == HAIRPIN_OBJ && item->IsSelected())
                            return true;
        return false;
    }

    // The counts of the score's selection record, its first selected item
    // and note, and the tracks whose track-bars carry marks. A score whose
    // selection was never made has nothing selected. The first item's
    // inspector page is not asked: no item answers that question yet, so
    // Open Inspector stays disabled.
    TSelectionSummary SummariseSelection (const CScore& score)
    {
        TSelectionSummary summary;
        CSelect* select = score.m_pSelect.get();

        if (select == nullptr)
            return summary;

        summary.items = select->m_numSelected;
        summary.notes = select->m_numNotes + select->m_numTabNotes;
        summary.tracksWithSelectedBars = select->CountSelectedTrkBars();

        if (summary.items > 0)
            if (const CBarItem* note = select->FindFirstSelected (true, nullptr))
                if (const THeadPart* part = SelectedHeadPart (*note))
                    summary.firstChannel = part->m_channel;

        summary.hasHairpin = summary.items > 0 && SelectionHasHairpin (score, *select);

        return summary;
    }

    // A part score is one with a main score; the count is of the score's
    // own list, -1 when it has none.
    TPartsSummary SummariseParts (const CScore& score)
    {
        TPartsSummary summary;
        summary.isPart = score.IsPartScore();
        summary.parts = score.m_pParts != nullptr ? static_cast<int> (score.m_pParts->size()) : -1;
        return summary;
    }
}

// The installed look-up, or an empty selection.
TSelectionSummary GetSelectionSummary (const CScore& score)
{
    return gSelectionSummary ? gSelectionSummary (score) : TSelectionSummary {};
}

// The installed look-up, or a main score without parts.
TPartsSummary GetPartsSummary (const CScore& score)
{
    return gPartsSummary ? gPartsSummary (score) : TPartsSummary {};
}

// Start values.
void ResetDocumentSeams()
{
    gLastCommand = -1;
    gAutoSaving = false;
    gClipboardSize = 0;
    gQuitting = false;
    gRedoPitches = false;
    gLoadingScore = false;
    gSelectionSummary = nullptr;
    gPartsSummary = nullptr;
}

// The look-ups read the score itself.
void InstallDocumentSeams()
{
    gSelectionSummary = SummariseSelection;
    gPartsSummary = SummariseParts;
}
