#include "ui/panels/CArticulationPanel.h"

#include "commands/CurrentScore.h"
#include "model/items/AlertLinks.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/items/TSoundMap.h"
#include "model/score/CScore.h"
#include "model/score/CScoreTask.h"
#include "model/score/TScoreContext.h"
#include "notation/CRawHead.h"
#include "notation/TNoteMark.h"
#include "render/UiNameTables.h"
#include "tasks/core/CSelect.h"
#include "ui/controls/ControlFonts.h"
#include "ui/panels/CTrackInfoPanel.h"

#include <cmath>
#include <cstring>
#include <memory>

std::array<TPlayback, 64> gMarkPlayback {};
int gCurMarkIndex = 0;

namespace
{
    constexpr int ARTPANEL_FIRST_ARTICULATION_COMMAND = 0x5300;
    constexpr int ARTPANEL_TABLE_HEIGHT = 110;
    constexpr int ARTPANEL_TABLE_TOP = 20;
    constexpr int ARTPANEL_GAP = 10;
    constexpr int ARTPANEL_APPLY_WIDTH = 60;
    constexpr int ARTPANEL_APPLY_HEIGHT = 21;
    constexpr int ARTPANEL_APPLY_MARGIN = 30;
    constexpr int ARTPANEL_APPLY_RISE = 5;

    // Whether the shown score has tracks and measures to show and edit.
    bool ArticulationPageUsable()
    {
        return gScore != nullptr && ! gScore->IsEmpty();
    }

    // The items that carry marks.
    bool ArtPanelCarriesMarks (const CBarItem& item)
    {
        return item.m_type == NOTE_OBJ || item.m_type == REST_OBJ || item.m_type == RAWNOTE_OBJ;
    }
}

// Zeroed, entry 0.
void ResetArticulationPanelGlobals()
{
    std::memset (gMarkPlayback.data(), 0, sizeof (gMarkPlayback));
    gCurMarkIndex = 0;
}

// The slot the mark-to-articulation table gives the entry's code.
int CArticulationPanel::SlotOfEntry (int entry)
{
    const int code = CodeOfEntry (entry);
    return code >= 0 ? TNoteMark::GetArticulation (code) : -1;
}

// The articulation cells take the palette's codes (the cell pictures and
// names are the palette's, whose order is not the codes' order: cell 15 is
// the snap pizzicato, code 52, and the arpeggio, code 31, is cell 23).
int CArticulationPanel::CodeOfEntry (int entry)
{
    if (entry < 0 || entry > LAST_ENTRY)
        return -1;
    if (entry < FIRST_TRILL_ENTRY)
        return GetPaletteSymbolCode (ARTPANEL_FIRST_ARTICULATION_COMMAND + entry);
    if (entry < FIRST_JAZZ_ENTRY)
        return TNoteMark::CODE_MAJOR_TRILL + entry - FIRST_TRILL_ENTRY;
    return FIRST_JAZZ_CODE + entry - FIRST_JAZZ_ENTRY;
}

// The section, the table, the controls under it and "Apply" over their top
// right corner.
CArticulationPanel::CArticulationPanel()
{
    setName ("CArticulationPanel");
    m_section.SetTitle ("Edit Articulations");
    AddChild (&m_section, 8, 8, 280, 620);
    AddChild (&m_table, 7, ARTPANEL_TABLE_TOP, 284, ARTPANEL_TABLE_HEIGHT);
    m_table.SetOwner (this);

    m_playback.BuildControls (false, false, true);
    m_playback.SetPlayback (&gMarkPlayback[0]);
    m_playback.SetTrackSlot (SlotOfEntry (0));
    gCurMarkIndex = 0;
    AddChild (&m_playback);
    m_playback.setTopLeftPosition (m_playback.getX(), ARTPANEL_TABLE_TOP + ARTPANEL_TABLE_HEIGHT + ARTPANEL_GAP);

    const juce::String apply = TRANS ("Apply");
    const int width = static_cast<int> (std::ceil (InterfaceFont (15.0f).getStringWidthFloat (apply)));
    const auto place = m_playback.getBounds();
    AddButton (m_applyBtn, this,
               { place.getRight() - width - ARTPANEL_APPLY_MARGIN, place.getY() - ARTPANEL_APPLY_RISE,
                 ARTPANEL_APPLY_WIDTH, ARTPANEL_APPLY_HEIGHT },
               0, apply);
}

// The records by the slot table; the current entry shown again.
void CArticulationPanel::UpdateFromTrack()
{
    if (gScore == nullptr)
        return;
    const bool usable = ArticulationPageUsable();
    for (auto* child : getChildren())
        child->setEnabled (usable);

    CTrack* track = usable ? CTrackInfoPanel::CurrentTrack() : nullptr;
    if (track == nullptr)
    {
        ResetArticulationPanelGlobals();
        m_playback.SetPlayback (&gMarkPlayback[0]);
        m_playback.SetTrackSlot (-1);
        m_table.repaint();
        return;
    }

    for (int entry = 0; entry < NUM_ENTRIES; ++entry)
        track->GetArticulationEvent (SlotOfEntry (entry), gMarkPlayback[static_cast<std::size_t> (entry)]);
    ShowEntry (gCurMarkIndex);
}

// The controls edit the entry's record and write its slot.
void CArticulationPanel::ShowEntry (int entry)
{
    gCurMarkIndex = juce::jlimit (0, LAST_ENTRY, entry);
    m_table.repaint();
    m_playback.SetTrackSlot (SlotOfEntry (gCurMarkIndex));
    m_playback.SetPlayback (&gMarkPlayback[static_cast<std::size_t> (gCurMarkIndex)]);
    m_playback.FillMidiLists (-1, gScore != nullptr ? gScore->GetContext().m_voice : 0);
}

// A jazz cell's entry lies 26 further on.
void CArticulationPanel::handleCommandMessage (int cell)
{
    if (! ArticulationPageUsable())
        return;
    ShowEntry (m_table.IsJazz() ? juce::jmin (FIRST_JAZZ_ENTRY + cell, LAST_ENTRY) : cell);
}

// "Apply" alone.
void CArticulationPanel::buttonClicked (juce::Button* button)
{
    if (button == &m_applyBtn)
        ApplyToMarks();
}

// Each track-bar saved before its first mark changes; the task filed only
// when a mark changed; a refused save stops the walk.
bool CArticulationPanel::ApplyToMarks()
{
    CScore* main = gMainScore;
    if (main == nullptr || ! ArticulationPageUsable())
        return false;
    const int track = CTrackInfoPanel::CurrentMainTrackIndex();
    const int code = CodeOfEntry (gCurMarkIndex);
    if (track < 0 || track >= main->GetNumTracks() || code < 0)
        return false;
    const bool selectedOnly = CSelect::CurrentScoreHasSelection();
    const TPlayback record = gMarkPlayback[static_cast<std::size_t> (gCurMarkIndex)];

    auto task = std::make_unique<CScoreTask>();
    task->BeginTask (main, TRANS ("Add Mark"));
    bool changed = false;
    bool saved = true;
    for (int bar = 0; bar < main->GetNumBars() && saved; ++bar)
    {
        CTrkBar* trkBar = main->GetTrkBar (track, bar);
        if (trkBar == nullptr || trkBar->GetItems() == nullptr)
            continue;
        for (CBarItem* item : trkBar->GetItems()->GetLiveRecords())
        {
            if (! ArtPanelCarriesMarks (*item) || (selectedOnly && ! item->IsSelected()))
                continue;
            auto& head = *reinterpret_cast<CRawHead*> (item);
            for (int n = 0; n < head.GetNumMarks() && saved; ++n)
            {
                TNoteMark* mark = head.GetMark (n);
                if (mark == nullptr || mark->m_code != code)
                    continue;
                saved = task->SaveTrkBar (track, bar);
                if (saved)
                {
                    mark->m_playback = record;
                    changed = true;
                }
            }
        }
    }

    // The marks changed before a refused save stay undoable.
    if (changed)
        main->AddUndoTask (task.release());
    if (! saved)
        ShowAlert ("Memory Error!");
    if (gCurrentScoreViews.repaintScoreView != nullptr)
        gCurrentScoreViews.repaintScoreView();
    return changed;
}
