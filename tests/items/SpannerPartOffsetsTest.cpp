// Spanners adjusted in a part score: a drop there moves nothing and hands
// the part's adjustments to the main score's item of the same track,
// measure, type, staff and voice; fitting a slur or turning a tie or a
// tuplet over in the part does the same; a tuplet that the part turned
// over is turned back.

#include "items/SpannerFixture.h"

#include "items/CBend.h"
#include "items/CGlissando.h"
#include "items/CSlur.h"
#include "items/CTie.h"
#include "items/CTuplet.h"
#include "model/items/CBarItemPlacement.h"
#include "model/items/CTrack.h"
#include "model/score/CScore.h"
#include "notation/CNote.h"
#include "support/ScoreFixture.h"

#include <cstring>

using TrkBarFixture::Note;

namespace
{
    // The fixture's score is a part of a main score of one track whose
    // first track-bar holds the twins.
    class SpannerPartOffsetsTest : public SpannerFixture::Test
    {
    protected:
        void SetUp() override
        {
            SpannerFixture::Test::SetUp();
            ScoreFixture::Build (m_main, 1, 4, 2, 2);
            m_score.GetTrack (0)->m_uniqueId = m_main.GetTrack (0)->m_uniqueId;
            m_score.m_pParent = &m_main;
            gChainScore = &m_score;
        }

        void TearDown() override
        {
            m_score.m_pParent = nullptr;
            SpannerFixture::Test::TearDown();
        }

        CBarItem& MainItem() { return *m_main.GetTrkBar (0, 0)->GetItems()->GetFirstRecord(); }

        CScore m_main;
    };

    // An eighth note at a position with its stem up or down.
    RawItems::TBytes TupletEighth (int clock, int slot, int sPos, bool up)
    {
        RawItems::TBytes bytes = Note (clock, slot, 4, 0, { { sPos, 60 + sPos } });
        reinterpret_cast<CRawNote&> (RawItems::Item (bytes)).SetStemUp (up);
        return bytes;
    }

    // The int16 values at a byte offset of a record.
    std::vector<std::int16_t> Shorts (const CBarItem& item, int offset, int count)
    {
        std::vector<std::int16_t> values (static_cast<size_t> (count));
        std::memcpy (values.data(), reinterpret_cast<const std::uint8_t*> (&item) + offset, values.size() * sizeof (std::int16_t));
        return values;
    }
}

// Each spanner kind: the part's child offsets reach the main score's twin,
// the part's record keeps every byte, and a twin of another voice is not
// found.
TEST_F (SpannerPartOffsetsTest, DropInAPartScoreHandsTheAdjustmentsToTheMainScore)
{
    struct TCase
    {
        TItemType type;
        int length;
        int childOffset;   // byte offset of the child offsets
        int count;
    };
    const TCase cases[] = {
        { SLUR_OBJ, CSlur::RECORD_LENGTH, 88, CSlur::NUM_CHILD_OFFSETS },
        { TIE_OBJ, CTie::RECORD_LENGTH, 42, CTie::NUM_CHILD_OFFSETS },
        { TUPLET_OBJ, CTuplet::RECORD_LENGTH, 54, CTuplet::NUM_CHILD_OFFSETS },
        { BEND_OBJ, CBend::RECORD_LENGTH, 82, CBend::NUM_CHILD_OFFSETS },
        { GLISSANDO_OBJ, CGlissando::RECORD_LENGTH, 92, CGlissando::NUM_CHILD_OFFSETS },
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE (static_cast<int> (c.type));
        RawItems::TBytes part = RawItems::Spanner (c.type, c.length, 0, 100, 0, 600, 2, 2, 64);
        for (int i = 0; i < c.count; ++i)
        {
            const auto value = static_cast<std::int16_t> (7 * (i + 1));
            std::memcpy (part.data() + c.childOffset + 2 * i, &value, 2);
        }
        RawItems::Fill (*m_main.GetTrkBar (0, 0)->GetItems(), { RawItems::Spanner (c.type, c.length, 0, 100, 0, 600, 2, 2, 64) });
        auto items = Fill (TrkBar (0, 0), { part });
        CBarItem& inPart = *items.front();
        LinkBar (0);
        const RawItems::TBytes before (reinterpret_cast<const std::uint8_t*> (&inPart),
                                       reinterpret_cast<const std::uint8_t*> (&inPart) + inPart.GetRecordSize());

        TDropState drop;
        drop.m_pending = true;
        inPart.Drop (drop);

        EXPECT_EQ (Shorts (MainItem(), c.childOffset, c.count), Shorts (inPart, c.childOffset, c.count));
        EXPECT_EQ (Shorts (MainItem(), c.childOffset, 1)[0], 7);
        const RawItems::TBytes after (reinterpret_cast<const std::uint8_t*> (&inPart),
                                      reinterpret_cast<const std::uint8_t*> (&inPart) + inPart.GetRecordSize());
        EXPECT_EQ (after, before);
        EXPECT_EQ (drop.m_pItem, nullptr);

        MainItem().SetVoice (2);
        std::memset (reinterpret_cast<std::uint8_t*> (&MainItem()) + c.childOffset, 0, static_cast<size_t> (2 * c.count));
        inPart.Drop (drop);
        EXPECT_EQ (Shorts (MainItem(), c.childOffset, 1)[0], 0);
    }
}

// Turning a tie over in the part turns its child height and the main
// score's tie takes it; in the main score the child height stays.
TEST_F (SpannerPartOffsetsTest, TieTurnedOverInThePart)
{
    RawItems::Fill (*m_main.GetTrkBar (0, 0)->GetItems(), { RawItems::Spanner (TIE_OBJ, CTie::RECORD_LENGTH, 0, 100, 0, 600, 2, 2, 64) });
    auto items = Fill (TrkBar (0, 0), { RawItems::Spanner (TIE_OBJ, CTie::RECORD_LENGTH, 0, 100, 0, 600, 2, 2, 64) });
    auto& tie = static_cast<CTie&> (*items.front());
    tie.m_childOffsets[CTie::CHILD_HEIGHT] = 30;
    LinkBar (0);
    tie.Flip (false);
    EXPECT_EQ (tie.m_height, -100);
    EXPECT_EQ (tie.m_childOffsets[CTie::CHILD_HEIGHT], -30);
    EXPECT_EQ (static_cast<CTie&> (MainItem()).m_childOffsets[CTie::CHILD_HEIGHT], -30);

    m_score.m_pParent = nullptr;
    tie.Flip (false);
    EXPECT_EQ (tie.m_childOffsets[CTie::CHILD_HEIGHT], -30);
}

// A slur fitted to its notes in the part hands its adjustments on too.
TEST_F (SpannerPartOffsetsTest, SlurFittedInThePart)
{
    RawItems::Fill (*m_main.GetTrkBar (0, 0)->GetItems(), { RawItems::Spanner (SLUR_OBJ, CSlur::RECORD_LENGTH, 0, 100, 0, 600, 0, 0, 0) });
    RawItems::TBytes start = TupletEighth (0, 100, 0, true);
    reinterpret_cast<CRawNote&> (RawItems::Item (start)).SetLink (CRawNote::SLUR_OUT, true);
    RawItems::TBytes end = TupletEighth (480, 600, 2, true);
    reinterpret_cast<CRawNote&> (RawItems::Item (end)).SetLink (CRawNote::SLUR_IN, true);
    auto items = Fill (TrkBar (0, 0), { start, RawItems::Spanner (SLUR_OBJ, CSlur::RECORD_LENGTH, 0, 100, 0, 600, 0, 0, 0), end });
    auto& slur = static_cast<CSlur&> (**std::find_if (items.begin(), items.end(), [] (CBarItem* i) { return i->IsSlur(); }));
    slur.m_childOffsets[CSlur::CHILD_FLIPPED] = 1;
    slur.m_childOffsets[0] = 12;
    LinkBar (0);
    slur.FitToNotes (true, false);
    const auto& twin = static_cast<const CSlur&> (MainItem());
    EXPECT_EQ (twin.m_childOffsets[0], 12);
    EXPECT_EQ (twin.m_childOffsets[CSlur::CHILD_FLIPPED], 1);
}

// A tuplet turned over in the part keeps its new height as the part's and
// the main score's tuplet takes it; once the child height and the height
// disagree, ResetPartFlip turns both back; with none they agree and
// nothing changes.
TEST_F (SpannerPartOffsetsTest, TupletTurnedOverInThePart)
{
    RawItems::Fill (*m_main.GetTrkBar (0, 0)->GetItems(), { RawItems::Tuplet (0, 100, 300, 3, 2) });
    auto items = Fill (TrkBar (0, 0), { TupletEighth (0, 100, 2, true), TupletEighth (160, 200, 3, true), TupletEighth (320, 300, 2, true),
                                        RawItems::Tuplet (0, 100, 300, 3, 2) });
    auto& tuplet = static_cast<CTuplet&> (**std::find_if (items.begin(), items.end(), [] (CBarItem* i) { return i->IsTuplet(); }));
    tuplet.m_height = 100;
    LinkBar (0);
    tuplet.Flip (false);
    ASSERT_FALSE (tuplet.IsDeleted());
    const int turned = tuplet.m_height;
    EXPECT_LT (turned, 0);
    EXPECT_EQ (tuplet.m_childOffsets[CTuplet::CHILD_HEIGHT], turned);
    EXPECT_EQ (static_cast<CTuplet&> (MainItem()).m_childOffsets[CTuplet::CHILD_HEIGHT], turned);

    // The main score's own side is above again while the part's stays below.
    m_score.m_pParent = nullptr;
    tuplet.Flip (false);
    ASSERT_GT (tuplet.m_height, 0);
    tuplet.ResetPartFlip();
    EXPECT_LT (tuplet.m_height, 0);
    EXPECT_EQ (tuplet.m_childOffsets[CTuplet::CHILD_HEIGHT], -turned);

    const auto height = tuplet.m_height;
    tuplet.CopyChildOffset (nullptr);
    tuplet.ResetPartFlip();
    EXPECT_EQ (tuplet.m_height, height);
    EXPECT_EQ (tuplet.m_childOffsets[CTuplet::CHILD_HEIGHT], 0);
}
