// A MIDI file imported into a new score: tempos, program changes, pedals,
// key changes, lyrics, instruments, brackets, grand staves, the slots the
// dialog keeps, title lines and the notes themselves.

#include "app/CAlert.h"
#include "app/ProgramGlobals.h"
#include "devices/DeviceDefinitionLoader.h"
#include "interchange/MidiFileImport.h"
#include "interchange/MidiTrackConversion.h"
#include "items/CData.h"
#include "items/CExpression.h"
#include "items/CLyric.h"
#include "items/CSymbol.h"
#include "items/CTempo.h"
#include "model/items/AlertLinks.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "model/score/TTextBlock.h"
#include "notation/CRawNote.h"
#include "prefs/TPrefs.h"
#include "render/InstrumentList.h"
#include "render/InstrumentTable.h"
#include "support/CFontTestSetup.h"
#include "support/MidiFileBytes.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

namespace
{
    // What the dialog stand-in does to the slots before it accepts.
    std::function<void (TMidiImport&)> gDialogEdit;
    juce::StringArray gMidiProgress;

    class MidiFileImportTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            m_fonts = std::make_unique<CFontTestSetup>();
            CopyInstrumentTable();
            gDialogEdit = nullptr;
            gMidiProgress.clear();
            gMidiImportLinks.runDialog = [] (TMidiImport& import, const juce::String& title) {
                gMidiProgress.add (title);
                if (gDialogEdit)
                    gDialogEdit (import);
                return true;
            };
            gMidiImportLinks.openProgress = [] (const juce::String& title) { gMidiProgress.add (title); };
            gMidiImportLinks.updateProgress = [] (const juce::String& text, double) {
                if (gMidiProgress.isEmpty() || gMidiProgress[gMidiProgress.size() - 1] != text)
                    gMidiProgress.add (text);
                return false;
            };
        }
        void TearDown() override
        {
            m_score.reset();
            m_fonts.reset();
            gDialogEdit = nullptr;
            ResetProgramGlobals();
        }

        // Imports the bytes into a new score; the result code.
        int Import (const std::vector<std::uint8_t>& bytes)
        {
            m_score = std::make_unique<CScore>();
            m_reader.InitMidiReader (m_score.get());
            m_reader.SetMidiFileData (bytes.data(), bytes.size());
            m_import = std::make_unique<TMidiImport>();
            return ImportMidiFile (*m_import, m_reader, "/tmp/song.mid", true);
        }

        // The live items of a type in a track-bar.
        std::vector<CBarItem*> Items (int track, int bar, TItemType type)
        {
            std::vector<CBarItem*> out;
            CTrkBar* trkBar = m_score->GetTrkBar (track, bar);
            if (trkBar != nullptr && trkBar->GetItems() != nullptr)
                for (CBarItem* item : trkBar->GetItems()->GetLiveRecords())
                    if (item->GetType() == type)
                        out.push_back (item);
            return out;
        }

        // The bar-level tempo marks of a bar.
        std::vector<CTempo*> Tempos (int bar)
        {
            std::vector<CTempo*> out;
            CBarItem* cursor = nullptr;
            while (m_score->GetBar (bar)->FindItemAt (cursor, TEMPO_OBJ))
                out.push_back (static_cast<CTempo*> (cursor));
            return out;
        }

        std::unique_ptr<CFontTestSetup> m_fonts;
        std::unique_ptr<CScore> m_score;
        CMidiFileReader m_reader;
        std::unique_ptr<TMidiImport> m_import;
    };

    TMidiTrackBytes Tempo (TMidiTrackBytes t, std::uint32_t delta, std::uint32_t us)
    {
        return t.Meta (delta, 0x51, { static_cast<std::uint8_t> (us >> 16), static_cast<std::uint8_t> (us >> 8), static_cast<std::uint8_t> (us) });
    }

    // One bar of a single note, then a second bar of another.
    TMidiTrackBytes TwoNotes (int channel = 0)
    {
        return TMidiTrackBytes().NoteOn (0, channel, 60).NoteOff (1920, channel, 60).NoteOn (0, channel, 62).NoteOff (1920, channel, 62);
    }
}

// Microseconds per quarter become hundredths of a quarter per minute, the
// division first and held to the tempo range; every tempo after the opening
// one is marked as a change, and the tracks as imported.
TEST_F (MidiFileImportTest, TempoEventsBecomeTempoMarks)
{
    const std::pair<std::uint32_t, int> table[] = { { 500000, 12000 }, { 400000, 15000 }, { 333333, 18000 },
                                                    { 1, 30000 }, { 0xFFFFFF, 1000 }, { 0, 0 } };
    for (const auto& [us, tempo] : table)
        EXPECT_EQ (MidiTempoFromMicroseconds (us), tempo) << us;

    TMidiTrackBytes conductor = Tempo (Tempo ({}, 0, 500000), 1920, 400000).End();
    ASSERT_EQ (Import (MidiFileBytes (1, 480, { conductor, TwoNotes().End() })), 0);
    ASSERT_EQ (Tempos (0).size(), 1u);
    EXPECT_EQ (Tempos (0)[0]->m_displayedValue, 12000);
    EXPECT_EQ (m_score->GetBar (0)->m_tempo, 12000);
    ASSERT_EQ (Tempos (1).size(), 1u);
    EXPECT_EQ (Tempos (1)[0]->m_displayedValue, 15000);
    EXPECT_EQ (m_score->GetBar (1)->m_tempo, 15000);
    EXPECT_EQ (Tempos (0)[0]->m_isChange, 0) << "the opening tempo";
    EXPECT_EQ (Tempos (1)[0]->m_isChange, 1);
    EXPECT_EQ (m_score->GetTrack (0)->m_imported, 1);
}

// A program change before the first note sets the program; after it an
// expression plays the change, named by technique or program.
TEST_F (MidiFileImportTest, ProgramChangesAfterTheFirstNoteBecomeExpressions)
{
    const std::pair<int, const char*> table[] = { { 45, "pizz" }, { 44, "Tremolo" }, { 33, "PC:Electric Bass (finger)" } };
    for (const auto& [program, text] : table)
    {
        TMidiTrackBytes music;
        music.Event (0, { 0xC0, 40 }).NoteOn (0, 0, 60).NoteOff (480, 0, 60).Event (0, { 0xC0, program }).NoteOn (0, 0, 62).NoteOff (480, 0, 62).End();
        ASSERT_EQ (Import (MidiFileBytes (1, 480, { TMidiTrackBytes().End(), music })), 0);
        EXPECT_EQ (m_score->GetTrack (0)->GetVoiceProgram (0), 40);
        const auto expressions = Items (0, 0, EXPRESSION_OBJ);
        ASSERT_EQ (expressions.size(), 1u) << text;
        const auto& expression = static_cast<CExpression&> (*expressions[0]);
        EXPECT_EQ (expression.GetText(), text);
        EXPECT_EQ (expression.m_playback.m_prgChg, program + 1);
        EXPECT_EQ (expression.m_clock, 480);
    }
}

// The sustain pedal: pedal signs with the option, controller data without.
TEST_F (MidiFileImportTest, SustainPedalAsSignsOrData)
{
    TMidiTrackBytes music;
    music.NoteOn (0, 0, 60).Event (0, { 0xB0, 64, 127 }).Event (960, { 0xB0, 64, 0 }).NoteOff (960, 0, 60).End();
    const auto bytes = MidiFileBytes (1, 480, { TMidiTrackBytes().End(), music });

    gDialogEdit = [] (TMidiImport& import) { import.slots[0].sustainAsPedal = 1; };
    ASSERT_EQ (Import (bytes), 0);
    const auto signs = Items (0, 0, SYMBOL_OBJ);
    ASSERT_EQ (signs.size(), 2u);
    const auto& down = static_cast<CSymbol&> (*signs[0]);
    const auto& up = static_cast<CSymbol&> (*signs[1]);
    EXPECT_EQ (down.m_data, 0xE650);
    EXPECT_EQ (down.m_vOffset, 600);
    EXPECT_EQ (down.m_playback.m_ctrlValue[0], 127);
    EXPECT_EQ (up.m_data, 0xE655);
    EXPECT_EQ (up.m_playback.m_ctrlValue[0], 0);
    EXPECT_TRUE (Items (0, 0, CONTROLLER_OBJ).empty());

    gDialogEdit = nullptr;
    ASSERT_EQ (Import (bytes), 0);
    EXPECT_TRUE (Items (0, 0, SYMBOL_OBJ).empty());
    const auto data = Items (0, 0, CONTROLLER_OBJ);
    ASSERT_EQ (data.size(), 2u);
    EXPECT_EQ (static_cast<CData&> (*data[0]).GetData1(), 64);
    EXPECT_EQ (static_cast<CData&> (*data[0]).GetData2Byte(), 127);
    EXPECT_EQ (static_cast<CData&> (*data[1]).GetData2Byte(), 0);
}

// A key change at bar 5 of the conductor: a double barline before it (with
// the preference) and the key on every staff but the drum staff.
TEST_F (MidiFileImportTest, KeyChangeGivesDoubleBarAndKeys)
{
    for (const bool doubleBar : { true, false })
    {
        gPrefs.m_doubleBar = doubleBar;
        TMidiTrackBytes conductor;
        conductor.Meta (0, 0x59, { 0, 0 }).Meta (1920 * 4, 0x59, { 1, 0 }).End (1920);
        TMidiTrackBytes drums;
        drums.NoteOn (0, 9, 38).NoteOff (480, 9, 38).End();
        const auto bytes = MidiFileBytes (1, 480, { conductor, TwoNotes().End(), TwoNotes (1).End(), drums });
        gDialogEdit = [] (TMidiImport& import) { import.slots[2].clef = 4; };
        ASSERT_EQ (Import (bytes), 0);
        ASSERT_GE (m_score->GetNumBars(), 5);
        EXPECT_EQ (m_score->GetBar (3)->GetRightType(), doubleBar ? 1 : 0);
        EXPECT_EQ (Items (0, 4, KEYSIG_OBJ).size(), 1u);
        EXPECT_EQ (Items (1, 4, KEYSIG_OBJ).size(), 1u);
        EXPECT_TRUE (Items (2, 4, KEYSIG_OBJ).empty());
        EXPECT_TRUE (Items (0, 3, KEYSIG_OBJ).empty());
    }
}

// Karaoke syllables: a dash unless the text ends in a space; a "/" clears
// the dash of the syllable before and is dropped.
TEST_F (MidiFileImportTest, KaraokeSyllables)
{
    TMidiTrackBytes words;
    words.Text (0, 0x01, "@KMIDI KARAOKE FILE").Text (0, 0x01, "Hel").Text (480, 0x01, "lo ").Text (480, 0x01, "dear");
    words.Text (480, 0x01, "/friend").NoteOn (0, 0, 60).NoteOff (480, 0, 60).End();
    ASSERT_EQ (Import (MidiFileBytes (1, 480, { TMidiTrackBytes().End(), words })), 0);
    const auto lyrics = Items (0, 0, LYRIC_OBJ);
    ASSERT_EQ (lyrics.size(), 4u);
    const char* texts[] = { "Hel", "lo", "dear", "friend" };
    const bool dashes[] = { true, false, false, true };
    for (int i = 0; i < 4; ++i)
    {
        const auto& lyric = static_cast<CLyric&> (*lyrics[static_cast<size_t> (i)]);
        EXPECT_EQ (lyric.GetText(), texts[i]);
        EXPECT_EQ (lyric.HasFlag (CLyric::IS_DASH), dashes[i]) << texts[i];
    }
}

// Instruments from the shipped General MIDI definition: a guitar sounds
// an octave below its notes, a pizzicato track named "Cello" becomes a
// cello, runs of one family are bracketed.
TEST_F (MidiFileImportTest, InstrumentsTranspositionAndBrackets)
{
    LoadDeviceDefinitionsFrom (TestEnvironment::SourceFolder().getChildFile ("data/Sound Maps"));
    auto withProgram = [] (int channel, int program, const std::string& name) {
        TMidiTrackBytes t;
        if (! name.empty())
            t.Text (0, 0x03, name);
        t.Event (0, { 0xC0 | channel, program }).NoteOn (0, channel, 60).NoteOff (960, channel, 60).End();
        return t;
    };
    ASSERT_EQ (Import (MidiFileBytes (1, 480, { TMidiTrackBytes().End(), withProgram (0, 0, ""), withProgram (1, 25, ""),
                                                withProgram (2, 40, ""), withProgram (3, 42, ""), withProgram (4, 45, "Cello") })),
               0);
    EXPECT_EQ (m_score->GetTrack (0)->GetVoicePitch (0), 0);
    for (int v = 0; v < CTrack::NUM_VOICES; ++v)
        EXPECT_EQ (m_score->GetTrack (1)->GetVoicePitch (v), -12);
    CTrack& cello = *m_score->GetTrack (4);
    EXPECT_EQ (cello.GetVoiceProgram (0), 42);
    EXPECT_STREQ (cello.m_name, "Cello");

    // Strings 2-4 (programs 40, 42, 45) share a bracket; piano and guitar none.
    CLine* line = m_score->GetLine (0);
    ASSERT_NE (line, nullptr);
    auto bracketSpan = [line] (int staff) {
        for (const TBracket& b : line->GetStaff (staff)->m_brackets)
            if (b.type == TBracket::HOOKED)
                return static_cast<int> (b.staffSpan);
        return -1;
    };
    EXPECT_EQ (bracketSpan (0), -1);
    EXPECT_EQ (bracketSpan (1), -1);
    EXPECT_EQ (bracketSpan (2), 2);
}

// The dialog's choices: a split point makes a grand staff; with every slot
// deselected the first is imported alone.
TEST_F (MidiFileImportTest, DialogChoicesShapeTheScore)
{
    const auto bytes = MidiFileBytes (1, 480, { TMidiTrackBytes().End(), TMidiTrackBytes().Text (0, 0x03, "Upper").Append (TwoNotes()).End(),
                                                TMidiTrackBytes().Text (0, 0x03, "Lower").Append (TwoNotes (1)).End() });
    gDialogEdit = [] (TMidiImport& import) { import.slots[1].splitPoint = 60; };
    ASSERT_EQ (Import (bytes), 0);
    EXPECT_EQ (m_score->GetNumTracks(), 2);
    EXPECT_EQ (m_score->GetTrack (1)->m_trackType, 1);
    EXPECT_EQ (m_score->GetTrack (1)->GetNumStaves(), 2);
    EXPECT_EQ (m_score->GetTrack (0)->m_trackType, 0);

    gDialogEdit = [] (TMidiImport& import) { import.slots[0].import = import.slots[1].import = 0; };
    ASSERT_EQ (Import (bytes), 0);
    EXPECT_EQ (m_score->GetNumTracks(), 1);
    EXPECT_STREQ (m_score->GetTrack (0)->m_name, "Upper");
    EXPECT_TRUE (gMidiProgress.contains ("Importing /tmp/song.mid"));
    EXPECT_TRUE (gMidiProgress.contains ("Converting /tmp/song.mid"));
    EXPECT_TRUE (gMidiProgress.contains ("Importing Conductor Track"));
    EXPECT_TRUE (gMidiProgress.contains ("Justifying Measures"));
    EXPECT_TRUE (gMidiProgress.contains ("Formatting Score"));
}

// A format 1 file of one track is read as conductor and music at once.
TEST_F (MidiFileImportTest, SingleTrackIsConductorAndMusic)
{
    TMidiTrackBytes only = Tempo ({}, 0, 400000);
    only.Append (TwoNotes()).End();
    ASSERT_EQ (Import (MidiFileBytes (1, 480, { only })), 0);
    EXPECT_EQ (m_score->GetNumTracks(), 1);
    EXPECT_EQ (Tempos (0).size(), 1u);
    EXPECT_FALSE (Items (0, 0, NOTE_OBJ).empty());
    EXPECT_FALSE (Items (0, 1, NOTE_OBJ).empty());
}

// Title and copyright lines: ";" splits, long lines wrap at spaces.
TEST (MidiTitleLinesTest, SplitsAndWraps)
{
    struct TCase
    {
        juce::String text;
        std::vector<juce::String> lines;
    };
    // 100 characters, no separator.
    const juce::String longTitle = "Variations on an old theme for string quartet and piano in the key of D minor by an unknown composer";
    const TCase cases[] = {
        { "(c) 2026 Someone; All rights reserved", { "(c) 2026 Someone", "All rights reserved" } },
        { "Plain", { "Plain" } },
        { longTitle, { "Variations on an old theme for", "string quartet and piano in the", "key of D minor by an unknown composer" } },
        { juce::String::repeatedString ("x", 70), { juce::String::repeatedString ("x", 32), juce::String::repeatedString ("x", 38) } },
        { "a;b;c;d;e", { "a", "b", "c", "d" } },
    };
    for (const TCase& c : cases)
    {
        TTextBlock block;
        std::strcpy (block.m_lines[3], "old");
        SplitTitleLines (c.text, block);
        for (int i = 0; i < TTextBlock::NUM_LINES; ++i)
            EXPECT_EQ (juce::String (block.m_lines[i]), i < static_cast<int> (c.lines.size()) ? c.lines[static_cast<size_t> (i)] : juce::String())
                << c.text << " line " << i;
    }
}

// Notes still sounding when their track ends are kept, closed there; a
// karaoke syllable at the very end of the data is read without looking
// past it, and one followed by 0x89 0x00 is underlined.
TEST_F (MidiFileImportTest, TrackEndsCloseNotesAndKaraokeStaysInside)
{
    TMidiTrackBytes open;
    open.NoteOn (0, 0, 60).NoteOn (480, 0, 64).End (960);
    ASSERT_EQ (Import (MidiFileBytes (1, 480, { TMidiTrackBytes().End(), open })), 0);
    const auto notes = Items (0, 0, NOTE_OBJ);
    ASSERT_FALSE (notes.empty());
    std::vector<int> pitches;
    for (CBarItem* item : notes)
        pitches.push_back (static_cast<CRawNote&> (*item).GetPart (0)->m_pitch);
    EXPECT_NE (std::find (pitches.begin(), pitches.end(), 60), pitches.end());
    EXPECT_NE (std::find (pitches.begin(), pitches.end(), 64), pitches.end());

    TMidiTrackBytes words;
    words.Text (0, 0x01, "@KMIDI KARAOKE FILE").NoteOn (0, 0, 60).NoteOff (480, 0, 60).Text (0, 0x01, "la");
    words.Raw ({ 0x89, 0x00, 0xFF, 0x2F, 0x00 });
    ASSERT_EQ (Import (MidiFileBytes (1, 480, { TMidiTrackBytes().End(), words })), 0);
    auto lyrics = Items (0, 0, LYRIC_OBJ);
    ASSERT_EQ (lyrics.size(), 1u);
    EXPECT_TRUE (static_cast<CLyric&> (*lyrics[0]).HasFlag (CLyric::HAS_UNDERLINE));

    TMidiTrackBytes last;
    last.Text (0, 0x01, "@KMIDI KARAOKE FILE").NoteOn (0, 0, 60).NoteOff (480, 0, 60).Text (0, 0x01, "lo");
    ASSERT_EQ (Import (MidiFileBytes (1, 480, { TMidiTrackBytes().End(), last })), 0);
    lyrics = Items (0, 0, LYRIC_OBJ);
    ASSERT_EQ (lyrics.size(), 1u);
    EXPECT_FALSE (static_cast<CLyric&> (*lyrics[0]).HasFlag (CLyric::HAS_UNDERLINE));
}

// Two bars where a long note and short ones start in one grid cell make
// the slot notated in several voices; a plain melody stays in one.
TEST_F (MidiFileImportTest, MultipleVoicesAreDetected)
{
    TMidiTrackBytes layered;
    for (int bar = 0; bar < 2; ++bar)
    {
        layered.NoteOn (0, 0, 48).NoteOn (0, 0, 72).NoteOff (240, 0, 72).NoteOn (0, 0, 74).NoteOff (240, 0, 74);
        layered.NoteOff (1440, 0, 48);
    }
    layered.End();
    ASSERT_EQ (Import (MidiFileBytes (1, 480, { TMidiTrackBytes().End(), layered })), 0);
    EXPECT_EQ (m_import->slots[0].voices, 2);

    ASSERT_EQ (Import (MidiFileBytes (1, 480, { TMidiTrackBytes().End(), TwoNotes().End() })), 0);
    EXPECT_EQ (m_import->slots[0].voices, 0);
}

// A grand staff at split point 60: the low notes go to the lower staff.
TEST_F (MidiFileImportTest, GrandStaffSplitsAtTheSplitPoint)
{
    TMidiTrackBytes piano;
    piano.NoteOn (0, 0, 72).NoteOn (0, 0, 48).NoteOff (1920, 0, 72).NoteOff (0, 0, 48).End();
    gDialogEdit = [] (TMidiImport& import) { import.slots[0].splitPoint = 60; };
    ASSERT_EQ (Import (MidiFileBytes (1, 480, { TMidiTrackBytes().End(), piano })), 0);
    std::map<int, int> staffOfPitch;
    for (CBarItem* item : Items (0, 0, NOTE_OBJ))
    {
        const auto& note = static_cast<CRawNote&> (*item);
        for (int n = 0; n < note.m_numParts; ++n)
            staffOfPitch[note.GetPart (n)->m_pitch] = note.GetPart (n)->GetStaff();
    }
    EXPECT_EQ (staffOfPitch[72], 0);
    EXPECT_EQ (staffOfPitch[48], 1);
}

// Short drum hits on the beats: each note takes in the rest after it, so
// the drum voice reads as four quarter notes without rests.
TEST_F (MidiFileImportTest, PercussionNotesTakeInTheirRests)
{
    TMidiTrackBytes drums;
    for (int beat = 0; beat < 4; ++beat)
        drums.NoteOn (beat == 0 ? 0 : 420, 9, 38).NoteOff (60, 9, 38);
    drums.End();
    gDialogEdit = [] (TMidiImport& import) { import.slots[0].clef = 4; };
    ASSERT_EQ (Import (MidiFileBytes (1, 480, { TMidiTrackBytes().End(), drums })), 0);
    ASSERT_TRUE (m_score->GetTrack (0)->IsDrumTrack());
    const auto notes = Items (0, 0, NOTE_OBJ);
    ASSERT_EQ (notes.size(), 4u);
    for (CBarItem* note : notes)
        EXPECT_EQ (static_cast<CRawHead&> (*note).GetValueIndex(), QUARTER_NOTE_INDEX) << note->m_clock;
    for (CBarItem* rest : Items (0, 0, REST_OBJ))
        EXPECT_NE (rest->GetVoice(), notes[0]->GetVoice()) << "a rest left in the drum voice at " << rest->m_clock;
}

// "Hide Empty Staves" hides the staff of a track without notes on every
// system; without it the staff shows.
TEST_F (MidiFileImportTest, HideEmptyStavesHidesSilentTracks)
{
    TMidiTrackBytes silent;
    silent.Text (0, 0x03, "Silent").End (1920);
    for (const bool hide : { true, false })
    {
        gDialogEdit = [hide] (TMidiImport& import) {
            import.slots[1].import = 1;
            import.hideEmptyStaves = hide ? 1 : 0;
        };
        ASSERT_EQ (Import (MidiFileBytes (1, 480, { TMidiTrackBytes().End(), TwoNotes().End(), silent })), 0);
        ASSERT_EQ (m_score->GetNumTracks(), 2);
        for (int l = 0; l < m_score->GetNumLines(); ++l)
        {
            CLine* line = m_score->GetLine (l);
            EXPECT_TRUE ((line->GetStaff (0)->m_flagsA & CStaff::FLAGA_VISIBLE) != 0) << l;
            EXPECT_EQ ((line->GetStaff (1)->m_flagsA & CStaff::FLAGA_VISIBLE) != 0, ! hide) << l;
        }
    }
}

// A note far beyond the rest of the music makes its empty measures only when
// the user says so; music whose events lie near each other is not asked
// about, and without an alert to ask through the import ends with the music.
TEST_F (MidiFileImportTest, FarEventsAreImportedOnlyWhenTheUserSaysSo)
{
    // Two measures of music, then one note in measure 701 (index 700).
    TMidiTrackBytes far = TwoNotes();
    far.NoteOn (698 * 1920, 0, 67).NoteOff (480, 0, 67).End();
    // Notes every 400 measures: no gap counts as far.
    TMidiTrackBytes spread = TwoNotes();
    spread.NoteOn (398 * 1920, 0, 64).NoteOff (480, 0, 64).NoteOn (399 * 1920 + 1440, 0, 65).NoteOff (480, 0, 65).End();
    struct TCase
    {
        const char* what;
        const TMidiTrackBytes& music;
        bool alert;
        int answer;   // the recorded answer: 1 Yes, 0 No
        int bars;
        int questions;
    };
    const TCase cases[] = {
        { "yes", far, true, 1, 701, 1 },
        { "no", far, true, 0, 2, 1 },
        { "nobody to ask", far, false, 1, 2, 0 },
        { "near events", spread, true, 0, 801, 0 },
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE (c.what);
        ResetProgramGlobals();
        SetUp();
        CAlert::StartRecording();
        CAlert::SetRecordedAnswer (c.answer);
        if (! c.alert)
            gAlertLinks.askYesNo = nullptr;
        ASSERT_EQ (Import (MidiFileBytes (1, 480, { TMidiTrackBytes().End(), c.music })), 0);
        EXPECT_EQ (m_score->GetNumBars(), c.bars);
        ASSERT_EQ (CAlert::GetRecorded().size(), c.questions) << CAlert::GetRecorded().joinIntoString ("\n");
        if (c.questions > 0)
        {
            EXPECT_TRUE (CAlert::GetRecorded()[0].contains ("measure 701")) << CAlert::GetRecorded()[0];
        }
        EXPECT_EQ (Items (0, 1, NOTE_OBJ).size(), 1u);
        if (&c.music == &far && c.bars > 700)
        {
            EXPECT_EQ (Items (0, 700, NOTE_OBJ).size(), 1u);
        }
    }
}

// When the conductor's meters make more measures than the first pass
// counted (it counts the music with the last meter), the conversion adds
// them and keeps exactly those the events reach: 400 measures of 2/4, then
// 4/4 for ten measures whose last note ends on the final barline.
TEST_F (MidiFileImportTest, MeasuresBeyondTheFirstCountAreAddedAndNoMore)
{
    const std::uint32_t changeAt = 400 * 960;
    TMidiTrackBytes conductor;
    conductor.Meta (0, 0x58, { 2, 2, 24, 8 }).Meta (changeAt, 0x58, { 4, 2, 24, 8 }).End();
    TMidiTrackBytes music;
    music.NoteOn (0, 0, 60).NoteOff (960, 0, 60).NoteOn (changeAt - 960 + 9 * 1920, 0, 62).NoteOff (1920, 0, 62).End();
    ASSERT_EQ (Import (MidiFileBytes (1, 480, { conductor, music })), 0);
    ASSERT_EQ (m_score->GetNumBars(), 410);
    EXPECT_EQ (m_score->GetBar (399)->m_meter.m_barClocks, 960);
    EXPECT_EQ (m_score->GetBar (409)->m_meter.m_barClocks, 1920);
    EXPECT_EQ (Items (0, 0, NOTE_OBJ).size(), 1u);
    EXPECT_EQ (Items (0, 409, NOTE_OBJ).size(), 1u);
    int lineBars = 0;
    for (int l = 0; l < m_score->GetNumLines(); ++l)
        lineBars += m_score->GetLine (l)->m_numBars;
    EXPECT_EQ (lineBars, 410);
}
