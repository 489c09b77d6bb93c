/*
 * Adds or edits a navigation marker through a buffer, so the score stays untouched while the
 * dialog is open and a cancel has nothing to undo. PrepareTask fills the buffer and the dialog's
 * fields, runs the dialog and folds the fields back in; DoIt then saves the measure and writes the
 * buffer out. A null marker pointer is what tells DoIt to insert instead of overwrite.
 */
#include "tasks/edit/CEditNavigationTask.h"

#include "model/items/CBarItem.h"
#include "model/items/HitState.h"
#include "model/items/TError.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "render/FontTable.h"
#include "tasks/edit/CLiveItemCopy.h"
#include "tasks/edit/PageItemDialogLinks.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace
{
    // Indexed by the kind's number, so the order must follow the kinds: 0 gives "#1", 7 gives
    // "Fine".
    const std::array<const char*, 8> kDefaultTexts = { "#1", "#2 Coda", "To Coda #2", "D.S. al Coda",
                                                       "D.S. al Fine", "D.C. al Coda", "D.C. al Fine", "Fine" };
}

// By the kind's index.
juce::String CEditNavigationTask::DefaultText (int kind)
{
    if (kind < 0 || kind >= static_cast<int> (kDefaultTexts.size()))
        return {};
    return kDefaultTexts[static_cast<std::size_t> (kind)];
}

// The text field shows the kind's text, whatever was typed.
void CEditNavigationTask::ChooseKind (int kind)
{
    if (kind < CJumper::SEGNO || kind > CJumper::FINE)
        return;
    m_chosenKind = kind;
    m_text = DefaultText (kind);
}

// The hit marker (or the context's), or a new segno at the current measure.
bool CEditNavigationTask::PrepareTask()
{
    if (m_pScore == nullptr)
        return false;
    CScore& score = *m_pScore;
    m_pMarker = nullptr;
    m_barIndex = -1;

    if (m_cmd == ADD_MARKER_COMMAND)
    {
        m_barIndex = score.GetContext().m_measure;
        if (score.GetBar (m_barIndex) == nullptr)
            return false;
        // Clearing has to come before Init and InitType, as it would wipe what they set.
        std::memset (static_cast<void*> (&m_marker), 0, sizeof (m_marker));
        m_marker.Init (TEXTJUMPER_OBJ, CTextJumper::RECORD_LENGTH);
        m_marker.InitType (CJumper::SEGNO);
        m_marker.SetText (DefaultText (CJumper::SEGNO));
    }
    else
    {
        // The hit item wins over the context's current one. The record length is passed as both
        // limits, so only a marker of exactly that size is accepted.
        CBarItem* item = CLiveItemCopy::LiveItem (score, gHitItem, TEXTJUMPER_OBJ, CTextJumper::RECORD_LENGTH, CTextJumper::RECORD_LENGTH);
        if (item == nullptr)
            item = CLiveItemCopy::CurrentItem (score, TEXTJUMPER_OBJ, CTextJumper::RECORD_LENGTH, CTextJumper::RECORD_LENGTH);
        if (item == nullptr)
            return false;
        int track = -1;
        // Only the bar index matters here; reset to -1 above, it shows by staying negative that no
        // measure was found.
        CLiveItemCopy::FindHolder (score, *item, track, m_barIndex);
        if (m_barIndex < 0)
            return false;
        m_pMarker = static_cast<CTextJumper*> (item);
        std::memcpy (static_cast<void*> (&m_marker), m_pMarker, sizeof (CTextJumper));
    }

    m_chosenKind = m_marker.m_kind;
    m_text = m_marker.GetText();
    m_signSize = m_marker.m_charFont.m_size;
    if (! gPageItemDialogLinks.runJumperDlg || ! gPageItemDialogLinks.runJumperDlg (*this))
        return false;
    ApplyChoice();
    return true;
}

// No target and no passes after an edit; the signs in the program's music
// font at the chosen size; a new kind starts from the default offsets; the
// text cut on whole characters within its field.
void CEditNavigationTask::ApplyChoice()
{
    m_marker.m_targetBar = -1;
    m_marker.m_numPasses = 0;
    m_marker.m_charFont = gMusicFont;
    // Set after the font is assigned, which would overwrite it; a size of 40 becomes 36, and 2
    // becomes 6.
    m_marker.m_charFont.m_size = static_cast<std::int16_t> (std::clamp (m_signSize, MIN_SIGN_SIZE, MAX_SIGN_SIZE));
    m_marker.m_charFont.m_spare = 0;
    // Compared before the kind is stored, so a marker that keeps its kind also keeps its offsets.
    if (m_chosenKind >= CJumper::SEGNO && m_chosenKind <= CJumper::FINE && m_chosenKind != m_marker.m_kind)
    {
        m_marker.m_kind = static_cast<std::uint8_t> (m_chosenKind);
        m_marker.m_textHOffset = 0;
        m_marker.m_textVOffset = CTextJumper::NEW_TEXT_V_OFFSET;
        m_marker.m_segnoHOffset = m_marker.m_segnoVOffset = 0;
        m_marker.m_codaHOffset = m_marker.m_codaVOffset = 0;
    }
    m_marker.SetText (m_text);
}

// Every track of the measure saved first; a new "Fine" goes below the line.
void CEditNavigationTask::DoIt()
{
    if (m_pScore == nullptr || m_barIndex < 0)
        return;
    CScore& score = *m_pScore;
    CBar* measure = score.GetBar (m_barIndex);
    // Saving comes before the first write, so a failed save throws with the measure unchanged.
    if (measure == nullptr || ! SaveRange (0, m_barIndex, score.GetNumTracks() - 1, m_barIndex))
        throw TError { ERROR_OUT_OF_MEMORY };

    if (m_pMarker != nullptr)
        std::memcpy (static_cast<void*> (m_pMarker), &m_marker, sizeof (CTextJumper));
    else
    {
        // Replaces the offset ApplyChoice gave on the change from segno; an existing marker turned
        // into "Fine" doesn't get this one.
        if (m_marker.m_kind == CJumper::FINE)
            m_marker.m_textVOffset = NEW_FINE_V_OFFSET;
        measure->AddBarItem (m_marker);
    }
    measure->LinkChain();
    for (int t = 0; t < score.GetNumTracks(); ++t)
        AddUpdateTrkBar (t, m_barIndex);
    score.RelinkAll (false);
}
