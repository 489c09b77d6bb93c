#include "app/ScoreRecovery.h"

#include "app/CAlert.h"
#include "commands/OpenScores.h"
#include "model/score/CScore.h"

namespace
{
    // The open score of that file, or null.
    CScore* OpenScoreOf (const juce::File& file)
    {
        for (int i = 0; i < gOpenScores.GetOpenScoreCount(); ++i)
            if (CScore* score = gOpenScores.m_scores[i]; score != nullptr && score->GetFilePath() == file)
                return score;
        return nullptr;
    }

    // The question about one copy: what it is, when it was saved, what No
    // does.
    bool AskAbout (const CRunMarker::TCopy& entry)
    {
        const juce::String name = entry.original != juce::File() ? entry.original.getFileNameWithoutExtension()
                                                                 : entry.copy.getFileNameWithoutExtension();
        const juce::String when = entry.copy.getLastModificationTime().formatted ("%d %b %Y %H:%M");

        juce::String line = TRANS ("The program did not close normally last time.") + "\n"
                            + TRANS ("An automatic save of") + " \"" + name + "\" (" + when + ") ";
        if (entry.original == juce::File() || ! entry.original.existsAsFile())
            line += TRANS ("has no saved file of its own.");
        else
            line += TRANS ("is newer than its file.");

        return CAlert::AskYesNo (TRANS ("Recover Score"), line,
                                 TRANS ("Open the recovered copy? No keeps it in the Auto Save folder."));
    }

    // Opened as a changed document of the score's file, or of its own
    // name; an unchanged open score of that file goes first.
    bool OpenCopy (const CRunMarker::TCopy& entry)
    {
        juce::File target = entry.original;

        if (CScore* open = target != juce::File() ? OpenScoreOf (target) : nullptr)
        {
            if (open->m_bModified)
                target = juce::File();
            else
                ReleaseScore (open);
        }

        if (! OpenScoreFile (gOpenScores, entry.copy, false) || gScore == nullptr)
            return false;

        CScore& recovered = *gScore;
        if (target != juce::File())
        {
            recovered.SetFilePath (target);
        }
        else
        {
            recovered.SetFilePath (juce::File());
            recovered.SetDocumentName (entry.copy.getFileNameWithoutExtension());
        }
        recovered.m_bModified = true;
        UpdateWindowTitle();
        return true;
    }
}

// One question a copy, while there is room for another score.
int OfferRecoveredScores (const std::vector<CRunMarker::TCopy>& copies)
{
    int opened = 0;
    for (const auto& entry : copies)
    {
        const bool room = gOpenScores.GetOpenScoreCount() < TOpenScoreList::MAX_OPEN_SCORES
                          || (entry.original != juce::File() && OpenScoreOf (entry.original) != nullptr);
        if (room && entry.copy.existsAsFile() && AskAbout (entry) && OpenCopy (entry))
            ++opened;
    }
    return opened;
}
