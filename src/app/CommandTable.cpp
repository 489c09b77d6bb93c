/*
 * Holds the program's fixed command table and answers questions about it by command id: the name,
 * description, category, menu and default keys. A category comes from the range an id falls in,
 * not from its row, so one lookup runs over rows and another over id blocks. FillMenuCommandRow
 * checks that an id belongs to one menu and passes it to FillCommandRow, which gathers the row,
 * the category and the parsed keys into JUCE's command info. Key texts are split by
 * GetDefaultKeyPresses and read by ParseKeyText, which asks NamedKeyCode for keys spelled as
 * words. The tables are constant, so the lookups need no setup and no order of calls; only the
 * translated texts depend on the language in force when a row is filled.
 */
#include "app/CommandTable.h"

#include "platform/CKeyLayer.h"
#include "platform/KeyText.h"

namespace
{
    // Each row gives the id, the name, the description and the default key text. The id is the
    // identity: names repeat, as "Recent scores" does on many rows and "Triplet" on 0x2579 and
    // 0x25B4. Rows are not in id order (0x2512 stands between 0x2573 and 0x2575), so a binary
    // search would not work here. Key texts use the spelling ParseKeyText reads: modifiers ending
    // in "+", then a character or a key name, with alternatives separated by ", ". Upper and lower
    // case matter in modifiers and key names.
    const TCommandRow kCommandRows[] = {
        { 0x2000, "New", "Create a new score", "Ctrl+n" },
        { 0x2001, "Open...", "Open an existing score", "Ctrl+o" },
        { 0x2100, "Undo", "Undoes the previous action", "Ctrl+z" },
        { 0x2101, "Redo", "Redoes the last action", "Ctrl+Shift+z" },
        { 0x2002, "Close", "Closes the current score", "Ctrl+w" },
        { 0x2003, "Save", "Saves the current score", "Ctrl+s" },
        { 0x2004, "Save As...", "Saves the current score with new name", "" },
        { 0x2005, "Revert", "Revert to the previous score", "" },
        { 0x2010, "Import...", "Import file", "" },
        { 0x2011, "As MIDI file...", "As MIDI file", "" },
        { 0x2012, "As MusicXML file...", "As MusicXML file", "" },
        { 0x2006, "Extract Parts...", "Extracts the parts to disk", "" },
        { 0x2007, "Recent scores", "", "" },
        { 0x2008, "Recent scores", "", "" },
        { 0x2009, "Recent scores", "", "" },
        { 0x200A, "Recent scores", "", "" },
        { 0x2020, "Load Image", "Loads an image into score", "" },
        { 0x2021, "Save as Image...", "Saves page as image", "" },
        { 0x2031, "Print...", "Prints the score", "Ctrl+p" },
        { 0x2040, "Recent scores", "", "" },
        { 0x2041, "Recent scores", "", "" },
        { 0x2042, "Recent scores", "", "" },
        { 0x2043, "Recent scores", "", "" },
        { 0x2044, "Recent scores", "", "" },
        { 0x2045, "Recent scores", "", "" },
        { 0x2046, "Recent scores", "", "" },
        { 0x2047, "Recent scores", "", "" },
        { 0x2048, "Recent scores", "", "" },
        { 0x2049, "Recent scores", "", "" },
        { 0x2060, "Quit", "Quits the program", "Ctrl+q" },
        { 0x2110, "Cut", "Deletes selected data and places it on the clipboard", "Ctrl+x" },
        { 0x2111, "Copy", "Copies selected data to clipboard", "Ctrl+c" },
        { 0x2112, "Paste", "Pastes clipboard data into score", "Ctrl+v" },
        { 0x2113, "Clear", "Deletes selected data", "" },
        { 0x2120, "Merge", "Merges clipboard data onto score", "" },
        { 0x2121, "Paste as Cue", "Pastes data as cue notes", "" },
        { 0x2122, "Paste Special...", "Pastes special data from clipboard", "" },
        { 0x2114, "Quick Copy", "Copies selected data at current position", "" },
        { 0x2130, "All", "Selects entire score", "Ctrl+a" },
        { 0x2131, "Current Track", "Selects entire track", "" },
        { 0x2132, "None", "", "" },
        { 0x2133, "Note Filter...", "", "" },
        { 0x2134, "Data Filter...", "", "" },
        { 0x2135, "Notes", "", "" },
        { 0x2136, "Rests", "", "" },
        { 0x2137, "Chords", "", "" },
        { 0x2138, "Slurs", "", "" },
        { 0x2139, "Ties", "", "" },
        { 0x213A, "Lyrics", "", "" },
        { 0x213B, "Dynamics", "", "" },
        { 0x213C, "Expressions", "", "" },
        { 0x213D, "Hairpins", "", "" },
        { 0x213E, "Graphics", "", "" },
        { 0x213F, "Tuplets", "", "" },
        { 0x2140, "Symbols", "", "" },
        { 0x2141, "All", "", "" },
        { 0x2142, "Pedal On", "", "" },
        { 0x2143, "Pedal Off", "", "" },
        { 0x2150, "Find Item...", "", "" },
        { 0x2151, "Find Next", "Finds next item", "F3" },
        { 0x2152, "Repeat Last Command", "Repeats last command", "Ctrl+Shift+r" },
        { 0x2160, "Make Visible", "Makes symbols visible", "" },
        { 0x2161, "Make Invisible", "Makes symbols invisible", "" },
        { 0x2162, "Set Color...", "Sets symbol's color", "" },
        { 0x2163, "Scale", "Scales selected items", "" },
        { 0x2164, "Open Inspector", "Opens inspector", "i" },
        { 0x2171, "Enable Playback", "Enables symbol's playback", "" },
        { 0x2170, "Disable Playback", "Disables symbol's playback", "" },
        { 0x2172, "Set Playback Time...", "Sets symbol's playback timing", "" },
        { 0x2173, "Modify Controller...", "Reassigns controller values", "" },
        { 0x2174, "Edit MIDI Data", "Edit MIDI data on score", "" },
        { 0x2175, "Match Hairpin Values", "Matches hairpin values to surrounding dynamic values", "" },
        { 0x2190, "Nudge Left", "Nudge Left", "Left" },
        { 0x2191, "Nudge Right", "Nudge Right", "Right" },
        { 0x2192, "Nudge Up", "Nudge Up", "Up" },
        { 0x2193, "Nudge Down", "Nudge Down", "Down" },
        { 0x2200, "Insert Page...", "Inserts a new page", "" },
        { 0x2201, "Delete Page", "Deletes current page", "" },
        { 0x2202, "Insert Blank Page...", "Inserts a blank page", "" },
        { 0x2210, "Increase Systems on Page", "Increases the number of systems on current page", "" },
        { 0x2211, "Decrease Systems on Page", "Decreases the number of systems on current page", "" },
        { 0x2212, "Hide/Show Staves...", "Hides or shows individual staves", "" },
        { 0x2220, "Re-space Staves...", "Spreads staves to fit page", "" },
        { 0x2221, "Recalc Layout", "Adjusts bars and systems based on beat charts", "Ctrl+Backslash" },
        { 0x2230, "Load Score Style...", "Loads a score style", "" },
        { 0x2231, "Save Score Style...", "Saves a score style", "" },
        { 0x2300, "Insert Track...", "Inserts a new track", "" },
        { 0x2301, "Delete Track", "Deletes the current track", "" },
        { 0x2306, "Solo Track", "Solos the current track", "Shift+Alt+s" },
        { 0x2307, "Mute Track", "Mutes the current track", "Shift+Alt+m" },
        { 0x2308, "Clear All Solo and Mutes", "Clear Solo and Mute on all tracks", "" },
        { 0x2302, "Remap Playback...", "Opens track remap dialog", "" },
        { 0x2303, "Explode Track...", "Explodes track into multiple tracks", "" },
        { 0x2304, "Create...", "Creates a track set", "" },
        { 0x2320, "All Tracks", "All Tracks", "Alt+0" },
        { 0x2321, "Track Set 1", "Track Set 1", "Alt+1" },
        { 0x2322, "Track Set 2", "Track Set 2", "Alt+2" },
        { 0x2323, "Track Set 3", "Track Set 3", "Alt+3" },
        { 0x2324, "Track Set 4", "Track Set 4", "Alt+4" },
        { 0x2325, "Track Set 5", "Track Set 5", "Alt+5" },
        { 0x2326, "Track Set 6", "Track Set 6", "Alt+6" },
        { 0x2327, "Track Set 7", "Track Set 7", "Alt+7" },
        { 0x2328, "Track Set 8", "Track Set 8", "Alt+8" },
        { 0x2329, "Track Set 9", "Track Set 9", "Alt+9" },
        { 0x2400, "Insert Measure...", "Inserts measures", "Ctrl+i" },
        { 0x2401, "Insert Measure Before", "Insert measure before", "" },
        { 0x2402, "Insert Measure Afterwards", "Inserts measure afterwards", "" },
        { 0x2403, "Delete Measure...", "Deletes measures", "" },
        { 0x2405, "Increase Measures on System", "Increases measures on system", "Alt+=" },
        { 0x2406, "Decrease Measures on System", "Decreases measures on system", "Alt+-" },
        { 0x2410, "Breaks", "Breaks", "" },
        { 0x2412, "Combine with Next System", "Combine systems", "" },
        { 0x2411, "Split System After Measure", "Split systems", "" },
        { 0x2413, "Make into a System", "Make into a system", "Ctrl+Shift+m" },
        { 0x2414, "System Break After Measure", "Start new system after current measure", "Ctrl+Return" },
        { 0x2415, "Page Break After Measure", "Start a new page after current measure", "Ctrl+Shift+Return" },
        { 0x2416, "Lock", "Locks Measure Spacing", "" },
        { 0x2417, "Unlock", "Unlocks Measure Spacing", "" },
        { 0x2420, "Set Key Signature...", "Sets new key signature", "Ctrl+k" },
        { 0x2421, "Set Time Signature...", "Sets new time signature", "Ctrl+m" },
        { 0x2422, "Set Tempo...", "Sets new tempo change", "Alt+'" },
        { 0x2423, "Set Codas, Segnos, etc....", "Inserts a navigation marker", "" },
        { 0x2424, "Set Measure Numbers...", "Inserts a measure number", "" },
        { 0x2425, "Add Ossia Above Staff", "Adds ossia above staff", "" },
        { 0x2426, "Add Ossia Below Staff", "Adds ossia below staff", "" },
        { 0x2430, "Rebar", "Rebars the score using current meters", "" },
        { 0x2434, "Hide Redundant Rests", "Hides redundant rests", "" },
        { 0x2431, "Multi-Rest...", "Combines measures into a multi-measure rest", "" },
        { 0x2432, "Fill in Rests", "Fills empty space with rests", "" },
        { 0x2433, "Justify", "Align notes to calculated spacing", "Ctrl+j" },
        { 0x2500, "Transpose...", "Transposes notes and chords", "Ctrl+t" },
        { 0x2501, "Up an Octave...", "Transposes notes and chords up an octave", "o" },
        { 0x2502, "Down an Octave...", "Transposes notes and chords down an octave", "Shift+o" },
        { 0x2503, "Modify...", "Modifies note playback parameters", "Ctrl+y" },
        { 0x2504, "Humanize...", "Humanizes note playback", "Ctrl+Shift+h" },
        { 0x2505, "Quantize...", "Quantizes note playback", "Ctrl+Shift+q" },
        { 0x2510, "Redo Pitches", "Changes pitches using MIDI keyboard", "" },
        { 0x2511, "Composer Tools...", "Transforms Notes", "" },
        { 0x2520, "9th Above", "Add 9th above", "Shift+9" },
        { 0x2521, "8th Above", "Add 8th above", "Shift+8" },
        { 0x2522, "7th Above", "Add 7th above", "Shift+7" },
        { 0x2523, "6th Above", "Add 6th above", "Shift+6" },
        { 0x2524, "5th Above", "Add 5th above", "Shift+5" },
        { 0x2525, "4th Above", "Add 4th above", "Shift+4" },
        { 0x2526, "3rd Above", "Add 3rd above", "Shift+3" },
        { 0x2527, "2nd Above", "Add 2nd above", "Shift+2" },
        { 0x2530, "2nd Below", "Add 2nd Below", "Ctrl+Shift+2" },
        { 0x2531, "3rd Below", "Add 3rd Below", "Ctrl+Shift+3" },
        { 0x2532, "4th Below", "Add 4th Below", "Ctrl+Shift+4" },
        { 0x2533, "5th Below", "Add 5th Below", "Ctrl+Shift+^" },
        { 0x2534, "6th Below", "Add 6th Below", "Ctrl+Shift+*" },
        { 0x2535, "7th Below", "Add 7th Below", "Ctrl+Shift+7" },
        { 0x2536, "8th Below", "Add 8th Below", "Ctrl+Shift+8" },
        { 0x2537, "9th Below", "Add 9th Below", "Ctrl+Shift+9" },
        { 0x2540, "Articulations/Ornamemnts", "Remove articulations and ornamemnts from notes", "" },
        { 0x2541, "Beams", "Remove beams from notes", "" },
        { 0x2542, "Duplicate Notes", "Remove duplicate notes", "" },
        { 0x2550, "Based on Meter", "Beam groups of notes based on meter", "Ctrl+B" },
        { 0x2551, "Manually", "Beam groups of notes manually", "Ctrl+Shift+B" },
        { 0x2554, "Unbeam", "Remove beams from notes", "" },
        { 0x2552, "Break in Middle", "Break beam in middle", "" },
        { 0x2553, "Hide Tuplet", "Hide the tuplet number", "" },
        { 0x2560, "Tremolo 8ths", "Beam tremolo 8ths", "" },
        { 0x2561, "Tremolo 16ths", "Beam tremolo 16ths", "" },
        { 0x2562, "Tremolo 32nds", "Beam tremolo 32nds", "" },
        { 0x2563, "Tremolo 64ths", "Beam tremolo 64ths", "" },
        { 0x2570, "Tie", "Adds tie to two notes", ";" },
        { 0x2571, "Tie Forward", "Adds tie to next note", "Alt+;" },
        { 0x2573, "Slur", "Groups notes with a slur", "Ctrl+L" },
        { 0x2512, "Extend Slur", "Extends slur to next note", "L" },
        { 0x2575, "Ottava...", "Inserts Ottava that covers notes", "" },
        { 0x2576, "Glissando", "Groups two notes with a straight glissando", "" },
        { 0x2577, "Glissando Wavy", "Groups two notes with a wavy glissando", "" },
        { 0x2579, "Triplet", "Groups notes with a triplet", "" },
        { 0x257A, "Quintuplet", "Groups notes with a quintuplet", "" },
        { 0x257B, "Sextuplet", "Groups notes with a sextuplet", "" },
        { 0x257C, "Septuplet", "Groups notes with a septuplet", "" },
        { 0x2578, "Tuplet...", "Groups notes with a tuplet", "" },
        { 0x2580, "Direction", "Stems/slurs to opposite direction", "Ctrl+Shift+F" },
        { 0x2581, "Enharmonic", "Changes note(s) to it's harmonic", "Ctrl+E" },
        { 0x2582, "Sharps to Flats", "Changes sharps to flats", "" },
        { 0x2583, "Flats to Sharps", "Changes flats to sharps", "" },
        { 0x2584, "Articulations", "Flips articulations to other side of stem", "" },
        { 0x2590, "Stem Up", "Forces stem up", "Ctrl+U" },
        { 0x2591, "Stem Down", "Forces stem down", "Ctrl+D" },
        { 0x2595, "Normalize", "Forces stem to normal position", "" },
        { 0x2592, "Hide Stem", "Hides the stem", "" },
        { 0x2593, "Show Stem", "Shows the stem", "" },
        { 0x2594, "Stem Height...", "Sets the stem height", "" },
        { 0x25A0, "Display on Previous Staff", "Displays note on previous staff", "" },
        { 0x25A1, "Display on Next Staff", "Display note on next staff", "" },
        { 0x25A2, "Move to Previous Staff", "Moves symbol on previous staff", "" },
        { 0x25A3, "Move to Next Staff", "Moves symbol on next staff", "" },
        { 0x25B0, "Arpeggio", "Combines notes into an arpeggio", "" },
        { 0x25B5, "Turn", "Combines notes into a single turn", "" },
        { 0x25B3, "Trill", "Combines notes into a single trill", "" },
        { 0x25B1, "Reduced Rests", "Doubles note head value ad adds a stacatto dot", "" },
        { 0x25B2, "Swing Eighths", "Changes each two note combinations into swing eighths", "" },
        { 0x25B4, "Triplet", "Combines notes into a triplet", "" },
        { 0x25B6, "Cue Notes", "Converts notes into cue notes", "" },
        { 0x25B9, "Grace Notes", "Converts notes into grace notes", "" },
        { 0x25BA, "Appoggiatura Notes", "Converts notes into appoggiatura notes", "" },
        { 0x25B7, "Single Note", "Combines two tied notes into a single note", "" },
        { 0x25B8, "Two Tied Notes", "Splits a note into two tied notes", "" },
        { 0x25C0, "Transcribe", "Converts seleced notes and raw data to standard notation", "Ctrl+R" },
        { 0x25C1, "Notes to Raw", "Converts selected notes into raw data", "" },
        { 0x25C2, "Notes to Tablature...", "Creates tablature heads on next track based on selected notes", "" },
        { 0x25C3, "Set Guitar Frame Capo...", "Sets capo position for guitar frames", "" },
        { 0x25D0, "Voice 1", "Set to voice", "" },
        { 0x25D1, "Voice 2", "Set to voice", "" },
        { 0x25D2, "Voice 3", "Set to voice", "" },
        { 0x25D3, "Voice 4", "Set to voice", "" },
        { 0x25D4, "Voice 5", "Set to voice", "" },
        { 0x25D5, "Voice 6", "Set to voice", "" },
        { 0x25D6, "Voice 7", "Set to voice", "" },
        { 0x25D7, "Voice 8", "Set to voice", "" },
        { 0x25E0, "Default", "Set playback to default", "" },
        { 0x25E1, "Channel 1", "Set to playback channel ", "" },
        { 0x25E2, "Channel 2", "Set to playback channel ", "" },
        { 0x25E3, "Channel 3", "Set to playback channel ", "" },
        { 0x25E4, "Channel 4", "Set to playback channel ", "" },
        { 0x25E5, "Channel 5", "Set to playback channel ", "" },
        { 0x25E6, "Channel 6", "Set to playback channel ", "" },
        { 0x25E7, "Channel 7", "Set to playback channel ", "" },
        { 0x25E8, "Channel 8", "Set to playback channel ", "" },
        { 0x25E9, "Channel 9", "Set to playback channel ", "" },
        { 0x25EA, "Channel 10", "Set to playback channel ", "" },
        { 0x25EB, "Channel 11", "Set to playback channel ", "" },
        { 0x25EC, "Channel 12", "Set to playback channel ", "" },
        { 0x25ED, "Channel 13", "Set to playback channel ", "" },
        { 0x25EE, "Channel 14", "Set to playback channel ", "" },
        { 0x25EF, "Channel 15", "Set to playback channel ", "" },
        { 0x25F0, "Channel 16", "Set to playback channel ", "" },
        { 0x2601, "Beam", "Auto Beam", "" },
        { 0x2602, "Correct", "Show notes out of Range", "" },
        { 0x2603, "Space Notes", "Space notes", "" },
        { 0x2604, "Fill Rests", "Fill in rests", "" },
        { 0x2605, "Transcribe", "Transcribe recording", "" },
        { 0x2606, "Wrap", "Wrap systems", "" },
        { 0x2607, "Active Symbol Spacing", "Active symbol spacing", "" },
        { 0x2611, "Beat Chart", "Show beat chart", "Alt+/" },
        { 0x2612, "Beat Charts", "Show beat chart", "Shift+Alt+/" },
        { 0x2615, "Rulers", "Show rulers", "" },
        { 0x2616, "Grid", "Show grid", "" },
        { 0x2613, "Handles", "Show handles", "" },
        { 0x2614, "Margin", "Show margin", "" },
        { 0x2617, "Symbols in color", "Show symbols in color", "" },
        { 0x2618, "Title Place Holders", "Show title place holders", "" },
        { 0x2619, "Breaks", "Show breaks", "" },
        { 0x2620, "Invisible Symbols", "Show symbols that are invisible", "" },
        { 0x2621, "Incorrect Rhythms", "Shows incorrect rhythms", "" },
        { 0x2622, "Range Errors", "Shows range errors", "" },
        { 0x2623, "Track Voice Names", "Shows track voice names", "" },
        { 0x2624, "Secondary Track Names", "Shows secondary track names", "" },
        { 0x2650, "Keyboard Thru", "Keyboard thru", "" },
        { 0x2651, "Send Local On", "Local on", "" },
        { 0x2652, "Send Local Off", "Local Off", "" },
        { 0x2653, "Send All Notes Off", "All notes off", "" },
        { 0x2654, "Hold Note Values", "Hold note values", "" },
        { 0x2630, "Click in Record", "Click in record", "" },
        { 0x2631, "Click in Play", "Click in play", "" },
        { 0x2632, "Click in Count Off Only", "Click in count off only", "" },
        { 0x2640, "As Recorded", "Play as notes were recorded", "" },
        { 0x2641, "In Swing", "Play in swing", "" },
        { 0x2642, "As Written", "Play as notes are notated", "" },
        { 0x2643, "Repeats", "Play all repeats as notated", "" },
        { 0x2670, "Edit Key Commands", "Edits key bindings", "" },
        { 0x2671, "Save Tool Palettes State", "Save state of tool palettes", "" },
        { 0x2680, "Preferences...", "Set preferences", "" },
        { 0x2700, "Page View", "Page View", "" },
        { 0x2701, "Linear View", "Linear View", "" },
        { 0x2702, "Zoom In", "Zoom In", "Ctrl+=" },
        { 0x2703, "Zoom Out", "Zoom Out", "Ctrl+-" },
        { 0x2704, "Horizontal Pages", "Horizontal Pages", "" },
        { 0x2705, "Vertical Pages", "Vertical Pages", "" },
        { 0x2706, "Fit Page Width", "Fit Page Width", "" },
        { 0x2707, "Fit Page Height", "Fit Page Height", "" },
        { 0x2708, "Fit View", "Fit View", "" },
        { 0x2720, "View 10%", "View 10%", "" },
        { 0x2721, "View 25%", "View 25%", "" },
        { 0x2722, "View 50%", "View 50%", "" },
        { 0x2723, "View 65%", "View 65%", "" },
        { 0x2724, "View 75%", "View 75%", "" },
        { 0x2725, "View 85%", "View 85%", "" },
        { 0x2726, "View 100%", "View 100%", "F10" },
        { 0x2727, "View 125%", "View 125%", "" },
        { 0x2728, "View 150%", "View 150%", "" },
        { 0x2729, "View 200%", "View 200%", "" },
        { 0x272A, "View 250%", "View 250%", "" },
        { 0x272B, "View 300%", "View 300%", "" },
        { 0x272C, "View 400%", "View 400%", "" },
        { 0x272D, "View 500%", "View 500%", "" },
        { 0x272E, "View 800%", "View 800%", "" },
        { 0x2710, "All Voices", "All Voices", "Ctrl+0" },
        { 0x2711, "Voice 1", "Voice 1", "Ctrl+1" },
        { 0x2712, "Voice 2", "Voice 2", "Ctrl+2" },
        { 0x2713, "Voice 3", "Voice 3", "Ctrl+3" },
        { 0x2714, "Voice 4", "Voice 4", "Ctrl+4" },
        { 0x2715, "Voice 5", "Voice 5", "Ctrl+5" },
        { 0x2716, "Voice 6", "Voice 6", "Ctrl+6" },
        { 0x2717, "Voice 7", "Voice 7", "Ctrl+7" },
        { 0x2718, "Voice 8", "Voice 8", "Ctrl+8" },
        { 0x2800, "Audio Settings...", "Change Audio settings", "" },
        { 0x2801, "MIDI Settings...", "Change MIDI settings", "" },
        { 0x2802, "Plugin Manager...", "Manages plugins", "" },
        { 0x2803, "Export to File...", "Export to file", "" },
        { 0x2900, "Score 1", "Score 1", "" },
        { 0x2901, "Score 2", "Score 2", "" },
        { 0x2902, "Score 3", "Score 3", "" },
        { 0x2903, "Score 4", "Score 4", "" },
        { 0x2920, "Tool Panel", "Opens the Tool Panel", "Shift+T" },
        { 0x2921, "Inspector Panel", "Opens the Inspector Panel", "Shift+I" },
        { 0x2922, "Parts View", "Toggles between part and master score", "Shift+P" },
        { 0x2928, "Library Panel", "Opens the library Panel", "Shift+Y" },
        { 0x2929, "Browser Panel", "Opens the Browser Panel", "Shift+B" },
        { 0x292A, "Layout Panel", "Opens the Layout Panel", "Shift+A" },
        { 0x2927, "Keyboard Window", "Opens/Closes the Keyboard Window", "Shift+K" },
        { 0x2925, "Linear View", "Opens the Linear View", "Shift+L" },
        { 0x2923, "Data View", "Opens the Data View", "Shift+D" },
        { 0x292B, "Score View", "Opens the Score View", "Shift+S" },
        { 0x2924, "Mixer View", "Opens the Mixer View", "Shift+M" },
        { 0x2926, "Video Window", "Opens/Closes the Video Window", "Shift+V" },
        { 0x2940, "About", "About", "" },
        { 0x2941, "Quick Help", "Quick help", "" },
        { 0x0BA4, "China Help", "China Help", "" },
        { 0x3000, "Rewind", "Rewind", "w" },
        { 0x3001, "Play from Start", "Play from Start", "Ctrl+Space" },
        { 0x3002, "Play", "Play", "Space" },
        { 0x3003, "Stop", "Stop", "" },
        { 0x3004, "Record", "Record", "KeypadEnter" },
        { 0x3009, "Set Replay", "Set Replay", "Alt+r" },
        { 0x300A, "Set Loop", "Set Loop", "Alt+l" },
        { 0x3005, "Quantize", "Quantize", "" },
        { 0x3080, "Selection Tool", "Selection Tool", "c" },
        { 0x3081, "Pencil Tool", "Pencil Tool", "" },
        { 0x3082, "Eraser Tool", "Eraser Tool", "e" },
        { 0x3083, "Hand Tool", "Hand Tool", "h" },
        { 0x3084, "Scale Tool", "Scale Tool", "" },
        { 0x3085, "Zoom Tool", "Zoom Tool", "z" },
        { 0x5000, "Double Whole Note", "Double Whole Note", "Numpad0, 0" },
        { 0x5001, "Whole Note", "Whole Note", "Numpad1, 1" },
        { 0x5002, "Half Note", "Half Note", "Numpad2, 2" },
        { 0x5003, "Quarter Note", "Quarter Note", "Numpad4, 4" },
        { 0x5004, "Eighth Note", "Eighth Note", "Numpad8, 8" },
        { 0x5005, "Sixteenth Note", "Sixteenth Note", "Numpad6, 6" },
        { 0x5006, "Thirty Second Note", "Thirty Second Note", "Numpad5, 5" },
        { 0x5007, "Sixty Fourth Note", "Sixty Fourth Note", "" },
        { 0x5008, "One Twenty Eighth Note", "One Twenty Eighth Note", "" },
        { 0x5012, "Single Dot", "Single Dot", "NumpadPoint, ." },
        { 0x5015, "Tuplet", "Tuplet", "Numpad3, 3" },
        { 0x5016, "Grace Note", "Grace Note", "g" },
        { 0x5017, "Sharp", "Sharp", "s" },
        { 0x5018, "Flat", "Flat", "f" },
        { 0x5019, "Natural", "Natural", "n" },
        { 0x5063, "Toggle Rest", "Toggle Rest", "r" },
        { 0x50C8, "Set to Duplet", "Set to Duplet", "Shift+Alt+Numpad2, Shift+Alt+2" },
        { 0x50C9, "Set to Triplet", "Set to Triplet", "Shift+Alt+Numpad3, Shift+Alt+3" },
        { 0x50CA, "Set to Quadruplet", "Set to Quadruplet", "Shift+Alt+Numpad4, Shift+Alt+4" },
        { 0x50CB, "Set to Quintuplet", "Set to Quintuplet", "Shift+Alt+Numpad5, Shift+Alt+5" },
        { 0x50CC, "Set to Sextuplet", "Set to Sextuplet", "Shift+Alt+Numpad6, Shift+Alt+6" },
        { 0x50CD, "Set to Septuplet", "Set to Septuplet", "Shift+Alt+Numpad7, Shift+Alt+7" },
        { 0x50CE, "Set to Octuplet", "Set to Octuplet", "Shift+Alt+Numpad8, Shift+Alt+8" },
        { 0x50CF, "Set to Nontuplet", "Set to Nontuplet", "Shift+Alt+Numpad9, Shift+Alt+9" },
        { 0x5300, "Accent", "Accent", "/" },
        { 0x5301, "Accent Dot", "Accent Dot", "" },
        { 0x5302, "Heavy Accent", "Heavy Accent", "" },
        { 0x5303, "Marcato", "Marcato", "" },
        { 0x5304, "Marcato Dot", "Marcato Dot", "" },
        { 0x5305, "Heavier Marcato", "Heavier Marcato", "" },
        { 0x5306, "Legato Dot", "Legato Dot", "" },
        { 0x5307, "Spiccato", "Spiccato", "" },
        { 0x5308, "Staccatissimo", "Staccatissimo", "" },
        { 0x5309, "Staccato", "Staccato", "Shift+/" },
        { 0x530A, "Tenuto", "Tenuto", "" },
        { 0x530B, "Up Bow", "Up Bow", "" },
        { 0x530C, "Down Bow", "Down Bow", "" },
        { 0x530D, "Up Bow Inverted", "Up Bow Inverted", "" },
        { 0x530E, "Down Bow Inverted", "Down Bow Inverted", "" },
        { 0x530F, "Snap Pizzicato", "Snap Pizzicato", "" },
        { 0x5310, "Natural Harmonic", "Natural Harmonic", "" },
        { 0x5311, "Artificial Harmonic", "Artificial Harmonic", "" },
        { 0x5312, "Plus Sign", "Plus Sign", "" },
        { 0x3200, "Open Symbol Tools", "Open Symbol Tools", "Ctrl+Shift+S" },
        { 0x3201, "Open Text Tools", "Open Text Tools", "Ctrl+Shift+T" },
        { 0x3202, "Open Chord Tools", "Open Chord Tools", "Ctrl+Shift+C" },
        { 0x3203, "Open Lyric Tools", "Open Lyric Tools", "Ctrl+Shift+L" },
        { 0x3280, "Enable Step Input", "Enable Step Input", "Ctrl+Shift+I" },
        { 0x3281, "Enable Add Articulation", "Enable Add Articulation", "Ctrl+Shift+A" },
        { 0x3700, "Select Previous Note", "Select Previous Note", "Alt+Left" },
        { 0x3701, "Select Next Note", "Select Next Note", "Alt+Right" },
        { 0x3705, "Select Start of Next Measure", "Select Start of Next Measure", "Ctrl+Right" },
        { 0x3704, "Select Start of Previous Measure", "Select Start of Previous Measure", "Ctrl+Left" },
        { 0x3702, "Select Note Above", "Select Note Above", "Alt+Up" },
        { 0x3703, "Select Note Below", "Select Note Below", "Alt+Down" },
        { 0x3706, "Move to Start of Score", "Move to Start of Score", "Home" },
        { 0x3707, "Move to End of Score", "Move to End of Score", "End" },
        { 0x3708, "Move to Next Page", "Move to Next Page", "PageDown" },
        { 0x3709, "Move to Previous Page", "Move to Previous Page", "PageUp" },
        { 0x370B, "Move to Next Clock", "Move to Next Clock", "Shift+Right" },
        { 0x370A, "Move to Previous Clock", "Move to Previous Clock", "Shift+Left" },
        { 0x3600, "Expressions", "Expressions", "x" },
        { 0x3601, "Articulations", "Articulations", "Shift+x" },
    };

    // A block of ids and its category: a menu index, or a name of its own.
    struct TCommandBlock
    {
        // Both ends belong to the block, so a block for a single id has the same number twice, as
        // 0x0BA4 does.
        int first;
        int last;
        // Position in the list of menu names the caller passes in, counted from 0. It is -1 for a
        // block that carries its own category, and must then not be used as an index.
        int menuIndex;
        // Null when the category is to be taken from the menu names. When set, it takes precedence
        // over menuIndex.
        const char* category;
    };

    // A new row needs an id inside the right block, because nothing in the row itself names its
    // menu. For example, 0x2573 lies in 0x2500-0x25FF and so belongs to menu 5. The block for menu
    // 8 stops at 0x293F so that 0x2940 and 0x2941 can go to menu 9, which also takes the lone id
    // 0x0BA4. The ranges do not overlap, so their order does not affect the result; an overlapping
    // one would make the earlier entry win. A block may cover ids without rows, as 0x5100-0x51FF
    // does: those have a category but no name or keys.
    const TCommandBlock kCommandBlocks[] = {
        { 0x2000, 0x20FF, 0, nullptr },
        { 0x2100, 0x21FF, 1, nullptr },
        { 0x2200, 0x22FF, 2, nullptr },
        { 0x2300, 0x23FF, 3, nullptr },
        { 0x2400, 0x24FF, 4, nullptr },
        { 0x2500, 0x25FF, 5, nullptr },
        { 0x2600, 0x26FF, 6, nullptr },
        { 0x2700, 0x27FF, -1, "View" },
        { 0x2800, 0x28FF, 7, nullptr },
        { 0x2900, 0x293F, 8, nullptr },
        { 0x2940, 0x2941, 9, nullptr },
        { 0x0BA4, 0x0BA4, 9, nullptr },
        { 0x3000, 0x30FF, -1, "Transport" },
        { 0x3200, 0x32FF, -1, "Tool Panels" },
        { 0x3700, 0x37FF, -1, "Navigation" },
        { 0x5000, 0x50FF, -1, "Note Palette" },
        { 0x5100, 0x51FF, -1, "Group Palette" },
        { 0x5200, 0x52FF, -1, "Ornament Palette" },
        { 0x5300, 0x53FF, -1, "Articulation Palette" },
        { 0x5400, 0x54FF, -1, "Jazz Palette" },
        { 0x5500, 0x55FF, -1, "Guitar Palette" },
        { 0x3600, 0x3601, -1, "Metakeys" },
    };

    // The block that holds an id; null for none.
    const TCommandBlock* FindCommandBlock (int id)
    {
        // The bounds are tested one block at a time, since the blocks are not sorted: 0x0BA4 comes
        // after 0x2940, and 0x3600 after 0x5500.
        for (const auto& block : kCommandBlocks)
            if (id >= block.first && id <= block.last)
                return &block;

        // An id in a gap between blocks ends here, such as 0x2942, which is past the end of menu
        // 9's block and before 0x3000. Both callers test for null before they read the block.
        return nullptr;
    }

    // Key names and their codes.
    struct TKeyName
    {
        // Compared exactly, so "space" does not match "Space". A name must not contain a space or
        // a comma, because GetDefaultKeyPresses would cut it in two.
        const char* name;
        // Must not be 0, which NamedKeyCode returns for a name it does not know.
        int code;
    };

    // The code of a key name, or 0.
    int NamedKeyCode (const juce::String& name)
    {
        // JUCE's codes for these keys differ between platforms, so the command rows store names
        // and the codes are looked up here. Space needs a name because a blank separates key texts
        // and is also refused by the single-character test in ParseKeyText. The two keypad names
        // stand for codes of CKeyLayer's own, which keeps them apart from Return and the plain
        // point.
        const TKeyName names[] = {
            { "Return", juce::KeyPress::returnKey },
            { "Space", juce::KeyPress::spaceKey },
            { "Left", juce::KeyPress::leftKey },
            { "Right", juce::KeyPress::rightKey },
            { "Up", juce::KeyPress::upKey },
            { "Down", juce::KeyPress::downKey },
            { "PageUp", juce::KeyPress::pageUpKey },
            { "PageDown", juce::KeyPress::pageDownKey },
            { "Home", juce::KeyPress::homeKey },
            { "End", juce::KeyPress::endKey },
            { "Backslash", '\\' },
            { "KeypadEnter", CKeyLayer::KEYPAD_ENTER },
            { "NumpadPoint", CKeyLayer::NUMPAD_POINT },
        };

        // These whole names are tried before the patterns below. "NumpadPoint" has to be found
        // here, as the keypad pattern accepts nothing but a digit after "Numpad".
        for (const auto& entry : names)
            if (name == entry.name)
                return entry.code;

        // The length of 7 is the six letters of "Numpad" plus one digit, so name[6] is that digit:
        // "Numpad4" gives NUMPAD_0 + 4. This relies on CKeyLayer giving the ten keypad digits
        // consecutive codes, starting at NUMPAD_0. A longer text such as "Numpad12" is refused.
        if (name.startsWith ("Numpad") && name.length() == 7 && juce::CharacterFunctions::isDigit (name[6]))
            return CKeyLayer::NUMPAD_0 + (name[6] - '0');

        // The length test keeps a lone "F" out, so that ParseKeyText can read it as the letter.
        // Requiring digits alone after the F keeps other words that begin with F from being taken
        // for function keys.
        if (name.startsWith ("F") && name.length() > 1 && name.substring (1).containsOnly ("0123456789"))
        {
            // Everything after the F is the number: "F10" gives 10.
            const int number = name.substring (1).getIntValue();
            // Listed one by one so that the lookup does not depend on JUCE's function key codes
            // being consecutive.
            const int functionKeys[] = { juce::KeyPress::F1Key, juce::KeyPress::F2Key, juce::KeyPress::F3Key,
                                         juce::KeyPress::F4Key, juce::KeyPress::F5Key, juce::KeyPress::F6Key,
                                         juce::KeyPress::F7Key, juce::KeyPress::F8Key, juce::KeyPress::F9Key,
                                         juce::KeyPress::F10Key, juce::KeyPress::F11Key, juce::KeyPress::F12Key };

            // The key number counts from 1 and the array from 0, so "F3" reads functionKeys[2].
            // The range test guards that index: "F0" would read before the array and "F13" past
            // its end. Both fall through to 0 instead. To support more keys, extend the array and
            // this limit together.
            if (number >= 1 && number <= 12)
                return functionKeys[number - 1];
        }

        // 0 means that the text is not a key name, which is not yet a failure: ParseKeyText then
        // tries it as a single character.
        return 0;
    }
}

// The whole table.
std::span<const TCommandRow> GetCommandRows()
{
    // The span refers to the table itself, without a copy. The table has static storage, so the
    // span and the pointers in its rows stay valid while the program runs. Rows come in table
    // order, not in id order.
    return kCommandRows;
}

// A linear search: the table is small and asked rarely.
const TCommandRow* FindCommandRow (int id)
{
    // The first row with the id wins, so a second row given the same id would never be returned
    // from here, and its name and keys would not be used. The pointer returned leads into the
    // constant table; callers neither own nor free it.
    for (const auto& row : kCommandRows)
        if (row.id == id)
            return &row;

    // Null also comes back for an id that lies inside a block but has no row, for example 0x2102.
    // Having a category is therefore no proof that a command is registered.
    return nullptr;
}

// The menu index of the id's block.
int GetCommandMenuIndex (int id)
{
    // Looks at the blocks alone, so an id without a row still gets the menu of its range: 0x2102
    // gives 1.
    const auto* block = FindCommandBlock (id);
    // -1 has two meanings here: the id is in no block, or its block has a category of its own, as
    // with 0x3002 in "Transport". A caller that must tell them apart can ask GetCommandCategory,
    // which gives an empty string for the first and a name for the second.
    return block != nullptr ? block->menuIndex : -1;
}

// The menu's name, or the block's own name.
juce::String GetCommandCategory (int id, const juce::StringArray& menuNames)
{
    // The category follows from the id's range, so this also answers for ids that have no row.
    const auto* block = FindCommandBlock (id);

    if (block == nullptr)
        return {};

    // This has to come before the menu names are used, because a block with its own category has
    // the menu index -1. The name is returned as written, without translation, since
    // FindCommandAction compares categories with fixed names such as "View" and "Transport".
    // Changing one in the block table means changing it there as well.
    if (block->category != nullptr)
        return block->category;

    // A list shorter than the menu index gives an empty category: with three names, 0x2500 asks
    // for entry 5 and gets an empty string. The text is whatever the caller's list holds, so
    // filling the info and routing the command need the same list, or the category will not match.
    return block->menuIndex < menuNames.size() ? menuNames[block->menuIndex] : juce::String();
}

// Strips the modifiers off the front, then reads the key.
juce::KeyPress ParseKeyText (const juce::String& text)
{
    // Texts from GetDefaultKeyPresses arrive without blanks, so trimming matters for a text passed
    // in directly. A text of blanks alone becomes empty, skips the loop and ends as an empty key
    // press.
    auto rest = text.trim();
    int modifiers = 0;

    // Modifiers may come in whatever order, so passes repeat until one strips nothing or a single
    // character is left. With "Ctrl+Shift+z", the first pass takes "Ctrl+" and leaves "Shift+z",
    // and the second takes "Shift+" and leaves "z", which ends the loop. With "Shift+Alt+Numpad2",
    // one pass takes both modifiers, and a second finds nothing more to strip from "Numpad2".
    for (bool found = true; found && rest.length() > 1;)
    {
        // Cleared at the start of each pass and set again when a prefix is stripped. Without this,
        // a longer key name such as "PageUp" would keep the loop running for ever.
        found = false;

        // One pass tries the prefixes in this order, each on what the one before it left.
        // Modifiers written in another order are picked up by a later pass. The "+" is part of the
        // prefix, so a key name that merely begins with the same letters is left alone.
        for (const auto& [prefix, flag] : { std::pair { "Shift+", juce::ModifierKeys::shiftModifier },
                                            std::pair { "Ctrl+", juce::ModifierKeys::ctrlModifier },
                                            std::pair { "Alt+", juce::ModifierKeys::altModifier } })
        {
            // Something must remain after the prefix. "Ctrl+" alone is not stripped and is later
            // refused as an unknown key, while "Ctrl++" loses its prefix and leaves "+" as the
            // key.
            if (rest.startsWith (prefix) && rest.length() > juce::String (prefix).length())
            {
                // Flags are combined with OR, so naming a modifier twice has the same effect as
                // naming it once.
                modifiers |= flag;
                rest = rest.substring (juce::String (prefix).length());
                found = true;
            }
        }
    }

    // Names are tried first. None of them is a single character, so this cannot take a letter or
    // digit away from the test that follows.
    int code = NamedKeyCode (rest);

    // Accepts one printable ASCII character, codes 33 to 126, and uses its value as the key code:
    // ";" gives 59 and "n" gives 110. The blank, control characters and characters beyond ASCII
    // are left out. A capital letter does not add Shift at this step: "L" is the code 76 with no
    // modifiers, and Shift is set just by writing "Shift+".
    if (code == 0 && rest.length() == 1 && rest[0] > ' ' && rest[0] < 127)
        code = static_cast<int> (rest[0]);

    // A text that names no key, such as "F13" or a misspelled word, gives a default KeyPress, for
    // which isValid() is false. There is no other sign of failure, so check the spelling when a
    // new row's key does not respond.
    if (code == 0)
        return {};

    // The text character is 0 because a binding describes a key with its modifiers and not the
    // character typed; JUCE ignores that field when it compares two presses and either has 0. The
    // press goes through KeyText::Canonical last, with its modifiers already complete, so that
    // each key read here is handed out in the form that function gives.
    return KeyText::Canonical (juce::KeyPress (code, juce::ModifierKeys (modifiers), 0));
}

// Splits the row's key text at ", ".
juce::Array<juce::KeyPress> GetDefaultKeyPresses (int id)
{
    juce::Array<juce::KeyPress> presses;
    const auto* row = FindCommandRow (id);

    // An unknown id gives the same empty list as a row without keys, so the result does not show
    // whether the command exists.
    if (row == nullptr)
        return presses;

    juce::StringArray texts;
    // Each character of the second argument is a separator by itself, so the text is cut at every
    // comma and at every blank. "Numpad0, 0" first becomes "Numpad0", an empty piece and "0". A
    // comma can therefore not be written as a key in the table. No quote characters are given,
    // which keeps the apostrophe in "Alt+'" an ordinary key.
    texts.addTokens (row->keys, ", ", {});
    // Drops the empty piece left between a comma and the blank after it. Without this, each row
    // with two keys would gain an empty press in the middle.
    texts.removeEmptyStrings();

    // The order of the text is kept, so the first key written in the row is also the first in the
    // list: for 0x5000, keypad 0 comes before the digit 0.
    for (const auto& text : texts)
        presses.add (ParseKeyText (text));

    return presses;
}

// Name, description, category and keys of a registered id.
void FillCommandRow (int id, const juce::StringArray& menuNames, juce::ApplicationCommandInfo& info)
{
    const auto* row = FindCommandRow (id);

    // For an unknown id the info stays exactly as the caller passed it, and nothing reports this.
    // FillMenuCommandRow makes the same test beforehand so that it can return false.
    if (row == nullptr)
        return;

    // The English text in the table is the key by which TRANS finds a translation, and it is shown
    // as it stands when none is found. Correcting a spelling in a row, in the name or the
    // description, therefore also requires the same change in the translation files.
    info.shortName = TRANS (row->name);
    info.description = TRANS (row->description);
    info.categoryName = GetCommandCategory (id, menuNames);
    // Zero means enabled and not ticked, and it discards flags set earlier. A caller that disables
    // or ticks the command has to do so after this call.
    info.flags = 0;
    // Emptied first, so that filling the same info again replaces the keys and does not add them a
    // second time.
    info.defaultKeypresses.clear();

    for (const auto& press : GetDefaultKeyPresses (id))
        info.defaultKeypresses.add (press);
}

// The menu's own ids only.
bool FillMenuCommandRow (int id, int menuIndex, const juce::StringArray& menuNames, juce::ApplicationCommandInfo& info)
{
    // Both tests are needed. The menu index comes from the id's range, which also holds ids
    // without a row: 0x2102 belongs to menu 1 but has nothing to fill in. And with a menuIndex of
    // -1, an id outside all the blocks would pass the first test, leaving the row test to refuse
    // it. When the answer is false, info has not been touched, so the caller can go on to offer
    // the id elsewhere.
    if (GetCommandMenuIndex (id) != menuIndex || FindCommandRow (id) == nullptr)
        return false;

    // The row is known to exist at this point, so the call fills the info and true can be returned
    // without a further test.
    FillCommandRow (id, menuNames, info);
    return true;
}
