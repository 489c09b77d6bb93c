// The census of the program's link entries: every std::function and
// function-pointer entry of a link table (a struct whose global a header
// under src/ declares extern), and every standalone std::function or
// function-pointer global, one line each. LinkCensusTest fails on an entry
// of src/ that this list does not name and on a name that src/ no longer
// declares; a new table or entry is added here by hand.

#include "support/LinkCensus.h"

#include "app/CMainView.h"
#include "app/CTransport.h"
#include "app/PageContextMenu.h"
#include "app/PageDrops.h"
#include "app/PageEditing.h"
#include "app/PageMouseState.h"
#include "app/RoutingSeams.h"
#include "app/TransportRemote.h"
#include "audio/CAudioEngine.h"
#include "audio/CMidiFileWriter.h"
#include "audio/EffectEditorLinks.h"
#include "audio/PlaybackLinks.h"
#include "audio/PluginMenus.h"
#include "audio/TapeDeckSeams.h"
#include "commands/CTapeDeck.h"
#include "commands/CTrackPresets.h"
#include "commands/CommandLinks.h"
#include "commands/CommandState.h"
#include "commands/CurrentScore.h"
#include "commands/DocumentLinks.h"
#include "commands/DocumentSeams.h"
#include "commands/FindCommands.h"
#include "commands/MeterDialogLinks.h"
#include "commands/OpenScores.h"
#include "commands/PanelItemCommands.h"
#include "commands/ScoreAccessors.h"
#include "commands/TrackMixerLinks.h"
#include "devices/DeviceLookups.h"
#include "devices/DeviceMenus.h"
#include "devices/DevicePortLinks.h"
#include "files/ScoreFileLinks.h"
#include "interchange/CMusicXmlImport.h"
#include "interchange/MidiFileImport.h"
#include "items/ItemLinks.h"
#include "model/items/AlertLinks.h"
#include "model/items/CBarItemPlacement.h"
#include "model/items/CTrack.h"
#include "model/items/CTrackNames.h"
#include "model/items/CTrkBar.h"
#include "model/items/CTrkBarDrawing.h"
#include "model/items/CurrentChain.h"
#include "model/items/DragTaskLinks.h"
#include "model/items/NoteCodeLinks.h"
#include "model/items/RepaintLinks.h"
#include "model/items/TrackOutputLinks.h"
#include "model/score/BarEditLinks.h"
#include "model/score/LinearLayout.h"
#include "model/score/CBarTimeLine.h"
#include "model/score/CLineDrawing.h"
#include "model/score/CPageDrawing.h"
#include "model/score/CScoreFonts.h"
#include "model/score/CScoreHitTest.h"
#include "model/score/CScoreNavigation.h"
#include "model/score/CScoreTask.h"
#include "model/score/CScoreTiming.h"
#include "model/score/ChannelLinks.h"
#include "model/score/DocumentEditLinks.h"
#include "model/score/PartLinks.h"
#include "model/score/ScoreLinks.h"
#include "model/score/SelectionLinks.h"
#include "notation/CTrkBarKeys.h"
#include "notation/CTrkBarLayout.h"
#include "notation/CTrkBarServices.h"
#include "notation/EditActionLinks.h"
#include "notation/NoteLinks.h"
#include "notation/TNotationSettings.h"
#include "notation/TToolState.h"
#include "notation/TTupletInfo.h"
#include "platform/AudioSystem.h"
#include "prefs/PreferencesStore.h"
#include "prefs/StyleFiles.h"
#include "prefs/TTheme.h"
#include "render/CPrArtist.h"
#include "render/ChooseFont.h"
#include "tasks/core/CDragTask.h"
#include "tasks/core/CPageTextDrag.h"
#include "tasks/core/CSelect.h"
#include "tasks/core/ToolLinks.h"
#include "tasks/edit/LayoutDialogLinks.h"
#include "tasks/edit/CAddTupletTask.h"
#include "tasks/edit/CColorTask.h"
#include "tasks/edit/CDragBusTask.h"
#include "tasks/edit/CDragNoteTask.h"
#include "tasks/edit/CStemTask.h"
#include "tasks/edit/CTransposeTask.h"
#include "tasks/edit/ComposerTools.h"
#include "tasks/edit/NoteItemDialogLinks.h"
#include "tasks/edit/PageItemDialogLinks.h"
#include "tasks/edit/PlaybackEditDialogLinks.h"
#include "tasks/edit/CHumanizeTask.h"
#include "tasks/edit/PasteOptions.h"
#include "tasks/edit/TrackEditLinks.h"
#include "tasks/edit/TrackDialogLinks.h"
#include "ui/controls/CCloseBox.h"
#include "ui/controls/CColorListener.h"
#include "ui/controls/CDialog.h"
#include "ui/controls/CTextInputBox.h"
#include "ui/dialogs/CPrefDlg.h"
#include "ui/dialogs/PaletteKeyInsertion.h"
#include "ui/graphic/GraphicEditorLinks.h"
#include "ui/palettes/CChordPanel.h"
#include "ui/palettes/CToolBox.h"
#include "ui/palettes/CToolPanel.h"
#include "ui/panels/CBrowserView.h"
#include "ui/panels/CInfoPanel.h"
#include "ui/panels/CScorePanel.h"
#include "ui/palettes/ToolMenus.h"
#include "ui/panels/CPluginWindow.h"

namespace
{
    // Whether an entry holds an answer: a std::function that is set, a
    // function pointer that is not null.
    template <typename TLinkEntry>
    bool LinkHoldsAnswer (const TLinkEntry& entry)
    {
        // The cast is needed because the conversion of std::function to bool is explicit, and a
        // plain return would not compile for it; a function pointer goes through the same cast,
        // null giving false. The entry is taken by reference, so the link itself is examined
        // rather than a copy of its callable. It is only tested, never called, so asking has none
        // of the effects that running the link would have.
        return static_cast<bool> (entry);
    }
}

// One line of the census: a table's member, or a standalone global.
#define LINK(table, member) \
    TLinkCensusEntry { #table "." #member, [] { return LinkHoldsAnswer (table.member); } }
// The argument is used twice: as text for the name and as code inside the lambda, so the two
// cannot drift apart. LINK_GLOBAL (gPageClock) gives the name "gPageClock" and a function that
// tests gPageClock. The lambda captures nothing, which works because the links are globals, and it
// reads the global each time it is called. The result therefore tells whether the link is set at
// that moment, not whether it was set when the list was built.
#define LINK_GLOBAL(global) \
    TLinkCensusEntry { #global, [] { return LinkHoldsAnswer (global); } }
// The same as LINK with a third value, a short text that says what answers for this entry, such as
// "the system clock in seconds" for gDocumentLinks.now. The name joins three literals into one,
// here "gDocumentLinks.now". The text has no part in the test of the entry, and the compiler
// cannot compare it with the code it describes, so it has to be changed by hand together with that
// code. A comma inside the quotes does not split the macro's arguments, so a text may name several
// functions.
#define LINK_OWN(table, member, answer) \
    TLinkCensusEntry { #table "." #member, [] { return LinkHoldsAnswer (table.member); }, answer }
// The standalone form with an answer text: gHandleScoreKey and gDeviceMenuChooser use it. As with
// LINK_OWN, the text only accompanies the entry; whether the link is set is still read from the
// global itself.
#define LINK_GLOBAL_OWN(global, answer) \
    TLinkCensusEntry { #global, [] { return LinkHoldsAnswer (global); }, answer }

namespace
{
    // Every line is compiled against the real declaration, so removing or renaming a listed member
    // stops the build here until its line follows, and a new table also needs its header included
    // above. The reverse is silent: a member added to a table compiles without a line here. The
    // table's name is part of each entry because member names repeat, as repaintMainView does in
    // gTransportLinks, gRoutes and gDocumentLinks. Some tables are listed in more than one run,
    // gLayoutDialogLinks and gPlaybackEditDialogLinks among them, so search for the whole name
    // before adding a line.
    const TLinkCensusEntry gLinkCensus[] = {
        LINK_GLOBAL_OWN (gHandleScoreKey, "the main view's own edit keys (HandleEditKey)"),
        LINK_GLOBAL (gHandleToolPanelKey),
        LINK_GLOBAL (gHandleGraphicEditorKey),

        LINK (gTransportLinks, panelButton),
        LINK (gTransportLinks, repaintMainView),
        LINK (gTransportLinks, selectPartsRow),
        LINK (gTransportLinks, stepGraphicZoom),
        LINK (gTransportLinks, repaintGraphicViews),
        LINK (gTransportLinks, scrollGraphicViewsToBar),
        LINK (gTransportLinks, cpuLoad),

        LINK (gPageMenuLinks, run),
        LINK (gPageMenuLinks, itemMenu),
        LINK (gPageMenuLinks, chooseDynamic),
        LINK (gPageMenuLinks, editGroupName),
        LINK (gPageMenuLinks, deleteGroupName),
        LINK (gPageMenuLinks, addTrack),
        LINK (gPageMenuLinks, chooseDevice),
        LINK (gPageMenuLinks, showPluginWindow),
        LINK (gPageMenuLinks, showInspector),
        LINK (gPageMenuLinks, controllers),
        LINK (gPageMenuLinks, keySwitches),
        LINK (gPageMenuLinks, editText),
        LINK (gPageMenuLinks, insertExpression),
        LINK (gPageMenuLinks, refreshPanels),

        LINK (gPageDropLinks, importMidi),
        LINK (gPageDropLinks, openScore),
        LINK (gPageDropLinks, countOpenScores),
        LINK (gPageDropLinks, libraryInstrument),
        LINK (gPageDropLinks, libraryPreset),
        LINK (gPageDropLinks, draggedExpression),
        LINK (gPageDropLinks, selectedFile),
        LINK (gPageDropLinks, applyPreset),
        LINK (gPageDropLinks, insertTrack),
        LINK (gPageDropLinks, changeTrackDevice),
        LINK (gPageDropLinks, deviceName),
        LINK (gPageDropLinks, repaintViews),

        LINK (gPageEditLinks, editTitleBlock),
        LINK (gPageEditLinks, editHeader),
        LINK (gPageEditLinks, editText),
        LINK (gPageEditLinks, editExpression),
        LINK (gPageEditLinks, runExpressionMenu),
        LINK (gPageEditLinks, openInspector),
        LINK (gPageEditLinks, selectLyricsToolBox),
        LINK (gPageEditLinks, divisiText),
        LINK (gPageEditLinks, isDivisiName),
        LINK (gPageEditLinks, parseChord),
        LINK (gPageEditLinks, loadChordPanel),
        LINK (gPageEditLinks, showLyric),
        LINK (gPageEditLinks, expressionDefaults),

        LINK (gPageMouseLinks, contextMenu),
        LINK (gPageMouseLinks, doubleClickEdit),
        LINK (gPageMouseLinks, zoom),
        LINK (gPageMouseLinks, scroll),
        LINK (gPageMouseLinks, editChord),
        LINK (gPageMouseLinks, editLyric),
        LINK (gPageMouseLinks, editText),
        LINK (gPageMouseLinks, insertExpression),
        LINK (gPageMouseLinks, savePageImage),
        LINK (gPageMouseLinks, chooseSymbol),
        LINK (gPageMouseLinks, selectTextType),
        LINK (gPageMouseLinks, selectDrumInstrument),
        LINK (gPageMouseLinks, chordFramesEdited),
        LINK (gPageMouseLinks, showItemData),

        LINK (gRoutes, doEditCommand),
        LINK (gRoutes, doScoreCommand),
        LINK (gRoutes, doTracksCommand),
        LINK (gRoutes, doMeasuresCommand),
        LINK (gRoutes, doNotesCommand),
        LINK (gRoutes, doCommand),
        LINK (gRoutes, doNavigationCommand),
        LINK (gRoutes, doFileCommand),
        LINK (gRoutes, switchToScore),
        LINK (gRoutes, moveCursor),
        LINK (gRoutes, exportAudio),
        LINK (gRoutes, findNextError),
        LINK (gRoutes, closeActiveTextEditor),
        LINK (gRoutes, doPaletteCommand),
        LINK (gRoutes, toolPanelCommand),
        LINK (gRoutes, showToolPanelTab),
        LINK (gRoutes, toggleStepInput),
        LINK (gRoutes, toggleAddArticulation),
        LINK (gRoutes, storeToolPanelLayout),
        LINK (gRoutes, doViewCommand),
        LINK (gRoutes, doTransportCommand),
        LINK (gRoutes, togglePanel),
        LINK (gRoutes, setTool),
        LINK (gRoutes, repaintScoreView),
        LINK (gRoutes, repaintMainView),
        LINK (gRoutes, layoutMainView),
        LINK (gRoutes, refreshVideoFrame),
        LINK (gRoutes, showAudioSetup),
        LINK (gRoutes, showMidiSettings),
        LINK (gRoutes, showPluginManager),
        LINK (gRoutes, sendAllNotesOff),
        LINK (gRoutes, sendLocalControl),
        LINK (gRoutes, showKeyBindings),
        LINK (gRoutes, showPreferences),
        LINK (gRoutes, openFile),
        LINK (gRoutes, probeUrl),
        LINK (gRoutes, launchUrl),

        LINK (gRemoteMixerLinks, getPage),
        LINK (gRemoteMixerLinks, scrollStrips),
        LINK (gRemoteMixerLinks, getVolume),
        LINK (gRemoteMixerLinks, setVolume),
        LINK (gRemoteMixerLinks, getPan),
        LINK (gRemoteMixerLinks, setPan),
        LINK (gRemoteMixerLinks, getMasterGain),
        LINK (gRemoteMixerLinks, setMasterGain),
        LINK (gRemoteMixerLinks, mixerShown),
        LINK (gRemoteMixerLinks, showMixer),
        LINK (gRemoteMixerLinks, refreshTrackDeviceName),

        LINK (gGraphicEditorLinks, setLinearViewsZoom),
        LINK (gGraphicEditorLinks, followTrackView),
        LINK (gGraphicEditorLinks, scrollScoreView),
        LINK (gGraphicEditorLinks, scoreViewWidth),
        LINK (gGraphicEditorLinks, mixerShown),
        LINK (gGraphicEditorLinks, setTool),
        LINK (gGraphicEditorLinks, laneGesture),

        LINK (gAudioEngineLinks, runAudioSetupDialog),
        LINK (gAudioEngineLinks, runMidiSettingsDialog),
        LINK (gAudioEngineLinks, runPluginManager),
        LINK (gAudioEngineLinks, loadDeviceDefinitions),
        LINK (gAudioEngineLinks, showProblem),
        LINK (gAudioEngineLinks, closeAllPluginWindows),
        LINK (gAudioEngineLinks, closeNodeWindows),
        LINK (gAudioEngineLinks, showPluginWindow),
        LINK (gAudioEngineLinks, stepProgress),

        LINK (gMidiExportPlayer, start),
        LINK (gMidiExportPlayer, atEnd),
        LINK (gMidiExportPlayer, pack),
        LINK (gMidiExportPlayer, playDueEvents),
        LINK (gMidiExportPlayer, silence),

        LINK (gEffectEditorLinks, makeEQEditor),
        LINK (gEffectEditorLinks, makeReverbEditor),

        LINK (gPlaybackLinks, exportRunning),
        LINK (gPlaybackLinks, stopAudioExport),
        LINK (gPlaybackLinks, setMidiMeterLevel),
        LINK (gPlaybackLinks, showInputOnKeyboard),

        LINK (gPluginMenuLinks, listTrackNodes),
        LINK_OWN (gPluginMenuLinks, showMenu, "the framework's pop-up menu at the target, the point or the mouse"),

        LINK_GLOBAL (gTapeDeckHandler),

        LINK (gTapeDeckLinks, isReplayOn),
        LINK (gTapeDeckLinks, showRecordLit),
        LINK (gTapeDeckLinks, refreshTransport),

        LINK (gPresetLinks, getDeviceName),
        LINK (gPresetLinks, getLibraryName),
        LINK (gPresetLinks, getPluginState),
        LINK (gPresetLinks, findPortByName),
        LINK (gPresetLinks, findDeviceIndexByName),
        LINK (gPresetLinks, setupPlayer),
        LINK (gPresetLinks, setPluginState),
        LINK (gPresetLinks, refreshUserPresets),
        LINK_OWN (gPresetLinks, chooseSaveFile, "the document links' file chooser"),
        LINK_OWN (gPresetLinks, showMenu, "the framework's pop-up menu"),

        LINK (gCommandLinks, fileCommand),
        LINK (gCommandLinks, transportCommand),
        LINK (gCommandLinks, refreshTrackViews),
        LINK (gCommandLinks, showQuickSymbols),
        LINK (gCommandLinks, editChordFrame),
        LINK (gCommandLinks, trackScreenCentre),
        LINK (gCommandLinks, scrollViewPort),
        LINK (gCommandLinks, viewPortEnd),
        LINK (gCommandLinks, pagePaneOrigin),
        LINK (gCommandLinks, setMainViewTimer),
        LINK (gCommandLinks, setHitPart),
        LINK (gCommandLinks, getHitPart),
        LINK (gCommandLinks, chooseInstrument),
        LINK (gCommandLinks, askYesNoWithArrow),
        LINK (gCommandLinks, runExportAudio),
        LINK (gCommandLinks, runComposerTools),
        LINK (gCommandLinks, choosePictureFile),
        LINK (gCommandLinks, insertGraphic),
        LINK (gCommandLinks, pictureFolder),
        LINK (gCommandLinks, storePictureFolder),
        LINK (gCommandLinks, findPatchByName),
        LINK (gCommandLinks, insertTrack),
        LINK (gCommandLinks, deleteTrack),
        LINK (gCommandLinks, setTrackSolo),
        LINK (gCommandLinks, setTrackMute),
        LINK (gCommandLinks, showTrackPlayState),
        LINK (gCommandLinks, updateTrackView),
        LINK (gCommandLinks, updateMixerTools),
        LINK (gCommandLinks, showTrackController),
        LINK (gCommandLinks, routeTrackSound),
        LINK (gCommandLinks, layoutMixer),
        LINK (gCommandLinks, rebuildPartsPanel),
        LINK (gCommandLinks, repaintTrackInfo),
        LINK (gCommandLinks, repaintTrackNames),
        LINK (gCommandLinks, selectByKind),
        LINK (gCommandLinks, findItem),
        LINK (gCommandLinks, copySelectionToClipboard),
        LINK (gCommandLinks, loadScoreStyle),
        LINK (gCommandLinks, saveScoreStyle),
        LINK (gCommandLinks, extendSlur),
        LINK (gCommandLinks, pagePaneBounds),
        LINK (gCommandLinks, repaintPagePane),
        LINK (gCommandLinks, countPagePanes),

        LINK_GLOBAL (gMillisecondCounter),

        LINK (gCurrentScoreViews, refreshTrackPanels),
        LINK (gCurrentScoreViews, showPosition),
        LINK (gCurrentScoreViews, refreshMixer),
        LINK (gCurrentScoreViews, updateBarSlider),
        LINK (gCurrentScoreViews, repaintScoreView),
        LINK (gCurrentScoreViews, setViewZoom),
        LINK (gCurrentScoreViews, setPartZoom),
        LINK (gCurrentScoreViews, repaintTrackView),
        LINK (gCurrentScoreViews, repaintGraphicEditor),
        LINK (gCurrentScoreViews, scrollScoreView),
        LINK (gCurrentScoreViews, scrollTrackView),
        LINK (gCurrentScoreViews, scrollGraphicEditor),
        LINK (gCurrentScoreViews, repaintPaneUnderMouse),
        LINK (gCurrentScoreViews, showTrackDeviceWindow),
        LINK (gCurrentScoreViews, getPlayingTempo),

        LINK (gDocumentLinks, chooseFile),
        LINK (gDocumentLinks, askYesNoCancel),
        LINK (gDocumentLinks, askYesCancel),
        LINK (gDocumentLinks, showOpenError),
        LINK (gDocumentLinks, runNewScoreDialog),
        LINK (gDocumentLinks, runScoreStyleDialog),
        LINK (gDocumentLinks, hasScoreView),
        LINK (gDocumentLinks, runExtractDialog),
        LINK (gDocumentLinks, loadImage),
        LINK (gDocumentLinks, savePageImage),
        LINK (gDocumentLinks, stopMainTimer),
        LINK (gDocumentLinks, startMainTimer),
        LINK (gDocumentLinks, setWindowTitle),
        LINK (gDocumentLinks, refreshMainView),
        LINK (gDocumentLinks, repaintMainView),
        LINK (gDocumentLinks, getTool),
        LINK (gDocumentLinks, setTool),
        LINK (gDocumentLinks, showPanelAfterNew),
        LINK (gDocumentLinks, resetProgress),
        LINK (gDocumentLinks, showPreviewPane),
        LINK (gDocumentLinks, dispatchMessages),
        LINK (gDocumentLinks, refreshEngraverPanel),
        LINK (gDocumentLinks, selectPartRow),
        LINK (gDocumentLinks, refreshLibraryDevice),
        LINK_OWN (gDocumentLinks, readScoreFile, "LoadScoreFile reads the file"),
        LINK (gDocumentLinks, exportMidi),
        LINK (gDocumentLinks, exportMusicXml),
        LINK (gDocumentLinks, printScore),
        LINK (gDocumentLinks, setMixerStrip),
        LINK (gDocumentLinks, getPlayPosition),
        LINK (gDocumentLinks, tapeDeckCommand),
        LINK (gDocumentLinks, updatePlayButtons),
        LINK (gDocumentLinks, showHiddenPanels),
        LINK (gDocumentLinks, showPlayPosition),
        LINK (gDocumentLinks, setBarSliderValue),
        LINK (gDocumentLinks, placePlayLine),
        LINK (gDocumentLinks, getViewArea),
        LINK (gDocumentLinks, getContentWidth),
        LINK (gDocumentLinks, setViewX),
        LINK (gDocumentLinks, updateHover),
        LINK (gDocumentLinks, wait),
        LINK_OWN (gDocumentLinks, now, "the system clock in seconds"),

        LINK_GLOBAL (gSelectionSummary),
        LINK_GLOBAL (gPartsSummary),

        LINK (gFindLinks, runNoteFilterDialog),
        LINK (gFindLinks, runFindDialog),
        LINK (gFindLinks, askYesNo),
        LINK (gFindLinks, showDataLanes),

        LINK (gMeterDialogLinks, runMeterDialog),
        LINK (gMeterDialogLinks, runHollywoodDialog),

        LINK (gOpenScoreViews, scoreShown),
        LINK (gOpenScoreViews, noScoreShown),
        LINK (gOpenScoreViews, previewShown),

        LINK (gPanelItemLinks, runExpressionDialog),

        LINK (gScoreAccessLinks, pageToScreen),
        LINK (gScoreAccessLinks, setTool),
        LINK (gScoreAccessLinks, showPanel),
        LINK (gScoreAccessLinks, activateToolBox),
        LINK (gScoreAccessLinks, refreshChordPanel),
        LINK (gScoreAccessLinks, refreshScorePanels),
        LINK (gScoreAccessLinks, buildingNewScore),

        LINK (gTrackTaskLinks, makeDeleteTrackTask),
        LINK (gTrackTaskLinks, makeInsertTrackTask),
        LINK (gTrackTaskLinks, makeChangeTrackDeviceTask),
        LINK (gTrackTaskLinks, applyDeviceChoice),
        LINK (gTrackTaskLinks, makeRemapSoundsTask),
        LINK (gTrackTaskLinks, rememberInstance),
        LINK (gTrackTaskLinks, setupPlayer),
        LINK (gTrackTaskLinks, loadPatch),

        LINK (gMixerLinks, sendController),
        LINK (gMixerLinks, sendProgram),
        LINK (gMixerLinks, setThruChannel),
        LINK (gMixerLinks, updateMixerControl),
        LINK (gMixerLinks, trackBusNode),
        LINK (gMixerLinks, removeMasterSource),
        LINK (gMixerLinks, connectToMaster),
        LINK (gMixerLinks, removeGroupSource),
        LINK (gMixerLinks, addGroupSource),
        LINK (gMixerLinks, showTrackBus),
        LINK (gMixerLinks, connectTrackBus),
        LINK (gMixerLinks, setEffectBypass),
        LINK (gMixerLinks, instrumentOutputs),
        LINK (gMixerLinks, instrumentMidiInputs),
        LINK (gMixerLinks, midiInputName),
        LINK (gMixerLinks, setOutputPair),
        LINK (gMixerLinks, groupBusCount),
        LINK (gMixerLinks, groupBusName),
        LINK (gMixerLinks, groupSoloed),
        LINK (gMixerLinks, groupMuted),
        LINK (gMixerLinks, showGroupButtons),
        LINK (gMixerLinks, markImplicitMute),
        LINK (gMixerLinks, groupLock),
        LINK (gMixerLinks, setGroupProcessorMute),
        LINK (gMixerLinks, connectGroup),

        LINK_OWN (gDeviceLookups, getProgramPatch, "the device table (GetBankInfo)"),
        LINK_OWN (gDeviceLookups, getPatchName, "the device table (GetProgramName)"),
        LINK_OWN (gDeviceLookups, countBankPatches, "the device table (CountBankPrograms)"),
        LINK_OWN (gDeviceLookups, getDeviceKeySwitches, "the device table's key switches"),
        LINK_OWN (gDeviceLookups, getPatchArticulations, "the device table's key switches"),
        LINK_OWN (gDeviceLookups, getDeviceControllers, "the device table (GetDeviceControllers, GetVolumeController)"),

        LINK_GLOBAL_OWN (gDeviceMenuChooser, "the framework's pop-up menu at the mouse"),

        LINK (gDevicePortLinks, getMidiOutputName),
        LINK (gDevicePortLinks, getInstrumentPluginName),
        LINK (gDevicePortLinks, getAudioNodeName),
        LINK (gDevicePortLinks, getEffectPluginNames),
        LINK (gDevicePortLinks, applyPluginPresetFile),
        LINK (gDevicePortLinks, createInstrumentNode),

        LINK (gScoreFileLinks, writeAudioGraph),
        LINK (gScoreFileLinks, readAudioGraph),
        LINK (gScoreFileLinks, showScoreGraph),
        LINK (gScoreFileLinks, getPortName),
        LINK (gScoreFileLinks, getDeviceDefNames),
        LINK (gScoreFileLinks, findPluginByName),
        LINK (gScoreFileLinks, findMidiOutputByName),
        LINK (gScoreFileLinks, setPluginNodeState),
        LINK (gScoreFileLinks, findDeviceIndexByName),
        LINK (gScoreFileLinks, getDefaultDevice),
        LINK (gScoreFileLinks, writeParts),
        LINK (gScoreFileLinks, readParts),
        LINK (gScoreFileLinks, stepProgress),
        LINK (gScoreFileLinks, askYesCancel),
        LINK (gScoreFileLinks, writeHitPoints),
        LINK (gScoreFileLinks, readHitPoints),
        LINK (gScoreFileLinks, getVideoPath),
        LINK (gScoreFileLinks, getVideoVolume),
        LINK (gScoreFileLinks, openVideo),
        LINK (gScoreFileLinks, setVideoVolume),

        LINK (gMusicXmlLinks, openProgress),
        LINK (gMusicXmlLinks, updateProgress),
        LINK (gMusicXmlLinks, closeProgress),
        LINK (gMusicXmlLinks, sendVoiceSetup),
        LINK (gMusicXmlLinks, attachScore),

        LINK (gMidiImportLinks, runDialog),
        LINK (gMidiImportLinks, openProgress),
        LINK (gMidiImportLinks, updateProgress),
        LINK (gMidiImportLinks, closeProgress),
        LINK (gMidiImportLinks, matchInstrument),
        LINK (gMidiImportLinks, setBusVolume),
        LINK (gMidiImportLinks, attachScore),
        LINK (gMidiImportLinks, reduceRests),

        LINK (gItemLinks, doCommand),
        LINK (gItemLinks, barUnderPointer),
        LINK (gItemLinks, editText),
        LINK (gItemLinks, storeAlteration),
        LINK_OWN (gItemLinks, showMenu, "the framework's pop-up menu at the bend's screen point"),

        LINK (gAlertLinks, showMessage),
        LINK (gAlertLinks, showTitled),
        LINK (gAlertLinks, askYesNo),
        LINK (gAlertLinks, askOkCancel),
        LINK (gAlertLinks, playSound),

        LINK (gPlacementLinks, isPageLocked),

        LINK_GLOBAL (gStandardKitLookup),
        LINK_GLOBAL (gVoiceSoundLookup),

        LINK (gTrackStaffLinks, applyClefChange),
        LINK (gTrackStaffLinks, positionRest),
        LINK (gTrackStaffLinks, renotateTrack),
        LINK (gTrackStaffLinks, changeDrumVoice),

        LINK (gNoteCodeLinks, addOpeningKeySig),
        LINK (gNoteCodeLinks, measureSlots),
        LINK (gNoteCodeLinks, arrangeItems),
        LINK (gNoteCodeLinks, arrangeReadsBeyond),
        LINK (gNoteCodeLinks, headPauses),
        LINK (gNoteCodeLinks, voiceClockAtSlot),

        LINK (gDeviceNameQueries, getPatchName),
        LINK (gDeviceNameQueries, countBanks),
        LINK (gDeviceNameQueries, getBank),
        LINK (gDeviceNameQueries, getNoteName),
        LINK (gDeviceNameQueries, getNoteInfo),

        LINK (gMarkedItemServices, initAutoBeam),
        LINK (gMarkedItemServices, updateBeam),
        LINK (gMarkedItemServices, placeGroup),
        LINK (gMarkedItemServices, findBeam),
        LINK (gMarkedItemServices, layoutHead),
        LINK (gMarkedItemServices, refitTuplet),
        LINK (gMarkedItemServices, fitSlur),
        LINK (gMarkedItemServices, interpolateHairpin),

        LINK (gTrackBarDrawLinks, getSymbolGlyph),
        LINK (gTrackBarDrawLinks, isBarTypeSymbol),
        LINK (gTrackBarDrawLinks, showsRange),
        LINK (gTrackBarDrawLinks, isBeingRecorded),

        LINK_GLOBAL (gSystemChainHook),

        LINK (gDragTaskLinks, create),

        LINK (gRepaintLinks, addTaskRecord),
        LINK (gRepaintLinks, addSelectionRect),
        LINK (gRepaintLinks, clearSelectionRects),

        LINK (gTrackOutputLinks, getTrackInsert),
        LINK (gTrackOutputLinks, putOnPlayer),
        LINK (gTrackOutputLinks, showScoreGraph),
        LINK (gTrackOutputLinks, addTrackInsert),
        LINK (gTrackOutputLinks, setInsertChannels),
        LINK (gTrackOutputLinks, getFirstSource),
        LINK (gTrackOutputLinks, bindPort),
        LINK (gTrackOutputLinks, setSourceEnabled),
        LINK (gTrackOutputLinks, setInsertValue),
        LINK (gTrackOutputLinks, getOutputName),
        LINK (gTrackOutputLinks, getNodeName),
        LINK (gTrackOutputLinks, disconnectNode),
        LINK (gTrackOutputLinks, showPluginWindow),
        LINK (gTrackOutputLinks, getMidiBusCount),
        LINK (gTrackOutputLinks, getPluginPortName),
        LINK (gTrackOutputLinks, getProgramCount),
        LINK (gTrackOutputLinks, getCurrentProgram),
        LINK (gTrackOutputLinks, getProgramName),
        LINK (gTrackOutputLinks, setCurrentProgram),
        LINK (gTrackOutputLinks, usesPatchNames),
        LINK (gTrackOutputLinks, mapVelocity),
        LINK (gTrackOutputLinks, getPatchLegato),
        LINK (gTrackOutputLinks, getSustainKeySwitch),
        LINK (gTrackOutputLinks, getVolumeController),
        LINK (gTrackOutputLinks, getPortamento),
        LINK (gTrackOutputLinks, getArticulationPlayback),
        LINK (gTrackOutputLinks, getNthPatchBank),
        LINK (gTrackOutputLinks, getControllerEntries),
        LINK (gTrackOutputLinks, getArticulationEntries),
        LINK (gTrackOutputLinks, getNoteNameEntries),
        LINK (gTrackOutputLinks, getPitchName),
        LINK (gTrackOutputLinks, getPatch),
        LINK (gTrackOutputLinks, countDeviceBanks),
        LINK (gTrackOutputLinks, getFirstProgramBank),
        LINK (gTrackOutputLinks, getPortName),
        LINK (gTrackOutputLinks, getNoteNames),
        LINK (gTrackOutputLinks, startPluginLoad),
        LINK (gTrackOutputLinks, getTrackPanel),
        LINK (gTrackOutputLinks, scoreClosing),
        LINK (gTrackOutputLinks, hasMidiHub),
        LINK (gTrackOutputLinks, sendShortMessage),
        LINK (gTrackOutputLinks, sendPatch),
        LINK_OWN (gTrackOutputLinks, pauseBetweenMessages, "a wait on the millisecond counter (PauseMilliseconds)"),

        LINK (gBarEditLinks, doCommand),
        LINK (gBarEditLinks, createDragTask),
        LINK (gBarEditLinks, editHitPoint),

        LINK (gLinearLayoutLinks, scoreViewShown),

        LINK (gTimeLineLinks, getHitPointTimes),
        LINK (gTimeLineLinks, drawHitPoint),
        LINK (gTimeLineLinks, getHitPointBounds),

        LINK (gSystemDrawLinks, getClefAndKey),

        LINK_GLOBAL (gPageClock),
        LINK_GLOBAL (gHasLivePagePane),

        LINK (gScoreFontLinks, addPageText),

        LINK (gScoreViewLinks, setTooltip),
        LINK (gScoreViewLinks, repaintPageArea),
        LINK (gScoreViewLinks, showCurrentMeasure),

        LINK (gToolPanelLinks, exists),
        LINK (gToolPanelLinks, readLayout),
        LINK (gToolPanelLinks, writeLayout),
        LINK (gToolPanelLinks, getStoredLayout),

        LINK (gActivationLinks, copyChordSettings),
        LINK (gActivationLinks, refreshPanels),
        LINK (gActivationLinks, moveCursor),

        LINK (gTaskLinks, copySelection),
        LINK (gTaskLinks, freeSelection),
        LINK (gTaskLinks, swapSelection),
        LINK (gTaskLinks, resetSelection),
        LINK (gTaskLinks, selectItem),
        LINK (gTaskLinks, repaintPageRects),
        LINK (gTaskLinks, repaintScoreView),
        LINK (gTaskLinks, repaintPage),
        LINK (gTaskLinks, repaintViews),
        LINK (gTaskLinks, repaintPalette),
        LINK (gTaskLinks, updatePagePanes),
        LINK (gTaskLinks, scrollToPosition),
        LINK (gTaskLinks, refreshEngraverPanel),
        LINK (gTaskLinks, playNote),
        LINK (gTaskLinks, releaseNode),
        LINK (gTaskLinks, countParts),
        LINK (gTaskLinks, rebuildPartsPanel),
        LINK (gTaskLinks, showPart),
        LINK (gTaskLinks, closePartViews),
        LINK (gTaskLinks, setCurrentScore),
        LINK (gTaskLinks, trackNameRect),

        LINK (gTimingLinks, addExpressionTempo),
        LINK (gTimingLinks, symbolPause),

        LINK (gChannelLinks, sendVoiceSettings),

        LINK (gDocumentEditLinks, openScore),
        LINK (gDocumentEditLinks, setTrackNotation),
        LINK (gDocumentEditLinks, removeStaffItems),
        LINK (gDocumentEditLinks, changeInstrument),
        LINK (gDocumentEditLinks, addOttava),
        LINK (gDocumentEditLinks, alignJumpMarks),

        LINK (gPartLinks, extractPart),
        LINK (gPartLinks, setCurrentScore),
        LINK (gPartLinks, updatePartsList),
        LINK (gPartLinks, refreshParts),
        LINK (gPartLinks, setViewZoom),
        LINK (gPartLinks, scrollViewsToBar),

        LINK (gScoreLinks, getBar),
        LINK (gScoreLinks, getNumBars),
        LINK (gScoreLinks, getTrack),
        LINK (gScoreLinks, getNumTracks),
        LINK (gScoreLinks, linkJumps),
        LINK (gScoreLinks, getPage),
        LINK (gScoreLinks, getContext),
        LINK (gScoreLinks, takeTrackColourTurn),
        LINK (gScoreLinks, getLinearLine),
        LINK (gScoreLinks, releaseGraph),
        LINK (gScoreLinks, dropPressTask),

        LINK (gSelectionLinks, makeSelection),
        LINK (gSelectionLinks, countSelected),
        LINK (gSelectionLinks, firstSelectedNote),
        LINK (gSelectionLinks, deselectAll),
        LINK (gSelectionLinks, selectItem),

        LINK_GLOBAL (gRespellItemForKey),

        LINK (gChordFrameLinks, nameWidth),
        LINK (gChordFrameLinks, reachFromSlot),

        LINK (gCollisionLinks, isAutomatic),
        LINK (gCollisionLinks, saveTrkBar),
        LINK (gCollisionLinks, avoidCollisions),
        LINK (gCollisionLinks, fitSystems),

        LINK (gTechniqueLinks, getPlayback),
        LINK (gTechniqueLinks, sendSwitches),

        LINK (gOttavaLinks, pitchOffset),

        LINK (gEditActionLinks, doCommand),
        LINK (gEditActionLinks, editMarks),
        LINK (gEditActionLinks, recordPartAlteration),

        LINK_GLOBAL (gNoteLinkFinder),

        LINK (gNotationLinks, createTiesForNote),

        LINK_GLOBAL (gRefreshNoteTools),

        LINK (gTupletLinks, initFromInfo),
        LINK (gTupletLinks, updateMembers),
        LINK (gTupletLinks, fitToNotes),
        LINK (gTupletLinks, isEmptyWithout),

        LINK (gAudioSystem, addDeviceTypes),
        LINK (gAudioSystem, midiOutputNames),
        LINK (gAudioSystem, openMidiOutput),
        LINK (gAudioSystem, midiInputNames),
        LINK (gAudioSystem, enableMidiInput),

        LINK_GLOBAL (gKeyMappingsWriter),
        LINK_GLOBAL (gPaletteLayoutWriter),

        LINK (gStyleFileLinks, chooseFile),
        LINK_OWN (gStyleFileLinks, showMenu, "the framework's pop-up menu"),

        LINK (gThemeLinks, applyToMainWindow),
        LINK (gThemeLinks, applyToMainView),
        LINK (gThemeLinks, applyToLookAndFeel),

        LINK (gPrintLinks, getPageSize),

        LINK (gFontDialogLinks, runFontDialog),

        LINK (gDragLinks, autoScroll),
        LINK (gDragLinks, removeOverlay),

        LINK (gPageTextDragLinks, showBubble),
        LINK (gPageTextDragLinks, updateBubble),
        LINK (gPageTextDragLinks, hideBubble),

        LINK (gSelectionViewLinks, isPageShowing),
        LINK (gSelectionViewLinks, repaintPageRects),
        LINK (gSelectionViewLinks, repaintMainView),
        LINK (gSelectionViewLinks, repaintGraphicEditor),

        LINK (gToolLinks, runHarpPedalDlg),

        LINK (gTupletDialogLinks, runTupletDlg),
        LINK (gTupletDialogLinks, editTuplet),

        LINK (gColorTaskLinks, runColorPicker),

        LINK (gBusStripLinks, getStrip),
        LINK (gBusStripLinks, setStrip),
        LINK (gBusStripLinks, stripWidth),

        LINK (gNoteDragLinks, hidePointer),
        LINK (gNoteDragLinks, setPointer),
        LINK_OWN (gNoteDragLinks, showMenu, "the framework's pop-up menu"),
        LINK (gNoteDragLinks, askTooManyBeats),

        LINK_GLOBAL (gAskStemHeight),

        LINK (gTransposeDialogLinks, runTransposeDlg),

        LINK (gLayoutDialogLinks, runKeySigDlg),
        LINK (gLayoutDialogLinks, runLineMapDlg),
        LINK (gLayoutDialogLinks, runMultiBarDlg),
        LINK (gLayoutDialogLinks, runRespaceDlg),
        LINK (gLayoutDialogLinks, runPctDlg),

        LINK (gComposerDialogLinks, runComposerDlg),

        LINK_GLOBAL (gRunPasteDialog),

        LINK (gPasteCursorLinks, moveCursor),
        LINK (gPasteCursorLinks, scrollViewsTo),

        LINK (gTrackEditLinks, loadInstrument),
        LINK (gTrackEditLinks, sendVoiceSetup),
        LINK (gTrackEditLinks, updateTrackDevices),
        LINK (gTrackEditLinks, setThruTarget),
        LINK (gTrackEditLinks, layoutMixer),
        LINK (gTrackEditLinks, refreshTrackPanels),
        LINK (gTrackEditLinks, refreshTrackInfo),
        LINK (gTrackEditLinks, refreshCursor),
        LINK (gTrackEditLinks, runRemapDialog),
        LINK (gTrackEditLinks, runInstrumentChangeDialog),

        LINK (gNoteItemDialogLinks, runOttavaDlg),
        LINK (gNoteItemDialogLinks, runGlissDlg),
        LINK (gNoteItemDialogLinks, runBarreDlg),
        LINK (gNoteItemDialogLinks, runHairpinDlg),
        LINK (gNoteItemDialogLinks, runDynamicDlg),
        LINK (gNoteItemDialogLinks, runEditExprDlg),

        LINK (gPlaybackEditDialogLinks, runPlaybackDlg),
        LINK (gPlaybackEditDialogLinks, runTrillDlg),
        LINK (gPlaybackEditDialogLinks, runMordentDlg),
        LINK (gPlaybackEditDialogLinks, runFermataDlg),
        LINK (gPlaybackEditDialogLinks, runEditMarkDlg),
        LINK (gPlaybackEditDialogLinks, runHumanizeDlg),
        LINK (gPlaybackEditDialogLinks, runModifyDlg),
        LINK (gPlaybackEditDialogLinks, runModifyCtrlDlg),
        LINK_GLOBAL (gHumanizeDeviation),
        LINK (gPageItemDialogLinks, runEndingDlg),
        LINK (gPageItemDialogLinks, runJumperDlg),
        LINK (gPageItemDialogLinks, runRepeatDlg),
        LINK (gPageItemDialogLinks, runHitPointDlg),
        LINK (gPageItemDialogLinks, runGuitarFrameDlg),
        LINK (gPageItemDialogLinks, runCapoDlg),
        LINK (gPageItemDialogLinks, runHarpDlg),
        LINK (gPageItemDialogLinks, runTextEditDlg),
        LINK (gPageItemDialogLinks, runTitleItemDlg),
        LINK (gPageItemDialogLinks, runHeaderItemDlg),

        LINK (gPlaybackEditDialogLinks, runTempoDlg),
        LINK (gPlaybackEditDialogLinks, runQuantizeDlg),
        LINK (gPlaybackEditDialogLinks, runOffsetDlg),

        LINK (gLayoutDialogLinks, runBarNumDlg),
        LINK (gLayoutDialogLinks, runChangeFontsDlg),
        LINK (gLayoutDialogLinks, runAddBarDlg),
        LINK (gLayoutDialogLinks, runAddPageDlg),
        LINK (gTrackDialogLinks, runExplodeDialog),
        LINK (gTrackDialogLinks, runTrackSetDialog),
        LINK (gTrackDialogLinks, runOptimizeDialog),
        LINK (gTrackDialogLinks, runTabDialog),
        LINK (gTrackDialogLinks, runGroupNameDialog),

        LINK_GLOBAL (gCloseScoreLink),

        LINK (gColorListenerLinks, add),
        LINK (gColorListenerLinks, remove),

        LINK_GLOBAL (gDialogMainWindow),
        LINK_GLOBAL (gDialogFocusMainView),

        LINK (gTextInputLinks, lyricTyped),
        LINK (gTextInputLinks, chordTyped),
        LINK (gTextInputLinks, scaledFontSize),
        LINK (gTextInputLinks, toolChosen),

        LINK (gPrefDialogLinks, showPortMenu),
        LINK (gPrefDialogLinks, portName),
        LINK (gPrefDialogLinks, chooseFolder),
        LINK (gPrefDialogLinks, applyLayout),
        LINK (gPrefDialogLinks, repaintMainWindow),

        LINK (gPaletteKeyLinks, doPaletteCommand),

        LINK (gToolPanelShellLinks, describeCommand),
        LINK (gToolPanelShellLinks, clickPanelButton),
        LINK (gToolPanelShellLinks, commandKeyText),
        LINK (gInfoPanelShellLinks, clickPanelButton),
        LINK (gLayoutPanelShellLinks, clickPanelButton),
        LINK (gBrowserShellLinks, clickPanelButton),
        LINK_OWN (gToolMenuLinks, showMenu, "the framework's pop-up menu at the mouse"),

        LINK (gChordPanelLinks, enterChordText),

        LINK (gToolBoxHost, findBox),
        LINK (gToolBoxHost, currentBox),

        LINK (gPluginWindowLinks, getMainWindow),
    };
}

#undef LINK
#undef LINK_GLOBAL
#undef LINK_OWN
#undef LINK_GLOBAL_OWN

// The list above.
std::span<const TLinkCensusEntry> LinkCensus()
{
    // The span takes its length from the array's type, so no count has to be kept when lines are
    // added or removed. It refers to the array without copying it, and as the array lives as long
    // as the program, a caller may keep the span. The array is private to this source file, which
    // makes this function the only way to reach it, and the entries are read-only. The list itself
    // never changes, but the answers its functions give do, as links are set and cleared.
    return gLinkCensus;
}
