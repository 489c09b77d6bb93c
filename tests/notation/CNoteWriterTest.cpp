// Written values from performed lengths: pieces cut at beats and barlines,
// their values and dots, ties across the barline, staccato marks, grace
// notes from very short chord tones, and the bound of the piece list.

#include "model/items/TrkBarFixture.h"

#include "model/items/ItemTypes.h"
#include "model/score/CBar.h"
#include "notation/CNotationEngine.h"
#include "notation/CNoteWriter.h"
#include "notation/CRawNote.h"
#include "notation/TNotationSettings.h"
#include "prefs/TPrefs.h"

#include <algorithm>

// Named, so that the printers are not file-local names of the folder.
namespace WriterCases
{
    // A piece as the tables give it.
    struct TPiece
    {
        int bar = 0;
        int start = 0;
        int length = 0;
        bool staccato = false;
        friend bool operator== (const TPiece&, const TPiece&) = default;
    };

    // bar:start+length
    void PrintTo (const TPiece& p, std::ostream* out)
    {
        *out << p.bar << ":" << p.start << "+" << p.length << (p.staccato ? " stacc" : "");
    }

    // A written note as the tests compare it.
    struct TNoteInfo
    {
        int bar = 0;
        int clock = 0;
        int value = 0;
        int dots = 0;
        bool grace = false;
        bool tieOut = false;
        friend bool operator== (const TNoteInfo&, const TNoteInfo&) = default;
    };

    // bar:clock value.dots
    void PrintTo (const TNoteInfo& n, std::ostream* out)
    {
        *out << n.bar << ":" << n.clock << " v" << n.value << "." << n.dots << (n.grace ? " grace" : "")
             << (n.tieOut ? " tie" : "");
    }
}

using WriterCases::TPiece;
using WriterCases::TNoteInfo;

namespace
{
    // A meter of every bar.
    TSplitMeter Meter (int top, int bottom, bool last = false)
    {
        TSplitMeter m;
        m.topNum = top;
        m.botNum = bottom;
        m.beatClocks = 1920 / bottom;
        m.barClocks = m.beatClocks * top;
        m.isLast = last;
        return m;
    }

    class NoteWriterTest : public TrkBarFixture::Test
    {
    protected:
        void SetUp() override
        {
            TrkBarFixture::Test::SetUp();
            Build (1, 2);
        }

        // Splits with the grid in bars of one meter.
        std::vector<TPiece> Split (int grid, TSplitMeter meter, int a, int b, int c, int d)
        {
            InitNotation (&m_score, grid, true, true, false);
            std::vector<TSegment> segments;
            const int count = CNoteWriter::SplitDuration (a, b, c, d, segments, [meter] (int) { return meter; });
            EXPECT_EQ (count, static_cast<int> (segments.size()));
            std::vector<TPiece> pieces;
            for (const TSegment& s : segments)
                pieces.push_back ({ s.bar, s.start, s.length, s.staccato });
            return pieces;
        }

        // Notates bars 0-1 of the track with raw notes of one head each (clock, length, pitch).
        std::vector<TNoteInfo> Notate (int grid, const std::vector<std::array<int, 3>>& raws)
        {
            std::vector<RawItems::TBytes> records;
            for (const auto& r : raws)
            {
                RawItems::TBytes bytes = TrkBarFixture::Note (r[0], 0, 3, 0, { { r[2] - 60, r[2] } }, 0, true);
                reinterpret_cast<CRawNote&> (*bytes.data()).GetPart (0)->m_clocks = static_cast<std::uint16_t> (r[1]);
                records.push_back (bytes);
            }
            Fill (TrkBar (0, 0), records);
            InitNotation (&m_score, grid, true, false, false);
            EXPECT_EQ (NotateBars (0, 0, 1, 0, 0, 0), CNotationEngine::NOTATE_OK);
            std::vector<TNoteInfo> notes;
            for (int bar = 0; bar < 2; ++bar)
            {
                CBarItem* cursor = nullptr;
                while (TrkBar (0, bar).GetNextNote (cursor, { 0, 0 }))
                {
                    const auto& note = static_cast<const CRawNote&> (*cursor);
                    notes.push_back ({ bar, cursor->m_clock, note.GetValueIndex(), note.GetNumDots(),
                                       note.HasFlag (CRawHead::GRACE), note.HasTieOut() });
                }
            }
            return notes;
        }

        // The number of ties of bar 0.
        int CountTies()
        {
            int count = 0;
            CBarItem* cursor = nullptr;
            while (TrkBar (0, 0).GetNextItemOfType (cursor, TIE_OBJ, { -1, -1 }))
                ++count;
            return count;
        }
    };
}

// The pieces of performed notes by grid and meter: overhang past the rounded
// end, syncopation over a beat, the barline, long bars and the whole-note cut.
TEST_F (NoteWriterTest, PiecesFollowBeatsAndBarlines)
{
    struct TCase
    {
        const char* name;
        int grid;
        TSplitMeter meter;
        int a, b, c, d;
        std::vector<TPiece> expected;
    };
    const std::vector<TCase> cases = {
        { "1190 from the downbeat", 480, Meter (4, 4), 0, 1920, 0, 1190, { { 0, 0, 960 } } },
        { "1200 from the downbeat", 480, Meter (4, 4), 0, 1920, 0, 1200, { { 0, 0, 1440 } } },
        { "three eighths off the beat, eighth grid", 240, Meter (4, 4), 240, 1920, 240, 960, { { 0, 240, 720 } } },
        { "three eighths off the beat, sixteenth grid", 120, Meter (4, 4), 240, 1920, 240, 960, { { 0, 240, 720 } } },
        { "over the barline", 120, Meter (4, 4), 1440, 3840, 1440, 2400, { { 0, 1440, 480 }, { 1, 0, 480 } } },
        { "a full 12/8 bar", 120, Meter (12, 8), 0, 2880, 0, 2880, { { 0, 0, 2880 } } },
        { "a full 3/2 bar", 120, Meter (3, 2), 0, 2880, 0, 2880, { { 0, 0, 2880 } } },
        { "2160 in 12/8", 240, Meter (12, 8), 0, 2880, 0, 2160, { { 0, 0, 1920 }, { 0, 1920, 240 } } },
        { "a quarter in the last bar's last beat", 120, Meter (4, 4, true), 1440, 3840, 1440, 2400, { { 0, 1440, 480 } } },
    };
    for (const TCase& c : cases)
        EXPECT_EQ (Split (c.grid, c.meter, c.a, c.b, c.c, c.d), c.expected) << c.name;
}

// With "Staccato" at 50 % a short note on a beat gets the mark as an eighth,
// never as a sixteenth; the mark reaches the written note.
TEST_F (NoteWriterTest, ShortNotesOnABeatGetAStaccato)
{
    gPrefs.m_staccato = true;
    gPrefs.m_staccatoValue = 50;
    EXPECT_EQ (Split (240, Meter (4, 4), 480, 1920, 480, 560), (std::vector<TPiece> { { 0, 480, 240, true } }));
    EXPECT_EQ (Split (120, Meter (4, 4), 480, 1920, 480, 560), (std::vector<TPiece> { { 0, 480, 120, false } }));

    EXPECT_EQ (Notate (240, { { 480, 80, 60 } }), (std::vector<TNoteInfo> { { 0, 480, EIGHTH_NOTE_INDEX, 0 } }));
    CBarItem* cursor = nullptr;
    ASSERT_TRUE (TrkBar (0, 0).GetNextNote (cursor, { 0, 0 }));
    EXPECT_GE (static_cast<CRawNote&> (*cursor).FindMark (25), 0);
}

// Notes written from raw notes: a half and a dotted half by their overhang, a
// dotted quarter off the beat, and a note tied over the barline.
TEST_F (NoteWriterTest, RawNotesBecomeWrittenNotes)
{
    EXPECT_EQ (Notate (480, { { 0, 1190, 60 } }), (std::vector<TNoteInfo> { { 0, 0, HALF_NOTE_INDEX, 0 } }));
    EXPECT_EQ (Notate (480, { { 0, 1200, 60 } }), (std::vector<TNoteInfo> { { 0, 0, HALF_NOTE_INDEX, 1 } }));
    EXPECT_EQ (Notate (120, { { 240, 720, 60 } }), (std::vector<TNoteInfo> { { 0, 240, QUARTER_NOTE_INDEX, 1 } }));

    EXPECT_EQ (Notate (120, { { 1440, 960, 60 } }),
               (std::vector<TNoteInfo> { { 0, 1440, QUARTER_NOTE_INDEX, 0, false, true }, { 1, 0, QUARTER_NOTE_INDEX, 0 } }));
    EXPECT_EQ (CountTies(), 1);
}

// A chord tone far shorter than the grid beside a long tone becomes a grace note.
TEST_F (NoteWriterTest, AVeryShortChordToneBecomesAGraceNote)
{
    const auto notes = Notate (120, { { 0, 960, 60 }, { 0, 20, 64 } });
    EXPECT_EQ (notes, (std::vector<TNoteInfo> { { 0, 0, EIGHTH_NOTE_INDEX, 0, true }, { 0, 0, HALF_NOTE_INDEX, 0 } }));
}

// The piece list stops at its bound however many bars a note runs through,
// and a head sounding 32767 clocks or more is cut within its bar.
TEST_F (NoteWriterTest, ThePieceListStopsAtItsBound)
{
    const TSplitMeter tiny = Meter (1, 64);
    const auto pieces = Split (15, tiny, 0, 60000, 0, 60000);
    EXPECT_EQ (static_cast<int> (pieces.size()), CNoteWriter::MAX_SEGMENTS);

    EXPECT_EQ (Notate (120, { { 0, 40000, 60 } }), (std::vector<TNoteInfo> { { 0, 0, WHOLE_NOTE_INDEX, 0 } }));
}

// With "Tuplets", three notes played on the thirds of the first beat become a
// triplet of eighths, the beam carrying the number (no tuplet item); played on
// the sixteenths they stay plain.
TEST_F (NoteWriterTest, NotesOnTheThirdsOfABeatBecomeATriplet)
{
    gPrefs.m_tuplets = true;
    EXPECT_EQ (Notate (120, { { 0, 150, 60 }, { 160, 150, 62 }, { 320, 150, 64 } }),
               (std::vector<TNoteInfo> { { 0, 0, EIGHTH_NOTE_INDEX, 0 }, { 0, 160, EIGHTH_NOTE_INDEX, 0 }, { 0, 320, EIGHTH_NOTE_INDEX, 0 } }));
    CBarItem* cursor = nullptr;
    while (TrkBar (0, 0).GetNextNote (cursor, { 0, 0 }))
    {
        EXPECT_EQ (AsRawHead (*cursor).m_tupletTop, 3);
        EXPECT_EQ (AsRawHead (*cursor).m_tupletBot, 2);
    }
    cursor = nullptr;
    EXPECT_FALSE (TrkBar (0, 0).GetNextItemOfType (cursor, TUPLET_OBJ, { -1, -1 }));

    const auto plain = Notate (120, { { 0, 110, 60 }, { 120, 110, 62 }, { 240, 110, 64 } });
    ASSERT_EQ (plain.size(), 3u);
    EXPECT_EQ (plain[1].clock, 120);
}

// The last note of a triplet held well past the triplet is tied on to a
// written piece carrying the rest of its sound; held only a little past it,
// it stays alone. The engine's working marks are gone afterwards.
TEST_F (NoteWriterTest, ATripletsHeldLastNoteIsTiedOn)
{
    gPrefs.m_tuplets = true;
    EXPECT_EQ (Notate (120, { { 0, 150, 60 }, { 160, 150, 62 }, { 320, 290, 64 } }),
               (std::vector<TNoteInfo> { { 0, 0, EIGHTH_NOTE_INDEX, 0 }, { 0, 160, EIGHTH_NOTE_INDEX, 0 },
                                         { 0, 320, EIGHTH_NOTE_INDEX, 0, false, true }, { 0, 480, EIGHTH_NOTE_INDEX, 0 } }));
    EXPECT_EQ (CountTies(), 1);
    CBarItem* cursor = nullptr;
    while (TrkBar (0, 0).GetNextNote (cursor, { 0, 0 }))
    {
        const auto& note = static_cast<const CRawNote&> (*cursor);
        EXPECT_EQ (note.m_links & (CRawNote::ENGINE_RENOTATE | CRawNote::ENGINE_TAKEOVER), 0) << cursor->m_clock;
        EXPECT_EQ (note.m_tupletTop, cursor->m_clock < 480 ? 3 : 0) << cursor->m_clock;
    }

    const auto shortHold = Notate (120, { { 0, 150, 60 }, { 160, 150, 62 }, { 320, 230, 64 } });
    ASSERT_EQ (shortHold.size(), 3u);
    EXPECT_FALSE (shortHold[2].tieOut);
    EXPECT_EQ (CountTies(), 0);
}

// A chord merged from a B flat and an F sharp in C major respells the sharp,
// which goes against the key, as G flat; a chord of one kind stays.
TEST_F (NoteWriterTest, MergedChordsOfSharpsAndFlatsFollowTheKey)
{
    const int flat = (ACC_FLAT << THeadPart::ACC_SHIFT) | THeadPart::SHOW_ACC;
    const int sharp = (ACC_SHARP << THeadPart::ACC_SHIFT) | THeadPart::SHOW_ACC;
    auto merge = [this] (TrkBarFixture::THead target, TrkBarFixture::THead source) {
        auto items = Fill (TrkBar (0, 0), { TrkBarFixture::Note (0, 0, 3, 0, { target }),
                                            TrkBarFixture::Note (0, 0, 3, 0, { source }, 0, true) });
        TrkBar (0, 0).LinkChain();
        CRawNote* chord = CNoteWriter::MergeChord (TrkBar (0, 0), static_cast<CRawNote*> (items[0]), static_cast<CRawNote*> (items[1]));
        EXPECT_NE (chord, nullptr);
        EXPECT_TRUE (items.size() == 2);
        std::vector<std::pair<int, int>> heads;   // position, accidental
        for (int k = 0; chord != nullptr && k < chord->m_numParts; ++k)
            heads.emplace_back (chord->GetPart (k)->m_sPos, chord->GetPart (k)->GetAccidental());
        std::sort (heads.begin(), heads.end());
        return heads;
    };
    EXPECT_EQ (merge ({ 0, 70, 0, 0, flat }, { 4, 78, 0, 0, sharp }),
               (std::vector<std::pair<int, int>> { { 0, ACC_FLAT }, { 5, ACC_FLAT } }));
    EXPECT_EQ (merge ({ 0, 70, 0, 0, flat }, { 5, 78, 0, 0, flat }),
               (std::vector<std::pair<int, int>> { { 0, ACC_FLAT }, { 5, ACC_FLAT } }));
}

// A lone note on the middle third of a beat becomes a triplet eighth between
// two triplet eighth rests, under a tuplet item.
TEST_F (NoteWriterTest, ALoneNoteOnATripletThirdGetsRestsAndATuplet)
{
    gPrefs.m_tuplets = true;
    Notate (120, { { 0, 240, 60 }, { 240, 240, 62 }, { 640, 160, 64 }, { 960, 960, 65 } });
    std::vector<std::array<int, 4>> heads;   // type, clock, value, tuplet top
    CBarItem* cursor = nullptr;
    while (TrkBar (0, 0).GetNextHead (cursor, { 0, 0 }))
        heads.push_back ({ static_cast<int> (cursor->m_type), cursor->m_clock, AsRawHead (*cursor).GetValueIndex(),
                           AsRawHead (*cursor).m_tupletTop });
    const int note = static_cast<int> (NOTE_OBJ), rest = static_cast<int> (REST_OBJ);
    EXPECT_EQ (heads, (std::vector<std::array<int, 4>> { { note, 0, 4, 0 }, { note, 240, 4, 0 }, { rest, 480, 4, 3 },
                                                          { note, 640, 4, 3 }, { rest, 800, 4, 3 }, { note, 960, 2, 0 } }));
    int tuplets = 0;
    cursor = nullptr;
    while (TrkBar (0, 0).GetNextItemOfType (cursor, TUPLET_OBJ, { -1, -1 }))
        ++tuplets;
    EXPECT_EQ (tuplets, 1);
}

// With "Tuplets", four to nine notes played evenly in a window (on a grid
// fine enough to keep them apart) become a tuplet of that many slots: five in a beat are sixteenths 5:4, seven in a
// half note eighths 7:4, four in a dotted quarter of 6/8 sixteenths 4:6;
// six in a beat of 4/4 are no sextuplet but two triplets of its halves, and
// notes off their slots no tuplet at all.
TEST_F (NoteWriterTest, EvenlyPlayedNotesBecomeLongerTuplets)
{
    struct TCase
    {
        const char* name;
        int grid;
        int meterTop, meterBottom;
        int window, count, length;
        int shift;          // added to every other note's start
        int value, top, bottom;
    };
    const TCase cases[] = {
        { "five in a beat", 60, 4, 4, 480, 5, 90, 0, SIXTEENTH_NOTE_INDEX, 5, 4 },
        { "seven in a half note", 120, 4, 4, 960, 7, 130, 0, EIGHTH_NOTE_INDEX, 7, 4 },
        { "four in a dotted quarter of 6/8", 120, 6, 8, 720, 4, 170, 0, SIXTEENTH_NOTE_INDEX, 4, 6 },
        { "six in a beat: two triplets of sixteenths", 60, 4, 4, 480, 6, 70, 0, SIXTEENTH_NOTE_INDEX, 3, 2 },
        { "five off their slots", 60, 4, 4, 480, 5, 90, 40, -1, 0, 0 },
    };
    gPrefs.m_tuplets = true;
    for (const TCase& c : cases)
    {
        SCOPED_TRACE (c.name);
        for (int b = 0; b < 2; ++b)
        {
            CBar& bar = *m_score.GetBar (b);
            bar.m_meter.m_topNum = static_cast<std::uint8_t> (c.meterTop);
            bar.m_meter.m_botNum = static_cast<std::uint8_t> (c.meterBottom);
            bar.m_meter.CalcWidth();
            bar.m_actualLength = bar.m_meter.m_barClocks;
        }
        std::vector<std::array<int, 3>> raws;
        for (int i = 0; i < c.count; ++i)
            raws.push_back ({ i * c.window / c.count + (i % 2 == 1 ? c.shift : 0), c.length, 60 + 2 * (i % 3) });
        Notate (c.grid, raws);
        int inTuplet = 0;
        CBarItem* cursor = nullptr;
        while (TrkBar (0, 0).GetNextNote (cursor, { 0, 0 }))
        {
            const auto& note = static_cast<const CRawNote&> (*cursor);
            if (note.m_tupletTop == 0)
                continue;
            ++inTuplet;
            EXPECT_EQ (note.m_tupletTop, c.top) << cursor->m_clock;
            EXPECT_EQ (note.m_tupletBot, c.bottom) << cursor->m_clock;
            EXPECT_EQ (note.GetValueIndex(), c.value) << cursor->m_clock;
            EXPECT_EQ (cursor->m_clock, (inTuplet - 1) * c.window / c.count) << inTuplet;
        }
        EXPECT_EQ (inTuplet, c.value < 0 ? 0 : c.count);
    }
}

// Seven notes in a beat alternating between C and the B below, leading into
// a C: a trill written out. The first C becomes a quarter note that keeps
// the inner notes as hidden heads (so they still play), the last C and the
// C after the figure become grace notes; no tuplet is made.
TEST_F (NoteWriterTest, AnAlternatingFigureIsWrittenAsATrilledQuarter)
{
    gPrefs.m_tuplets = true;
    std::vector<std::array<int, 3>> raws;
    for (int i = 0; i < 7; ++i)
        raws.push_back ({ i * 480 / 7, 60, i % 2 == 0 ? 72 : 71 });
    raws.push_back ({ 480, 400, 72 });
    raws.push_back ({ 960, 900, 74 });
    Notate (60, raws);

    int graces = 0;
    int tuplets = 0;
    const CRawNote* quarter = nullptr;
    CBarItem* cursor = nullptr;
    while (TrkBar (0, 0).GetNextNote (cursor, { 0, 0 }))
    {
        const auto& note = static_cast<const CRawNote&> (*cursor);
        tuplets += note.m_tupletTop != 0 ? 1 : 0;
        if (note.HasFlag (CRawHead::GRACE))
        {
            ++graces;
            EXPECT_EQ (note.m_numParts, 1);
            EXPECT_EQ (note.GetPart (0)->m_pitch, 72);
            EXPECT_EQ (note.GetScale(), 60);
            EXPECT_TRUE (note.StemIsUp());
        }
        else if (cursor->m_clock == 0)
            quarter = &note;
    }
    EXPECT_EQ (graces, 2);
    EXPECT_EQ (tuplets, 0);
    ASSERT_NE (quarter, nullptr);
    EXPECT_EQ (quarter->GetValueIndex(), QUARTER_NOTE_INDEX);
    ASSERT_EQ (quarter->m_numParts, 6);
    int hidden = 0;
    for (int k = 0; k < quarter->m_numParts; ++k)
        if (quarter->GetPart (k)->IsHidden())
        {
            ++hidden;
            EXPECT_FALSE (quarter->GetPart (k)->IsSelected());
            EXPECT_GT (quarter->GetPart (k)->m_offsetTime, 0) << "each hidden head plays at its own time";
        }
    EXPECT_EQ (hidden, 5);
}
