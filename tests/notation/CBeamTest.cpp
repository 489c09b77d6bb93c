// The beam record: its levels and dispatched fields, the "Beam" element,
// membership, dragging, feathering, deleting and the old Mac bit order.

#include "app/ProgramGlobals.h"
#include "model/items/FileVersion.h"
#include "model/items/CXmlAttr.h"
#include "model/items/CurrentChain.h"
#include "model/items/ItemFactory.h"
#include "notation/AutoBeam.h"
#include "notation/CRawNote.h"
#include "notation/BeamFixture.h"
#include "notation/NoteFixture.h"
#include "notation/TPlacement.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
    // Exercises beam records held in plain byte vectors, and in small scores from BeamFixture
    // where a beam needs real notes around it. Storage builds the bytes and Beam views them as a
    // CBeam; a test then sets fields, runs an operation and compares fields or raw bytes. Since
    // the view points into the vector, it must be taken again after anything that can move the
    // vector's memory. The code under test also reads and sets program globals, so each test
    // starts and ends with a reset of them.
    class CBeamTest : public ::testing::Test
    {
    protected:
        void SetUp() override { ResetProgramGlobals(); }
        void TearDown() override { ResetProgramGlobals(); }

        // Zeroed storage for a beam of some levels, revived as a beam.
        static std::vector<std::uint8_t> Storage (int levels)
        {
            // The levels follow the fixed part directly: three of them take 34 + 3 * 16 = 82
            // bytes. The zero fill gives the bytes that no test sets a known value, which the byte
            // comparison in ElementRoundTrips relies on.
            std::vector<std::uint8_t> bytes (static_cast<std::size_t> (CBeam::FIXED_SIZE + CBeam::LEVEL_SIZE * levels), 0);
            auto& beam = Beam (bytes);
            beam.m_type = BEAM_OBJ;
            // Length and level count have to agree, because the beam limits its count to the whole
            // levels that fit in the length.
            beam.m_length = static_cast<std::int16_t> (bytes.size());
            beam.m_numLevels = static_cast<std::uint8_t> (levels);
            // Levels are numbered from 1 but indexed from 0, so the entry at index 2 carries level
            // 3.
            for (int i = 0; i < levels; ++i)
                beam.GetLevels()[i].SetLevel (i + 1);
            return bytes;
        }

        // Nothing is copied: writes through the reference change the vector's bytes, and the
        // reference dies when the vector reallocates.
        static CBeam& Beam (std::vector<std::uint8_t>& bytes) { return *reinterpret_cast<CBeam*> (bytes.data()); }
    };
}

// Reads and writes go through the CBarItem base as well as the beam, to show that both reach the
// same storage: the item's slot, end and vertical offsets live in level 0.
TEST_F (CBeamTest, DispatchedFieldsFollowLevelZero)
{
    auto bytes = Storage (3);
    CBeam& beam = Beam (bytes);
    CBarItem& item = beam;
    EXPECT_EQ (item.GetSize(), 34 + 3 * 16);
    // 2000 lies past the last slot of a bar and is cut to 1023. The start slot is held twice, in
    // m_slot and in level 0, and setting it must keep the two equal.
    item.SetSlot (2000);
    EXPECT_EQ (beam.m_firstLevel.m_startSlot, 1023);
    EXPECT_EQ (item.GetSlot(), 1023);
    EXPECT_EQ (beam.m_slot, 1023);
    item.SetEnd (2, 300);
    EXPECT_EQ (item.GetBarSpan(), 2);
    EXPECT_EQ (item.GetEndSlot(), 300);
    item.SetStartStaff (1);
    item.SetEndStaff (2);
    EXPECT_EQ (item.GetStartStaff(), 1);
    EXPECT_EQ (item.GetEndStaff(), 2);
    EXPECT_TRUE (item.IsOnLowerStaff());
    // Both staves share one byte, the start staff in the low bits and the end staff from bit 3 up:
    // 1 | (2 << 3) = 17.
    EXPECT_EQ (beam.m_staves, 1 | (2 << 3));
    beam.m_firstLevel.m_startVOffset = -12;
    beam.m_firstLevel.m_endVOffset = 30;
    EXPECT_EQ (item.GetVOffset(), -12);
    EXPECT_EQ (item.GetEndVOffset(), 30);
    EXPECT_EQ (item.GetNumParts(), 3);
    EXPECT_TRUE (item.HasEndPoint());
    EXPECT_FALSE (item.IsMovable());
    beam.SetOption (CBeam::GRACE, true);
    EXPECT_TRUE (item.IsGrace());

    // A stored count past the record's length is never walked past it.
    beam.m_numLevels = 200;
    // The limit comes from the record's length: (82 - 34) / 16 = 3 levels, whatever the stored
    // count says. Index 3 would be the fourth level, so GetLevel answers null.
    EXPECT_EQ (beam.GetLevelCount(), 3);
    EXPECT_EQ (beam.GetLevel (3), nullptr);
}

// Sets a spread of non-zero fields, writes them, checks which attributes appear, then reads the
// element into fresh zeroed storage and compares the two records byte for byte.
TEST_F (CBeamTest, ElementRoundTrips)
{
    auto bytes = Storage (3);
    CBeam& beam = Beam (bytes);
    beam.m_clock = 480;
    beam.SetVoice (2);
    beam.SetOption (CBeam::BEAT_BOUND | CBeam::NO_STEMS | CBeam::LEFT_FEATHERED, true);
    beam.SetStartStaff (1);
    beam.SetStaffFlag (CBeam::HIDE_TUPLET | CBeam::CONNECTED_TREMOLOS, true);
    beam.m_firstSecondary = 1;
    beam.m_startSPos = -7;
    beam.m_endSPos = 5;
    beam.m_tremoloNotes = 2;
    beam.m_options2 = CBeam::FIXED_GRACE;
    beam.SetSlot (100);
    TBeamLevel* levels = beam.GetLevels();
    levels[0].Set (TBeamLevel::LEFT_UP | TBeamLevel::RIGHT_UP, true);
    levels[0].m_tuplet = 3;
    levels[0].m_endBar = 1;
    levels[0].m_endSlot = 200;
    levels[0].m_startVOffset = -56;
    levels[1].Set (TBeamLevel::FRACTIONAL | TBeamLevel::FRACTIONAL_LEFT, true);
    levels[1].m_startSlot = 150;
    levels[1].m_endSlot = 150;
    levels[2].Set (TBeamLevel::FLIP_SIDE, true);
    levels[2].m_startBar = 1;
    levels[2].m_endBar = 1;
    levels[2].m_startHOffset = 100;
    levels[2].m_endHOffset = -100;
    levels[2].m_endVOffset = 12;

    juce::XmlElement element ("Beam");
    beam.WriteXml (element);
    EXPECT_EQ (element.getIntAttribute ("status"), 16);
    EXPECT_EQ (element.getIntAttribute ("beatBound"), 1);
    // A clear option and a zero end staff are left out of the element. That loses nothing here,
    // since the record read into starts at zero.
    EXPECT_FALSE (element.hasAttribute ("isGrace"));
    EXPECT_FALSE (element.hasAttribute ("endStaff"));
    EXPECT_EQ (element.getIntAttribute ("connectedToTremolos"), 1);
    const auto* parts = element.getChildByName ("Parts");
    ASSERT_NE (parts, nullptr);
    ASSERT_EQ (parts->getNumChildElements(), 3);
    EXPECT_TRUE (parts->getChildElement (0)->hasAttribute ("leftUp"));
    EXPECT_FALSE (parts->getChildElement (0)->hasAttribute ("fractional"));
    EXPECT_EQ (parts->getChildElement (1)->getIntAttribute ("fractionalLeft"), 1);
    EXPECT_FALSE (parts->getChildElement (2)->hasAttribute ("startVOffset"));

    auto read = Storage (1);
    // The element itself tells how much room its levels need. The storage must grow, and m_length
    // be raised to match, before ReadXml, which fills no more levels than the length allows.
    read.resize (static_cast<std::size_t> (CBeam::GetXmlRecordLength (element)));
    Beam (read).m_length = static_cast<std::int16_t> (read.size());
    Beam (read).ReadXml (element);
    ASSERT_EQ (read.size(), bytes.size());
    // This covers the level numbers too: Storage numbered just the first level here, and the two
    // levels added by the resize started as zeros, so reading has to number them.
    EXPECT_EQ (std::memcmp (read.data(), bytes.data(), bytes.size()), 0);
    EXPECT_EQ (Beam (read).GetLevels()[2].m_endVOffset, 12);

    // Tremolo count 0: neither it nor the connection is written.
    beam.m_tremoloNotes = 0;
    // The connected flag is still set in the beam at this point; it is the zero count that keeps
    // it out of the element.
    juce::XmlElement plain ("Beam");
    beam.WriteXml (plain);
    EXPECT_FALSE (plain.hasAttribute ("tremoloNotes"));
    EXPECT_FALSE (plain.hasAttribute ("connectedToTremolos"));
}

// Covers elements that lack an attribute or the levels, and records too small for what the element
// holds. A refused read leaves the record's length as it was and marks the beam deleted if no
// level could be read.
TEST_F (CBeamTest, ReadingKeepsWhatIsMissingAndRefusesWhatDoesNotFit)
{
    auto bytes = Storage (2);
    juce::XmlElement element ("Beam");
    Beam (bytes).WriteXml (element);
    element.removeAttribute ("startSPos");

    // A missing startSPos keeps the record's value.
    auto read = Storage (2);
    Beam (read).m_startSPos = -9;
    Beam (read).ReadXml (element);
    EXPECT_EQ (Beam (read).m_startSPos, -9);
    EXPECT_FALSE (Beam (read).IsDeleted());
    EXPECT_EQ (Beam (read).m_numLevels, 2);

    // Room for one level only: the second is dropped, nothing written past it.
    auto small = Storage (1);
    // A guard byte behind the record. m_length excludes it, so a read that overran the record by
    // writing the second level would change it.
    small.push_back (0xAB);
    Beam (small).m_length = CBeam::NATURAL_SIZE;
    Beam (small).ReadXml (element);
    EXPECT_EQ (Beam (small).m_numLevels, 1);
    EXPECT_EQ (Beam (small).m_length, CBeam::NATURAL_SIZE);
    EXPECT_EQ (small.back(), 0xAB);

    // No "Parts", or an empty one: the beam is deleted.
    for (const bool empty : { false, true })
    {
        juce::XmlElement bare ("Beam");
        Beam (bytes).WriteXml (bare);
        // Removing the children drops "Parts" altogether; the second pass then puts back an empty
        // one, so both forms of a beam without levels are tried.
        bare.deleteAllChildElements();
        if (empty)
            bare.createNewChildElement ("Parts");
        auto target = Storage (1);
        Beam (target).ReadXml (bare);
        EXPECT_TRUE (Beam (target).IsDeleted()) << empty;
        EXPECT_EQ (Beam (target).m_length, CBeam::NATURAL_SIZE);
    }

    // Storage shorter than one level: only the header is read.
    auto tiny = Storage (1);
    // 40 bytes leave 6 after the fixed part, less than the 16 a level needs. The vector itself is
    // longer, so the limit being tested is the stated length and not the real allocation.
    Beam (tiny).m_length = 40;
    Beam (tiny).ReadXml (element);
    EXPECT_TRUE (Beam (tiny).IsDeleted());
    EXPECT_EQ (Beam (tiny).m_length, 40);
}

// Starts from a note that fits the beam in voice, slot and clock, then changes one condition at a
// time, so that each refusal has a single cause.
TEST_F (CBeamTest, MembershipByStaffVoiceSlotsAndGraceState)
{
    auto bytes = Storage (1);
    CBeam& beam = Beam (bytes);
    beam.SetSlot (100);
    beam.m_clock = 240;
    // The beam now runs from slot 100 of its own bar to slot 300 of the next one.
    beam.SetEnd (1, 300);

    auto note = RawItems::Note (240, 150, 4);
    auto& head = reinterpret_cast<CRawHead&> (RawItems::Item (note));
    EXPECT_FALSE (beam.IsMember (head, 0));   // no beam bit
    head.SetRhythmFlag (CRawHead::HAS_BEAM, true);
    struct TCase
    {
        int slot, bar;
        bool member;
    };
    // The bar number counts from the beam's own bar. The start slot limits just the first bar and
    // the end slot just the last, so slot 1000 belongs in bar 0, while in bar 1 slot 300 is still
    // in and 301 is out. Bar 2 lies past the end whatever the slot.
    for (const TCase& c : { TCase { 150, 0, true }, TCase { 99, 0, false }, TCase { 1000, 0, true },
                             TCase { 300, 1, true }, TCase { 301, 1, false }, TCase { 0, 2, false } })
    {
        head.m_slot = static_cast<std::int16_t> (c.slot);
        EXPECT_EQ (beam.IsMember (head, c.bar), c.member) << c.slot << " bar " << c.bar;
    }
    head.m_slot = 150;
    head.SetVoice (1);
    EXPECT_FALSE (beam.IsMember (head, 0));
    head.SetVoice (0);

    // A normal beam ignores grace notes; a grace beam ignores main notes,
    // and takes grace notes by clock.
    head.SetRhythmFlag (CRawHead::GRACE, true);
    EXPECT_FALSE (beam.IsMember (head, 0));
    beam.SetOption (CBeam::GRACE, true);
    // The beam is brought back into one bar; the note at slot 150 lies between its ends.
    beam.SetEnd (0, 300);
    EXPECT_TRUE (beam.IsMember (head, 0));
    head.m_clock = 480;
    EXPECT_FALSE (beam.IsMember (head, 0));
    // The clock is put back first, so the last refusal can come from nothing but the cleared grace
    // flag.
    head.m_clock = 240;
    head.SetRhythmFlag (CRawHead::GRACE, false);
    EXPECT_FALSE (beam.IsMember (head, 0));
}

// DragStep takes the part held (0 the start, 100 the end, 1 the whole beam), the vertical and
// horizontal movement, the Alt and Ctrl states, and whether this is the first step of the drag.
TEST_F (CBeamTest, DraggingEndsFeathersOncePerDrag)
{
    // Alt on a one-level beam moves the end by the key step; on a two-level
    // beam it toggles the feather once, however far the pointer goes.
    auto one = Storage (1);
    Beam (one).DragStep (0, 5, 0, true, false, true);
    EXPECT_FALSE (Beam (one).Has (CBeam::LEFT_FEATHERED));
    // The result is the fixed key step of 12, not the 5 units the pointer moved.
    EXPECT_EQ (Beam (one).GetVOffset(), 12);

    auto two = Storage (2);
    // Different end offsets on the two levels, so that the zeros checked below show feathering
    // clearing the offsets at the feathered end on both.
    Beam (two).GetLevels()[1].m_endVOffset = 40;
    Beam (two).GetLevels()[0].m_endVOffset = 10;
    Beam (two).DragStep (100, 5, 0, true, false, true);
    Beam (two).DragStep (100, 5, 0, true, false, false);
    Beam (two).DragStep (100, 5, 0, true, false, false);
    EXPECT_TRUE (Beam (two).Has (CBeam::RIGHT_FEATHERED));
    EXPECT_EQ (Beam (two).GetLevels()[0].m_endVOffset, 0);
    EXPECT_EQ (Beam (two).GetLevels()[1].m_endVOffset, 0);

    // Plain and whole-beam drags move the offsets.
    Beam (two).DragStep (0, -7, 0, false, false, true);
    Beam (two).DragStep (1, 3, 0, false, false, false);
    EXPECT_EQ (Beam (two).GetVOffset(), -4);
    EXPECT_EQ (Beam (two).GetEndVOffset(), 3);

    // Tremolo strokes keep to their side of the notes.
    auto tremolo = Storage (3);
    CBeam& t = Beam (tremolo);
    t.SetOption (CBeam::TREMOLO, true);
    t.SetStaffFlag (CBeam::CONNECTED_TREMOLOS, true);
    // With Alt the drag acts on the levels from this index on, so level 0 stays put while levels 1
    // and 2 move.
    t.m_firstSecondary = 1;
    t.GetLevels()[1].m_startHOffset = 100;
    t.GetLevels()[2].m_startHOffset = 100;
    // Start offsets may not go below 0 nor end offsets above it. The dragged start gives 100 - 150
    // = -50 and the opposite end 0 + 150 = 150, so both are cut to 0. The vertical 4 is applied
    // unchanged.
    t.DragStep (0, 4, -150, true, false, true);
    EXPECT_EQ (t.GetLevels()[0].m_startHOffset, 0);   // before firstSecondary: untouched
    EXPECT_EQ (t.GetLevels()[1].m_startHOffset, 0);   // clamped at 0
    EXPECT_EQ (t.GetLevels()[1].m_endHOffset, 0);     // +150 the other way, clamped at 0
    EXPECT_EQ (t.GetLevels()[2].m_startVOffset, 4);
    t.DragStep (100, 0, -30, false, true, false);     // Ctrl: from level 0
    EXPECT_EQ (t.GetLevels()[0].m_endHOffset, -30);
}

// Deletes a beam that crosses a barline and checks that its notes in both bars lose their beam
// flag, tremolo state and mute.
TEST_F (CBeamTest, DeletingUnbeamsTheMembers)
{
    BeamFixture::CBeamScore score (2);
    score.FillBar (0, "h q e e");
    score.FillBar (1, "e e q h");
    ASSERT_TRUE (score.BeamSelection (0, 1, 4));
    CBeam* beam = score.FirstBeam (0);
    ASSERT_NE (beam, nullptr);
    // Make it a tremolo beam with muted members.
    beam->SetOption (CBeam::TREMOLO, true);
    for (int bar = 0; bar < 2; ++bar)
        for (CBarItem* item : score.TrkBar (bar).GetItems()->GetLiveRecords())
            if (beam->IsMember (*item, bar))
            {
                // Both states are set by hand so that Delete has something to undo; the checks
                // below would otherwise pass without it doing anything.
                item->m_flags |= BAR_ITEM_MUTE;
                static_cast<CRawHead*> (item)->SetTremoloBeam (true);
            }

    // The chain is linked for the beam's own bar before Delete runs. Delete has to reach members
    // in the next bar too, yet must finish with the first bar as the current one, as the last
    // check shows.
    score.TrkBar (0).LinkChain();
    beam->Delete();
    EXPECT_TRUE (beam->IsDeleted());
    int members = 0;
    for (int bar = 0; bar < 2; ++bar)
        for (CBarItem* item : score.TrkBar (bar).GetItems()->GetLiveRecords())
        {
            if (! item->IsNote())
                continue;
            const auto& head = *static_cast<CRawHead*> (item);
            EXPECT_FALSE (head.HasFlag (CRawHead::HAS_BEAM));
            EXPECT_FALSE (head.HasTremoloBeam());
            EXPECT_FALSE (item->IsMuted());
            // Value index 4 is that of the eighths. Two in each bar make 4, so deleting the beam
            // has neither removed the notes nor changed their value.
            members += head.GetValueIndex() == 4 ? 1 : 0;
        }
    EXPECT_EQ (members, 4);
    EXPECT_EQ (gCurTrkBar, &score.TrkBar (0));
}

// While a task rebuilds the voice's rhythm (gBatchRelayout) a deleted beam
// leaves its notes' stems for the task's beaming; otherwise each note takes
// its voice's stem direction again.
TEST_F (CBeamTest, DeletingDuringABatchRelayoutLeavesTheStems)
{
    for (const bool batch : { false, true })
    {
        BeamFixture::CBeamScore score (1);
        score.FillBar (0, "e e e e h");
        ASSERT_TRUE (score.BeamSelection (0, 0, 4));
        CBeam* beam = score.FirstBeam (0);
        ASSERT_NE (beam, nullptr);
        std::vector<bool> turned;
        for (CBarItem* item : score.TrkBar (0).GetItems()->GetLiveRecords())
            if (item->IsNote() && beam->IsMember (*item, 0))
            {
                auto& note = *static_cast<CRawNote*> (item);
                // Each stem is turned against the direction beaming gave it, and the new direction
                // recorded, so that a stem left alone can be told from one set again.
                note.SetStemUp (! note.StemIsUp());
                turned.push_back (note.StemIsUp());
            }
        ASSERT_EQ (turned.size(), 4u);

        score.TrkBar (0).LinkChain();
        gBatchRelayout = batch;
        beam->Delete();
        // Cleared straight after the call, so the setting cannot reach the next pass or the
        // checks.
        gBatchRelayout = false;
        int kept = 0;
        std::size_t k = 0;
        // The beam is gone, so IsMember can't pick out its notes any more. The eighths are found
        // by value index instead, and k moves on with each one to keep in step with the order in
        // which turned was filled.
        for (CBarItem* item : score.TrkBar (0).GetItems()->GetLiveRecords())
            if (item->IsNote() && k < turned.size() && static_cast<CRawHead*> (item)->GetValueIndex() == 4)
                kept += static_cast<CRawNote*> (item)->StemIsUp() == turned[k++] ? 1 : 0;
        if (batch)
            EXPECT_EQ (kept, 4) << "the stems stay for the task's beaming";
        else
            EXPECT_LT (kept, 4) << "the notes take their voice's stems again";
    }
}

// The old order is the new one mirrored within the byte: bit 0 becomes bit 7 and the reverse, so
// 0x01 turns into 0x80 and 0x80 into 0x01. The second half turns zeroed bytes into a beam by type
// code.
TEST_F (CBeamTest, OldMacBitOrderAndRevival)
{
    auto bytes = Storage (1);
    CBeam& beam = Beam (bytes);
    beam.m_options = 0x01;   // beat-bound in the new order
    beam.m_staves = 0x80;
    const std::uint8_t before[2] = { beam.m_options, beam.m_staves };
    beam.SwapMacFields (0, static_cast<int> (bytes.size()));
    EXPECT_EQ (beam.m_options, 0x80);
    EXPECT_EQ (beam.m_staves, 0x01);
    EXPECT_NE (before[0], beam.m_options);

    // A revived record of code 16 answers as a beam.
    std::vector<std::uint8_t> raw (CBeam::NATURAL_SIZE, 0);
    auto* item = reinterpret_cast<CScoreItem*> (raw.data());
    item->m_length = CBeam::NATURAL_SIZE;
    // The raw record has just its length when it is revived; the level count is filled in
    // afterwards. Its size must then agree with the length listed for the type.
    ReviveItem (BEAM_OBJ, item);
    reinterpret_cast<CBeam*> (raw.data())->m_numLevels = 1;
    EXPECT_EQ (item->GetSize(), CBeam::NATURAL_SIZE);
    EXPECT_EQ (GetItemTypeInfo (BEAM_OBJ).length, CBeam::NATURAL_SIZE);
}

// Older files: level flag bytes held the five flags from bit 7 down and the
// level in bits 0-2, slots and offsets were big-endian and offsets in old
// units; files before 4.0 kept the eight bytes from the tremolo count
// byte-swapped, knew no broken beams and counted tremolo notes by levels.
TEST_F (CBeamTest, OlderFilesConvertTheirLevels)
{
    // Exchanges the two low bytes, so the test can store big-endian values: 256 (0x0100) is stored
    // as 0x0001 and has to come back as 256.
    auto swap = [] (int v) { return static_cast<std::int16_t> (((v & 0xFF) << 8) | ((v >> 8) & 0xFF)); };
    // Two levels in the old layout: leftUp and level 2, slot 256, offset 12.
    auto oldBeam = [&]
    {
        auto bytes = Storage (2);
        CBeam& beam = Beam (bytes);
        beam.m_options = CBeam::TREMOLO | CBeam::BROKEN;
        beam.m_slot = 77;
        // Two neighbouring bytes in the swapped stretch of the header, with different values so
        // that an exchange shows.
        bytes[28] = 0xAA;
        bytes[29] = 0xBB;
        for (int n = 0; n < 2; ++n)
        {
            TBeamLevel& level = beam.GetLevels()[n];
            // 0x22 is 0010 0010 in binary: bits 0-2 give level 2, and bit 5, the third flag from
            // the top, is leftUp.
            level.m_flags = 0x22;
            level.m_startSlot = swap (256);
            level.m_endSlot = swap (1000);
            level.m_startVOffset = swap (12);
            level.m_endHOffset = swap (-24);
        }
        return bytes;
    };
    struct TCase
    {
        const char* name;
        int version;
        bool pc;
        bool levelsConverted, headerSwapped, slotCleared;
    };
    // The version and the PC flag act together: version 2 converts its levels and clears its slot
    // just for the PC format, while the header swap depends on the version alone.
    const TCase cases[] = {
        { "version 3.0", 0x0300, false, true, true, false },
        { "version 4.0", 0x0400, false, true, false, false },
        { "version 2 of the PC format", 0x0200, true, true, true, true },
        { "version 2, not the PC format", 0x0200, false, false, true, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto bytes = oldBeam();
        CBeam& beam = Beam (bytes);
        // ConvertOldVersion gets the version as an argument but takes the format from this global,
        // so it has to be set before the call.
        gReadingPcFile = c.pc;
        beam.ConvertOldVersion (c.version, 0);
        const TBeamLevel& level = beam.GetLevels()[1];
        if (c.levelsConverted)
        {
            EXPECT_EQ (level.GetLevel(), 2);
            EXPECT_TRUE (level.Has (TBeamLevel::LEFT_UP));
            EXPECT_FALSE (level.Has (TBeamLevel::FRACTIONAL));
            EXPECT_EQ (level.m_startSlot, 256);
            EXPECT_EQ (level.m_endSlot, 1000);
            // Old units grow by 25 / 6: 12 becomes 50 and -24 becomes -100. The bytes must be put
            // in order before scaling, or the factor would apply to a wrong number.
            EXPECT_EQ (level.m_startVOffset, 50);
            EXPECT_EQ (level.m_endHOffset, -100);
        }
        else
            EXPECT_EQ (level.m_flags, 0x22);
        EXPECT_EQ (bytes[28], c.headerSwapped ? 0xBB : 0xAA);
        EXPECT_EQ (beam.Has (CBeam::BROKEN), ! c.headerSwapped);
        if (c.headerSwapped)
        {
            // The note count is taken from the level count, here 2, and not from the bytes stored
            // in the old header.
            EXPECT_EQ (beam.m_tremoloNotes, 2);
        }
        EXPECT_EQ (beam.m_slot, c.slotCleared ? 0 : 77);
        EXPECT_EQ (beam.m_length, CBeam::FIXED_SIZE + 2 * CBeam::LEVEL_SIZE);
    }
    gReadingPcFile = false;

    // A count promising more levels than the record holds is cut to them;
    // a record without a whole level is deleted.
    auto bytes = Storage (2);
    Beam (bytes).m_numLevels = 9;
    Beam (bytes).ConvertOldVersion (0x0400, 0);
    EXPECT_EQ (Beam (bytes).m_numLevels, 2);
    EXPECT_EQ (Beam (bytes).m_length, CBeam::FIXED_SIZE + 2 * CBeam::LEVEL_SIZE);
    EXPECT_FALSE (Beam (bytes).IsDeleted());
    auto shortBytes = Storage (1);
    // 8 bytes after the fixed part are half a level, so no whole one fits. The beam is marked
    // deleted and its length stays as it was.
    Beam (shortBytes).m_length = CBeam::FIXED_SIZE + 8;
    Beam (shortBytes).ConvertOldVersion (0x0400, 0);
    EXPECT_TRUE (Beam (shortBytes).IsDeleted());
    EXPECT_EQ (Beam (shortBytes).m_length, CBeam::FIXED_SIZE + 8);
}

// The storage has room for three levels from the start: placement makes a beam of one level, and
// the nudge checks later grow it again in place.
TEST_F (CBeamTest, PlacedAndNudged)
{
    auto bytes = Storage (3);
    CBeam& beam = Beam (bytes);
    // The fields are filled with set bits first, to show that InitFromPlacement overwrites them
    // and does not merely add its own options.
    beam.m_options = 0xFF;
    beam.m_staves = 0xFF;
    beam.m_firstSecondary = 2;
    TPlacement placement;
    placement.voice = 3;
    placement.clock = 960;
    placement.slot = 512;
    placement.staff = 1;
    placement.grace = true;
    beam.InitFromPlacement (placement);
    EXPECT_EQ (beam.GetVoice(), 3);
    EXPECT_EQ (beam.m_clock, 960);
    EXPECT_EQ (beam.GetStaff(), 1);
    EXPECT_EQ (beam.m_options, CBeam::BEAT_BOUND | CBeam::GRACE);
    // The placement's staff is kept as the item's own staff; the start and end staves in this byte
    // are reset to 0.
    EXPECT_EQ (beam.m_staves, 0);
    EXPECT_EQ (beam.m_firstSecondary, 0);
    EXPECT_EQ (beam.m_numLevels, 1);
    EXPECT_EQ (beam.m_firstLevel.GetLevel(), 1);
    EXPECT_EQ (beam.GetSlot(), 512);

    // Strokes of a tremolo beam move in from both ends, kept within the bar.
    beam.SetOption (CBeam::TREMOLO, true);
    beam.m_numLevels = 3;
    // The length must cover all three levels again, or the raised count would be cut back to what
    // fits.
    beam.m_length = static_cast<std::int16_t> (bytes.size());
    beam.SetSlot (100);
    beam.GetLevels()[1].m_startSlot = 100;
    beam.GetLevels()[1].m_endSlot = 1020;
    beam.GetLevels()[2].m_startSlot = 0;
    beam.GetLevels()[2].m_endSlot = 1023;
    // The end slot moves opposite to the start. For level 1 that gives 100 - 10 = 90 and 1020 + 10
    // = 1030, cut to 1023; for level 2 the start would fall to -10 and stays at 0. Level 0 keeps
    // its start slot, and with it the beam's own slot.
    beam.Nudge (-10, 0);
    EXPECT_EQ (beam.GetLevels()[1].m_startSlot, 90);
    EXPECT_EQ (beam.GetLevels()[1].m_endSlot, 1023);
    EXPECT_EQ (beam.GetLevels()[2].m_startSlot, 0);
    EXPECT_EQ (beam.m_firstLevel.m_startSlot, 100);
    EXPECT_EQ (beam.m_slot, 100);

    // A vertical step moves both ends by the same drawn amount.
    CStaff staff;
    NoteFixture::SetUpStaff (staff);
    beam.m_firstLevel.m_endVOffset = 40;
    beam.Nudge (0, 1);
    // The step's size is read back rather than fixed, since just its effect matters: it must be
    // large enough to change the drawn position, and the end, which began at 40, must have moved
    // by the same amount.
    const int step = beam.m_firstLevel.m_startVOffset;
    EXPECT_GT (step, 0);
    EXPECT_NE (staff.OffsetToY (step, 0), staff.OffsetToY (0, 0));
    EXPECT_EQ (beam.m_firstLevel.m_endVOffset, 40 + step);
}
