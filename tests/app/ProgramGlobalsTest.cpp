// The program-wide state: one reset brings every global back to its start-up
// state, links installed as at start-up included, and documents install or
// remove nothing program-wide but what belongs to the current score.

#include "synth/MSynVoicesWtbl.h"
#include "app/ProgramGlobals.h"
#include "app/CExportAudioDlg.h"
#include "app/PageContextMenu.h"
#include "audio/CAudioEngine.h"
#include "audio/COutputProcessor.h"
#include "audio/PluginMenus.h"
#include "audio/ScoreGraphs.h"
#include "audio/CReverbProcessor.h"
#include "platform/CStartupClock.h"
#include "platform/AudioSystem.h"
#include "platform/CSilentAudioDeviceType.h"
#include "app/PageMouseState.h"
#include "app/PageTextEntry.h"
#include "audio/CMidi.h"
#include "audio/CMidiFileWriter.h"
#include "audio/CQueue.h"
#include "audio/Metronome.h"
#include "audio/PendingTransportInput.h"
#include "interchange/CMusicXmlImport.h"
#include "interchange/MidiFileImport.h"
#include "render/InstrumentList.h"
#include "items/CGuitarLib.h"
#include "items/ChordRecognition.h"
#include "items/ChordTextLayout.h"
#include "prefs/ChordTunings.h"
#include "app/CMainView.h"
#include "app/CProgressBar.h"
#include "commands/CTrackPresets.h"
#include "commands/OpenScores.h"
#include "commands/DocumentFiles.h"
#include "commands/DocumentLinks.h"
#include "commands/EditKeys.h"
#include "commands/PlayFollower.h"
#include "commands/CTapeDeck.h"
#include "audio/TapeDeckSeams.h"
#include "model/items/CTrkBarDrawing.h"
#include "items/HairpinTexts.h"
#include "model/items/ExpressionLibrary.h"
#include "render/ChooseFont.h"
#include "render/FontTable.h"
#include "render/CPrArtist.h"
#include "platform/CPrintDestinations.h"
#include "render/PageViewGlobals.h"
#include "app/ShellSeams.h"
#include "commands/CommandLinks.h"
#include "commands/CommandState.h"
#include "commands/CurrentScore.h"
#include "commands/TaskMakers.h"
#include "notation/EditActionLinks.h"
#include "commands/DocumentSeams.h"
#include "app/CAlert.h"
#include "model/items/CBarItemPlacement.h"
#include "model/items/TemplatePreview.h"
#include "model/items/FileVersion.h"
#include "files/ScoreFileLinks.h"
#include "files/ScoreXmlFile.h"
#include "items/CExpression.h"
#include "tasks/core/CDragSelect.h"
#include "tasks/core/CDragTask.h"
#include "ui/dialogs/CModifyDlg.h"
#include "ui/itemdialogs/CTextEditDlg.h"
#include "ui/itemdialogs/CAddBarDlg.h"
#include "ui/itemdialogs/CKeySigDlg.h"
#include "ui/itemdialogs/CPctDlg.h"
#include "ui/graphic/GraphicEditorLinks.h"
#include "ui/palettes/CChordPanel.h"
#include "ui/palettes/CDragFrame.h"
#include "ui/panels/CDragExprFrame.h"
#include "ui/palettes/CNoteTools.h"
#include "ui/palettes/CSymbolPanel.h"
#include "ui/palettes/CToolBox.h"
#include "ui/palettes/CToolPanel.h"
#include "ui/palettes/StepInput.h"
#include "ui/panels/CPluginWindow.h"
#include "ui/controls/DragBubble.h"
#include "items/CHitPoint.h"
#include "items/CSlur.h"
#include "items/CTempo.h"
#include "items/CText.h"
#include "items/CTextLayout.h"
#include "items/CTrkBarRepair.h"
#include "items/CTuplet.h"
#include "items/ItemLinks.h"
#include "model/score/CScoreTiming.h"
#include "notation/TTupletInfo.h"
#include "model/items/CBarItem.h"
#include "model/items/CRawMemory.h"
#include "model/items/CTrack.h"
#include "model/score/CScoreNavigation.h"
#include "support/RecordingRoutes.h"
#include "support/ScoreFixture.h"
#include "model/items/CTrkBar.h"
#include "model/items/CTrkBarSearch.h"
#include "commands/FindCommands.h"
#include "commands/MeterDialogLinks.h"
#include "commands/MeterFields.h"
#include "commands/PanelItemCommands.h"
#include "commands/TMeterDisplay.h"
#include "ui/itemdialogs/CEditExprDlg.h"
#include "ui/itemdialogs/CFontDlg.h"
#include "ui/itemdialogs/CTrackStateDlg.h"
#include "notation/CTrkBarLayout.h"
#include "notation/TToolState.h"
#include "prefs/TPrefs.h"
#include "tasks/core/SelectionFilters.h"
#include "tasks/edit/CCapoTask.h"
#include "ui/itemdialogs/CCapoDlg.h"
#include "tasks/edit/CEditRepeatTask.h"
#include "tasks/edit/CHarpTask.h"
#include "tasks/edit/PageItemDialogLinks.h"
#include "tasks/edit/CDeleteTrackTask.h"
#include "tasks/edit/CHumanizeTask.h"
#include "tasks/edit/CModifyCtrlTask.h"
#include "tasks/edit/CModifyTask.h"
#include "tasks/edit/PlaybackEditDialogLinks.h"
#include "tasks/edit/CRemapSoundsTask.h"
#include "tasks/edit/CChangeFontsTask.h"
#include "tasks/edit/LayoutDialogLinks.h"
#include "tasks/edit/TrackEditLinks.h"
#include "notation/CTrkBarServices.h"
#include "model/items/CurrentChain.h"
#include "model/items/AlertLinks.h"
#include "model/items/HitState.h"
#include "model/items/RepaintLinks.h"
#include "model/score/CBarTimeLine.h"
#include "model/score/CScore.h"
#include "model/score/PartLinks.h"
#include "model/score/CLineDrawing.h"
#include "model/score/ScoreLinks.h"
#include "tasks/edit/CDragBusTask.h"
#include "model/score/ChannelLinks.h"
#include "model/score/SelectionLinks.h"
#include "model/score/TChainView.h"
#include "tasks/core/ClipboardBlock.h"
#include "notation/AutoBeam.h"
#include "tasks/edit/CAddTupletTask.h"
#include "tasks/edit/CFlipTask.h"
#include "tasks/edit/CStemTask.h"
#include "tasks/edit/CTransposeTask.h"
#include "tasks/edit/CKeySigTask.h"
#include "tasks/edit/CMultiBarTask.h"
#include "tasks/edit/CRespaceStavesTask.h"
#include "tasks/edit/CScaleItemTask.h"
#include "tasks/edit/LayoutDialogLinks.h"
#include "tasks/edit/EditTaskGlobals.h"
#include "ui/panels/CArticulationPanel.h"
#include "tasks/edit/PasteOptions.h"
#include "ui/dialogs/CImportDlg.h"
#include "ui/dialogs/CPasteDlg.h"
#include "tasks/core/CSelect.h"
#include "tasks/core/CPageTextDrag.h"
#include "tasks/core/ToolLinks.h"
#include "commands/ScoreAccessors.h"
#include "model/score/CScoreTask.h"
#include "notation/CClef.h"
#include "notation/NoteLinks.h"
#include "prefs/TEngraverSettings.h"
#include "prefs/TPrefs.h"
#include "render/CArtist.h"
#include "render/Cursors.h"
#include "render/MarkMetrics.h"
#include "platform/CSystemFolders.h"
#include "platform/DataFolders.h"
#include "platform/CMovieComponent.h"
#include "ui/panels/VideoOperations.h"
#include "render/TFontMapEntry.h"
#include "model/items/TError.h"
#include "notation/TToolState.h"

#include "tasks/edit/CColorTask.h"
#include "tasks/edit/CDrumTask.h"
#include "tasks/edit/CNudgeTask.h"
#include "tasks/edit/ComposerTools.h"
#include "ui/dialogs/CColorPicker.h"
#include "ui/dialogs/CMIDISettingsDlg.h"
#include "ui/dialogs/CPickInstrument.h"
#include "ui/dialogs/CComposerDlg.h"

#include "commands/TExtractContext.h"
#include "commands/TrackMixerLinks.h"
#include "commands/TrackMixerOps.h"
#include "prefs/PaletteKeyMaps.h"
#include "prefs/PreferencesStore.h"
#include "prefs/PrefsColors.h"
#include "ui/dialogs/CPrefDlg.h"
#include "ui/dialogs/PaletteKeyInsertion.h"
#include "devices/CPluginLoadTimer.h"
#include "devices/DeviceMenus.h"
#include "devices/DevicePortLinks.h"
#include "model/items/TrackOutputLinks.h"
#include "devices/TDeviceDef.h"

#include "tasks/edit/CEditTextTask.h"
#include "tasks/edit/PageItemDialogLinks.h"
#include "app/PageEditing.h"
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>

namespace
{
    // A stand-in instrument lookup the reset must replace.
    bool NoMidiInstrumentStandIn (int, const juce::String&, TMidiInstrument&)
    {
        // The result plays no part in the test. The MIDI import entry stores this function in
        // gMidiImportLinks.matchInstrument, and its check compares the link with this function's
        // address, so the name only has to stay distinct from the program's own look-up.
        return false;
    }

    // Stand-ins for the MusicXML import's links that the reset must replace.
    bool CancelledProgressStandIn (const juce::String&, double)
    {
        // As with the instrument look-up, the check compares addresses and ignores the answer. The
        // signature has to match the progress link exactly, because the function is assigned to it
        // and compared with it directly.
        return true;
    }

    // The graph of the node whose editor window the reset must close.
    std::unique_ptr<juce::AudioProcessorGraph> gWindowTestGraph;
    // The engraver settings as their XML attributes, for comparing.
    juce::String EngraverText (const TEngraverSettings& settings)
    {
        // Writing the settings to XML and comparing the text covers every attribute
        // WriteEngraverSettings writes, with no list of fields to keep up here. A setting the
        // writer leaves out would not take part in the comparison.
        juce::XmlElement element ("Engraver");
        WriteEngraverSettings (settings, element);
        return element.toString();
    }

    // A global, how a test dirties it and whether it holds its start-up state.
    struct TGlobal
    {
        // Printed with each failed expectation. The entries share the same three loops, so this
        // text is the sole sign of which global went wrong.
        const char* name;
        // Must change the state enough for atStart to answer false, or the test reports that the
        // entry was not dirtied. All the dirty steps run before the check is repeated, so a later
        // entry may touch the same global as an earlier one, as happens with gPreviewMode and
        // gTechniqueLinks.getPlayback.
        std::function<void()> dirty;
        std::function<bool()> atStart;
    };

    // Two entries make the map non-empty, which is what the font map check looks for. The array
    // lives at namespace scope because gFontMap refers to this storage: the score test below
    // compares data() addresses, so the storage must outlast the lambda that hands it over.
    std::array<TFontMapEntry, 2> gScratchFontMap {};

    // A voice-settings sender that sends nothing.
    void SendNothing (CTrack&, int) {}
    // A fixed address for pointers that must be non-null but are never used as objects. Several
    // entries cast it to unrelated types such as CText, CTempo or CPage, so such a pointer may be
    // compared or cleared but never followed.
    CBar gScratchBar;

    // Every program-wide global this test reaches.
    std::vector<TGlobal> Globals (CScore& score)
    {
        // A default-made record is the reference for the engraver entry. The lambda captures it by
        // value, since the returned list outlives this function and a reference would dangle.
        const TEngraverSettings factory;
        // The routes the program's own links install (the tests call this
        // after a reset).
        const juce::StringArray programRoutes = InstalledRouteNames (gRoutes);
        // The order of the entries is the order of dirtying and of checking. The route names read
        // above are the baseline for the command routes entry, so Globals has to be called
        // straight after a reset; called on altered routes, it would take those for the start-up
        // state. The list is copied into the lambda that uses it.
        return {
            { "score links",
              [] { gScoreLinks = TScoreLinks {}; },
              [&score] {
                  // Asks the free functions that go through the links and compares their answers
                  // with the score's own methods, so a link that is set but answers wrongly is
                  // noticed too. The caller must have given the score exactly two bars; index 1 is
                  // then the second of them.
                  return GetScoreNumBars (&score) == 2 && GetScoreBar (&score, 1) == score.GetBar (1)
                      && GetScoreContext (&score) == &score.GetContext() && GetScorePage (&score, 0) == score.GetPage (0);
              } },
            // The program's entry again, not the function put in.
            { "channel links", [] { gChannelLinks.sendVoiceSettings = SendNothing; },
              [] {
                  // std::function::target returns a pointer only when the stored callable has
                  // exactly the type asked for. SendNothing is stored as a plain function pointer,
                  // so its target is found and the check fails; the program's entry is of another
                  // type and gives null. The test for an empty link comes first because an empty
                  // one gives null as well.
                  return gChannelLinks.sendVoiceSettings != nullptr
                      && gChannelLinks.sendVoiceSettings.target<void (*) (CTrack&, int)>() == nullptr;
              } },
            { "system chain hook", [] { gSystemChainHook = [] (CLine*) {}; },
              [] {
                  // The installed hook names no page for a system of no score.
                  gCurPage = reinterpret_cast<CPage*> (&gScratchBar);
                  gSystemChainHook (nullptr);
                  const bool installed = gCurPage == nullptr;
                  gCurPage = nullptr;
                  return installed;
              } },
            { "note link search", [] { gNoteLinkFinder = nullptr; }, [] { return gNoteLinkFinder == &FindNoteLink; } },
            { "marked-item services",
              [] {
                  gMarkedItemServices = TMarkedItemServices {};
                  gMarkedItemServices.layoutHead = [] (CBarItem&) {};
              },
              [] {
                  const TMarkedItemServices& s = gMarkedItemServices;
                  // The slur and tuplet services must be exactly the named functions, while for
                  // the others being set is enough. An entry that swaps one of those others for a
                  // different function would not be noticed here.
                  return s.initAutoBeam != nullptr && s.updateBeam != nullptr && s.findBeam != nullptr
                      && s.fitSlur == &CSlur::FitMarkedSlur && s.refitTuplet == &CTrkBarRepair::RefitMarkedTuplets
                      && s.interpolateHairpin != nullptr && s.layoutHead != nullptr;
              } },
            { "item links", [] { gItemLinks.doCommand = [] (int) {}; },
              [] {
                  // The items' edit actions reach the command router with "none".
                  const TRoutes routes = gRoutes;
                  // The recorder replaces the whole route table, so a copy is taken first and put
                  // back at the end. Without that the later command routes check would find the
                  // recorder after the final reset, and in the dirtied pass this check would
                  // disturb the state that one has to see.
                  InstallRecordingRoutes();
                  if (gItemLinks.doCommand != nullptr)
                      gItemLinks.doCommand (0x3303);
                  const bool routed = gRoutedCalls == juce::StringArray ("DoCommand 3303 -1");
                  // The list of calls is shared by every check that uses the recorder. Left in
                  // place, this line would stand before "DoCommand 2420 -1" in the next entry, and
                  // its comparison with a single string would fail.
                  gRoutedCalls.clear();
                  gRoutes = routes;
                  return routed;
              } },
            { "edit action links", [] { gEditActionLinks = TEditActionLinks {}; },
              [] {
                  // The same save, record and restore as for the item links. Here the caller
                  // passes the -1 itself, so the check shows that both arguments reach the router
                  // unchanged.
                  const TRoutes routes = gRoutes;
                  InstallRecordingRoutes();
                  // After the dirty step the link is empty and must not be called. Skipping the
                  // call leaves the recorded list empty, so routed becomes false without any
                  // further case.
                  if (gEditActionLinks.doCommand)
                      gEditActionLinks.doCommand (0x2420, -1);
                  const bool routed = gRoutedCalls == juce::StringArray ("DoCommand 2420 -1");
                  gRoutedCalls.clear();
                  gRoutes = routes;
                  return routed && gEditActionLinks.editMarks != nullptr;
              } },
            { "command routes", [] { InstallRecordingRoutes(); },
              [programRoutes] {
                  // Only what the program's own links install: no recorder
                  // and no entry of a part that is gone stays behind.
                  return InstalledRouteNames (gRoutes) == programRoutes;
              } },
            { "command state",
              [] {
                  // The values differ from the start-up ones in both directions: gLastParam starts
                  // at -1 and not at 0, the two flags start false, and the parts panel link starts
                  // empty. The scratch task maker adds a name to a registry that already holds the
                  // program's own.
                  gLastParam = 2;
                  gRepeatingCommand = true;
                  gNudgeRepeat = true;
                  gLastNudgeTime = 500;
                  gMillisecondCounter = [] { return juce::uint32 (7); };
                  gCommandLinks.rebuildPartsPanel = [] {};
                  RegisterTaskMaker ("CScratchTask", { [] () -> CScoreTask* { return nullptr; }, {}, {}, {} });
              },
              [] {
                  return gLastParam == -1 && ! gRepeatingCommand && ! gNudgeRepeat && gLastNudgeTime == 0
                      && gMillisecondCounter != nullptr && gMillisecondCounter() != 7 && ! gCommandLinks.rebuildPartsPanel
                      && FindTaskMaker ("CScratchTask") == nullptr && FindTaskMaker ("CAddTieTask") != nullptr;
              } },
            { "track and mixer operations",
              [] {
                  gPanelVoice = 5;
                  gTrackTaskLinks.makeDeleteTrackTask = [] (int) -> CScoreTask* { return nullptr; };
                  gTrackTaskLinks.loadPatch = [] (CTrack&, const juce::XmlElement&) { return true; };
                  gMixerLinks.groupBusCount = [] { return 3; };
                  gCommandLinks.setTrackSolo = nullptr;
                  gTrackEditLinks.runRemapDialog = nullptr;
                  gTrackEditLinks.refreshCursor = nullptr;
                  gRemapTask = reinterpret_cast<CRemapSoundsTask*> (&gScratchBar);
                  gUseNewTrackName = false;
              },
              [] {
                  // The program's mute and solo, its track tasks and the
                  // engine's mixer entries (no engine: no group bus) are
                  // installed again.
                  CScoreTask* made = gTrackTaskLinks.makeDeleteTrackTask ? gTrackTaskLinks.makeDeleteTrackTask (0) : nullptr;
                  const bool real = dynamic_cast<CDeleteTrackTask*> (made) != nullptr;
                  delete made;
                  using TLoadPatch = bool (*) (CTrack&, const juce::XmlElement&);
                  const auto* loadPatch = gTrackTaskLinks.loadPatch.target<TLoadPatch>();
                  return gPanelVoice == 0 && real && loadPatch != nullptr && *loadPatch == &CTrackPresets::LoadPreset
                      && gMixerLinks.groupBusCount
                      && gMixerLinks.groupBusCount() == 0
                      && gCommandLinks.setTrackSolo && gCommandLinks.deleteTrack && gTrackEditLinks.runRemapDialog
                      && gTrackEditLinks.refreshCursor && gRemapTask == nullptr && gUseNewTrackName;
              } },
            { "text, tempo and hit-point state",
              [] {
                  // Links are emptied and pointers set to the marker in one entry, so the reset
                  // has to install the first and clear the second. The writeHitPoints link is not
                  // touched here, but the check asks for it too.
                  gItemLinks.storeAlteration = nullptr;
                  gItemLinks.editText = nullptr;
                  gDragText = reinterpret_cast<CText*> (&gScratchBar);
                  gDragTextDX = 12;
                  gSlurStylePreview = { reinterpret_cast<CSlur*> (&gScratchBar), 2 };
                  gTempoInEdit = reinterpret_cast<CTempo*> (&gScratchBar);
                  gLineWidths[3] = 40;
                  gTimeLineLinks = TTimeLineLinks {};
                  gScoreFileLinks.readHitPoints = nullptr;
              },
              [] {
                  // The three time-line links must be the named CHitPoint functions, while for the
                  // item and file links being set is enough. The slur preview counts as cleared
                  // only when both its slur and its style are back to null and 0.
                  return gItemLinks.storeAlteration && gItemLinks.editText && gDragText == nullptr && gDragTextDX == 0
                      && gSlurStylePreview.slur == nullptr && gSlurStylePreview.style == 0
                      && gTempoInEdit == nullptr && gLineWidths[3] == 0
                      && gTimeLineLinks.getHitPointTimes == &CHitPoint::GetHitPointTimes
                      && gTimeLineLinks.drawHitPoint == &CHitPoint::DrawHitPointAt
                      && gTimeLineLinks.getHitPointBounds == &CHitPoint::GetBoundsAt && gScoreFileLinks.readHitPoints
                      && gScoreFileLinks.writeHitPoints;
              } },
            { "text edits: rehearsal choices, dialogs and page-view links",
              [] {
                  gRehearsalAutoIncrement = true;
                  gRehearsalAppendBarNumber = true;
                  gRehearsalStartNew = true;
                  gRehearsalSequenceType = 3;
                  gPageItemDialogLinks.runTextEditDlg = [] (CEditTextTask&) { return true; };
                  gPageEditLinks.editHeader = nullptr;
              },
              [] {
                  // Start-up installs the text dialog again.
                  auto* const dialog = gPageItemDialogLinks.runTextEditDlg.target<bool (*) (CEditTextTask&)>();
                  return ! gRehearsalAutoIncrement && ! gRehearsalAppendBarNumber && ! gRehearsalStartNew && gRehearsalSequenceType == 0
                      && dialog != nullptr && *dialog == RunTextEditDlg && gPageEditLinks.editHeader && gPageEditLinks.editTitleBlock
                      && gPageEditLinks.editText;
              } },
            { "tuplet links", [] { gTupletLinks = TTupletLinks {}; },
              [] { return gTupletLinks.initFromInfo != nullptr && gTupletLinks.fitToNotes != nullptr; } },
            { "track staff links",
              [] {
                  // An emptied link is the plainest damage, and the check needs only that
                  // something is installed again. The next three entries work in the same way;
                  // none of them says which function has to be behind the link.
                  gTrackStaffLinks.applyClefChange = nullptr;
                  gTrackStaffLinks.positionRest = nullptr;
              },
              [] { return gTrackStaffLinks.applyClefChange != nullptr && gTrackStaffLinks.positionRest != nullptr; } },
            { "kit and voice sound look-ups",
              [] {
                  gStandardKitLookup = nullptr;
                  gVoiceSoundLookup = nullptr;
              },
              [] { return gStandardKitLookup != nullptr && gVoiceSoundLookup != nullptr; } },
            { "collision links",
              [] {
                  gCollisionLinks.isAutomatic = nullptr;
                  gCollisionLinks.avoidCollisions = nullptr;
              },
              [] { return gCollisionLinks.isAutomatic != nullptr && gCollisionLinks.avoidCollisions != nullptr; } },
            { "technique links",
              [] {
                  // The link getPlayback is emptied again by the expression technique entry
                  // further down. That does no harm, because no check runs between the dirty steps
                  // and one reset has to bring it back for both.
                  gTechniqueLinks.sendSwitches = nullptr;
                  gTechniqueLinks.getPlayback = nullptr;
              },
              [] { return gTechniqueLinks.sendSwitches != nullptr && gTechniqueLinks.getPlayback != nullptr; } },
            { "chord frame links", [] { gChordFrameLinks = TChordFrameLinks {}; },
              [] { return gChordFrameLinks.nameWidth != nullptr; } },
            { "ottava links", [] { gOttavaLinks = TOttavaLinks {}; },
              [] { return gOttavaLinks.pitchOffset != nullptr; } },
            { "repaint links", [] { gRepaintLinks.addSelectionRect = nullptr; gRepaintLinks.clearSelectionRects = nullptr; },
              [] { return gRepaintLinks.addSelectionRect != nullptr && gRepaintLinks.clearSelectionRects != nullptr; } },
            { "task links",
              [] {
                  // The links start in opposite states, which is why one gets a function and the
                  // others are emptied. The entry reaches into four link records, as copying,
                  // repainting and saving a track-bar are spread over them.
                  gTaskLinks.repaintScoreView = [] {};
                  gTaskLinks.copySelection = nullptr;
                  gTaskLinks.repaintPageRects = nullptr;
                  gSelectionViewLinks.repaintPageRects = nullptr;
                  gRepaintLinks.addTaskRecord = nullptr;
                  gCollisionLinks.saveTrkBar = nullptr;
              },
              [] {
                  // The link repaintScoreView must be empty again while the other five must be
                  // set. A reset that left everything alone and one that emptied every record
                  // would both fail here.
                  return gTaskLinks.repaintScoreView == nullptr && gTaskLinks.copySelection != nullptr
                      && gTaskLinks.repaintPageRects != nullptr && gSelectionViewLinks.repaintPageRects != nullptr
                      && gRepaintLinks.addTaskRecord != nullptr && gCollisionLinks.saveTrkBar != nullptr;
              } },
            { "score accessors",
              [] {
                  gScoreAccessLinks.showPanel = [] (int) {};
                  gChordMirrors.belowStyle = 3;
                  gChordMirrors.grooveSymbols = true;
                  gChordMirrors.nashville = true;
              },
              [] {
                  // The mirrors are copies of a score's chord settings that CScore::Activate
                  // fills, as the last test shows. With no score active they must hold 0 and
                  // false, not what the last score left behind.
                  return gScoreAccessLinks.showPanel == nullptr && gChordMirrors.belowStyle == 0
                      && ! gChordMirrors.grooveSymbols && ! gChordMirrors.nashville;
              } },
            { "current-score views", [] { gCurrentScoreViews.repaintTrackView = [] {}; gPreviewMode = true; },
              [] { return gCurrentScoreViews.repaintTrackView == nullptr && ! gPreviewMode; } },
            { "selection links", [] { gSelectionLinks.deselectAll = nullptr; gSelectionLinks.selectItem = nullptr; },
              [] { return gSelectionLinks.deselectAll != nullptr && gSelectionLinks.selectItem != nullptr; } },
            { "activation links",
              [] {
                  gActivationLinks.moveCursor = nullptr;
                  gActivationLinks.copyChordSettings = nullptr;
                  gActivationLinks.refreshPanels = nullptr;
              },
              [] {
                  return gActivationLinks.moveCursor != nullptr && gActivationLinks.copyChordSettings != nullptr
                         && gActivationLinks.refreshPanels != nullptr;
              } },
            { "placement links", [] { gPlacementLinks.isPageLocked = [] (const CScore&, int) { return true; }; },
              [&score] {
                  // No page is locked.
                  return gPlacementLinks.isPageLocked != nullptr && ! gPlacementLinks.isPageLocked (score, 0)
                         && ! gPlacementLinks.isPageLocked (score, 1);
              } },
            { "selection globals",
              [] {
                  // The click count starts at 1 and the shown controller at -1, so zeroing these
                  // globals would not be enough. The rectangle is given a width of 3 and a height
                  // of 4 because the check asks whether it is empty, not where it lies.
                  gClickCount = 3;
                  gDragRect = { 1, 2, 3, 4 };
                  gShownController = 7;
                  gSelectionViewLinks.repaintMainView = [] {};
              },
              [] {
                  return gClickCount == 1 && gDragRect.isEmpty() && gShownController == -1
                      && gSelectionViewLinks.repaintMainView == nullptr;
              } },
            { "drag task globals",
              [] {
                  // The autoScroll link starts empty and the overlay removal starts installed, so
                  // each is put into the opposite state. The measure and the page are set to
                  // non-zero numbers because both start at 0.
                  gDragLinks.autoScroll = [] (CScore&, juce::Point<int>, int, int) {};
                  gDragLinks.removeOverlay = nullptr;
                  gDragContext.m_measure = 9;
                  gDragRectPage = 3;
              },
              [] {
                  // The release's overlay removal is installed again.
                  return ! gDragLinks.autoScroll && gDragLinks.removeOverlay && gDragContext.m_measure == 0
                      && gDragRectPage == 0;
              } },
            { "page text drag links", [] { gPageTextDragLinks.hideBubble = [] {}; },
              [] { return ! gPageTextDragLinks.hideBubble; } },
            { "measure and layout dialogs",
              [] {
                  gLayoutDialogLinks.runAddBarDlg = [] (CInsertMeasureTask&) { return true; };
                  gReplaceExistingText = true;
              },
              [] {
                  // Start-up's dialog is installed again.
                  auto* const installed = gLayoutDialogLinks.runAddBarDlg.target<bool (*) (CInsertMeasureTask&)>();
                  return installed != nullptr && *installed == RunAddBarDlg && ! gReplaceExistingText;
              } },
            { "tool links", [] { gToolLinks.runHarpPedalDlg = [] (CBarItem&) { return false; }; },
              [] {
                  auto* const installed = gToolLinks.runHarpPedalDlg.target<bool (*) (CBarItem&)>();
                  return installed != nullptr && *installed == RunHarpPedalDlg;
              } },
            { "page item dialogs and the repeat count",
              [] {
                  gPageItemDialogLinks.runCapoDlg = [] (CCapoTask&) { return true; };
                  // One is the start-up count, so any other number would do here. Zero would be
                  // just as much a change, and a reset to 0 would fail the check.
                  gRepeatCount = 7;
              },
              [] {
                  // Start-up's dialog is installed again.
                  auto* const installed = gPageItemDialogLinks.runCapoDlg.target<bool (*) (CCapoTask&)>();
                  return installed != nullptr && *installed == RunCapoDlg && gRepeatCount == 1;
              } },
            { "plug-in windows",
              [] {
                  // The graph stays until the window is gone (see below).
                  gWindowTestGraph = std::make_unique<juce::AudioProcessorGraph>();
                  // The graph keeps its own reference to the node, so the raw pointer from get()
                  // stays valid after the temporary one returned by addNode is gone. That holds
                  // only as long as the graph lives, which is why the graph is stored at namespace
                  // scope and not in this lambda.
                  CPluginWindow::GetWindowFor (gWindowTestGraph->addNode (std::make_unique<CReverbProcessor>()).get());
              },
              [] {
                  // The graph is released only once no window is listed, because an open window
                  // still refers to the graph's node. In the dirtied pass the window is open and
                  // the graph stays for the reset; in the first pass there is no graph yet and the
                  // release does nothing.
                  const bool closed = gPluginWindows.isEmpty();
                  if (closed)
                      gWindowTestGraph.reset();
                  return closed;
              } },
            { "plug-in menu links",
              [] {
                  gPluginMenuLinks.showMenu = [] (const juce::PopupMenu&, juce::Component*) { return 1; };
                  gPluginMenuLinks.listTrackNodes = [] { return std::vector<std::pair<int, juce::String>> { { 5, "x" } }; };
              },
              // The installed walker finds no track without a score.
              [] { return ! gPluginMenuLinks.showMenu && gPluginMenuLinks.listTrackNodes().empty(); } },
            { "bus strip links",
              [] { gBusStripLinks.stripWidth = [] { return 60; }; },
              [] { return ! gBusStripLinks.stripWidth; } },
            { "drag bubble",
              [] {
                  // The view goes first; the reset then deletes the parentless bubble.
                  juce::Component view;
                  ShowDragBubble (view);
              },
              [] { return gDragBubble == nullptr; } },
            { "pop-up menu left open",
              [] {
                  // Shown and never answered: it stays modal until dismissed.
                  juce::PopupMenu menu;
                  // JUCE opens no window for an empty menu, so without an item nothing would
                  // become modal. The check counts every modal component in the process, so it
                  // also fails if another entry leaves one open.
                  menu.addItem (1, "One");
                  menu.showMenuAsync (juce::PopupMenu::Options());
              },
              [] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0; } },
            { "alert links", [] { gAlertLinks.playSound = [] {}; gAlertLinks.showMessage = nullptr; },
              [] {
                  // The installed entries reach the alert module, which counts while recording.
                  CAlert::StartRecording();
                  PlayAlertSound();
                  ShowAlert ("Memory Error!");
                  const bool installed = CAlert::GetRecordedSounds() == 1 && CAlert::GetRecorded().size() == 1;
                  // The counts are compared with exactly 1 on each of the three passes, so this
                  // check has to leave the alert module as it found it, with nothing counted and
                  // recording over.
                  CAlert::Reset();
                  return installed;
              } },
            { "score file links", [] { gScoreFileLinks.getDefaultDevice = [] { return 4; }; },
              [] { return gScoreFileLinks.getDefaultDevice && gScoreFileLinks.getDefaultDevice() == gPrefs.m_defaultDevice && gPrefs.m_defaultDevice != 4; } },
            { "font map", [] { gFontMap = gScratchFontMap; }, [] { return gFontMap.empty(); } },
            { "expression library", [] { gExpressionLibrary.resize (3); }, [] { return gExpressionLibrary.empty(); } },
            { "leave unknown fonts", [] { gLeaveUnknownFonts = true; }, [] { return ! gLeaveUnknownFonts; } },
            { "engraver", [] { gEngraver.systemSpace = 1234; gEngraver.barsPerLine = 9; },
              [factory] { return EngraverText (gEngraver) == EngraverText (factory); } },
            { "current scores", [&score] { gScore = &score; gMainScore = &score; },
              [] { return gScore == nullptr && gMainScore == nullptr; } },
            { "current chain",
              [&score] { gCurBar = &gScratchBar; gChainScore = &score; gCurTrkBar = reinterpret_cast<CTrkBar*> (&gScratchBar); },
              [] { return gCurBar == nullptr && gChainScore == nullptr && gCurTrkBar == nullptr; } },
            { "found track-bar", [] { gFoundTrkBar = reinterpret_cast<CTrkBar*> (&gScratchBar); },
              [] { return gFoundTrkBar == nullptr; } },
            { "chain view", [] { gChainView.zoom = 200; gChainView.linearView = true; },
              [] { return gChainView.zoom == TChainView().zoom && ! gChainView.linearView; } },
            { "device port links", [] { gDevicePortLinks.getMidiOutputName = [] (int, bool) { return juce::String ("P"); }; },
              [] { return GetPortName (0, true).isEmpty(); } },
            { "track output links", [] { gTrackOutputLinks.getTrackInsert = [] (int) { return reinterpret_cast<CInsert*> (&gScratchBar); }; },
              [] { return gTrackOutputLinks.getTrackInsert == nullptr || gTrackOutputLinks.getTrackInsert (0) == nullptr; } },
            { "device menu chooser", [] { gDeviceMenuChooser = [] (const juce::PopupMenu&, int) { return 1; }; },
              [] { return ! gDeviceMenuChooser; } },
            { "preferences", [] { gPrefs.m_beam = false; gPrefs.m_bAutoVoice = true; gPrefs.m_dragNote = false; },
              [] { return gPrefs.m_beam && ! gPrefs.m_bAutoVoice && gPrefs.m_dragNote; } },
            { "tool state",
              [] {
                  gToolState.m_dots = 2;
                  gToolState.m_accidental = 3;
                  gToolState.m_kind = 4;
                  gRefreshNoteTools = [] {};
              },
              [] {
                  // The accidental is asked for through HasPendingAccidental and not compared with
                  // a number, so the check does not depend on which value stands for none. The
                  // refresh hook must be empty, since it is given a function only while something
                  // wants to hear of changes.
                  return gToolState.m_dots == 0 && ! gToolState.HasPendingAccidental() && gToolState.m_kind == 0
                      && gRefreshNoteTools == nullptr;
              } },
            { "step input spelling", [] { gStepAccidentals = 2; }, [] { return gStepAccidentals == 0; } },
            { "error code", [] { gErrorCode = ERROR_CORRUPTED_FILE; }, [] { return gErrorCode == 0; } },
            { "file version", [] { gFileVersion = FILE_VERSION_4_2; gBinaryRelease = 3; gReadingMacFile = true; gOldBinaryHeader = true; },
              [] { return gFileVersion == 0 && gBinaryRelease == 0 && ! gReadingMacFile && ! gOldBinaryHeader; } },
            { "preview flags", [] { gPreviewMode = true; gPreviewOpen = true; }, [] { return ! gPreviewMode && ! gPreviewOpen; } },
            { "saving flag", [] { gWritingScore = true; }, [] { return ! gWritingScore; } },
            { "drawing flags", [] { gDrawHidden = true; gPrinting = true; }, [] { return ! gDrawHidden && ! gPrinting; } },
            { "update area", [] { gUpdateRect = CRect { 1, 2, 3, 4 }; }, [] { return gUpdateRect.m_width > 100000; } },
            { "hit state", [] { gHitPart = 3; gHitIndex = 4; gHitIndex2 = 5; gDragWhole = gCopyDrag = gAnchorIsStart = true; },
              [] { return gHitPart == 0 && gHitIndex == 0 && gHitIndex2 == 0 && ! gDragWhole && ! gCopyDrag && ! gAnchorIsStart; } },
            { "span drag totals", [] { gSpanStartDrag = 5; gSpanEndDrag = -5; },
              [] { return gSpanStartDrag == 0 && gSpanEndDrag == 0; } },
            { "placement switches", [] { gFreePlacement = true; gShowMainPositions = true; },
              [] { return ! gFreePlacement && ! gShowMainPositions; } },
            { "chord tunings",
              [] {
                  // Both the contents and the length are changed. Removing the last tuning leaves
                  // 14 of 15, and the first pitch of the first one goes from 76 to 1, so restoring
                  // only the missing entry would not pass.
                  gChordTunings[0].pitches[0] = 1;
                  gChordTunings.pop_back();
              },
              [] { return gChordTunings.size() == 15 && gChordTunings[0].pitches[0] == 76; } },
            { "chord library",
              [] {
                  // Copying the library's first chord gives a complete record to add; it relies on
                  // GetChord (0) not being null, which holds as the library starts with one
                  // record. The modified flag is set by hand as well, so the entry does not rest
                  // on the count alone.
                  CGuitarFrame chord = *gGuitarLib.GetChord (0);
                  chord.m_root = 5;
                  gGuitarLib.AddChord (chord);
                  gGuitarLib.m_modified = true;
              },
              [] { return gGuitarLib.GetNumRecords() == 1 && ! gGuitarLib.m_modified; } },
            { "current chord", [] { gCurChordIndex = 4; }, [] { return gCurChordIndex == -1; } },
            { "chord page choice",
              [] {
                  gCurChord.m_root = 7;
                  gRootFlat = gBassFlat = true;
                  gChordKeyBuffer = "em7";
                  gChordKeyTime = 12345;
              },
              [] {
                  // The half-typed chord text and its time must go together with the chosen chord.
                  // The panel link is not dirtied by this entry; it is asked for here because it
                  // must be installed whenever the page starts afresh.
                  return gCurChord.m_root == 0 && ! gRootFlat && ! gBassFlat && gChordKeyBuffer.isEmpty() && gChordKeyTime == 0
                         && gChordPanelLinks.enterChordText != nullptr;
              } },
            { "chord settings copy", [] { gChordSettings.omitMaj7 = true; gChordSettings.roleScale[2] = 60; },
              [] { return ! gChordSettings.omitMaj7 && gChordSettings.roleScale[2] == 90; } },
            { "expression drag",
              [] {
                  gExprDragWhole = true;
                  gExprTextEndX = gExprLineEndX = 40;
              },
              [] { return ! gExprDragWhole && gExprTextEndX == 0 && gExprLineEndX == 0; } },
            { "timing links", [] { gTimingLinks.addExpressionTempo = nullptr; },
              [] { return gTimingLinks.addExpressionTempo != nullptr; } },
            { "expression technique entry", [] { gTechniqueLinks.getPlayback = nullptr; },
              [] { return gTechniqueLinks.getPlayback != nullptr; } },
            { "system drawing links", [] { gSystemDrawLinks.getClefAndKey = nullptr; },
              [] { return gSystemDrawLinks.getClefAndKey != nullptr; } },
            { "page fitting link", [] { gCollisionLinks.fitSystems = nullptr; },
              [] { return gCollisionLinks.fitSystems != nullptr; } },
            { "mouse tool", [] { gMouseTool = 3; }, [] { return gMouseTool == 0; } },
            { "hold note values", [] { gHoldNoteValues = 1; }, [] { return gHoldNoteValues == 0; } },
            { "batch relayout", [] { gBatchRelayout = true; }, [] { return ! gBatchRelayout; } },
            { "parenthesised accidentals", [] { gParenAccidental = true; }, [] { return ! gParenAccidental; } },
            { "tuplet description",
              [] {
                  gTupletInfo.top = 7;
                  gTupletInfo.bottom = 4;
                  gTupletInfo.changePlayback = false;
              },
              [] {
                  // The start-up tuplet is 3 in the time of 2 with its playback changed; the dirty
                  // step made it 7 in the time of 4. Style 4 and unit 0 are not altered above, but
                  // they belong to the same record and are checked with it.
                  return gTupletInfo.top == 3 && gTupletInfo.bottom == 2 && gTupletInfo.changePlayback
                         && gTupletInfo.style == 4 && gTupletInfo.unit == 0;
              } },
            { "transpose settings",
              [] {
                  // None of the four settings starts at zero: the first two start at 1, the steps
                  // and the interval at 7. The dirty values therefore include 0, which a reset
                  // that merely cleared memory would leave behind.
                  gTransposeUp = 0;
                  gTransposeDiatonic = 0;
                  gTransposeSteps = 2;
                  gTransposeInterval = 3;
              },
              [] { return gTransposeUp == 1 && gTransposeDiatonic == 1 && gTransposeSteps == 7 && gTransposeInterval == 7; } },
            { "key signature options",
              [] {
                  gKeySigOptions.previousKeyMode = 0;
                  gKeySigOptions.allStaves = false;
                  gKeySigOptions.key = 9;
                  gKeySigOptions.noKey = true;
              },
              [] {
                  // The dirty step changes four of these fields. The others are compared too, so
                  // the whole record has to be at its defaults, and those are mixed: the previous
                  // key mode is 2, three switches start true and the rest are 0 or false.
                  return gKeySigOptions.previousKeyMode == 2 && gKeySigOptions.allStaves && ! gKeySigOptions.transpose
                         && gKeySigOptions.transposeUp && gKeySigOptions.warning && gKeySigOptions.key == 0
                         && ! gKeySigOptions.noKey && gKeySigOptions.direction == 0;
              } },
            { "multi-measure rest width", [] { gMultiRestWidth = 40; }, [] { return gMultiRestWidth == 0; } },
            { "re-space choices",
              [] {
                  // Each choice is moved off its default, and the defaults are again mixed: range
                  // 1, reflow on, fill to the bottom off.
                  gRespaceOptions.range = 3;
                  gRespaceOptions.reflow = false;
                  gRespaceOptions.fillToBottom = true;
              },
              [] { return gRespaceOptions.range == 1 && gRespaceOptions.reflow && ! gRespaceOptions.fillToBottom; } },
            { "scale percent", [] { gScalePercent = 40; }, [] { return gScalePercent == 100; } },
            { "layout dialogs",
              [] { gLayoutDialogLinks.runPctDlg = [] { return true; }; },
              [] {
                  auto* const installed = gLayoutDialogLinks.runPctDlg.target<bool (*)()>();
                  // Only the percent dialog is replaced by the dirty step, but both dialogs are
                  // looked up, since they share one link record. The types differ because one
                  // dialog takes no argument and the other takes its task.
                  auto* const key = gLayoutDialogLinks.runKeySigDlg.target<bool (*) (CKeySigTask&)>();
                  return installed != nullptr && *installed == RunPctDlg && key != nullptr && *key == RunKeySigDlg;
              } },
            { "track colours", [] { gTrackColorCount = 5; }, [] { return gTrackColorCount == 0; } },
            { "articulation channel", [] { gArticulationChannel = 4; }, [] { return gArticulationChannel == -1; } },
            { "pending plug-in loads",
              [] {
                  // Static, so that the track is still there after this lambda returns, while its
                  // load is waiting. The score pointer is merely a non-null marker, so the load
                  // must be dropped by the reset before anything follows it.
                  static CTrack track;
                  track.m_pScore = reinterpret_cast<CScore*> (&gScratchBar);
                  CPluginLoadTimer::Start (track, "Violin", "Violins");
              },
              [] { return CPluginLoadTimer::GetPendingCount() == 0; } },
            { "refused allocations", [] { CRawMemory::FailAfter (0); },
              [] {
                  // The dirty step makes allocation fail at once, so a real request is the way to
                  // see whether that is still in force. Reallocating null asks for a new block, 16
                  // bytes here, and it is freed again so that repeated passes leave nothing
                  // behind.
                  void* block = CRawMemory::Reallocate (nullptr, 16);
                  CRawMemory::Free (block);
                  return block != nullptr;
              } },
            { "program names and folders",
              [] {
                  SetProgramNames ("Kestrelbay", "Staverly 5");
                  // Every folder derived from the pointed-at one then lies below /nowhere. The
                  // check takes the pictures folder as its sample and asks only that it is no
                  // longer there, because the real place differs from machine to machine.
                  CSystemFolders::PointAt (juce::File ("/nowhere"));
              },
              [] { return gAppName.isEmpty() && gMakerName.isEmpty() && ! GetPicturesFolder().isAChildOf (juce::File ("/nowhere")); } },
            { "shell seams",
              [] {
                  // Static, because two globals keep its address after the lambda has returned.
                  // The reset has to clear those pointers; the component itself belongs to this
                  // test.
                  static juce::Component panel;
                  gToolPanel = &panel;
                  gKeyboardWindow = &panel;
                  gEditingKeyBindings = true;
                  gRedoPitches = true;
                  gPrefs.m_clickInPlay = true;
              },
              [] {
                  return gToolPanel == nullptr && gKeyboardWindow == nullptr && ! gEditingKeyBindings
                      && ! gRedoPitches && ! gPrefs.m_clickInPlay;
              } },
            { "cursors", [] { gCursors[1] = juce::MouseCursor::IBeamCursor; gCurrentCursor = juce::MouseCursor::IBeamCursor; },
              [] { return gCursors[1] == juce::MouseCursor() && gCurrentCursor == juce::MouseCursor(); } },
            { "mark metrics", [] { GetSymbolMetrics (16)->placement = 4; },
              [] { return GetSymbolMetrics (16)->placement == 1; } },
            { "document operations",
              [] {
                  // The clock and the file chooser start empty and are replaced only by tests, so
                  // the reset has to remove them. The numbers that follow are all chosen to differ
                  // from the start-up values.
                  gDocumentLinks.now = [] { return juce::int64 (7); };
                  gDocumentLinks.chooseFile = [] (const TFileChoice&) { return juce::File ("/tmp"); };
                  gUntitledCount = 3;
                  gLastNewScoreMode = 2;
                  gShowPanelAfterNew = false;
                  gStepInputOn = true;
                  gThruDevice = 4;
                  gExportingAudio = true;
              },
              [] {
                  // The question link must be set although its neighbours must be empty, so the
                  // record cannot simply be cleared. The panel switch starts true and the thru
                  // device at -1, two more defaults that are not zero.
                  return ! gDocumentLinks.now && ! gDocumentLinks.chooseFile && gDocumentLinks.askYesNoCancel
                      && gUntitledCount == 0 && gLastNewScoreMode == 0
                      && gShowPanelAfterNew && ! gStepInputOn && gThruDevice == -1 && ! gExportingAudio;
              } },
            { "graphic editor",
              [] {
                  gGraphicDarkMode = true;
                  gGraphicEditorLinks.mixerShown = [] { return true; };
                  gGraphicEditorLinks.followTrackView = [] (int, int) {};
              },
              [] { return ! gGraphicDarkMode && ! gGraphicEditorLinks.mixerShown && ! gGraphicEditorLinks.followTrackView; } },
            { "main view",
              [] {
                  gSidePanelWidth = 300;
                  gNarrowLayout = gWideLayout = true;
                  gSlideCounter = 3;
                  gSlideStep = 60;
                  gHandleScoreKey = [] (const juce::KeyPress&) { return true; };
                  gMixerShown = true;
                  gLastMagnifyTime = 5;
                  gProgressFraction = 0.5;
                  gLoadingScore = true;
              },
              [] {
                  // The side panel has a real default width of 280; everything else here goes back
                  // to 0, false or empty.
                  return gSidePanelWidth == 280 && ! gNarrowLayout && ! gWideLayout && gSlideCounter == 0 && gSlideStep == 0
                      && gHandleScoreKey == nullptr && ! gMixerShown
                      && gLastMagnifyTime == 0 && gProgressFraction == 0.0 && ! gLoadingScore;
              } },
            { "page mouse",
              [] {
                  // The test keeps no other pointer to this task and never deletes it. From here
                  // on it is reachable only through gDragTask, and the check asks that this is
                  // null again.
                  gDragTask = new CDragTask();
                  gMouseContext.m_track = 3;
                  gPageCommandRunning = true;
                  gPageMouseLinks.zoom = [] (int, CPagePane&, juce::Rectangle<int>) {};
                  gToolState.m_tab = 2;
                  gToolState.m_cursorState = 7;
                  gToolState.m_chordInterval = 3;
                  PageTextEntry::gLyricVerse = 2;
                  gIncludeVerseNumber = true;
                  gPageMenuLinks.run = nullptr;
                  gPageMenuLinks.addTrack = [] (const TAddTrackRequest&) { return 0; };
              },
              [] {
                  // The cursor state and the chord interval start at -1, the tab and the lyric
                  // verse at 0. The last links are only asked to be set, but addTrack is called,
                  // and the test for null before it guards that call.
                  return gDragTask == nullptr && gMouseContext.m_track == 0 && ! gPageCommandRunning
                      && gPageMouseLinks.zoom == nullptr && gToolState.m_tab == 0 && gToolState.m_cursorState == -1
                      && gToolState.m_chordInterval == -1 && PageTextEntry::gLyricVerse == 0 && ! gIncludeVerseNumber
                      && gPageMenuLinks.run != nullptr && gPageMenuLinks.addTrack != nullptr
                      && gPageMenuLinks.addTrack (TAddTrackRequest {}) == -1
                      && gPageMouseLinks.contextMenu != nullptr && gPageMouseLinks.editLyric != nullptr;
              } },
            { "page view",
              [] {
                  // Each value differs from the empty start: a rectangle with an area, a page
                  // other than 0, one point in the list and some text. Clearing the list of points
                  // alone would leave the straight-line switch and the staff row behind.
                  gRubberRect = CRect { 1, 2, 3, 4 };
                  gRubberPage = 2;
                  gDataPoints.add ({ 1, 1 });
                  gDataStraight = true;
                  gDataStaffRow = 2;
                  gCrescendoText = "cresc.";
              },
              [] {
                  return gRubberRect == CRect {} && gRubberPage == 0 && gDataPoints.isEmpty() && ! gDataStraight
                      && gDataStaffRow == 0 && gCrescendoText.isEmpty();
              } },
            { "part scores",
              [] {
                  gPartLinks.extractPart = [] (CScore&, int) { return std::unique_ptr<CScore> {}; };
                  gPartLinks.refreshParts = [] {};
                  gExtractingPart = true;
                  gScoreFileLinks.readParts = nullptr;
                  gExtract.running = true;
                  gExtract.partIndex = 3;
                  gExtract.unisonCount = 2;
              },
              [] {
                  // The program's extraction and shown score are installed
                  // again; what the parts panel answers stays empty.
                  return gPartLinks.extractPart && gPartLinks.setCurrentScore && ! gPartLinks.refreshParts && ! gExtractingPart
                      && ! gExtract.running && gExtract.partIndex == -1 && gExtract.unisonCount == 0
                      && gScoreFileLinks.readParts && gScoreFileLinks.writeParts;
              } },
            { "printing",
              [] {
                  gPrintArtist.SetColour (juce::Colours::red);
                  gPrintLinks.getPageSize = nullptr;
                  TPrintDestination printer;
                  printer.name = "Test Printer";
                  // Replaces the machine's printers by one named entry that leads to a folder, so
                  // no real printer takes part. The check looks that name up again and must not
                  // find it.
                  CPrintDestinations::RedirectToFolder (juce::File::getCurrentWorkingDirectory(), { printer });
              },
              [] {
                  // Only receives what Find writes; its contents are not looked at. The answer of
                  // Find is what counts, together with a black colour and no device on the print
                  // artist.
                  TPrintDestination found;
                  return gPrintArtist.GetDeviceColour() == juce::Colours::black && gPrintArtist.GetDevice() == nullptr
                      && gPrintLinks.getPageSize && ! CPrintDestinations::Find ("Test Printer", found);
              } },
            { "open-score views", [] { gOpenScoreViews.noScoreShown = [] {}; },
              [] { return gOpenScoreViews.noScoreShown == nullptr; } },
            { "instrument list", [] { CopyInstrumentTable(); }, [] { return GetInstrumentCount() == 0; } },
            { "MusicXML import links",
              [] {
                  gMusicXmlLinks.updateProgress = CancelledProgressStandIn;
                  gMusicXmlLinks.attachScore = nullptr;
              },
              [] {
                  // The program's own entries are installed again.
                  return gMusicXmlLinks.updateProgress != CancelledProgressStandIn && gMusicXmlLinks.updateProgress != nullptr
                      && gMusicXmlLinks.attachScore == &AttachImportedScore;
              } },
            { "MIDI file import links and writer",
              [] {
                  // The entry covers import and export together: the dialog, the instrument
                  // look-up and the attachment on one side, the packing link of the export player
                  // on the other. The double-bar preference is turned off because it starts on.
                  gMidiImportLinks.runDialog = [] (TMidiImport&, const juce::String&) { return false; };
                  gMidiImportLinks.matchInstrument = NoMidiInstrumentStandIn;
                  gScoreOrder = true;
                  gMidiImportLinks.attachScore = nullptr;
                  gMidiExportPlayer.pack = nullptr;
                  gPlaybackMode = 1;
                  gPrefs.m_doubleBar = false;
              },
              [] {
                  return gMidiImportLinks.runDialog == RunImportDialog && gMidiImportLinks.matchInstrument != NoMidiInstrumentStandIn
                      && gMidiImportLinks.matchInstrument != nullptr && ! gScoreOrder
                      && gMidiImportLinks.attachScore == &AttachImportedScore
                      && gMidiExportPlayer.pack != nullptr && gPlaybackMode == 0 && gPrefs.m_doubleBar;
              } },
            { "import preferences",
              [] {
                  // A text and a nested font record are changed, so the reset has to reach inside
                  // the preferences. Size 0 is the start-up value of the tempo font, not a usable
                  // size put there by the test.
                  gPrefs.m_importInputFolder = "/somewhere";
                  gPrefs.m_fonts[PREF_FONT_TEMPO].m_size = 14;
              },
              [] { return gPrefs.m_importInputFolder.isEmpty() && gPrefs.m_fonts[PREF_FONT_TEMPO].m_size == 0; } },
            { "preferences record and store",
              [] {
                  gPrefs.m_themeIndex = 3;
                  // The index alone changes no colour; this call carries theme 3 into m_theme. The
                  // check compares the accent colour with that of a default-made TTheme, so
                  // putting back the index without the colours would be noticed.
                  gPrefs.SetThemeColours();
                  gVoiceColors[0] = 9;
                  gLanguage = 3;
                  AddRecentFile ("/scores/a.stvx");
                  gToolPanelLayout = std::make_unique<juce::XmlElement> ("ToolPanel");
              },
              [] {
                  return gPrefs.m_themeIndex == 0 && gPrefs.m_theme.accentC == TTheme {}.accentC && gVoiceColors[0] == 0
                         && gLanguage == 0 && gRecentFiles.isEmpty() && gToolPanelLayout == nullptr;
              } },
            { "palette keys and the preferences dialog's tab",
              [] {
                  // The key lists start empty and presets fill them. The check wants four lists
                  // empty again, so clearing only the list shown on the current tab would not
                  // pass.
                  SetKeyPreset (KEY_PRESET_DEFAULT, 0);
                  SetKeyPreset (KEY_PRESET_DEFAULT, 1);
                  gPrefsTab = 2;
                  gPaletteKeyLinks.doPaletteCommand = [] (int) {};
              },
              [] {
                  return gDynamicsKeys.isEmpty() && gExpressionKeys.isEmpty() && gArticulationKeys.isEmpty()
                         && gOrnamentKeys.isEmpty() && gPrefsTab == 0 && gPaletteKeyLinks.doPaletteCommand == nullptr;
              } },
            { "MIDI settings' instrument names", [] { gMidiDeviceNames = { "SC-88" }; },
              [] { return gMidiDeviceNames.isEmpty(); } },
            { "tool panel's links and the symbol pages' scroll",
              [] {
                  // Static for two reasons: the lambdas below can name it without capturing it,
                  // and its address stays valid for as long as the host links return it.
                  static CToolBox standIn;
                  gToolPanelShellLinks.describeCommand = [] (int) { return juce::String ("tip"); };
                  gToolPanelShellLinks.clickPanelButton = [] {};
                  gToolPanelShellLinks.commandKeyText = [] (int) { return juce::String (" (K)"); };
                  gToolBoxHost.findBox = [] (int) { return &standIn; };
                  gToolBoxHost.currentBox = [] { return &standIn; };
                  gPaletteNoteTools = reinterpret_cast<CNoteTools*> (&gScratchBar);
                  gSymbolScroll = -120;
              },
              [] {
                  // The host answers through the tool panel's page again,
                  // and there is none.
                  return ! gToolPanelShellLinks.describeCommand && ! gToolPanelShellLinks.clickPanelButton
                         && ! gToolPanelShellLinks.commandKeyText && gToolBoxHost.findBox && gToolBoxHost.findBox (0) == nullptr
                         && gToolBoxHost.currentBox && gToolBoxHost.currentBox() == nullptr && gSymbolScroll == 0
                         && gPaletteNoteTools == nullptr;
              } },
            { "clipboard block",
              [] {
                  const std::uint8_t bytes[] = { 1, 2, 3, 4 };
                  StoreClipboardBlock (bytes, 4);
              },
              [] { return gClipboard.m_pData == nullptr && gClipboard.m_size == 0 && gClipboard.m_tag == 0; } },
            { "stem height",
              [] { gStemHeight = 20; },
              [] { return gStemHeight == 14; } },
            { "flip in progress", [] { gFlipInProgress = 1; }, [] { return gFlipInProgress == 0; } },
            { "drum grace count", [] { gDrumGraceCount = 3; }, [] { return gDrumGraceCount == 0; } },
            { "nudge audition", [] { gNudgeAudition = true; }, [] { return ! gNudgeAudition; } },
            { "composer choices",
              [] {
                  gComposerTool = 2;
                  gComposerScale = 4;
                  gComposerAxis = -3;
              },
              [] { return gComposerTool == 0 && gComposerScale == 0 && gComposerAxis == 0; } },
            { "composer dialog link", [] { gComposerDialogLinks.runComposerDlg = [] { return 1; }; },
              [] { return gComposerDialogLinks.runComposerDlg == &RunComposerDialog; } },
            { "colour picker link", [] { gColorTaskLinks.runColorPicker = [] (int) { return 1; }; },
              [] { return gColorTaskLinks.runColorPicker == &RunSetColorPicker; } },
            { "drum voice link", [] { gTrackStaffLinks.changeDrumVoice = nullptr; },
              [] { return gTrackStaffLinks.changeDrumVoice != nullptr; } },
            { "paste options", [] { gPasteOptions[5] = 1; },
              [] { return std::all_of (std::begin (gPasteOptions), std::end (gPasteOptions), [] (auto b) { return b == 0; }); } },
            { "paste dialog link", [] { gRunPasteDialog = [] { return 1; }; },
              [] { return gRunPasteDialog == &RunPasteDialog; } },
            { "font dialog link", [] { gFontDialogLinks.runFontDialog = nullptr; },
              [] { return gFontDialogLinks.runFontDialog == &RunFontDlg; } },
            { "edited meter", [] { gEditMeter.m_topNum = 7; }, [] { return gEditMeter.m_topNum == 0; } },
            { "selection filters",
              [] {
                  // The two filters are separate records of the same shape, so a different field
                  // is changed in each. Both limits start at 0, the upper pitch limit included.
                  gNoteFilter.notes.velocityLow = 1;
                  gFindFilter.notes.pitchHigh = 127;
              },
              [] { return gNoteFilter.notes.velocityLow == 0 && gFindFilter.notes.pitchHigh == 0; } },
            { "step-entry panel and meter dialog links",
              [] {
                  gPanelItemLinks.runExpressionDialog = [] (juce::Component*, const juce::String&, TExpressionDef&) { return 1; };
                  gMeterDialogLinks.runHollywoodDialog = [] (CScore&, TMeterDisplay&) { return 1; };
                  gFindLinks.askYesNo = nullptr;
              },
              [] {
                  // These links compare directly with the address of the program's dialogs, unlike
                  // the std::function links above that need a target look-up. The question link
                  // has no named function to match and only has to be set.
                  return gPanelItemLinks.runExpressionDialog == &RunLibraryExpressionDlg
                         && gMeterDialogLinks.runHollywoodDialog == &RunTrackStateDlg && gFindLinks.askYesNo != nullptr;
              } },
            { "step settings",
              [] {
                  // The cell is set to 5 because it starts at 3; the reset must not take it to 0
                  // with the other tool fields.
                  gToolState.m_noteCell = 5;
                  gPrefs.m_leaveHilighted = true;
              },
              [] { return gToolState.m_noteCell == 3 && ! gPrefs.m_leaveHilighted; } },
            { "export audio settings",
              [] {
                  // The channel setting is dirtied with 0 since its start-up value is 1. The
                  // export folder and the remembered one are two globals, and both have to be
                  // emptied.
                  gExportMode = 2;
                  gExportChannels = 0;
                  gReplaceExisting = true;
                  gExportFolder = "/tmp/audio";
                  gExportFileName = "Song";
                  gAudioExportFolder = "/tmp/remembered";
              },
              [] {
                  return gExportMode == 0 && gExportChannels == 1 && ! gReplaceExisting && gExportFolder.isEmpty()
                         && gExportFileName.isEmpty() && gAudioExportFolder.isEmpty();
              } },
            { "synthesizer bank fall-back switch", [] { MSynVoicesWtbl::SetBankFallback (false); },
              [] { return MSynVoicesWtbl::GetBankFallback(); } },
            { "audio engine, device records, export flag and machine",
              [] {
                  gAudioSystem.midiOutputNames = [] { return juce::StringArray { "Fake Output 7" }; };
                  gAudioSystem.addDeviceTypes = [] (juce::AudioDeviceManager& manager)
                  {
                      manager.addAudioDeviceType (std::make_unique<CSilentAudioDeviceType>());
                  };
                  gAudioSystem.openMidiOutput = [] (int) { return std::make_unique<CMidiOutputPort> (nullptr); };
                  // The result is not stored, as the engine is reached through gAudioEngine. After
                  // the reset that pointer must be null, and other entries depend on it: the group
                  // bus count, for one, is 0 only without an engine.
                  new CAudioEngine();
                  gAudioEngineLinks.closeAllPluginWindows = [] {};
                  gMidiInputRecords.push_back ({ true, true, "Keys", {} });
                  gAudioExporting = true;
                  gExportMono = true;
                  gRenderType = 2;
              },
              [] {
                  // The last condition calls the real list of MIDI outputs. It asks only that the
                  // made-up name is missing, because the machine may have any outputs of its own
                  // or none.
                  return gAudioEngine == nullptr && gMidiInputRecords.empty() && gMidiOutputRecords.empty()
                         && ! gAudioExporting && ! gExportMono && gRenderType == 0 && gAudioEngineLinks.closeAllPluginWindows != nullptr
                         && gAudioEngineLinks.runAudioSetupDialog != nullptr
                         && ! gAudioSystem.midiOutputNames().contains ("Fake Output 7");
              } },
            { "films",
              [] {
                  // Another marker pointer: there is no view behind it, so it may be compared and
                  // cleared but not used.
                  static CVideoView* const stale = reinterpret_cast<CVideoView*> (&gScratchBar);
                  gVideoView = stale;
                  gMovieAudioSink = "fakesink";
                  gScoreFileLinks.openVideo = nullptr;
              },
              [] { return gVideoView == nullptr && gMovieAudioSink == "autoaudiosink" && gScoreFileLinks.openVideo != nullptr; } },
            { "tape deck state and links",
              [] {
                  // The range flags start false and the links start installed, so the flags are
                  // set while the handler and the drawing link are emptied. The replay link gets a
                  // function that answers true.
                  gRecordStartBar = 5;
                  gRangeFromSelection = true;
                  gPlayIgnoresSelection = true;
                  gTapeDeckLinks.isReplayOn = [] { return true; };
                  gTapeDeckHandler = nullptr;
                  gTrackBarDrawLinks.isBeingRecorded = nullptr;
              },
              [] {
                  return gRecordStartBar == 0 && ! gRangeFromSelection && ! gPlayIgnoresSelection && gTapeDeckLinks.isReplayOn != nullptr
                         && gTapeDeckLinks.isReplayOn() == false && gTapeDeckHandler != nullptr
                         && gTrackBarDrawLinks.isBeingRecorded == IsTrkBarBeingRecorded;
              } },
            { "pending transport input from MIDI",
              [] {
                  gPendingTransportCommand = 2;
                  // One call sets both the pending control and its value, here 30 and 90. The
                  // check asks for 0 in each, so a control cleared without its value would still
                  // count as pending state left behind.
                  PostPendingControl (30, 90);
                  gLX61Shift = true;
                  gLX61Mode = true;
              },
              [] {
                  return gPendingTransportCommand == 0 && gPendingControl == 0 && gPendingControlValue == 0
                         && ! gLX61Shift && ! gLX61Mode;
              } },
            { "metronome counters and source",
              [] {
                  // Three steps in turn: the source is made, the counters are set up, and one tick
                  // runs on them. The check wants the source gone and the counters at 0, so
                  // stopping the clicks alone would not do.
                  CreateMetronome();
                  SetMetronome (1920, 480, 700);
                  MetronomeTick();
              },
              [] {
                  return GetMetronomeSource() == nullptr && gMetronome.tickInBar == 0 && gMetronome.ticksPerBeat == 0
                         && gMetronome.clickTicksLeft == 0;
              } },
            { "MIDI hub input state",
              [] {
                  // Both gMidi and gMidiInQueue are used without a test for null, so the reset
                  // must leave a hub and a queue in place and not merely remove the old ones.
                  // Input starts enabled, hence the false here, and one queued note makes the
                  // count 1.
                  gMidi->EnableInput (false);
                  gMidi->m_inputDevice = 3;
                  gMidiInQueue->AddMessage (juce::MidiMessage::noteOn (1, 60, static_cast<juce::uint8> (90)));
              },
              [] { return gMidi->IsInputEnabled() && gMidi->m_inputDevice == 0 && gMidiInQueue->GetCount() == 0; } },
            // The chord page's drag pane, made by start-up.
            { "frame drag pane", [] { MakeDragFramePane(); }, [] { return gDragFramePane == nullptr; } },
            { "technique drag pane",
              [] {
                  MakeDragExprFrame();
                  // The frame and the record of the dragged technique are separate globals. Naming
                  // the record shows whether the reset clears it as well as removing the frame.
                  gExprDrag.SetName ("pizz");
              },
              [] { return gDragExprFrame == nullptr && gExprDrag.GetName().isEmpty(); } },
            // After the engine, whose start loads the definitions afresh.
            { "device table",
              [] {
                  // The count and the contents of the entries are changed separately. A reset that
                  // only set the count to 0 would leave two patches and a map name in entry 0, and
                  // the check looks there too.
                  gDeviceDefs.count = 1;
                  gDeviceDefs.entries[0].patches.resize (2);
                  gDeviceDefs.entries[0].mapName.Set ("Kept");
              },
              [] { return gDeviceDefs.count == 0 && gDeviceDefs.entries[0].patches.empty() && gDeviceDefs.entries[0].mapName.IsEmpty(); } },
            // The instrument picker's memory of its previous run.
            { "instrument picker",
              [] {
                  // The port starts at -1 and both switches start false. The check also asks that
                  // no picker is open, which this step does not bring about.
                  gLastPickerPort = 4;
                  gInsertBelowTrack = true;
                  gBrowseSelecting = true;
              },
              [] { return gLastPickerPort == -1 && ! gInsertBelowTrack && ! gBrowseSelecting && gPickInstrument == nullptr; } },
            // The playback edits' settings, random draw and dialogs.
            { "playback edit settings",
              [] {
                  gHumanizeAmounts.tempo = 0;
                  // A draw that returns 0 makes humanizing predictable for a test, so leaving it
                  // installed would quietly switch the random spread off everywhere else. The
                  // check wants RandomDeviation back.
                  gHumanizeDeviation = [] (int) { return 0; };
                  gModifyNoteSettings.amount[0][1] = 100;
                  gModifyNoteSettings.operation = 6;
                  gModifyCtrlSettings.scalePercent = 150;
                  gModifyCtrlSettings.reassign = true;
                  gPlaybackEditDialogLinks.runModifyDlg = [] (CModifyTask&) { return true; };
              },
              [] {
                  // Null as long as the lambda is stored, because its type is not int (*) (int).
                  // After the reset it points to the stored function pointer, which is then
                  // compared with RandomDeviation; the amounts must be 4 for tempo and 10 for
                  // start.
                  const auto* draw = gHumanizeDeviation.target<int (*) (int)>();
                  return gHumanizeAmounts.tempo == 4 && gHumanizeAmounts.start == 10 && draw != nullptr && *draw == RandomDeviation
                         && gModifyNoteSettings.amount[0][1] == 0 && gModifyNoteSettings.operation == 0
                         && gModifyCtrlSettings.scalePercent == 100 && ! gModifyCtrlSettings.reassign
                         && gPlaybackEditDialogLinks.runModifyDlg.target<bool (*) (CModifyTask&)>() != nullptr
                         && *gPlaybackEditDialogLinks.runModifyDlg.target<bool (*) (CModifyTask&)>() == RunModifyDlg;
              } },
            { "articulation page",
              [] {
                  // The same index is used for the table and for the current mark, and it must lie
                  // within gMarkPlayback. The table entry and the choice are checked separately,
                  // so both have to return to 0.
                  gMarkPlayback[37].m_durValue = 120;
                  gCurMarkIndex = 37;
              },
              [] { return gMarkPlayback[37].m_durValue == 0 && gCurMarkIndex == 0; } },
            { "start-up clock",
              [] {
                  // The clock is replaced by one that is switched on and then given two steps. The
                  // check wants it off and without steps, so switching it off while keeping what
                  // it measured would not pass.
                  gStartupClock = CStartupClock (true, 5.0);
                  gStartupClock.Begin ("fonts");
                  gStartupClock.Begin ("audio engine");
              },
              [] { return ! gStartupClock.IsOn() && gStartupClock.GetSteps().empty(); } },
        };
    }
}

// Every global the test dirties holds its start-up value after one reset,
// and already did after the first.
TEST (ProgramGlobals, OneResetRestoresEveryGlobal)
{
    // Makes the test independent of what earlier tests in the same process left behind, and gives
    // Globals the unaltered routes it takes as its baseline.
    ResetProgramGlobals();
    // The entries hold a reference to this score, and the dirty steps store its address in gScore,
    // gMainScore and gChainScore. It must therefore live until the last check; the second reset
    // has cleared those pointers by the time it is destroyed.
    CScore score;
    // The score links entry expects two bars and compares the one at index 1, so both insertions
    // are needed.
    score.InsertBar (0);
    score.InsertBar (0);
    const std::vector<TGlobal> globals = Globals (score);
    // Shows that each check can hold at all and that a single reset is enough to reach the
    // start-up state. EXPECT is used, not ASSERT, so one failing entry does not hide those after
    // it.
    for (const TGlobal& global : globals)
        EXPECT_TRUE (global.atStart()) << global.name << " before";

    // Everything is dirtied before anything is restored, so the reset has to cope with all the
    // damage at once: open windows, a live engine and marker pointers together. Taking the entries
    // one by one would not show whether restoring one upsets another.
    for (const TGlobal& global : globals)
        global.dirty();
    // Guards the test itself. A check that answered true in any state would pass the other two
    // loops without proving anything; here it must answer false.
    for (const TGlobal& global : globals)
        EXPECT_FALSE (global.atStart()) << global.name << " was not dirtied";

    ResetProgramGlobals();
    for (const TGlobal& global : globals)
        EXPECT_TRUE (global.atStart()) << global.name << " after";
}

// Making and destroying scores touches no program-wide state except what the
// current score owns: a score that is not the open one leaves the open
// score's font map, engraving and links alone; the open one, destroyed,
// stops being current and takes the font map with it.
TEST (ProgramGlobals, ScoresTouchOnlyTheirOwnGlobals)
{
    ResetProgramGlobals();
    const auto open = std::make_unique<CScore>();
    // Making a score does not make it current, so the test sets both pointers itself. The main and
    // the current score are the same here and are separated further down.
    gScore = open.get();
    gMainScore = open.get();
    // Three recognisable values stand for the open score's state: the address of the scratch map,
    // a system space of 1234 and a hook that does nothing. Whatever overwrites one of them shows
    // up as a difference.
    gFontMap = gScratchFontMap;
    gEngraver.systemSpace = 1234;
    gSystemChainHook = [] (CLine*) {};
    // Kept in a variable because the lambda has no name to compare with later. Both later
    // comparisons ask for this same function.
    const TSystemChainHook testHook = gSystemChainHook;
    {
        // The braces end this score's life before the checks that follow, so those inside cover
        // its construction and those after cover its destruction.
        CScore preview;
        EXPECT_EQ (gEngraver.systemSpace, 1234) << "a new score leaves the open one's engraving";
        EXPECT_EQ (gSystemChainHook, testHook) << "a new score installs no links";
    }
    // Compares the address of the storage and not the contents, so a cleared map and a copy of it
    // would both be noticed.
    EXPECT_EQ (gFontMap.data(), gScratchFontMap.data()) << "destroying another score keeps the font map";
    EXPECT_EQ (gScore, open.get());
    EXPECT_EQ (gSystemChainHook, testHook) << "destroying a score removes no links";

    // Each score counts its own turns in the track colours: a preview made
    // meanwhile neither restarts nor advances the open score's turn.
    const auto colourOfNewTrack = [] (CScore* score, int number) {
        // The track exists only long enough to be given its colour, which is returned by value.
        // Initialize takes the next turn from the score it is handed, so calling this lambda is
        // itself what advances that score's count.
        CTrack track;
        track.Initialize (score, number);
        return track.m_color;
    };
    EXPECT_EQ (colourOfNewTrack (open.get(), 0), gTrackColors[0]);
    EXPECT_EQ (colourOfNewTrack (open.get(), 1), gTrackColors[1]);
    {
        CScore preview;
        // With one count for all scores the preview would get the third colour here, since the
        // open score has already taken two. It must get the first, from a count of its own.
        EXPECT_EQ (colourOfNewTrack (&preview, 0), gTrackColors[0]);
    }
    // If making the preview had restarted the count, its track would have used the first turn and
    // this one would get the second colour. The open score goes on with its third.
    EXPECT_EQ (colourOfNewTrack (open.get(), 2), gTrackColors[2]);

    // Now the current and the main score differ: gScore moves to the new one while gMainScore
    // still names the open one. That shows which of the two decides what happens when a score is
    // destroyed.
    auto current = std::make_unique<CScore>();
    gScore = current.get();
    // The scratch map was set while the other score was current, yet it goes now. The map belongs
    // to whichever score gScore names at the moment of destruction.
    current.reset();
    EXPECT_TRUE (gFontMap.empty());
    EXPECT_EQ (gScore, nullptr);
    EXPECT_EQ (gMainScore, open.get()) << "the main score is another";
    ResetProgramGlobals();
}

// Activating the open score makes its chord settings the program's,
// refreshes the panels and shows the cursor where the score has it;
// activating another score takes its settings but leaves the open score's
// cursor alone, and while a new score is being built only the chord panel
// is refreshed.
TEST (ProgramGlobals, ActivationTakesChordSettingsAndShowsTheCursor)
{
    ResetProgramGlobals();
    CScore open;
    ScoreFixture::BuildLaidOut (open, 3, 4, 2, 2);
    // Being gScore is what sets this score apart from the second one below, whose activation must
    // not move the cursor.
    gScore = gMainScore = &open;
    // Three settings are given values unlike the start-up ones, while bassBelow stays false. The
    // second score does the opposite, so the two activations leave clearly different mirrors.
    open.m_settings.replaceOmit = true;
    open.m_settings.largeChords = true;
    open.m_settings.belowStyle = 2;
    // The first argument is the one to watch: the track panels must be told 2 when the score is
    // activated.
    open.SetCurPosition (2, 0, 3, -1);
    // Static, so that the lambda can write it without a capture. A static initialiser would run
    // once per process, so the value is assigned separately and holds even if the test is
    // repeated. The start value -1 means that no call has come in.
    static int shownTrack;
    shownTrack = -1;
    gCurrentScoreViews.refreshTrackPanels = [] (int track) { shownTrack = track; };
    static int chordPanels;
    static int scorePanels;
    static bool building;
    chordPanels = scorePanels = 0;
    building = false;
    gScoreAccessLinks.refreshChordPanel = [] { ++chordPanels; };
    gScoreAccessLinks.refreshScorePanels = [] { ++scorePanels; };
    // Read at the moment of activation, so changing the variable later switches the answer without
    // installing another link.
    gScoreAccessLinks.buildingNewScore = [] { return building; };

    open.Activate();
    EXPECT_EQ (chordPanels, 1);
    EXPECT_EQ (scorePanels, 1);
    // The mirrors are compared with what was set on the score, true, true and 2, and with the
    // untouched bassBelow. This shows that the settings were copied over from the score and not
    // left at their defaults.
    EXPECT_TRUE (gChordMirrors.replaceOmit);
    EXPECT_TRUE (gChordMirrors.largeChords);
    EXPECT_FALSE (gChordMirrors.bassBelow);
    EXPECT_EQ (gChordMirrors.belowStyle, 2);
    EXPECT_EQ (shownTrack, 2);

    // Laid out like the first score but never made gScore or gMainScore, so it plays the part of a
    // score that is activated while another is open.
    CScore other;
    ScoreFixture::BuildLaidOut (other, 1, 2, 2, 1);
    other.m_settings.bassBelow = true;
    // Back to the "no call" value, since the 2 from the first activation would otherwise hide
    // whether the second one reported anything.
    shownTrack = -1;
    building = true;
    other.Activate();
    // The counters run on from the first activation: the chord panel goes from 1 to 2, while the
    // other panels stay at 1 because building is now true.
    EXPECT_EQ (chordPanels, 2);
    EXPECT_EQ (scorePanels, 1) << "a new score being built refreshes its panels when done";
    EXPECT_TRUE (gChordMirrors.bassBelow);
    // The first score had this setting on and the second has it off. False here means the settings
    // are replaced as a whole and not added to those already active.
    EXPECT_FALSE (gChordMirrors.replaceOmit);
    EXPECT_EQ (shownTrack, -1);
    // Both scores are still alive here, so gScore and gMainScore are cleared before what they name
    // is destroyed. The links that write to this test's variables go at the same time, so later
    // tests do not count into them.
    ResetProgramGlobals();
}
