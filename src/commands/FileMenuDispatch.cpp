#include "commands/FileMenuDispatch.h"

#include "commands/DocumentFiles.h"
#include "commands/DocumentLinks.h"
#include "commands/DocumentSeams.h"
#include "commands/OpenScores.h"
#include "model/score/CScore.h"
#include "prefs/TPrefs.h"

#include <juce_events/juce_events.h>

namespace
{
    // One row of the enabling table.
    struct TFileRuleRow
    {
        int first, last;
        TFileRule rule;
    };

    // The enabling rules of the File block, by id range.
    constexpr TFileRuleRow kFileRules[] = {
        { FILE_NEW, FILE_OPEN, TFileRule::CanOpenMore },
        { FILE_CLOSE, FILE_CLOSE, TFileRule::CanClose },
        { FILE_SAVE, FILE_SAVE_AS, TFileRule::CanSave },
        { FILE_REVERT, FILE_REVERT, TFileRule::CanRevert },
        { FILE_EXTRACT_PARTS, FILE_EXTRACT_PARTS, TFileRule::HasParts },
        { FILE_APPEND_FIRST, FILE_APPEND_LAST, TFileRule::HasScore },
        { FILE_IMPORT, FILE_IMPORT, TFileRule::CanOpenMore },
        { FILE_EXPORT_MIDI, FILE_EXPORT_MUSICXML, TFileRule::CanExport },
        { FILE_LOAD_IMAGE, FILE_SAVE_AS_IMAGE, TFileRule::CanExport },
        { FILE_PRINT, FILE_PRINT, TFileRule::CanExport },
        { FILE_RECENT_FIRST, FILE_RECENT_LAST, TFileRule::CanOpenMore },
        { FILE_QUIT, FILE_QUIT, TFileRule::CanQuit },
    };

    // A score is being written, auto-saved, played or printed.
    bool IsBusy (const TFileCommandState& state)
    {
        return state.writing || state.autoSaving || state.playing || state.printing;
    }

    // The score view exists, so the commands that show a score may run.
    bool HasScoreView()
    {
        return gDocumentLinks.hasScoreView && gDocumentLinks.hasScoreView();
    }

    // Runs an installed entry.
    void RunLink (const std::function<void()>& link)
    {
        if (link)
            link();
    }

    // Save and Save As wait for a running automatic save: the command
    // comes back once the save is over.
    void SaveOrPostpone (int id, bool askName)
    {
        if (gAutoSaving)
        {
            juce::MessageManager::callAsync ([id] { DoFileCommand (id); });
            return;
        }
        SaveScoreAs (askName);
    }

    // The open score at the list position is appended to the shown main score.
    void AppendOpenScore (int index)
    {
        if (gMainScore == nullptr || index < 0 || index >= gOpenScores.GetOpenScoreCount())
            return;

        const TScoreContext& context = gMainScore->GetContext();
        gMainScore->AppendScore (index, context.m_track, context.m_measure);
    }
}

// The table row that covers the id.
bool GetFileCommandRule (int id, TFileRule& rule)
{
    for (const TFileRuleRow& row : kFileRules)
    {
        if (id >= row.first && id <= row.last)
        {
            rule = row.rule;
            return true;
        }
    }
    return false;
}

// The id's rule, judged on the state.
bool IsFileCommandEnabled (int id, const TFileCommandState& state)
{
    TFileRule rule {};
    if (! GetFileCommandRule (id, rule))
        return false;

    switch (rule)
    {
        case TFileRule::CanOpenMore:
            return state.openScores < TOpenScoreList::MAX_OPEN_SCORES && ! IsBusy (state);
        case TFileRule::CanClose:
            return state.hasScore && ! state.writing && ! state.autoSaving && ! state.playing;
        case TFileRule::CanSave:
            return state.hasScore && ! IsBusy (state);
        case TFileRule::CanRevert:
            return state.hasScore && state.modified && state.hasFile;
        case TFileRule::HasParts:
            return state.hasScore && state.parts > 0;
        case TFileRule::HasScore:
            return state.hasScore;
        case TFileRule::CanExport:
            return state.hasScore && ! IsBusy (state) && state.tracks > 0;
        case TFileRule::CanQuit:
            return ! state.writing && ! state.autoSaving && ! state.playing;
    }
    return false;
}

// Routes the id to its operation.
void DoFileCommand (int id)
{
    if (id >= FILE_APPEND_FIRST && id <= FILE_APPEND_LAST)
    {
        AppendOpenScore (id - FILE_APPEND_FIRST);
        return;
    }

    if (id >= FILE_RECENT_FIRST && id <= FILE_RECENT_LAST)
    {
        const int index = id - FILE_RECENT_FIRST;
        if (gOpenScores.GetOpenScoreCount() < TOpenScoreList::MAX_OPEN_SCORES && index < gRecentFiles.size())
            OpenScoreFile (gOpenScores, juce::File (gRecentFiles[index]), false);
        return;
    }

    if (id == FILE_PRINT)
    {
        PrintCurrentScore();
        return;
    }

    if (! HasScoreView())
        return;

    switch (id)
    {
        case FILE_NEW: NewScore(); break;
        case FILE_OPEN: LoadScore(); break;
        case FILE_CLOSE: CloseScore (false); break;
        case FILE_SAVE: SaveOrPostpone (id, false); break;
        case FILE_SAVE_AS: SaveOrPostpone (id, true); break;
        case FILE_REVERT: RevertScore(); break;
        case FILE_EXTRACT_PARTS: RunLink (gDocumentLinks.runExtractDialog); break;
        case FILE_IMPORT: ImportFile ({}); break;
        case FILE_EXPORT_MIDI: ExportScore (true); break;
        case FILE_EXPORT_MUSICXML: ExportScore (false); break;
        case FILE_LOAD_IMAGE: RunLink (gDocumentLinks.loadImage); break;
        case FILE_SAVE_AS_IMAGE: RunLink (gDocumentLinks.savePageImage); break;
        default: break;
    }
}
