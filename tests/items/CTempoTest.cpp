/*
 * Checks tempo marks from creation through text, dragging, XML, timing and font conversion to
 * their effect on the score's tempo map. Tempos are integers in hundredths of a beat per minute,
 * so 12050 stands for 120.50. Most tests build a mark with InitTempo, change a few fields, make
 * one call and compare the fields that result. Reading, dragging and font conversion also depend
 * on the globals gFileVersion and gHitPart, which a test has to set before the call they
 * influence.
 */
#include "items/CTempo.h"

#include "model/items/CTrkBar.h"
#include "model/items/FileVersion.h"
#include "model/items/HitState.h"
#include "model/items/TDragInfo.h"
#include "model/items/TrkBarFixture.h"
#include "model/score/TTempoMap.h"
#include "render/FontTable.h"
#include "support/XmlText.h"

#include <algorithm>
#include <cstring>

namespace
{
    // A new mark of a value for a note value.
    struct TTempoRecord
    {
        CTempo tempo;

        // InitTempo fills in the defaults that later tests count on, such as a vertical offset of
        // -400 and a metronome offset of 50; changing them there shifts the expected numbers
        // below.
        TTempoRecord (int value, int noteHead, bool dotted) { tempo.InitTempo (value, noteHead, dotted); }
    };

    // Adds nothing to its base, which supplies Build and m_score; it only gives these tests a
    // suite of their own.
    class TempoTest : public TrkBarFixture::Test
    {
    };
}

// A new mark: system-wide, metronome shown, its fonts, offsets and notes.
TEST_F (TempoTest, NewMark)
{
    TTempoRecord record (9000, 3, true);
    const CTempo& t = record.tempo;
    EXPECT_EQ (t.m_type, TEMPO_OBJ);
    EXPECT_EQ (t.m_length, CTempo::RECORD_LENGTH);
    EXPECT_TRUE (t.HasFlag2 (CTempo::IS_REAL));
    EXPECT_TRUE (t.HasFlag1 (CTempo::SHOW_METRO));
    EXPECT_FALSE (t.HasFlag1 (CTempo::SHOW_TEXT));
    EXPECT_TRUE (t.HasFlag1 (CTempo::HAS_DOT));
    EXPECT_EQ (t.GetNoteHead(), 3);
    EXPECT_EQ (t.GetEndNoteHead(), 4);
    EXPECT_EQ (t.m_musicFontSize, 14);
    EXPECT_EQ (t.m_vOffset, -400);
    EXPECT_EQ (t.m_metroHOffset, 50);
    EXPECT_EQ (t.GetValue(), 9000);
    // Note head 3 is the quarter, and the dot makes the beat one and a half quarters long: 9000 *
    // 3 / 2 = 13500.
    EXPECT_EQ (t.GetQuarterTempo(), 13500);
}

// What follows "=" by the metronome type; the value is kept in range.
TEST_F (TempoTest, NumberText)
{
    // A fraction of zero is left out (12000 gives "120"), and the whole-number type drops the
    // fraction instead of rounding up, so 12050 gives "120" and not "121". Type 7 is none of the
    // known types and must yield an empty text.
    const struct { int value; int type; const char* shown; } cases[] = {
        { 12050, CTempo::SHOW_TEMPO, "120.50" }, { 12000, CTempo::SHOW_TEMPO, "120" },
        { 12050, CTempo::SHOW_WHOLE_TEMPO, "120" }, { 12050, CTempo::SHOW_VALUE_TEXT, "ca." },
        { 12050, CTempo::SHOW_END_NOTE, "" }, { 12050, 7, "" },
    };
    for (const auto& c : cases)
    {
        TTempoRecord record (c.value, 3, false);
        record.tempo.m_showMetroType = static_cast<std::uint8_t> (c.type);
        // Set for each row, so that the rows expecting something else also prove that a stored
        // value text stays hidden under the other types.
        record.tempo.SetValueText ("ca.");
        EXPECT_EQ (record.tempo.GetNumberText(), juce::String (c.shown)) << c.value << " " << c.type;
    }
    TTempoRecord record (6000, 2, false);
    record.tempo.SetValue (500);
    EXPECT_EQ (record.tempo.GetValue(), 1000);
    record.tempo.SetValue (40000);
    EXPECT_EQ (record.tempo.GetValue(), 30000);
}

// The tempo map's conversions and its insert at a clock already there.
TEST_F (TempoTest, TempoMap)
{
    // A half note lasts two quarters, so 6000 doubles to 12000. The result is held between 1000
    // and 30000, which is why 500 and 40000 come back as the limits.
    EXPECT_EQ (TempoToQuarterBpm (6000, 2, false), 12000);
    EXPECT_EQ (TempoToQuarterBpm (9000, 3, true), 13500);
    EXPECT_EQ (TempoToQuarterBpm (500, 3, false), 1000);
    EXPECT_EQ (TempoToQuarterBpm (40000, 3, false), 30000);
    TTempoMap map;
    EXPECT_TRUE (map.InsertTempoChange (0, 0, 12000, 12000));
    EXPECT_TRUE (map.InsertTempoChange (2, 3840, 9000, 9000));
    // Inserted after the change at clock 3840 but belongs before it: the map orders its entries by
    // clock, not by the order of the calls.
    EXPECT_TRUE (map.InsertTempoChange (1, 1920, 6000, 6000));
    // Clock 1920 is already taken, so this call overwrites the tempo and value of that entry and
    // adds none. The entry keeps its bar 1; the 5 passed here is not taken over.
    EXPECT_TRUE (map.InsertTempoChange (5, 1920, 15000, 7500));
    ASSERT_EQ (map.m_entries.size(), 3u);
    EXPECT_EQ (map.m_entries[1].bar, 1);
    EXPECT_EQ (map.m_entries[1].quarterTempo, 15000);
    EXPECT_EQ (map.m_entries[1].value, 7500);
    EXPECT_EQ (map.m_entries[2].clock, 3840);
}

// Grabbing the metronome part moves only its offsets; the whole mark moves
// its own.
TEST_F (TempoTest, DragMovesTheGrabbedPart)
{
    TDragInfo step;
    step.unitDelta[0] = 24;
    step.unitDelta[1] = -8;
    for (const int part : { 0, CTempo::METRONOME_PART })
    {
        TTempoRecord record (12000, 3, false);
        // MoveTo takes the grabbed part from this global, not from the step, so it must be set
        // before the call.
        gHitPart = part;
        record.tempo.MoveTo (step);
        const bool metro = part == CTempo::METRONOME_PART;
        EXPECT_EQ (record.tempo.m_hOffset, metro ? 0 : 24);
        EXPECT_EQ (record.tempo.m_vOffset, metro ? -400 : -408);
        // The metronome part starts at 50, so a step of 24 brings it to 74, while the mark's own
        // offsets keep their starting values 0 and -400.
        EXPECT_EQ (record.tempo.m_metroHOffset, metro ? 74 : 50);
        EXPECT_EQ (record.tempo.m_metroVOffset, metro ? -8 : 0);
    }
}

// Write, read and write again the same; long texts are cut whole.
TEST_F (TempoTest, XmlRoundTrip)
{
    gFileVersion = 0x0600;
    TTempoRecord record (12050, 2, true);
    record.tempo.SetFlag1 (CTempo::SHOW_TEXT, true);
    record.tempo.SetFlag1 (CTempo::HAS_PAREN, true);
    record.tempo.SetFlag2 (CTempo::SHOW_SWING, true);
    // The plain letters and spaces take 22 bytes and the five accented letters two bytes each, 32
    // in all. Four accented letters survive, 30 bytes, so the cut falls between characters and
    // never leaves half of one.
    record.tempo.SetMetroText (juce::String::fromUTF8 ("Allegro ma non troppo \xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"));
    record.tempo.m_metroVOffset = -30;
    record.tempo.m_repelHOffset = 5;
    EXPECT_EQ (record.tempo.GetMetroText(), juce::String::fromUTF8 ("Allegro ma non troppo \xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"));
    juce::XmlElement first ("Tempo");
    record.tempo.WriteXml (first);
    const CBarItem* read = CTrkBar::ReadItemXml (first);
    ASSERT_NE (read, nullptr);
    EXPECT_EQ (read->m_length, CTempo::RECORD_LENGTH);
    const auto& tempo = static_cast<const CTempo&> (*read);
    EXPECT_EQ (tempo.m_metroVOffset, -30);
    EXPECT_EQ (tempo.m_repelHOffset, 0);
    juce::XmlElement second ("Tempo");
    tempo.WriteXml (second);
    // The repel offset was set to 5 but reads back as 0, so its attribute is taken out of the
    // first element before the two are compared.
    first.removeAttribute ("repelHOffset");
    EXPECT_EQ (XmlText::Line (second), XmlText::Line (first));
}

// Older names and versions, and note values beyond the note tables.
TEST_F (TempoTest, ReadsOlderAndDamagedElements)
{
    // At version 0x0500 the old names xOffset and yOffset supply the offsets and metroVOffset is
    // ignored; at 0x0540 metroVOffset counts, and hOffset wins over xOffset when both are present.
    // Missing offsets become 0, not the -400 of a new mark. Note values are limited to 0 to 7, so
    // 15 and 9 become 7 and -2 becomes 0.
    const struct { const char* attrs; int version; int h; int v; int metroV; int note; int endNote; } cases[] = {
        { "xOffset=\"7\" yOffset=\"-9\" metroVOffset=\"12\" noteHead=\"3\"", 0x0500, 7, -9, 0, 3, 0 },
        { "xOffset=\"7\" hOffset=\"8\" metroVOffset=\"12\" endNoteHead=\"4\"", 0x0540, 8, 0, 12, 0, 4 },
        { "noteHead=\"15\" endNoteHead=\"9\"", 0x0600, 0, 0, 0, 7, 7 },
        { "noteHead=\"-2\"", 0x0600, 0, 0, 0, 0, 0 },
    };
    for (const auto& c : cases)
    {
        gFileVersion = c.version;
        const auto element = XmlText::Parse (juce::String ("<Tempo status=\"28\" length=\"114\" ")
                                             + c.attrs + "/>");
        const auto* tempo = static_cast<const CTempo*> (CTrkBar::ReadItemXml (*element));
        ASSERT_NE (tempo, nullptr);
        EXPECT_EQ (tempo->m_hOffset, c.h) << c.attrs;
        EXPECT_EQ (tempo->m_vOffset, c.v) << c.attrs;
        EXPECT_EQ (tempo->m_metroVOffset, c.metroV) << c.attrs;
        // The note value sits in the upper four bits of m_flags1; reading them directly shows what
        // was stored, whatever GetNoteHead might do to it.
        EXPECT_EQ (tempo->m_flags1 >> 4, c.note) << c.attrs;
        EXPECT_EQ (tempo->GetEndNoteHead(), c.endNote) << c.attrs;
    }
}

// A mark whose stored note value lies beyond the note tables plays as a
// sixty-fourth, in the tempo map and in the measure's own tempo.
TEST_F (TempoTest, TimingClampsTheNoteValue)
{
    Build (1, 2);
    TTempoRecord record (6000, 3, false);
    // Writes note value 15 straight into the upper four bits and keeps the flags in the lower
    // four, to get a stored value that lies out of range.
    record.tempo.m_flags1 = static_cast<std::uint8_t> ((record.tempo.m_flags1 & 0x0F) | 0xF0);
    record.tempo.m_clock = 0;
    ASSERT_NE (m_score.GetBar (1)->AddBarItem (record.tempo), nullptr);
    m_score.RecalcBars();
    const auto& entries = m_score.m_tempoMap.m_entries;
    // The entry is looked up by the mark's value, which the map keeps unconverted beside the
    // quarter tempo, so the test does not depend on the entry's position.
    const auto mark = std::find_if (entries.begin(), entries.end(), [] (const TTempoEntry& e) { return e.value == 6000; });
    ASSERT_NE (mark, entries.end());
    EXPECT_EQ (mark->quarterTempo, TempoToQuarterBpm (6000, CTempo::MAX_NOTE_HEAD, false));
    // The measure's own tempo is set by linking, a separate path from RecalcBars, so the limit on
    // the note value has to hold in both.
    m_score.GetBar (1)->LinkItems();
    EXPECT_EQ (m_score.GetBar (1)->m_tempoNoteHead, CTempo::MAX_NOTE_HEAD);
}

// Linking remembers the offsets; an alteration's four values are added.
TEST_F (TempoTest, LinkOffsets)
{
    TTempoRecord record (12000, 3, false);
    record.tempo.m_hOffset = 10;
    record.tempo.LinkOffsets (nullptr);
    EXPECT_EQ (record.tempo.m_mainHOffset, 10);
    EXPECT_EQ (record.tempo.m_mainVOffset, -400);
    EXPECT_EQ (record.tempo.m_mainMetroHOffset, 50);
    RawItems::TBytes altered = RawItems::Record (ITEMALTERED_OBJ, 60, 0, 0);
    // In order: the mark's horizontal and vertical offsets, then the metronome's. Added to 10,
    // -400, 50 and 0 they give 11, -402, 53 and -4.
    const std::int16_t values[] = { 1, -2, 3, -4 };
    std::memcpy (altered.data() + ItemAlteredField::VALUES, values, sizeof (values));
    record.tempo.ApplyAlteredOffsets (reinterpret_cast<const CItemAltered&> (RawItems::Item (altered)));
    EXPECT_EQ (record.tempo.m_hOffset, 11);
    EXPECT_EQ (record.tempo.m_vOffset, -402);
    EXPECT_EQ (record.tempo.m_metroHOffset, 53);
    EXPECT_EQ (record.tempo.m_metroVOffset, -4);
    // The remembered offset is still 10, the value before the alteration, so the difference
    // between the two remains the alteration's own 1.
    EXPECT_EQ (record.tempo.m_mainHOffset, 11 - 1);
}

// After an older binary file both fonts take this machine's ids by name;
// files before 1280 shrink both sizes and the music-font size to 0.7.
TEST_F (TempoTest, RemapFontsOfOlderFiles)
{
    TFontStorage entry;
    entry.m_id = 7;
    std::strcpy (entry.m_name, "Times");
    const TFontStorage table[] = { entry };
    // 1280 is the first version whose sizes are kept, so the pair tests both sides of the limit.
    for (const int version : { 1024, 1280 })
    {
        const bool older = version < 1280;
        gFileVersion = version;
        TTempoRecord record (12000, 3, false);
        record.tempo.m_font = TFontInfo { 7, 20, 1, 0 };
        // Id 3 is not in the table, so this font must end up with the fallback font's id, while id
        // 7 above is found by its name.
        record.tempo.m_metroFont = TFontInfo { 3, 11, 0, 0 };
        record.tempo.ConvertOldFont (table);
        EXPECT_EQ (record.tempo.m_font.m_id, GetFontId ("Times New Roman", true));
        EXPECT_EQ (record.tempo.m_font.m_size, older ? 14 : 20);
        EXPECT_EQ (record.tempo.m_metroFont.m_id, gFallbackFont.m_id);
        // Shrunken sizes are rounded, not cut: 11 * 0.7 = 7.7 gives 8, and the music font's 14 *
        // 0.7 = 9.8 gives 10.
        EXPECT_EQ (record.tempo.m_metroFont.m_size, older ? 8 : 11);
        EXPECT_EQ (record.tempo.m_musicFontSize, older ? 10 : 14);
    }
}
