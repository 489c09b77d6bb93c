// Marks under a staff kept clear of the verses under it. Syllables sit
// under the staff; the dynamics, hairpins, dashed lines, pedal marks and
// words placed below it must not be drawn through them. Each file's pages
// are painted as a page picture is (which places the verse rows), then the
// drawn box of every syllable is checked against the box of every mark of
// its staff that reaches under the staff.

#include "items/CLyric.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/items/ItemTypes.h"
#include "model/score/CLine.h"
#include "model/score/CPage.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "support/MusicXmlFixture.h"
#include "support/TestEnvironment.h"

namespace
{
    class MusicXmlLyricClearanceTest : public MusicXmlFixture::Test
    {
    protected:
        void TearDown() override
        {
            gScore = nullptr;
            MusicXmlFixture::Test::TearDown();
        }

        // The marks drawn under a staff that a verse must keep clear of.
        static bool IsMarkUnderTheStaff (const CBarItem& item)
        {
            switch (item.m_type)
            {
                case DYNAMIC_OBJ:
                case HAIRPIN_OBJ:
                case EXPRESSION_OBJ:
                case PEDAL_OBJ:
                case TEXT_OBJ:
                case SYMBOL_OBJ:
                    return true;
                default:
                    return false;
            }
        }

        // Every page drawn once, as the pane draws it; then on each system
        // the syllables and the marks reaching under their staff measured,
        // and each mark whose box meets a syllable's listed: "measure 9
        // Expression through 'dash'".
        juce::StringArray MarksThroughSyllables (int& syllables, int& marks)
        {
            CScore& score = *m_score;
            gScore = &score;
            score.m_zoom = 100;
            juce::StringArray found;
            syllables = marks = 0;
            for (int p = 0; p < score.GetNumPages(); ++p)
            {
                CPage& page = *score.GetPage (p);
                page.Relayout();
                // Painted as a page picture is, with the real fonts: the
                // verse rows are placed by the metrics the page shows.
                TestEnvironment::PaintPicture (score.GetPageWidth(), score.GetPageHeight(), [&page] { page.Draw(); });
                for (int l = page.m_topLine; l < page.m_topLine + page.m_numLines; ++l)
                {
                    CLine& line = *score.GetLine (l);
                    for (int t = 0; t < score.GetNumTracks(); ++t)
                        for (int b = line.m_firstBar; b < line.m_firstBar + line.m_numBars; ++b)
                        {
                            CTrkBar* trkBar = score.GetTrkBar (t, b);
                            if (trkBar == nullptr || trkBar->GetItems() == nullptr)
                                continue;
                            trkBar->LinkChain();
                            const CStaff& staff = *trkBar->GetStaff();
                            std::vector<std::pair<juce::String, juce::Rectangle<int>>> verse, under;
                            // The syllables of this measure and of the system's others.
                            for (int k = line.m_firstBar; k < line.m_firstBar + line.m_numBars; ++k)
                            {
                                CTrkBar* other = score.GetTrkBar (t, k);
                                if (other == nullptr || other->GetItems() == nullptr)
                                    continue;
                                other->LinkChain();
                                for (CBarItem* item : other->GetItems()->GetLiveRecords())
                                    if (item->m_type == LYRIC_OBJ)
                                    {
                                        juce::Rectangle<int> box;
                                        item->GetBounds (box);
                                        verse.push_back ({ static_cast<const CLyric&> (*item).GetText(), box });
                                    }
                            }
                            trkBar->LinkChain();
                            for (CBarItem* item : trkBar->GetItems()->GetLiveRecords())
                            {
                                juce::Rectangle<int> box;
                                item->GetBounds (box);
                                if (! IsMarkUnderTheStaff (*item))
                                    continue;
                                if (box.getBottom() <= staff.GetBottomLineY (item->GetStaff()))
                                    continue;
                                under.push_back ({ juce::String (item->GetTypeName()), box });
                            }
                            for (const auto& [what, box] : under)
                            {

                                ++marks;
                                for (const auto& [text, syllable] : verse)
                                    if (box.withSize (std::max (1, box.getWidth()), std::max (1, box.getHeight())).intersects (syllable))
                                        found.add ("measure " + juce::String (b + 1) + " " + what + " through '" + text + "'");
                            }
                            for (CBarItem* item : trkBar->GetItems()->GetLiveRecords())
                                syllables += item->m_type == LYRIC_OBJ ? 1 : 0;
                        }
                }
            }
            gScore = nullptr;
            return found;
        }
    };
}

// Suite file 31a (a verse under dynamics, hairpins, dashes, a pedal and
// words of every kind) and a song of ours with two verses under a p, a
// crescendo to an mf and a "rit." with dashes: no mark under the staff is
// drawn through a syllable.
TEST_F (MusicXmlLyricClearanceTest, NoMarkUnderTheStaffRunsThroughASyllable)
{
    const juce::File files[] = {
        SuiteFile ("31a-Directions.xml"),
        TestEnvironment::DataFolder ("interchange").getChildFile ("real-file-cases/marks-over-lyrics.musicxml"),
    };
    for (const juce::File& file : files)
    {
        SCOPED_TRACE (file.getFileName());
        ASSERT_EQ (Import (file), 0);
        int syllables = 0, marks = 0;
        const juce::StringArray found = MarksThroughSyllables (syllables, marks);
        EXPECT_GE (syllables, 10);
        EXPECT_GE (marks, 3);
        EXPECT_EQ (found.joinIntoString ("\n"), "");
        TestEnvironment::WritePictureBesideProgram (PaintFirstPage (*m_score), "musicxml-lyric-clearance-" + file.getFileNameWithoutExtension() + ".png");
    }
}
