// The MusicXML import's lyrics and chord symbols: syllables with their
// verses, hyphens and extenders, the verse rows' offsets, and chord frames
// copied from the chord library by the name a harmony spells.

#include "interchange/CMusicXmlHarmony.h"
#include "items/CGuitarFrame.h"
#include "items/CGuitarLib.h"
#include "items/CLyric.h"
#include "items/ChordRecognition.h"
#include "model/items/CTrkBar.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "render/ChordNames.h"
#include "support/MusicXmlFixture.h"

#include <cstring>
#include <functional>

namespace
{
    using MusicXmlFixture::Items;

    // The chord type whose suffix shows as the text ("" major, "m7" ...).
    int ChordTypeShown (const char* suffix)
    {
        // The types are tried in ascending order and the first whose displayed suffix equals the
        // text wins, so "" finds the type shown without a suffix. The text must be spelled as the
        // default name style shows it; no match gives -1.
        for (int type = 0; type < CGuitarFrame::NUM_CHORD_TYPES; ++type)
            if (GetChordSuffixDisplay (type, TChordNameStyle {}) == suffix)
                return type;
        return -1;
    }

    // A hand-made chord library: C, E flat and G major, C sharp minor
    // seventh over G, each told apart by its id.
    void FillChordLibrary()
    {
        // The library is a global that outlives a test, so it is emptied first. Otherwise each
        // SetUp would add the four chords again and an id would no longer tell one chord from
        // another.
        gGuitarLib.ClearChords();
        struct TChord
        {
            int root;
            const char* suffix;
            int bass;
        };
        // Roots and basses count semitones above C: 3 is E flat, 7 is G, 1 is C sharp. A plain
        // chord has its root as its bass; only the last one differs. The order fixes the ids, 1
        // for C, 2 for E flat, 3 for G and 4 for C sharp m7 over G. The tests check these ids, so
        // a new chord belongs at the end.
        const TChord chords[] = { { 0, "", 0 }, { 3, "", 3 }, { 7, "", 7 }, { 1, "m7", 7 } };
        int id = 1;
        for (const TChord& chord : chords)
        {
            CGuitarFrame record;
            // Zeroing has to come before Init, because it would wipe out whatever Init writes.
            // Fields set neither by Init nor below are left at zero.
            std::memset (static_cast<void*> (&record), 0, sizeof (record));
            record.Init (GUITARFRAME_OBJ, CGuitarFrame::RECORD_LENGTH);
            record.m_root = static_cast<std::uint8_t> (chord.root);
            record.m_chordType = static_cast<std::uint8_t> (ChordTypeShown (chord.suffix));
            record.m_bass = static_cast<std::uint8_t> (chord.bass);
            record.m_numStrings = 6;
            record.m_numFrets = 4;
            record.m_uniqueID = static_cast<std::int16_t> (id++);
            // Capo, always-show, duration and velocity differ from what a placed frame must hold
            // (0, 0, 480 and 80), so an import that kept the library's values would fail the
            // checks in LyricAndHarmonyCases.
            record.m_capo = 2;
            record.m_alwaysShow = 1;
            record.m_duration = 960;
            record.m_velocity = 100;
            gGuitarLib.AddChord (record);
        }
    }

    class MusicXmlLyricsTest : public MusicXmlFixture::Test
    {
    protected:
        void SetUp() override
        {
            MusicXmlFixture::Test::SetUp();
            FillChordLibrary();
        }
    };

    // A quarter C5 (divisions 1) with more children after its type.
    juce::String LyricNote (const juce::String& more = {})
    {
        // One division is a quarter, or 480 clocks, so four of these notes fill a 4/4 measure and
        // the second starts at clock 480. Without an argument the note has no syllable and just
        // fills up the measure.
        return "<note><pitch><step>C</step><octave>5</octave></pitch><duration>1</duration><type>quarter</type>" + more + "</note>";
    }

    juce::String Lyric (const juce::String& attributes, const juce::String& children)
    {
        // The attributes are pasted straight after the tag name, so a string that is not empty
        // must bring its own leading space; without it the tag name and the attribute would run
        // together.
        return "<lyric" + attributes + ">" + children + "</lyric>";
    }

    // A 4/4 measure of a number.
    juce::String LyricMeasure (int number, const juce::String& content)
    {
        // Only measure 1 writes the divisions and the meter, so a later measure relies on a
        // measure 1 before it for both.
        return "<measure number=\"" + juce::String (number) + "\">"
               + (number == 1 ? "<attributes><divisions>1</divisions><time><beats>4</beats><beat-type>4</beat-type></time></attributes>"
                              : juce::String())
               + content + "</measure>";
    }

    // The live items of a type in every measure of track 0.
    std::vector<CBarItem*> LyricItems (CScore& score, TItemType type)
    {
        std::vector<CBarItem*> items;
        // Measures are walked from first to last, which lets the checks index the result in
        // measure order. The pointers refer to items of the score passed in and must not be used
        // once that score is gone.
        for (int b = 0; b < score.GetNumBars(); ++b)
            for (CBarItem* item : Items (*score.GetTrkBar (0, b), type))
                items.push_back (item);
        return items;
    }

    // A harmony of a root, alteration, kind text (null: none) and bass.
    juce::String Harmony (const char* root, int alter, const char* kindText, const char* bass = nullptr)
    {
        // The kind's content is "major" whatever text is passed, so a name such as "m7" stands in
        // the text attribute alone. A case can thereby tell a lookup by text from a chord built by
        // its kind. A zero alteration and a null text or bass are left out of the XML altogether.
        return juce::String ("<harmony><root><root-step>") + root + "</root-step>"
               + (alter != 0 ? "<root-alter>" + juce::String (alter) + "</root-alter>" : juce::String()) + "</root><kind"
               + (kindText != nullptr ? juce::String (" text=\"") + kindText + "\"" : juce::String()) + ">major</kind>"
               + (bass != nullptr ? juce::String ("<bass><bass-step>") + bass + "</bass-step></bass>" : juce::String()) + "</harmony>";
    }
}

TEST_F (MusicXmlLyricsTest, LyricAndHarmonyCases)
{
    struct TCase
    {
        const char* what;
        juce::String measures;
        std::function<void (CScore&)> check;
    };
    const TCase cases[] = {
        { "number 2 begin is verse 1 with a hyphen; an extend draws the line",
          LyricMeasure (1, LyricNote (Lyric (" number=\"2\"", "<syllabic>begin</syllabic><text>Hal</text>"))
                               + LyricNote (Lyric (" number=\"2\"", "<syllabic>end</syllabic><text>lo</text><extend/>")) + LyricNote() + LyricNote()),
          [] (CScore& score) {
              // The file numbers verses from 1 and m_verse counts from 0, so number 2 is expected
              // as 1.
              const auto lyrics = LyricItems (score, LYRIC_OBJ);
              ASSERT_EQ (lyrics.size(), 2u);
              const auto& first = static_cast<CLyric&> (*lyrics[0]);
              const auto& second = static_cast<CLyric&> (*lyrics[1]);
              EXPECT_EQ (first.m_verse, 1);
              EXPECT_EQ (first.GetText(), "Hal");
              // "begin" says the word goes on, which gives the hyphen. "end" closes the word, so
              // the second syllable has no hyphen and carries the extender's line instead.
              EXPECT_TRUE (first.HasFlag (CLyric::IS_DASH));
              EXPECT_FALSE (first.HasFlag (CLyric::HAS_UNDERLINE));
              EXPECT_EQ (second.GetText(), "lo");
              EXPECT_FALSE (second.HasFlag (CLyric::IS_DASH));
              EXPECT_TRUE (second.HasFlag (CLyric::HAS_UNDERLINE));
              EXPECT_EQ (second.m_clock, 480);
              // 44 bytes and "lo" with its NUL.
              EXPECT_EQ (second.m_length, CLyric::RECORD_LENGTH + 4);
          } },
        { "lyrics holding only an extender's stop or continuation add no syllable",
          LyricMeasure (1, LyricNote (Lyric ({}, "<text>sing</text><extend type=\"start\"/>"))
                               + LyricNote (Lyric ({}, "<extend type=\"continue\"/>")) + LyricNote (Lyric ({}, "<extend type=\"stop\"/>"))
                               + LyricNote (Lyric ({}, "<text>on</text>"))),
          [] (CScore& score) {
              // Four notes carry a lyric element but the middle two have no text. Comparing the
              // whole list checks the number of syllables and their order at once.
              std::vector<juce::String> texts;
              for (CBarItem* item : LyricItems (score, LYRIC_OBJ))
                  texts.push_back (static_cast<CLyric&> (*item).GetText());
              EXPECT_EQ (texts, (std::vector<juce::String> { "sing", "on" }));
          } },
        { "the first lyric of a verse sets its row offset; later ones reuse it",
          LyricMeasure (1, LyricNote (Lyric (" number=\"2\" default-y=\"-80\"", "<text>a</text>"))
                               + LyricNote (Lyric (" number=\"2\" default-y=\"-120\"", "<text>b</text>"))
                               + LyricNote (Lyric (" number=\"1\"", "<text>c</text>")) + LyricNote()),
          [] (CScore& score) {
              // The offsets are indexed by verse from 0, so entry 1 belongs to number 2. Its value
              // comes from the -80 on the first note; the -120 on the second must not replace it.
              const CStaff* staff = score.GetLine (0)->GetStaff (0);
              ASSERT_NE (staff, nullptr);
              EXPECT_EQ (staff->m_lyricOffsets[1], 600);
              // Without default-y the verse keeps the staff's own line
              // below the staff.
              EXPECT_EQ (staff->m_lyricOffsets[0], 500);
          } },
        { "a syllable belongs to its note's voice",
          LyricMeasure (1, LyricNote() + LyricNote() + LyricNote() + LyricNote() + "<backup><duration>4</duration></backup>"
                               + "<note><pitch><step>A</step><octave>4</octave></pitch><duration>4</duration><voice>2</voice><type>whole</type>"
                               + Lyric ({}, "<text>low</text>") + "</note>"),
          [] (CScore& score) {
              // The backup of four divisions returns to the start of the measure, where the second
              // voice's whole note begins. Voice 2 in the file is voice 1 here, counted from 0; a
              // syllable given the default voice would show 0.
              const auto lyrics = LyricItems (score, LYRIC_OBJ);
              ASSERT_EQ (lyrics.size(), 1u);
              EXPECT_EQ (lyrics[0]->GetVoice(), 1);
          } },
        { "verses outside the eight rows keep their syllables, each line in a free row of its own",
          LyricMeasure (1, LyricNote (Lyric (" number=\"0\"", "<text>zero</text>")) + LyricNote (Lyric (" number=\"iij\"", "<text>three</text>"))
                               + LyricNote (Lyric (" number=\"12\"", "<text>twelve</text>")) + LyricNote()),
          [] (CScore& score) {
              // None of "0", "iij" and "12" names one of the eight rows, so rows are handed out in
              // the order the lines turn up: 0, 1 and 2.
              std::vector<int> verses;
              for (CBarItem* item : LyricItems (score, LYRIC_OBJ))
                  verses.push_back (static_cast<CLyric&> (*item).m_verse);
              EXPECT_EQ (verses, (std::vector<int> { 0, 1, 2 }));
          } },
        { "a syllable longer than a record holds is cut on a character boundary",
          LyricMeasure (1, LyricNote (Lyric ({}, "<text>" + juce::String::repeatedString (juce::CharPointer_UTF8 ("\xe2\x82\xac"), 200) + "</text>"))
                               + LyricNote() + LyricNote() + LyricNote()),
          [] (CScore& score) {
              // The euro sign takes three bytes in UTF-8, so the text is 600 bytes long. 85 whole
              // signs make 255 bytes and are kept; a cut in the middle of a sign would leave a
              // broken character at the end.
              const auto lyrics = LyricItems (score, LYRIC_OBJ);
              ASSERT_EQ (lyrics.size(), 1u);
              const juce::String text = static_cast<CLyric&> (*lyrics[0]).GetText();
              EXPECT_EQ (text.length(), 85);
              EXPECT_LE (lyrics[0]->m_length, CLyric::MAX_RECORD_LENGTH);
          } },
        { "C sharp, m7 over G is found and placed as a muted copy",
          LyricMeasure (1, LyricNote() + Harmony ("C", 1, "m7", "G") + LyricNote() + LyricNote() + LyricNote()),
          [] (CScore& score) {
              // C raised by 1 is root 1, which with "m7" and bass G matches library chord 4. The
              // harmony stands after the first quarter, hence clock 480. The length shows that a
              // whole record was copied, while the duration, velocity, capo and always-show values
              // are the import's and not the library's.
              const auto frames = LyricItems (score, GUITARFRAME_OBJ);
              ASSERT_EQ (frames.size(), 1u);
              const auto& frame = static_cast<CGuitarFrame&> (*frames[0]);
              EXPECT_EQ (frame.m_uniqueID, 4);
              EXPECT_EQ (frame.m_clock, 480);
              EXPECT_EQ (frame.m_duration, 480);
              EXPECT_EQ (frame.m_velocity, 80);
              EXPECT_EQ (frame.m_capo, 0);
              EXPECT_EQ (frame.m_alwaysShow, 0);
              EXPECT_TRUE ((frame.m_flags & BAR_ITEM_MUTE) != 0);
              EXPECT_FALSE (frame.IsBassOnly());
              EXPECT_EQ (frame.m_length, CGuitarFrame::RECORD_LENGTH);
              EXPECT_EQ (frame.m_pageNumber, -1);
          } },
        { "a kind without text looks up the bare root; a name the library lacks is built by its kind",
          LyricMeasure (1, Harmony ("E", -1, nullptr) + LyricNote() + Harmony ("F", 0, "m7") + LyricNote() + LyricNote() + LyricNote()),
          [] (CScore& score) {
              // E lowered by 1 is root 3, found as chord 2 although no kind text is given. F with
              // "m7" matches no entry, so the second frame is built: it has id 0, root 5 and the
              // type of the kind's content, not of its text.
              const auto frames = LyricItems (score, GUITARFRAME_OBJ);
              ASSERT_EQ (frames.size(), 2u);
              EXPECT_EQ (static_cast<CGuitarFrame&> (*frames[0]).m_uniqueID, 2);
              EXPECT_EQ (frames[0]->m_clock, 0);
              const auto& built = static_cast<CGuitarFrame&> (*frames[1]);
              EXPECT_EQ (built.m_uniqueID, 0);
              EXPECT_EQ (built.m_root, 5);
              EXPECT_EQ (built.m_chordType, 0) << "the kind says major";
              EXPECT_EQ (built.m_clock, 480);
              EXPECT_TRUE ((built.m_flags & BAR_ITEM_MUTE) != 0);
          } },
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Set again for each case, so that an import which moves the index is reported under its
        // own case and does not upset the next one.
        gCurChordIndex = 3;
        ASSERT_EQ (ImportMeasures (c.measures), 0);
        // An ASSERT that fails inside a check leaves only that lambda, so the index below is still
        // compared and the remaining cases still run. A failed import above ends the whole test.
        c.check (*m_score);
        // The chord panel's own choice is left as it was.
        EXPECT_EQ (gCurChordIndex, 3);
    }
}

TEST_F (MusicXmlLyricsTest, HarmonyFrameIsPlacedAfterTheNameItSpells)
{
    int result = -1;
    // The full import runs first on a measure without any harmony, so the score holds no frames
    // yet. The context it returns is then used to call the harmony reader directly.
    const auto context = RunContext (Document ("<score-part id=\"P1\"/>", "<part id=\"P1\">" + LyricMeasure (1, LyricNote()) + "</part>"), result);
    ASSERT_EQ (result, 0);
    // The reader works from the context's current position, so part, measure and clock are set by
    // hand after the run. Clock 960 is the third quarter of measure 1.
    context->m_currentPart = context->m_partIndex = 0;
    context->m_measureIndex = 0;
    context->m_clock = 960;
    for (const char* name : { "G", "Bb" })
    {
        // Only the first letter of the name is looked at: "G" gives a plain G, and "Bb" gives B
        // with an alteration of -1. The kind has no text in either case.
        const auto harmony = juce::XmlDocument::parse (Harmony (name[0] == 'G' ? "G" : "B", name[0] == 'G' ? 0 : -1, nullptr));
        CMusicXmlHarmony reader (*context);
        EXPECT_EQ (reader.ReadHarmony (*harmony, reader.HarmonyClock (*harmony)), 0);
    }
    // G is in the library; B flat is not, and is built from the chord tables.
    const auto frames = LyricItems (*m_score, GUITARFRAME_OBJ);
    ASSERT_EQ (frames.size(), 2u);
    // Both frames stand at clock 960, so their order in the measure is not relied on. The G is
    // recognised by its library id 3 and the other index is taken as the built chord. If neither
    // had id 3, the check of frame.m_uniqueID below would fail.
    const std::size_t fromLibrary = static_cast<CGuitarFrame&> (*frames[0]).m_uniqueID == 3 ? 0 : 1;
    const auto& frame = static_cast<CGuitarFrame&> (*frames[fromLibrary]);
    const auto& built = static_cast<CGuitarFrame&> (*frames[1 - fromLibrary]);
    // B is 11 semitones above C and the flat takes one away, which gives 10.
    EXPECT_EQ (built.m_root, 10);
    EXPECT_EQ (built.m_enharmonic, 1);
    EXPECT_EQ (built.m_clock, 960);
    EXPECT_EQ (frame.m_uniqueID, 3);
    EXPECT_EQ (frame.m_clock, 960);
    EXPECT_EQ (frame.m_hOffset, 50);
    EXPECT_EQ (frame.m_vOffset, 0);
    EXPECT_EQ (frame.m_pageNumber, -1);
    EXPECT_EQ (frame.GetStaff(), 0);
    EXPECT_EQ (frame.GetVoice(), 0);
}
