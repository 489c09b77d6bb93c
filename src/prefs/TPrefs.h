#pragma once

#include "prefs/TEngraverSettings.h"
#include "prefs/TTheme.h"
#include "render/TFontInfo.h"

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <cstdint>

// The text kinds of the default fonts ("FontNames"), in the document's order.
enum TPrefFont : int
{
    PREF_FONT_BAR_TEXT,
    PREF_FONT_SYSTEM_TEXT,
    PREF_FONT_REHEARSAL_TEXT,
    PREF_FONT_PAGE_TEXT,
    PREF_FONT_LYRIC_TEXT,
    PREF_FONT_BAR_NUMBER,
    PREF_FONT_TRACK_NAME,
    PREF_FONT_TRACK_ABBR,
    PREF_FONT_TABLATURE,
    PREF_FONT_ENDING,
    PREF_FONT_TEMPO,
    PREF_FONT_METER,
    PREF_FONT_MULTI_REST,
    PREF_FONT_METRONOME,
    PREF_FONT_CHORD,
    PREF_FONT_GUITAR,
    PREF_FONT_GUITAR_FRET,
    NUM_PREF_FONTS
};

// The user's preferences, one program-wide record (gPrefs) that every
// subsystem reads directly and the preferences dialog edits in place (it
// keeps a whole copy to undo its edits). The member values are the start
// values of a run; InitResourcePaths sets the factory defaults, ReadPrefs
// then takes what the "Prefs" document of "Preferences.settings" stores, and
// WritePrefs stores it back at quit. The document keys are in quotes.
struct TPrefs
{
    std::int32_t m_version = 1284;   // "Version": stored and read back, nothing interprets it
    std::int32_t m_version2 = 1280;  // the record's second version word, never stored
    // Interface language chosen for the next start ("Language" of the
    // settings store): 0 English, 1 French, 2 Italian, 3 German, 4 Japanese,
    // 5 Chinese-Simplified, 6 Chinese-Traditional, 7 Norwegian, 8 Spanish,
    // 9 Russian. The language in effect is gLanguage.
    std::int32_t m_language = 0;
    bool m_isFullScreen = false;                // "IsFullScreen": the main window's state at quit
    bool m_playInFullScreen = false;            // "PlayInFullScreen": hide the panels while playing
    juce::Rectangle<int> m_mainWindowBounds;    // "MainWindowBounds": its bounds at quit
    float m_dialogOpacity = 0.6f;               // "DialogOpacity": 0-1, alpha of dialog backgrounds
    bool m_pluginsOnTop = true;                 // "PluginsOnTop"
    bool m_showBorder = false;                  // "ShowBorder": 16-pixel side borders
    bool m_beam = true;              // "Beam": beam automatically after entry
    bool m_space = true;             // "Space": space the notes automatically
    bool m_transcribe = true;        // "Transcribe": transcribe recordings
    bool m_libraryAutoSave = false;  // "AutoSave" of "Libraries": the libraries save their changes
    bool m_wrap = true;              // "Wrap": wrap systems
    bool m_skipTiedNotes = true;     // "SkipTiedNotes": lyrics skip tied notes
    bool m_doubleBar = true;         // "DoubleBar": a key change adds a double bar
    int m_noteNameType = 0;          // "NoteNameType": 0 standard, 1 B=H (German B and H), 2 solfege
    bool m_dragChromatic = false;    // "DragChromatic": notes dragged or nudged move by semitones (Shift inverts)
    bool m_showTempoValue = false;   // "ShowTempoValue": new tempo marks show their value
    bool m_showTempoText = false;    // "ShowTempoText": new tempo marks show their text
    bool m_rawHeads = false;         // "RawHeads": drawing option of raw notes
    bool m_linearHasData = false;    // "LinearHasData": the linear view shows the graphic editor
    bool m_manualSlurs = false;      // "ManualSlurs": draw slurs while inserting
    bool m_showGuitarFrames = false; // "ShowGuitarFrames": new scores show guitar frames
    bool m_showTitleHolders = true;  // "ShowTitleHolders"
    bool m_showDataExpressions = false; // "ShowDataExpressions": the graphic editor's lanes show expression data
    bool m_showBreaks = true;        // "ShowBreaks"
    int m_middleC = 1;               // "MiddleC": middle C is 0 C3, 1 C4, 2 C5
    bool m_dragNote = true;          // "DragNote": play notes while they are edited
    int m_volumeCtrl = 7;            // "VolumeCtrl": MIDI controller number of volume
    bool m_dragChord = false;        // "DragChord": a pressed chord sounds and selects every head
    bool m_resetModWheel = false;    // "ResetModWheel": a channel reset sets the mod wheel
    bool m_chordPanelFrames = true;  // "ChordPanelFrames": the chord panel shows guitar frames
    int m_resetModWheelValue = 0;    // "ResetModWheelValue": the value it sets
    bool m_stepEnterTypedPitch = false; // "StepEnterTypedPitch": step input enters a typed pitch directly
    bool m_showTimeCode = false;     // "ShowTimeCode": the time pane shows SMPTE time
    bool m_showTempo = false;        // "ShowTempo": the time pane shows tempo and meter
    bool m_correct = false;          // "Correct": show notes out of range
    bool m_leftEdgeBarline = false;  // "LeftEdgeBarline"
    int m_extractPercentage = 0;     // "Percentage" of "Extract": written, never read; 0 in every run
    bool m_rests = true;             // "Rests": fill the voices with rests
    int m_grid = 0;                  // "Grid": grid index of the tuplet task
    bool m_showTrackVoiceNames = false; // "ShowTrackVoiceNames"
    bool m_showSecondaryNames = true;   // "ShowSecondaryNames"
    bool m_showUndoBtns = true;         // "ShowUndoBtns": undo and redo in the transport bar
    bool m_fitImportedScores = false;   // "FitImportedScores": imported files are fitted in view
    // Edit options of note insertion, not stored:
    bool m_bChordSameValue = false;  // a note joins a chord only of its own value
    bool m_bAutoVoice = false;       // a note whose time is taken goes to a free voice
    bool m_collisions = true;        // "Collisions": active symbol spacing
    bool m_largeTools = false;       // "LargeTools": side panels 300 pixels wide, not 280
    int m_themeIndex = 0;            // "Theme": interface theme 0-5
    // Recording.
    bool m_splitEnabled = true;      // "SplitEnabled": recorded notes are split between two staves
    bool m_oneVoice = false;         // "OneVoice": recordings are notated without voice separation
    int m_filterType = 0;            // "Type" of "Filter": 0 all, 1 only the checked kinds, 2 all except them
    int m_splitPitch = 60;           // "SplitPitch": note number of the split point
    bool m_tuplets = false;          // "Tuplets": triplets are recognised
    bool m_staccato = false;         // "Staccato": short notes on beats get a staccato mark
    bool m_tenuto = false;           // "Tenuto": held notes on beats get a tenuto mark
    int m_staccatoValue = 50;        // "StaccatoValue": at most this percent of the value sounds
    int m_tenutoValue = 100;         // "TenutoValue": at least this percent of the value sounds
    // The recording filter's event kinds ("Filter").
    bool m_filterNotes = true;            // "Notes"
    bool m_filterProgramChange = false;   // "ProgramChange"
    bool m_filterPitchBend = false;       // "PitchBend"
    bool m_filterChannelPressure = false; // "ChannelPressure"
    bool m_filterAfterTouch = false;      // "AfterTouch"
    bool m_filterDX7AfterTouch = false;   // "DX7AfterTouch"
    bool m_filterModWheel = false;        // "ModWheel"
    bool m_filterBreath = false;          // "BreathController"
    bool m_filterFoot = false;            // "FootController"
    bool m_filterPortamentoTime = false;  // "PortamentoTime"
    bool m_filterVolume = false;          // "Volume"
    bool m_filterPan = false;             // "Pan"
    bool m_filterSustain = false;         // "Sustain"
    bool m_filterPortamentoPedal = false; // "PortamentoPedal"
    int m_renderType = 0;            // "RenderType": render mode of audio export
    bool m_audioExportFlag = false;  // read by audio export only, not stored
    // The metronome ("Metronome"): switches, count-in bars, then note
    // number, velocity, duration, port id and channel (from 0) of the
    // accented and of the other clicks.
    bool m_clickEnabled = false;     // "ClickEnabled"
    bool m_clickInRecord = true;     // "ClickInRecord"
    bool m_clickInPlay = false;      // "ClickInPlay"
    bool m_clickInCountoff = false;  // "ClickInCountoff"
    int m_countBars = 1;             // "CountBars": count-in measures
    int m_accentedPitch = 80;
    int m_accentedVelocity = 120;
    int m_accentedDuration = 50;
    int m_accentedDevice = 0;
    int m_accentedChannel = 9;
    int m_unaccentedPitch = 74;
    int m_unaccentedVelocity = 80;
    int m_unaccentedDuration = 40;
    int m_unaccentedDevice = 0;
    int m_unaccentedChannel = 9;
    bool m_thruOn = true;            // "ThruOn": MIDI keyboard thru
    // The MIDI thru target that follows the current track (not stored):
    // port (-1 none), channel and three further values.
    int m_thruPort = -1;
    int m_thruChannel = 0;
    std::array<int, 3> m_thruExtra {};
    int m_quantizeIndex = 5;         // "QuantizeIndex": index into gNoteDurations (5 a sixteenth)
    bool m_useDefaultDevice = false; // "UseDefaultDevice": MIDI file import uses the default device
    int m_defaultDevice = 0;         // "DefaultDevice": its port id
    int m_defaultDeviceChannel = 0;  // "DefaultDeviceChannel": its channel
    int m_syncPort = -1;             // the sync output's port id, -1 none (from "SyncDevice" at start-up)
    bool m_sendSync = false;         // "SendSync": MIDI clock, song position, start and stop to the sync port
    bool m_localOff = false;         // "LocalOff": send Local off at start-up
    bool m_localOn = false;          // "LocalOn": send Local on at exit
    bool m_autoSave = true;          // "Save": the main score is saved automatically
    int m_saveMinutes = 5;           // "SaveMinutes": the automatic save's interval
    bool m_lyricsToEOS = false;      // "LyricsToEOS": lyric-entry option
    // Velocities of the 16 dynamics "pppp" ... "sfp" (gPrefDynamicNames).
    std::array<int, 16> m_dynamics { 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 110, 110, 110, 110, 110, 110 };
    // The ten paths.
    juce::String m_chordLibraryPath;      // the chord-symbol and guitar-frame library
    juce::String m_expressionLibraryPath; // the expression library
    juce::String m_lastDevice;            // "LastDevice": last device of the instrument library panel
    juce::String m_lastLibrary;           // "LastLibrary": its last library
    juce::String m_musicFolder;           // "MusicFolder": where Open... starts
    juce::String m_audioExport;           // "AudioExport": where audio is exported
    juce::String m_imageInputFolder;      // "ImageInputFolder": where pictures are looked for
    juce::String m_importInputFolder;     // "ImportInputFolder": the folder of the last imported file
    juce::String m_autoSaveFolder;        // "AutoSaveFolder": where the automatic saves go
    juce::String m_syncDevice;            // "SyncDevice": the MIDI sync output's name
    // The engraver settings of new scores, at the factory values.
    TEngraverSettings m_engraver {};
    // Default fonts of the 17 text kinds (TPrefFont); a size of 0 stands for
    // the default text font until the defaults are set.
    std::array<TFontInfo, NUM_PREF_FONTS> m_fonts {};
    // Chord-quality values of "Libraries".
    std::uint8_t m_chordMajor = 0;       // "Major"
    std::uint8_t m_chordMinor = 0;       // "Minor"
    std::uint8_t m_chordDiminished = 0;  // "Diminished"
    std::uint8_t m_chordAugmented = 0;   // "Augmented"
    // The colours of the interface theme (SetThemeColours).
    TTheme m_theme {};
    // Palette numbers (0-143 of gPalette) of selected items and of items
    // drawn in their inactive state; not stored.
    std::uint8_t m_selectionColor = 1;
    std::uint8_t m_hiddenColor = 12;
    // "VoiceColors": palette number of each voice 0-7.
    std::uint8_t m_voiceColors[8] = { 0, 5, 60, 66, 85, 95, 6, 72 };
    bool m_advanceCursor = true;     // "AdvanceCursor": the insertion point moves on
    bool m_advanceAfterPaste = false; // "AdvanceAfterPaste": the cursor moves past what was pasted
    bool m_noRehearsalBox = false;   // "NoRehearsalBox": rehearsal marks draw no enclosure
    bool m_showAllPopupNames = true; // "ShowAllPopupNames": all controller and key switch names
    bool m_newScoreFlag = true;      // read by the New Score dialog, not stored
    bool m_newDialog = true;         // "NewDialog": the New Score dialog at start-up
    bool m_palettesWithScore = false; // "PalettesWithScore": palette positions are saved with the score
    bool m_leaveHilighted = false;   // "LeaveHilighted": entered and edited notes stay selected
    // Step input of the tool panel ("StepInput").
    int m_stepDurationPct = 90;          // "StepDurationPct": entered notes play this percent of their value
    int m_stepVelocity = 80;             // "StepVelocity": velocity of step-entered notes
    bool m_stepVelocityAsPlayed = false; // "StepVelocityAsPlayed": take the MIDI keyboard's velocities
    bool m_stepTranspose = true;         // "StepTranspose": transposed scores take the track's transposition
    int m_stepStemDir = 0;               // "StepStemDir": 0 the track's stem setting for the voice, 1 up, 2 down
    bool m_splitStaves = false;          // "SplitStaves": step input splits a piano track's staves

    // Every factory default, the ten paths and the default fonts; the
    // recent-file limit, no stored tool-panel layout, and the engraver
    // settings copied to the current ones.
    void InitResourcePaths();
    // Sets m_theme for "Theme" and "DialogOpacity" and pushes the colours to
    // the main window, the main view and the look-and-feel.
    void SetThemeColours();
    // Builds the "Prefs" document from this record and stores it; the
    // stored tool-panel layout goes into it and is let go (the quit).
    void WritePrefs();
    // The same while the program runs: the stored tool-panel layout goes
    // into the document and stays stored.
    void StorePrefs();
};

extern TPrefs gPrefs;

// Fills gPrefs from the stored "Prefs" document; false without one.
bool ReadPrefs();

// Brings gPrefs back to its start values.
void ResetPrefs();

// The recently opened score files, newest first (full paths), shared with
// the file commands.
extern juce::StringArray gRecentFiles;
// Most entries the list keeps (10 once the defaults are set).
extern int gRecentFileLimit;

// Puts a path at the front of the recent files: equal entries go, and
// entries beyond the limit (at least 1) are dropped.
void AddRecentFile (const juce::String& path);
