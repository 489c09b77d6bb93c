// A page of two systems drawn into a picture with the real fonts and
// written as systems-page.png beside the test program, for a person to look
// at: a piano track with its brace, a bracketed group of three staves with
// its group name, full names on the first system and abbreviations on the
// second (the group's members numbered, as they have no short names), the
// opening meters, and a tablature staff with its tuning label.

#include "model/items/CTrack.h"
#include "model/items/CTrackNames.h"
#include "model/score/CLine.h"
#include "model/score/CPage.h"
#include "model/score/CScore.h"
#include "render/CArtist.h"
#include "support/CFontTestSetup.h"
#include "support/ScoreFixture.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
    // Whether the picture has dark pixels inside the rectangle.
    bool HasInk (const juce::Image& image, int x, int y, int w, int h)
    {
        for (int j = std::max (0, y); j < std::min (image.getHeight(), y + h); ++j)
            for (int i = std::max (0, x); i < std::min (image.getWidth(), x + w); ++i)
                if (image.getPixelAt (i, j).getBrightness() < 0.5f)
                    return true;
        return false;
    }

    // The five tracks: piano, three strings in a named group, guitar tablature.
    void BuildScore (CScore& score)
    {
        ScoreFixture::Build (score, 5, 4, 2, 2);
        score.m_zoom = 175;
        score.m_pageScale = 70;
        score.m_settings.showGroupNames = true;
        score.m_settings.showGroupAbbr = true;
        const char* names[] = { "Piano", "Violin I", "Violin II", "Viola", "Guitar" };
        const char* abbrs[] = { "Pno.", "Vln. I", "Vln. II", "Vla.", "Gtr." };
        for (int t = 0; t < 5; ++t)
        {
            CTrack& track = *score.GetTrack (t);
            CTrackNames::SetName (track, names[t]);
            CTrackNames::SetAbbr (track, abbrs[t]);
            track.m_flags |= CTrack::SHOW_NAME | CTrack::SHOW_ABBR;
        }
        score.GetTrack (0)->m_trackType = 1;
        CTrack& guitar = *score.GetTrack (4);
        guitar.m_trackType = CTrack::TYPE_TABLATURE;
        guitar.SetNumStrings (6);
        const std::uint8_t tunings[6] = { 64, 59, 55, 50, 45, 40 };
        std::memcpy (guitar.m_tunings, tunings, sizeof (tunings));
        guitar.m_staffFlags2 |= CTrack::SHOW_TUNING;

        TGroupName group;
        group.topTrack = 1;
        group.bottomTrack = 3;
        group.name = "Strings";
        group.abbr = "Str.";
        score.m_groupNames.push_back (group);
        score.GetBar (0)->m_meter.Init (TMeter::KIND_3_4, false);
        score.GetBar (0)->m_meter.m_flags2 |= TMeter::FLAG2_SHOW_MAIN;

        for (int l = 0; l < score.GetNumLines(); ++l)
        {
            CLine& line = *score.GetLine (l);
            for (int s = 0; s < 5; ++s)
            {
                CStaff& staff = *line.GetStaff (s);
                staff.m_flagsB = CStaff::FLAGB_SHOW_CLEF | CStaff::FLAGB_SHOW_KEY_SIG;
                if (l == 0)
                    staff.m_flagsB |= CStaff::FLAGB_SHOW_METER;
                staff.m_flagsA |= CStaff::FLAGA_DRAW_BARLINE;
                staff.m_key = 2;
            }
            line.GetStaff (0)->SetStaffType (1);
            line.GetStaff (0)->m_clefs[1] = 1;
            line.GetStaff (3)->m_clefs[0] = 2;
            CStaff& tab = *line.GetStaff (4);
            tab.m_clefs[0] = 13;
            tab.m_lineMap = 0x7E0;
            tab.m_flagsB = CStaff::FLAGB_SHOW_CLEF | (l == 0 ? CStaff::FLAGB_SHOW_METER : 0);
            line.GetStaff (1)->m_brackets[0] = TBracket { TBracket::HOOKED, 2, 0, 0, 0, 0 };
            line.SetStaffDistances (-1);
            // Room above the tablature staff for its tuning label.
            line.GetStaff (4)->m_vOffset += 900;
        }
        score.RelinkAll (false);
        for (int l = 0; l < score.GetNumLines(); ++l)
            score.GetLine (l)->UpdateLayout();
        score.GetPage (0)->Relayout();
    }
}

// The page's systems drawn; the names, brackets and braces stand in the
// column left of each system, the tuning label above the tablature staff.
TEST (PagePictureTest, TwoSystemsWithNamesBracketsAndTuning)
{
    CFontTestSetup fonts;
    ASSERT_TRUE (fonts.HasMusicFont());
    CScore score;
    BuildScore (score);
    const CPage& page = *score.GetPage (0);
    ASSERT_EQ (page.m_numLines, 2);
    CLine& first = *score.GetLine (0);
    CLine& second = *score.GetLine (1);
    first.LinkChain();
    EXPECT_GT (first.m_nameIndent, second.m_nameIndent);   // full names are wider

    const juce::Image image = TestEnvironment::PaintPicture (score.GetPageWidth(), score.GetPageHeight(), [&] {
        first.DrawSystem();
        second.DrawSystem();
    });
    ASSERT_TRUE (TestEnvironment::WritePictureBesideProgram (image, "systems-page.png"));

    for (CLine* line : { &first, &second })
    {
        line->LinkChain();
        const int left = line->GetLeft();
        const int top = line->GetTop();
        const int bottom = line->GetBottom();
        EXPECT_TRUE (HasInk (image, 0, top, left - 1, bottom - top)) << "names left of system " << line->m_number;
        EXPECT_TRUE (HasInk (image, left + 2, top, line->GetWidthView() - 4, bottom - top)) << "staves of system " << line->m_number;
    }
    first.LinkChain();
    const CStaff& tab = *first.GetStaff (4);
    EXPECT_TRUE (HasInk (image, tab.m_labelRect[0], tab.m_labelRect[1], tab.m_labelRect[2], tab.m_labelRect[3]));
}
