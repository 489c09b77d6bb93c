#include "app/TCommandContext.h"

#include "commands/DocumentSeams.h"
#include "commands/OpenScores.h"
#include "files/ScoreXmlFile.h"
#include "model/score/CScore.h"
#include "prefs/TPrefs.h"
#include "render/CArtist.h"

// Reads the globals, the shown score and the main score.
TCommandContext ReadCommandContext()
{
    TCommandContext context;
    context.playing = gPlaying;
    context.writingScore = gSavingScore;
    context.autoSaving = gAutoSaving;
    context.printing = gPrinting;

    context.openScores = gOpenScores.count;

    for (int i = 0; i < gOpenScores.count; ++i)
        context.openScoreNames.add (gOpenScores.scores[static_cast<size_t> (i)] != nullptr
                                        ? gOpenScores.scores[static_cast<size_t> (i)]->GetDocumentNameField()
                                        : juce::String());

    context.recentFiles = gRecentFiles;

    if (gScore != nullptr)
    {
        context.hasScore = true;
        context.scoreTracks = gScore->GetNumTracks();
        context.scoreModified = gScore->m_bModified;
        context.scoreFilePath = gScore->GetFilePath().getFullPathName();
        context.scoreParts = GetPartsSummary (*gScore).parts;
    }

    if (gMainScore != nullptr)
    {
        context.hasMainScore = true;
        context.mainIsPart = GetPartsSummary (*gMainScore).isPart;
        context.mainTracks = gMainScore->GetNumTracks();
        context.mainBars = gMainScore->GetNumBars();
        context.undoPosition = gMainScore->GetUndoIndex();
        context.undoTasks = gMainScore->GetNumUndoTasks();
        context.undoText = gMainScore->GetUndoText();
        context.redoText = gMainScore->GetRedoText();

        const auto selection = GetSelectionSummary (*gMainScore);
        context.selectedItems = selection.items;
        context.firstSelectedHasInspector = selection.firstHasInspector;
    }

    context.clipboardHasData = gClipboardSize > 0;
    context.lastCommand = gLastCommand;
    context.editMidiData = gEditMidiData;
    return context;
}
