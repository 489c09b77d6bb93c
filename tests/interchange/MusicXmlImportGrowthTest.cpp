// The import adds a file's measures one by one: each measure added must cost
// the same however many came before it. The work is counted, not timed:
// every recalculation of the whole score times every note, so the notes
// the timing visits over an import tell how often the score was
// recalculated whole. Recalculating it for each measure added made them
// grow with the square of the measures.

#include "model/items/CBarItem.h"
#include "model/items/CTrkBar.h"
#include "model/items/NoteCodeLinks.h"
#include "support/MusicXmlFixture.h"

#include <vector>

namespace
{
    using MusicXmlImportGrowthTest = MusicXmlFixture::Test;

    // The notes and rests the timing asked about since the count began.
    int gHeadsTimed = 0;
    std::vector<int> (*gRealHeadPauses) (const CBarItem&) = nullptr;

    // Counts the question, then answers it as the program does.
    std::vector<int> CountedHeadPauses (const CBarItem& head)
    {
        ++gHeadsTimed;
        return gRealHeadPauses != nullptr ? gRealHeadPauses (head) : std::vector<int> {};
    }

    // The program's answer counted while it lives, put back when it goes.
    class CCountHeadsTimed
    {
    public:
        CCountHeadsTimed()
        {
            gHeadsTimed = 0;
            gRealHeadPauses = gNoteCodeLinks.headPauses;
            gNoteCodeLinks.headPauses = &CountedHeadPauses;
        }
        ~CCountHeadsTimed()
        {
            gNoteCodeLinks.headPauses = gRealHeadPauses;
            gRealHeadPauses = nullptr;
        }
        CCountHeadsTimed (const CCountHeadsTimed&) = delete;
        CCountHeadsTimed& operator= (const CCountHeadsTimed&) = delete;
    };

    // A part of count measures of four quarters, with a system break every
    // breakEvery measures (0: none), its key changing at the middle.
    juce::String PartOfMeasures (const juce::String& id, int count, int breakEvery)
    {
        juce::String text = "<part id=\"" + id + "\">";
        for (int m = 0; m < count; ++m)
        {
            text << "<measure number=\"" << (m + 1) << "\">";
            if (breakEvery > 0 && m > 0 && m % breakEvery == 0)
                text << "<print new-system=\"yes\"/>";
            if (m == 0)
                text << "<attributes><divisions>1</divisions><key><fifths>1</fifths></key><time><beats>4</beats>"
                        "<beat-type>4</beat-type></time><clef><sign>G</sign><line>2</line></clef></attributes>";
            else if (m == count / 2)
                text << "<attributes><key><fifths>-2</fifths></key></attributes>";
            for (const char* step : { "C", "E", "G", "B" })
                text << "<note><pitch><step>" << step << "</step><octave>4</octave></pitch><duration>1</duration>"
                        "<voice>1</voice><type>quarter</type></note>";
            text << "</measure>";
        }
        return text + "</part>";
    }

    // The measures of a part without widths or system breaks, four quarters
    // each; the measure at wordsAt (from 0) opens with words placed by
    // default-x, which such a measure reads against its place on its system.
    juce::String MeasuresWithWordsAt (int count, int wordsAt, int defaultX)
    {
        juce::String text;
        for (int m = 0; m < count; ++m)
        {
            text << "<measure number=\"" << (m + 1) << "\">";
            if (m == 0)
                text << "<attributes><divisions>1</divisions><time><beats>4</beats><beat-type>4</beat-type></time>"
                        "<clef><sign>G</sign><line>2</line></clef></attributes>";
            if (m == wordsAt)
                text << "<direction placement=\"above\"><direction-type><words default-x=\"" << defaultX
                     << "\">here</words></direction-type></direction>";
            for (int q = 0; q < 4; ++q)
                text << "<note><pitch><step>A</step><octave>4</octave></pitch><duration>1</duration><voice>1</voice><type>quarter</type></note>";
            text << "</measure>";
        }
        return text;
    }
}

// Two parts of 16 and of 64 measures, in one system and broken into
// systems: four times the measures is about four times the notes timed
// (at most 4.4 times: each whole recalculation leaves out a measure or so,
// a constant share). Recalculating the whole score for each measure added
// timed about ten times as many.
TEST_F (MusicXmlImportGrowthTest, TheScoreIsRecalculatedWholeAsOftenHoweverLongTheFile)
{
    struct TCase
    {
        const char* what;
        int breakEvery;
    };
    const TCase cases[] = {
        { "one system", 0 },
        { "a system every four measures", 4 },
    };
    for (const TCase& c : cases)
    {
        int recalculated[2] = {};
        const int sizes[2] = { 16, 64 };
        for (int i = 0; i < 2; ++i)
        {
            const CCountHeadsTimed count;
            ASSERT_EQ (ImportParts ("<score-part id=\"P1\"/><score-part id=\"P2\"/>",
                                    PartOfMeasures ("P1", sizes[i], c.breakEvery) + PartOfMeasures ("P2", sizes[i], c.breakEvery)),
                       0)
                << c.what;
            ASSERT_EQ (m_score->GetNumBars(), sizes[i]) << c.what;
            recalculated[i] = gHeadsTimed;
        }
        EXPECT_GT (recalculated[0], 0) << c.what;
        EXPECT_LE (10 * recalculated[1], 44 * recalculated[0]) << c.what << ": " << recalculated[0] << " notes recalculated (a count of work, not a time) for 16 measures, " << recalculated[1] << " for 64";
    }
}


// Words placed by default-x in a measure that gives no width stand where the
// measure stands on its system as it is read: a file that goes on after that
// measure places them as one that ends with it (whose last measure has the
// whole score recalculated before it is read). The measures added to one
// system share its width out only when asked, and the words ask.
TEST_F (MusicXmlImportGrowthTest, WordsByDefaultXReadTheirMeasuresPlaceAsItIsRead)
{
    for (const int defaultX : { 40, 150 })
    {
        int slots[2] = {};
        const int counts[2] = { 24, 20 };
        for (int i = 0; i < 2; ++i)
        {
            ASSERT_EQ (ImportMeasures (MeasuresWithWordsAt (counts[i], 19, defaultX)), 0);
            const auto words = MusicXmlFixture::Items (*m_score->GetTrkBar (0, 19), TEXT_OBJ);
            ASSERT_EQ (words.size(), 1u) << counts[i] << " measures";
            slots[i] = words[0]->m_slot;
        }
        EXPECT_EQ (slots[0], slots[1]) << "default-x " << defaultX;
    }
}
