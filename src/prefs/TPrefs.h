#pragma once

#include "prefs/TEngraverSettings.h"
#include "prefs/TTheme.h"
#include "render/TFontInfo.h"

#include <juce_graphics/juce_graphics.h>

#include <cstdint>

// The preferences that note and rest entry reads. The preferences document
// keeps many more; these are the switches of automatic layout after an
// entry and the two edit options that live only for the run.
struct TPrefs
{
    bool m_beam = true;              // "Beam": beam automatically after entry
    bool m_space = true;             // "Space": space the notes automatically
    bool m_rests = true;             // "Rests": fill the voices with rests
    bool m_advanceCursor = true;     // "AdvanceCursor": the insertion point moves on
    bool m_advanceAfterPaste = false; // "AdvanceAfterPaste": the cursor moves past what was pasted
    // The other switches of the Options menu, toggled in memory and written
    // at quit. Stored as attributes of "AutoFlags" with the four above, but
    // "ThruOn" of "Playback" and the three clicks of its "Metronome".
    bool m_correct = false;              // "Correct": show notes out of range
    bool m_transcribe = true;            // "Transcribe": transcribe recordings
    bool m_wrap = true;                  // "Wrap": wrap systems
    bool m_collisions = true;            // "Collisions": active symbol spacing
    bool m_showTitleHolders = true;      // "ShowTitleHolders"
    bool m_showBreaks = true;            // "ShowBreaks"
    bool m_noRehearsalBox = false;       // "NoRehearsalBox": rehearsal marks draw no enclosure
    bool m_showTrackVoiceNames = false;  // "ShowTrackVoiceNames"
    bool m_showSecondaryNames = true;    // "ShowSecondaryNames"
    bool m_thruOn = true;                // "ThruOn": MIDI keyboard thru
    bool m_sendSync = false;             // "SendSync": MIDI clock, song position, start and stop to the sync port
    bool m_resetModWheel = false;        // "ResetModWheel": a channel reset sets the mod wheel
    int m_resetModWheelValue = 0;        // "ResetModWheelValue": the value it sets
    bool m_clickInRecord = true;         // "ClickInRecord"
    bool m_clickInPlay = false;          // "ClickInPlay"
    bool m_clickInCountoff = false;      // "ClickInCountoff"
    bool m_dragNote = true;              // "DragNote": play notes while they are edited
    bool m_dragChord = false;            // "DragChord": a pressed chord sounds and selects every head
    bool m_dragChromatic = false;        // "DragChromatic": notes dragged or nudged move by semitones (Shift inverts)
    int m_stepDurationPct = 90;          // "StepDurationPct": entered notes play this percent of their value
    int m_stepVelocity = 80;             // "StepVelocity": velocity of step-entered notes
    bool m_stepVelocityAsPlayed = false; // "StepVelocityAsPlayed": take the MIDI keyboard's velocities
    bool m_stepTranspose = true;         // "StepTranspose": transposed scores take the track's transposition
    int m_stepStemDir = 0;               // "StepStemDir": 0 the track's stem setting for the voice, 1 up, 2 down
    bool m_leaveHilighted = false;       // "LeaveHilighted": entered and edited notes stay selected
    // Edit options, not stored in the preferences file:
    bool m_bChordSameValue = false;  // a note joins a chord only of its own value
    bool m_bAutoVoice = false;       // a note whose time is taken goes to a free voice

    // The record's version ("Version") and the field after it.
    std::int32_t m_version = 1284;
    std::int32_t m_version2 = 1280;
    // The engraver settings of new scores, at the factory values.
    TEngraverSettings m_engraver {};

    // The colours of the interface theme ("Theme").
    TTheme m_theme {};

    // What the application shell reads. The window's state is off and empty
    // until the preferences file holds one, so that a first start shows the
    // window at its least size.
    bool m_showBorder = false;                  // "ShowBorder": 16-pixel side borders
    bool m_largeTools = false;                  // "LargeTools": side panels 300 pixels wide, not 280
    bool m_linearHasData = false;               // "LinearHasData": the linear view shows the graphic editor
    bool m_autoSave = true;                     // "Save": the main score is saved automatically
    int m_saveMinutes = 5;                      // "SaveMinutes": the automatic save's interval
    juce::String m_autoSaveFolder;              // "AutoSaveFolder": where the automatic saves go
    juce::String m_musicFolder;                 // "MusicFolder": where Open... starts
    bool m_splitStaves = false;                 // "SplitStaves": step input splits a piano track's staves
    bool m_isFullScreen = false;                // "IsFullScreen": the main window's state at quit
    juce::Rectangle<int> m_mainWindowBounds;    // "MainWindowBounds": its bounds at quit
    bool m_showUndoBtns = true;                 // "ShowUndoBtns": undo and redo in the transport bar
    bool m_showTempo = false;                   // "ShowTempo": the time pane shows tempo and meter
    bool m_showTimeCode = false;                // "ShowTimeCode": the time pane shows SMPTE time
    bool m_playInFullScreen = false;            // "PlayInFullScreen": hide the panels while playing
    bool m_newDialog = true;                    // "NewDialog" ("AutoFlags"): the New Score dialog at start-up
    bool m_pluginsOnTop = true;                 // "PluginsOnTop" ("AutoFlags")
    int m_countBars = 1;                        // "CountBars" ("Metronome"): count-in measures
    float m_dialogOpacity = 0.6f;               // "DialogOpacity": pop-up menus at this x 1.15
    int m_themeIndex = 0;                       // "Theme": interface theme 0-5
    juce::String m_syncDevice;                  // "SyncDevice" ("Playback"): the MIDI sync output's name
    int m_noteNameType = 0;                     // "NoteNameType": 0 standard, 1 B=H (German B and H), 2 solfege
    int m_volumeCtrl = 7;                       // "VolumeCtrl": the controller that sets a track's volume on MIDI ports
    int m_middleC = 1;                          // "MiddleC": the octave number of middle C, 0 "C3", 1 "C4", 2 "C5"
    juce::String m_importInputFolder;           // "ImportInputFolder": the folder of the last imported file
    // Default fonts of text kinds ("FontNames"); a size of 0 stands for the
    // default text font (the importers take it then).
    TFontInfo m_barTextFont {};                 // "BarText"
    TFontInfo m_lyricTextFont {};               // "LyricText"
    TFontInfo m_tempoFont {};                   // "Tempo": the text font at 10 points
    TFontInfo m_endingFont {};                  // "Ending": the text font at 12 points
    TFontInfo m_metronomeFont {};               // "Metronome"
    // What the notation of performed notes reads.
    int m_quantizeIndex = 5;                    // "QuantizeIndex": the grid's note value (5 a sixteenth)
    bool m_oneVoice = false;                    // "OneVoice": recordings are notated without voice separation
    bool m_tuplets = false;                     // "Tuplets": triplets are recognised
    bool m_staccato = false;                    // "Staccato": short notes on beats get a staccato mark
    int m_staccatoValue = 50;                   // "StaccatoValue": at most this percent of the value sounds
    bool m_tenuto = false;                      // "Tenuto": held notes on beats get a tenuto mark
    int m_tenutoValue = 100;                    // "TenutoValue": at least this percent of the value sounds
    // What recording keeps ("Filter").
    int m_filterType = 0;                       // "Type": 0 all, 1 only notes, 2 all except notes
    bool m_filterNotes = true;                  // "Notes": notes are recorded
};

extern TPrefs gPrefs;

// The recently opened score files, newest first (full paths).
extern juce::StringArray gRecentFiles;

// Brings gPrefs back to its start values.
void ResetPrefs();
