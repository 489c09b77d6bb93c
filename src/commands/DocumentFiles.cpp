#include "commands/DocumentFiles.h"

#include "commands/CurrentScore.h"
#include "commands/OpenScores.h"
#include "commands/ScoreViewHelpers.h"
#include "commands/TNewScoreInfo.h"
#include "files/ScoreFileOpen.h"
#include "files/ScoreXmlFile.h"
#include "model/items/TError.h"
#include "model/score/CScore.h"
#include "model/score/TFontSet.h"
#include "model/score/TPart.h"
#include "model/score/TPrinterSettings.h"
#include "notation/PageFurniture.h"
#include "platform/DataFolders.h"
#include "prefs/PreferencesStore.h"
#include "prefs/TPrefs.h"
#include "render/FontTable.h"
#include "render/TFontInfo.h"

int gLastNewScoreMode = 0;
int gUntitledCount = 0;
bool gShowPanelAfterNew = true;

namespace
{
    // Set while the New Score loop runs: its previews and the new score's
    // build step through many score changes, and the side panels wait for
    // the last of them.
    bool buildingNewScore = false;

    // The building flag for one run of the New Score loop; at its end, by
    // whichever road the loop leaves, the side panels reload once for the
    // score then current (the new one, or the one shown again after a
    // cancel). A loop inside another (none today) leaves the reload to the
    // outer one.
    class CNewScoreBuilding
    {
    public:
        CNewScoreBuilding() : m_outer (buildingNewScore) { buildingNewScore = true; }
        ~CNewScoreBuilding()
        {
            buildingNewScore = m_outer;
            if (! m_outer && gScore != nullptr)
                RefreshScorePanels();
        }
        CNewScoreBuilding (const CNewScoreBuilding&) = delete;
        CNewScoreBuilding& operator= (const CNewScoreBuilding&) = delete;

    private:
        bool m_outer;
    };

    // The folder of the last export in this run; empty at start.
    juce::File gExportFolder;

    // Longest print-job title, in bytes.
    constexpr int MAX_PRINT_TITLE_BYTES = 255;
    // The zoom remembered for the New Score dialog when no score is shown.
    constexpr int DEFAULT_ZOOM = 100;
    // How long the main view may repaint once the preview pane is up.
    constexpr int PREVIEW_REPAINT_MS = 100;

    // The preview pane over the score area (with the views given time to
    // repaint), or gone.
    void ShowPreviewPane (bool shown)
    {
        if (! gDocumentLinks.showPreviewPane)
            return;
        gDocumentLinks.showPreviewPane (shown);
        if (shown && gDocumentLinks.dispatchMessages)
            gDocumentLinks.dispatchMessages (PREVIEW_REPAINT_MS);
    }

    // The chooser through its link; nothing chosen without one.
    juce::File ChooseFile (const juce::String& title, const juce::String& pattern, const juce::File& start, bool save)
    {
        if (! gDocumentLinks.chooseFile)
            return {};
        return gDocumentLinks.chooseFile (TFileChoice { title, pattern, start, save });
    }

    // The file of a path with its extension replaced by the native one; an
    // empty path stays empty.
    juce::File WithNativeExtension (const juce::File& file)
    {
        return file == juce::File() ? juce::File() : file.withFileExtension (NATIVE_EXTENSION);
    }

    // Writes the score in page view with the timer stopped; the writer
    // tells the user of a failure itself.
    bool WriteInPageView (CScore& score, const juce::File& target)
    {
        StopMainTimer();
        const bool linear = score.IsLinearView();
        if (linear)
            score.SetLinearView (false, false);
        const TErrorCode code = WriteScoreFile (score, target);
        if (linear)
            score.SetLinearView (true, false);
        StartMainTimer();
        return code == ERROR_NONE;
    }

    // The file the revert reads: the score's file, else its ".stv" twin.
    juce::File FindRevertTarget (const CScore& score)
    {
        const juce::File file = score.GetFilePath();
        if (file == juce::File())
            return {};
        if (file.existsAsFile())
            return file;
        const juce::File twin = file.withFileExtension ("stv");
        return twin.existsAsFile() ? twin : juce::File();
    }

    // The Chinese translations draw track names and lyrics in the
    // interface typeface, at the size and style of the default text font.
    void UseInterfaceFontForNames (CScore& score)
    {
        if (gLanguageIndex != 5 && gLanguageIndex != 6)
            return;

        const juce::String style = juce::String ((gTextFont.m_style & 1) != 0 ? "Bold " : "")
                                 + ((gTextFont.m_style & 2) != 0 ? "Italic" : "");
        const TFontInfo font = MakeFontDescriptor (gInterfaceFontName, gTextFont.m_size * 1.3f, style, false);
        TFontSet sets[CScore::NUM_FONT_SETS];
        score.GetFontSet (sets);
        sets[score.m_fontType].m_fonts[TFontSet::TRACK_NUM] = font;
        sets[score.m_fontType].m_fonts[TFontSet::LYRIC] = font;
        score.SetFontSets (sets, false);
    }

    // Opens the dialog's file by its page; true when the loop may end.
    bool CarryOutNewScoreMode (const TNewScoreSettings& settings)
    {
        switch (gNewScoreInfo.page)
        {
            case 0:
            {
                const juce::String musicFolder = gPrefs.m_musicFolder;
                if (OpenScoreFile (gOpenScores, settings.file, false) && gScore != nullptr)
                {
                    BuildNewScore (gNewScoreInfo.ToChoices());
                    // The short names it turns on widen the later systems' name columns.
                    AddPageFurniture (*gScore);
                    gScore->UpdateLayout();
                    gScore->SetFilePath (juce::File());   // empties the name too
                    gScore->SetDocumentName (gScore->GetDocumentName (gUntitledCount));
                    ++gUntitledCount;
                    UpdateWindowTitle();
                    UseInterfaceFontForNames (*gScore);
                }
                gPrefs.m_musicFolder = musicFolder;
                return true;   // a template that failed ends the dialog too
            }
            case 1:
            {
                const bool opened = OpenScoreFile (gOpenScores, settings.file, true);
                if (! opened && gErrorCode != ERROR_CANCELLED)
                    gRecentFiles.removeString (settings.file.getFullPathName());
                return opened;
            }
            case 2:
                return OpenScoreFile (gOpenScores, settings.file, true);
            case 3:
                return ImportFile (settings.file);
            default:
                return true;
        }
    }
}

// The dialog, then the zoom and a panel.
void NewScore()
{
    StopMainTimer();
    if (RunNewScoreDialog() && gScore != nullptr)
    {
        SetZoom (gScore->GetZoom());
        if (gShowPanelAfterNew && gOpenScores.GetOpenScoreCount() > 0 && gDocumentLinks.showPanelAfterNew)
            gDocumentLinks.showPanelAfterNew (gScore->GetNumTracks() > 0 && gScore->GetNumBars() > 0);
    }
    StartMainTimer();
}

// Until a choice succeeds or the user cancels. The preview pane covers the
// score area while the dialog runs; a cancel brings back the shown score at
// the zoom it had.
bool RunNewScoreDialog()
{
    if (! gDocumentLinks.runNewScoreDialog)
        return OpenDefaultScore (gOpenScores);

    const int zoom = gScore != nullptr ? gScore->GetZoom() : DEFAULT_ZOOM;
    const CNewScoreBuilding building;
    for (;;)
    {
        ShowPreviewPane (true);
        gNewScoreInfo.page = gLastNewScoreMode;
        TNewScoreSettings settings;
        if (gDocumentLinks.runNewScoreDialog (settings) < 1)
        {
            ClosePreviewScore();
            ShowPreviewPane (false);
            if (gOpenScores.m_current >= 0)
            {
                gOpenScores.ShowScore (gOpenScores.m_current);
                if (gDocumentLinks.refreshMainView)
                    gDocumentLinks.refreshMainView (zoom);
            }
            return false;
        }

        ClosePreviewScore();
        ShowPreviewPane (false);
        gLastNewScoreMode = gNewScoreInfo.page;
        const bool done = CarryOutNewScoreMode (settings);
        gErrorCode = ERROR_NONE;
        if (done)
            return true;
    }
}

// The loop's flag.
bool IsBuildingNewScore()
{
    return buildingNewScore;
}

// "Load Score" in "MusicFolder" (the scores folder while it is empty).
bool LoadScore()
{
    // Without a "MusicFolder" the chooser starts in the scores folder, not
    // wherever the program happens to run.
    const juce::File start = gPrefs.m_musicFolder.isNotEmpty()
                                 ? juce::File::createFileWithoutCheckingPath (gPrefs.m_musicFolder)
                                 : GetScoresFolder ({});
    const juce::File file = ChooseFile (TRANS ("Load Score"), "*.stv; *.stvx; *.lrw; *.lrwx;", start, false);
    if (file == juce::File())
        return false;
    return OpenScoreFile (gOpenScores, file, true);
}

// Asks, then releases the score and reads its file again.
void RevertScore()
{
    if (gScore == nullptr)
        return;

    const juce::File target = FindRevertTarget (*gScore);
    if (target == juce::File())
        return;

    const juce::String message = TRANS ("Do you want to abandon your changes to") + " "
                               + target.getFileNameWithoutExtension() + "?";
    if (! gDocumentLinks.askYesCancel || ! gDocumentLinks.askYesCancel (TRANS ("Revert to previous version"), message))
        return;

    gThruDevice = -1;
    const int zoom = gScore->GetZoom();
    ReleaseScore (gScore);
    OpenScoreFile (gOpenScores, target, false);
    if (gScore != nullptr)
        gScore->SetZoomValue (zoom);
}

namespace
{
    // In place, or through the chooser; the write's result is the answer.
    bool SaveScoreFileAs (CScore& score, bool askName)
    {
        juce::File path = WithNativeExtension (score.GetFilePath());
        const bool asking = askName || path == juce::File();

        if (asking)
        {
            juce::File start = path;
            if (start == juce::File())
            {
                const juce::File folder = GetScoresFolder ({});
                const juce::String name = score.GetDocumentName (-1);
                start = name.isNotEmpty() ? folder.getChildFile (name) : folder;
            }

            path = ChooseFile (TRANS ("Save Score As"), juce::String ("*") + NATIVE_EXTENSION, start, true);
            if (path == juce::File())
                return false;
        }

        const juce::File target = path.withFileExtension (NATIVE_EXTENSION);

        // A failed write leaves the score's file, the recent files and its
        // changed flag as they were, so that nothing goes on as if it were saved.
        if (! WriteInPageView (score, target))
            return false;

        PutFirstInRecentFiles (target);

        if (asking)
        {
            score.SetFilePath (target);
            UpdateWindowTitle();
        }
        return true;
    }
}

// The main score is the document: a part score shown in its place is built
// from it and is not what Save and the close question are about.
bool SaveScoreAs (bool askName)
{
    if (gScore == nullptr)
        return false;
    CScore& main = *gScore->GetMainScore();
    if (! SaveScoreFileAs (main, askName))
        return false;
    // A part shown carries the document's name in its own.
    if (gScore != &main)
        if (const TPart* part = gScore->FindPart())
        {
            gScore->SetDocumentName (main.GetDocumentName (-1) + " - " + part->GetName());
            UpdateWindowTitle();
        }
    return true;
}

// Always asks for the name.
bool SaveShownScoreAs()
{
    if (gScore == nullptr)
        return false;
    return SaveScoreFileAs (*gScore, true);
}

// Directly, or through "Import MIDI or MusicXML File".
bool ImportFile (const juce::File& file)
{
    juce::File chosen = file;
    if (chosen == juce::File())
    {
        chosen = ChooseFile (TRANS ("Import MIDI or MusicXML File"), GetImportFilePattern(),
                             juce::File::createFileWithoutCheckingPath (gPrefs.m_importInputFolder), false);
        if (chosen == juce::File())
            return false;
    }
    return OpenScoreFile (gOpenScores, chosen, true);
}

// The chooser at the last export folder, then the exporter.
void ExportScore (bool midi)
{
    if (gScore == nullptr)
        return;

    const juce::String extension = midi ? "mid" : "xml";
    const juce::File folder = gExportFolder != juce::File() && gExportFolder.isDirectory() ? gExportFolder
                                                                                          : GetScoresFolder ({});
    const juce::String name = gScore->GetFilePath() != juce::File() ? gScore->GetFilePath().getFileNameWithoutExtension()
                                                                    : gScore->GetDocumentName (-1);
    const juce::File chosen = ChooseFile (midi ? TRANS ("Export as MIDI file") : TRANS ("Export as Music Xml file"),
                                          "*." + extension, folder.getChildFile (name), true);
    if (chosen == juce::File())
        return;

    const juce::File target = chosen.withFileExtension (extension);
    CScore& score = *gScore;

    if (midi)
    {
        if (gDocumentLinks.exportMidi)
            gDocumentLinks.exportMidi (score, target);
    }
    else if (gDocumentLinks.exportMusicXml)
    {
        StopMainTimer();
        const bool linear = score.IsLinearView();
        if (linear)
            score.SetLinearView (false, false);
        gDocumentLinks.exportMusicXml (score, target);
        if (linear)
            score.SetLinearView (true, false);
        StartMainTimer();
    }

    gExportFolder = target.getParentDirectory();
}

// A copy of the settings out and, after a job, back in.
void PrintCurrentScore()
{
    CScore* score = gScore;
    if (score == nullptr || ! gDocumentLinks.printScore)
        return;

    // The linear view has one page of its own: the pages are counted in
    // the page view.
    const bool linear = score->IsLinearView();
    if (linear)
        score->SetLinearView (false, false);
    const int pages = score->GetNumPages();
    if (linear)
        score->SetLinearView (true, false);

    TPrinterSettings settings = TPrinterSettings::FromScore (*score);
    const juce::String title = CutToWholeUtf8 (score->GetDocumentName (-1), MAX_PRINT_TITLE_BYTES);

    if (gDocumentLinks.printScore (settings, title, pages))
        settings.StoreInto (*score);
}

// Whole characters while they fit.
juce::String CutToWholeUtf8 (const juce::String& text, int maxBytes)
{
    if (static_cast<int> (text.getNumBytesAsUTF8()) <= maxBytes)
        return text;

    juce::String cut;
    int bytes = 0;
    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
    {
        const int size = static_cast<int> (juce::CharPointer_UTF8::getBytesRequiredFor (*p));
        if (bytes + size > maxBytes)
            break;
        bytes += size;
        cut += juce::String::charToString (*p);
    }
    return cut;
}

// The typeface's id, the size in descriptor points and the style bits.
TFontInfo MakeFontDescriptor (const juce::String& typeface, float heightInPoints, const juce::String& styleName,
                              bool underlined)
{
    TFontInfo info;
    info.m_id = static_cast<std::int16_t> (GetFontId (typeface, true));
    info.m_size = static_cast<std::int16_t> (heightInPoints / 1.3f + 0.49f);
    info.m_style = static_cast<std::uint8_t> ((styleName.contains ("Bold") ? 1 : 0)
                                              | (styleName.contains ("Italic") || styleName.contains ("Oblique") ? 2 : 0)
                                              | (underlined ? 4 : 0));
    return info;
}

// Start values.
void ResetDocumentFiles()
{
    gLastNewScoreMode = 0;
    gUntitledCount = 0;
    gShowPanelAfterNew = true;
    gExportFolder = juce::File();
}
