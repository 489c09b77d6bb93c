#pragma once

#include <juce_core/juce_core.h>

// Everything the command describers read of the program, taken at the
// moment a command is described: the shown score (gScore), the main score
// (gMainScore), the open scores, the recent files, the activity flags, the
// switches of the preferences and the state of the windows and panels.
// Describers work on this record alone, so a test describes commands from a
// record it fills itself.
struct TCommandContext
{
    // Activity.
    bool playing = false;        // gPlaying
    bool writingScore = false;   // a score file is being written
    bool autoSaving = false;     // an automatic save runs
    bool printing = false;       // gPrinting

    // The open scores (0 to 4) by their name fields, and the recent files.
    int openScores = 0;
    juce::StringArray openScoreNames;
    juce::StringArray recentFiles;

    // The shown score.
    bool hasScore = false;
    int scoreTracks = 0;
    bool scoreModified = false;
    juce::String scoreFilePath;  // empty for a score never saved
    int scoreParts = -1;         // -1: no parts list

    // The main score.
    bool hasMainScore = false;
    bool mainIsPart = false;
    int mainTracks = 0;
    int mainBars = 0;
    int undoPosition = 0;
    int undoTasks = 0;
    juce::String undoText;       // "Undo" and the name of the task below the position
    juce::String redoText;       // "Redo" and the name of the task at the position
    int selectedItems = 0;
    bool firstSelectedHasInspector = false;
    bool selectedHairpin = false;    // a hairpin is among the selected items

    bool clipboardHasData = false;
    int lastCommand = -1;
    bool editMidiData = false;

    // The shown score's structure and current position.
    bool scoreIsPart = false;
    int scoreBars = 0;
    bool linearView = false;
    int pageSystems = -1;        // systems on the current page; -1 no page
    int scorePages = 0;          // pages of the shown score (1 in the linear view)
    bool hasSystem = false;      // the current system exists
    bool systemIsLast = false;   // its flag 0x04: the last system
    int systemFirstBar = 0;
    int systemBars = 0;
    int currentBar = -1;         // the current measure's index; -1 none
    int currentBreak = 0;        // its break kind: 1 page, 2 system
    bool rebarHasWork = false;   // Rebar from here would deal notes out again
    bool beatChartShown = false; // its beat-chart bit (0x10)
    bool ossiaAbove = false;     // the current track-bar shows an ossia above
    bool ossiaBelow = false;     // and below
    bool trackSoloed = false;    // the current track
    bool trackMuted = false;
    juce::StringArray trackSetNames;   // the main score's track sets

    // The shown score's selection.
    int scoreSelectedItems = 0;
    int scoreSelectedNotes = 0;
    int firstSelectedChannel = -1;     // of the first selected note or rest; -1 none
    int selectedTrackCount = 0;        // tracks that hold selected measures
    bool selectionOnStaffGroup = false; // a track of the selection has two or three staves
    bool redoPitches = false;

    // The shown score's view and playback settings.
    bool showRulers = false;
    bool showMargin = false;
    bool showGrid = false;
    bool colourSymbols = false;
    bool showInvisible = false;
    bool showHandles = false;
    int playStyle = 0;           // 0 as recorded, 1 swing, 2 as written
    bool playRepeats = false;
    int pageZoom = 100;
    int linearZoom = 100;
    int pageArrangement = 0;     // 0 horizontal, 1 vertical
    int fitMode = 0;             // 0 none, 1 page width, 2 page height, 3 whole page
    bool allVoices = true;
    int voice = 0;               // the current voice 0-7
    bool scoreAreaShown = true;  // the main view shows the score area
    int trackViewZoom = 0;       // the track view's zoom while Zoom In / Out step it (the main
                                 // view in another mode than the score's, a score with tracks
                                 // and measures), else 0

    // The switches of the preferences, by their keys.
    bool prefBeam = false, prefCorrect = false, prefSpace = false, prefRests = false, prefTranscribe = false;
    bool prefWrap = false, prefCollisions = false, prefTitleHolders = false, prefBreaks = false;
    bool prefTrackVoiceNames = false, prefSecondaryNames = false, prefThru = false;
    bool prefClickInRecord = false, prefClickInPlay = false, prefClickInCountOff = false;
    bool holdNoteValues = false;

    // Windows and panels.
    int currentScore = -1;       // index of the shown score among the open ones
    bool keyBindingsOpen = false;
    bool keyboardVisible = false;
    bool videoVisible = false;
    bool toolPanel = false;      // the tool panel exists
    bool stepInput = false;      // MIDI step input is on (gStepInputOn)
    bool addArticulation = false; // step entry adds the armed articulation
    juce::Array<int> panelsOn;   // Windows ids (0x2920-0x292B) whose transport button is on
    juce::String appName;
    int language = 0;            // gLanguage: the interface language in effect

    // The transport, the mouse tool and the cursor's surroundings, as the
    // transport, tool and navigation commands need them.
    int playState = 0;           // gPlayState: 0 stopped, 1 playing, 2 recording
    int tool = 0;                // the mouse tool: 0 select, 1 insert, 2 eraser, 3 scale, 4 hand, 5 zoom
    int currentTrack = 0;
    int currentStaff = 0;
    int currentClock = 0;        // the cursor's clock in its measure
    int currentHPos = 0;         // the cursor's place, 1/1024 of the note area
    int currentBarLength = 0;    // clocks: the larger of the measure's nominal and actual lengths
    int firstBarPickupGap = 0;   // clocks missing from the first measure (where rewind puts the cursor)
    int currentPage = 0;
    bool viewAtOrigin = true;    // the score view port shows its top-left corner
    bool notePrevious = false;   // a note step has a note or rest to go to (CScore::FindNoteStep)
    bool noteNext = false;
    bool noteAbove = false;
    bool noteBelow = false;
    // The shown score's tracks as the Tracks menu reads them.
    bool anyTrackSoloedOrMuted = false;  // a track's own solo or mute bit is on
    bool anyTrackHidden = false;         // a track set hides a track
    // The Edit menu's select-by-kind commands (Notes 0x2135 to Pedal Off
    // 0x2143) that would change the shown score's selection, one bit each
    // from Notes (SelectByKindEffects).
    unsigned selectByKindEffects = 0;

    // Nothing plays or records.
    bool IsStill() const { return ! playing; }
    // Still, and no score file or automatic save is being written.
    bool IsQuiet() const { return IsStill() && ! writingScore && ! autoSaving; }
    // Quiet, and no print job runs.
    bool IsQuietPrint() const { return IsQuiet() && ! printing; }
};

// The record as the program stands now.
TCommandContext ReadCommandContext();
