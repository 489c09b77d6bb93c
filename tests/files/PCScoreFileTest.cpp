// The version-2 score files, built byte by byte from their record layouts:
// a whole file opened through LoadScoreFile and saved again, the item
// conversions case by case, and damaged files that must fail cleanly.

#include "app/CAlert.h"
#include "app/ProgramGlobals.h"
#include "app/StartupFonts.h"
#include "files/CPCBarArray.h"
#include "files/CPCTrkBarArray.h"
#include "files/PCItemConversions.h"
#include "files/PCScoreFile.h"
#include "files/ScoreFileLinks.h"
#include "files/ScoreFileOpen.h"
#include "files/ScoreXmlFile.h"
#include "items/CDynamic.h"
#include "items/CEnding.h"
#include "items/CExpression.h"
#include "items/CLyric.h"
#include "items/CText.h"
#include "items/CTextJumper.h"
#include "items/CTieType.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/items/FileVersion.h"
#include "model/items/TemplatePreview.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "notation/CBeam.h"
#include "model/score/CBeatChart.h"
#include "notation/CNote.h"
#include "notation/CRest.h"
#include "notation/TNoteMark.h"
#include "render/FontTable.h"
#include "support/CFontTestSetup.h"
#include "support/ItemPicture.h"
#include "support/RawItems.h"
#include "support/StoredLyricLine.h"
#include "support/TestEnvironment.h"
#include "support/TrackBarContents.h"
#include "support/Version2ScoreBytes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <tuple>
#include <vector>

namespace
{
    using Version2ScoreBytes::TLittleEndianBytes;
    using Version2ScoreBytes::OWN_LENGTH;
    using Version2ScoreBytes::Chunk;
    using Version2ScoreBytes::ListHeader;
    using Version2ScoreBytes::OldItem;
    using Version2ScoreBytes::OldMarks;
    using Version2ScoreBytes::OldNote;
    using Version2ScoreBytes::OldRest;
    using Version2ScoreBytes::V2Lyric;
    using Version2ScoreBytes::V2LyricLine;
    using Version2ScoreBytes::TOldText;
    using Version2ScoreBytes::OldText;
    using Version2ScoreBytes::OldEnd;
    using Version2ScoreBytes::TFileValues;
    using Version2ScoreBytes::TrackRecord;
    using Version2ScoreBytes::SystemRecord;
    using Version2ScoreBytes::BarRecord;
    using Version2ScoreBytes::OldJump;
    using Version2ScoreBytes::TitleBody;
    using Version2ScoreBytes::WholeFile;

    class PCScoreFileTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ResetProgramGlobals();
            // The files hold no font set: the scores take a new score's,
            // whose text font the start-up finds.
            SetUpFirstFonts();
            CAlert::StartRecording();
            CAlert::SetRecordedAnswer (1);
            gScoreFileLinks.askYesCancel = [] (const juce::String& title, const juce::String& line, const juce::String& line2) {
                return CAlert::AskYesCancel (title, line, line2);
            };
            m_folder = TestEnvironment::MakeTempFolder ("pcscore");
        }
        void TearDown() override { ResetProgramGlobals(); }

        // The bytes opened as a ".stv" file through the open operation.
        TErrorCode Open (CScore& score, const TLittleEndianBytes& bytes)
        {
            const juce::File file = m_folder.getChildFile ("old.stv");
            file.replaceWithData (bytes.bytes.data(), bytes.bytes.size());
            TestEnvironment::KeepOpenedFile (file, "version2-");
            return LoadScoreFile (score, file);
        }

        // The type code, clock and first pitch of each item of a track-bar.
        static std::vector<std::tuple<int, int, int>> Items (CScore& score, int t, int b)
        {
            return TrackBarContents::Items (score, t, b);
        }

        // The bar-level items of a measure other than its beat chart: type
        // code and text (jumps) or "" .
        static std::vector<std::pair<int, juce::String>> BarItems (CScore& score, int b)
        {
            std::vector<std::pair<int, juce::String>> out;
            for (CBarItem* item : score.GetBar (b)->GetItems()->GetLiveRecords())
            {
                const TItemType type = item->GetType();
                if (type == EOB_OBJ || type == BEATCHART_OBJ)
                    continue;
                juce::String text;
                if (type == TEXTJUMPER_OBJ)
                    text = static_cast<CTextJumper&> (*item).GetText();
                else if (type == ENDING_OBJ)
                    text = static_cast<CEnding&> (*item).GetText();
                out.emplace_back (ItemTypeCode (type), text);
            }
            return out;
        }

        juce::File m_folder;
    };
}

// A whole file opens with its structure, tracks, staves, meters, notes, bar
// items and titles; saved in the native format it opens again the same.
TEST_F (PCScoreFileTest, WholeFileOpensAndSurvivesASave)
{
    CScore score;
    ASSERT_EQ (Open (score, WholeFile ({})), ERROR_NONE);
    EXPECT_EQ (score.GetNumTracks(), 3);
    EXPECT_EQ (score.GetNumBars(), 12);
    EXPECT_EQ (gFileVersion, 0);                 // the reading context is cleared
    EXPECT_FALSE (gReadingPcFile);

    const CScore::TSettings& s = score.m_settings;
    EXPECT_TRUE (s.showMargins);
    EXPECT_TRUE (s.leftEdge);                    // stored 0: inverted
    EXPECT_TRUE (s.doubleBarAtEnd);              // stored 0: inverted
    EXPECT_TRUE (s.playRepeats);
    EXPECT_FALSE (s.separations);                // 2: the divider at the right
    EXPECT_TRUE (s.separationsRight);
    EXPECT_EQ (score.m_pageScale, 100);
    EXPECT_EQ (score.m_paper.width, 10200);

    const CTrack& flute = *score.GetTrack (0);
    EXPECT_STREQ (flute.m_name, "Fl\xc3\xbbte");  // 8-bit text made UTF-8
    EXPECT_EQ (flute.m_voices[0].volume, 96);    // 255 as stored
    EXPECT_EQ (score.GetTrack (1)->m_voices[0].volume, 100);
    EXPECT_EQ (flute.m_voices[1].channel, 1);
    EXPECT_EQ (flute.m_voices[0].pan, 64);
    EXPECT_EQ (flute.m_voices[0].patchId, -216); // program 40 with the upper bits set
    EXPECT_EQ (flute.m_numVoices, 2);
    EXPECT_EQ (flute.m_clef, 0);
    EXPECT_EQ (score.GetTrack (1)->m_clef, 1);
    EXPECT_EQ (flute.m_key, 2);
    EXPECT_EQ (flute.m_staffSize, 24);
    EXPECT_EQ (flute.m_drumMap[0].head, 10);     // old head 5
    EXPECT_NE (flute.m_uniqueId, score.GetTrack (1)->m_uniqueId);

    // The staff top of 600 is 500 now; the rows follow 600 apart.
    const CStaff& staff = (*score.GetLine (0)->GetStaves())[0];
    EXPECT_EQ (std::vector<int> (std::begin (staff.m_chordVOffsets), std::end (staff.m_chordVOffsets)),
               (std::vector<int> { 500, -100, -700, -1300 }));
    EXPECT_EQ (staff.m_lyricOffsets[0], 100);
    // The staves open with their track's clef and key.
    const CStaff& cello = (*score.GetLine (0)->GetStaves())[1];
    EXPECT_EQ (staff.m_clefs[0], 0);
    EXPECT_EQ (cello.m_clefs[0], 1);
    EXPECT_EQ (cello.m_key, 2);

    EXPECT_EQ (score.GetBar (0)->m_meter.m_topNum, 3);
    EXPECT_EQ (score.GetBar (1)->m_meter.m_topNum, 4);
    // The signature shows where it changes (the first measure's at the
    // system's opening).
    for (const int b : { 1, 2 })
        EXPECT_EQ (score.GetBar (b)->IsShowMeter(), b == 1) << b;
    EXPECT_EQ (score.GetBar (0)->m_tempo, 12000);

    using TItem = std::tuple<int, int, int>;
    EXPECT_EQ (Items (score, 0, 0), (std::vector<TItem> { TItem (ItemTypeCode (TEXT_OBJ), 0, 0),
                                                         TItem (ItemTypeCode (NOTE_OBJ), 0, 60),
                                                         TItem (ItemTypeCode (REST_OBJ), 480, 0),
                                                         TItem (ItemTypeCode (LYRIC_OBJ), 960, 0),
                                                         TItem (ItemTypeCode (NOTE_OBJ), 960, 64) }));
    // The lyric takes its syllable from the file's lyric line.
    for (CBarItem* item : score.GetTrkBar (0, 0)->GetItems()->GetLiveRecords())
    {
        if (item->GetType() == LYRIC_OBJ)
        {
            EXPECT_EQ (static_cast<CLyric&> (*item).GetText(), juce::String::fromUTF8 ("shin\xc3\xa9"));
        }
    }
    using TBarItem = std::pair<int, juce::String>;
    EXPECT_EQ (BarItems (score, 0), (std::vector<TBarItem> { TBarItem (ItemTypeCode (TEXTJUMPER_OBJ), juce::String::fromUTF8 ("Coda\xc3\xa9")),
                                                             TBarItem (ItemTypeCode (BARNUMBER_OBJ), "") }));
    EXPECT_EQ (BarItems (score, 1), (std::vector<TBarItem> { TBarItem (ItemTypeCode (JUMPER_OBJ), "") }));
    EXPECT_NE (flute.m_staffFlags2 & CTrack::DRAW_BAR_NUMBERS, 0);
    // The marker's signs, which the old record has no font for, take a new
    // marker's music font.
    for (CBarItem* item : score.GetBar (0)->GetItems()->GetLiveRecords())
    {
        if (item->GetType() == TEXTJUMPER_OBJ)
        {
            EXPECT_EQ (static_cast<CTextJumper&> (*item).m_charFont.m_size, gMusicFont.m_size);
            EXPECT_GT (static_cast<CTextJumper&> (*item).m_charFont.m_size, 0);
        }
    }

    // The texts: the staff text of the first measure and the page text,
    // each with its text made UTF-8 and a font.
    const auto findText = [] (CItemArray* items) -> CText* {
        for (CBarItem* item : items->GetLiveRecords())
            if (item->GetType() == TEXT_OBJ || item->GetType() == PAGETEXT_OBJ)
                return static_cast<CText*> (item);
        return nullptr;
    };
    const CText* staffText = findText (score.GetTrkBar (0, 0)->GetItems());
    ASSERT_NE (staffText, nullptr);
    EXPECT_EQ (staffText->GetText(), juce::String::fromUTF8 ("dolce\xc3\xa9"));
    EXPECT_EQ (staffText->m_vOffset, -250);
    ASSERT_EQ (score.m_pPageItems->GetLiveRecords().size(), 1u);
    const CText* preface = findText (score.m_pPageItems.get());
    ASSERT_NE (preface, nullptr);
    EXPECT_EQ (preface->GetType(), PAGETEXT_OBJ);
    EXPECT_EQ (preface->GetText(), "Preface");
    EXPECT_EQ (std::make_tuple (preface->m_textKind, preface->m_pageAlign, preface->m_vOffset), std::make_tuple (3, 1, 50));
    ASSERT_NE (preface->GetSingleFont(), nullptr);
    EXPECT_GT (preface->GetSingleFont()->m_size, 0);
    EXPECT_EQ (preface->m_length, preface->GetSize());

    // The titles come from the chunk after the skipped one; the long footer
    // keeps 127 bytes.
    EXPECT_STREQ (score.m_titles[0].m_lines[0], "Sonata");
    EXPECT_EQ (std::strlen (score.m_footers[0].m_text), 127u);
    EXPECT_EQ (score.m_footers[0].m_font.m_size, 7);   // the binary files' fonts: 10 × 0.7

    const juce::File saved = m_folder.getChildFile (juce::String ("again") + NATIVE_EXTENSION);
    ASSERT_EQ (SaveScoreFile (score, saved), ERROR_NONE);
    CScore again;
    ASSERT_EQ (LoadScoreFile (again, saved), ERROR_NONE);
    EXPECT_EQ (again.GetNumTracks(), 3);
    EXPECT_EQ (again.GetNumBars(), 12);
    EXPECT_EQ (Items (again, 0, 0), Items (score, 0, 0));
    EXPECT_EQ (BarItems (again, 0), BarItems (score, 0));
    EXPECT_EQ (again.GetBar (0)->m_meter.m_topNum, 3);
    EXPECT_STREQ (again.m_titles[0].m_lines[0], "Sonata");
    const CText* prefaceAgain = findText (again.m_pPageItems.get());
    ASSERT_NE (prefaceAgain, nullptr);
    EXPECT_EQ (prefaceAgain->GetText(), "Preface");
    EXPECT_STREQ (again.GetTrack (0)->m_name, flute.m_name);
    EXPECT_EQ (again.GetTrack (0)->m_voices[0].volume, 96);
}

// The open warns once before reading and builds the score's audio graph;
// while the file is only previewed it asks nothing and builds no graph.
TEST_F (PCScoreFileTest, PreviewAsksNothingAndBuildsNoGraph)
{
    int graphs = 0;
    gScoreFileLinks.showScoreGraph = [&graphs] (CScore&) { ++graphs; };
    for (const bool preview : { false, true })
    {
        SCOPED_TRACE (preview ? "preview" : "open");
        CAlert::Reset();
        CAlert::StartRecording();
        CAlert::SetRecordedAnswer (1);
        graphs = 0;
        gPreviewOpen = preview;
        CScore score;
        EXPECT_EQ (Open (score, WholeFile ({})), ERROR_NONE);
        gPreviewOpen = false;
        EXPECT_EQ (CAlert::GetRecorded().size(), preview ? 0 : 1);
        EXPECT_EQ (graphs, preview ? 0 : 1);
        EXPECT_EQ (score.GetNumBars(), 12);
    }
}

// The opened file draws: its systems, measures and the converted items of
// the first track (a picture beside the test program, looked at by hand).
TEST_F (PCScoreFileTest, OpenedFileDraws)
{
    CFontTestSetup fonts;
    ASSERT_TRUE (fonts.HasMusicFont());
    SetUpFirstFonts();
    CAlert::StartRecording();
    CAlert::SetRecordedAnswer (1);
    CScore score;
    ASSERT_EQ (Open (score, WholeFile ({})), ERROR_NONE);
    gScore = &score;
    EXPECT_TRUE (ItemPicture::PaintFirstSystems (score, "version2_score.png", [] (CBarItem& item) { item.Draw(); }));
    gScore = nullptr;
}

// The item conversions: the header fields, the kinds carried over and
// those passed over, and each kind's own step.
TEST_F (PCScoreFileTest, ItemConversions)
{
    std::vector<std::uint8_t> room (CItemArray::LEGACY_SCRATCH_SIZE);
    auto& item = *reinterpret_cast<CBarItem*> (room.data());
    const auto convert = [&] (const TLittleEndianBytes& old) {
        std::fill (room.begin(), room.end(), std::uint8_t { 0 });
        return ConvertV2Item (old.bytes.data(), old.Size(), item, static_cast<int> (room.size()));
    };

    // Header: mute from bit 1 of the flag byte, hidden from bit 4 and the
    // voice from bits 5-7 of the next.
    ASSERT_TRUE (convert (OldItem (ItemTypeCode (DYNAMIC_OBJ), 240, 300, TLittleEndianBytes().Zeros (6).Short (402).Zeros (16), 0x02, 0x10 | (3 << 5))));
    EXPECT_EQ (item.GetClock(), 240);
    EXPECT_EQ (item.GetSlot(), 300);
    EXPECT_TRUE (item.IsMuted());
    EXPECT_TRUE (item.IsHidden());
    EXPECT_EQ (item.GetVoice(), 3);
    EXPECT_EQ (static_cast<CDynamic&> (item).m_index, 2);   // 402 − 400
    EXPECT_EQ (item.m_length, CDynamic::RECORD_LENGTH);

    struct TKind
    {
        const char* what;
        TLittleEndianBytes old;
        bool carried;
    };
    const TKind kinds[] = {
        { "clef", OldItem (ItemTypeCode (CLEF_OBJ), 0, 0, TLittleEndianBytes().Zeros (10)), false },
        { "key signature", OldItem (ItemTypeCode (KEYSIG_OBJ), 0, 0, TLittleEndianBytes().Zeros (10)), false },
        { "dynamic of no mark", OldItem (ItemTypeCode (DYNAMIC_OBJ), 0, 0, TLittleEndianBytes().Zeros (6).Short (430).Zeros (16)), false },
        { "record shorter than its header", TLittleEndianBytes().Short (6).Byte (ItemTypeCode (NOTE_OBJ)).Zeros (3), false },
        { "note", OldNote (0, 62), true },
        { "rest", OldRest (0), true },
    };
    for (const TKind& k : kinds)
        EXPECT_EQ (convert (k.old), k.carried) << k.what;

    // Marks: 48 becomes 7, 10 becomes 11, a jazz mark 80 becomes 70.
    ASSERT_TRUE (convert (OldNote (0, 60, { 48, 10, 80 })));
    CNote& note = static_cast<CNote&> (item);
    ASSERT_EQ (note.GetNumMarks(), 3);
    EXPECT_EQ (note.GetMark (0)->m_code, 7);
    EXPECT_EQ (note.GetMark (1)->m_code, 11);
    EXPECT_EQ (note.GetMark (2)->m_code, 70);
    EXPECT_EQ (note.GetValueIndex(), 3);
    EXPECT_EQ (note.m_length, note.GetMarksEnd());

    // A rest: its position, links and staff, and its marks where the
    // current rest keeps them (the old fermata 38 is 39 now).
    ASSERT_TRUE (convert (OldRest (0, -4, (2 << 5) | 0x03, { 38 })));
    CRest& rest = static_cast<CRest&> (item);
    EXPECT_EQ (rest.m_sPos, -4);
    EXPECT_EQ (rest.m_links, 0x03);
    EXPECT_EQ (rest.GetStaff(), 2);
    ASSERT_EQ (rest.GetNumMarks(), 1);
    EXPECT_EQ (rest.GetMark (0)->m_code, 39);
    EXPECT_EQ (rest.m_length, CRest::FIXED_SIZE + TNoteMark::FIXED_SIZE);

    // A mark count the record cannot hold drops the note.
    TLittleEndianBytes lying = OldNote (0, 60, { 48 });
    lying.bytes[13] = static_cast<std::uint8_t> (3 | (5 << 4));
    EXPECT_FALSE (convert (lying));

    // Spanners: a tie waits for its end slot, a glissando takes its curve.
    ASSERT_TRUE (convert (OldItem (ItemTypeCode (TIE_OBJ), 0, 0, TLittleEndianBytes().Zeros (32))));
    EXPECT_EQ (static_cast<CTieType&> (item).m_endSlot, 4096);
    ASSERT_TRUE (convert (OldItem (ItemTypeCode (GLISSANDO_OBJ), 0, 0, TLittleEndianBytes().Zeros (40))));
    const CTieType& gliss = static_cast<CTieType&> (item);
    EXPECT_EQ (std::vector<int> ({ gliss.m_startHOffset, gliss.m_startVOffset, gliss.m_endHOffset, gliss.m_endVOffset }),
               (std::vector<int> { 200, 50, -50, 50 }));

    // A beam's length comes from its levels, never more than the record holds.
    const auto beam = [] (int levels) {
        TLittleEndianBytes body;
        body.Zeros (2).Byte (levels).Zeros (CBeam::FIXED_SIZE + CBeam::LEVEL_SIZE - 20 - 3);
        return OldItem (ItemTypeCode (BEAM_OBJ), 0, 0, body);
    };
    for (const int levels : { 1, 5 })
    {
        ASSERT_TRUE (convert (beam (levels))) << levels;
        EXPECT_EQ (item.m_length, CBeam::FIXED_SIZE + CBeam::LEVEL_SIZE) << levels;
        EXPECT_EQ (static_cast<CBeam&> (item).m_numLevels, 1) << levels;
    }

    // Texts: the two flag bytes unpacked, the vertical offset 150 lower,
    // the text behind the record with the font of its first run (the text
    // font without one); a page text is always of the page kind; a stated
    // byte count past the record drops it.
    struct TTextCase
    {
        const char* what;
        TItemType type;
        TOldText old;
        bool carried;
        int enclosure, opaque, align, kind, location, pageAlign, vOffset;
        int fontSize;   // 0: the text font's
    };
    const TTextCase texts[] = {
        { "boxed rehearsal text", TEXT_OBJ, { .flagsA = 0x01 | 0x02 | (2 << 3) | (2 << 5), .hOffset = 30, .vOffset = -200, .text = "A1" },
          true, 1, 1, 2, 2, 0, 0, -50, 14 },
        { "page text, right, location 2", PAGETEXT_OBJ, { .flagsA = 0, .flagsB = 2 | (2 << 5), .vOffset = 0, .text = "Op. 9", .fontSize = 30, .face = 1 },
          true, 0, 0, 0, 3, 2, 2, 150, 30 },
        { "text without a style run", TEXT_OBJ, { .flagsA = 4 << 5, .text = "cresc", .runs = 0 }, true, 0, 0, 0, 4, 0, 0, 150, 0 },
        { "empty text", TEXT_OBJ, { .text = "" }, true, 0, 0, 0, 0, 0, 0, 150, 14 },
        { "byte count past the record", TEXT_OBJ, { .text = "ab", .statedCount = 900 }, false, 0, 0, 0, 0, 0, 0, 0, 0 },
        { "negative byte count", TEXT_OBJ, { .text = "ab", .statedCount = -2 }, false, 0, 0, 0, 0, 0, 0, 0, 0 },
    };
    for (const TTextCase& c : texts)
    {
        SCOPED_TRACE (c.what);
        ASSERT_EQ (convert (OldText (c.type, 480, 256, c.old)), c.carried);
        if (! c.carried)
            continue;
        const CText& text = static_cast<CText&> (item);
        EXPECT_EQ (text.GetType(), c.type);
        EXPECT_EQ (std::make_tuple (text.GetClock(), text.GetSlot()), std::make_tuple (480, 256));
        EXPECT_EQ (text.GetText(), c.old.text);
        EXPECT_EQ ((std::vector<int> { text.m_showEnclosure, text.m_opaque, text.m_align, text.m_textKind, text.m_location, text.m_pageAlign }),
                   (std::vector<int> { c.enclosure, c.opaque, c.align, c.kind, c.location, c.pageAlign }));
        EXPECT_EQ (std::make_tuple (int { text.m_hOffset }, int { text.m_vOffset }), std::make_tuple (c.old.hOffset, c.vOffset));
        EXPECT_EQ (std::make_tuple (int { text.m_boxWidth }, int { text.m_boxHeight }, int { text.m_sequenceStart }, int { text.m_lineSpacing }),
                   std::make_tuple (0, 0, -1, 100));
        EXPECT_EQ (std::make_tuple (int { text.m_enclosure.enclType }, int { text.m_enclosure.enclThickness }), std::make_tuple (1, 2));
        ASSERT_NE (text.GetSingleFont(), nullptr);
        const TFontInfo& font = *text.GetSingleFont();
        if (c.fontSize != 0)
            EXPECT_EQ (std::make_tuple (int { font.m_id }, int { font.m_size }, int { font.m_style }), std::make_tuple (3, c.fontSize, c.old.face));
        else
            EXPECT_EQ (std::make_tuple (font.m_id, font.m_size), std::make_tuple (gTextFont.m_id, gTextFont.m_size));
        EXPECT_EQ (text.m_length, text.GetSize());
    }

    // An expression's vertical offset moves 100 toward zero, never past it.
    struct TShift { int stored; int expected; };
    for (const TShift s : { TShift { 150, 50 }, TShift { -130, -30 }, TShift { 40, 0 }, TShift { -60, 0 } })
    {
        TLittleEndianBytes body;
        body.Short (0).Short (s.stored).Zeros (60);
        ASSERT_TRUE (convert (OldItem (ItemTypeCode (EXPRESSION_OBJ), 0, 0, body))) << s.stored;
        EXPECT_EQ (static_cast<CExpression&> (item).m_vOffset, s.expected) << s.stored;
    }
}

// The bar-level items of a measure: the beat chart takes the place of the
// measure's own with its spaces rescaled, jumps become repeats, endings and
// markers by their kind with their texts made UTF-8, other kinds and
// records that cannot be are passed over.
TEST_F (PCScoreFileTest, BarItems)
{
    TLittleEndianBytes chart;
    chart.Short (2).Short (0).Short (512).Short (600).Short (0).Short (512).Short (512).Short (120).Short (960);
    TLittleEndianBytes lyingChart;
    lyingChart.Short (400).Zeros (8);
    TLittleEndianBytes chartPastTheBar;
    chartPastTheBar.Short (1).Short (30000).Short (512).Short (600).Short (0);
    struct TCase
    {
        const char* what;
        TLittleEndianBytes items;
        std::vector<std::pair<int, juce::String>> expected;
    };
    const auto item = [] (int type, const TLittleEndianBytes& body) { return OldItem (type, 0, 0, body); };
    const auto append = [] (TLittleEndianBytes a, const TLittleEndianBytes& b) { return a.Append (b); };
    const TCase cases[] = {
        { "repeat", OldJump (8, 0, ""), { { ItemTypeCode (JUMPER_OBJ), "" } } },
        { "first ending", OldJump (9, 1, "1.\xe9"), { { ItemTypeCode (ENDING_OBJ), juce::String::fromUTF8 ("1.\xc3\xa9") } } },
        { "final ending", OldJump (10, 1, "2."), { { ItemTypeCode (ENDING_OBJ), "2." } } },
        { "marker", OldJump (4, 7, "D.C."), { { ItemTypeCode (TEXTJUMPER_OBJ), "D.C." } } },
        { "a tempo mark is passed over", item (ItemTypeCode (TEMPO_OBJ), TLittleEndianBytes().Zeros (20)), {} },
        { "beat chart with more pulses than bytes", item (ItemTypeCode (BEATCHART_OBJ), lyingChart), {} },
        { "beat chart with a pulse past the bar", item (ItemTypeCode (BEATCHART_OBJ), chartPastTheBar), {} },
        { "odd length ends the walk", append (TLittleEndianBytes().Short (11).Byte (ItemTypeCode (JUMPER_OBJ)).Zeros (8), OldJump (8, 0, "")), {} },
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE (c.what);
        CScore score;
        ASSERT_TRUE (score.BuildStructure (1, 2, 0));
        CPCBarArray::ConvertBarItems (score, *score.GetBar (0), c.items.bytes.data(), c.items.Size());
        EXPECT_EQ (BarItems (score, 0), c.expected);
    }

    CScore score;
    ASSERT_TRUE (score.BuildStructure (1, 2, 0));
    const TLittleEndianBytes items = append (item (ItemTypeCode (BEATCHART_OBJ), chart), OldJump (9, 1, "1."));
    EXPECT_EQ (CPCBarArray::ConvertBarItems (score, *score.GetBar (0), items.bytes.data(), items.Size()), 2);
    CBar& bar = *score.GetBar (0);
    bar.LinkItems();
    const CBeatChart* beats = bar.m_pBeatChart;
    ASSERT_NE (beats, nullptr);
    ASSERT_EQ (beats->GetNumPulses(), 2);
    EXPECT_EQ (beats->GetPulse (0).space, 500);   // 600 × 500 / 120 / 5
    EXPECT_EQ (beats->GetPulse (1).space, 100);
    EXPECT_EQ (beats->GetPulse (1).clock, 960);
    int charts = 0;
    for (CBarItem* record : bar.GetItems()->GetLiveRecords())
        charts += record->GetType() == BEATCHART_OBJ ? 1 : 0;
    EXPECT_EQ (charts, 1);
    const CBarItem* ending = bar.m_pEndingItem;
    ASSERT_NE (ending, nullptr);
    EXPECT_EQ (static_cast<const CEnding&> (*ending).m_targetBar, 1);
}

// Damaged files fail with 3 or 10 or open what they hold, and never crash:
// every cut of the file, counts and lengths that cannot be, and walks that
// must stop at the end of their bytes.
TEST_F (PCScoreFileTest, DamagedFiles)
{
    TFileValues small;
    small.tracks = 1;
    small.bars = 2;
    const TLittleEndianBytes whole = WholeFile (small);
    for (int cut = 1; cut < whole.Size(); ++cut)
    {
        TLittleEndianBytes part;
        part.bytes.assign (whole.bytes.begin(), whole.bytes.begin() + cut);
        CScore score;
        const TErrorCode code = Open (score, part);
        EXPECT_TRUE (code == ERROR_NONE || code == ERROR_INVALID_FILE || code == ERROR_CORRUPTED_FILE) << cut << " " << code;
        EXPECT_EQ (gFileVersion, 0) << cut;
    }

    struct TCase
    {
        const char* what;
        TFileValues values;
        TErrorCode code;
        int itemsInFirstBar;   // -1: not looked at
    };
    const auto with = [] (auto change) { TFileValues v; v.tracks = 1; v.bars = 2; change (v); return v; };
    const TCase cases[] = {
        { "track count -1", with ([] (TFileValues& v) { v.tracks = -1; }), ERROR_CORRUPTED_FILE, -1 },
        { "track count 30000", with ([] (TFileValues& v) { v.tracks = 30000; }), ERROR_CORRUPTED_FILE, -1 },
        { "bar count -1", with ([] (TFileValues& v) { v.bars = -1; }), ERROR_CORRUPTED_FILE, -1 },
        { "bar count 30000", with ([] (TFileValues& v) { v.statedBars = 30000; }), ERROR_CORRUPTED_FILE, -1 },
        { "page count -1", with ([] (TFileValues& v) { v.pages = -1; }), ERROR_CORRUPTED_FILE, -1 },
        { "system count 30000", with ([] (TFileValues& v) { v.statedSystems = 30000; }), ERROR_CORRUPTED_FILE, -1 },
        { "track-bar size past the end", with ([] (TFileValues& v) { v.trkBarSize = 0x7FFFFFFF; }), ERROR_INVALID_FILE, -1 },
        { "track-bar size -2", with ([] (TFileValues& v) { v.trkBarSize = -2; }), ERROR_INVALID_FILE, -1 },
        { "chunk length past the end", with ([] (TFileValues& v) { v.junkLength = 0x7FFFFFFF; }), ERROR_NONE, 5 },
        { "chunk length -5", with ([] (TFileValues& v) { v.junkLength = -5; }), ERROR_NONE, 5 },
        { "no titles", with ([] (TFileValues& v) { v.withTitles = false; }), ERROR_NONE, 5 },
        { "footer stated past the chunk", with ([] (TFileValues& v) { v.footerStated = 30000; v.footerStored = 10; }), ERROR_NONE, 5 },
        // The layout walks measures by a system's count and lays pages out by
        // the paper: a count below 0 fails the list, a sheet of 2^30 units is
        // not taken.
        { "system of -1 measures", with ([] (TFileValues& v) { v.systemBars = -1; }), ERROR_INVALID_FILE, -1 },
        { "system of more measures than the score", with ([] (TFileValues& v) { v.systemBars = 3; }), ERROR_INVALID_FILE, -1 },
        { "paper of 2^30 units", with ([] (TFileValues& v) { v.paperWidth = 1 << 30; }), ERROR_NONE, 5 },
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE (c.what);
        CScore score;
        EXPECT_EQ (Open (score, WholeFile (c.values)), c.code);
        if (c.code == ERROR_NONE && c.itemsInFirstBar >= 0)
        {
            EXPECT_EQ (static_cast<int> (Items (score, 0, 0).size()), c.itemsInFirstBar);
        }
    }

    // Item walks stop at a record whose length is odd, 0 or above 4096, and
    // at the end of their block: the items before are kept.
    struct TWalk
    {
        const char* what;
        int badLength;     // a bad record's length before the second note; -1: none
        int blockSize;     // the bytes the walk is given; -1 all
        int kept;
    };
    const TWalk walks[] = {
        { "length 0", 0, -1, 1 }, { "odd length", 7, -1, 1 }, { "length 5000", 5000, -1, 1 },
        { "block ends inside the second note", -1, 50, 1 }, { "whole block", -1, -1, 2 },
    };
    for (const TWalk& w : walks)
    {
        SCOPED_TRACE (w.what);
        TLittleEndianBytes items = OldNote (0, 60);
        if (w.badLength >= 0)
            items.Short (w.badLength).Byte (ItemTypeCode (NOTE_OBJ)).Zeros (7);
        items.Append (OldNote (480, 62)).Append (OldEnd());
        CScore score;
        ASSERT_TRUE (score.BuildStructure (1, 1, 0));
        const int size = w.blockSize >= 0 ? w.blockSize : items.Size();
        EXPECT_EQ (CPCTrkBarArray::ConvertTrkBarItems (*score.GetTrkBar (0, 0), items.bytes.data(), size), w.kept);
    }

    // The header and the score chunk must be there.
    TLittleEndianBytes noScore;
    noScore.Append (Chunk ("STP0", TLittleEndianBytes().Zeros (30))).Append (Chunk ("XXXX", TLittleEndianBytes().Zeros (30)));
    CScore score;
    EXPECT_EQ (Open (score, noScore), ERROR_INVALID_FILE);
    TLittleEndianBytes shortHeader = Chunk ("STP0", TLittleEndianBytes().Zeros (10));
    EXPECT_EQ (Open (score, shortHeader), ERROR_INVALID_FILE);
}

// Copies of a whole file with a few bytes replaced, drawn from a fixed seed
// of the framework's own generator (the same copies on every run): each
// opens with 0, 3 or 10 and no sanitizer report, and the reading context
// is cleared after it.
TEST_F (PCScoreFileTest, DamagedCopies)
{
    TFileValues small;
    small.tracks = 2;
    small.bars = 3;
    const TLittleEndianBytes whole = WholeFile (small);
    juce::Random random (1234);
    for (int round = 0; round < 1500; ++round)
    {
        TLittleEndianBytes bytes = whole;
        const int replaced = 1 + random.nextInt (6);
        for (int i = 0; i < replaced; ++i)
            bytes.bytes[static_cast<std::size_t> (random.nextInt (bytes.Size()))] = static_cast<std::uint8_t> (random.nextInt (256));
        CScore score;
        const TErrorCode code = Open (score, bytes);
        EXPECT_TRUE (code == ERROR_NONE || code == ERROR_INVALID_FILE || code == ERROR_CORRUPTED_FILE) << round << " " << code;
        EXPECT_EQ (gFileVersion, 0) << round;
    }
}
