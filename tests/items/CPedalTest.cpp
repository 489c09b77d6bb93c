#include "items/SpannerFixture.h"

#include "items/CPedal.h"
#include "model/items/TDragInfo.h"
#include "model/items/TPlaybackRequest.h"
#include "model/score/CBar.h"
#include "support/CRecordingArtist.h"
#include "support/XmlText.h"

namespace
{
    // A new pedal of a kind at a slot, in a record with room for a point.
    RawItems::TBytes NewPedal (int kind, int slot = 100)
    {
        RawItems::TBytes bytes (CBend::RECORD_LENGTH + 3 * CBend::POINT_LENGTH, 0);
        auto& pedal = reinterpret_cast<CPedal&> (bytes[0]);
        pedal.InitFromPlacement (0, 0, slot, 0, kind);
        bytes.resize (static_cast<std::size_t> (pedal.m_length));
        return bytes;
    }

    CPedal& AsPedal (RawItems::TBytes& bytes) { return reinterpret_cast<CPedal&> (bytes[0]); }

    class PedalTest : public SpannerFixture::Test
    {
    };
}

// A new notched pedal: one change point 128 on, its end 256 on, both
// vertical offsets 0, controller 64 at 127; the other kinds have no point
// and their end 300 above.
TEST (PedalKinds, NewPedals)
{
    for (const int kind : { 0, 1, 2 })
    {
        auto bytes = NewPedal (kind);
        const CPedal& pedal = AsPedal (bytes);
        EXPECT_EQ (pedal.m_type, PEDAL_OBJ);
        EXPECT_EQ (pedal.GetKind(), kind);
        EXPECT_EQ (pedal.m_endSlot, 356);
        EXPECT_EQ (pedal.m_startVOffset, 0);
        EXPECT_EQ (pedal.m_endVOffset, kind == 1 ? 0 : -300);
        EXPECT_TRUE (pedal.IsAbove());
        EXPECT_EQ (pedal.GetPlayController (0), 64);
        EXPECT_EQ (pedal.GetPlayControllerValue (0), 127);
        ASSERT_EQ (pedal.PointCount(), kind == 1 ? 1 : 0);
        EXPECT_EQ (pedal.GetSize(), pedal.m_length);
        if (kind == 1)
        {
            EXPECT_EQ (pedal.GetPoint (0).m_slot, 128);
        }
    }

    auto bytes = NewPedal (0);
    CPedal& pedal = AsPedal (bytes);
    pedal.SetPlayValue (0, 67);
    pedal.SetPlayValue2 (0, 300);
    EXPECT_EQ (pedal.GetPlayController (0), 67);
    EXPECT_EQ (pedal.GetPlayControllerValue (0), 127);
    pedal.Flip (false);
    EXPECT_FALSE (pedal.IsAbove());
}

// Sorting orders the points and moves a short end 300 on, into the next
// bar past 1023; deleting point 0 or n + 1 deletes the pedal.
TEST (PedalKinds, SortAndDeletePoints)
{
    RawItems::TBytes bytes (CBend::RECORD_LENGTH + 3 * CBend::POINT_LENGTH, 0);
    CPedal& pedal = AsPedal (bytes);
    pedal.InitFromPlacement (0, 0, 900, 0, 1);
    pedal.AddLength (2 * CBend::POINT_LENGTH);
    pedal.m_numPoints = 3;
    pedal.GetPoint (0).m_slot = 200;
    pedal.GetPoint (1).m_slot = 50;
    pedal.GetPoint (2).m_slot = 120;
    pedal.m_endSlot = 1000;
    pedal.SortPoints();
    EXPECT_EQ (pedal.GetPoint (0).m_slot, 50);
    EXPECT_EQ (pedal.GetPoint (1).m_slot, 120);
    EXPECT_EQ (pedal.GetPoint (2).m_slot, 200);
    EXPECT_EQ (pedal.m_endBar, 1);
    EXPECT_EQ (pedal.m_endSlot, 176);

    pedal.DeletePoint (2);
    ASSERT_EQ (pedal.PointCount(), 2);
    EXPECT_EQ (pedal.GetPoint (1).m_slot, 200);
    EXPECT_EQ (pedal.m_length, CBend::RECORD_LENGTH + 2 * CBend::POINT_LENGTH);
    for (const int i : { 0, 3 })
    {
        auto copy = bytes;
        AsPedal (copy).DeletePoint (i);
        EXPECT_TRUE (AsPedal (copy).IsDeleted()) << i;
    }
}

// Drawing by kind: a bracket's two hooks and line; notches; the sign; a
// "Una Corda" pedal only its two texts.
TEST_F (PedalTest, DrawsTheKinds)
{
    struct TCase
    {
        int kind;
        int subType;
        std::size_t lines;
        std::size_t glyphs;
        std::vector<juce::String> texts;
    };
    const TCase cases[] = {
        { 0, 0, 3, 0, {} },
        { 1, 0, 5, 0, {} },
        { 2, 0, 1, 1, {} },
        { 2, 2, 0, 0, { "Una Corda", "Tre Corde" } },
    };
    for (const auto& c : cases)
    {
        auto bytes = NewPedal (c.kind);
        AsPedal (bytes).m_subType = static_cast<std::uint8_t> (c.subType);
        auto items = Fill (TrkBar (0, 0), { bytes });
        LinkBar (0);
        m_artist.Clear();
        items[0]->DrawBody (false);
        EXPECT_EQ (m_artist.Named ("DrawThickLine").size(), c.lines) << c.kind << m_artist.Dump();
        EXPECT_EQ (m_artist.Named ("DrawGlyph").size(), c.glyphs) << c.kind;
        const auto texts = TopNamed ("TextLeft");
        ASSERT_EQ (texts.size(), c.texts.size()) << c.kind;
        for (std::size_t i = 0; i < texts.size(); ++i)
            EXPECT_EQ (texts[i].m_text, c.texts[i]);
        EXPECT_EQ (m_artist.Named ("DrawVBar").size(), c.kind == 0 || c.subType == 2 ? 0u : 1u) << c.kind;
    }
}

// The start handle sideways moves only the start; the next step moves the
// whole pedal, its points kept 200 on.
TEST_F (PedalTest, DragsTheStartThenTheWhole)
{
    auto items = Fill (TrkBar (0, 0), { NewPedal (1) });
    LinkBar (0);
    auto& pedal = static_cast<CPedal&> (*items[0]);
    std::array<juce::Point<int>, 4> points {};
    ASSERT_EQ (pedal.GetShapePoints (points.data(), 4), 3);
    EXPECT_EQ (points[2].y, points[0].y);
    ASSERT_TRUE (pedal.HitTestPart (points[0]));
    EXPECT_EQ (gHitPart, 0);
    TDragInfo step;
    step.bHorizontal = true;
    step.unitDelta[0] = 16;
    step.slotDelta = 20;
    pedal.MoveTo (step);
    EXPECT_EQ (pedal.m_startHOffset, 16);
    EXPECT_EQ (pedal.m_endHOffset, 0);
    EXPECT_EQ (pedal.m_endSlot, 356);
    EXPECT_EQ (gHitPart, WHOLE_ITEM_PART);
    pedal.MoveTo (step);
    EXPECT_EQ (pedal.m_endSlot, 376);
    EXPECT_EQ (pedal.GetPoint (0).m_slot, 200);
}

// The element is the bend's: written, read and written again the same. A
// pedal stored naming no controller is read back naming none (it plays the
// sustain pedal all the same), not given one.
TEST_F (PedalTest, XmlRoundTrip)
{
    for (const int controller : { CPedal::SUSTAIN_CONTROLLER, -1 })
    {
        SCOPED_TRACE (controller);
        auto bytes = NewPedal (1);
        if (controller < 0)
        {
            AsPedal (bytes).m_playback.m_ctrlNum[0] = 0;
            AsPedal (bytes).m_playback.m_ctrlValue[0] = 0;
        }
        auto scratch = SpannerFixture::RereadXml (AsPedal (bytes), 1024, "Pedal");
        EXPECT_EQ (AsPedal (scratch).PointCount(), 1);
        EXPECT_EQ (AsPedal (scratch).m_length, CBend::RECORD_LENGTH + CBend::POINT_LENGTH);
        EXPECT_EQ (AsPedal (scratch).GetPlayController (0), controller);
        EXPECT_EQ (AsPedal (scratch).GetPlayControllerValue (0), controller < 0 ? 0 : CPedal::MAX_CONTROLLER_VALUE);
    }
}

// The points' times: the start with the controller's value (127 without
// one), the change points and the end with 0, each in its own bar; counted
// from the pedal's bar, the bars passed add their length. A change point
// that runs past the score's last bar is put on that bar's last slot.
TEST_F (PedalTest, PointTimes)
{
    auto bytes = NewPedal (1, 512);
    bytes.resize (CBend::RECORD_LENGTH + 2 * CBend::POINT_LENGTH, 0);
    auto& made = AsPedal (bytes);
    made.m_numPoints = 2;
    made.SetLength (made.GetSize());
    made.GetPoint (0).m_slot = 1024;          // bar 3, slot 512
    made.GetPoint (1).m_slot = 5000;          // past the last bar (3)
    made.SetEnd (1, 256);                     // bar 3, slot 256
    auto items = Fill (TrkBar (0, 2), { bytes });
    auto& pedal = static_cast<CPedal&> (*items[0]);
    EXPECT_EQ (pedal.GetPointCount(), 4);

    int bar = -1, clock = -1, value = -1;
    ASSERT_TRUE (pedal.GetPointEvent (TrkBar (0, 2), 0, bar, clock, value));
    EXPECT_EQ (bar, 2);
    EXPECT_EQ (value, 127);
    pedal.m_playback.m_ctrlValue[0] = 90;
    ASSERT_TRUE (pedal.GetPointEvent (TrkBar (0, 2), 0, bar, clock, value));
    EXPECT_EQ (value, 90);
    pedal.m_playback.m_ctrlNum[0] = 0;
    ASSERT_TRUE (pedal.GetPointEvent (TrkBar (0, 2), 0, bar, clock, value));
    EXPECT_EQ (value, 127);

    const int barLength = m_score.GetBar (2)->GetLength();
    ASSERT_TRUE (pedal.GetPointEvent (TrkBar (0, 2), 1, bar, clock, value));
    EXPECT_EQ (bar, 3);
    EXPECT_EQ (value, 0);
    int across = -1;
    ASSERT_TRUE (pedal.GetPointClock (TrkBar (0, 2), 1, across, value));
    EXPECT_EQ (across, clock + barLength);
    EXPECT_EQ (value, 0);

    ASSERT_TRUE (pedal.GetPointEvent (TrkBar (0, 2), 2, bar, clock, value));
    EXPECT_EQ (bar, 3);
    EXPECT_EQ (512 + pedal.GetPoint (1).m_slot, 1024 + 1023);
    int last = -1;
    ASSERT_TRUE (pedal.GetPointEvent (TrkBar (0, 2), 3, bar, last, value));
    EXPECT_EQ (bar, 3);
    EXPECT_LE (last, clock);

    EXPECT_FALSE (pedal.GetPointEvent (TrkBar (0, 2), 4, bar, clock, value));
    EXPECT_FALSE (pedal.GetPointEvent (TrkBar (0, 2), -1, bar, clock, value));
}

// Playback gets the start, the end in its bar and from the pedal's bar on,
// and the record; a pedal answers 2, a bend 1.
TEST_F (PedalTest, PlaybackEvent)
{
    auto bytes = NewPedal (0, 0);
    AsPedal (bytes).SetEnd (1, 512);
    AsPedal (bytes).m_clock = 0;
    auto items = Fill (TrkBar (0, 1), { bytes });
    auto& pedal = static_cast<CPedal&> (*items[0]);
    TPlaybackRequest request;
    EXPECT_EQ (pedal.GetPlaybackEvent (TrkBar (0, 1), request), 2);
    EXPECT_EQ (request.bar, 1);
    EXPECT_EQ (request.endBar, 2);
    EXPECT_EQ (request.endClockAcross, request.endClock + m_score.GetBar (1)->GetLength());
    EXPECT_GT (request.endClock, 0);
    EXPECT_LT (request.endClock, m_score.GetBar (2)->GetLength());
    EXPECT_EQ (request.playback.m_ctrlNum[0], CPedal::SUSTAIN_CONTROLLER + 1);
    TPlayback record;
    EXPECT_EQ (pedal.GetPlayback (record), 2);
}

// A pedal with the sign or the texts is bounded around them too: "Tre
// Corde" runs past the end.
TEST_F (PedalTest, BoundsCoverTheTexts)
{
    auto plain = NewPedal (1);
    auto texts = NewPedal (2);
    AsPedal (texts).m_subType = CPedal::UNA_CORDA;
    auto items = Fill (TrkBar (0, 0), { plain, texts });
    LinkBar (0);
    juce::Rectangle<int> a, b;
    items[0]->GetBounds (a);
    items[1]->GetBounds (b);
    EXPECT_GT (b.getRight(), a.getRight());
    EXPECT_LT (b.getY(), a.getY());
}
