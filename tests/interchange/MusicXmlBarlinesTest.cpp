// The MusicXML import's barlines: their types, repeats, first and second
// endings, segno and coda signs, and the values it holds within their fields.

#include "items/CEnding.h"
#include "items/CTextJumper.h"
#include "model/items/CItemArray.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "support/MusicXmlFixture.h"

#include <functional>

namespace
{
    using MusicXmlBarlinesTest = MusicXmlFixture::Test;

    // A measure of a number holding a whole note, with its barlines (the
    // first measure with the attributes).
    juce::String BarlineMeasure (int number, const juce::String& barlines = {})
    {
        // Divisions of 1 make a quarter note one unit, so the duration of 4 fills the 4/4 measure
        // exactly. The given barlines are appended after the note whatever their location, so a
        // "left" barline also comes last in the measure's text and only its location attribute
        // says which side it belongs to.
        return "<measure number=\"" + juce::String (number) + "\">"
               + (number == 1 ? "<attributes><divisions>1</divisions><time><beats>4</beats><beat-type>4</beat-type></time></attributes>"
                              : juce::String())
               + "<note><pitch><step>C</step><octave>5</octave></pitch><duration>4</duration><type>whole</type></note>" + barlines
               + "</measure>";
    }

    // Measures 1 ... count, the barlines of some of them given by number.
    juce::String BarlineMeasures (int count, const std::map<int, juce::String>& barlines)
    {
        // Numbers here start at 1, as in the file, while GetBar counts from 0: the barlines under
        // key 4 are checked with GetBar (3). A key outside 1 to count is never looked up, so its
        // barlines would silently be missing.
        juce::String text;
        for (int i = 1; i <= count; ++i)
            text += BarlineMeasure (i, barlines.count (i) != 0 ? barlines.at (i) : juce::String());
        return text;
    }

    // The live bar-level items of a type in a measure.
    std::vector<CBarItem*> BarItems (CScore& score, int bar, TItemType type)
    {
        // The pointers still belong to the score's item array, so use them only while that score
        // and its items stand. A bar without an item array gives an empty result, because the
        // cursor then starts as null and the loop never touches items.
        std::vector<CBarItem*> found;
        CItemArray* items = score.GetBar (bar)->GetItems();
        for (CBarItem* cursor = items != nullptr ? items->GetFirstRecord() : nullptr; cursor != nullptr;
             cursor = items->GetRecordAfter (cursor))
            if (cursor->m_type == type && ! cursor->IsDeleted())
                found.push_back (cursor);
        return found;
    }

    // A first or second ending's start and end.
    juce::String Ending (const char* type, const char* number, const juce::String& more = {})
    {
        // The type is wrapped in a juce::String so that its text is compared and not its address.
        // Everything but "start" goes on the right barline, "discontinue" as well as "stop". The
        // number is copied as it is, which lets a list such as "1, 2" through, and further
        // attributes must bring their own leading space.
        return "<barline location=\"" + juce::String (juce::String (type) == "start" ? "left" : "right") + "\"><ending number=\""
               + number + "\" type=\"" + type + "\"" + more + "/></barline>";
    }
}

// Runs a table of small scores through the import, each with a check of its own. An ASSERT that
// fails inside a check leaves only that lambda, so the cases after it still run.
TEST_F (MusicXmlBarlinesTest, BarlineCases)
{
    struct TCase
    {
        const char* what;
        // The measures' XML, handed to ImportMeasures as it stands.
        juce::String measures;
        std::function<void (CScore&)> check;
    };
    const TCase cases[] = {
        { "light-heavy with a backward repeat ends the measure with a repeat",
          BarlineMeasures (2, { { 1, "<barline location=\"right\"><bar-style>light-heavy</bar-style><repeat direction=\"backward\"/></barline>" } }),
          [] (CScore& score) {
              // The barline's type and the repeat itself are looked up separately, so both have to
              // be there.
              EXPECT_EQ (score.GetBar (0)->GetRightType(), 3);
              EXPECT_NE (score.GetBar (0)->FindRepeat(), nullptr);
          } },
        { "a forward repeat opens the measure",
          BarlineMeasures (2, { { 2, "<barline location=\"left\"><bar-style>heavy-light</bar-style><repeat direction=\"forward\"/></barline>" } }),
          [] (CScore& score) { EXPECT_EQ (score.GetBar (1)->GetLeftType(), 2); } },
        { "the bar styles' codes",
          BarlineMeasures (5, { { 1, "<barline location=\"right\"><bar-style>light-light</bar-style></barline>" },
                                { 2, "<barline location=\"right\"><bar-style>dashed</bar-style></barline>" },
                                { 3, "<barline location=\"right\"><bar-style>none</bar-style></barline>" },
                                { 4, "<barline location=\"right\"><bar-style>heavy-light</bar-style></barline>" } }),
          [] (CScore& score) {
              // Collected in bar order, so each code lines up with its measure: light-light 1,
              // dashed 5, none 6, heavy-light 7. The fifth measure has no barline of its own and
              // is left out.
              std::vector<int> types;
              for (int b = 0; b < 4; ++b)
                  types.push_back (score.GetBar (b)->GetRightType());
              EXPECT_EQ (types, (std::vector<int> { 1, 5, 6, 7 }));
          } },
        { "an ending from measure 4 to 5 numbered 2 is one closed ending in measure 4",
          BarlineMeasures (6, { { 4, Ending ("start", "2") }, { 5, Ending ("stop", "2") } }),
          [] (CScore& score) {
              const auto endings = BarItems (score, 3, ENDING_OBJ);
              ASSERT_EQ (endings.size(), 1u);
              const auto& ending = static_cast<CEnding&> (*endings[0]);
              EXPECT_EQ (ending.GetText(), "2.");
              // The passes are a bit mask with pass n at bit n - 1, so 2 here means the second
              // pass alone, not two passes.
              EXPECT_EQ (ending.m_numPasses, 2);
              // 2 for an ending over measures 4 and 5; the endings that start and stop within one
              // measure give 1.
              EXPECT_EQ (ending.m_targetBar, 2);
              // A closed end has a hook as high as the one at the start; a height of 0 would leave
              // it open.
              EXPECT_EQ (ending.m_endHeight, ending.m_startHeight);
              EXPECT_NE (ending.m_endHeight, 0);
              // Without default-y the height is 30: 100 + 10 x 30.
              EXPECT_EQ (ending.m_vOffset, 400);
              // The stop only completes the ending begun in measure 4 and must not leave an item
              // in measure 5.
              EXPECT_TRUE (BarItems (score, 4, ENDING_OBJ).empty());
          } },
        { "an ending numbered 1 and discontinued is closed too; its height comes from default-y",
          BarlineMeasures (3, { { 2, Ending ("start", "1", " default-y=\"40\"") + Ending ("discontinue", "1") } }),
          [] (CScore& score) {
              const auto endings = BarItems (score, 1, ENDING_OBJ);
              ASSERT_EQ (endings.size(), 1u);
              const auto& ending = static_cast<CEnding&> (*endings[0]);
              EXPECT_EQ (ending.GetText(), "1.");
              EXPECT_EQ (ending.m_numPasses, 1);
              EXPECT_EQ (ending.m_targetBar, 1);
              // "discontinue" still closes an ending numbered 1, whereas the next case expects the
              // same type to leave number 2 open.
              EXPECT_EQ (ending.m_endHeight, CEnding::NEW_HOOK);
              // 100 + 10 x 40, from the default-y of the start.
              EXPECT_EQ (ending.m_vOffset, 500);
          } },
        { "a second ending discontinued is open at its end",
          BarlineMeasures (3, { { 3, Ending ("start", "2") + Ending ("discontinue", "2") } }),
          [] (CScore& score) {
              const auto endings = BarItems (score, 2, ENDING_OBJ);
              ASSERT_EQ (endings.size(), 1u);
              EXPECT_EQ (static_cast<CEnding&> (*endings[0]).m_endHeight, 0);
          } },
        { "an ending numbered 3 reads 3. and plays in the third pass only",
          BarlineMeasures (2, { { 2, Ending ("start", "3") + Ending ("stop", "3") } }),
          [] (CScore& score) {
              const auto endings = BarItems (score, 1, ENDING_OBJ);
              ASSERT_EQ (endings.size(), 1u);
              EXPECT_EQ (static_cast<CEnding&> (*endings[0]).GetText(), "3.");
              // Bit 2 for the third pass, with the bits of passes 1 and 2 clear.
              EXPECT_EQ (static_cast<CEnding&> (*endings[0]).m_numPasses, 0b100);
          } },
        { "an ending numbered 1, 2 plays in both passes; one numbered 9 in the first",
          BarlineMeasures (2, { { 1, Ending ("start", "1, 2") + Ending ("stop", "1, 2") }, { 2, Ending ("start", "9") + Ending ("stop", "9") } }),
          [] (CScore& score) {
              const auto listed = BarItems (score, 0, ENDING_OBJ);
              const auto ninth = BarItems (score, 1, ENDING_OBJ);
              ASSERT_EQ (listed.size(), 1u);
              ASSERT_EQ (ninth.size(), 1u);
              // Bit 0 for pass 1 and bit 1 for pass 2, which makes 3.
              EXPECT_EQ (static_cast<CEnding&> (*listed[0]).m_numPasses, 0b11);
              // Number 9 is not turned into bit 8, which would be 256, but falls back to the first
              // pass.
              EXPECT_EQ (static_cast<CEnding&> (*ninth[0]).m_numPasses, 1);
          } },
        { "a left barline holding only a segno adds it and makes the left side plain",
          BarlineMeasures (2, { { 2, "<barline location=\"left\"><repeat direction=\"forward\"/></barline><barline location=\"left\"><segno relative-x=\"2\"/></barline>" } }),
          [] (CScore& score) {
              // Two left barlines follow each other in measure 2. The later one has no repeat and
              // no style, and it overrides the forward repeat of the first, so their order
              // matters.
              EXPECT_EQ (score.GetBar (1)->GetLeftType(), 0);
              const auto signs = BarItems (score, 1, TEXTJUMPER_OBJ);
              ASSERT_EQ (signs.size(), 1u);
              EXPECT_EQ (static_cast<CTextJumper&> (*signs[0]).m_kind, CJumper::SEGNO);
              // Each unit of relative-x becomes 1000, so 2 gives 2000.
              EXPECT_EQ (static_cast<CTextJumper&> (*signs[0]).m_textHOffset, 2000);
          } },
        { "a segno after a hairpin that began a measure earlier stands in its own measure",
          BarlineMeasures (2, { { 2, "<barline location=\"right\"><segno/></barline>" } })
              .replace ("<note>", "<direction><direction-type><wedge type=\"crescendo\"/></direction-type></direction><note>", false)
              .replace ("<barline location=\"right\"><segno/>",
                        "<direction><direction-type><wedge type=\"stop\"/></direction-type></direction><barline location=\"right\"><segno/>"),
          [] (CScore& score) {
              // The wedge start is put before the note of both measures, but the stop only before
              // the segno's barline in measure 2. The segno must not be placed in the measure
              // where the hairpin began.
              EXPECT_TRUE (BarItems (score, 0, TEXTJUMPER_OBJ).empty());
              EXPECT_EQ (BarItems (score, 1, TEXTJUMPER_OBJ).size(), 1u);
          } },
        { "a segno with relative-x 40 keeps its offset within 16 bits; a coda of a direction",
          BarlineMeasures (2, { { 1, "<barline location=\"right\"><segno relative-x=\"40\"/></barline>" },
                                { 2, "<barline location=\"right\"><segno relative-x=\"-40\"/></barline>" } })
              .replace ("<note>", "<direction><direction-type><coda/></direction-type></direction><note>"),
          [] (CScore& score) {
              // The replace puts a coda before every note, so each bar holds one coda and one
              // segno.
              std::vector<int> offsets;
              std::vector<int> kinds;
              for (int b = 0; b < 2; ++b)
                  for (CBarItem* item : BarItems (score, b, TEXTJUMPER_OBJ))
                  {
                      kinds.push_back (static_cast<CTextJumper&> (*item).m_kind);
                      offsets.push_back (static_cast<CTextJumper&> (*item).m_textHOffset);
                  }
              // Sorted so that the order of the items within a bar does not matter; the expected
              // list relies on SEGNO not being greater than CODA.
              std::sort (kinds.begin(), kinds.end());
              EXPECT_EQ (kinds, (std::vector<int> { CJumper::SEGNO, CJumper::SEGNO, CJumper::CODA, CJumper::CODA }));
              // 40 x 1000 is 40000 and would not fit 16 bits, so it is held at 32767, and -40000
              // at -32768. The codas' offsets are in the list too, hence the search.
              EXPECT_NE (std::find (offsets.begin(), offsets.end(), 32767), offsets.end());
              EXPECT_NE (std::find (offsets.begin(), offsets.end(), -32768), offsets.end());
          } },
        { "a segno direction before the first note of measure 1 adds a segno there",
          BarlineMeasures (2, {}).replaceFirstOccurrenceOf ("<note>", "<direction placement=\"above\"><direction-type><segno relative-x=\"3\"/>"
                                                                      "</direction-type></direction><note>"),
          [] (CScore& score) {
              const auto signs = BarItems (score, 0, TEXTJUMPER_OBJ);
              ASSERT_EQ (signs.size(), 1u);
              EXPECT_EQ (static_cast<CTextJumper&> (*signs[0]).m_kind, CJumper::SEGNO);
              EXPECT_EQ (static_cast<CTextJumper&> (*signs[0]).m_textHOffset, 3000);
              // Only the first note was given the direction, so the second measure must stay
              // without a sign.
              EXPECT_TRUE (BarItems (score, 1, TEXTJUMPER_OBJ).empty());
          } },
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE (c.what);
        // A failed import ends the whole test here, before a check can look at a score that was
        // not read.
        ASSERT_EQ (ImportMeasures (c.measures), 0);
        c.check (*m_score);
    }
}
