// The MIDI import options: the table's layout, the proposals from a
// slot's notes, program and name (with and without the shipped General
// MIDI definition), the score order, the cell clicks, and the dialog run
// by the import itself. "MidiImportDialog.png" beside the test program
// shows the dialog over a file of four tracks.

#include "app/ProgramGlobals.h"
#include "devices/DeviceDefinitionLoader.h"
#include "interchange/MidiFileImport.h"
#include "model/items/CTrack.h"
#include "model/score/CScore.h"
#include "prefs/TPrefs.h"
#include "render/InstrumentList.h"
#include "support/CFontTestSetup.h"
#include "support/MidiFileBytes.h"
#include "support/TestEnvironment.h"
#include "ui/dialogs/CImportDlg.h"

#include <gtest/gtest.h>

namespace
{
    // One slot as the first pass leaves it: notes on one channel.
    struct TSlotPlan
    {
        // Slots copies the last plan into the padding, so several slots can share one name.
        const char* name;
        int channel;
        int program;      // -1 none
        int notes;
        // This count and the next are passed on as given and need not add up to notes. A pitch
        // from 56 to 66 belongs to both, and a tie such as 5 and 5 is a case of its own.
        int above55;
        int below67;
    };

    // Fills the statistics of a single channel and leaves the other channels as TMidiImportTrack
    // constructs them. Import flag, clef and split also keep their constructed values until a test
    // sets them or calls ComputeTrackDefaults.
    TMidiImportTrack MakeImportSlot (const TSlotPlan& plan, int position)
    {
        TMidiImportTrack slot;
        slot.SetName (plan.name);
        // The index at creation goes into the slot itself, so the file's order is still on record
        // after sorting has moved the slots.
        slot.filePosition = position;
        slot.channel = plan.channel;
        // The channel indexes the array directly, so a plan needs a real channel number, counted
        // from 0. The drum plans use 9.
        TMidiChannelStats& stats = slot.channels[static_cast<size_t> (plan.channel)];
        stats.used = 1;
        stats.program = plan.program;
        stats.noteOns = plan.notes;
        stats.above55 = plan.above55;
        stats.below67 = plan.below67;
        // Without notes the extremes are crossed, highest 0 and lowest 127, which marks an empty
        // range. With notes they are fixed at 80 and 40 and do not follow the two counts.
        stats.highest = plan.notes > 0 ? 80 : 0;
        stats.lowest = plan.notes > 0 ? 40 : 127;
        return slot;
    }

    // Holds what a dialog under test points to. The dialogs are locals of the tests and get the
    // import as a raw pointer through Attach, so the fixture's import has to outlive them.
    class CImportDlgTest : public testing::Test
    {
    protected:
        // The tests write globals such as gScoreOrder and load device definitions, so the reset
        // runs on both sides of a test and the order of the tests does not matter.
        void SetUp() override { ResetProgramGlobals(); }
        void TearDown() override
        {
            // The score goes first, while the fonts and the program globals are still in place.
            m_score.reset();
            m_fonts.reset();
            ResetProgramGlobals();
        }

        // An import of these slots, padded to count slots of the last kind.
        TMidiImport& Slots (const std::vector<TSlotPlan>& specs, int count = -1)
        {
            // Replaces the import of an earlier call, which leaves references and attached dialogs
            // pointing at freed memory. The loops below therefore call Slots first and build a new
            // dialog in each pass.
            m_import = std::make_unique<TMidiImport>();
            // With one plan and a count of 25, min (s, 0) picks plan 0 for all 25 slots, and they
            // differ in filePosition alone. The list must not be empty, because the index would
            // then be -1.
            const int n = count < 0 ? static_cast<int> (specs.size()) : count;
            for (int s = 0; s < n; ++s)
                m_import->slots[static_cast<size_t> (s)]
                    = MakeImportSlot (specs[static_cast<size_t> (std::min<int> (s, static_cast<int> (specs.size()) - 1))], s);
            // The slots array has room for more than is filled here. This count is what limits the
            // rows.
            m_import->slotCount = n;
            return *m_import;
        }

        // The slots' names in their order.
        juce::StringArray Names() const
        {
            juce::StringArray names;
            for (int s = 0; s < m_import->slotCount; ++s)
                names.add (m_import->slots[static_cast<size_t> (s)].GetName());
            return names;
        }

        std::unique_ptr<TMidiImport> m_import;
        std::unique_ptr<CFontTestSetup> m_fonts;
        std::unique_ptr<CScore> m_score;
    };

    // A file's bytes whose header declares more tracks than it holds.
    std::vector<std::uint8_t> HeaderDeclaring (int tracks)
    {
        // A bare header chunk: length 6, format 1, the track count with its high byte first, and
        // 0x01E0 = 480 ticks per quarter note. For 130 tracks the count bytes are 0 and 130. No
        // track chunk follows, since the layout test needs just the declared number.
        return { 'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, static_cast<std::uint8_t> (tracks >> 8),
                 static_cast<std::uint8_t> (tracks & 0xFF), 1, 0xE0 };
    }
}

// The frame grows with the rows up to twenty, then the table scrolls and
// widens; a file cut to 128 tracks says how many were dropped.
TEST_F (CImportDlgTest, LayoutFollowsTheTrackCount)
{
    // The slots give the number of rows, while the declared count reaches the dialog through the
    // reader and matters for the note about dropped tracks.
    struct TCase
    {
        int slots;
        int declared;
        juce::Rectangle<int> frameSize;
        juce::Rectangle<int> table;
        juce::String note;
    };
    // The table is a 20 pixel header plus 22 per row: 3 rows give 20 + 66 = 86, and 20 rows give
    // 460, where it stops growing. The frame adds 140 to the height and 120 to the width. At 25
    // rows table and frame both widen by 18. One declared track more than there are slots brings
    // no note; 130 against 128 reports 2.
    const TCase cases[] = {
        { 3, 4, { 0, 0, 710, 226 }, { 16, 80, 590, 86 }, {} },
        { 20, 21, { 0, 0, 710, 600 }, { 16, 80, 590, 460 }, {} },
        { 25, 26, { 0, 0, 728, 600 }, { 16, 80, 608, 460 }, {} },
        { 128, 130, { 0, 0, 728, 600 }, { 16, 80, 608, 460 }, "Note: The number of tracks that can be read was reduced by 2" },
    };
    for (const TCase& c : cases)
    {
        Slots ({ { "Melody", 0, 73, 4, 4, 0 } }, c.slots);
        CMidiFileReader reader;
        const auto bytes = HeaderDeclaring (c.declared);
        reader.SetMidiFileData (bytes.data(), bytes.size());
        CImportDlg dialog;
        // Attach comes before BuildControls, because the sizes and the note depend on the rows and
        // on the reader's track count.
        dialog.Attach (&reader, m_import.get());
        dialog.BuildControls();
        EXPECT_EQ (dialog.m_frame.getLocalBounds(), c.frameSize) << c.slots;
        EXPECT_EQ (dialog.m_table.getBounds(), c.table) << c.slots;
        EXPECT_EQ (dialog.getNumRows(), c.slots);
        EXPECT_EQ (dialog.m_noteLabel.getText(), c.note) << c.slots;
        EXPECT_EQ (dialog.m_noteLabel.isVisible(), c.note.isNotEmpty());
        if (c.note.isNotEmpty())
        {
            // The label is placed from the bottom edge, so its y is taken from the dialog's own
            // height and not from a fixed number.
            EXPECT_EQ (dialog.m_noteLabel.getBounds(), juce::Rectangle<int> (190, dialog.getHeight() - 18, 300, 19));
        }
    }

    Slots ({ { "Melody", 0, 73, 4, 4, 0 } });
    // Both options are set before BuildControls, which gives the boxes their state. Hide Empty
    // Staves is left alone and is expected off.
    gScoreOrder = true;
    m_import->mapChannelsToStaves = 1;
    CImportDlg dialog;
    // The columns and boxes do not depend on a file, so no reader is attached here.
    dialog.Attach (nullptr, m_import.get());
    dialog.BuildControls();
    const juce::StringArray titles { "Track", "Name", "Clef", "Voices", "Split", "Quantize", "Transcribe", "Sustain", "Volume" };
    // The widths add up to 590, the table width expected above while there is no scroll bar.
    const int widths[] = { 38, 160, 44, 48, 40, 56, 68, 68, 68 };
    auto& header = dialog.m_table.getHeader();
    ASSERT_EQ (header.getNumColumns (true), 9);
    EXPECT_EQ (header.getHeight(), 20);
    for (int i = 0; i < 9; ++i)
    {
        // Column ids start at 1, because JUCE does not accept 0 as an id. The arrays here start at
        // 0, hence the shift by one.
        EXPECT_EQ (header.getColumnName (i + 1), titles[i]);
        EXPECT_EQ (header.getColumnWidth (i + 1), widths[i]);
    }
    struct TBox { CCheckBox& box; const char* text; int y; bool on; };
    const TBox boxes[] = { { dialog.m_scoreOrderBox, "Score Order", 10, true },
                           { dialog.m_hideEmptyBox, "Hide Empty Staves", 30, false },
                           { dialog.m_mapChannelsBox, "Map Channels to Staves", 50, true } };
    for (const TBox& b : boxes)
    {
        EXPECT_EQ (b.box.getButtonText(), b.text);
        EXPECT_EQ (b.box.getBounds(), juce::Rectangle<int> (16, b.y, 200, 16));
        EXPECT_EQ (b.box.getToggleState(), b.on) << b.text;
    }
}

// What each slot is proposed from its notes, program and name when no
// instrument definition knows the program.
TEST_F (CImportDlgTest, DefaultsFromNotesProgramAndName)
{
    // Clef 4 is percussion, 1 is the bass clef and 0 is what high or evenly spread notes get. A
    // split of -1 means none, and 60 is middle C.
    struct TCase
    {
        const char* what;
        TSlotPlan slot;
        int slotCount;
        int clef, split;
        bool pedal, clefByProgram, import;
    };
    // The rows pin down which clue wins. Channel 9 gives percussion among 3 slots, but among 17
    // the register decides: 8 above 55 against 2 below 67 gives clef 0, and 2 against 8 gives clef
    // 1. A tie of 5 and 5 gives 0. Guitar and bass programs overrule the register, so a low guitar
    // keeps clef 0. Keyboard names, in either case, and keyboard or harp programs bring the split
    // at 60 and the pedal, with program 5 inside the range and 6 outside.
    const TCase cases[] = {
        { "drum channel", { "Drums", 9, -1, 10, 5, 5 }, 3, 4, -1, false, false, true },
        { "a drum kit on program 0 stays percussion", { "Drums", 9, 0, 10, 5, 5 }, 3, 4, -1, false, false, true },
        { "drum channel among 17 tracks, high", { "Kit", 9, -1, 10, 8, 2 }, 17, 0, -1, false, false, true },
        { "drum channel among 17 tracks, low", { "Kit", 9, -1, 10, 2, 8 }, 17, 1, -1, false, false, true },
        { "guitar low", { "Lead", 2, 25, 10, 0, 10 }, 3, 0, -1, false, true, true },
        { "bass guitar high", { "Bass", 3, 33, 10, 10, 0 }, 3, 1, -1, false, true, true },
        { "low register", { "Line", 1, -1, 10, 3, 7 }, 3, 1, -1, false, false, true },
        { "even register", { "Line", 1, -1, 10, 5, 5 }, 3, 0, -1, false, false, true },
        { "named piano", { "Grand Piano", 1, -1, 10, 0, 9 }, 3, 0, 60, true, false, true },
        { "named organ", { "Church ORGAN", 1, -1, 10, 0, 9 }, 3, 0, 60, true, false, true },
        { "harp program", { "", 1, 46, 10, 0, 9 }, 3, 0, 60, true, false, true },
        { "piano program 5", { "Keys", 1, 5, 10, 0, 9 }, 3, 0, 60, true, false, true },
        { "piano program 6 is not", { "Keys", 1, 6, 10, 0, 9 }, 3, 1, -1, false, false, true },
        { "no notes", { "Conductor", 0, -1, 0, 0, 0 }, 3, 0, -1, false, false, false },
    };
    for (const TCase& c : cases)
    {
        // Padding repeats the same plan, so the slot count changes while slot 0, the one checked,
        // stays the same.
        Slots ({ c.slot }, c.slotCount);
        CImportDlg dialog;
        dialog.Attach (nullptr, m_import.get());
        // The proposals are written straight into the attached import, so no controls have to be
        // built.
        dialog.ComputeTrackDefaults();
        const TMidiImportTrack& slot = m_import->slots[0];
        EXPECT_EQ (slot.clef, c.clef) << c.what;
        EXPECT_EQ (slot.splitPoint, c.split) << c.what;
        EXPECT_EQ (slot.sustainAsPedal != 0, c.pedal) << c.what;
        EXPECT_EQ (slot.clefByProgram != 0, c.clefByProgram) << c.what;
        EXPECT_EQ (slot.import != 0, c.import) << c.what;
    }
}

// With the shipped General MIDI definition the instrument's clef and
// grand staff decide; a drum channel finds the drum kit even among many
// tracks.
TEST_F (CImportDlgTest, DefaultsFromTheGeneralMidiDefinition)
{
    // Has to come before ComputeTrackDefaults, which looks up the programs in the loaded
    // definitions. The globals are reset after the test, so the other tests run without them.
    LoadDeviceDefinitionsFrom (TestEnvironment::SourceFolder().getChildFile ("data/Sound Maps"));
    struct TCase
    {
        const char* what;
        TSlotPlan slot;
        int slotCount;
        int clef, split;
    };
    // Most plans are chosen so that the register alone would give another answer. The cello has 10
    // notes above 55 and none below 67, which would mean clef 0, yet it gets 1. The drums among 17
    // tracks got clef 1 from the same counts in the test before and get 4 here. The organ is named
    // "Track 2" so that its program and not its name must bring the grand staff.
    const TCase cases[] = {
        { "cello up high", { "Cello", 1, 42, 10, 10, 0 }, 3, 1, -1 },
        { "viola", { "Viola", 1, 41, 10, 5, 5 }, 3, 2, -1 },
        { "clarinet low", { "Clarinet", 1, 71, 10, 0, 10 }, 3, 0, -1 },
        { "church organ unnamed", { "Track 2", 1, 19, 10, 0, 10 }, 3, 0, 60 },
        { "piano", { "", 1, 0, 10, 5, 5 }, 3, 0, 60 },
        { "drums among 17 tracks", { "Kit", 9, 0, 10, 2, 8 }, 17, 4, -1 },
    };
    for (const TCase& c : cases)
    {
        Slots ({ c.slot }, c.slotCount);
        CImportDlg dialog;
        dialog.Attach (nullptr, m_import.get());
        dialog.ComputeTrackDefaults();
        EXPECT_EQ (m_import->slots[0].clef, c.clef) << c.what;
        EXPECT_EQ (m_import->slots[0].splitPoint, c.split) << c.what;
    }
}

// Unmapped, a slot's busiest channel (the lowest on a tie) becomes its
// own; computing again changes nothing, and the reader's statistics stay.
TEST_F (CImportDlgTest, MainChannelAndRepeatedDefaults)
{
    // The first slot ends up with 5 notes on channel 4, 5 on channel 2 and 3 on channel 7.
    // Channels 2 and 4 tie, and the lower one is expected although the slot starts out on 4.
    Slots ({ { "Two hands", 4, -1, 5, 0, 5 }, { "Silent", 0, -1, 0, 0, 0 } });
    TMidiImportTrack& slot = m_import->slots[0];
    slot.channels[2].used = 1;
    slot.channels[2].noteOns = 5;
    slot.channels[2].above55 = 5;
    slot.channels[7].used = 1;
    slot.channels[7].noteOns = 3;
    // Starts the silent slot on a channel other than 0, so that the fall back to 0 shows up as a
    // change.
    m_import->slots[1].channel = 6;
    // A copy taken before the first computation, compared at the end of the repeat to show that
    // the reader's counts were only read.
    const auto stats = slot.channels;

    CImportDlg dialog;
    dialog.Attach (nullptr, m_import.get());
    dialog.ComputeTrackDefaults();
    EXPECT_EQ (slot.channel, 2);
    EXPECT_EQ (m_import->slots[1].channel, 0) << "a slot without notes";
    EXPECT_EQ (slot.clef, 0) << "ten above 55 against five below 67 over all channels";
    const TMidiImportTrack first = slot;
    dialog.ComputeTrackDefaults();
    // Comparing the bytes covers the whole slot, so a field that drifts on a second run fails here
    // without being named.
    EXPECT_EQ (std::memcmp (&first, &slot, sizeof (slot)), 0);
    EXPECT_EQ (std::memcmp (stats.data(), slot.channels.data(), sizeof (stats)), 0);

    // With the mapping on, a slot already stands for one channel. Channel 7 has just 3 notes
    // against 5 on channel 2, so choosing the busiest again would be noticed.
    m_import->mapChannelsToStaves = 1;
    slot.channel = 7;
    dialog.ComputeTrackDefaults();
    EXPECT_EQ (slot.channel, 7) << "mapped channels keep the reader's";
}

// Score order puts the imported slots first by family (drums as
// percussion, a slot without program where it stands); off, file order
// comes back.
TEST_F (CImportDlgTest, ScoreOrderAndFileOrder)
{
    // Piano and Drums both carry program 0 and differ by channel, so sorting by program alone
    // could not put Drums ahead of Piano.
    Slots ({ { "Piano", 0, 0, 4, 4, 0 },
             { "Trumpet", 1, 56, 4, 4, 0 },
             { "Empty", 2, -1, 0, 0, 0 },
             { "Drums", 9, 0, 4, 4, 0 },
             { "Flute", 3, 73, 4, 4, 0 },
             { "Violin", 4, 40, 4, 4, 0 } });
    // ComputeTrackDefaults is not run here, so the import flags are set by hand. Slot 2 is the one
    // left out and has to sort behind the imported ones.
    for (int s = 0; s < 6; ++s)
        m_import->slots[static_cast<size_t> (s)].import = s == 2 ? 0 : 1;
    CImportDlg dialog;
    dialog.Attach (nullptr, m_import.get());
    gScoreOrder = true;
    dialog.SortTracks();
    EXPECT_EQ (Names(), (juce::StringArray { "Flute", "Trumpet", "Violin", "Drums", "Piano", "Empty" }));
    gScoreOrder = false;
    // Sorts the slots already rearranged by the call before, so the file's order has to be
    // recovered from the slots themselves.
    dialog.SortTracks();
    EXPECT_EQ (Names(), (juce::StringArray { "Piano", "Trumpet", "Empty", "Drums", "Flute", "Violin" }));

    // The option's box does both at once and is remembered.
    dialog.BuildControls();
    // The state is set without notifying listeners, so the direct call below is the one time the
    // handler runs, and it finds the box already ticked.
    dialog.m_scoreOrderBox.setToggleState (true, juce::dontSendNotification);
    dialog.buttonClicked (&dialog.m_scoreOrderBox);
    EXPECT_TRUE (gScoreOrder);
    EXPECT_EQ (Names()[0], "Flute");
}

// Clicks write the new value into their row, with Shift into every later
// row; the clef cycles; Done only while some slot is imported.
TEST_F (CImportDlgTest, CellClicks)
{
    using C = CImportDlg;
    // The expected values cover all three rows, so a click that also changes a row it should leave
    // alone fails too.
    struct TCase
    {
        const char* what;
        int row, column;
        bool shift;
        std::vector<int> values;   // of the column's field, rows 0-2, afterwards
    };
    // With Shift the clicked row's new value is copied down, and the later rows are not toggled
    // one by one. Clefs start as 0, 0, 4: a Shift click on row 0 makes 1 and writes it over the 4
    // as well. Import starts on in all rows, so a Shift click on row 1 gives 1, 0, 0 and leaves
    // the row above alone.
    const TCase cases[] = {
        { "import", 1, C::COLUMN_TRACK, false, { 1, 0, 1 } },
        { "import with shift", 1, C::COLUMN_TRACK, true, { 1, 0, 0 } },
        { "clef 4 cycles to 0", 2, C::COLUMN_CLEF, false, { 0, 0, 0 } },
        { "clef with shift", 0, C::COLUMN_CLEF, true, { 1, 1, 1 } },
        { "voices", 0, C::COLUMN_VOICES, true, { 1, 1, 1 } },
        { "transcribe", 1, C::COLUMN_TRANSCRIBE, false, { 1, 0, 1 } },
        { "sustain", 2, C::COLUMN_SUSTAIN, false, { 0, 0, 1 } },
        { "volume", 0, C::COLUMN_VOLUME, true, { 1, 1, 1 } },
        { "name", 0, C::COLUMN_NAME, true, { 1, 1, 1 } },
    };
    auto field = [] (const TMidiImportTrack& s, int column) {
        switch (column)
        {
            case C::COLUMN_TRACK: return static_cast<int> (s.import);
            case C::COLUMN_CLEF: return static_cast<int> (s.clef);
            case C::COLUMN_VOICES: return static_cast<int> (s.voices);
            case C::COLUMN_TRANSCRIBE: return static_cast<int> (s.transcribe);
            case C::COLUMN_SUSTAIN: return static_cast<int> (s.sustainAsPedal);
            case C::COLUMN_VOLUME: return static_cast<int> (s.volumeFromModWheel);
            // The name column has no field of its own here. Reading the import flag instead shows
            // that a click on a name does not switch a track on or off.
            default: return static_cast<int> (s.import);
        }
    };
    for (const TCase& c : cases)
    {
        // The defaults are not computed, so the clicks work on the constructed values. Row 1 keeps
        // clef 0 although its notes are all low.
        Slots ({ { "A", 0, -1, 4, 4, 0 }, { "B", 1, -1, 4, 0, 4 }, { "C", 2, -1, 4, 4, 0 } });
        // The last clef of the cycle, so that one click has to wrap round to 0.
        m_import->slots[2].clef = 4;
        CImportDlg dialog;
        dialog.Attach (nullptr, m_import.get());
        dialog.ClickCell (c.row, c.column, c.shift, {});
        std::vector<int> values;
        for (int s = 0; s < 3; ++s)
            values.push_back (field (m_import->slots[static_cast<size_t> (s)], c.column));
        EXPECT_EQ (values, c.values) << c.what;
    }

    Slots ({ { "A", 0, -1, 4, 4, 0 }, { "B", 1, -1, 4, 0, 4 } });
    CImportDlg dialog;
    dialog.Attach (nullptr, m_import.get());
    // The Done button's state is checked from here on, so this part builds the controls, which the
    // table of clicks above did without.
    dialog.BuildControls();
    EXPECT_TRUE (dialog.m_done.isEnabled());
    // Row 0 goes from on to off, and Shift carries the off to row 1. With nothing left to import,
    // Done is disabled.
    dialog.ClickCell (0, C::COLUMN_TRACK, true, {});
    EXPECT_FALSE (dialog.m_done.isEnabled());
    dialog.ClickCell (1, C::COLUMN_TRACK, false, {});
    EXPECT_TRUE (dialog.m_done.isEnabled());
    // Two rows are in use, but the slots array itself is longer. The row therefore has to be
    // checked against slotCount and not against the array.
    dialog.ClickCell (5, C::COLUMN_TRACK, false, {});   // past the rows: nothing
}

// The cells' words, the split menu and its answers.
TEST_F (CImportDlgTest, CellTextsAndSplitMenu)
{
    using C = CImportDlg;
    // CellText needs no dialog, so a lone slot with values unlike one another is enough.
    TMidiImportTrack slot;
    slot.clef = 4;
    slot.voices = 2;
    slot.splitPoint = 60;
    // The quantize number n stands for a note of 1 / 2^(n - 1): 7 gives 1/64, and 3 further down
    // gives 1/4.
    slot.quantize = 7;
    slot.transcribe = 0;
    slot.sustainAsPedal = 1;
    slot.volumeFromModWheel = 0;
    const std::pair<int, const char*> texts[] = { { C::COLUMN_CLEF, "Perc." },       { C::COLUMN_VOICES, "Multiple" },
                                                  { C::COLUMN_SPLIT, "C4" },         { C::COLUMN_QUANTIZE, "64th" },
                                                  { C::COLUMN_TRANSCRIBE, "Manual" }, { C::COLUMN_SUSTAIN, "Pedal Mark" },
                                                  { C::COLUMN_VOLUME, "-" } };
    for (const auto& [column, text] : texts)
        EXPECT_EQ (C::CellText (slot, column), text) << column;
    slot.splitPoint = -1;
    slot.quantize = 3;
    EXPECT_EQ (C::CellText (slot, C::COLUMN_SPLIT), "None");
    EXPECT_EQ (C::CellText (slot, C::COLUMN_QUANTIZE), "Quarter");

    // The menu marks the current split, here pitch 55, which is G3 with middle C written as C4.
    const juce::PopupMenu menu = C::MakeSplitMenu (55);
    juce::PopupMenu::MenuItemIterator items (menu);
    juce::StringArray ticked;
    int count = 0;
    juce::Colour middleC;
    while (items.next())
    {
        const auto& item = items.getItem();
        ++count;
        if (item.isTicked)
            ticked.add (item.text);
        // Item ids are the pitch plus 2, so 62 is middle C, pitch 60. If no item had this id, the
        // colour would stay transparent and the comparison below would fail.
        if (item.itemID == 62)
            middleC = item.colour;
    }
    EXPECT_EQ (count, 26);
    EXPECT_EQ (ticked, juce::StringArray { "G3" });
    EXPECT_EQ (middleC, juce::Colour (0xFFFFFF00));

    int split = 55;
    // JUCE returns 0 when a menu is closed without a choice. The answer is then false and the
    // split keeps its value.
    EXPECT_FALSE (C::TakeSplitChoice (0, split));
    EXPECT_EQ (split, 55);
    // Id 1 is the entry for no split, stored as -1. Other choices give the id minus 2, so 50
    // becomes pitch 48.
    EXPECT_TRUE (C::TakeSplitChoice (1, split));
    EXPECT_EQ (split, -1);
    EXPECT_TRUE (C::TakeSplitChoice (50, split));
    EXPECT_EQ (split, 48);
}

// The import runs the installed dialog; Done converts with its choices (a
// low line on the bass clef, a piano on a grand staff, drums on a
// percussion staff, a track switched off left out), Cancel converts nothing.
TEST_F (CImportDlgTest, ImportRunsTheDialog)
{
    // Kept in the fixture and not in a local, so that TearDown can release the fonts after the
    // score.
    m_fonts = std::make_unique<CFontTestSetup>();
    CopyInstrumentTable();
    // A track with nothing but its end. It gets no row in the dialog, so row 0 is "Low line" and
    // row 3 is "Spare".
    TMidiTrackBytes conductor;
    conductor.End();
    // The pitches follow one another without gaps. Each lasts 480 ticks, a quarter note at the
    // file's resolution, and the next starts at delta 0 after the release.
    auto track = [] (const char* name, int channel, int program, std::initializer_list<int> pitches) {
        TMidiTrackBytes t;
        t.Text (0, 0x03, name);
        // A program change is status 0xC0 with the channel in the low four bits, so channel 1
        // gives 0xC1. The drums pass -1 and get no such event.
        if (program >= 0)
            t.Event (0, { 0xC0 | channel, program });
        for (int p : pitches)
            t.NoteOn (0, channel, p).NoteOff (480, channel, p);
        return t.End();
    };
    const auto bytes = MidiFileBytes (1, 480, { conductor, track ("Low line", 1, 70, { 40, 43, 45, 47 }),
                                                track ("Piano", 2, 0, { 60, 64, 67, 72 }),
                                                track ("Drums", 9, -1, { 36, 38, 36, 38 }),
                                                track ("Spare", 3, 73, { 72, 74 }) });

    for (const bool done : { true, false })
    {
        // Each pass starts with an empty score and a new reader, so the tracks converted by the
        // first pass cannot colour the second.
        m_score = std::make_unique<CScore>();
        CMidiFileReader reader;
        reader.InitMidiReader (m_score.get());
        reader.SetMidiFileData (bytes.data(), bytes.size());
        TMidiImport import;
        // Set up before the import starts, because ImportMidiFile does not return until its dialog
        // is closed. The timer fires inside the dialog's modal loop, and done is captured by
        // value.
        juce::Timer::callAfterDelay (60, [done] {
            ASSERT_FALSE (gOpenDialogs.isEmpty());
            // The import creates the dialog itself and does not hand it out, so it is found as the
            // last entry of the open dialogs.
            auto* dialog = dynamic_cast<CImportDlg*> (gOpenDialogs.getLast());
            ASSERT_NE (dialog, nullptr);
            if (done)
            {
                // Taken before the click below, so the picture shows the proposals as the dialog
                // opened with them.
                TestEnvironment::WritePictureBesideProgram (
                    dialog->m_frame.createComponentSnapshot (dialog->m_frame.getLocalBounds(), true, 1.0f),
                    "MidiImportDialog.png");
                // Switches off "Spare", the fourth row.
                dialog->ClickCell (3, CImportDlg::COLUMN_TRACK, false, {});
            }
            dialog->buttonClicked (done ? &dialog->m_done : &dialog->m_cancel);
        });
        // The bytes are already in the reader, and the test writes no file at this path. The
        // result is 0 after Done and 1 after Cancel.
        const int result = ImportMidiFile (import, reader, "/tmp/four.mid", true);
        if (! done)
        {
            EXPECT_EQ (result, 1);
            continue;
        }
        ASSERT_EQ (result, 0);
        // Four rows less the one switched off. The check is fatal because the lines below fetch
        // tracks 0 to 2.
        ASSERT_EQ (m_score->GetNumTracks(), 3);
        // All four pitches, 40 to 47, lie below 55, so the register proposes the bass clef, and
        // the conversion has to carry it into the score.
        EXPECT_EQ (m_score->GetTrack (0)->GetClef(), 1);
        EXPECT_EQ (m_score->GetTrack (0)->m_trackType, 0);
        EXPECT_EQ (m_score->GetTrack (1)->m_trackType, 1) << "grand staff";
        EXPECT_TRUE (m_score->GetTrack (2)->IsDrumTrack());
    }
}
