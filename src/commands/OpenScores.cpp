#include "commands/OpenScores.h"

#include "commands/DocumentSeams.h"
#include "files/BuildNewScore.h"
#include "files/FileResult.h"
#include "files/ScoreFileOpen.h"
#include "files/ScoreXmlFile.h"
#include "model/items/AlertLinks.h"
#include "model/score/CScore.h"
#include "prefs/TPrefs.h"

#include <memory>

TOpenScores gOpenScores;
TOpenScoreViews gOpenScoreViews;

namespace
{
    constexpr int MAX_RECENT_FILES = 10;

    // Appends the score and shows it.
    void AddAndShow (TOpenScores& list, CScore* score)
    {
        list.scores[static_cast<size_t> (list.count)] = score;
        list.current = list.count;
        ++list.count;
        gScore = score;
        gMainScore = score;
    }

    // The views show the current score, or that none is left.
    void TellViews (const TOpenScores& list)
    {
        if (list.current >= 0 && gScore != nullptr)
        {
            if (gOpenScoreViews.scoreShown != nullptr)
                gOpenScoreViews.scoreShown (*gScore);
        }
        else if (gOpenScoreViews.noScoreShown != nullptr)
        {
            gOpenScoreViews.noScoreShown();
        }
    }

    // Deletes a score, forgetting it as the shown and the main score.
    void DeleteScore (CScore* score)
    {
        if (gScore == score)
            gScore = nullptr;
        if (gMainScore == score)
            gMainScore = nullptr;

        delete score;
    }

    // Moves the path to the front of the recent files.
    void PutFirstInRecentFiles (const juce::File& file)
    {
        const auto path = file.getFullPathName();
        gRecentFiles.removeString (path);
        gRecentFiles.insert (0, path);

        while (gRecentFiles.size() > MAX_RECENT_FILES)
            gRecentFiles.remove (gRecentFiles.size() - 1);
    }
}

// Refuses what is open already, reads the file into a new score and shows it.
bool OpenScoreFile (TOpenScores& list, const juce::File& file, bool addToRecent)
{
    for (int i = 0; i < list.count; ++i)
    {
        if (list.scores[static_cast<size_t> (i)] != nullptr
            && list.scores[static_cast<size_t> (i)]->GetFilePath() == file)
        {
            ShowAlert (file.getFileName() + " " + TRANS ("is already open") + ".");
            return false;
        }
    }

    if (list.count >= TOpenScores::MAX_OPEN_SCORES)
        return false;

    auto score = std::make_unique<CScore>();
    gOpeningScore = true;
    const auto code = LoadScoreFile (*score, file);
    gOpeningScore = false;

    if (code != ERROR_NONE)
    {
        ShowFileOpenError (code, file);
        return false;
    }

    AddAndShow (list, score.release());

    if (addToRecent)
        PutFirstInRecentFiles (file);

    TellViews (list);
    return true;
}

// A score of the new-score defaults.
bool NewScore (TOpenScores& list)
{
    if (list.count >= TOpenScores::MAX_OPEN_SCORES)
        return false;

    auto score = std::make_unique<CScore>();
    score->BuildStructure (1, 32, 0);
    AddAndShow (list, score.release());
    BuildNewScore (NewScoreChoices {});
    TellViews (list);
    return true;
}

// Closes the gap in the list and shows the newest score left.
void RemoveOpenScore (TOpenScores& list, int index)
{
    if (index < 0 || index >= list.count)
        return;

    CScore* score = list.scores[static_cast<size_t> (index)];

    for (int i = index; i + 1 < list.count; ++i)
        list.scores[static_cast<size_t> (i)] = list.scores[static_cast<size_t> (i + 1)];

    --list.count;
    list.scores[static_cast<size_t> (list.count)] = nullptr;
    DeleteScore (score);
    list.current = list.count - 1;

    if (list.current >= 0)
    {
        gScore = list.scores[static_cast<size_t> (list.current)];
        gMainScore = gScore;
    }

    TellViews (list);
}

// Deletes the scores from the newest.
bool CloseAllScores (TOpenScores& list)
{
    if (gSavingScore || gAutoSaving)
        return false;

    gQuitting = true;

    while (list.count > 0)
    {
        --list.count;
        CScore* score = list.scores[static_cast<size_t> (list.count)];
        list.scores[static_cast<size_t> (list.count)] = nullptr;
        DeleteScore (score);
    }

    list.current = -1;
    TellViews (list);
    gQuitting = false;
    return true;
}

// Deletes whatever is still listed.
void ResetOpenScores()
{
    for (int i = 0; i < gOpenScores.count; ++i)
        DeleteScore (gOpenScores.scores[static_cast<size_t> (i)]);

    const bool hadScores = gOpenScores.count > 0;
    gOpenScores = TOpenScores {};

    // The views must not keep showing a deleted score.
    if (hadScores)
        TellViews (gOpenScores);

    gOpenScoreViews = TOpenScoreViews {};
}
