#include "app/FileCommandSeam.h"

#include "app/CAlert.h"
#include "app/CommandIds.h"
#include "app/PrintScore.h"
#include "app/RoutingSeams.h"
#include "commands/CommandRouter.h"
#include "commands/EditMenuDispatch.h"
#include "commands/FindNextError.h"
#include "commands/NotesMenuDispatch.h"
#include "commands/ScoreMenuDispatch.h"
#include "commands/OpenScores.h"
#include "files/ScoreFileOpen.h"
#include "model/score/CScore.h"
#include "prefs/TPrefs.h"
#include "ui/controls/CTextInputBox.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
    const char* const kScorePattern = "*.stvx";

    // Writes the score to the file (the writer shows a failure, which
    // leaves the score changed). True when it was written.
    bool WriteToFile (CScore& score, const juce::File& file)
    {
        const auto target = file.withFileExtension (".stvx");

        if (SaveScoreFile (score, target) != ERROR_NONE)
            return false;

        score.SetFilePath (target);
        score.m_bModified = false;
        score.m_bAutoSaveDirty = false;
        return true;
    }

    // Asks for a file, then writes there.
    bool SaveShownScoreAs()
    {
        if (gScore == nullptr)
            return false;

        const auto file = gRoutes.chooseScoreFile (true);
        return file != juce::File() && WriteToFile (*gScore, file);
    }

    // Saves in place; a score never saved goes to Save As....
    bool SaveShownScore()
    {
        if (gScore == nullptr)
            return false;

        if (gScore->GetFilePath() == juce::File())
            return SaveShownScoreAs();

        return WriteToFile (*gScore, gScore->GetFilePath());
    }

    // A changed score asks first: Yes saves (and stays open when that
    // fails), No closes, Cancel keeps it.
    void CloseShownScore()
    {
        if (gScore == nullptr || gOpenScores.current < 0)
            return;

        if (gScore->m_bModified)
        {
            const int answer = CAlert::AskYesNoCancel (TRANS ("Close Score"),
                                                       TRANS ("Save your changes to") + " " + gScore->GetDocumentName (-1),
                                                       TRANS ("before closing") + "?");

            if (answer == 0 || (answer == 1 && ! SaveShownScore()))
                return;
        }

        RemoveOpenScore (gOpenScores, gOpenScores.current);
    }

    // The framework's chooser for ".stvx" files.
    juce::File ChooseWithDialog (bool save)
    {
        juce::FileChooser chooser (save ? TRANS ("Save As") : TRANS ("Open"), juce::File(), kScorePattern);

        if (save ? ! chooser.browseForFileToSave (true) : ! chooser.browseForFileToOpen())
            return {};

        return chooser.getResult();
    }
}

// The File commands that work before the file commands are built.
void CarryOutFileCommand (int id)
{
    if (id >= CMD_RECENT_FIRST && id <= CMD_RECENT_LAST)
    {
        const int index = id - CMD_RECENT_FIRST;

        if (index < gRecentFiles.size())
            OpenScoreFile (gOpenScores, juce::File (gRecentFiles[index]), true);

        return;
    }

    switch (id)
    {
        case CMD_NEW:
            NewScore (gOpenScores);
            break;
        case CMD_OPEN:
        {
            const auto file = gRoutes.chooseScoreFile (false);

            if (file != juce::File())
                OpenScoreFile (gOpenScores, file, true);
            break;
        }
        case CMD_CLOSE:
            CloseShownScore();
            break;
        case CMD_SAVE:
            SaveShownScore();
            break;
        case CMD_SAVE_AS:
            SaveShownScoreAs();
            break;
        case CMD_PRINT:
            PrintCurrentScore();
            break;
        default:
            break;
    }
}

// The seam, the choosers, the desktop's handlers and the built handlers.
void InstallDesktopRoutes()
{
    gRoutes.doFileCommand = CarryOutFileCommand;
    gRoutes.doCommand = [] (int id, int parameter) { DoCommand (gOpenScores, id, parameter); };
    gRoutes.doEditCommand = [] (int id, int parameter) { DoEditCommand (gOpenScores, id, parameter); };
    gRoutes.doScoreCommand = [] (int id, int parameter) { DoScoreCommand (gOpenScores, id, parameter); };
    gRoutes.doTracksCommand = [] (int id, int parameter) { DoTracksCommand (gOpenScores, id, parameter); };
    gRoutes.doMeasuresCommand = [] (int id, int parameter) { DoMeasuresCommand (gOpenScores, id, parameter); };
    gRoutes.doNotesCommand = [] (int id, int parameter) { DoNotesCommand (gOpenScores, id, parameter); };
    gRoutes.doNavigationCommand = DoNavigationCommand;
    gRoutes.exportAudio = ExportAudio;
    gRoutes.closeActiveTextEditor = CloseTextInputBox;
    gRoutes.findNextError = [] (bool range) {
        if (gScore != nullptr && FindNextError (*gScore, range))
            gRoutes.repaintScoreView();
    };
    gRoutes.chooseScoreFile = ChooseWithDialog;
    gRoutes.openFile = [] (const juce::File& file) { return file.startAsProcess(); };
    gRoutes.probeUrl = [] (const juce::URL& url, int timeoutMs) {
        return url.createInputStream (juce::URL::InputStreamOptions (juce::URL::ParameterHandling::inAddress)
                                          .withConnectionTimeoutMs (timeoutMs))
            != nullptr;
    };
    gRoutes.launchUrl = [] (const juce::URL& url) { url.launchInDefaultBrowser(); };
}
