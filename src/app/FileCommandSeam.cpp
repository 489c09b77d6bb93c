/*
 * Connects command routing and document operations to the code that carries them out, by assigning
 * function pointers and small lambdas to the shared tables gRoutes, gDocumentLinks, gCommandLinks,
 * gStyleFileLinks and gPaletteKeyLinks. A caller invokes a table entry, and the entry passes the
 * call on to a dispatcher, dialog, score or audio engine. The lambdas read gOpenScores, gScore,
 * gMainWindow and gAudioEngine when they are called, so these may change after installation. The
 * entries must be in place before a command that uses them is routed. InstallDocumentViewLinks
 * fills different entries of gDocumentLinks, so neither installation overwrites the other.
 */
#include "app/FileCommandSeam.h"

#include "app/CAlert.h"
#include "app/CMainWindow.h"
#include "app/DocumentViewLinks.h"
#include "app/KeyBindingsDialog.h"
#include "app/RoutingSeams.h"
#include "ui/palettes/StepInput.h"
#include "audio/CAudioEngine.h"
#include "commands/CommandLinks.h"
#include "commands/CommandRouter.h"
#include "commands/CurrentScore.h"
#include "commands/EditMenuDispatch.h"
#include "commands/FindNextError.h"
#include "commands/NotesMenuDispatch.h"
#include "commands/ScoreMenuDispatch.h"
#include "prefs/PreferencesStore.h"
#include "prefs/StyleFiles.h"
#include "ui/dialogs/CExtractDlg.h"
#include "ui/dialogs/CGetMetaKeyDlg.h"
#include "ui/dialogs/CHSDlg.h"
#include "ui/dialogs/CNewScoreDlg.h"
#include "ui/dialogs/CPrefDlg.h"
#include "ui/dialogs/PaletteKeyInsertion.h"
#include "ui/palettes/PaletteCommands.h"
#include "commands/SavePageImage.h"
#include "commands/ScoreStyleFile.h"
#include "commands/TrackStateOps.h"
#include "platform/DataFolders.h"
#include "platform/ShellWaits.h"
#include "commands/DocumentLinks.h"
#include "commands/FileMenuDispatch.h"
#include "files/FileResult.h"
#include "commands/OpenScores.h"
#include "model/score/CScore.h"
#include "ui/controls/CTextInputBox.h"
#include "ui/panels/VideoOperations.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The File menu, the choosers, the desktop's handlers, the audio engine's
// commands and the built handlers.
void InstallDesktopRoutes()
{
    gRoutes.doFileCommand = DoFileCommand;
    gRoutes.showPreferences = [] { ShowPreferences(); };
    gRoutes.storeToolPanelLayout = StoreToolPanelLayout;
    gRoutes.refreshVideoFrame = RefreshVideoFrame;
    // The two palette key commands open the key dialog; the cells' own
    // palette commands go on to the tool panel's handler.
    gRoutes.doPaletteCommand = [] (int id) {
        // These two ids must be caught first, since the branch below would hand them to the tool
        // panel as ordinary cell commands. With no tool panel handler set, any other id is
        // dropped.
        if (id == CGetMetaKeyDlg::DYNAMICS_COMMAND || id == CGetMetaKeyDlg::ARTICULATIONS_COMMAND)
            HandlePaletteKey (id);
        else if (gRoutes.toolPanelCommand)
            gRoutes.toolPanelCommand (id);
    };
    gRoutes.toolPanelCommand = DoPaletteCommand;
    // Goes through the route rather than straight to DoPaletteCommand, so a command started by a
    // palette key gets the same test for the two key ids, and a route replaced later is followed.
    gPaletteKeyLinks.doPaletteCommand = [] (int id) { gRoutes.doPaletteCommand (id); };
    gRoutes.doCommand = [] (int id, int parameter) { DoCommand (gOpenScores, id, parameter); };
    gRoutes.doEditCommand = [] (int id, int parameter) { DoEditCommand (gOpenScores, id, parameter); };
    gRoutes.doScoreCommand = [] (int id, int parameter) { DoScoreCommand (gOpenScores, id, parameter); };
    gRoutes.doTracksCommand = [] (int id, int parameter) { DoTracksCommand (gOpenScores, id, parameter); };
    gRoutes.doMeasuresCommand = [] (int id, int parameter) { DoMeasuresCommand (gOpenScores, id, parameter); };
    gRoutes.doNotesCommand = [] (int id, int parameter) { DoNotesCommand (gOpenScores, id, parameter); };
    gRoutes.doNavigationCommand = DoNavigationCommand;
    gRoutes.exportAudio = ExportAudio;
    gRoutes.closeActiveTextEditor = CloseTextInputBox;
    // A search that finds nothing says so, rather than leave the user
    // wondering whether it ran.
    gRoutes.findNextError = [] (bool range) {
        // Without a current score the command ends silently; the message below is kept for a
        // search that really ran.
        if (gScore == nullptr)
            return;
        if (FindNextError (*gScore, range))
        {
            // The repaint is optional, but the return is not: a successful search must leave here,
            // or it would also report that nothing was found.
            if (gRoutes.repaintScoreView)
                gRoutes.repaintScoreView();
            return;
        }
        CAlert::ShowInFrontOf (gMainWindow, range ? TRANS ("Range Errors") : TRANS ("Incorrect Rhythms"),
                               range ? TRANS ("No note outside its track's range was found from the current measure on.")
                                     : TRANS ("No measure with an incorrect rhythm was found from the current measure on."));
    };
    gRoutes.switchToScore = [] (int index) { gOpenScores.ShowScore (index); };
    // The route takes staff before measure while MoveCursor takes measure before staff, so the
    // last two are swapped here. A call with (false, 2, 1, 8) becomes MoveCursor (false, 2, 8, 1).
    // All three are plain ints, so the compiler would not notice a mix-up.
    gRoutes.moveCursor = [] (bool force, int track, int staff, int measure) {
        if (gScore != nullptr)
            MoveCursor (force, track, measure, staff);
    };
    gRoutes.toggleStepInput = ToggleStepInput;
    gRoutes.toggleAddArticulation = ToggleStepArticulation;
    gDocumentLinks.chooseFile = RunFileChooser;
    gDocumentLinks.runScoreStyleDialog = RunScoreStyleDialog;
    gDocumentLinks.runNewScoreDialog = RunNewScoreDlg;
    gDocumentLinks.dispatchMessages = DispatchMessagesFor;
    gDocumentLinks.showOpenError = [] (const juce::String& message) {
        CAlert::ShowInFrontOf (gMainWindow, TRANS (FILE_OPEN_ERROR_TITLE), message);
    };
    gDocumentLinks.loadImage = [] { LoadImage (true); };
    gDocumentLinks.runExtractDialog = RunExtractDlg;
    // A blank pattern lists every file, because RunFileChooser replaces it with "*". A cancelled
    // box gives back an empty File.
    gCommandLinks.choosePictureFile = [] (const juce::String& title, const juce::String& pattern, const juce::File& folder) {
        return RunFileChooser (TFileChoice { title, pattern, folder });
    };
    gDocumentLinks.savePageImage = [] { SavePageImage (CRect {}); };
    // One entry serves both loading and saving of styles; when saving, the chooser also warns
    // before an existing file is overwritten.
    gStyleFileLinks.chooseFile = [] (const juce::String& title, const juce::File& folder, bool save) {
        return RunFileChooser (TFileChoice { title, "*.xml", folder, save });
    };
    gCommandLinks.loadScoreStyle = LoadScoreStyle;
    gCommandLinks.saveScoreStyle = SaveScoreStyle;
    gRoutes.openFile = [] (const juce::File& file) { return file.startAsProcess(); };
    // Only tells whether a stream could be opened: it is destroyed at once and its content is
    // never read. The call blocks its thread while connecting, so the timeout limits how long the
    // caller waits.
    gRoutes.probeUrl = [] (const juce::URL& url, int timeoutMs) {
        return url.createInputStream (juce::URL::InputStreamOptions (juce::URL::ParameterHandling::inAddress)
                                          .withConnectionTimeoutMs (timeoutMs))
            != nullptr;
    };
    gRoutes.launchUrl = [] (const juce::URL& url) { url.launchInDefaultBrowser(); };
    // The engine is tested at each call, so this and the four entries after it do nothing while
    // there is none.
    gRoutes.showAudioSetup = [] { if (gAudioEngine != nullptr) gAudioEngine->ShowAudioSetupDialog(); };
    gRoutes.showMidiSettings = [] { if (gAudioEngine != nullptr) gAudioEngine->ShowMidiSettingsDialog(); };
    gRoutes.showPluginManager = [] { if (gAudioEngine != nullptr) gAudioEngine->ShowPluginManager(); };
    gRoutes.sendAllNotesOff = [] { if (gAudioEngine != nullptr) gAudioEngine->SendAllNotesOff(); };
    gRoutes.sendLocalControl = [] (bool on) { if (gAudioEngine != nullptr) gAudioEngine->SendLocalControl (on); };
    InstallKeyBindingsRoute();
}
