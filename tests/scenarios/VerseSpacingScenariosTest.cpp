// The room a verse gets on the page in the running program: the piano
// piece of eleven measures brought in through File > Import, whose first
// measure carries a syllable on each of its six eighths ("Sing a mor-ning
// song, now"), drawn as the page pane draws it at twice the size. Each
// syllable is painted alone with the screen artist (with its hyphens), and
// the ink of every syllable ends clear of the next one's: "ning" and
// "song," are two words, and the hyphen after "mor" touches neither of its
// syllables. The band of the verse is kept beside the program as
// scenario-verse-spacing.png.

#include "app/CPagePane.h"
#include "app/CommandIds.h"
#include "items/CLyric.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/items/ItemTypes.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "support/CItemInk.h"
#include "support/MorningPiece.h"
#include "support/ProgramFixture.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace
{
    class VerseSpacingScenariosTest : public ProgramFixture
    {
    protected:
        // One syllable as drawn: its text and the columns its ink spans.
        struct TInk
        {
            juce::String text;
            int slot = 0;
            int left = 0;
            int right = -1;   // last inked column; below left when nothing is inked
            bool dashed = false;   // hyphens drawn up to the next syllable
        };

        // The syllables of the first measure of the first track, each
        // painted alone by the screen artist within an area of the page
        // (page pixels), in slot order.
        static std::vector<TInk> SyllableInk (juce::Rectangle<int> area)
        {
            std::vector<TInk> inks;
            CTrkBar* trkBar = Score()->GetTrkBar (0, 0);
            if (trkBar == nullptr || trkBar->GetItems() == nullptr)
                return inks;
            CItemInk painter (area);
            for (CBarItem* item : trkBar->GetItems()->GetLiveRecords())
            {
                if (item->m_type != LYRIC_OBJ)
                    continue;
                const auto& lyric = static_cast<const CLyric&> (*item);
                TInk ink { lyric.GetText(), item->m_slot, area.getRight(), area.getX() - 1, lyric.HasFlag (CLyric::IS_DASH) };
                for (const auto pixel : painter.Paint (*trkBar, *item))
                {
                    ink.left = std::min (ink.left, pixel.x);
                    ink.right = std::max (ink.right, pixel.x);
                }
                inks.push_back (ink);
            }
            std::sort (inks.begin(), inks.end(), [] (const TInk& a, const TInk& b) { return a.slot < b.slot; });
            return inks;
        }
    };
}

TEST_F (VerseSpacingScenariosTest, NeighbouringSyllablesAndTheirHyphensStandApart)
{
    AnswerFileChooser (MorningPiece::Write (m_root, "Morning Song.xml"));
    ASSERT_TRUE (Perform (CMD_IMPORT));
    ASSERT_TRUE (RunLoopUntil ([] { return Score() != nullptr; }));
    ASSERT_TRUE (Perform (CMD_VIEW_ZOOM_FIRST + 9));
    CPagePane* pane = PaintedPagePane (0);
    ASSERT_NE (pane, nullptr);
    const juce::Image page = PagePicture (0);

    CLine& system = *Score()->GetLine (0);
    system.LinkChain();
    const CStaff& staff = *system.GetStaff (0);
    const float space = staff.GetSpaceSize (0);
    const int top = staff.PosToY (4, 0, 0);
    const juce::Rectangle<int> band = juce::Rectangle<int> (0, top - juce::roundToInt (10 * space), pane->getWidth(),
                                                            juce::roundToInt (30 * space))
                                          .getIntersection (pane->getLocalBounds());
    TestEnvironment::WritePictureBesideProgram (page.getClippedImage (band), "scenario-verse-spacing.png");

    const std::vector<TInk> inks = SyllableInk (band);
    juce::StringArray texts;
    for (const auto& ink : inks)
        texts.add (ink.text + " @" + juce::String (ink.left) + "-" + juce::String (ink.right));
    ASSERT_EQ (inks.size(), 6u) << texts.joinIntoString ("  ");
    // Between two words a reader sees a space: a third of a staff space at
    // least; a hyphen keeps a quarter of a space from the syllable after it.
    const float wordGap = space / 3.0f;
    const float hyphenGap = space / 4.0f;
    for (std::size_t i = 0; i < inks.size(); ++i)
    {
        EXPECT_LE (inks[i].left, inks[i].right) << "\"" << inks[i].text << "\" is drawn";
        if (i > 0)
        {
            const bool hyphen = inks[i - 1].dashed;
            EXPECT_GE (static_cast<float> (inks[i].left - inks[i - 1].right - 1), hyphen ? hyphenGap : wordGap)
                << "\"" << inks[i - 1].text << "\" runs into \"" << inks[i].text << "\": " << texts.joinIntoString ("  ");
        }
    }
}
