// The describers of the Score, Tracks, Measures, Notes, Options,
// Audio/MIDI, Windows, Help, View, Navigation and palette blocks: enabled
// and ticked states from fixtures of the program's state, and the names
// built from it.

#include "app/CommandIds.h"
#include "app/CommandInfo.h"
#include "app/CommandTable.h"
#include "app/ProgramGlobals.h"
#include "app/ShellSeams.h"
#include "app/ViewCommands.h"
#include "audio/CAudioEngine.h"
#include "audio/TapeDeckSeams.h"
#include "commands/DocumentSeams.h"
#include "commands/OpenScores.h"
#include "model/items/CTrack.h"
#include "model/score/CScore.h"
#include "music/PitchTables.h"
#include "notation/TToolState.h"
#include "prefs/TPrefs.h"
#include "render/UiNameTables.h"
#include "support/RecordingTaskMaker.h"
#include "support/ScoreFixture.h"
#include "support/TaskFixture.h"
#include "support/MenuBarNames.h"

#include "tasks/edit/LayoutDialogLinks.h"

#include <gtest/gtest.h>

#include <functional>
#include <span>

namespace
{
    // Handed to each DescribeCommand call that DescribeBlock makes. The const reference serves
    // whether MenuBarNames returns a reference or a value: a temporary bound to it here would live
    // until the program ends.
    const juce::StringArray& kBlockMenuNames = MenuBarNames();

    // A shown main score of two tracks and eight measures in page view, on
    // a page of three systems, the cursor in measure 2 of a system holding
    // measures 0-3; nothing selected; the tool panel exists.
    TCommandContext ShownScore()
    {
        // Fields not set below keep the defaults of TCommandContext, so page view, a stopped
        // transport and an empty selection are the record's own starting values. Changing one of
        // those defaults changes what the cases below stand on.
        TCommandContext c;
        c.openScores = 1;
        c.openScoreNames.add ("Sonata");
        // Scores, measures and voices count from 0 in the record, while the names shown to the
        // user count from 1: currentScore 0 is "Sonata", and currentBar 2 is the third of the
        // system's four measures.
        c.currentScore = 0;
        c.hasScore = true;
        c.scoreTracks = 2;
        c.scoreBars = 8;
        c.hasMainScore = true;
        c.mainTracks = 2;
        c.mainBars = 8;
        c.pageSystems = 3;
        c.scorePages = 2;
        c.hasSystem = true;
        c.systemFirstBar = 0;
        c.systemBars = 4;
        c.currentBar = 2;
        c.toolPanel = true;
        c.appName = "Staverly 5";
        return c;
    }

    juce::ApplicationCommandInfo DescribeBlock (int id, const TCommandContext& context)
    {
        // The library's constructor stores the id and leaves the flags at 0 and the texts empty.
        // DescribeCommand then fills the same object in place, so an id it does not touch comes
        // back nameless, enabled and unticked.
        juce::ApplicationCommandInfo info (id);
        DescribeCommand (id, context, kBlockMenuNames, info);
        return info;
    }

    bool BlockEnabled (int id, const TCommandContext& context)
    {
        // The library records the disabled state and not the enabled one, hence the test for a
        // clear bit. Flags of 0 therefore read as enabled, also for an id that got no description.
        return (DescribeBlock (id, context).flags & juce::ApplicationCommandInfo::isDisabled) == 0;
    }

    bool BlockTicked (int id, const TCommandContext& context)
    {
        // The tick is a bit of its own, independent of the disabled bit. A command can be both at
        // once, as CMD_AUTO_BEAM is in the case "playing".
        return (DescribeBlock (id, context).flags & juce::ApplicationCommandInfo::isTicked) != 0;
    }

    // The registered ids of a range.
    std::vector<int> RegisteredIds (int first, int last)
    {
        // Both ends of the range belong to it, and the ids keep the order of the command table. A
        // range without rows gives an empty list, which would make a case that uses it check
        // nothing.
        std::vector<int> ids;

        for (const auto& row : GetCommandRows())
            if (row.id >= first && row.id <= last)
                ids.push_back (row.id);

        return ids;
    }

    // A fixture and what it enables, disables and ticks; ids not named under
    // "ticked" but under "unticked" must not be ticked.
    struct TBlockCase
    {
        // Goes in front of the id in each failure message, since the expectations sit in one
        // shared loop and their line would not tell which case failed.
        const char* what;
        // Gets the record of ShownScore by reference, so it can alter single fields or, as the
        // cases without a score do, assign a whole new record.
        std::function<void (TCommandContext&)> change;
        // The four lists are checked separately. An id may stand in one of the first two and again
        // in one of the last two; an id named in none of them is not looked at.
        std::vector<int> enabled;
        std::vector<int> disabled;
        std::vector<int> ticked;
        std::vector<int> unticked;
    };

    // Each case's fixture, made from ShownScore, enables, disables and
    // ticks what the case says.
    void ExpectBlockCases (std::span<const TBlockCase> cases)
    {
        for (const auto& entry : cases)
        {
            // A fresh record for each case keeps one case's changes out of the next, so cases can
            // be added, removed or reordered freely.
            auto context = ShownScore();
            entry.change (context);

            // The id is printed in hexadecimal because the case tables write it that way. The
            // expectations do not stop the loop, so one run reports each id that is wrong.
            for (const int id : entry.enabled)
                EXPECT_TRUE (BlockEnabled (id, context)) << entry.what << ": " << std::hex << id;
            for (const int id : entry.disabled)
                EXPECT_FALSE (BlockEnabled (id, context)) << entry.what << ": " << std::hex << id;
            for (const int id : entry.ticked)
                EXPECT_TRUE (BlockTicked (id, context)) << entry.what << ": " << std::hex << id;
            for (const int id : entry.unticked)
                EXPECT_FALSE (BlockTicked (id, context)) << entry.what << ": " << std::hex << id;
        }
    }

    // Every registered id of the range but the exceptions.
    std::vector<int> AllBut (int first, int last, std::initializer_list<int> except)
    {
        // Built from the registered ids and not from plain counting, so gaps in the range are
        // skipped. An exception that is not registered in the range simply has no effect. With
        // 0x2500, 0x25FF and { 0x25E3 } the result is the registered ids of that block without
        // 0x25E3.
        std::vector<int> ids;

        for (const int id : RegisteredIds (first, last))
            if (std::find (except.begin(), except.end(), id) == except.end())
                ids.push_back (id);

        return ids;
    }
}

// Each fixture enables, disables and ticks what the menus promise (with
// the MIDI Settings dialog and the measure and page dialogs there and a
// maker for every task class, so that the states alone decide).
TEST (BlockCommandsTest, StatesFollowTheProgram)
{
    // The links are program-wide, so they must be in place before ExpectBlockCases describes the
    // first command. The handlers do nothing or answer false, as the cases ask for descriptions
    // and carry no command out.
    gAudioEngineLinks.runMidiSettingsDialog = [] {};
    gLayoutDialogLinks.runAddBarDlg = [] (CInsertMeasureTask&) { return false; };
    gLayoutDialogLinks.runAddPageDlg = [] (CInsertPageTask&) { return false; };
    gLayoutDialogLinks.runBarNumDlg = [] (CBarNumberTask&) { return false; };
    InstallRecordingMakers();
    const TBlockCase cases[] = {
        { "no score: Options disabled but its preference switches still ticked",
          [] (TCommandContext& c) {
              // This assignment drops all that ShownScore filled in, the application's name
              // included, which is why the name is set again. The ticks expected for page view,
              // horizontal pages, all voices and 0x2726, the 100 % item, come from the defaults of
              // the new record.
              c = TCommandContext {};
              c.appName = "Staverly 5";
              // These five switches belong to the program and not to a score: their items are
              // expected ticked though no score is open.
              c.prefBeam = c.prefClickInRecord = c.prefClickInPlay = c.prefClickInCountOff = c.prefThru = true;
              // Set like the switches above but with the opposite result. CMD_TRACK_VOICE_NAMES
              // and, through the next line, CMD_SHOW_RULERS are listed as unticked, so for these
              // two a set flag is not enough without a score.
              c.prefTrackVoiceNames = true;
              c.showRulers = true;
          },
          { CMD_EDIT_KEY_COMMANDS, CMD_PREFERENCES, CMD_AUDIO_SETTINGS, CMD_MIDI_SETTINGS, CMD_PLUGIN_MANAGER,
            CMD_ABOUT, CMD_QUICK_HELP, CMD_CHINA_HELP, 0x3280 },
          [] {
              // The lambda is called on the spot, so the case holds a finished list. It takes the
              // registered ids from 0x2600 to 0x26FF without the two that stay enabled, then adds
              // samples by hand. Naming std::initializer_list<int> gives the mix of constants and
              // literals one element type.
              auto ids = AllBut (0x2600, 0x26FF, { CMD_EDIT_KEY_COMMANDS, CMD_PREFERENCES });
              for (const int id : std::initializer_list<int> { CMD_EXPORT_AUDIO, CMD_SCORE_FIRST, CMD_TOOL_PANEL, CMD_SCORE_VIEW, 0x2200, 0x2300, 0x2400,
                                    0x2500, CMD_PAGE_VIEW, CMD_ZOOM_IN, 0x3000, 0x3700 })
                  ids.push_back (id);
              return ids;
          }(),
          { CMD_AUTO_BEAM, CMD_CLICK_IN_RECORD, CMD_CLICK_IN_PLAY, CMD_CLICK_IN_COUNT_OFF, CMD_KEYBOARD_THRU,
            CMD_PAGE_VIEW, CMD_HORIZONTAL_PAGES, CMD_ALL_VOICES, 0x2726 },
          { CMD_TRACK_VOICE_NAMES, CMD_SHOW_RULERS, CMD_BEAT_CHART, CMD_PLAY_AS_RECORDED, CMD_LINEAR_VIEW } },
        { "linear view",
          [] (TCommandContext& c) { c.linearView = true; },
          { CMD_LOAD_SCORE_STYLE, CMD_SAVE_SCORE_STYLE, CMD_LINEAR_VIEW },
          AllBut (0x2200, 0x22FF, { CMD_LOAD_SCORE_STYLE, CMD_SAVE_SCORE_STYLE }),
          { CMD_LINEAR_VIEW }, { CMD_PAGE_VIEW } },
        { "a part shown with some measures selected",
          [] (TCommandContext& c) {
              // With measures selected in one track, a lack of selection cannot be what disables
              // the commands listed below. What remains is that the score shown is a part.
              c.scoreIsPart = true;
              c.scoreSelectedItems = 3;
              c.selectedTrackCount = 1;
          },
          // The breaks and measure numbers, kept in the main score; what
          // would edit the part's own copy waits for the full score.
          { CMD_MAKE_SYSTEM, CMD_SYSTEM_BREAK, CMD_PAGE_BREAK, CMD_MEASURE_NUMBERS },
          [] {
              // The whole range from 0x2300 to 0x23FF is disabled for a part. The ids from 0x2400
              // up are picked by hand, because that range also holds commands that stay enabled
              // here.
              auto ids = RegisteredIds (0x2300, 0x23FF);
              for (const int id : std::initializer_list<int> { 0x2400, 0x2401, 0x2402, 0x2403, CMD_BREAKS, CMD_COMBINE_SYSTEMS, CMD_SPLIT_SYSTEM, 0x2420,
                                    0x2425, 0x2430, 0x2431, 0x2433, 0x2500, 0x2520, CMD_CHANNEL_DEFAULT,
                                    CMD_INCREASE_MEASURES, CMD_DECREASE_MEASURES, CMD_LOCK_MEASURES, CMD_UNLOCK_MEASURES,
                                    CMD_HIDE_REDUNDANT_RESTS, CMD_FLIP_DIRECTION })
                  ids.push_back (id);
              return ids;
          }(),
          {}, {} },
        { "a part shown with notes selected and the clipboard full: copied from, never edited",
          [] (TCommandContext& c) {
              // Selection and clipboard are both filled, so paste and nudge cannot be disabled for
              // want of something to work on. The part alone must account for it, while 0x2111
              // stays enabled.
              c.scoreIsPart = true;
              c.scoreSelectedItems = 3;
              c.selectedItems = 3;
              c.clipboardHasData = true;
          },
          { 0x2111 },
          { 0x2110, CMD_PASTE, 0x2113, 0x2114, CMD_MERGE, CMD_PASTE_AS_CUE, CMD_PASTE_SPECIAL, CMD_NUDGE_LEFT, 0x2191, 0x2192,
            CMD_NUDGE_DOWN },
          {}, {} },
        { "a score of one page keeps it", [] (TCommandContext& c) { c.scorePages = 1; },
          { 0x2200, 0x2202 }, { CMD_DELETE_PAGE }, {}, {} },
        { "a part shown with nothing selected", [] (TCommandContext& c) { c.scoreIsPart = true; },
          { CMD_MAKE_SYSTEM }, { CMD_HIDE_REDUNDANT_RESTS }, {}, {} },
        { "no track soloed, muted or hidden: nothing to clear, All Tracks the choice in force, Breaks only a title",
          [] (TCommandContext&) {},
          { CMD_ALL_TRACKS, CMD_SOLO_TRACK, CMD_MUTE_TRACK },
          { CMD_CLEAR_SOLO_AND_MUTES, CMD_BREAKS },
          { CMD_ALL_TRACKS }, { CMD_SOLO_TRACK, CMD_MUTE_TRACK } },
        { "a track muted and a track set hiding a track",
          [] (TCommandContext& c) {
              // The two flags act on different commands. The first enables
              // CMD_CLEAR_SOLO_AND_MUTES; the second takes the tick from CMD_ALL_TRACKS but leaves
              // it enabled, since choosing it now would change something.
              c.anyTrackSoloedOrMuted = true;
              c.anyTrackHidden = true;
          },
          { CMD_CLEAR_SOLO_AND_MUTES, CMD_ALL_TRACKS }, { CMD_BREAKS }, {}, { CMD_ALL_TRACKS } },
        { "a main score with two track sets",
          [] (TCommandContext& c) { c.trackSetNames = { "Strings", "Winds" }; },
          { CMD_ALL_TRACKS, CMD_ALL_TRACKS + 1, CMD_ALL_TRACKS + 2 },
          { CMD_ALL_TRACKS + 3, CMD_TRACK_SET_LAST }, {}, {} },
        { "a page with one system, the cursor in the last measure of the last system",
          [] (TCommandContext& c) {
              // The system holds measures 0 to 3, so currentBar 3 is its last one. The case
              // further down with pageSystems 0 expects the same three commands enabled, so a
              // count of 0 must not be treated like a page of one system.
              c.pageSystems = 1;
              c.systemIsLast = true;
              c.currentBar = 3;
              // The value 2 is shown as a tick on CMD_SYSTEM_BREAK and none on CMD_PAGE_BREAK: the
              // two break items must not be ticked together.
              c.currentBreak = 2;
          },
          { 0x2210, CMD_INCREASE_MEASURES, CMD_DECREASE_MEASURES },
          { CMD_DECREASE_SYSTEMS, CMD_COMBINE_SYSTEMS, CMD_SPLIT_SYSTEM },
          { CMD_SYSTEM_BREAK }, { CMD_PAGE_BREAK } },
        { "the current measure exactly full: Rebar has nothing to deal out", [] (TCommandContext&) {},
          {}, { CMD_REBAR }, {}, {} },
        { "the current measure overfull", [] (TCommandContext& c) { c.rebarHasWork = true; },
          { CMD_REBAR }, {}, {}, {} },
        { "a system of one measure", [] (TCommandContext& c) { c.systemBars = 1; },
          { CMD_INCREASE_MEASURES }, { CMD_DECREASE_MEASURES }, {}, {} },
        { "a page whose system count reads 0", [] (TCommandContext& c) { c.pageSystems = 0; },
          { CMD_DECREASE_SYSTEMS, CMD_SPLIT_SYSTEM, CMD_COMBINE_SYSTEMS }, {}, {}, {} },
        { "the first selected note on channel 3",
          [] (TCommandContext& c) {
              // Two notes are enough for CMD_COMPOSER_TOOLS; the next case, with one note, expects
              // it disabled.
              c.scoreSelectedItems = 2;
              c.scoreSelectedNotes = 2;
              // Channels count from 1 at 0x25E1, so channel 3 is 0x25E1 + 3 - 1 = 0x25E3. The
              // unticked list takes in the rest of the registered block, which proves that the
              // channel's tick is the single one there.
              c.firstSelectedChannel = 3;
          },
          { CMD_COMPOSER_TOOLS, CMD_CHANNEL_DEFAULT, CMD_CHANNEL_LAST, 0x2500 }, {},
          { 0x25E3 }, AllBut (0x2500, 0x25FF, { 0x25E3 }) },
        { "one selected note on the default channel",
          [] (TCommandContext& c) {
              c.scoreSelectedItems = 1;
              c.scoreSelectedNotes = 1;
              // Here 0 means the default channel and not a first channel: CMD_CHANNEL_DEFAULT gets
              // the tick, and 0x25E1, "Channel 1", must stay without one.
              c.firstSelectedChannel = 0;
          },
          { 0x2500 }, { CMD_COMPOSER_TOOLS }, { CMD_CHANNEL_DEFAULT }, { 0x25E1, 0x25E3 } },
        { "only rests selected",
          [] (TCommandContext& c) { c.scoreSelectedItems = 2; },
          { 0x2500, 0x2541, 0x25D0 }, { CMD_CHANNEL_DEFAULT, 0x25E5 }, {}, {} },
        { "two tracks hold selected measures, the current track soloed",
          [] (TCommandContext& c) {
              // A selection spread over two tracks rules out CMD_EXPLODE_TRACK.
              c.selectedTrackCount = 2;
              // This is the state of the current track and ticks CMD_SOLO_TRACK. It is separate
              // from anyTrackSoloedOrMuted, which looks at the score as a whole and decides about
              // clearing.
              c.trackSoloed = true;
          },
          { CMD_SOLO_TRACK }, { CMD_EXPLODE_TRACK }, { CMD_SOLO_TRACK }, { CMD_MUTE_TRACK } },
        { "playing",
          [] (TCommandContext& c) {
              // Playback disables the commands that edit the score, but ticks go on showing the
              // state: CMD_AUTO_BEAM is expected both disabled and ticked.
              c.playing = true;
              c.prefBeam = true;
              c.redoPitches = true;
              // Holds the command ids of the panels that are on. CMD_TOOL_PANEL is among them and
              // gets its tick; 0x2921 is not and stays unticked.
              c.panelsOn = { CMD_TOOL_PANEL };
          },
          { CMD_EDIT_KEY_COMMANDS, CMD_PREFERENCES, CMD_TOOL_PANEL, CMD_PAGE_VIEW, 0x3002, CMD_ABOUT },
          { CMD_AUTO_BEAM, CMD_AUDIO_SETTINGS, CMD_EXPORT_AUDIO, CMD_SCORE_FIRST, 0x2200, 0x2300, 0x2400, 0x2500,
            0x3700 },
          { CMD_AUTO_BEAM, CMD_REDO_PITCHES, CMD_TOOL_PANEL }, { 0x2921 } },
        { "view settings: linear at 150 %, fit width, voice 3 alone, handles, a hidden keyboard window",
          [] (TCommandContext& c) {
              c.linearView = true;
              // The two zooms differ on purpose of the check: in linear view 150 must tick 0x2728,
              // while the page zoom of 200 must not tick 0x2729.
              c.linearZoom = 150;
              c.pageZoom = 200;
              c.fitMode = 1;
              c.allVoices = false;
              // The voice counts from 0 and 0x2711 is "Voice 1", so voice 2 ticks 0x2711 + 2 =
              // 0x2713. It counts once allVoices is false; with that flag set, CMD_ALL_VOICES
              // holds the tick.
              c.voice = 2;
              c.showHandles = true;
              // A style that matches none of the three play style items listed as unticked, so
              // none of them may claim it by falling back to a default.
              c.playStyle = 7;
          },
          {}, {}, { 0x2728, CMD_FIT_PAGE_WIDTH, 0x2713, CMD_SHOW_HANDLES },
          { 0x2729, CMD_HORIZONTAL_PAGES, CMD_VERTICAL_PAGES, CMD_ALL_VOICES, 0x2711, CMD_KEYBOARD_WINDOW,
            CMD_PLAY_AS_RECORDED, 0x2641, CMD_PLAY_AS_WRITTEN } },
        { "a main view without the score area",
          [] (TCommandContext& c) { c.scoreAreaShown = false; },
          { CMD_ZOOM_IN, CMD_FIT_VIEW, 0x2711 }, { CMD_PAGE_VIEW, CMD_VERTICAL_PAGES, 0x2726 }, {}, {} },
        { "the zoom steps on the track view at its largest zoom",
          [] (TCommandContext& c) { c.trackViewZoom = 200; },
          { CMD_ZOOM_OUT }, { CMD_ZOOM_IN }, {}, {} },
        { "the zoom steps on the track view at its smallest zoom",
          [] (TCommandContext& c) { c.trackViewZoom = 2; },
          { CMD_ZOOM_IN }, { CMD_ZOOM_OUT }, {}, {} },
    };

    ExpectBlockCases (cases);
    // Comes last because the cases above need the links and makers. The expectations do not end
    // the test, so this line is also reached after a failed case.
    ResetProgramGlobals();
}

// The transport and navigation commands are enabled only where they have
// something to do, and the tool in use is ticked; the fixture's cursor
// stands at the start of measure 2 on the first page, the view at its
// corner, nothing to step to from it.
TEST (BlockCommandsTest, TransportAndNavigationHaveSomethingToDo)
{
    constexpr int REWIND = 0x3000, PLAY_FROM_START = 0x3001, STOP = 0x3003, QUANTIZE = 0x3005;
    constexpr int PREVIOUS_NOTE = 0x3700, NEXT_NOTE = 0x3701, NOTE_ABOVE = 0x3702, NOTE_BELOW = 0x3703;
    constexpr int PREVIOUS_MEASURE = 0x3704, NEXT_MEASURE = 0x3705, START_OF_SCORE = 0x3706;
    constexpr int PREVIOUS_PAGE = 0x3709, PREVIOUS_CLOCK = 0x370A, NEXT_CLOCK = 0x370B;
    // The four flags for a note's neighbours are unset in ShownScore, so all four steps are
    // expected disabled until a case sets one of them.
    const std::vector<int> noteSteps { PREVIOUS_NOTE, NEXT_NOTE, NOTE_ABOVE, NOTE_BELOW };

    const TBlockCase cases[] = {
        { "the cursor in measure 2",
          [] (TCommandContext&) {},
          { REWIND, PLAY_FROM_START, QUANTIZE, PREVIOUS_MEASURE, NEXT_MEASURE, START_OF_SCORE, PREVIOUS_PAGE,
            PREVIOUS_CLOCK },
          [&] {
              // Works on a copy, so noteSteps keeps its four ids. STOP joins the list because
              // nothing plays in this case. Capturing by reference is fine as the lambda runs at
              // once, while noteSteps is alive.
              auto ids = noteSteps;
              ids.push_back (STOP);
              return ids;
          }(),
          { CMD_SELECTION_TOOL }, { CMD_PENCIL_TOOL, CMD_ERASER_TOOL, CMD_HAND_TOOL, CMD_SCALE_TOOL, CMD_ZOOM_TOOL } },
        { "the cursor at the start of the score",
          [] (TCommandContext& c) {
              c.currentBar = 0;
              // NEXT_CLOCK needs a measure with room after the cursor: at clock 0 of 1920 there is
              // a clock to step to.
              c.currentBarLength = 1920;
          },
          { PLAY_FROM_START, QUANTIZE, NEXT_MEASURE, NEXT_CLOCK },
          { REWIND, STOP, PREVIOUS_MEASURE, START_OF_SCORE, PREVIOUS_PAGE, PREVIOUS_CLOCK }, {}, {} },
        { "the cursor at the start, the view scrolled away",
          [] (TCommandContext& c) {
              c.currentBar = 0;
              // With the cursor already at the start, the scrolled view alone gives START_OF_SCORE
              // and PREVIOUS_PAGE something to do. REWIND concerns the playing position and stays
              // disabled.
              c.viewAtOrigin = false;
          },
          { START_OF_SCORE, PREVIOUS_PAGE }, { REWIND, PREVIOUS_CLOCK }, {}, {} },
        { "the cursor at the start on another track",
          [] (TCommandContext& c) {
              c.currentBar = 0;
              // The same split as for the scrolled view: being on the second track is reason
              // enough to go to the start of the score, but not to rewind.
              c.currentTrack = 1;
          },
          { START_OF_SCORE, PREVIOUS_PAGE }, { REWIND }, {}, {} },
        { "a pickup measure, the cursor before its gap",
          [] (TCommandContext& c) {
              c.currentBar = 0;
              // The cursor stands at clock 0, before the gap's end at 480. REWIND is enabled
              // because the position differs from 480, where the pickup starts; PREVIOUS_CLOCK is
              // disabled because nothing lies before clock 0.
              c.firstBarPickupGap = 480;
          },
          { REWIND }, { PREVIOUS_CLOCK }, {}, {} },
        { "a pickup measure, the cursor after its gap",
          [] (TCommandContext& c) {
              c.currentBar = 0;
              c.firstBarPickupGap = 480;
              // The mirror image of the case above: at clock 480 REWIND has arrived, while 480
              // clocks still lie before the cursor. REWIND is thus measured against the gap and
              // PREVIOUS_CLOCK against 0.
              c.currentClock = 480;
          },
          { PREVIOUS_CLOCK }, { REWIND }, {}, {} },
        { "the second page's first measure",
          [] (TCommandContext& c) { c.currentPage = 1; },
          { PREVIOUS_PAGE }, {}, {}, {} },
        { "the last clock of the last measure",
          [] (TCommandContext& c) {
              c.currentBar = 7;
              // Clocks in a measure of 1920 run from 0 to 1919, and measure 7 is the last of
              // eight. Both limits are needed to disable NEXT_CLOCK, since in an earlier measure
              // the step could go on into the next one.
              c.currentClock = 1919;
              c.currentBarLength = 1920;
          },
          { PREVIOUS_MEASURE, PREVIOUS_CLOCK }, { NEXT_MEASURE, NEXT_CLOCK }, {}, {} },
        { "a note with a neighbour before it and a head below it",
          [] (TCommandContext& c) {
              // One flag of each pair is set, so a mix-up of previous with next, or of above with
              // below, fails on both sides.
              c.notePrevious = true;
              c.noteBelow = true;
          },
          { PREVIOUS_NOTE, NOTE_BELOW }, { NEXT_NOTE, NOTE_ABOVE }, {}, {} },
        { "playing at the start: every transport command stops",
          [] (TCommandContext& c) {
              c.playing = true;
              // At the start of the score REWIND would be disabled, as shown above. While playing
              // it is enabled all the same, since it then stops the transport. The next case sets
              // playState to 2 without the playing flag and still expects STOP enabled.
              c.playState = 1;
              c.currentBar = 0;
          },
          { REWIND, STOP, QUANTIZE }, { PREVIOUS_MEASURE, NEXT_MEASURE, START_OF_SCORE }, {}, {} },
        { "recording before the sequencer plays",
          [] (TCommandContext& c) { c.playState = 2; },
          { STOP }, {}, {}, {} },
        { "a score without measures",
          [] (TCommandContext& c) {
              c.scoreBars = 0;
              // No measure is current when there are none, and -1 says so. The describers must
              // cope with this index without taking it for a place before measure 0.
              c.currentBar = -1;
          },
          {}, { REWIND, STOP, QUANTIZE, NEXT_MEASURE, NEXT_CLOCK }, {}, {} },
        { "no score",
          [] (TCommandContext& c) { c = TCommandContext {}; },
          {}, { REWIND, STOP, QUANTIZE, START_OF_SCORE }, {}, {} },
        { "the insert tool in use",
          [] (TCommandContext& c) { c.tool = 1; },
          {}, {}, { CMD_PENCIL_TOOL }, { CMD_SELECTION_TOOL } },
    };

    ExpectBlockCases (cases);
}

// Names built from the state: track sets, open scores, the application's
// name; the fixed names of zoom levels, voices and channels.
TEST (BlockCommandsTest, NamesFollowTheProgram)
{
    // One record serves the whole test and is changed step by step, so the order of the blocks
    // matters. The names and the ossia flag are put back after use; keyBindingsOpen and
    // hasMainScore keep their changed values to the end.
    auto context = ShownScore();
    context.trackSetNames = { "Strings", "Winds" };
    context.openScores = 2;
    context.openScoreNames = { "Sonata", "Etude" };
    context.currentScore = 1;

    // An id past the end of its list falls back to a numbered name: with two track sets 0x2323 is
    // "Track Set 3", and with two open scores 0x2902 is "Score 3". The number comes from the id's
    // place in its block, counted from 1.
    const std::pair<int, const char*> names[] = {
        { 0x2321, "Strings" }, { 0x2322, "Winds" }, { 0x2323, "Track Set 3" }, { 0x2329, "Track Set 9" },
        { 0x2900, "Sonata" }, { 0x2901, "Etude" }, { 0x2902, "Score 3" }, { 0x2903, "Score 4" },
        { CMD_ABOUT, "About Staverly 5" }, { CMD_QUICK_HELP, "Staverly 5 Quick Help" },
        { CMD_CHINA_HELP, "Staverly 5 China Help" },
        { 0x2720, "View 10%" }, { 0x2726, "View 100%" }, { 0x272E, "View 800%" },
        { 0x25D0, "Voice 1" }, { 0x25D7, "Voice 8" }, { 0x25E1, "Channel 1" }, { 0x25F0, "Channel 16" },
        { 0x2711, "Voice 1" },
    };

    for (const auto& [id, name] : names)
        EXPECT_EQ (DescribeBlock (id, context).shortName, name) << std::hex << id;

    EXPECT_EQ (DescribeBlock (0x2322, context).description, "Winds");
    EXPECT_EQ (DescribeBlock (0x2901, context).description, "Etude");
    // The channel's number stands in the short name alone. The blank at the end is part of the
    // expected text, so trimming it would fail this check.
    EXPECT_EQ (DescribeBlock (0x25E1, context).description, "Set to playback channel ");
    EXPECT_TRUE (BlockTicked (0x2901, context));
    EXPECT_FALSE (BlockTicked (0x2900, context));
    // The items of scores not open have nothing to show.
    EXPECT_TRUE (BlockEnabled (0x2900, context));
    EXPECT_TRUE (BlockEnabled (0x2901, context));
    EXPECT_FALSE (BlockEnabled (0x2902, context));
    EXPECT_FALSE (BlockEnabled (0x2903, context));
    EXPECT_EQ (DescribeBlock (CMD_ABOUT, context).description, "About");

    // The ossia items name what they do to the current measure.
    EXPECT_EQ (DescribeBlock (CMD_OSSIA_ABOVE, context).shortName, "Add Ossia Above Staff");
    // The flag concerns the item above the staff, whose name and description turn from adding to
    // removing. The item below has its own state and must go on saying "Add".
    context.ossiaAbove = true;
    EXPECT_EQ (DescribeBlock (CMD_OSSIA_ABOVE, context).shortName, "Remove Ossia Above Staff");
    EXPECT_EQ (DescribeBlock (CMD_OSSIA_ABOVE, context).description, "Removes ossia above staff");
    EXPECT_EQ (DescribeBlock (CMD_OSSIA_BELOW, context).shortName, "Add Ossia Below Staff");
    context.ossiaAbove = false;

    // A set or a score stored without a name is shown by its number, still
    // there to choose: the command manager takes no nameless command.
    context.trackSetNames = { "", "Winds" };
    context.openScoreNames = { "Sonata", "" };
    EXPECT_EQ (DescribeBlock (0x2321, context).shortName, "Track Set 1");
    EXPECT_TRUE (BlockEnabled (0x2321, context));
    EXPECT_EQ (DescribeBlock (0x2901, context).shortName, "Score 2");
    EXPECT_TRUE (BlockTicked (0x2901, context));
    context.trackSetNames = { "Strings", "Winds" };
    context.openScoreNames = { "Sonata", "Etude" };

    // While the key bindings dialog runs the score items keep their names.
    context.keyBindingsOpen = true;
    // The list holds "Etude" again and currentScore is still 1, so the plain name and the lost
    // tick can come from keyBindingsOpen alone.
    EXPECT_EQ (DescribeBlock (0x2901, context).shortName, "Score 2");
    EXPECT_FALSE (BlockTicked (0x2901, context));

    // Without a main score the track sets have their plain names, disabled.
    context.hasMainScore = false;
    // trackSetNames still holds two names here. Without a main score they are passed over, so
    // neither the name nor the enabled state may be taken from the list by itself.
    EXPECT_EQ (DescribeBlock (0x2321, context).shortName, "Track Set 1");
    EXPECT_FALSE (BlockEnabled (0x2321, context));

    // The zoom items follow the level table, F10 on the 100 % item only.
    const auto levels = GetZoomLevels();
    // Fifteen levels fill the ids 0x2720 to 0x272E. A different count ends the test here, because
    // the loop below turns each index into an id and could otherwise run beyond the zoom items.
    ASSERT_EQ (levels.size(), 15u);

    for (size_t i = 0; i < levels.size(); ++i)
    {
        // An item's place in the level table is its offset from the first zoom command, so a level
        // inserted in the middle shifts the ids of all that follow.
        const auto info = DescribeBlock (CMD_VIEW_ZOOM_FIRST + static_cast<int> (i), context);
        EXPECT_EQ (info.shortName, "View " + juce::String (levels[i]) + "%");
        EXPECT_EQ (info.categoryName, "View");
        EXPECT_EQ (info.defaultKeypresses.size(), levels[i] == 100 ? 1 : 0) << levels[i];
    }
    // The library's array gives a default key for an index out of range, so without a key this
    // comparison fails and does not read past the end.
    EXPECT_EQ (DescribeBlock (0x2726, context).defaultKeypresses[0], juce::KeyPress (juce::KeyPress::F10Key));
}

// Categories, and the palette describer: before the tool panel the table's
// name, category and keys, disabled (nothing could carry it out, and the
// command manager takes no nameless command); then the palette's name,
// category and keys, never disabled or ticked.
TEST (BlockCommandsTest, PaletteCommandsWaitForTheToolPanel)
{
    auto context = ShownScore();
    // ShownScore has the tool panel, so it is taken away here. The rest of the record still
    // describes an open score, which shows that a score alone does not enable the palette.
    context.toolPanel = false;
    EXPECT_EQ (DescribeBlock (0x5001, context).shortName, "Whole Note");
    EXPECT_EQ (DescribeBlock (0x5001, context).categoryName, "Note Palette");
    EXPECT_EQ (DescribeBlock (0x5001, context).defaultKeypresses, GetDefaultKeyPresses (0x5001));
    EXPECT_FALSE (BlockEnabled (0x5001, context));
    EXPECT_FALSE (BlockEnabled (0x3600, context));
    EXPECT_TRUE (DescribeBlock (0x5600, context).shortName.isEmpty());

    // No score and a running transport would disable most score commands. Palette commands must
    // ignore both and depend on toolPanel alone.
    context = TCommandContext {};
    context.toolPanel = true;
    context.playing = true;

    const struct
    {
        int id;
        const char* name;
        const char* category;
    } cases[] = {
        { 0x5001, "Whole Note", "Note Palette" }, { CMD_TOGGLE_REST, "Toggle Rest", "Note Palette" },
        { 0x50C9, "Set to Triplet", "Note Palette" }, { 0x5309, "Staccato", "Articulation Palette" },
        { 0x5110, "Bracket", "Group Palette" }, { 0x5203, "Inverted Mordent", "Ornament Palette" },
        { 0x3600, "Expressions", "Metakeys" }, { 0x3601, "Articulations", "Metakeys" }, { 0x5600, "", "" },
    };

    for (const auto& entry : cases)
    {
        const auto info = DescribeBlock (entry.id, context);
        EXPECT_EQ (info.shortName, entry.name) << std::hex << entry.id;
        EXPECT_EQ (info.description, entry.name) << std::hex << entry.id;
        EXPECT_EQ (info.categoryName, entry.category) << std::hex << entry.id;
        // Compares the whole flag word and not single bits, so a palette command may carry neither
        // the disabled bit nor a tick nor another flag.
        EXPECT_EQ (info.flags, 0) << std::hex << entry.id;
    }

    EXPECT_EQ (DescribeBlock (0x5001, context).defaultKeypresses.size(), 2);

    // Every registered palette row carries the palette's own name.
    for (const auto& row : GetCommandRows())
    {
        // CMD_TOGGLE_REST is left out of this comparison; its name and category are covered by the
        // cases above.
        if (IsPaletteCommand (row.id) && row.id != CMD_TOGGLE_REST)
        {
            // The name comes from the table row before the tool panel exists and from the palette
            // afterwards. If the two differed, a command would change its name when the panel
            // appears.
            EXPECT_EQ (GetPaletteItemName (row.id), juce::String (row.name)) << std::hex << row.id;
        }
    }

    // The groups without a menu carry literal categories.
    const std::pair<int, const char*> categories[] = {
        { 0x2700, "View" }, { 0x3000, "Transport" }, { 0x3203, "Tool Panels" }, { 0x3708, "Navigation" },
        { 0x2920, "Windows" }, { CMD_CHINA_HELP, "Help" },
    };
    // The record still has no score and a running transport, so these categories must hold
    // whatever the program's state.
    for (const auto& [id, category] : categories)
        EXPECT_EQ (DescribeBlock (id, context).categoryName, category) << std::hex << id;

    // An id between blocks stays empty.
    const auto between = DescribeBlock (0x2070, context);
    EXPECT_TRUE (between.shortName.isEmpty());
    EXPECT_TRUE (between.categoryName.isEmpty());
}

namespace
{
    // Base of the tests that put their own scores into the program's globals and read them back
    // through ReadCommandContext. The reset before each test clears what an earlier one left; the
    // one after it keeps this test's state from the next.
    class BlockContextTest : public testing::Test
    {
    protected:
        void SetUp() override { ResetProgramGlobals(); }
        void TearDown() override
        {
            // The score is a local of the test body and is already destroyed when TearDown runs.
            // Both pointers are cleared before the reset so that it does not meet a score that is
            // gone.
            gScore = nullptr;
            gMainScore = nullptr;
            ResetProgramGlobals();
        }
    };
}

// The record reads the shown score's position, flags and selection, the
// preferences and the shell's windows.
TEST_F (BlockContextTest, ContextReadsTheShownScore)
{
    CScore score;
    ScoreFixture::Build (score, 2, 6, 3, 1);
    score.m_trackSets.push_back ({ "Strings", {} });
    score.m_settings.showGrid = true;
    score.m_settings.playStyle = 1;
    // The switches come from different places: the grid and play style from the score's settings,
    // the handles from the flags of its context, and the beat chart from measure 0, which is the
    // current one.
    score.GetContext().m_flags[TScoreContext::FLAG_SHOW_HANDLES] = 1;
    (*score.m_pBars)[0].m_flags |= CBar::SHOW_BEAT_CHART;
    gScore = &score;
    gMainScore = &score;
    gPrefs.m_clickInPlay = true;
    // The hook answers with fixed values in place of a real selection. Its 2, 5 and 1 must come
    // back as scoreSelectedNotes, firstSelectedChannel and selectedTrackCount; as they differ, a
    // swapped field shows up.
    gSelectionSummary = [] (const CScore&) { return TSelectionSummary { 3, false, 2, 5, 1 }; };
    juce::Component keyboard;
    keyboard.setVisible (true);
    gKeyboardWindow = &keyboard;

    const auto context = ReadCommandContext();
    EXPECT_EQ (context.scoreBars, 6);
    EXPECT_EQ (context.trackSetNames, juce::StringArray ("Strings"));
    EXPECT_TRUE (context.showGrid);
    EXPECT_TRUE (context.showHandles);
    EXPECT_EQ (context.playStyle, 1);
    EXPECT_EQ (context.currentBar, 0);
    EXPECT_TRUE (context.beatChartShown);
    EXPECT_TRUE (context.hasSystem);
    EXPECT_EQ (context.systemFirstBar, 0);
    EXPECT_GT (context.pageSystems, 0);
    EXPECT_EQ (context.scoreSelectedNotes, 2);
    EXPECT_EQ (context.firstSelectedChannel, 5);
    EXPECT_EQ (context.selectedTrackCount, 1);
    EXPECT_TRUE (context.prefClickInPlay);
    EXPECT_TRUE (context.keyboardVisible);

    keyboard.setVisible (false);
    // The record is a snapshot: the one read above keeps its old value, so the hidden window shows
    // up only in a new reading.
    EXPECT_FALSE (ReadCommandContext().keyboardVisible);
    // Joins both halves: the flag set on the measure travels through the record to a tick, without
    // a field being set by hand.
    EXPECT_TRUE (BlockTicked (CMD_BEAT_CHART, ReadCommandContext()));
}

// The record reads the transport, the tool, the cursor and where the note
// steps would go from it: from the cursor while no note is current, from
// the current note once one is.
TEST_F (BlockContextTest, ContextReadsTheCursorSurroundings)
{
    CScore score;
    TaskFixture::Build (score, 1, 2, { { 0, 0, 0, QUARTER_NOTE_INDEX, 72 }, { 0, 1, 0, QUARTER_NOTE_INDEX, 74 } });
    // Without a current item the steps are looked for from the clock position. The previous step
    // is then found from clock 240 of measure 1, but there is no note to step above or below from.
    score.GetContext().m_pItem = nullptr;
    score.SetCurClock (1, 240);
    gPlayState = 2;
    gToolState.m_tool = 4;

    auto context = ReadCommandContext();
    EXPECT_EQ (context.playState, 2);
    EXPECT_EQ (context.tool, 4);
    EXPECT_EQ (context.currentBar, 1);
    EXPECT_EQ (context.currentClock, 240);
    EXPECT_EQ (context.currentBarLength, 1920);
    EXPECT_EQ (context.firstBarPickupGap, 0);
    EXPECT_TRUE (context.notePrevious);
    EXPECT_FALSE (context.noteAbove);
    EXPECT_FALSE (context.noteBelow);

    // At the very start nothing lies before the cursor, so the answer turns round: no previous
    // note, but a next one.
    score.SetCurClock (0, 0);
    context = ReadCommandContext();
    EXPECT_FALSE (context.notePrevious);
    EXPECT_TRUE (context.noteNext);

    // From here the note is the starting point. noteBelow, false while no note was current, is now
    // expected true.
    score.GetContext().m_pItem = TaskFixture::HeadAt (score, 0, 0, 0);
    context = ReadCommandContext();
    EXPECT_FALSE (context.notePrevious);
    EXPECT_TRUE (context.noteNext);
    EXPECT_FALSE (context.noteAbove);
    EXPECT_TRUE (context.noteBelow);
}

// A track's own solo or mute bit, not a voice's, is a solo or mute that
// Clear All Solo and Mutes takes away; the hidden bit is a track set's.
TEST_F (BlockContextTest, ContextReadsSoloMuteAndHiddenTracks)
{
    const struct
    {
        const char* what;
        std::function<void (CScore&)> change;
        // Kept apart because they drive different commands: this one enables clearing, the other
        // takes the tick from All Tracks. The voice case sets all bits of voiceSoloMute and must
        // still leave both false.
        bool soloedOrMuted;
        bool hidden;
    } cases[] = {
        { "plain tracks", [] (CScore&) {}, false, false },
        { "the second track muted", [] (CScore& s) { s.GetTrack (1)->m_flags |= CTrack::MUTE; }, true, false },
        { "the first track soloed", [] (CScore& s) { s.GetTrack (0)->m_flags |= CTrack::SOLO; }, true, false },
        { "a voice of the second track muted",
          [] (CScore& s) { s.GetTrack (1)->m_voices[0].voiceSoloMute = 0xFF; }, false, false },
        { "the second track hidden", [] (CScore& s) { s.GetTrack (1)->m_viewFlags |= CTrack::HIDDEN; }, false, true },
    };

    for (const auto& entry : cases)
    {
        // Built anew in each round, so a flag set on a track by one case cannot count in the next.
        CScore score;
        ScoreFixture::Build (score, 2, 2, 2, 1);
        entry.change (score);
        gScore = &score;
        gMainScore = &score;

        const auto context = ReadCommandContext();
        EXPECT_EQ (context.anyTrackSoloedOrMuted, entry.soloedOrMuted) << entry.what;
        EXPECT_EQ (context.anyTrackHidden, entry.hidden) << entry.what;
        // The score is destroyed at the end of each round, while TearDown runs once after the
        // last. Clearing the pointers here keeps them from outliving the score they point to.
        gScore = nullptr;
        gMainScore = nullptr;
    }
}
