#include "model/items/TrkBarFixture.h"

#include "items/COttava.h"
#include "notation/CTrkBarServices.h"
#include "model/items/ItemFieldOffsets.h"
#include "model/items/ItemTypes.h"
#include "model/items/CTrack.h"
#include "model/items/TMidiPendingNote.h"
#include "model/score/CStaff.h"
#include "render/CArtist.h"
#include "support/CRecordingArtist.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "notation/CRawNote.h"
#include "music/PitchSpelling.h"

using TrkBarFixture::Note;

namespace
{
    constexpr int HAIRPIN_IS_BOTH = 22;
    constexpr int HAIRPIN_VALUES = 46;

    class TrkBarServicesTest : public TrkBarFixture::Test
    {
    };

    // A hairpin from a slot to an end slot some measures later.
    RawItems::TBytes Hairpin (int slot, int endSlot, int span, bool decrescendo, bool twoWay = false)
    {
        RawItems::TBytes bytes = RawItems::Record (HAIRPIN_OBJ, 132, slot, slot);
        CBarItem& item = RawItems::Item (bytes);
        item.SetRecordInt16 (HairpinField::KIND, decrescendo ? 1 : 0);
        item.SetRecordInt16 (HairpinField::BAR_SPAN, span);
        item.SetRecordInt16 (HairpinField::END_SLOT, endSlot);
        item.SetRecordByte (HAIRPIN_IS_BOTH, twoWay ? 1 : 0);
        return bytes;
    }

    // A dynamic of a level at a slot.
    RawItems::TBytes Dynamic (int slot, int level)
    {
        RawItems::TBytes bytes = RawItems::Record (DYNAMIC_OBJ, 46, slot, slot);
        RawItems::Item (bytes).SetRecordInt16 (DynamicField::VALUE, level);
        return bytes;
    }

    // A hairpin that ends at a level.
    RawItems::TBytes Ending (RawItems::TBytes hairpin, int level)
    {
        RawItems::Item (hairpin).SetRecordInt16 (HAIRPIN_VALUES + 12, level);
        return hairpin;
    }

    // Start, middle and end level of a hairpin.
    std::vector<int> Levels (const CBarItem& hairpin)
    {
        return { hairpin.GetRecordInt16 (HAIRPIN_VALUES), hairpin.GetRecordInt16 (HAIRPIN_VALUES + 6),
                 hairpin.GetRecordInt16 (HAIRPIN_VALUES + 12) };
    }

    // The item of a type among the records.
    CBarItem* Find (const std::vector<CBarItem*>& items, TItemType type, int slot)
    {
        for (CBarItem* item : items)
            if (item->m_type == type && item->m_slot == slot)
                return item;
        return nullptr;
    }
}

// Hairpin levels from the dynamics around it.
TEST_F (TrkBarServicesTest, HairpinLevels)
{
    Build (1, 3);
    struct TCase
    {
        const char* name;
        std::vector<RawItems::TBytes> bar0;
        std::vector<RawItems::TBytes> bar1;
        std::vector<int> expected;   // start, middle, end
    };
    const std::vector<TCase> cases = {
        { "crescendo from mf", { Dynamic (0, 80), Hairpin (100, 512, 0, false) }, {}, { 80, 85, 90 } },
        { "f right after", { Dynamic (0, 80), Hairpin (100, 512, 0, false), Dynamic (600, 96) }, {}, { 80, 88, 96 } },
        { "f a measure later", { Dynamic (0, 80), Hairpin (100, 512, 0, false) }, { Dynamic (600, 96) }, { 80, 89, 98 } },
        { "decrescendo", { Dynamic (0, 80), Hairpin (100, 512, 0, true) }, {}, { 80, 75, 70 } },
        { "two-way", { Dynamic (0, 60), Hairpin (100, 512, 0, false, true), Dynamic (520, 80) }, {}, { 60, 120, 80 } },
        { "two-way decrescendo", { Dynamic (0, 60), Hairpin (100, 512, 0, true, true) }, {}, { 60, 40, 60 } },
        { "nothing around", { Hairpin (100, 512, 0, false) }, {}, { 0, 0, 0 } },
        { "after a hairpin the same way", { Dynamic (0, 80), Hairpin (10, 50, 0, false), Hairpin (100, 512, 0, false) },
          {}, { 0, 0, 0 } },
        { "after a hairpin the other way", { Dynamic (0, 80), Ending (Hairpin (10, 50, 0, true), 70),
                                             Hairpin (100, 512, 0, false) },
          {}, { 70, 80, 90 } },
    };
    for (const TCase& c : cases)
    {
        auto items = Fill (TrkBar (0, 0), c.bar0);
        Fill (TrkBar (0, 1), c.bar1);
        CBarItem* hairpin = Find (items, HAIRPIN_OBJ, 100);
        ASSERT_NE (hairpin, nullptr) << c.name;
        CTrkBarServices (TrkBar (0, 0)).SetHairpinDynamics (*hairpin);
        EXPECT_EQ (Levels (*hairpin), c.expected) << c.name;
    }
}

// A chord C2 E2 C4 E4 G4 recorded on a grand staff: the gap between E2 and
// C4 splits it; the low notes move to staff 1 and are written for its clef.
// Lone notes split at the split point; a note under one an octave higher
// that sounds with it goes down too.
TEST_F (TrkBarServicesTest, SplitStaves)
{
    Build (1, 2);
    m_score.GetTrack (0)->m_trackType = 1;
    CStaff& staff = *m_score.GetLine (0)->GetStaff (0);
    staff.SetStaffType (1);
    staff.m_clefs[1] = 1;
    CTrkBar& t = TrkBar (0, 0);
    auto note = [] (int clock, int pitch, int length = 480) {
        RawItems::TBytes bytes = Note (clock, clock / 2, 3, 0, { { 0, pitch } }, 0, true);
        RawItems::Item (bytes).SetRecordInt16 (28 + 12, length);
        return bytes;
    };
    Fill (t, { note (0, 36), note (0, 40), note (0, 60), note (0, 64), note (0, 67),
               note (600, 76, 500), note (960, 62), note (1440, 50), note (1440, 58) });
    CTrkBarServices (t).SplitStaves (0, 4, 55);

    std::vector<std::pair<int, int>> staves;   // pitch, staff
    for (CBarItem* item : RawItems::Records (*t.GetItems()))
    {
        const THeadPart& part = *static_cast<CRawNote*> (item)->GetPart (0);
        staves.emplace_back (part.m_pitch, item->GetStaff());
        EXPECT_EQ (part.GetStaff(), item->GetStaff());
        if (item->GetStaff() == 1)
        {
            EXPECT_EQ (part.m_sPos, PitchToScalePos (part.m_pitch, 1, 0)) << int (part.m_pitch);
        }
    }
    EXPECT_EQ (staves, (std::vector<std::pair<int, int>> { { 36, 1 }, { 40, 1 }, { 60, 0 }, { 64, 0 }, { 67, 0 },
                                                            { 76, 0 }, { 62, 1 }, { 50, 1 }, { 58, 0 } }));

    // A one-staff track is left alone.
    m_score.GetTrack (0)->m_trackType = 0;
    Fill (t, { note (0, 30) });
    CTrkBarServices (t).SplitStaves (0, 4, 55);
    EXPECT_EQ (RawItems::Records (*t.GetItems())[0]->GetStaff(), 0);
}

// A cell of more notes than a fixed list would hold is split all the same:
// the split point takes 20-59 down, the overlaps everything more than an
// octave under the top note.
TEST_F (TrkBarServicesTest, SplitStavesTakesLargeCells)
{
    Build (1, 1);
    m_score.GetTrack (0)->m_trackType = 1;
    std::vector<RawItems::TBytes> notes;
    for (int i = 0; i < 100; ++i)
        notes.push_back (Note (0, 0, 3, 0, { { 0, 20 + i } }, 0, true));
    Fill (TrkBar (0, 0), notes);
    CTrkBarServices (TrkBar (0, 0)).SplitStaves (0, 4, 60);
    int lower = 0;
    for (CBarItem* item : RawItems::Records (*TrkBar (0, 0).GetItems()))
        lower += item->GetStaff() == 1 ? 1 : 0;
    EXPECT_EQ (lower, 87);
}

// The clock a voice has reached at a slot: the end of the last head left of
// it; 0 at the first head; a pickup measure starts late; grace notes and
// other voices do not count.
TEST_F (TrkBarServicesTest, VoiceClockAtSlot)
{
    Build (1, 2);
    CTrkBar& t = TrkBar (0, 0);
    Fill (t, { Note (0, 0, 3, 0, { {} }), Note (480, 512, 3, 0, { {} }), Note (0, 300, 2, 1, { {} }),
               RawItems::Grace (900, 600, 4, RawItems::THead {}) });
    CTrkBarServices services (t);
    EXPECT_EQ (services.GetVoiceClockAtSlot ({ 0, 0 }, 700), 960);
    EXPECT_EQ (services.GetVoiceClockAtSlot ({ 0, 0 }, 512), 480);
    EXPECT_EQ (services.GetVoiceClockAtSlot ({ 0, 0 }, 0), 0);

    CBar& bar = *m_score.GetBar (0);
    bar.m_flags |= CBar::PICKUP;
    bar.m_actualLength = 960;
    EXPECT_EQ (services.GetVoiceClockAtSlot ({ 0, 0 }, 0), 960);
}

namespace
{
    // An ottava line of a kind (0 8va, 1 8vb, 2 15ma, 3 15mb) on a staff.
    RawItems::TBytes Ottava (int slot, int kind, int span, int endSlot, int pitchOffset, int staff = 0, int voice = 0)
    {
        RawItems::TBytes bytes = RawItems::Record (OTTAVA_OBJ, COttava::RECORD_LENGTH, slot, slot, staff, voice);
        auto& ottava = reinterpret_cast<COttava&> (RawItems::Item (bytes));
        ottava.SetOttavaType (kind);
        ottava.m_endBar = static_cast<std::int16_t> (span);
        ottava.m_endSlot = static_cast<std::int16_t> (endSlot);
        ottava.m_pitchOffset = static_cast<std::int16_t> (pitchOffset);
        return bytes;
    }
}

// The clock of a page x: a head's own clock on its slot (on any staff of
// the track), a share of the way between the heads around it, the bar
// length after the last; left of the note area the slot itself, or 0 in
// the first measure.
TEST_F (TrkBarServicesTest, XToClock)
{
    Build (1, 2);
    m_score.GetTrack (0)->m_trackType = 1;
    for (int b = 0; b < 2; ++b)
    {
        m_score.GetBar (b)->m_xPos = 3200 * b;
        m_score.GetBar (b)->m_width = 3200;
    }
    const CBar& bar = *m_score.GetBar (0);
    CTrkBar& t = TrkBar (0, 0);
    // The x of a beat and the slot that x reads back as.
    const int x0 = bar.PosToX (0);
    const int x2 = bar.PosToX (t.ClockToSlot (960));
    const int x3 = bar.PosToX (t.ClockToSlot (1440));
    ASSERT_GT (x2, x0 + 1);
    ASSERT_GT (x3, x2);
    Fill (t, { Note (0, bar.XToPos (x0, true), 2, 0, { {} }), Note (960, bar.XToPos (x2, true), 2, 0, { {} }),
               Note (1440, bar.XToPos (x3, true), 3, 1, { { 0, 60, 1 } }, 1) });
    CTrkBarServices services (t);

    EXPECT_EQ (services.XToClock (x0), 0);
    EXPECT_EQ (services.XToClock (x2), 960);
    EXPECT_EQ (services.XToClock (x3), 1440);             // a head of the lower staff
    const int between = services.XToClock ((x0 + x2) / 2);
    EXPECT_GT (between, 0);
    EXPECT_LT (between, 960);
    EXPECT_EQ (services.XToClock (x0 - 40), 0);

    // Later measures answer the position left of their note area.
    const CBar& next = *m_score.GetBar (1);
    const int outside = next.PosToX (0) - 40;
    ASSERT_LT (next.XToPos (outside, true), 0);
    EXPECT_EQ (CTrkBarServices (TrkBar (0, 1)).XToClock (outside), next.XToPos (outside, true));
}

// The pitch shift of the ottava that reaches a measure, in its staff and
// voice; an ottava that ended earlier or lies on another staff gives none.
TEST_F (TrkBarServicesTest, OttavaShift)
{
    Build (2, 4);
    Fill (TrkBar (0, 0), { Ottava (0, 1, 1, 512, -12), Ottava (0, 0, 3, 512, 12, 1) });
    Fill (TrkBar (0, 2), { Ottava (100, 2, 0, 900, 24) });
    Fill (TrkBar (1, 1), { Ottava (0, 0, 0, 900, 12) });
    const RawItems::TBytes note = Note (0, 0, 3, 0, { {} });
    const RawItems::TBytes lower = Note (0, 0, 3, 0, { {} }, 1);
    const struct { int bar; const RawItems::TBytes* item; int shift; } cases[] = {
        { 0, &note, -12 }, { 1, &note, -12 }, { 2, &note, 24 }, { 3, &note, 0 }, { 3, &lower, 12 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (CTrkBarServices (TrkBar (0, c.bar)).GetOttavaShift (RawItems::Item (*c.item)), c.shift) << c.bar;
}

// A recorded note becomes a marked, recorded raw quarter on its staff,
// spelled by the key in effect, with its velocities and its length (cut to
// 16 bits); a score shown transposed adds the track's transposition.
TEST_F (TrkBarServicesTest, AddRawNote)
{
    Build (1, 1);
    CStaff& staff = *m_score.GetLine (0)->GetStaff (0);
    staff.m_key = 8;   // G major
    CTrkBar& t = TrkBar (0, 0);
    TMidiPendingNote event;
    event.clock = 480;
    event.pitch = 66;
    event.velocity = 90;
    event.releaseVelocity = 40;
    event.voice = 2;
    event.duration = 70000;
    ASSERT_TRUE (CTrkBarServices (t).AddRawNote (event, -1));

    auto items = RawItems::Records (*t.GetItems());
    ASSERT_EQ (items.size(), 1u);
    auto& note = static_cast<CRawNote&> (*items[0]);
    EXPECT_EQ (note.m_type, RAWNOTE_OBJ);
    EXPECT_EQ (note.m_clock, 480);
    EXPECT_EQ (note.m_slot, t.ClockToSlot (480));
    EXPECT_EQ (note.GetVoice(), 2);
    EXPECT_EQ (note.GetStaff(), 0);
    EXPECT_EQ (note.GetValueIndex(), 3);
    EXPECT_NE (note.m_flags & BAR_ITEM_MARKED, 0);
    EXPECT_TRUE (note.HasNoteFlag (CRawNote::RECORDED));
    ASSERT_EQ (note.m_numParts, 1);
    const THeadPart& part = *note.GetPart (0);
    EXPECT_EQ (part.m_pitch, 66);
    EXPECT_EQ (part.m_onVelocity, 90);
    EXPECT_EQ (part.m_offVelocity, 40);
    EXPECT_EQ (part.m_clocks, 65535);
    EXPECT_EQ (part.GetAccidental(), KeyAccidentalOf (66, 8));
    EXPECT_EQ (part.m_sPos, PitchToScalePos (66, 0, 8));
    EXPECT_TRUE (part.ShowsAccidental());
    EXPECT_EQ (note.GetStemHeight(), 0);

    // The lower staff of a grand staff, at written pitch.
    m_score.GetTrack (0)->m_trackType = 1;
    staff.SetStaffType (1);
    staff.m_clefs[1] = 1;
    m_score.GetTrack (0)->m_transposeSteps = -2;
    m_score.m_settings.transposed = true;
    event.clock = 0;
    event.pitch = 43;
    ASSERT_TRUE (CTrkBarServices (t).AddRawNote (event, 1));
    auto& low = static_cast<CRawNote&> (*RawItems::Records (*t.GetItems())[0]);
    EXPECT_EQ (low.GetStaff(), 1);
    EXPECT_EQ (low.GetPart (0)->GetStaff(), 1);
    EXPECT_EQ (low.GetPart (0)->m_pitch, 41);
    EXPECT_EQ (low.GetPart (0)->m_sPos, PitchToScalePos (41, 1, 8));

    // A track-bar without a buffer makes nothing.
    CTrkBar bare;
    EXPECT_FALSE (CTrkBarServices (bare).AddRawNote (event, 0));
}

namespace
{
    // The calls the collision entries received: (measure saved) and
    // (measure, slot) of every item placed.
    std::vector<int> gSavedBars;
    std::vector<std::pair<int, int>> gPlaced;
    int gFits = 0;

    // Installs entries that record their calls; the preference as given.
    void InstallCollisionRecorder (bool automatic)
    {
        gSavedBars.clear();
        gPlaced.clear();
        gFits = 0;
        gCollisionLinks.isAutomatic = automatic ? +[] { return true; } : +[] { return false; };
        gCollisionLinks.saveTrkBar = [] (CScore*, int, int measure) { gSavedBars.push_back (measure); };
        gCollisionLinks.avoidCollisions = [] (CTrkBar& trkBar, CBarItem& item) {
            gPlaced.emplace_back (trkBar.GetBarIndex(), item.m_slot);
        };
        gCollisionLinks.fitSystems = [] (CPage&) { ++gFits; };
    }
}

// The avoidance runs again from the measure before this one, reaching
// further back while measures are linked to their predecessors, never
// before the first; only collision-aware items are placed; nothing happens
// with the preference off or in the linear view.
TEST_F (TrkBarServicesTest, RedoCollisions)
{
    Build (1, 5);
    gScore = &m_score;
    for (int b = 0; b < 5; ++b)
        Fill (TrkBar (0, b), { RawItems::Tuplet (0, 10 + b, 300, 3, 2), Note (0, 20, 3, 0, { {} }) });
    TrkBar (0, 2).m_linkedToPrevious = 1;
    TrkBar (0, 1).m_linkedToPrevious = 1;
    TrkBar (0, 3).LinkChain();

    const struct { int bar; std::vector<int> saved; } cases[] = {
        { 4, { 3, 4 } },          // measure 3 is not linked back
        { 3, { 0, 1, 2, 3 } },    // 2 and 1 are linked back; the walk stops at measure 0
        { 0, { 0 } },
    };
    for (const auto& c : cases)
    {
        InstallCollisionRecorder (true);
        CTrkBarServices (TrkBar (0, c.bar)).RedoCollisions();
        EXPECT_EQ (gSavedBars, c.saved) << c.bar;
        std::vector<std::pair<int, int>> placed;
        for (const int b : c.saved)
            placed.emplace_back (b, 10 + b);
        EXPECT_EQ (gPlaced, placed) << c.bar;
        EXPECT_EQ (gFits, 1);
    }

    InstallCollisionRecorder (false);
    CTrkBarServices (TrkBar (0, 3)).RedoCollisions();
    EXPECT_TRUE (gSavedBars.empty());

    InstallCollisionRecorder (true);
    m_score.m_bLinearView = true;
    CTrkBarServices (TrkBar (0, 3)).RedoCollisions();
    EXPECT_TRUE (gPlaced.empty());
    gScore = nullptr;
}

namespace
{
    // A lyric syllable of a verse at a slot, with its flags, text and offset.
    RawItems::TBytes Syllable (int slot, int verse, int flags, const std::string& text, int hOffset = 0)
    {
        const int dataLength = (static_cast<int> (text.size()) + 2) & ~1;
        RawItems::TBytes bytes = RawItems::Record (LYRIC_OBJ, 44 + dataLength, slot * 2, slot);
        CBarItem& item = RawItems::Item (bytes);
        item.SetRecordByte (20, flags);
        item.SetRecordInt16 (LyricField::H_OFFSET, hOffset);
        item.SetRecordInt16 (30, dataLength);
        item.SetRecordInt16 (32, verse);
        std::copy (text.begin(), text.end(), bytes.begin() + 44);
        return bytes;
    }
}

// The lyric cursor's next place: the first syllable of the verse right of
// the slot, counting the notes passed; a centred syllable stands half its
// text left of the head's middle, others at the slot's x (plus their
// offset); one on a later system is reached across the systems before it.
TEST_F (TrkBarServicesTest, FindNextLyricPos)
{
    Build (1, 3, 2);
    CRecordingArtist artist;
    gArtist = &artist;
    for (const auto& [b, xPos] : { std::pair { 0, 0 }, std::pair { 1, 3200 }, std::pair { 2, 0 } })
    {
        m_score.GetBar (b)->m_xPos = xPos;
        m_score.GetBar (b)->m_width = 3200;
    }
    m_score.GetLine (0)->m_width = 8000;
    CStaff& staff = *m_score.GetLine (0)->GetStaff (0);
    staff.m_headWidth = 9;
    m_score.GetLine (1)->GetStaff (0)->m_headWidth = 9;
    Fill (TrkBar (0, 0), { Note (200, 100, 3, 0, { {} }), Syllable (100, 0, 0x02, "Ah"), Note (600, 300, 3, 0, { {} }),
                           Syllable (300, 1, 0, "oh"), Note (1000, 500, 3, 0, { {} }), Syllable (500, 0, 0, "la") });
    Fill (TrkBar (0, 1), { Note (0, 0, 3, 0, { {} }), Syllable (0, 0, 0x10, "Sing", 160) });
    Fill (TrkBar (0, 2), { Note (400, 200, 3, 0, { {} }), Syllable (200, 0, 0x20, "on") });
    const int shift = static_cast<int> (staff.Scale (160.0f, 0) / 16.0f);
    const int firstSystem = 125 * 8000 / 1600;

    // x: the page x of the lyric's slot in its measure plus extra.
    const struct { int bar; int slot; int verse; int foundBar; int lyricSlot; int extra; int count; } cases[] = {
        { 0, 0, 0, 0, 100, 0, 1 },                    // extender: at the slot's x
        { 0, 100, 0, 0, 500, 5 - 10, 2 },             // centred: head middle less half of "la"
        { 0, 100, 1, 0, 300, 5 - 10, 1 },
        { 0, 500, 0, 1, 0, shift, 1 },                // the next measure, with its offset
        { 1, 100, 0, 2, 200, firstSystem, 1 },        // the next system
    };
    const TItemSV filter { 0, 0 };
    for (const auto& c : cases)
    {
        int x = -1;
        int count = -1;
        CTrkBar* found = CTrkBarServices (TrkBar (0, c.bar)).FindNextLyricPos (filter, c.slot, c.verse, x, count);
        ASSERT_EQ (found, &TrkBar (0, c.foundBar)) << c.bar << "/" << c.slot;
        EXPECT_EQ (x, m_score.GetBar (c.foundBar)->PosToX (c.lyricSlot) + c.extra) << c.bar << "/" << c.slot;
        EXPECT_EQ (count, c.count) << c.bar << "/" << c.slot;
    }

    int x = 0;
    int count = 0;
    EXPECT_EQ (CTrkBarServices (TrkBar (0, 0)).FindNextLyricPos (filter, 0, 7, x, count), nullptr);
    EXPECT_EQ (count, 5);
    gArtist = nullptr;
}

namespace
{
    // The key switches sent, in order.
    std::vector<int> gSentSwitches;
}

// The techniques in force at a slot: the expressions and symbols of the
// filter at or left of it, in buffer order; other items, other voices and
// items right of the slot send nothing; without the entries nothing is sent.
TEST_F (TrkBarServicesTest, ApplyTechniques)
{
    Build (1, 1);
    gSentSwitches.clear();
    auto technique = [] (TItemType type, int slot, int keySwitch, int voice = 0) {
        RawItems::TBytes bytes = RawItems::Record (type, 80, slot * 2, slot, 0, voice);
        RawItems::Item (bytes).SetRecordByte (79, keySwitch);
        return bytes;
    };
    Fill (TrkBar (0, 0), { technique (EXPRESSION_OBJ, 0, 40), technique (TEXT_OBJ, 10, 41), technique (SYMBOL_OBJ, 20, 42),
                           technique (EXPRESSION_OBJ, 30, 43, 1), technique (EXPRESSION_OBJ, 400, 44),
                           technique (SYMBOL_OBJ, 500, 45) });
    CTrkBarServices services (TrkBar (0, 0));
    services.ApplyTechniques (400, { 0, 0 });
    EXPECT_TRUE (gSentSwitches.empty());

    gTechniqueLinks.getPlayback = [] (const CBarItem& item, TPlayback& out) {
        out.m_keySwitch[0] = static_cast<std::int8_t> (item.GetRecordByte (79));
        return true;
    };
    gTechniqueLinks.sendSwitches = [] (CTrack&, const TPlayback& record) { gSentSwitches.push_back (record.m_keySwitch[0]); };
    services.ApplyTechniques (400, { 0, 0 });
    EXPECT_EQ (gSentSwitches, (std::vector<int> { 40, 42, 44 }));
}
