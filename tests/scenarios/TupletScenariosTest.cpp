// Triplets on the page of the running program: a beamed triplet of eighths
// brought in through File > Import, written with its number alone and with
// a bracket, shows its number once, whether the tuplet item or the beam
// would draw it; so does the printed page.

#include "app/CommandIds.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/items/ItemTypes.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CPage.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "platform/CPrintDestinations.h"
#include "render/CArtist.h"
#include "render/CArtistSwap.h"
#include "support/CRecordingArtist.h"
#include "support/MorningPiece.h"
#include "support/PdfTools.h"
#include "support/ProgramFixture.h"
#include "support/TestEnvironment.h"
#include "ui/dialogs/CPrintDialog.h"

#include <gtest/gtest.h>

namespace
{
    // The music font's tuplet digits, 0 to 9.
    constexpr std::uint16_t TUPLET_DIGIT_ZERO = 0xE880;

    class TupletScenariosTest : public ProgramFixture
    {
    protected:
        // The tuplet digits the page of a measure draws within that
        // measure, in drawing order, as "3" and so on.
        static juce::StringArray TupletDigitsIn (int bar)
        {
            CScore& score = *Score();
            CBar& measure = *score.GetBar (bar);
            CLine& line = *score.GetLine (measure.m_lineIndex);
            line.LinkChain();
            CRecordingArtist artist;
            {
                const CArtistSwap recording (artist);
                score.GetPage (line.m_pageNumber >= 0 ? line.m_pageNumber : 0)->Draw();
            }
            juce::StringArray digits;
            const auto inMeasure = [&measure] (double x) { return x >= measure.GetLeft() && x < measure.GetRight(); };
            const auto isDigit = [] (int code) { return code >= TUPLET_DIGIT_ZERO && code <= TUPLET_DIGIT_ZERO + 9; };
            // Digits drawn as glyphs, and as text (a number of one or two
            // glyph characters) at the top level of what the items drew.
            for (const auto& call : artist.Named ("DrawGlyph"))
                if (isDigit (static_cast<int> (call.m_args[2])) && inMeasure (call.m_args[0]))
                    digits.add (juce::String (static_cast<int> (call.m_args[2]) - TUPLET_DIGIT_ZERO));
            for (const auto& call : artist.m_calls)
                if (call.m_depth == 0 && call.m_name.rfind ("Text", 0) == 0 && call.m_text.isNotEmpty() && isDigit (static_cast<int> (call.m_text[0]))
                    && inMeasure (call.m_args[0]))
                {
                    juce::String number;
                    for (auto c : call.m_text)
                        if (isDigit (static_cast<int> (c)))
                            number << juce::String (static_cast<int> (c) - TUPLET_DIGIT_ZERO);
                    digits.add (number);
                }
            return digits;
        }
    };
}

// The piano piece's triplet (measure 2) imported with the number alone and
// with a bracket: one tuplet item, and the page draws one "3" over the
// three eighths in each case. The bracketed one, printed through File >
// Print, is kept beside the program as tuplet-page1.png.
TEST_F (TupletScenariosTest, ImportedTripletShowsItsNumberOnce)
{
    for (const bool bracketed : { false, true })
    {
        SCOPED_TRACE (bracketed ? "with a bracket" : "number alone");
        const CScore* const previous = Score();
        AnswerFileChooser (MorningPiece::Write (m_root, bracketed ? "Bracketed.xml" : "Number.xml", bracketed));
        ASSERT_TRUE (Perform (CMD_IMPORT));
        ASSERT_TRUE (RunLoopUntil ([previous] { return Score() != nullptr && Score() != previous; }));
        RunPostedMessages();

        int tuplets = 0;
        for (CBarItem* item : Score()->GetTrkBar (0, MorningPiece::TRIPLET_MEASURE)->m_pItems->GetLiveRecords())
            tuplets += item->m_type == TUPLET_OBJ ? 1 : 0;
        EXPECT_EQ (tuplets, 1);
        EXPECT_EQ (TupletDigitsIn (MorningPiece::TRIPLET_MEASURE).joinIntoString (" "), "3");
    }
    TestEnvironment::WritePictureBesideProgram (Screenshot(), "tuplet-window.png");

    const auto pdf = m_root.getChildFile ("Triplet.pdf");
    ASSERT_TRUE (PrintToPdf (pdf));
    const auto page = PdfTools::PagePicture (pdf, 1, 100);
    ASSERT_TRUE (page.isValid());
    TestEnvironment::WritePictureBesideProgram (page, "tuplet-page1.png");
}
