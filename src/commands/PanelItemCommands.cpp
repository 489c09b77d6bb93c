#include "commands/PanelItemCommands.h"

#include "commands/CurrentScore.h"
#include "commands/ScoreAccessors.h"
#include "items/CGuitarFrame.h"
#include "items/CGuitarLib.h"
#include "items/CHitPoint.h"
#include "items/CLyric.h"
#include "items/CText.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/items/ExpressionLibrary.h"
#include "model/items/ItemTypes.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "model/score/CScoreTask.h"
#include "model/score/ChordNameStyle.h"
#include "model/score/TFontSet.h"
#include "model/score/TScoreContext.h"
#include "prefs/TPrefs.h"
#include "tasks/core/CSelect.h"

#include <algorithm>
#include <cmath>
#include <memory>

TPanelItemLinks gPanelItemLinks;

// No dialog installed.
void ResetPanelItemLinks()
{
    gPanelItemLinks = TPanelItemLinks {};
}

namespace
{
    // The slot of the score's font set that a text kind's default lives in;
    // -1 for kinds without one.
    int DefaultFontSlot (int kind)
    {
        switch (kind)
        {
            case FONT_KIND_MEASURE_TEXT: return 11;     // "measureFont"
            case FONT_KIND_SYSTEM_TEXT: return 12;      // "systemFont"
            case FONT_KIND_REHEARSAL_TEXT: return 13;   // "rehearsalFont"
            case FONT_KIND_LYRICS: return TFontSet::LYRIC;
            default: return -1;
        }
    }

    // Whether an item of a track-bar is one of the kind.
    bool MatchesFontKind (const CBarItem& item, int kind)
    {
        if (kind == FONT_KIND_LYRICS)
            return item.m_type == LYRIC_OBJ;
        if (item.m_type != TEXT_OBJ && item.m_type != PAGETEXT_OBJ)
            return false;
        const int textKind = static_cast<const CText&> (item).m_textKind;
        switch (kind)
        {
            case FONT_KIND_MEASURE_TEXT: return textKind == CText::MEASURE_TEXT;
            case FONT_KIND_SYSTEM_TEXT: return textKind == CText::SYSTEM_TEXT;
            case FONT_KIND_REHEARSAL_TEXT: return textKind == CText::REHEARSAL_TEXT;
            default: return false;
        }
    }

    // Gives a lyric or text the font: a lyric's own font, a text's single
    // font or every style of a styled one.
    void ApplyFont (CBarItem& item, const TFontInfo& font)
    {
        if (item.m_type == LYRIC_OBJ)
        {
            static_cast<CLyric&> (item).m_font = font;
            return;
        }
        auto& text = static_cast<CText&> (item);
        if (TFontInfo* single = text.GetSingleFont())
            *single = font;
        for (int k = 0; k < text.GetNumStyles(); ++k)
            if (TTextStyle* style = text.GetStyle (k))
                style->font = font;
    }

    // Whether an item takes part: with a selection only selected items.
    bool TakesFont (const CBarItem& item, int kind, bool selectedOnly)
    {
        return ! item.IsMarkedDeleted() && MatchesFontKind (item, kind)
               && (! selectedOnly || (item.m_flags & BAR_ITEM_SELECTED) != 0);
    }
}

// New entries start from a library file's defaults; the remove result is
// checked against the library before anything is taken out.
int EditLibraryExpression (juce::Component* parent, int index)
{
    TExpressionDef entry;
    juce::String title;
    if (index < 0)
    {
        entry.Init();
        entry.m_default = 0;
        title = "New Expression";
    }
    else
    {
        entry = GetExpression (index);
        title = "Edit Expression";
    }
    const int result = gPanelItemLinks.runExpressionDialog != nullptr
                           ? gPanelItemLinks.runExpressionDialog (parent, title, entry) : 0;
    if (result == 1)
    {
        const int stored = index < 0 ? AddExpression (entry) : UpdateExpression (index, entry);
        SaveExpressionLibrary();
        return stored;
    }
    if (result == 2)
    {
        // Only an entry of the library can be removed; a new one, or an
        // index past the end, leaves the library as it is.
        if (index < 0 || index >= CountExpressions())
            return -1;
        RemoveExpression (index);
        SaveExpressionLibrary();
        return index - 1;
    }
    return -1;
}

// Every measure, then every track-bar of it; the task files itself only
// when something changed.
void ChangeTextFont (int kind, const TFontInfo& font)
{
    if (gScore == nullptr || gScore->IsPartScore())
        return;
    CScore& score = *gScore;
    auto task = std::make_unique<CScoreTask>();
    task->BeginTask (&score, kind == FONT_KIND_LYRICS ? "Change Lyric Font" : "Change Text Font");
    if (kind == FONT_KIND_LYRICS && gPrefs.m_space)
        task->SaveAll();

    const bool selectedOnly = CSelect::Of (score).m_numSelected > 0;
    bool changed = false;
    bool respace = false;
    for (int b = 0; b < score.GetNumBars(); ++b)
    {
        if (kind == FONT_KIND_REHEARSAL_TEXT)
        {
            CBar* bar = score.GetBar (b);
            for (CBarItem* item : bar->GetItems()->GetLiveRecords())
                if (TakesFont (*item, kind, selectedOnly))
                {
                    task->SaveBar (b);
                    ApplyFont (*item, font);
                    changed = true;
                }
        }
        for (int t = 0; t < score.GetNumTracks(); ++t)
        {
            CTrkBar* trkBar = score.GetTrkBar (t, b);
            if (trkBar == nullptr || trkBar->GetItems() == nullptr)
                continue;
            bool saved = false;
            // The buffer is not grown here, so the records stay where they are.
            for (CBarItem* item : trkBar->GetItems()->GetLiveRecords())
            {
                if (! TakesFont (*item, kind, selectedOnly))
                    continue;
                if (! saved)
                    task->SaveTrkBar (t, b);
                saved = true;
                ApplyFont (*item, font);
                changed = true;
                respace = respace || kind == FONT_KIND_LYRICS;
            }
        }
        if (respace && gPrefs.m_space)
        {
            // Spacing rebuilds the measure's beat chart, which undo gives back.
            task->SaveBar (b);
            score.RespaceBar (b);
        }
    }

    const int slot = DefaultFontSlot (kind);
    if (slot >= 0)
        score.m_fontSets[std::clamp<int> (score.m_fontType, 0, CScore::NUM_FONT_SETS - 1)].m_fonts[slot] = font;

    if (! changed)
        return;
    CScoreTask* filed = task.release();
    score.AddUndoTask (filed);
    filed->FinishTask();
}

// The library entry's chord into the frame, with the program's bass-below
// setting and the name built from it.
void ChangeChord (juce::String& chordText, int libraryIndex)
{
    if (gScore == nullptr)
        return;
    CScore& score = *gScore;
    if (CSelect::Of (score).m_numFrames != 1)
        return;
    const CGuitarFrame* entry = gGuitarLib.GetChord (libraryIndex);
    if (entry == nullptr)
        return;
    const TScoreContext& context = score.GetContext();
    CTrkBar* trkBar = score.GetTrkBar (context.m_track, context.m_measure);
    if (trkBar == nullptr || trkBar->GetItems() == nullptr)
        return;
    int frameIndex = -1;
    const std::vector<CBarItem*> items = trkBar->GetItems()->GetLiveRecords();
    for (std::size_t k = 0; k < items.size() && frameIndex < 0; ++k)
        if (items[k]->m_type == GUITARFRAME_OBJ && (items[k]->m_flags & BAR_ITEM_SELECTED) != 0)
            frameIndex = static_cast<int> (k);
    if (frameIndex < 0)
        return;

    CScoreTask* task = CreateNamedUndoTask ("Change Chord");
    if (task == nullptr)
        return;
    task->SaveTrkBar (*trkBar);
    // The save copied the buffer, so the frame is looked up again.
    auto& frame = static_cast<CGuitarFrame&> (*trkBar->GetItems()->GetLiveRecords()[static_cast<std::size_t> (frameIndex)]);
    frame.CopyChord (*entry);
    frame.m_bassBelow = gChordMirrors.bassBelow ? 1 : 0;
    // The name of the chord itself, in the score's spellings: neither the
    // text the frame showed before nor its capo's sounding chord.
    TChordNameParts parts;
    parts.root = frame.m_root % 12;
    parts.bass = frame.m_bass % 12;
    parts.rootFlat = frame.m_enharmonic == 1;
    parts.bassFlat = frame.m_bassEnharmonic == 1;
    parts.type = frame.m_chordType;
    parts.mask = static_cast<std::uint16_t> (frame.m_uniqueID);
    chordText = GetChordSuffixText (parts, GetChordNameStyle (score));
    frame.SetName (chordText);
    task->FinishTask();
}

// Filed on the main score with its marker list saved, so that Undo takes
// the hit point out of that list again.
void SetHitPoint (double milliseconds)
{
    if (gScore == nullptr || gMainScore == nullptr)
        return;
    CScore& main = *gMainScore;
    const TScoreContext& context = gScore->GetContext();

    auto* task = new CScoreTask();
    task->BeginTask (&main, "Set Hit Point");
    task->SaveMarkers();
    main.AddUndoTask (task);

    CHitPoint hit {};
    hit.Init (HITPOINT_OBJ, CHitPoint::RECORD_LENGTH);
    hit.SetVoice (std::clamp (static_cast<int> (context.m_voice), 0, 7));
    const int clock = std::max (0, static_cast<int> (context.m_clock));
    hit.m_clock = static_cast<std::int16_t> (std::min (clock, 0x7FFF));
    CBar* bar = gScore->GetBar (context.m_measure);
    hit.m_slot = static_cast<std::int16_t> (std::clamp (bar != nullptr ? bar->ClockToPos (clock, true) : 0, 0, MAX_SLOT));
    hit.SetStaff (std::clamp (static_cast<int> (context.m_staff), 0, 7));
    hit.SetTitle ("Hit " + juce::String (main.GetNumHitPoints() + 1));
    hit.m_videoPosition = milliseconds;
    main.AddHitPoint (hit);
    main.m_bModified = true;
    RepaintScoreViews (false);
}
