#include "commands/AutoSave.h"

#include "commands/CurrentScore.h"
#include "commands/DocumentLinks.h"
#include "commands/DocumentSeams.h"
#include "commands/OpenScores.h"
#include "files/CRunMarker.h"
#include "files/ScoreFileOpen.h"
#include "files/ScoreXmlFile.h"
#include "model/items/AlertLinks.h"
#include "model/score/CScore.h"
#include "platform/AsciiCase.h"
#include "platform/ScopedCMessages.h"
#include "prefs/TPrefs.h"
#include "render/CArtist.h"

#include <cerrno>

namespace
{
    // The clock of the automatic save, whole seconds.
    juce::int64 NowSeconds()
    {
        return gDocumentLinks.now ? gDocumentLinks.now() : juce::Time::currentTimeMillis() / 1000;
    }

    // A document name as a plain file name: separators and control
    // characters become "_", and a name that is empty or dots alone
    // becomes "Untitled", so that the file stays inside the folder.
    juce::String SafeBaseName (const juce::String& name)
    {
        juce::String safe;
        for (auto p = name.getCharPointer(); ! p.isEmpty(); ++p)
        {
            const juce::juce_wchar c = *p;
            safe += (c == '/' || c == '\\' || c < 0x20 || c == 0x7F) ? juce::String ("_") : juce::String::charToString (c);
        }
        safe = safe.trim();
        if (safe.isEmpty() || safe.containsOnly ("."))
            return "Untitled";
        return safe;
    }

    // How many open scores listed before this one share its safe name.
    int CountEarlierNamesakes (const CScore& score, const juce::String& base)
    {
        int count = 0;
        for (int i = 0; i < gOpenScores.GetOpenScoreCount(); ++i)
        {
            const CScore* other = gOpenScores.m_scores[i];
            if (other == &score)
                break;
            if (other != nullptr && AsciiCase::Equal (SafeBaseName (other->GetDocumentName (-1)), base))
                ++count;
        }
        return count;
    }

    // Tells a failure in the "Error" box.
    void ShowError (const juce::String& message)
    {
        ShowAlert (TRANS ("Error"), message);
    }

    // Writes the score; true when written.
    bool WriteAutoSave (CScore& score)
    {
        const juce::File folder = juce::File::createFileWithoutCheckingPath (gPrefs.m_autoSaveFolder);
        if (gPrefs.m_autoSaveFolder.isEmpty() || ! juce::File::isAbsolutePath (gPrefs.m_autoSaveFolder) || ! folder.exists())
        {
            const ScopedCMessages cMessages;
            const juce::Result made = juce::File::isAbsolutePath (gPrefs.m_autoSaveFolder)
                                          ? folder.createDirectory()
                                          : juce::Result::fail (TRANS ("No folder for automatic saves is set."));
            const int madeError = errno;
            if (made.failed())
            {
                ShowError (juce::File::isAbsolutePath (gPrefs.m_autoSaveFolder)
                               ? TRANS ("The folder for automatic saves cannot be made") + " (" + ScopedCMessages::Words (madeError) + "): " + folder.getFullPathName()
                               : made.getErrorMessage());
                return false;
            }
        }

        // The writer clears the changed flag of a save; an automatic save
        // leaves the document as modified as it was.
        const bool modified = score.m_bModified;
        const juce::File copy = folder.getChildFile (GetAutoSaveFileName (score));
        const TErrorCode code = SaveScoreFile (score, copy);
        score.m_bModified = modified;

        // The run's mark lists the copy with the file it stands for, for the
        // start after a run that did not end through its quit.
        if (code == ERROR_NONE)
            CRunMarker::NoteAutoSave (copy, score.GetFilePath());
        return code == ERROR_NONE;
    }
}

// The timer's conditions.
bool IsAutoSaveDue (juce::int64 nowSeconds)
{
    if (! gPrefs.m_autoSave || gMainScore == nullptr || gQuitting || gPreviewMode || gPlaying || gPrinting || gAutoSaving)
        return false;
    return nowSeconds - gMainScore->m_lastAutoSave > static_cast<juce::int64> (gPrefs.m_saveMinutes) * 60;
}

// Saves when changed; the time stamp is renewed in every case.
void AutoSaveScore()
{
    CScore* score = gMainScore;
    if (score == nullptr)
    {
        gAutoSaving = false;
        return;
    }

    const bool wanted = ! (gQuitting || gPreviewMode || gPlaying || gPrinting) && ! score->IsPartScore()
                        && score->m_bAutoSaveDirty;

    // The flag of changes since the last automatic save is cleared only when
    // the file was written, so that a failed save is tried again.
    if (wanted && WriteAutoSave (*score))
    {
        score->m_bAutoSaveDirty = false;
        score->m_bModified = true;
    }

    gAutoSaving = false;
    score->m_lastAutoSave = NowSeconds();
}

// Safe, then unique among the open scores.
juce::String GetAutoSaveFileName (const CScore& score)
{
    const juce::String base = SafeBaseName (score.GetDocumentName (-1));
    const int earlier = CountEarlierNamesakes (score, base);
    return (earlier == 0 ? base : base + " (" + juce::String (earlier + 1) + ")") + NATIVE_EXTENSION;
}
