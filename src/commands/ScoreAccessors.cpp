#include "commands/ScoreAccessors.h"

#include "model/items/AlertLinks.h"
#include "model/items/CScoreItem.h"
#include "model/score/CScore.h"
#include "model/score/CScoreTask.h"
#include "model/score/TFontSet.h"
#include "notation/TToolState.h"
#include "render/CArtist.h"
#include "render/CMeasureGraphics.h"
#include "tasks/core/CSelect.h"

#include <algorithm>
#include <memory>

TScoreAccessLinks gScoreAccessLinks;
TChordMirrors gChordMirrors;

namespace
{
    // The insert tool (the pencil) and the palettes' side panel.
    constexpr int ACCESS_PENCIL_TOOL = 1;
    constexpr int ACCESS_PALETTE_PANEL = 2;
    // The growth of an item's bounds around which a dialog opens.
    constexpr int ACCESS_SCREEN_RECT_GROWTH = 4;
    // Chord baseline and scale without a score.
    constexpr int ACCESS_NO_SCORE_BASELINE = 0;
    constexpr int ACCESS_NO_SCORE_SCALE = 90;
    // The chord fonts' slots of a font set.
    constexpr int ACCESS_GUITAR_FONT = 3;
    constexpr int ACCESS_GUITAR_FRET_FONT = 4;

    // The score's field of a flag.
    bool& ChordFlagField (CScore& score, EChordFlag flag)
    {
        CScore::TSettings& s = score.m_settings;
        switch (flag)
        {
            case EChordFlag::SHOW_FRAMES:    return s.showFrames;
            case EChordFlag::BASS_BELOW:     return s.bassBelow;
            case EChordFlag::REPLACE_OMIT:   return s.replaceOmit;
            case EChordFlag::LARGE_CHORDS:   return s.largeChords;
            case EChordFlag::SOLID_BARRE:    return s.solidBarre;
            case EChordFlag::SHOW_LEGEND:    return s.showLegend;
            case EChordFlag::HALF_DIM:       return s.halfDim;
            case EChordFlag::OMIT_MAJ7:      return s.omitMaj7;
            case EChordFlag::OMIT_SUS4:      return s.omitSus4;
            case EChordFlag::GROOVE_SYMBOLS: break;
        }
        return s.grooveSymbols;
    }

    // The mirror of a flag; null for the groove symbols, which have none.
    bool* ChordFlagMirror (EChordFlag flag)
    {
        TChordMirrors& m = gChordMirrors;
        switch (flag)
        {
            case EChordFlag::SHOW_FRAMES:    return &m.showFrames;
            case EChordFlag::BASS_BELOW:     return &m.bassBelow;
            case EChordFlag::REPLACE_OMIT:   return &m.replaceOmit;
            case EChordFlag::LARGE_CHORDS:   return &m.largeChords;
            case EChordFlag::SOLID_BARRE:    return &m.solidBarre;
            case EChordFlag::SHOW_LEGEND:    return &m.showLegend;
            case EChordFlag::HALF_DIM:       return &m.halfDim;
            case EChordFlag::OMIT_MAJ7:      return &m.omitMaj7;
            case EChordFlag::OMIT_SUS4:      return &m.omitSus4;
            case EChordFlag::GROOVE_SYMBOLS: break;
        }
        return nullptr;
    }

    // The score the chord settings are written to: the shown one, but
    // never a part, whose copy its next showing builds again from the main
    // score (the chord page greys its settings there); null then.
    CScore* SettingsScore()
    {
        return gScore != nullptr && ! gScore->IsPartScore() ? gScore : nullptr;
    }

    // The score written has changes to save.
    void MarkSettingsScoreModified (CScore& score)
    {
        score.m_bModified = true;
    }

    // The per-category arrays of the chord settings.
    constexpr int ACCESS_NUM_CATEGORIES = 6;
    using TCategoryArray = std::int16_t (CScore::TSettings::*)[ACCESS_NUM_CATEGORIES];

    // A category's value of the current score; the fallback without a score
    // or for a category outside 0-5.
    int GetCategoryValue (TCategoryArray array, int category, int fallback)
    {
        if (gScore == nullptr || category < 0 || category >= ACCESS_NUM_CATEGORIES)
            return fallback;
        return (gScore->m_settings.*array)[category];
    }

    // Stores a category's value in the current score (not a part).
    void SetCategoryValue (TCategoryArray array, int category, int value)
    {
        CScore* score = SettingsScore();
        if (score == nullptr || category < 0 || category >= ACCESS_NUM_CATEGORIES)
            return;
        (score->m_settings.*array)[category] = static_cast<std::int16_t> (value);
        MarkSettingsScoreModified (*score);
    }

    // The parentheses flag of a kind.
    bool* ParenthesesField (CScore& score, int kind)
    {
        switch (kind)
        {
            case 0: return &score.m_settings.parenAlterations;
            case 1: return &score.m_settings.parenModifiers;
            case 2: return &score.m_settings.parenMajor7;
            default: return nullptr;
        }
    }

    // A font slot of a score's active music-font set; null without one.
    TFontInfo* ActiveSetFont (CScore* score, int slot)
    {
        if (score == nullptr)
            return nullptr;
        const int set = std::clamp<int> (score->m_fontType, 0, CScore::NUM_FONT_SETS - 1);
        return &score->m_fontSets[set].m_fonts[slot];
    }
}

// No links; the mirrors at their start values.
void ResetScoreAccessors()
{
    gScoreAccessLinks = TScoreAccessLinks {};
    gChordMirrors = TChordMirrors {};
}

// ---------------------------------------------------------------------------
// Undo steps.

// Begun and filed at once; none on a part, whose copy of the music is built
// again from the main score at each showing and whose own list Edit > Undo
// never reaches: the caller then leaves the score as it is.
CScoreTask* CreateNamedUndoTask (const juce::String& name)
{
    if (gScore == nullptr || gScore->IsPartScore())
        return nullptr;
    auto* task = new CScoreTask();
    task->BeginTask (gScore, name);
    gScore->AddUndoTask (task);
    return task;
}

// Begun, saved, then filed; a save that runs out of memory files nothing,
// and a part files nothing either (as CreateNamedUndoTask).
CScoreTask* CreateUndoTask (const juce::String& name, int firstTrack, int firstBar, int lastTrack, int lastBar)
{
    if (gScore == nullptr || gScore->IsPartScore())
        return nullptr;
    CScore& score = *gScore;
    auto task = std::make_unique<CScoreTask>();
    task->BeginTask (&score, name);
    bool saved = true;
    if (firstBar == -1)
        saved = task->SaveAll() && task->SaveBars (0, score.GetNumBars() - 1)
                && task->SaveTrkBars (0, 0, score.GetNumTracks() - 1, score.GetNumBars() - 1);
    else
        saved = task->SaveTrkBars (firstTrack, firstBar, lastTrack, lastBar);
    if (! saved || ! task->IsUndoValid())
    {
        ShowAlert ("Memory Error!");
        return nullptr;
    }
    CScoreTask* filed = task.release();
    score.AddUndoTask (filed);
    return filed;
}

// ---------------------------------------------------------------------------
// Chord-symbol settings.

// The score's flag, copied into its mirror.
bool GetChordFlag (EChordFlag flag)
{
    bool* mirror = ChordFlagMirror (flag);
    if (gScore == nullptr)
        return mirror != nullptr && *mirror;
    const bool value = ChordFlagField (*gScore, flag);
    if (mirror != nullptr)
        *mirror = value;
    return value;
}

// Into the score and its mirror (the mirror also without a score);
// nothing on a part.
void SetChordFlag (EChordFlag flag, bool on)
{
    if (gScore != nullptr && gScore->IsPartScore())
        return;
    if (bool* mirror = ChordFlagMirror (flag))
        *mirror = on;
    if (CScore* score = SettingsScore())
    {
        ChordFlagField (*score, flag) = on;
        MarkSettingsScoreModified (*score);
    }
}

// The score's below style, copied into its mirror.
int GetChordBelowStyle()
{
    if (gScore != nullptr)
        gChordMirrors.belowStyle = gScore->m_settings.belowStyle;
    return gChordMirrors.belowStyle;
}

// Into the score and its mirror (the mirror also without a score);
// nothing on a part.
void SetChordBelowStyle (int style)
{
    if (gScore != nullptr && gScore->IsPartScore())
        return;
    gChordMirrors.belowStyle = style;
    if (CScore* score = SettingsScore())
    {
        score->m_settings.belowStyle = static_cast<std::int16_t> (style);
        MarkSettingsScoreModified (*score);
    }
}

// The spelling of a category; 0 without a score.
int GetChordSpelling (int category)
{
    return GetCategoryValue (&CScore::TSettings::chordSpelling, category, 0);
}

// Into the score (not a part).
void SetChordSpelling (int category, int value)
{
    SetCategoryValue (&CScore::TSettings::chordSpelling, category, value);
}

// The baseline of a category; 0 without a score.
int GetChordBaseline (int category)
{
    return GetCategoryValue (&CScore::TSettings::chordBaseline, category, ACCESS_NO_SCORE_BASELINE);
}

// Into the score (not a part).
void SetChordBaseline (int category, int value)
{
    SetCategoryValue (&CScore::TSettings::chordBaseline, category, value);
}

// The scale of a category; 90 without a score.
int GetChordScale (int category)
{
    return GetCategoryValue (&CScore::TSettings::chordScale, category, ACCESS_NO_SCORE_SCALE);
}

// Into the score (not a part).
void SetChordScale (int category, int value)
{
    SetCategoryValue (&CScore::TSettings::chordScale, category, value);
}

// 1 when the kind is parenthesised.
int GetChordParentheses (int kind)
{
    if (gScore == nullptr)
        return 0;
    const bool* field = ParenthesesField (*gScore, kind);
    return field != nullptr && *field ? 1 : 0;
}

// Into the score (not a part).
void SetChordParentheses (int kind, int value)
{
    CScore* score = SettingsScore();
    if (score == nullptr)
        return;
    if (bool* field = ParenthesesField (*score, kind))
    {
        *field = value != 0;
        MarkSettingsScoreModified (*score);
    }
}

// Slot "guitarFont" of the active set.
TFontInfo GetChordFont()
{
    const TFontInfo* font = ActiveSetFont (gScore, ACCESS_GUITAR_FONT);
    return font != nullptr ? *font : TFontInfo {};
}

// Into the active set (not a part's).
void SetChordFont (const TFontInfo& font)
{
    CScore* score = SettingsScore();
    if (TFontInfo* slot = ActiveSetFont (score, ACCESS_GUITAR_FONT))
    {
        *slot = font;
        MarkSettingsScoreModified (*score);
    }
}

// Slot "guitarFretFont" of the active set.
TFontInfo GetChordFretFont()
{
    const TFontInfo* font = ActiveSetFont (gScore, ACCESS_GUITAR_FRET_FONT);
    return font != nullptr ? *font : TFontInfo {};
}

// Into the active set (not a part's).
void SetChordFretFont (const TFontInfo& font)
{
    CScore* score = SettingsScore();
    if (TFontInfo* slot = ActiveSetFont (score, ACCESS_GUITAR_FRET_FONT))
    {
        *slot = font;
        MarkSettingsScoreModified (*score);
    }
}

// ---------------------------------------------------------------------------
// Other operations.

// The pencil, the palettes, the box kind.
void SelectToolBox (int boxKind)
{
    // The transport's own step keeps the tool before as the previous one.
    if (gScoreAccessLinks.setTool != nullptr)
        gScoreAccessLinks.setTool (ACCESS_PENCIL_TOOL);
    else
        gToolState.m_tool = ACCESS_PENCIL_TOOL;
    if (gScoreAccessLinks.showPanel != nullptr)
        gScoreAccessLinks.showPanel (ACCESS_PALETTE_PANEL);
    gToolState.m_kind = boxKind;
    if (gScoreAccessLinks.activateToolBox != nullptr)
        gScoreAccessLinks.activateToolBox (boxKind);
}

// The bounds measured on the measuring context, grown, then in screen
// coordinates.
void GetItemScreenRect (juce::Rectangle<int>& out, CScoreItem& item)
{
    juce::Rectangle<int> bounds;
    {
        const CMeasureGraphics::Scope measuring;
        item.GetBounds (bounds);
    }
    const int g = ACCESS_SCREEN_RECT_GROWTH;
    out = { bounds.getX() - g, bounds.getY() - g, std::max (0, bounds.getWidth() + 2 * g),
            std::max (0, bounds.getHeight() + 2 * g) };
    if (gScoreAccessLinks.pageToScreen != nullptr)
        out = gScoreAccessLinks.pageToScreen (out);
}

// The track count.
int GetTrackCount()
{
    return gScore != nullptr ? gScore->GetNumTracks() : 0;
}

// m_numNotes, with m_numTabNotes when asked.
int GetSelectedNoteCount (bool includeTablature)
{
    if (gScore == nullptr)
        return 0;
    const CSelect& selection = CSelect::Of (*gScore);
    return selection.m_numNotes + (includeTablature ? selection.m_numTabNotes : 0);
}

// The context's staff.
int GetCurrentStaff()
{
    if (gScore == nullptr || gScore->GetNumTracks() == 0)
        return 0;
    return gScore->m_context.m_staff;
}

// The context's clock, truncated.
int GetCurrentClock()
{
    if (gScore == nullptr || gScore->GetNumBars() == 0)
        return 0;
    return static_cast<int> (gScore->m_context.m_clock);
}

// The whole main view, then the graphic editor when asked.
void RepaintScoreViews (bool graphicViews)
{
    if (gTaskLinks.repaintScoreView != nullptr)
        gTaskLinks.repaintScoreView();
    if (graphicViews && gTaskLinks.repaintViews != nullptr)
        gTaskLinks.repaintViews();
}

// The score's font set changed, its systems re-spaced, the views and panels
// refreshed.
void SetScoreMusicFont (int set)
{
    if (gScore == nullptr)
        return;
    gScore->ChangeMusicFont (set);
    for (int i = 0; i < gScore->GetNumLines(); ++i)
        if (CLine* line = gScore->GetLine (i); line != nullptr)
            line->UpdateLayout();
    if (gScoreAccessLinks.refreshChordPanel != nullptr)
        gScoreAccessLinks.refreshChordPanel();
    RepaintScoreViews (false);
    const bool building = gScoreAccessLinks.buildingNewScore != nullptr && gScoreAccessLinks.buildingNewScore();
    if (! building && gScoreAccessLinks.refreshScorePanels != nullptr)
        gScoreAccessLinks.refreshScorePanels();
}
