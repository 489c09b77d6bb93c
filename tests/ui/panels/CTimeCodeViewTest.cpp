// The "Time Code" page on the open score in the main view: the start time
// entered in four fields and shown back, the frames field's range by rate,
// the video offsets in hundredths of a second, an edit that writes only its
// own field, and the score's changed marks.

#include "app/CMainView.h"
#include "model/score/CScore.h"
#include "model/score/TFontSet.h"
#include "model/score/TTimeCodeSettings.h"
#include "render/ChooseFont.h"
#include "render/TFontInfo.h"
#include "support/MainViewFixture.h"
#include "ui/panels/CTimeCodeView.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
    class CTimeCodeViewTest : public MainViewFixture
    {
    protected:
        void SetUp() override
        {
            MainViewFixture::SetUp();
            ASSERT_NE (gScore, nullptr);
            m_page = std::make_unique<CTimeCodeView>();
            gScore->m_bModified = false;
        }

        void TearDown() override
        {
            m_page = nullptr;
            MainViewFixture::TearDown();
        }

        // Typing into a field, as its editor hands the text over.
        static void Type (CNumeric& field, int value) { field.setText (juce::String (value), juce::sendNotificationSync); }
        static void Type (CNumeric& field, const juce::String& text) { field.setText (text, juce::sendNotificationSync); }

        // A click on a radio button or check box, as the button reports it.
        void Click (juce::Button& button)
        {
            if (button.getClickingTogglesState())
                button.setToggleState (! button.getToggleState(), juce::dontSendNotification);
            m_page->buttonClicked (&button);
        }

        CNumeric& Start (int field) { return m_page->m_startFields[static_cast<std::size_t> (field)]; }
        static TTimeCodeSettings& Stored() { return gScore->m_settings.timeCode; }

        std::unique_ptr<CTimeCodeView> m_page;
    };
}

// The start entered at a rate is stored in milliseconds, marks the score
// changed, and shows back as entered after a refresh.
TEST_F (CTimeCodeViewTest, StartTimeEnteredAndShownBack)
{
    struct TCase { int kind; int h, m, s, f; int stored; };
    const TCase cases[] = {
        { 2, 1, 2, 3, 12, 3723480 },
        { 0, 0, 0, 0, 23, 960 },      // 23.976: the first millisecond shown as frame 23
        { 4, 0, 0, 1, 29, 1967 },
        { 1, 99, 59, 59, 23, 359999959 },
    };
    for (const TCase& c : cases)
    {
        Click (m_page->m_rateRadios[static_cast<std::size_t> (c.kind)]);
        gScore->m_bModified = false;
        Type (Start (CTimeCodeView::HOURS), c.h);
        Type (Start (CTimeCodeView::MINUTES), c.m);
        Type (Start (CTimeCodeView::SECONDS), c.s);
        Type (Start (CTimeCodeView::FRAMES), c.f);
        EXPECT_EQ (Stored().start, c.stored) << c.kind;
        EXPECT_EQ (Stored().frames, c.kind);
        EXPECT_TRUE (gScore->m_bModified);

        for (int f = 0; f < CTimeCodeView::NUM_START_FIELDS; ++f)
            Type (Start (f), 0);
        Stored().start = c.stored;
        m_page->UpdateFromScore();
        EXPECT_EQ (Start (CTimeCodeView::HOURS).GetValue(), c.h) << c.kind;
        EXPECT_EQ (Start (CTimeCodeView::MINUTES).GetValue(), c.m) << c.kind;
        EXPECT_EQ (Start (CTimeCodeView::SECONDS).GetValue(), c.s) << c.kind;
        EXPECT_EQ (Start (CTimeCodeView::FRAMES).GetValue(), c.f) << c.kind;
    }
}

// The frames field ends one below the rate's frames a second.
TEST_F (CTimeCodeViewTest, FramesFieldFollowsTheRate)
{
    Click (m_page->m_rateRadios[4]);
    Type (Start (CTimeCodeView::FRAMES), 29);
    EXPECT_EQ (Start (CTimeCodeView::FRAMES).GetValue(), 29);
    Click (m_page->m_rateRadios[2]);
    EXPECT_EQ (Stored().frames, 2);
    EXPECT_TRUE (m_page->m_rateRadios[2].getToggleState());
    EXPECT_FALSE (m_page->m_rateRadios[4].getToggleState());
    Type (Start (CTimeCodeView::FRAMES), 29);
    EXPECT_EQ (Start (CTimeCodeView::FRAMES).GetValue(), 24);
    Type (Start (CTimeCodeView::SECONDS), "x");
    EXPECT_EQ (Start (CTimeCodeView::SECONDS).GetValue(), 0) << "not a number reads as 0";
}

// Offsets in seconds with hundredths: 1.234 stores 1230 ms, a stored 1239
// shows 1.23; the offset in the video has no negative values.
TEST_F (CTimeCodeViewTest, VideoOffsetsInHundredths)
{
    Type (m_page->m_videoAtField, "1.234");
    EXPECT_EQ (Stored().videoAtTime, 1230);
    Type (m_page->m_videoFromField, "-5");
    EXPECT_EQ (Stored().videoFromTime, 0);

    Stored().videoAtTime = 1239;
    m_page->UpdateFromScore();
    EXPECT_EQ (m_page->m_videoAtField.getText(), "1.23");
}

// An edit writes only its own field: a stored ten-minute offset, beyond
// what the offset field shows, survives an edit of "Hours" and a click;
// a new offset survives a later click.
TEST_F (CTimeCodeViewTest, EditKeepsTheOtherStoredValues)
{
    Stored().videoAtTime = 600000;
    Stored().videoFromTime = 450000;
    m_page->UpdateFromScore();
    Type (Start (CTimeCodeView::HOURS), 1);
    EXPECT_EQ (Stored().start, 3600000);
    EXPECT_EQ (Stored().videoAtTime, 600000);
    EXPECT_EQ (Stored().videoFromTime, 450000);
    Click (m_page->m_centerText);
    EXPECT_TRUE (Stored().centerText);
    EXPECT_EQ (Stored().videoAtTime, 600000);

    Type (m_page->m_videoFromField, "2.5");
    Click (m_page->m_centerText);
    EXPECT_FALSE (Stored().centerText);
    EXPECT_EQ (Stored().videoFromTime, 2500);
    EXPECT_EQ (Stored().start, 3600000);
}

// The display switches and positions go into the record; nothing changes
// without a score.
TEST_F (CTimeCodeViewTest, SwitchesAndPositions)
{
    struct TCase { juce::Button* button; std::function<bool()> stored; };
    const TCase cases[] = {
        { &m_page->m_atEnd, [] { return Stored().atEnd; } },
        { &m_page->m_hideFirst, [] { return Stored().hideFirst; } },
        { &m_page->m_drawGrid, [] { return Stored().drawGrid; } },
        { &m_page->m_drawTempo, [] { return Stored().drawTempo; } },
        { &m_page->m_centerText, [] { return Stored().centerText; } },
        { &m_page->m_posRadios[2], [] { return Stored().pos == 2; } },
        { &m_page->m_posRadios[1], [] { return Stored().pos == 1; } },
    };
    for (const TCase& c : cases)
    {
        gScore->m_bModified = false;
        Click (*c.button);
        EXPECT_TRUE (c.stored()) << c.button->getButtonText();
        EXPECT_TRUE (gScore->m_bModified) << c.button->getButtonText();
    }
    EXPECT_TRUE (m_page->m_posRadios[1].getToggleState());
    EXPECT_FALSE (m_page->m_posRadios[2].getToggleState());

    const TTimeCodeSettings before = Stored();
    CScore* score = gScore;
    gScore = nullptr;
    Click (m_page->m_posRadios[0]);
    Type (Start (CTimeCodeView::HOURS), 5);
    gScore = score;
    EXPECT_EQ (Stored(), before);
}

// "Font..." chooses the time-code font of the score's active set; a
// cancelled dialog changes nothing.
TEST_F (CTimeCodeViewTest, FontButtonChoosesTheActiveSetsTimeCodeFont)
{
    TFontInfo& font = gScore->m_fontSets[gScore->m_fontType].m_fonts[TFontSet::TIME_CODE];
    const TFontInfo before = font;
    gFontDialogLinks.runFontDialog = [] (const juce::String&, TFontInfo&) { return false; };
    Click (m_page->m_fontButton);
    EXPECT_EQ (font.m_size, before.m_size);
    EXPECT_EQ (font.m_id, before.m_id);

    gFontDialogLinks.runFontDialog = [] (const juce::String&, TFontInfo& chosen)
    {
        chosen.m_size = 31;
        return true;
    };
    gScore->m_bModified = false;
    Click (m_page->m_fontButton);
    EXPECT_EQ (font.m_size, 31);
    EXPECT_TRUE (gScore->m_bModified);
}
