#include "model/items/EntryFixture.h"

#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "prefs/TEngraverSettings.h"

namespace
{
    class BarSpacingTest : public EntryFixture::Test
    {
    protected:
        CBar& Bar() { return *m_score.GetBar (0); }
    };
}

// The opening gap before the notes: barline room plus barToOther without
// key and meter; key signature and meter widths with their gaps otherwise.
TEST_F (BarSpacingTest, NotesOffsetFromBarlineKeyAndMeter)
{
    const TEngraverSettings& e = gEngraver;
    Bar().m_flags &= static_cast<std::uint8_t> (~CBar::SHOW_METER);
    Bar().SetLeftType (2);
    EXPECT_EQ (Bar().CalcAttributes(), 200 + e.barToOther);
    EXPECT_EQ (static_cast<int> (Bar().m_otherGap), 0);

    Bar().SetLeftType (0);
    Bar().m_keySigWidth = 194;
    Bar().m_number = 3;
    EXPECT_EQ (Bar().CalcAttributes(), 194 + e.barToOther + e.barToOther);
    EXPECT_EQ (static_cast<int> (Bar().m_keyGap), 194 + e.barToOther);
    Bar().m_number = 0;

    Bar().m_keySigWidth = 0;
    Bar().m_flags |= CBar::SHOW_METER;
    const int meter = Bar().GetMeterWidth();
    EXPECT_EQ (meter, Bar().m_meter.m_unitSpace * 8 + 25);   // common time
    EXPECT_EQ (Bar().CalcAttributes(), meter + e.meterToOther);
    EXPECT_EQ (static_cast<int> (Bar().m_meterGap), meter + e.meterToOther);
}

// The closing gap by right barline; the score's last measure without a
// double bar gets a little more; a courtesy key signature adds its width.
TEST_F (BarSpacingTest, RightGapByBarline)
{
    const int end = gEngraver.endOfBarSpace;
    m_score.m_settings.doubleBarAtEnd = false;
    const struct { int type; int gap; } cases[] = { { 0, end + 50 }, { 1, end + 100 }, { 4, end + 100 }, { 3, end + 250 },
                                                   { 10, end + 250 }, { 2, end } };
    for (const auto& c : cases)
    {
        Bar().SetRightType (c.type);
        Bar().CalcAttributes();
        EXPECT_EQ (static_cast<int> (Bar().m_rightGap), c.gap) << c.type;
    }
    Bar().SetRightType (1);
    Bar().m_flags |= CBar::HAS_WARNING;
    Bar().m_warningWidth = 194;
    Bar().CalcAttributes();
    EXPECT_EQ (static_cast<int> (Bar().m_rightGap), end + 100 + 194);
}

// The needed width: the notes' width and both gaps; a multi-measure rest
// counts 300 per measure up to ten; a hidden measure needs nothing.
TEST_F (BarSpacingTest, NeededWidth)
{
    Bar().m_bcWidth = 1000;
    Bar().m_notesOffset = 250;
    Bar().m_rightGap = 100;
    EXPECT_EQ (Bar().GetNeededWidth(), 1350);
    Bar().m_multiBarAmount = 12;
    EXPECT_EQ (Bar().GetNeededWidth(), 3000 + 350);
    Bar().m_flags |= CBar::HIDDEN;
    EXPECT_EQ (Bar().GetNeededWidth(), 0);
}

// A meter in the alternate meter font grows by 16 for every two points its
// font (slot 6 of the active set) is larger than 8 for a text font, or than
// 18 while the Raziro set is active.
TEST_F (BarSpacingTest, AlternateMeterFontWidth)
{
    Bar().m_meter.m_flags1 = 0;
    Bar().m_meter.m_flags2 = TMeter::FLAG2_SHOW_MAIN;
    const int plain = Bar().GetMeterWidth();
    Bar().m_meter.m_flags1 = TMeter::FLAG1_ALTERNATE_FONT;
    TFontInfo& font = m_score.m_fontSets[m_score.m_fontType].m_fonts[TFontSet::ALT_METER];
    font.m_id = -1;
    font.m_size = 24;
    EXPECT_EQ (Bar().GetMeterWidth(), plain + 8 * 16);
    gRaziroFontSetActive = true;
    EXPECT_EQ (Bar().GetMeterWidth(), plain + 3 * 16);
    gRaziroFontSetActive = false;
}

// While a scope of the measure's score lives, the courtesy room is reckoned
// once and then remembered, though what it depends on changes; a scope of
// another score leaves the measure reckoned each time, and the scope a
// nested one hid is active again after it.
TEST_F (BarSpacingTest, CourtesyWidthRememberedWhileAScopeLives)
{
    CBar& bar = Bar();
    bar.m_meter.SetShowAtBreaks (true);
    const int shown = bar.GetCourtesyWidth();
    bar.m_meter.SetShowAtBreaks (false);
    const int hidden = bar.GetCourtesyWidth();
    ASSERT_NE (shown, hidden);
    {
        const CBar::CCourtesyWidthScope scope (m_score);
        EXPECT_EQ (bar.GetCourtesyWidth(), hidden);
        bar.m_meter.SetShowAtBreaks (true);
        EXPECT_EQ (bar.GetCourtesyWidth(), hidden);
        {
            const CScore other;
            const CBar::CCourtesyWidthScope inner (other);
            EXPECT_EQ (bar.GetCourtesyWidth(), shown);
        }
        EXPECT_EQ (bar.GetCourtesyWidth(), hidden);
    }
    EXPECT_EQ (bar.GetCourtesyWidth(), shown);
}
