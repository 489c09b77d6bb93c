#include "commands/OpenScores.h"

#include "audio/ScoreGraphs.h"
#include "commands/CurrentScore.h"
#include "commands/DocumentFiles.h"
#include "commands/DocumentLinks.h"
#include "commands/DocumentSeams.h"
#include "commands/FileMenuDispatch.h"
#include "files/BuildNewScore.h"
#include "files/FileResult.h"
#include "files/ScoreFileOpen.h"
#include "files/ScoreXmlFile.h"
#include "model/items/AlertLinks.h"
#include "model/items/CTrack.h"
#include "model/items/TError.h"
#include "model/score/CScore.h"
#include "model/score/CScoreTask.h"
#include "model/score/PartLinks.h"
#include "model/score/TPart.h"
#include "notation/PageFurniture.h"
#include "platform/DataFolders.h"
#include "prefs/PreferencesStore.h"
#include "prefs/TEngraverSettings.h"
#include "prefs/TPrefs.h"
#include "render/CArtist.h"

#include <algorithm>
#include <memory>

TOpenScoreViews gOpenScoreViews;
int gThruDevice = -1;

namespace
{
    // How long released views may repaint before ReleaseScore returns.
    constexpr int RELEASE_REPAINT_MS = 100;

    // The preview score while one is open; it is never listed.
    CScore* gOpenPreview = nullptr;

    // The views show no score.
    void ShowNoScore()
    {
        if (gPreviewMode)
        {
            if (gOpenScoreViews.previewShown != nullptr)
                gOpenScoreViews.previewShown (nullptr);
        }
        else if (gOpenScoreViews.noScoreShown != nullptr)
        {
            gOpenScoreViews.noScoreShown();
        }
    }

    // Forgets a score as the shown and the main score, then deletes it
    // with its sound graph.
    void DeleteScore (CScore* score)
    {
        if (gOpenPreview == score)
            gOpenPreview = nullptr;
        if (gScore == score)
            gScore = nullptr;
        if (gMainScore == score)
            gMainScore = nullptr;

        if (score != nullptr)
            ReleaseScoreGraph (*score);
        CScore::DeletePartScore (score);
    }

    // A "File Open Error" message in front of the main window (nothing for
    // an empty one).
    void ShowOpenError (const juce::String& message)
    {
        if (message.isEmpty())
            return;
        if (gDocumentLinks.showOpenError)
            gDocumentLinks.showOpenError (message);
        else
            ShowAlert (TRANS (FILE_OPEN_ERROR_TITLE), message);
    }

    // The index of a score in the list; -1 when it is not listed.
    int IndexOfScore (const TOpenScoreList& list, const CScore* score)
    {
        for (int i = 0; i < list.GetOpenScoreCount(); ++i)
            if (list.m_scores[i] == score)
                return i;
        return -1;
    }

    // A controller value of a track on its mixer strip (the audio engine).
    void SetMixerStrip (int track, int controller, int value)
    {
        if (gDocumentLinks.setMixerStrip)
            gDocumentLinks.setMixerStrip (track, controller, value);
    }

    // The values a track stores for its mixer strip go out again, from
    // voice 0: volume, pan and reverb while the score has measures, then
    // chorus, expression and modulation; -1 means "not set" and sends nothing.
    void SendStoredMixerValues (CScore& score)
    {
        const bool hasBars = score.GetNumBars() > 0;

        for (int t = 0; t < score.GetNumTracks(); ++t)
        {
            CTrack* track = score.GetTrack (t);
            if (track == nullptr)
                continue;

            const TTrackVoice first = track->m_voices[0];

            if (hasBars)
            {
                for (TTrackVoice& voice : track->m_voices)
                    voice.volume = first.volume;
                SetMixerStrip (t, 7, first.volume);
                score.SyncChannelSettings (t, -1);

                for (TTrackVoice& voice : track->m_voices)
                    voice.pan = first.pan;
                SetMixerStrip (t, 10, first.pan);

                if (first.reverb != -1)
                {
                    for (TTrackVoice& voice : track->m_voices)
                        voice.reverb = first.reverb;
                    SetMixerStrip (t, 91, first.reverb);
                }
            }

            const std::pair<std::int8_t TTrackVoice::*, int> others[] = {
                { &TTrackVoice::chorus, 93 }, { &TTrackVoice::expression, 11 }, { &TTrackVoice::modulation, 1 }
            };

            for (const auto& [field, controller] : others)
            {
                const std::int8_t value = first.*field;
                if (value == -1)
                    continue;
                for (TTrackVoice& voice : track->m_voices)
                    voice.*field = value;
                SetMixerStrip (t, controller, value);
            }
        }
    }
}

// Refuses what is open already, reads the file into a new score and shows it.
bool OpenScoreFile (TOpenScoreList& list, const juce::File& file, bool addToRecent)
{
    for (int i = 0; i < list.GetOpenScoreCount(); ++i)
    {
        // Exact comparison: a path that differs in letter case is another file here.
        if (list.m_scores[i] != nullptr
            && list.m_scores[i]->GetFilePath().getFullPathName() == file.getFullPathName())
        {
            ShowOpenError (file.getFileName() + " " + TRANS ("is already open") + ".");
            return false;
        }
    }

    StopMainTimer();
    gLoadingScore = true;
    CScore* const before = gScore;
    auto score = std::make_unique<CScore>();
    const TErrorCode code = gDocumentLinks.readScoreFile ? gDocumentLinks.readScoreFile (*score, file)
                                                         : LoadScoreFile (*score, file);
    gErrorCode = code;
    gLoadingScore = false;

    if (code != ERROR_NONE)
    {
        ShowNoScore();
        // An import that failed after taking a graph slot gives it back.
        ReleaseScoreGraph (*score);
        score.reset();
        gScore = before;
        gMainScore = nullptr;

        if (before != nullptr)
            SetCurrentScore (*before);

        // The user's own refusal of a reader's warning (code 1) is not told.
        if (code != ERROR_CANCELLED)
        {
            if (gDocumentLinks.resetProgress)
                gDocumentLinks.resetProgress();
            ShowOpenError (GetFileOpenMessage (code, file));
        }

        StartMainTimer();
        return false;
    }

    CScore* const opened = score.release();
    gScore = opened;

    if (gPreviewMode)
    {
        opened->m_settings.viewType = 3;
        SetCurrentScore (*opened);
    }
    else
    {
        if (addToRecent)
            PutFirstInRecentFiles (file);

        list.m_scores.add (opened);
        list.m_current = list.GetOpenScoreCount() - 1;
        SetCurrentScore (*opened);

        if (gDocumentLinks.refreshMainView)
            gDocumentLinks.refreshMainView (opened->GetZoom());
    }

    SendStoredMixerValues (*opened);
    StartMainTimer();
    return true;
}

// "<name> was not opened: at most four scores are open at a time."
void ShowNoRoomToOpen (const juce::File& file)
{
    ShowOpenError (file.getFileName() + " " + TRANS ("was not opened") + ": "
                   + TRANS ("at most four scores are open at a time") + ".");
}

// Makes the score the shown one and refreshes every view.
void SetCurrentScore (CScore& score)
{
    const CScore* mainBefore = gMainScore;
    gScore = &score;
    gMainScore = score.GetMainScore();
    score.Activate();
    score.UpdateLayout();

    if (gPreviewMode)
    {
        // The preview pane shows it; the list's views and their zoom stay
        // with the listed score.
        if (gOpenScoreViews.previewShown != nullptr)
            gOpenScoreViews.previewShown (&score);
    }
    else
    {
        ShowScoreGraph (score);
        if (gOpenScoreViews.scoreShown != nullptr)
            gOpenScoreViews.scoreShown (score);
    }

    if (! gPreviewMode && gScore != nullptr && gScore->GetNumTracks() > 0 && gScore->GetNumBars() > 0)
        MoveCursor (true, -1, -1, -1);

    gLastCommand = -1;
    UpdateWindowTitle();

    // Another main score: the library panel's choice of a track's instrument
    // belonged to the one before.
    if (gMainScore != mainBefore && ! gPreviewMode && gDocumentLinks.refreshLibraryDevice)
        gDocumentLinks.refreshLibraryDevice();
}

// gAppName, then the document name in brackets.
void UpdateWindowTitle()
{
    if (! gDocumentLinks.setWindowTitle)
        return;

    if (gScore == nullptr)
        gDocumentLinks.setWindowTitle (gAppName);
    else
        gDocumentLinks.setWindowTitle (gAppName + " - [" + gScore->GetDocumentName (-1) + "]");
}

// Asks for a changed score, then releases it.
bool CloseScore (bool quitting)
{
    if (gPlaying)
        return false;

    const int tool = gDocumentLinks.getTool ? gDocumentLinks.getTool() : 0;
    if (gDocumentLinks.setTool)
        gDocumentLinks.setTool (0);

    if (gScore == nullptr)
        return true;

    const auto abandon = [tool] {
        if (gDocumentLinks.setTool)
            gDocumentLinks.setTool (tool);
        return false;
    };

    if (gScore->m_bModified && ! gPreviewMode)
    {
        const juce::String line = TRANS ("Save your changes to") + " " + gScore->GetDocumentName (-1);
        const juce::String question = (quitting ? TRANS ("before quitting") : TRANS ("before closing")) + "?";
        const int answer = gDocumentLinks.askYesNoCancel ? gDocumentLinks.askYesNoCancel (TRANS ("Close Score"), line, question)
                                                         : 0;

        // A save that did not happen (cancelled or failed) keeps the score.
        if (answer == 0 || (answer == 1 && ! SaveScoreAs (false)))
            return abandon();
    }

    ReleaseScore (gScore);
    gThruDevice = -1;

    if (! quitting && ! gPreviewMode && gPrefs.m_newDialog && gOpenScores.GetOpenScoreCount() == 0)
        DoFileCommand (0x2000);

    if (gDocumentLinks.repaintMainView)
        gDocumentLinks.repaintMainView();
    if (gDocumentLinks.refreshLibraryDevice)
        gDocumentLinks.refreshLibraryDevice();
    return true;
}

// Deletes the score and shows a neighbour, or nothing.
void ReleaseScore (CScore* score)
{
    if (score == nullptr)
        return;

    StopMainTimer();
    score->ClosePartViews();
    const int index = IndexOfScore (gOpenScores, score);
    DeleteScore (score);

    if (! gPreviewMode)
    {
        if (index >= 0)
        {
            gOpenScores.m_scores.remove (index);
            if (gOpenScores.m_current >= gOpenScores.GetOpenScoreCount())
                --gOpenScores.m_current;
        }

        if (gOpenScores.m_current >= 0)
        {
            SetCurrentScore (*gOpenScores.m_scores[gOpenScores.m_current]);
            // The parts list marks the full score (row 0) or the first line
            // of the part shown (rows count every line of the parts before).
            if (gDocumentLinks.selectPartRow)
            {
                int row = 0;
                if (gScore != gMainScore && gMainScore != nullptr && gMainScore->m_curPart >= 0)
                {
                    row = 1;
                    for (int p = 0; p < gMainScore->m_curPart; ++p)
                        if (const TPart* part = gMainScore->GetPart (p))
                            row += std::clamp (part->numTracks, 0, TPart::MAX_TRACKS);
                }
                gDocumentLinks.selectPartRow (row);
            }
            // The views repaint before the caller goes on.
            if (gDocumentLinks.dispatchMessages)
                gDocumentLinks.dispatchMessages (RELEASE_REPAINT_MS);
            StartMainTimer();
            return;
        }
    }

    gScore = nullptr;
    gMainScore = nullptr;
    ShowNoScore();
    gEngraver = gPrefs.m_engraver;
    UpdateWindowTitle();
    StartMainTimer();
}

// Closes from the newest; a cancelled question ends the quit.
bool CloseAllScores (TOpenScoreList& list)
{
    if (gWritingScore || gAutoSaving)
        return false;

    gQuitting = true;
    if (gPlaying && gDocumentLinks.tapeDeckCommand)
        gDocumentLinks.tapeDeckCommand (0x3003);
    StopMainTimer();

    for (int i = list.GetOpenScoreCount() - 1; i >= 0; --i)
    {
        CScore* score = list.m_scores[i];
        list.m_current = i;
        gScore = score;
        gMainScore = score;

        if (! score->m_bModified)
        {
            ReleaseScore (score);
        }
        else if (! CloseScore (true))
        {
            StartMainTimer();
            gQuitting = false;
            return false;
        }
    }

    return true;
}

// Opens the file as the preview; "MusicFolder" is left as it was.
bool OpenPreviewScore (const juce::File& file)
{
    if (gPreviewMode)
        CloseScore (false);

    const juce::String musicFolder = gPrefs.m_musicFolder;
    gPreviewMode = true;
    gPreviewOpen = true;
    const bool opened = OpenScoreFile (gOpenScores, file, false);
    gPreviewOpen = false;
    if (! opened)
        gPreviewMode = false;
    else
        gOpenPreview = gScore;
    gPrefs.m_musicFolder = musicFolder;
    return opened;
}

// The preview's score deleted; no score is shown afterwards.
void ClosePreviewScore()
{
    if (gPreviewMode)
        CloseScore (false);
    gPreviewMode = false;
}

// Front of the list, an equal entry removed, at most MAX_RECENT_FILES kept.
void PutFirstInRecentFiles (const juce::File& file)
{
    const auto path = file.getFullPathName();
    gRecentFiles.removeString (path);
    gRecentFiles.insert (0, path);

    while (gRecentFiles.size() > MAX_RECENT_FILES)
        gRecentFiles.remove (gRecentFiles.size() - 1);

    // On disk now: a run that ends without its quit keeps the list.
    StorePreferences();
}

// A score of the new-score defaults.
bool OpenDefaultScore (TOpenScoreList& list)
{
    if (list.GetOpenScoreCount() >= TOpenScoreList::MAX_OPEN_SCORES)
        return false;

    auto score = std::make_unique<CScore>();
    score->BuildStructure (1, 32, 0);
    CScore* made = score.release();
    list.m_scores.add (made);
    list.m_current = list.GetOpenScoreCount() - 1;
    gScore = made;
    gMainScore = made;
    BuildNewScore (NewScoreChoices {});
    AddPageFurniture (*made);
    made->UpdateLayout();
    SetCurrentScore (*made);
    return true;
}

// A part shown or left, or a main score's undo that changed its parts,
// shows the score with everything SetCurrentScore brings along.
void InstallShownScoreLinks()
{
    gPartLinks.setCurrentScore = [] (CScore& score) { SetCurrentScore (score); };
    gTaskLinks.setCurrentScore = SetCurrentScore;
    // The cursor's track and staff stay; only the measure is asked for.
    gPartLinks.scrollViewsToBar = [] (int measure) {
        if (gScore == nullptr)
            return;
        const TScoreContext& context = gScore->GetContext();
        ScrollViewsTo (context.m_track, measure, context.m_staff, -1);
    };
}

// Deletes whatever is still listed.
void ResetOpenScores()
{
    // A preview is not listed: it goes on its own, or it would outlive the reset.
    if (gOpenPreview != nullptr)
        DeleteScore (gOpenPreview);

    for (int i = 0; i < gOpenScores.GetOpenScoreCount(); ++i)
        DeleteScore (gOpenScores.m_scores[i]);

    const bool hadScores = gOpenScores.GetOpenScoreCount() > 0;
    gOpenScores.m_scores.clear();
    gOpenScores.m_current = -1;

    // The views must not keep showing a deleted score.
    if (hadScores && gOpenScoreViews.noScoreShown != nullptr)
        gOpenScoreViews.noScoreShown();

    gOpenScoreViews = TOpenScoreViews {};
    gThruDevice = -1;
}
