/*
 * Connects the program's modules through global tables of callbacks, so that lower layers such as
 * notation, tasks, files and audio can open dialogs, repaint views or run commands without
 * including the user interface. InstallProgramLinks fills the tables, partly through the modules'
 * own install functions and partly with short lambdas that fit a function to a link's signature.
 * Most of those lambdas look up the window, panel or score when they are called, so the links can
 * be installed before these objects exist and go on working after they are replaced.
 * ResetProgramGlobals returns program-wide state to its starting values module by module and ends
 * by installing the links again. Within both functions the order matters where a later step
 * overwrites, copies or depends on what an earlier one left.
 */
#include "app/ProgramGlobals.h"
#include "app/CExportAudioDlg.h"
#include "prefs/PaletteKeyMaps.h"
#include "ui/mixer/CMixerView.h"
#include "ui/graphic/CGraphicInfo.h"
#include "ui/graphic/CTrackDataHeader.h"
#include "ui/graphic/GraphicEditorLinks.h"
#include "ui/dialogs/CImportDlg.h"
#include "ui/panels/LibrarySearch.h"
#include "app/LibraryPanelLinks.h"
#include "commands/TNewScoreInfo.h"
#include "ui/dialogs/CPrefDlg.h"
#include "ui/dialogs/PaletteKeyInsertion.h"
#include "app/ChordPageLinks.h"
#include "app/TextPageLinks.h"
#include "ui/palettes/CSymbolPanel.h"
#include "ui/palettes/CToolPanel.h"
#include "prefs/PreferencesStore.h"
#include "prefs/TPrefs.h"
#include "app/PageMouseState.h"
#include "app/PageTextEntry.h"
#include "app/PageContextMenu.h"
#include "app/PageEditing.h"
#include "app/PageDrops.h"
#include "app/PageDataMode.h"
#include "app/NoteDragPointer.h"
#include "notation/CDrumRenotation.h"
#include "notation/TNotationSettings.h"

#include "app/CAlert.h"
#include "app/CMainView.h"
#include "app/CMainWindow.h"
#include "app/CPagePane.h"
#include "app/CProgressBar.h"
#include "app/CScoreView.h"
#include "app/ContentComp.h"
#include "app/RoutingSeams.h"
#include "app/ShellSeams.h"
#include "app/StartupFonts.h"
#include "app/StaverlyApp.h"
#include "audio/Metronome.h"
#include "audio/PendingTransportInput.h"
#include "devices/CPluginLoadTimer.h"
#include "devices/DevicePlaybackRecords.h"
#include "app/CMIDIkeyboard.h"
#include "app/CTransport.h"
#include "app/TransportRemote.h"
#include "audio/CAudioEngine.h"
#include "audio/PluginMenus.h"
#include "audio/EffectEditorLinks.h"
#include "audio/CMidi.h"
#include "audio/AudioGraphFile.h"
#include "audio/ScoreGraphs.h"
#include "audio/PlaybackLinks.h"
#include "audio/TapeDeckSeams.h"
#include "synth/MFileMem.h"
#include "synth/MSynVoiceTables.h"
#include "synth/MSynVoicesWtbl.h"
#include "commands/CurrentScore.h"
#include "commands/CTrackPresets.h"
#include "ui/panels/CInfoPanel.h"
#include "ui/panels/FillPaperBackground.h"
#include "ui/panels/CTimeCodeView.h"
#include "ui/panels/CFontMapView.h"
#include "commands/DocumentSeams.h"
#include "commands/OpenScores.h"
#include "commands/DocumentFiles.h"
#include "commands/DocumentLinks.h"
#include "commands/EditKeys.h"
#include "commands/PlayFollower.h"
#include "commands/CTapeDeck.h"
#include "model/items/CTrkBarDrawing.h"
#include "app/DocumentViewLinks.h"
#include "app/ImportLinks.h"
#include "commands/ScoreAccessors.h"
#include "devices/DeviceLookups.h"
#include "devices/DeviceFileLinks.h"
#include "devices/DeviceMenus.h"
#include "devices/DevicePatchLookups.h"
#include "devices/DevicePortLinks.h"
#include "devices/EngineDeviceLinks.h"
#include "devices/TDeviceDef.h"
#include "devices/TrackPortBinding.h"
#include "render/InstrumentList.h"
#include "interchange/CMusicXmlImport.h"
#include "interchange/MidiFileImport.h"
#include "audio/CMidiFileWriter.h"
#include "platform/CKeyLayer.h"
#include "model/items/ExpressionLibrary.h"
#include "model/items/CBarItemPlacement.h"
#include "model/items/TemplatePreview.h"
#include "model/items/FileVersion.h"
#include "items/CHitPoint.h"
#include "items/CSlur.h"
#include "items/CGuitarLib.h"
#include "items/ChordRecognition.h"
#include "items/ChordTextLayout.h"
#include "items/CScoreTrackEdits.h"
#include "items/CJumpMarkAlignment.h"
#include "items/ItemLinks.h"
#include "items/ItemClassTable.h"
#include "prefs/ChordTunings.h"
#include "commands/CommandLinks.h"
#include "commands/CommandState.h"
#include "commands/NotesMenuDispatch.h"
#include "notation/EditActionLinks.h"
#include "commands/TaskMakers.h"
#include "commands/PanelItemCommands.h"
#include "commands/MeterDialogLinks.h"
#include "commands/MeterFields.h"
#include "commands/FindCommands.h"
#include "tasks/core/SelectionFilters.h"
#include "commands/TrackStateOps.h"
#include "commands/SavePageImage.h"
#include "commands/PartExtraction.h"
#include "commands/TExtractContext.h"
#include "commands/MixerEngineLinks.h"
#include "commands/TrackMixerLinks.h"
#include "commands/TrackMixerOps.h"
#include "tasks/edit/CExtendSlurTask.h"
#include "tasks/edit/CAddTupletTask.h"
#include "tasks/edit/CTransposeTask.h"
#include "tasks/edit/CRemapSoundsTask.h"
#include "tasks/edit/CDragNoteTask.h"
#include "tasks/edit/EditTaskGlobals.h"
#include "tasks/edit/CChangeFontsTask.h"
#include "tasks/edit/LayoutDialogLinks.h"
#include "tasks/edit/PageItemDialogLinks.h"
#include "tasks/edit/CEditTextTask.h"
#include "tasks/edit/TrackEditLinks.h"
#include "tasks/edit/NoteItemDialogLinks.h"
#include "tasks/edit/CDynamicTask.h"
#include "tasks/edit/CEditBarreTask.h"
#include "tasks/edit/CHairpinTask.h"
#include "tasks/edit/CHumanizeTask.h"
#include "tasks/edit/CModifyCtrlTask.h"
#include "tasks/edit/CModifyTask.h"
#include "ui/dialogs/CAudioSetupDlg.h"
#include "ui/dialogs/CMIDISettingsDlg.h"
#include "ui/dialogs/CInstrumentChangeDlg.h"
#include "ui/dialogs/CPickInstrument.h"
#include "ui/dialogs/CSoundsDlg.h"
#include "ui/dialogs/CScanDialog.h"
#include "ui/panels/CEQComponent.h"
#include "ui/palettes/CNoteTools.h"
#include "ui/palettes/CToolBox.h"
#include "ui/palettes/CToolPanel.h"
#include "ui/palettes/CDragFrame.h"
#include "ui/panels/CDragExprFrame.h"
#include "ui/palettes/StepInput.h"
#include "ui/palettes/ToolMenus.h"
#include "ui/panels/CPluginWindow.h"
#include "ui/panels/CReverbComponent.h"
#include "ui/dialogs/CColorPicker.h"
#include "ui/dialogs/CComposerDlg.h"
#include "ui/dialogs/CMeterDlg.h"
#include "ui/itemdialogs/CDynamicDlg.h"
#include "ui/itemdialogs/CHairpinDlg.h"
#include "ui/itemdialogs/CHeaderItemDlg.h"
#include "ui/itemdialogs/CTitleItemDlg.h"
#include "ui/itemdialogs/CEditExprDlg.h"
#include "ui/itemdialogs/CPickSymbolDlg.h"
#include "ui/itemdialogs/CFontDlg.h"
#include "ui/itemdialogs/CTrackStateDlg.h"
#include "ui/itemdialogs/CEndingDlg.h"
#include "ui/itemdialogs/CHitPointDlg.h"
#include "ui/itemdialogs/CJumperDlg.h"
#include "ui/itemdialogs/CRepeatDlg.h"
#include "ui/itemdialogs/CEditMarkDlg.h"
#include "ui/panels/CArticulationPanel.h"
#include "ui/itemdialogs/CAddBarDlg.h"
#include "ui/itemdialogs/CAddPageDlg.h"
#include "ui/itemdialogs/CExplodeDlg.h"
#include "ui/itemdialogs/CGroupNamesDlg.h"
#include "ui/itemdialogs/CPctDlg.h"
#include "ui/itemdialogs/CKeySigDlg.h"
#include "ui/itemdialogs/CMultiBarDlg.h"
#include "ui/itemdialogs/CLineMapBarDlg.h"
#include "ui/itemdialogs/CRespaceDlg.h"
#include "ui/itemdialogs/CBarreDlg.h"
#include "ui/itemdialogs/CCapoDlg.h"
#include "ui/itemdialogs/CGuitarFrameDlg.h"
#include "ui/itemdialogs/CFermataDlg.h"
#include "ui/itemdialogs/CMordentDlg.h"
#include "ui/itemdialogs/CPlaybackDlg.h"
#include "ui/itemdialogs/CTempoDlg.h"
#include "ui/itemdialogs/CTrillDlg.h"
#include "ui/itemdialogs/CAddOttavaDlg.h"
#include "ui/itemdialogs/CGlissDlg.h"
#include "ui/itemdialogs/CHarpDlg.h"
#include "ui/itemdialogs/CTextEditDlg.h"
#include "ui/itemdialogs/CBarNumDlg.h"
#include "ui/itemdialogs/CChangeFontsDlg.h"
#include "ui/dialogs/CTransposeDlg.h"
#include "ui/dialogs/CTupletDlg.h"
#include "ui/dialogs/CTooManyBeats.h"
#include "ui/dialogs/CProgressDlg.h"
#include "items/CExpression.h"
#include "items/CTempo.h"
#include "items/CText.h"
#include "items/CTextLayout.h"
#include "files/CRunMarker.h"
#include "files/ScoreFileLinks.h"
#include "files/ScoreXmlFile.h"
#include "model/items/AlertLinks.h"
#include "model/items/CBarItem.h"
#include "model/items/CRawMemory.h"
#include "model/items/CTrack.h"
#include "model/score/CScoreTiming.h"
#include "model/items/CTrackNames.h"
#include "model/items/CTrkBar.h"
#include "notation/CTrkBarEntry.h"
#include "notation/CTrkBarKeys.h"
#include "notation/CTrkBarVoices.h"
#include "model/items/CTrkBarSearch.h"
#include "notation/CTrkBarLayout.h"
#include "notation/CTrkBarServices.h"
#include "model/items/CXmlAttr.h"
#include "model/items/CurrentChain.h"
#include "model/items/RepaintLinks.h"
#include "model/score/BarEditLinks.h"
#include "model/score/LinearLayout.h"
#include "model/score/CScoreFonts.h"
#include "model/score/CScoreHitTest.h"
#include "model/score/CLineDrawing.h"
#include "model/score/CScore.h"
#include "model/score/CScoreTask.h"
#include "model/score/PartLinks.h"
#include "model/score/DocumentEditLinks.h"
#include "model/score/CScoreNavigation.h"
#include "model/score/ScoreLinks.h"
#include "model/score/ChannelLinks.h"
#include "model/score/SelectionLinks.h"
#include "model/score/TChainView.h"
#include "notation/AutoBeam.h"
#include "model/score/CBeatChart.h"
#include "notation/CClef.h"
#include "notation/CNote.h"
#include "notation/CRawNote.h"
#include "notation/NoteLinks.h"
#include "notation/TNoteMark.h"
#include "prefs/StyleFiles.h"
#include "prefs/PrefsColors.h"
#include "prefs/TEngraverSettings.h"
#include "prefs/PreferencesStore.h"
#include "prefs/TPrefs.h"
#include "render/CArtist.h"
#include "render/ChooseFont.h"
#include "render/CPrArtist.h"
#include "platform/CPrintDestinations.h"
#include "render/Cursors.h"
#include "render/MarkMetrics.h"
#include "render/FontTable.h"
#include "render/Palette.h"
#include "notation/DragState.h"
#include "model/items/TError.h"
#include "notation/TToolState.h"
#include "platform/DataFolders.h"
#include "platform/CMovieComponent.h"
#include "platform/CStartupClock.h"
#include "ui/panels/VideoOperations.h"
#include "ui/dialogs/CStemDlg.h"
#include "ui/dialogs/CPasteDlg.h"
#include "ui/controls/CDialog.h"
#include "ui/controls/ControlGlobals.h"
#include "ui/controls/DragBubble.h"
#include "tasks/core/BarDragTasks.h"
#include "tasks/core/CDragSelect.h"
#include "tasks/core/CDragTask.h"
#include "tasks/core/CClipboardWriter.h"
#include "tasks/core/CSelect.h"
#include "tasks/core/ClipboardBlock.h"
#include "tasks/edit/CColorTask.h"
#include "tasks/edit/CDragBusTask.h"
#include "tasks/edit/ComposerTools.h"
#include "tasks/edit/CFlipTask.h"
#include "tasks/edit/CNotateAsTask.h"
#include "tasks/edit/CVoiceTask.h"
#include "tasks/edit/CStemTask.h"
#include "tasks/edit/DragTaskMaker.h"
#include "tasks/edit/PasteOptions.h"
#include "tasks/core/SelectionSnapshots.h"
#include "tasks/core/CPageTextDrag.h"
#include "tasks/core/ToolLinks.h"
#include "app/TrackEditInstall.h"
#include "app/PageItemEditInstall.h"
#include "tasks/edit/CEditRepeatTask.h"
#include "app/PlaybackTimingInstall.h"
#include "tasks/edit/COffsetTimeTask.h"
#include "tasks/edit/CQuantizeTask.h"
#include "tasks/edit/PlaybackEditDialogLinks.h"
#include "tasks/edit/CHumanizeTask.h"
#include "tasks/edit/CModifyCtrlTask.h"
#include "ui/dialogs/CHumanizeDlg.h"
#include "ui/dialogs/CModifyCtrlDlg.h"
#include "ui/dialogs/CModifyDlg.h"
#include "ui/dialogs/COffsetDlg.h"
#include "ui/dialogs/CQuantizeDlg.h"
#include "ui/dialogs/CFindDataDlg.h"
#include "ui/dialogs/CNoteFilterDlg.h"
#include "ui/dialogs/CTabDlg.h"
#include "ui/itemdialogs/COptimizeDlg.h"
#include "tasks/edit/CExplodeTask.h"
#include "tasks/edit/CTablatureTask.h"
#include "tasks/edit/TrackDialogLinks.h"

// The start-up links of the alert, score, note-link and beaming modules.
void InstallProgramLinks()
{
    // Modules that fill their own tables have an Install function; links joining two modules that
    // should not know each other are assigned directly in this function. An entry assigned after
    // an Install call stands over whatever that call put in the same place, so keep the relative
    // order when moving lines.
    InstallItemClasses();
    InstallPartExtraction();
    InstallDeviceNameQueries();
    InstallTrackMixerOps();
    InstallTrackEditTasks();
    InstallPlaybackTimingTasks();
    gTapeDeckHandler = HandleDeckCommand;
    gTrackBarDrawLinks.isBeingRecorded = IsTrkBarBeingRecorded;
    // The flag is read at each call, so the tape deck sees the current replay state and not the
    // one at start-up.
    gTapeDeckLinks.isReplayOn = [] { return gReplayOn; };
    // The transport may not exist yet or may already be gone, so the pointer is tested at each
    // call and the request is dropped without it.
    gTapeDeckLinks.showRecordLit = [] (bool lit) {
        if (gTransport != nullptr)
            gTransport->ShowRecordLit (lit);
    };
    // Updates the buttons first and then asks for a repaint of the main view. The two steps are
    // independent: a missing transport does not stop the repaint, and a missing repaint link does
    // not stop the buttons.
    gTapeDeckLinks.refreshTransport = [] {
        if (gTransport != nullptr)
            gTransport->UpdatePlayButtons();
        if (gTransportLinks.repaintMainView)
            gTransportLinks.repaintMainView();
    };
    InstallMixerEngineLinks();
    gPageMouseLinks.savePageImage = [] (const CRect& area) { SavePageImage (area); };
    gTrackEditLinks.runInstrumentChangeDialog = [] { return RunInstrumentChangeDialog(); };
    // The instrument picker answers "Insert Track", "Choose Instrument",
    // the page's add-tracks entry and the track panels.
    gCommandLinks.chooseInstrument = RunPickInstrument;
    // Shares the picker's own patch search with the commands, so a name looked up by a command and
    // one looked up in the picker are matched by the same code.
    gCommandLinks.findPatchByName = FindPickerPatchByName;
    // The link wants an int while the alert's answer is used as a condition, so Yes becomes 1 and
    // Cancel becomes 0. The optional point is passed on unchanged, and an empty one means the
    // caller names no position.
    gCommandLinks.askYesNoWithArrow = [] (const juce::String& title, const juce::String& question, std::optional<juce::Point<int>> at) {
        return CAlert::AskYesCancelAt (title, question, at) ? 1 : 0;
    };
    // The link takes the base task class so that its table need not know the remap task. A task of
    // another class gives a null cast and the answer false, and the dialog is not opened.
    gTrackEditLinks.runRemapDialog = [] (CScoreTask& task) {
        auto* remap = dynamic_cast<CRemapSoundsTask*> (&task);
        return remap != nullptr && RunSoundsDialog (*remap);
    };
    // The lambdas for the two message links choose between the one-text and two-text forms of Show
    // by their argument lists; the function's bare name would not say which form is meant.
    gAlertLinks.showMessage = [] (const juce::String& message) { CAlert::Show (message); };
    gAlertLinks.showTitled = [] (const juce::String& title, const juce::String& message) { CAlert::Show (title, message); };
    gAlertLinks.playSound = [] { CAlert::PlaySound(); };
    // The question is passed as two separate lines, and the alert's answer goes back to the caller
    // unchanged.
    gAlertLinks.askYesNo = [] (const juce::String& title, const juce::String& line, const juce::String& line2) {
        return CAlert::AskYesNo (title, line, line2);
    };
    gAlertLinks.askOkCancel = [] (const juce::String& title, const juce::String& message, const juce::String& okText) {
        return CAlert::AskOkCancel (title, message, okText);
    };
    gNoteDragLinks.askTooManyBeats = [] { return RunCautionBox(); };
    // The test on the stored layout comes first, so with nothing stored the element is left
    // untouched and the answer is false. With a layout stored, the answer is that of
    // GetToolPanelLayout.
    gToolPanelLinks.getStoredLayout = [] (juce::XmlElement& element) {
        return gToolPanelLayout != nullptr && GetToolPanelLayout (element);
    };
    // The palette layout is the tool panel's symbol page's, while the panel
    // lives; a score's layout is applied to it and its layout written into
    // scores and the preferences.
    gToolPanelLinks.exists = [] { return gToolPanelPane != nullptr; };
    // Without a live panel the layout read from a score or from the preferences is dropped here;
    // nothing is kept for a panel made later. A caller that must not lose it can ask the exists
    // link first.
    gToolPanelLinks.readLayout = [] (const juce::XmlElement& element) {
        if (gToolPanelPane != nullptr)
            gToolPanelPane->ReadToolPanelLayout (element);
    };
    // Without a live panel the element stays as the caller passed it, so a writer must accept an
    // element with no palette layout in it.
    gToolPanelLinks.writeLayout = [] (juce::XmlElement& element) {
        if (gToolPanelPane != nullptr)
            gToolPanelPane->WriteToolPanelLayout (element);
    };
    // Repaints the symbol page alone; the rest of the tool panel is not redrawn by this link.
    gTaskLinks.repaintPalette = [] {
        if (gSymbolPanel != nullptr)
            gSymbolPanel->repaint();
    };
    // The tool boxes' current box is the tool panel's symbol page's.
    gToolBoxHost.findBox = [] (int kind) {
        return gSymbolPanel != nullptr ? gSymbolPanel->MakeBoxCurrent (kind) : nullptr;
    };
    // Reads the current box without changing it, whereas findBox also makes the box it finds
    // current. Both give null when there is no symbol panel, and callers must test for that.
    gToolBoxHost.currentBox = [] { return gSymbolPanel != nullptr ? gSymbolPanel->m_pCurBox : nullptr; };
    // Goes through the writeLayout link at call time and does not copy it. The writer therefore
    // follows a replaced link, and does nothing while the link is empty, for instance between a
    // reset and the next installation.
    gPaletteLayoutWriter = [] (juce::XmlElement& element) {
        if (gToolPanelLinks.writeLayout != nullptr)
            gToolPanelLinks.writeLayout (element);
    };
    // One chooser serves several purposes, set by the fields of the choice record. Setting folder
    // asks for a directory and not a file, and start is where browsing begins.
    gPrefDialogLinks.chooseFolder = [] (const juce::String& title, const juce::File& start) {
        TFileChoice choice;
        choice.title = title;
        choice.start = start;
        choice.folder = true;
        return RunFileChooser (choice);
    };
    gPrefDialogLinks.applyLayout = [] {
        // The casts give the list a single element type, which the loop needs, and a null pointer
        // stays null through them. Calling resized directly forces a new layout at an unchanged
        // size; setBounds with the same bounds would not cause one.
        for (auto* component : { static_cast<juce::Component*> (gMainView), static_cast<juce::Component*> (gTransport), gToolPanel })
            if (component != nullptr)
                component->resized();
        // The main window is repainted after its parts have been laid out, so areas that a part
        // has left or newly covers are drawn again as well.
        if (gMainWindow != nullptr)
            gMainWindow->repaint();
    };
    gPrefDialogLinks.repaintMainWindow = [] {
        if (gMainWindow != nullptr)
            gMainWindow->repaint();
    };
    // The sync output is one of the MIDI ports.
    gPrefDialogLinks.showPortMenu = [] (juce::Component& button) { return ShowInstrumentMenu (&button, 0); };
    gPrefDialogLinks.portName = [] (int port) { return GetPortName (port, false); };
    InstallNoteDragPointer();
    InstallTrackPresets();
    // The three theme links each test their own target. Colours can be applied while one of the
    // targets is missing, and the others are still updated.
    gThemeLinks.applyToMainWindow = [] {
        if (gMainWindow != nullptr)
            gMainWindow->ApplyThemeColours();
    };
    gThemeLinks.applyToMainView = [] {
        if (gMainView != nullptr)
            gMainView->ApplyThemeColours();
    };
    // The colour arrives as a 32-bit value with alpha in the top byte, as juce::Colour reads it:
    // 0xff000000 is opaque black, while 0x00000000 is fully transparent and would make combo box
    // text invisible.
    gThemeLinks.applyToLookAndFeel = [] (juce::uint32 comboText) {
        if (gLookAndFeel != nullptr)
            gLookAndFeel->setColour (juce::ComboBox::textColourId, juce::Colour (comboText));
    };
    gTransposeDialogLinks.runTransposeDlg = RunTransposeDialog;
    gColorTaskLinks.runColorPicker = RunSetColorPicker;
    gComposerDialogLinks.runComposerDlg = RunComposerDialog;
    gRunPasteDialog = RunPasteDialog;
    gMidiImportLinks.runDialog = RunImportDialog;
    InstallImportLinks();
    // Passes the importer's own track and bar range on, so rests are reduced within the bars the
    // caller names. The drum re-notation link further down calls the same routine without a range.
    gMidiImportLinks.reduceRests = [] (CScore& score, int track, int firstBar, int lastBar) {
        CNotateAsTask::RunReducedRests (score, track, firstBar, lastBar);
    };
    // Translates a device patch into the importer's own instrument record, so the importer needs
    // no knowledge of device tables. True means that out has been filled in.
    gMidiImportLinks.matchInstrument = [] (int program, const juce::String& name, TMidiInstrument& out) {
        TSoundId soundId {};
        const TDevicePatch* patch = InstrumentNamesMatch (program, name, soundId);
        // With no matching patch the function leaves before touching out, so the caller's record
        // keeps what it held and false is the sign to use something else.
        if (patch == nullptr)
            return false;
        // Starts from a blank record, so a field not assigned below has its default value and not
        // one left from an earlier match.
        out = TMidiInstrument {};
        out.name = patch->name.Text();
        out.program = patch->program;
        out.clef = patch->clef;
        // The size of the destination sets the number of values copied, so soundId.values must
        // hold at least as many. If either array's length is changed, check the other one.
        for (size_t i = 0; i < out.sound.size(); ++i)
            out.sound[i] = soundId.values[i];
        // The patch stores a number and the importer wants a bool: 0 becomes false, while 1 or any
        // other value becomes true.
        out.grandStaff = patch->grandStaff != 0;
        return true;
    };
    gAudioEngineLinks.runAudioSetupDialog = RunAudioSetupDialog;
    gAudioEngineLinks.runMidiSettingsDialog = [] { ShowMidiSettingsDialog(); };
    gPlaybackLinks.showInputOnKeyboard = CMIDIkeyboard::TakeDeviceNote;
    gAudioEngineLinks.runPluginManager = RunPluginManager;
    gAudioEngineLinks.closeAllPluginWindows = CloseAllPluginWindows;
    gAudioEngineLinks.closeNodeWindows = CloseNodeWindows;
    gPluginMenuLinks.listTrackNodes = ListTrackPluginNodes;
    gAudioEngineLinks.showPluginWindow = ShowPluginWindow;
    // The same stepping function also serves the score file links further down, so loading
    // plug-ins and reading or writing a score advance progress through one routine.
    gAudioEngineLinks.stepProgress = StepProgressIfReady;
    gAudioEngineLinks.showProblem = [] (const juce::String& message) { CAlert::Show (message); };
    // Returns the pointer current at the time of the call. Before the main window is made, or
    // after it is gone, the answer is null, and a plug-in window has to manage without it.
    gPluginWindowLinks.getMainWindow = [] () -> juce::Component* { return gMainWindow; };
    // Creates a new editor at each call and keeps no pointer to it, so ownership passes to the
    // caller. The editor holds on to the processor it was made for, so it has to be deleted before
    // that processor is.
    gEffectEditorLinks.makeEQEditor = [] (CEQProcessor& processor) -> juce::AudioProcessorEditor* {
        return new CEQComponent (processor);
    };
    gEffectEditorLinks.makeReverbEditor = [] (CReverbProcessor& processor) -> juce::AudioProcessorEditor* {
        return new CReverbComponent (processor);
    };
    // Loads an atomic flag, so the question can be asked from any thread without a lock. The
    // answer is a snapshot and may be out of date by the time it is used.
    gPlaybackLinks.exportRunning = [] { return gAudioExporting.load(); };
    // Hands the keep-or-discard choice for the partly written file to the engine. With no engine
    // there is nothing to stop and the call returns at once.
    gPlaybackLinks.stopAudioExport = [] (bool keepFile) {
        if (gAudioEngine != nullptr)
            gAudioEngine->StopAudioExport (keepFile);
    };
    gPasteCursorLinks.moveCursor = MoveCursor;
    gPasteCursorLinks.scrollViewsTo = ScrollViewsTo;
    gTupletDialogLinks.runTupletDlg = RunTupletDlg;
    gTupletDialogLinks.editTuplet = RunEditTupletDlg;
    CScore::InstallLinks();
    InstallDeviceFileLinks();
    InstallEngineDeviceLinks();
    gCommandLinks.routeTrackSound = RouteTrackSound;
    // With no current score both sizes are set to 0, so the caller's variables are written in
    // every case. A caller that scales by them must test for 0 before dividing.
    gPrintLinks.getPageSize = [] (int& width, int& height) {
        width = gScore != nullptr ? gScore->GetPageWidth() : 0;
        height = gScore != nullptr ? gScore->GetPageHeight() : 0;
    };
    CScoreTrackEdits::InstallLinks();
    CJumpMarkAlignment::InstallLinks();
    // Copies five chord settings of the score into program-wide mirrors. They are values and not
    // references, so a later change in the score's settings is not seen through the mirrors until
    // this link is called again.
    gActivationLinks.copyChordSettings = [] (const CScore& score) {
        gChordMirrors.replaceOmit = score.m_settings.replaceOmit;
        gChordMirrors.showFrames = score.m_settings.showFrames;
        gChordMirrors.bassBelow = score.m_settings.bassBelow;
        gChordMirrors.largeChords = score.m_settings.largeChords;
        gChordMirrors.belowStyle = score.m_settings.belowStyle;
    };
    gScoreAccessLinks.buildingNewScore = IsBuildingNewScore;
    // The chord panel is refreshed even while a new score is being built; the other score panels
    // wait until it is finished, so they do not read a half-built score.
    gActivationLinks.refreshPanels = [] {
        if (gScoreAccessLinks.refreshChordPanel != nullptr)
            gScoreAccessLinks.refreshChordPanel();
        // An empty link counts as not building, so the score panels are still refreshed when
        // nobody can answer the question.
        const bool building = gScoreAccessLinks.buildingNewScore != nullptr && gScoreAccessLinks.buildingNewScore();
        if (! building && gScoreAccessLinks.refreshScorePanels != nullptr)
            gScoreAccessLinks.refreshScorePanels();
    };
    // The cursor follows only the score the commands work on.
    gActivationLinks.moveCursor = [] (CScore& score) {
        // Compares addresses, so activating a score other than the current one leaves the cursor
        // where it is. Since gScore must already point at the new score, it has to be set before
        // this link is called.
        if (gScore == &score)
            MoveCursor (false, -1, -1, -1);
    };
    // Turns an index outside the list into null where reading the array would go out of bounds.
    // With two open scores, 0 and 1 give a score, while -1 and 2 give null.
    gDocumentEditLinks.openScore = [] (int index) -> CScore* {
        if (index < 0 || index >= gOpenScores.GetOpenScoreCount())
            return nullptr;
        return gOpenScores.m_scores[index];
    };
    gCollisionLinks.fitSystems = [] (CPage& page) { page.FitSystems(); };
    // No page carries a lock: a drop lands on any page.
    gPlacementLinks.isPageLocked = [] (const CScore&, int) { return false; };
    CScoreTask::InstallLinks();
    InstallShownScoreLinks();
    InstallSelectionSnapshotLinks();
    gCommandLinks.selectByKind = SelectByKind;
    gCommandLinks.findItem = FindItem;
    gFindLinks.askYesNo = CAlert::AskYesNo;
    gCommandLinks.copySelectionToClipboard = [] {
        // The copy has to run before the size is read, because it refills the clipboard. In the
        // other order gClipboardSize would keep the size of the previous contents.
        CopySelectionToClipboard();
        gClipboardSize = gClipboard.m_size;
    };
    // The height is passed by reference, so the dialog can start from the caller's value and write
    // the new one back; the returned value is the dialog's answer.
    gAskStemHeight = [] (std::int32_t& height) { return RunStemDialog (height); };
    gMeterDialogLinks.runMeterDialog = RunMeterDlg;
    gMeterDialogLinks.runHollywoodDialog = RunTrackStateDlg;
    gFontDialogLinks.runFontDialog = RunFontDlg;
    gNoteItemDialogLinks.runDynamicDlg = RunDynamicDlg;
    gNoteItemDialogLinks.runHairpinDlg = RunHairpinDlg;
    // The dialogs of endings, repeats, navigation markers and hit points.
    gPageItemDialogLinks.runEndingDlg = RunEndingDlg;
    gPageItemDialogLinks.runRepeatDlg = RunRepeatDlg;
    gPageItemDialogLinks.runJumperDlg = RunJumperDlg;
    gPageItemDialogLinks.runHitPointDlg = RunHitPointDlg;
    // The links ending in ForTask go through wrappers that fit a dialog to the signature its task
    // expects, while the others take the dialog function as it is.
    gPlaybackEditDialogLinks.runEditMarkDlg = RunEditMarkDlgForTask;
    gPageItemDialogLinks.runTitleItemDlg = RunTitleItemDlg;
    gPageItemDialogLinks.runHeaderItemDlg = RunHeaderItemDlg;
    // The ottava, glissando and harp pedal dialogs.
    gNoteItemDialogLinks.runOttavaDlg = RunOttavaDlg;
    gNoteItemDialogLinks.runGlissDlg = RunGlissDlg;
    gPageItemDialogLinks.runHarpDlg = RunHarpDlg;
    // The text dialog of "Edit Text".
    gPageItemDialogLinks.runTextEditDlg = RunTextEditDlg;
    // The measure-number dialog of "Measure Numbers...".
    gLayoutDialogLinks.runBarNumDlg = RunBarNumDlg;
    // "Choose Score Fonts" over a copy of the font sets.
    gLayoutDialogLinks.runChangeFontsDlg = RunChangeFontsDialog;
    // The dialogs of measures, pages, re-spacing, scale, explode and group names.
    gLayoutDialogLinks.runAddBarDlg = RunAddBarDlg;
    gLayoutDialogLinks.runAddPageDlg = RunAddPageDlg;
    gLayoutDialogLinks.runRespaceDlg = RunRespaceDlg;
    gLayoutDialogLinks.runPctDlg = RunPctDlg;
    gTrackDialogLinks.runExplodeDialog = RunExplodeDlg;
    gTrackDialogLinks.runGroupNameDialog = RunGroupNamesDlg;
    // The guitar dialogs: the barre's look, the capo and the chord frame editor.
    gNoteItemDialogLinks.runBarreDlg = RunBarreDlg;
    gPageItemDialogLinks.runCapoDlg = RunCapoDlg;
    gPageItemDialogLinks.runGuitarFrameDlg = RunGuitarFrameDlg;
    // The key signature, multi-measure rest and staff map dialogs.
    gLayoutDialogLinks.runKeySigDlg = RunKeySigDlg;
    gLayoutDialogLinks.runMultiBarDlg = RunMultiBarDlg;
    gLayoutDialogLinks.runLineMapDlg = RunLineMapDlg;
    // The dialogs of quantize, playback time, modify notes and
    // controllers, and humanize, over their program-wide settings.
    gPlaybackEditDialogLinks.runQuantizeDlg = RunQuantizeDlg;
    gPlaybackEditDialogLinks.runOffsetDlg = RunOffsetDlg;
    gPlaybackEditDialogLinks.runModifyDlg = RunModifyDlg;
    // Modify controllers and humanize edit program-wide records, which the lambdas pass in by
    // reference. The values chosen therefore stay for the next use, until the resets below put
    // them back.
    gPlaybackEditDialogLinks.runModifyCtrlDlg = [] { return RunModifyCtrlDlg (gModifyCtrlSettings); };
    // The link's signature carries the task, but the dialog does not use it: it works on the
    // shared amounts, which the task has to read after the dialog returns.
    gPlaybackEditDialogLinks.runHumanizeDlg = [] (CHumanizeTask&) { return RunHumanizeDlg (gHumanizeAmounts); };
    // The ornament, item playback and tempo dialogs.
    gPlaybackEditDialogLinks.runTrillDlg = RunTrillDlgForTask;
    gPlaybackEditDialogLinks.runMordentDlg = RunMordentDlgForTask;
    gPlaybackEditDialogLinks.runFermataDlg = RunFermataDlg;
    gPlaybackEditDialogLinks.runPlaybackDlg = RunPlaybackDlg;
    gPlaybackEditDialogLinks.runTempoDlg = RunTempoDlg;
    // "Find Item" and "Data Filter" over the find record.
    gFindLinks.runFindDialog = RunFindDialog;
    // "Note Filter" over the note filter record, and "Tablature Settings"
    // over the tablature task.
    gFindLinks.runNoteFilterDialog = RunNoteFilterDialog;
    gTrackDialogLinks.runTabDialog = RunTabDialog;
    // "Hide/Show Staves" and "Track Set".
    gTrackDialogLinks.runOptimizeDialog = RunOptimizeDlg;
    gTrackDialogLinks.runTrackSetDialog = RunTrackSetDlg;
    gPageMouseLinks.chooseSymbol = [] (TFontInfo& font, int& symbol) { return ChooseSymbol (font, symbol, true); };
    // A bar is saved into the score's running task so that it can be restored by undo. With no
    // score or no running task nothing is saved, so a change made then is not recorded through
    // this link.
    gCollisionLinks.saveTrkBar = [] (CScore* score, int track, int measure) {
        if (score != nullptr && score->GetCurrentTask() != nullptr)
            score->GetCurrentTask()->SaveTrkBar (track, measure);
    };
    // The clef and key come back through the two reference parameters as well as the function's
    // result, so the caller's variables must exist and may be overwritten.
    gSystemDrawLinks.getClefAndKey = [] (CTrkBar& trkBar, int position, int row, int& clef, int& key) {
        return CTrkBarKeys (trkBar).GetClefAndKey (position, row, clef, key, nullptr);
    };
    // Stores the font's address, and the score font links further down hold the same one. A change
    // to gGrooveMusicFont is therefore seen through both without installing again.
    gSystemDrawLinks.secondMusicFont = &gGrooveMusicFont;
    gTrackStaffLinks.applyClefChange = [] (CTrkBar& trkBar, int slot, int staff, int oldClef) {
        CTrkBarKeys (trkBar).ApplyClefChange (slot, staff, oldClef);
    };
    gTrackStaffLinks.positionRest = [] (CTrkBar& trkBar, CBarItem& rest) { CTrkBarVoices (trkBar).PositionRest (rest); };
    gTrackStaffLinks.renotateTrack = [] (CTrack& track) {
        // Rests are tidied after the notes have been written anew, and only when RenotateTrack
        // answers true. The track's score pointer is tested because a track that belongs to no
        // score has no bars to pass on.
        if (CDrumRenotation::RenotateTrack (track) && track.m_pScore != nullptr)
            CNotateAsTask::RunReducedRests (*track.m_pScore, track.m_number);
    };
    gTrackStaffLinks.changeDrumVoice = [] (CTrack& track, int index, int voice) { CVoiceTask::ChangeDrumVoice (track, index, voice); };
    InstallNoteLinks();
    InstallAutoBeamLinks();
    InstallItemLinks();
    // Assigned after InstallItemLinks, so this entry stands whatever that call put into the table.
    gItemLinks.barUnderPointer = CDragTask::BarUnderPointer;
    gDialogMainWindow = [] () -> juce::Component* { return gMainWindow; };
    // The score is dereferenced without a test, so callers must pass a real one. The arguments
    // change places on the way: the link takes page and then area, while the selection takes area
    // and then page.
    gRepaintLinks.addSelectionRect = [] (CScore* score, int page, const juce::Rectangle<int>& area) {
        CSelect::Of (*score).AddUpdateRect (area, page);
    };
    // The result is dropped on purpose: Of is called here for its effect, which is that the score
    // has a selection object afterwards.
    gSelectionLinks.makeSelection = [] (CScore& score) { CSelect::Of (score); };
    gSelectionLinks.countSelected = [] (CScore& score) { return CSelect::Of (score).m_numSelected; };
    // Gives the first selected note and, through the second parameter, the bar it was found in, so
    // that the caller does not have to search for the bar again.
    gSelectionLinks.firstSelectedNote = [] (CScore& score, CTrkBar** trkBar) {
        return CSelect::Of (score).FindFirstSelected (false, trkBar);
    };
    gSelectionLinks.deselectAll = [] { DeselectAll(); };
    gSelectionLinks.selectItem = [] (CScore& score, CBarItem& item, int part, CTrkBar& trkBar) {
        CSelect& select = CSelect::Of (score);
        // The item is added before the repaint, because adding it records the areas that changed
        // and RepaintUpdateRects then draws those. In the other order the newly selected item
        // would not show yet.
        select.AddItem (&item, part, &trkBar, true);
        select.RepaintUpdateRects();
    };
    gRepaintLinks.clearSelectionRects = [] (CScore* score) {
        // Looks at the score's own pointer and does not call Of, so clearing does not make a
        // selection for a score that has none. Without one there are no areas to clear.
        if (CSelect* select = score->m_pSelect.get(); select != nullptr)
            select->ClearUpdateRects();
    };
    // The route is looked up at each call, so commands sent before the shell has set its routes,
    // or after they were reset, are dropped and do not call an empty function.
    gBarEditLinks.doCommand = [] (int id, int parameter) { if (gRoutes.doCommand) gRoutes.doCommand (id, parameter); };
    // Answers false while there is no main view, so layout code running without a window takes the
    // same path as when the score view is not shown.
    gLinearLayoutLinks.scoreViewShown = [] { return gMainView != nullptr && gMainView->IsScoreViewShown(); };
    InstallBarDragTasks();
    InstallDragTaskMaker();
    // Items send a command without a parameter, and -1 is passed in its place. A command handler
    // must therefore accept -1 as well as a real value.
    gItemLinks.doCommand = [] (int id) { if (gRoutes.doCommand) gRoutes.doCommand (id, -1); };
    gCommandLinks.fileCommand = [] (int id) { if (gRoutes.doFileCommand) gRoutes.doFileCommand (id); };
    gCommandLinks.runComposerTools = [] (CScore& score, bool repeat) { return RunComposerTools (score, repeat); };
    gCommandLinks.runExportAudio = RunExportAudioDlg;
    gCommandLinks.extendSlur = [] (TScoreContext& context, CBarItem& item) { ExtendSlur (context, item); };
    gCommandLinks.insertGraphic = InsertGraphic;
    // The stored folder is text from the preferences and may be empty. juce::File expects an
    // absolute path, so anything else gives an empty File and the caller falls back to its own
    // starting place.
    gCommandLinks.pictureFolder = [] {
        const juce::String& folder = gPrefs.m_imageInputFolder;
        return juce::File::isAbsolutePath (folder) ? juce::File (folder) : juce::File();
    };
    gCommandLinks.storePictureFolder = [] (const juce::File& file) {
        // Keeps the folder and not the picture itself: after choosing /music/art/cover.png the
        // setting holds /music/art, and the next search for a picture starts there.
        gPrefs.m_imageInputFolder = file.getParentDirectory().getFullPathName();
    };
    gEditActionLinks.doCommand = [] (int id, int parameter) { if (gRoutes.doCommand) gRoutes.doCommand (id, parameter); };
    gDragLinks.removeOverlay = [] { HideDragBubble(); };
    gEditActionLinks.editMarks = EditNoteMarks;
    gEditActionLinks.recordPartAlteration = &RecordPartAlteration;
    // Without a score view the count is 0, so a loop over the panes simply does nothing.
    gCommandLinks.countPagePanes = [] { return gScoreView != nullptr ? gScoreView->GetNumPanes() : 0; };
    gCommandLinks.pagePaneBounds = [] (int page) -> std::optional<juce::Rectangle<int>> {
        // The bounds are in the pane's own coordinates and start at 0, 0: a pane of 600 by 800
        // gives that size at the origin wherever it stands on the screen. A page without a pane
        // gives nullopt.
        if (auto* pane = CScoreView::GetValidPagePane (page))
            return pane->getLocalBounds();
        return std::nullopt;
    };
    gCommandLinks.repaintPagePane = [] (int page, juce::Rectangle<int> area) {
        // A page that has no valid pane is skipped, since nothing of it is on the screen to draw
        // again.
        if (auto* pane = CScoreView::GetValidPagePane (page))
            pane->repaint (area);
    };
    gSelectionViewLinks.repaintPageRects = RepaintPageRects;
    // Tasks describe areas in their own record type, which is rebuilt here as the view's type,
    // field by field in the same order. The score is not used by this link. An empty list ends as
    // a call with a count of 0.
    gTaskLinks.repaintPageRects = [] (CScore&, const std::vector<TPageRect>& rects) {
        std::vector<TUpdateRect> records;
        for (const TPageRect& rect : rects)
            records.push_back ({ rect.page, rect.x, rect.y, rect.width, rect.height });
        // The view reads the records through a plain pointer, which is good for the length of this
        // call; the vector is gone once the lambda returns, so the pointer must not be kept.
        RepaintPageRects (records.data(), static_cast<int> (records.size()));
    };
    // The four fonts are linked by address, so the score fonts see changes made to these globals
    // later. The globals must outlive every user of the links.
    gScoreFontLinks.standardMusicFont = &gDefaultMusicFont;
    gScoreFontLinks.raziroMusicFont = &gGrooveMusicFont;
    gScoreFontLinks.bravuraFont = &gAltMusicFont;
    gScoreFontLinks.raziroTextFont = &gGrooveTextFont;
    InstallDocumentViewLinks();
    // Besides their part in a full reset, these page resets give the links their starting state
    // here. They run before the gPageEditLinks entries assigned near the end, which are then set
    // on top of that state.
    ResetPageMenuLinks();
    ResetPageEditLinks();
    ResetPageDropLinks();
    InstallLibraryPanelLinks();
    PageTextEntry::InstallPageTextEntry();
    InstallChordPageLinks();
    InstallTextPageLinks();
    gScoreFileLinks.writeAudioGraph = WriteScoreAudioGraph;
    gScoreFileLinks.readAudioGraph = ReadScoreAudioGraph;
    gScoreFileLinks.showScoreGraph = ShowScoreGraph;
    // MusicXML and MIDI imports hand over a finished score through the same function, so a change
    // in how imported scores are taken in affects both.
    gMusicXmlLinks.attachScore = AttachImportedScore;
    gMidiImportLinks.attachScore = AttachImportedScore;
    gScoreLinks.releaseGraph = ReleaseScoreGraph;
    gScoreLinks.dropPressTask = DropPressTaskOf;
    gScoreFileLinks.writeHitPoints = &CHitPoint::WriteHitPoints;
    gScoreFileLinks.readHitPoints = &CHitPoint::ReadHitPoints;
    gScoreFileLinks.stepProgress = StepProgressIfReady;
    gScoreFileLinks.askYesCancel = [] (const juce::String& title, const juce::String& line, const juce::String& line2) {
        return CAlert::AskYesCancel (title, line, line2);
    };
    gScoreFileLinks.getVideoPath = GetVideoPath;
    gScoreFileLinks.getVideoVolume = GetVideoVolume;
    gScoreFileLinks.openVideo = OpenVideo;
    gScoreFileLinks.setVideoVolume = SetVideoVolume;
    gScoreFileLinks.writeParts = [] (const CScore& score, juce::XmlElement& root) { score.WriteActiveParts (root); };
    InstallCurrentScoreLinks();
    // Read from the preferences at each call, so a default device chosen while the program runs
    // applies to the next score file without installing again.
    gScoreFileLinks.getDefaultDevice = [] { return gPrefs.m_defaultDevice; };
    // The hit part the commands set and read is the page view's hit area (3 the marks).
    gCommandLinks.setHitPart = [] (int part) { gHitArea = part; };
    gCommandLinks.getHitPart = [] { return gHitArea; };
    gScoreFileLinks.readParts = [] (CScore& score, const juce::XmlElement& root) {
        // A file without parts gets one part per track.
        if (CXmlAttr::FindChild (root, "ActiveParts") != nullptr)
            score.ReadActiveParts (root);
        else
            score.RebuildParts();
    };
    InstallDocumentSeams();
    // The inspector's track page follows the current track, the track
    // operations and the undo of its own "Edit Track".
    gTrackEditLinks.refreshTrackInfo = [] {
        // The panel is tested because track operations and undo can run while the inspector is not
        // there; it is then simply not updated.
        if (gTrackInfoPanel != nullptr)
            gTrackInfoPanel->UpdateFromTrack();
    };
    // Copies the function just assigned, so this line has to stay below it: placed earlier it
    // would copy whatever the link held before. A later change to the first link does not reach
    // this copy.
    gCommandLinks.repaintTrackInfo = gTrackEditLinks.refreshTrackInfo;
    // The track number passed in is ignored, because both panels look up what they show for
    // themselves. Each is tested separately, since one can exist without the other.
    gCurrentScoreViews.refreshTrackPanels = [] (int) {
        if (gInfoPanel != nullptr)
            gInfoPanel->UpdatePanels();
        // The graphic editor's track box names the track its lanes show.
        if (gGraphicInfo != nullptr)
            gGraphicInfo->FillTrackList();
    };
    // A drum note pressed on the page picks its entry of the drum map.
    gPageMouseLinks.selectDrumInstrument = [] (int pitch) {
        // The pitch is passed on as it was played, and the panel has to find the matching entry
        // itself. Without the panel the press has no effect here.
        if (gTrackInfoPanel != nullptr)
            gTrackInfoPanel->SelectDrumPart (pitch);
    };
    // The text, title-block and header edits (after the page view's links
    // and the items' links are in place).
    InstallPageItemEdits();
    // The expression dialog: an expression of the score, a new one of the
    // expression tool and an entry of the expression library.
    gNoteItemDialogLinks.runEditExprDlg = RunEditExprDlg;
    // The page's new expression, the score's existing one and the library's entry use three
    // different dialog functions, each with its own link, so a change to one does not reach the
    // others by itself.
    gPageEditLinks.editExpression = RunNewExpressionDlg;
    gPageEditLinks.expressionDefaults = NewExpressionDefaults;
    gPanelItemLinks.runExpressionDialog = RunLibraryExpressionDlg;
}

namespace
{
    // How long the reset lets a dismissed menu's window close.
    constexpr int DISMISSED_MENU_ROUND_MS = 20;
}

// Calls the reset of each module that owns program-wide globals, which
// leaves every link empty, then installs the start-up links again.
void ResetProgramGlobals()
{
    // A menu left open stays modal and would block every pane's mouse. Its
    // window goes, and its answer arrives, on the next message round: run
    // that first, so that the modules' resets below have the last word.
    if (juce::PopupMenu::dismissAllActiveMenus())
        juce::MessageManager::getInstance()->runDispatchLoopUntil (DISMISSED_MENU_ROUND_MS);
    // The open scores go first, while the links are still filled. Anything their release calls
    // through a link, such as releaseGraph or dropPressTask, then still reaches its module;
    // ResetScoreLinks further down comes later for that reason.
    ResetOpenScores();
    ResetPickInstrumentGlobals();
    ResetLibrarySearch();
    ResetImportProgress();
    ResetProgressWindows();
    ResetExportAudioSettings();
    ResetDocumentLinks();
    ResetDocumentFiles();
    ResetEditKeys();
    ResetPlayFollower();
    ResetNewScoreInfo();
    ResetPrefsColors();
    CRawMemory::Reset();
    ResetFontTable();
    // The palette is built anew and not emptied, so colours are available to the resets that
    // follow and to whatever draws afterwards.
    BuildPalette();
    ResetArtistGlobals();
    ResetPrintGlobals();
    ResetPrintDestinations();
    ResetErrorCode();
    ResetBeatChartGlobals();
    ResetChainView();
    ReleasePaperCache();
    ResetTimeCodeGlobals();
    ResetFontMapGlobals();
    ResetFileVersion();
    ResetScoreFileLinks();
    ResetScoreXmlFileGlobals();
    ResetBarItemGlobals();
    ResetTrkBarGlobals();
    ResetItemLinks();
    ResetTextDrag();
    ResetSlurStylePreview();
    ResetExpressionDrag();
    ResetTextLayoutGlobals();
    ResetTimingLinks();
    // A plain pointer with no reset function of its own. It is cleared and not deleted, so the
    // tempo it pointed at has to be released by its owner.
    gTempoInEdit = nullptr;
    ResetTrkBarSearchGlobals();
    ResetAutoBeamGlobals();
    ResetNotationGlobals();
    // These synthesizer classes hold data shared by the whole program, so dropping it here makes
    // the next user load or build it afresh.
    MFileMem::ForgetSharedImages();
    MSynVoiceTables::ForgetShared();
    // True is the starting state of this switch; setting it undoes a change made to it during the
    // run.
    MSynVoicesWtbl::SetBankFallback (true);
    ResetTrackGlobals();
    ResetCurrentChain();
    ResetSystemChainHook();
    ResetScoreLinks();
    ResetPartGlobals();
    ResetDocumentEditLinks();
    ResetToolPanelLinks();
    ResetActivationLinks();
    ResetChannelLinks();
    ResetBarEditLinks();
    ResetLinearLayoutLinks();
    ResetDragTaskLinks();
    ResetScoreFontLinks();
    ResetScoreViewLinks();
    ResetScoreGlobals();
    ResetEngraverGlobals();
    CAlert::Reset();
    ResetAlertLinks();
    ResetVoiceNames();
    ResetTemplatePreview();
    ResetNoteMarkGlobals();
    ResetNoteGlobals();
    ResetRawNoteServices();
    ResetNoteLinks();
    ResetDragState();
    ResetClefGlobals();
    ResetRepaintLinks();
    ResetTaskLinks();
    ResetClipboard();
    ResetStemTaskGlobals();
    ResetFlipTaskGlobals();
    ResetPasteOptions();
    gScoreOrder = false;
    ResetScoreAccessors();
    ResetSelectionLinks();
    ResetPlacementLinks();
    ResetCollisionLinks();
    ResetSystemDrawLinks();
    ResetTechniqueLinks();
    ResetOttavaLinks();
    ResetChordFrameLinks();
    ResetPreferencesStore();
    CRunMarker::Reset();
    ResetPrefs();
    ResetPaletteKeyMaps();
    // Assigning an empty value clears every entry of a table at once, including any added to it
    // later. The entries that InstallProgramLinks names come back at the end of this function.
    gThemeLinks = {};
    gPrefDialogLinks = {};
    gPrefsTab = 0;
    // Clears the pointer without deleting the dialog, so whoever opened the scan dialog remains
    // responsible for it.
    gScanDialog = nullptr;
    gMidiDeviceNames.clear();
    // Called directly and not through the engine's link, so it works even if that link is empty.
    // It comes well before ResetAudioEngineGlobals because a plug-in's editor has to be gone
    // before the plug-in it shows.
    CloseAllPluginWindows();
    // InstallProgramLinks does not name this table or the next one, so unless one of the
    // installers it calls fills them, they stay empty until the palette and the shell set them
    // again.
    gPaletteKeyLinks = {};
    gToolPanelShellLinks = {};
    ResetToolBoxHost();
    gSymbolScroll = 0;
    ResetToolMenuLinks();
    // The two drag frames are deleted, not just forgotten, so a drag left unfinished does not
    // leave its window on the screen.
    DeleteDragFramePane();
    DeleteDragExprFrame();
    ResetStepInput();
    ResetToolState();
    // Passing null takes the palette's note tools out of use, so nothing goes on pointing at tools
    // of a palette that may no longer exist.
    InstallPaletteNoteTools (nullptr);
    ResetPageMouseState();
    PageTextEntry::ResetPageTextEntry();
    PageDataMode::ResetPageDataMode();
    ResetNoteEntryGlobals();
    ResetDataFolders();
    ResetMovieAudio();
    ResetVideoView();
    ResetExpressionLibrary();
    ResetChordTunings();
    ResetGuitarLib();
    ResetChordSettings();
    ResetChordRecognition();
    ResetChordPanelState();
    ResetStyleFileLinks();
    ResetDocumentSeams();
    ResetCommandState();
    ResetEditActionLinks();
    ResetCommandLinks();
    ResetTaskMakers();
    ResetEditTaskGlobals();
    ResetBusStripLinks();
    ResetMixerGlobals();
    ResetTrackHeaderGlobals();
    ResetGraphicEditorGlobals();
    ResetTrackEditLinks();
    ResetNoteItemDialogLinks();
    ResetRepeatCount();
    ResetBarreSettings();
    ResetDynamicChangeFlags();
    ResetHairpinChangeFlags();
    ResetHumanizeSettings();
    ResetModifyNoteSettings();
    ResetModifyCtrlSettings();
    ResetLayoutDialogLinks();
    ResetPageItemDialogLinks();
    ResetRehearsalOptions();
    // Tempo, playback time and quantize.
    ResetPlaybackEditDialogLinks();
    ResetQuantizeSettings();
    ResetOffsetSettings();
    ResetChangeFontsGlobals();
    ResetTrackDialogLinks();
    ResetExplodeSettings();
    ResetTablatureSettings();
    ResetRemapSounds();
    ResetTrackStateOps();
    ResetExtractContext();
    ResetTrackMixerOps();
    ResetTrackMixerLinks();
    ResetTrackPresets();
    ResetPanelItemLinks();
    ResetMeterDialogLinks();
    ResetFontDialogLinks();
    ResetEditMeter();
    ResetFindLinks();
    ResetSelectionFilters();
    ResetSelectionGlobals();
    ResetDragTaskGlobals();
    ResetToolLinks();
    ResetPageTextDragLinks();
    ResetDragSelectGlobals();
    ResetCurrentScoreGlobals();
    ResetTapeDeckSeams();
    ResetTapeDeckState();
    ResetTransportState();
    ResetTransportRemote();
    ResetFloatingWindows();
    ResetPendingTransportInput();
    ResetAudioEngineGlobals();
    ResetMetronome();
    ResetMidiHub();
    ResetMidiFileWriter();
    ResetAppGlobals();
    ResetStartupClock();
    ResetStartupFonts();
    ResetContentCompGlobals();
    ResetShellSeams();
    ResetRoutingSeams();
    ResetMainWindowGlobals();
    ResetMainViewGlobals();
    CKeyLayer::Reset();
    ResetCursorGlobals();
    ResetMarkMetrics();
    ResetControlGlobals();
    // Hides the bubble by a direct call, since the removeOverlay link that normally does it may
    // have been emptied by the resets above.
    HideDragBubble();
    ResetDeviceLookups();
    ClearDeviceTable();
    ResetDevicePortLinks();
    // Stops plug-in loads still waiting on a timer. Left running, one could fire after the reset
    // and work on devices and engine state that have been cleared.
    CPluginLoadTimer::CancelAll();
    ResetDeviceMenus();
    ResetInstrumentList();
    ResetMusicXmlLinks();
    ResetMidiImportLinks();
    ResetArticulationPanelGlobals();
    // This has to stay last: an earlier place would let the resets after it empty links it had
    // just filled. A new module's reset belongs above this call, and its links belong in
    // InstallProgramLinks, or they will be missing after the first reset.
    InstallProgramLinks();
}
