// The MusicXML import's directions and the items they become: texts and
// pizzicato expressions, tempo marks, hairpins from wedges and from words,
// dynamics, pedal lines and signs, octave shifts, brackets; and what it does with
// stops that nothing started and values past their fields.

#include "interchange/CMusicXmlDirectionItems.h"
#include "interchange/CMusicXmlExport.h"
#include "items/CDynamic.h"
#include "items/CExpression.h"
#include "items/CHairpin.h"
#include "items/CPedal.h"
#include "items/COttava.h"
#include "items/CSymbol.h"
#include "items/CTempo.h"
#include "items/CText.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/items/CurrentChain.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "notation/CRawNote.h"
#include "render/FontTable.h"
#include "render/MusicNameTables.h"
#include "render/CArtistSwap.h"
#include "support/CRecordingArtist.h"
#include "support/MusicXmlExportFixture.h"
#include "support/MusicXmlFixture.h"

#include <functional>

namespace
{
    using MusicXmlDirectionsTest = MusicXmlFixture::Test;
    using MusicXmlFixture::Items;

    // A quarter note (divisions 1) of a step and octave, with more children.
    juce::String DirectionQuarter (const char* step = "C", int octave = 5, const juce::String& more = {})
    {
        // The duration of 1 makes a quarter only under divisions of 1, which the first measure's
        // attributes set. Such a note then takes 480 clocks, so the clocks the checks expect are
        // multiples of 480. What is passed as more lands after the type, where a note's notations
        // belong.
        return "<note><pitch><step>" + juce::String (step) + "</step><octave>" + juce::String (octave)
               + "</octave></pitch><duration>1</duration><type>quarter</type>" + more + "</note>";
    }

    // Four quarters.
    juce::String DirectionQuarters()
    {
        // C5, D5, E5 and F5 fill a 4/4 measure exactly. A direction put before this string stands
        // at clock 0, one put after it at the measure's end.
        return DirectionQuarter() + DirectionQuarter ("D") + DirectionQuarter ("E") + DirectionQuarter ("F");
    }

    // A 4/4 measure of a number (the first with its attributes and width).
    juce::String DirectionMeasure (int number, const juce::String& content, int width = 0)
    {
        // Divisions and time are written for measure 1 alone and carry over to the later ones, so
        // a document built with this has to start at number 1. A width of 0 leaves the attribute
        // out; a test of default-x has to pass one, since the position is taken as a share of that
        // width.
        return "<measure number=\"" + juce::String (number) + "\""
               + (width != 0 ? " width=\"" + juce::String (width) + "\"" : juce::String()) + ">"
               + (number == 1 ? "<attributes><divisions>1</divisions><time><beats>4</beats><beat-type>4</beat-type></time></attributes>"
                              : juce::String())
               + content + "</measure>";
    }

    // A direction of one or more direction-types' inner elements.
    juce::String DirectionOf (const juce::String& types, const juce::String& attributes = {}, const juce::String& more = {})
    {
        // What is passed as more follows the last direction-type, where the format wants a
        // direction's offset, staff and sound. The attributes string is joined straight onto the
        // tag name, so it has to begin with a space.
        juce::String text = "<direction" + attributes + ">";
        juce::StringArray parts;
        // A bar character parts the direction-types: "<dynamics><p/></dynamics>|<wedge .../>"
        // gives two of them in one direction. With no quote characters named, the quotes around
        // attribute values are ordinary text and do not hold a token together.
        parts.addTokens (types, "|", {});
        for (const auto& part : parts)
            text += "<direction-type>" + part + "</direction-type>";
        return text + more + "</direction>";
    }

    // The live items of a type in every measure of track 0.
    std::vector<CBarItem*> DirectionItems (CScore& score, TItemType type)
    {
        // The items come measure by measure, and the checks that index the result count on that
        // order. The pointers reach into the score itself, so they have to be gathered again after
        // another import.
        std::vector<CBarItem*> items;
        for (int b = 0; b < score.GetNumBars(); ++b)
            for (CBarItem* item : Items (*score.GetTrkBar (0, b), type))
                items.push_back (item);
        return items;
    }

    // The tempo marks of a measure's bar-level list.
    std::vector<CTempo*> DirectionTempos (CScore& score, int bar)
    {
        // Tempo marks belong to the measure as a whole and not to a track, so the search through
        // the track-bars in DirectionItems would not find them.
        std::vector<CTempo*> tempos;
        // A measure may have no list of its own. The cursor then starts as null and the result is
        // empty, which a check's size assertion reports in place of a crash.
        CItemArray* items = score.GetBar (bar)->GetItems();
        for (CBarItem* cursor = items != nullptr ? items->GetFirstRecord() : nullptr; cursor != nullptr;
             cursor = items->GetRecordAfter (cursor))
            if (cursor->m_type == TEMPO_OBJ && ! cursor->IsDeleted())
                tempos.push_back (static_cast<CTempo*> (cursor));
        return tempos;
    }

    // The text item of a text.
    CText* TextItem (CScore& score, const juce::String& text)
    {
        // The first text that matches exactly wins, in measure order. With none the result is
        // null, so a check asserts on it before reading a field.
        for (CBarItem* item : DirectionItems (score, TEXT_OBJ))
            if (static_cast<CText&> (*item).GetText() == text)
                return static_cast<CText*> (item);
        return nullptr;
    }

    // The cast is unchecked: T has to be the class that belongs to the item type the list was
    // gathered for.
    template <typename T>
    T& OnlyItem (const std::vector<CBarItem*>& items)
    {
        // A fatal assertion needs a function returning void, so a wrong count is only noted here
        // and the function goes on. With two or more items the first is handed back.
        EXPECT_EQ (items.size(), 1u);
        // The checked access throws on an empty list, which fails the test cleanly where plain
        // indexing would read past the end.
        return static_cast<T&> (*items.at (0));
    }
}

// Each row is a small document and a check of the score it becomes. The rows are independent: one
// import a row, and the check looks only at that row's result.
TEST_F (MusicXmlDirectionsTest, DirectionCases)
{
    // The check is a function of its own, so a fatal assertion inside it leaves that check alone
    // and the loop goes on with the next row.
    struct TCase
    {
        const char* what;
        juce::String measures;
        std::function<void (CScore&)> check;
    };
    // The whole table is built before the first import, so the measures are finished strings and
    // the checks may touch a score only through their argument.
    const TCase cases[] = {
        { "a text without placement stands above, one with below under the staff",
          DirectionMeasure (1, DirectionOf ("<words font-size=\"10\">A</words>") + DirectionOf ("<words font-size=\"10\">B</words>", " placement=\"below\"")
                          + DirectionQuarters()),
          [] (CScore& score) {
              ASSERT_NE (TextItem (score, "A"), nullptr);
              ASSERT_NE (TextItem (score, "B"), nullptr);
              // above: -16 x 10 - 0 - 200; below, 80 tenths down (the
              // height 0 would stand it above the staff): 800 - 160 - 200.
              EXPECT_EQ (TextItem (score, "A")->m_vOffset, -360);
              EXPECT_EQ (TextItem (score, "B")->m_vOffset, 440);
          } },
        { "the y of a text above and below",
          DirectionMeasure (1, DirectionOf ("<words font-size=\"10\" default-y=\"20\">A</words>")
                          + DirectionOf ("<words font-size=\"10\" default-y=\"-20\">B</words>", " placement=\"below\"") + DirectionQuarters()),
          [] (CScore& score) {
              ASSERT_NE (TextItem (score, "A"), nullptr);
              ASSERT_NE (TextItem (score, "B"), nullptr);
              // The 20 tenths count ten units each and raise the text by a further 200: -560,
              // against -360 for the same font without a default-y.
              EXPECT_EQ (TextItem (score, "A")->m_vOffset, -160 - 200 - 200);
              // Below, the absolute value of default-y, at least 80 tenths
              // (20 would stand it inside the staff): 800 - 160 - 200.
              EXPECT_EQ (TextItem (score, "B")->m_vOffset, 440);
          } },
        { "a direction-type holding words then dynamics handles only the words",
          DirectionMeasure (1, "<direction><direction-type><words>x</words><dynamics><f/></dynamics></direction-type></direction>" + DirectionQuarters()),
          [] (CScore& score) {
              // The first kind of element decides what a direction-type is read as. Dynamics in a
              // direction-type of their own, as the later rows write them, do become items.
              EXPECT_EQ (DirectionItems (score, TEXT_OBJ).size(), 1u);
              EXPECT_TRUE (DirectionItems (score, DYNAMIC_OBJ).empty());
          } },
        { "words cresc. make a hairpin of one clock carrying the text",
          DirectionMeasure (1, DirectionQuarter() + DirectionOf ("<words>cresc.</words>") + DirectionQuarter() + DirectionQuarter() + DirectionQuarter()),
          [] (CScore& score) {
              // The word has a place but no length, so the hairpin gets the shortest one there is:
              // it starts at clock 480, after one quarter, and ends at clock 481.
              auto& hairpin = OnlyItem<CHairpin> (DirectionItems (score, HAIRPIN_OBJ));
              EXPECT_EQ (hairpin.m_clock, 480);
              EXPECT_EQ (hairpin.m_endBar, 0);
              // The end is kept as a slot and not as a clock, so the expected clock goes through
              // the measure's own conversion before it is compared.
              EXPECT_EQ (hairpin.m_endSlot, score.GetBar (0)->ClockToPos (481, false));
              EXPECT_EQ (hairpin.GetText(), "cresc.");
              EXPECT_EQ (hairpin.m_useText, 1);
              EXPECT_EQ (hairpin.m_hairpinType, CHairpin::CRESCENDO);
              // The word has moved into the hairpin; a text item as well would print it twice.
              EXPECT_TRUE (DirectionItems (score, TEXT_OBJ).empty());
          } },
        { "words dim. stay a text",
          DirectionMeasure (1, DirectionOf ("<words>dim.</words>") + DirectionQuarters()),
          [] (CScore& score) {
              // Of the words tried here, "cresc." and "decresc." turn into hairpins and "dim."
              // does not, although a diminuendo wedge does become a decrescendo.
              EXPECT_TRUE (DirectionItems (score, HAIRPIN_OBJ).empty());
              EXPECT_EQ (OnlyItem<CText> (DirectionItems (score, TEXT_OBJ)).GetText(), "dim.");
          } },
        { "words decresc. make a decrescendo hairpin with its text in use",
          DirectionMeasure (1, DirectionOf ("<words>decresc.</words>") + DirectionQuarters()),
          [] (CScore& score) {
              auto& hairpin = OnlyItem<CHairpin> (DirectionItems (score, HAIRPIN_OBJ));
              EXPECT_EQ (hairpin.m_hairpinType, CHairpin::DECRESCENDO);
              EXPECT_EQ (hairpin.GetText(), "decresc.");
              // The text is in use because the file wrote it as words. The wedge of the next row
              // holds the same "decresc." with this field at 0.
              EXPECT_EQ (hairpin.m_useText, 1);
          } },
        { "a diminuendo wedge is a decrescendo with the program's text unused",
          DirectionMeasure (1, DirectionOf ("<wedge type=\"diminuendo\"/>") + DirectionQuarter() + DirectionQuarter() + DirectionOf ("<wedge type=\"stop\"/>")
                          + DirectionQuarter() + DirectionQuarter()),
          [] (CScore& score) {
              auto& hairpin = OnlyItem<CHairpin> (DirectionItems (score, HAIRPIN_OBJ));
              EXPECT_EQ (hairpin.m_hairpinType, CHairpin::DECRESCENDO);
              EXPECT_EQ (hairpin.GetText(), "decresc.");
              // The text is filled in even for a wedge, so the field alone tells a drawn wedge
              // from a written word. Comparing the texts would not tell the two apart.
              EXPECT_EQ (hairpin.m_useText, 0);
              EXPECT_EQ (hairpin.m_clock, 0);
              // The stop comes after two quarters, at clock 960 of the same measure.
              EXPECT_EQ (hairpin.m_endSlot, score.GetBar (0)->ClockToPos (960, false));
              // Controller 7 is MIDI channel volume, the same one the dynamics play through.
              EXPECT_EQ (hairpin.m_controller, 7);
              EXPECT_EQ (hairpin.m_playType, CHairpin::PLAY_CONTROLLER);
              // The seven playback values fall.
              EXPECT_GT (hairpin.m_values[0], hairpin.m_values[6]);
          } },
        { "a wedge spanning two measures ends in the second",
          DirectionMeasure (1, DirectionOf ("<wedge type=\"crescendo\"/>") + DirectionQuarters()) + DirectionMeasure (2, DirectionQuarter() + DirectionOf ("<wedge type=\"stop\"/>") + DirectionQuarter() + DirectionQuarter() + DirectionQuarter()),
          [] (CScore& score) {
              auto& hairpin = OnlyItem<CHairpin> (DirectionItems (score, HAIRPIN_OBJ));
              // Measures count from 0, so 1 is the second. The end slot is measured inside that
              // end measure, which is why the next check asks measure 1 and not the starting one:
              // one quarter in, clock 480.
              EXPECT_EQ (hairpin.m_endBar, 1);
              EXPECT_EQ (hairpin.m_endSlot, score.GetBar (1)->ClockToPos (480, false));
          } },
        { "a wedge stopped at its own clock starts at the previous note's clock",
          DirectionMeasure (1, DirectionQuarter() + DirectionQuarter() + DirectionOf ("<wedge type=\"crescendo\"/>") + DirectionOf ("<wedge type=\"stop\"/>") + DirectionQuarter() + DirectionQuarter()),
          [] (CScore& score) { EXPECT_EQ (OnlyItem<CHairpin> (DirectionItems (score, HAIRPIN_OBJ)).m_clock, 480); } },
        { "a hairpin sharing its clock with mf starts after it",
          DirectionMeasure (1, DirectionOf ("<dynamics><mf/></dynamics>") + DirectionOf ("<wedge type=\"crescendo\"/>") + DirectionQuarter() + DirectionQuarter()
                          + DirectionOf ("<wedge type=\"stop\"/>") + DirectionQuarter() + DirectionQuarter()),
          [] (CScore& score) { EXPECT_EQ (OnlyItem<CHairpin> (DirectionItems (score, HAIRPIN_OBJ)).m_startHOffset, 300); } },
        { "and after sfz further",
          DirectionMeasure (1, DirectionOf ("<dynamics><sfz/></dynamics>") + DirectionOf ("<wedge type=\"crescendo\"/>") + DirectionQuarter() + DirectionQuarter()
                          + DirectionOf ("<wedge type=\"stop\"/>") + DirectionQuarter() + DirectionQuarter()),
          [] (CScore& score) { EXPECT_EQ (OnlyItem<CHairpin> (DirectionItems (score, HAIRPIN_OBJ)).m_startHOffset, 400); } },
        { "a wedge right after a dynamic starts at its clock's slot, whatever its default-x",
          DirectionMeasure (1, DirectionOf ("<dynamics><p/></dynamics>|<wedge type=\"crescendo\" default-x=\"100\"/>") + DirectionQuarter() + DirectionQuarter()
                           + DirectionOf ("<wedge type=\"stop\"/>") + DirectionQuarter() + DirectionQuarter(), 240),
          [] (CScore& score) {
              // A direction's default-x counts from its note, not from the
              // measure's start: the hairpin stands at clock 0's slot.
              EXPECT_EQ (OnlyItem<CHairpin> (DirectionItems (score, HAIRPIN_OBJ)).m_slot, score.GetBar (0)->ClockToPos (0, false));
          } },
        { "sffz stands 100 further right, mf and pp not; each plays its default",
          DirectionMeasure (1, DirectionOf ("<dynamics><sffz/></dynamics>") + DirectionQuarter() + DirectionOf ("<dynamics><mf/></dynamics>") + DirectionQuarter()
                          + DirectionOf ("<dynamics halign=\"left\"><pp/></dynamics>") + DirectionQuarter() + DirectionQuarter()),
          [] (CScore& score) {
              // The three stand at clocks 0, 480 and 960 and come back in that order, which the
              // indexes below rely on.
              const auto dynamics = DirectionItems (score, DYNAMIC_OBJ);
              ASSERT_EQ (dynamics.size(), 3u);
              const auto& sffz = static_cast<CDynamic&> (*dynamics[0]);
              const auto& mf = static_cast<CDynamic&> (*dynamics[1]);
              const auto& pp = static_cast<CDynamic&> (*dynamics[2]);
              EXPECT_EQ (sffz.m_index, 13);
              // An ordinary mark without halign stands at 100, as the mf shows; the wide sffz gets
              // 100 more, 200 in all. The pp, written with halign left, stands at 0.
              EXPECT_EQ (sffz.m_hOffset, 200);
              EXPECT_EQ (mf.m_index, 5);
              EXPECT_EQ (mf.m_hOffset, 100);
              EXPECT_EQ (mf.m_clock, 480);
              EXPECT_EQ (pp.m_hOffset, 0);
              EXPECT_EQ (mf.m_ctrl, 7);
              // The expected value comes from the importer's own function, so this check holds if
              // the values are tuned. The comparison after it is the independent one: whatever the
              // values are, pp has to be softer than mf.
              EXPECT_EQ (mf.m_value, CMusicXmlDirectionItems::DefaultDynamicValue (5));
              EXPECT_LT (pp.m_value, mf.m_value);
          } },
        { "each of the 16 dynamics elements becomes its kind, drawn as the mark of that name",
          [] {
              // This function is called on the spot, since the row needs a finished string.
              // Sixteen names spread over four measures of four quarters: measure index 2 and
              // quarter index 1 take name 2 x 4 + 1 = 9, so the items come back in the order of
              // the names.
              juce::String measures;
              for (int m = 0; m < 4; ++m)
              {
                  juce::String content;
                  for (int q = 0; q < 4; ++q)
                      content += DirectionOf ("<dynamics><" + juce::String (gXmlDynamicNames[static_cast<std::size_t> (m * 4 + q)]) + "/></dynamics>")
                                 + DirectionQuarter();
                  measures += DirectionMeasure (m + 1, content);
              }
              return measures;
          }(),
          [] (CScore& score) {
              const auto dynamics = DirectionItems (score, DYNAMIC_OBJ);
              // The count is asserted first because the loop uses the item's index to read the
              // table of names as well.
              ASSERT_EQ (dynamics.size(), 16u);
              for (std::size_t i = 0; i < dynamics.size(); ++i)
              {
                  // The kind is an index shared by two tables, the import's element names and the
                  // drawn marks. Comparing the number alone would miss a mark table in another
                  // order, so the name of the mark is compared too.
                  const int kind = static_cast<CDynamic&> (*dynamics[i]).m_index;
                  EXPECT_EQ (kind, static_cast<int> (i));
                  ASSERT_NE (CDynamic::GetMark (kind), nullptr);
                  EXPECT_STREQ (CDynamic::GetMark (kind)->name, gXmlDynamicNames[i]);
              }
          } },
        { "a dynamic inside a note's notations",
          DirectionMeasure (1, DirectionQuarter ("C", 5, "<notations><dynamics placement=\"above\"><fp/></dynamics></notations>") + DirectionQuarter() + DirectionQuarter() + DirectionQuarter()),
          [] (CScore& score) { EXPECT_EQ (OnlyItem<CDynamic> (DirectionItems (score, DYNAMIC_OBJ)).m_index, 14); } },
        { "words with a sound tempo make a quarter tempo in the tempo font",
          DirectionMeasure (1, DirectionOf ("<words>Allegro</words>", {}, "<sound tempo=\"132\"/>") + DirectionQuarters()),
          [] (CScore& score) {
              const auto tempos = DirectionTempos (score, 0);
              // Exactly one mark: the words and the sound of the same direction join in one tempo,
              // and neither makes a second.
              ASSERT_EQ (tempos.size(), 1u);
              EXPECT_EQ (tempos[0]->GetNoteHead(), 3);
              // The value is kept in hundredths of a beat a minute: 132 x 100 = 13200.
              EXPECT_EQ (tempos[0]->m_displayedValue, 13200);
              EXPECT_EQ (tempos[0]->GetMetroText(), "Allegro");
              // The file gave a sound and a word but no metronome, so the number is there for
              // playback and stays hidden. The metronome row below expects the flag set.
              EXPECT_FALSE (tempos[0]->HasFlag1 (CTempo::SHOW_METRO));
              EXPECT_EQ (tempos[0]->m_metroFont.m_size, 10);
              // The word is now the tempo's own text and must not stand beside it as a text item.
              EXPECT_TRUE (DirectionItems (score, TEXT_OBJ).empty());
          } },
        { "a metronome of a half note at 120 shows 12000 (its number counts halves)",
          DirectionMeasure (1, DirectionOf ("<metronome parentheses=\"yes\"><beat-unit>half</beat-unit><per-minute>120</per-minute></metronome>") + DirectionQuarters()),
          [] (CScore& score) {
              const auto tempos = DirectionTempos (score, 0);
              ASSERT_EQ (tempos.size(), 1u);
              // The note head of a half is 2, where the quarter of the row above is 3.
              EXPECT_EQ (tempos[0]->GetNoteHead(), 2);
              // The number stays 120 x 100 and is not turned into quarters, which would be 240 and
              // give 24000. Whoever reads it has to take the note head into account.
              EXPECT_EQ (tempos[0]->m_displayedValue, 12000);
              EXPECT_TRUE (tempos[0]->HasFlag1 (CTempo::HAS_PAREN));
              EXPECT_TRUE (tempos[0]->HasFlag1 (CTempo::SHOW_METRO));
          } },
        { "a metronome whose number follows a letter (\"c. 100\") plays that number",
          DirectionMeasure (1, DirectionOf ("<metronome><beat-unit>quarter</beat-unit><beat-unit-dot/><per-minute>c. 100</per-minute></metronome>") + DirectionQuarters()),
          [] (CScore& score) {
              const auto tempos = DirectionTempos (score, 0);
              ASSERT_EQ (tempos.size(), 1u);
              EXPECT_TRUE (tempos[0]->HasFlag1 (CTempo::HAS_DOT));
              // The letter, the full stop and the space before the number are passed over, and 100
              // x 100 gives 10000. The dot of the beat unit is a flag of its own and does not
              // change the number.
              EXPECT_EQ (tempos[0]->m_displayedValue, 10000);
          } },
        { "Pizzicato makes a playing expression, PIZZ. a text",
          DirectionMeasure (1, DirectionOf ("<words>Pizzicato</words>") + DirectionOf ("<words>PIZZ.</words>") + DirectionQuarters()),
          [] (CScore& score) {
              // Asking for exactly one expression and exactly one text shows that neither
              // direction was taken both ways.
              auto& expression = OnlyItem<CExpression> (DirectionItems (score, EXPRESSION_OBJ));
              EXPECT_EQ (expression.GetExprKind(), CExpression::PLAYBACK_EVENT);
              // The direction gives only a word; this height and the font, velocity and enclosure
              // checked below are values the import fills in itself.
              EXPECT_EQ (expression.m_vOffset, -300);
              EXPECT_EQ (expression.m_font.m_size, 9);
              EXPECT_EQ (expression.m_font.m_id, gFallbackFont.m_id);
              EXPECT_EQ (expression.m_playback.m_ksVelocity, 80);
              EXPECT_EQ (expression.m_enclosure.enclThickness, 16);
              EXPECT_EQ (expression.GetText(), "Pizzicato");
              EXPECT_TRUE (expression.HasFlag2 (CExpression::PRINT_TEXT));
              EXPECT_EQ (OnlyItem<CText> (DirectionItems (score, TEXT_OBJ)).GetText(), "PIZZ.");
          } },
        { "default-x 120 in a measure 240 wide gives slot 512",
          DirectionMeasure (1, DirectionQuarter() + DirectionQuarter() + DirectionOf ("<words default-x=\"120\">mid</words>") + DirectionQuarter() + DirectionQuarter(), 240),
          [] (CScore& score) { EXPECT_EQ (OnlyItem<CText> (DirectionItems (score, TEXT_OBJ)).m_slot, 512); } },
        { "a pedal without a line makes the down and up signs playing controller 65",
          DirectionMeasure (1, DirectionOf ("<pedal type=\"start\"/>") + DirectionQuarter() + DirectionQuarter() + DirectionOf ("<pedal type=\"stop\"/>") + DirectionQuarter() + DirectionQuarter()),
          [] (CScore& score) {
              const auto symbols = DirectionItems (score, SYMBOL_OBJ);
              // One sign comes from the start and one from the stop, in that order. Without a line
              // the two are separate items, so nothing but their order and clock pairs them.
              ASSERT_EQ (symbols.size(), 2u);
              const auto& down = static_cast<CSymbol&> (*symbols[0]);
              const auto& up = static_cast<CSymbol&> (*symbols[1]);
              EXPECT_EQ (down.m_data, 0xE650);
              EXPECT_EQ (down.m_playback.m_ctrlNum[0], 65);
              EXPECT_EQ (down.m_playback.m_ctrlValue[0], 127);
              EXPECT_EQ (up.m_data, 0xE655);
              EXPECT_EQ (up.m_playback.m_ctrlNum[0], 65);
              EXPECT_EQ (up.m_playback.m_ctrlValue[0], 0);
              // The release at the stop's clock; both under the staff, where a
              // pedal line of a direction that names no side stands (800 - 200),
              // or further down, off the notes.
              EXPECT_EQ (up.m_clock, 960);
              EXPECT_GE (down.m_vOffset, 600);
              // Only line="yes" asks for a line. A line item as well as the two signs would show
              // the same pedal twice.
              EXPECT_TRUE (DirectionItems (score, PEDAL_OBJ).empty());
          } },
        { "a pedal line runs from its start to its stop with its change points",
          DirectionMeasure (1, DirectionOf ("<pedal type=\"start\" line=\"yes\"/>") + DirectionQuarter() + DirectionOf ("<pedal type=\"change\" line=\"yes\"/>")
                          + DirectionQuarter() + DirectionQuarter() + DirectionQuarter())
              + DirectionMeasure (2, DirectionQuarter() + DirectionOf ("<pedal type=\"change\" line=\"yes\"/>") + DirectionQuarter()
                                + DirectionOf ("<pedal type=\"stop\" line=\"yes\"/>") + DirectionQuarter() + DirectionQuarter()),
          [] (CScore& score) {
              // Two changes and a barline lie between start and stop, yet one item has to come
              // out: a change adds a point to the open pedal and does not begin a new one.
              auto& pedal = OnlyItem<CPedal> (DirectionItems (score, PEDAL_OBJ));
              EXPECT_EQ (pedal.m_kind, CPedal::NOTCHED) << "a line without sign=\"yes\" is a bracket";
              EXPECT_EQ (pedal.m_endBar, 1);
              // The end slot belongs to the measure it ends in, so the second measure's track-bar
              // converts it: two quarters in, clock 960.
              EXPECT_EQ (pedal.m_endSlot, score.GetTrkBar (0, 1)->ClockToSlot (960));
              ASSERT_EQ (pedal.m_numPoints, 2);
              // Each point adds ten bytes to the record, 20 for the two changes. The length has to
              // grow with the points, or the item after the pedal would be looked for in the wrong
              // place.
              EXPECT_EQ (pedal.m_length, CBend::RECORD_LENGTH + 20);
              // The newest point first: a measure on, then the first measure's second beat.
              EXPECT_EQ (pedal.GetPointSlot (0), 1024 + score.GetTrkBar (0, 1)->ClockToSlot (480) - pedal.m_slot);
              // A point is kept as a distance from the pedal's own slot. A change in the starting
              // measure is a plain difference; one a measure later has 1024 added, the slots of
              // one measure.
              EXPECT_EQ (pedal.GetPointSlot (1), score.GetTrkBar (0, 0)->ClockToSlot (480) - pedal.m_slot);
          } },
        { "octave shifts 1 and 2 open and close independently",
          DirectionMeasure (1, DirectionOf ("<octave-shift type=\"down\" size=\"8\" number=\"1\"/>") + DirectionQuarter()
                          + DirectionOf ("<octave-shift type=\"up\" size=\"8\" number=\"2\"/>") + DirectionQuarter()
                          + DirectionOf ("<octave-shift type=\"stop\" size=\"8\" number=\"1\"/>") + DirectionQuarter()
                          + DirectionOf ("<octave-shift type=\"stop\" size=\"8\" number=\"2\"/>") + DirectionQuarter()),
          [] (CScore& score) {
              const auto ottavas = DirectionItems (score, OTTAVA_OBJ);
              ASSERT_EQ (ottavas.size(), 2u);
              std::vector<int> kinds;
              for (CBarItem* item : ottavas)
                  kinds.push_back (static_cast<COttava&> (*item).GetOttavaType());
              // The order of the two items is not what is tested, so the kinds are sorted first.
              // The expected pair has to be listed in rising order of value for the comparison to
              // hold.
              std::sort (kinds.begin(), kinds.end());
              EXPECT_EQ (kinds, (std::vector<int> { COttava::OTTAVA_ALTA, COttava::OTTAVA_BASSA }));
          } },
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE (c.what);
        // An import that fails ends the whole test here, since the check would otherwise read a
        // score that is not this row's. The trace above names the row in the failure.
        ASSERT_EQ (ImportMeasures (c.measures), 0);
        c.check (*m_score);
    }
}

TEST_F (MusicXmlDirectionsTest, OctaveShiftOnTheSecondStaffOfAPianoPart)
{
    // Two staves in one part, a G clef on the first and an F clef on the second, so a direction
    // has to say by its staff element which of them it is for.
    const juce::String attributes = "<attributes><divisions>1</divisions><time><beats>4</beats><beat-type>4</beat-type></time>"
                                    "<staves>2</staves><clef number=\"1\"><sign>G</sign><line>2</line></clef>"
                                    "<clef number=\"2\"><sign>F</sign><line>4</line></clef></attributes>";
    const juce::String bass = "<note><pitch><step>C</step><octave>2</octave></pitch><duration>4</duration><type>whole</type><staff>2</staff></note>";
    // The backup of four quarters returns to the start of the measure, so the bass note and its
    // octave shift begin at clock 0 together with the upper staff's note.
    const juce::String measure = "<measure number=\"1\">" + attributes + "<note><pitch><step>C</step><octave>5</octave></pitch><duration>4</duration><type>whole</type><staff>1</staff></note>"
                                 "<backup><duration>4</duration></backup>"
                                 + DirectionOf ("<octave-shift type=\"up\" size=\"8\"/>", {}, "<staff>2</staff>") + bass
                                 + DirectionOf ("<octave-shift type=\"stop\" size=\"8\"/>", {}, "<staff>2</staff>") + "</measure>";
    // The second part is there to be wrong in: if staff 2 of the first part were taken for the
    // second track, the ottava would turn up in it.
    ASSERT_EQ (ImportParts ("<score-part id=\"P1\"><part-name>Piano</part-name></score-part><score-part id=\"P2\"><part-name>Two</part-name></score-part>",
                            "<part id=\"P1\">" + measure + "</part><part id=\"P2\">" + DirectionMeasure (1, DirectionQuarters()) + "</part>"),
               0);
    auto& ottava = OnlyItem<COttava> (Items (*m_score->GetTrkBar (0, 0), OTTAVA_OBJ));
    // Staves count from 0 inside a track, so the file's staff 2 is 1 here. Both staves share the
    // one track-bar.
    EXPECT_EQ (ottava.GetStaff(), 1);
    EXPECT_EQ (ottava.GetOttavaType(), COttava::OTTAVA_BASSA);
    EXPECT_TRUE (Items (*m_score->GetTrkBar (1, 0), OTTAVA_OBJ).empty());
    // The sounding C2 under an 8vb is written an octave higher, C3; the
    // ottava plays it down again.
    std::vector<int> pitches;
    // The track-bar holds the notes of both staves, so the upper C5 has to be left out by its
    // staff.
    for (CBarItem* note : Items (*m_score->GetTrkBar (0, 0), NOTE_OBJ))
        if (note->GetStaff() == 1)
            pitches.push_back (static_cast<CRawNote&> (*note).m_firstPart.m_pitch);
    // C2 is MIDI pitch 36, and an octave more makes 48. The single entry also shows that the bass
    // note was not doubled.
    EXPECT_EQ (pitches, (std::vector<int> { 48 }));
}

TEST_F (MusicXmlDirectionsTest, BadInputIsHeldWithinTheItems)
{
    // The same kind of row as in the test of the ordinary cases: a document and a check of its
    // own.
    struct TCase
    {
        const char* what;
        juce::String measures;
        std::function<void (CScore&)> check;
    };
    // Octave shifts: the kind of the sign and the sounding C5 of the written
    // note an octave or two away.
    const auto shifted = [] (const char* type, int size, int octave) {
        // The stop comes after the first note, so that note alone lies under the sign. The second
        // note is fixed at C5 to show that the shift has ended; the last two only fill the
        // measure.
        return DirectionMeasure (1, DirectionOf ("<octave-shift type=\"" + juce::String (type) + "\" size=\"" + juce::String (size) + "\"/>")
                               + DirectionQuarter ("C", octave) + DirectionOf ("<octave-shift type=\"stop\" size=\"" + juce::String (size) + "\"/>")
                               + DirectionQuarter ("C", 5) + DirectionQuarter() + DirectionQuarter());
    };
    // This returns a check made for one row. It takes the kind and the pitch by value because it
    // runs long after the call that built it has returned.
    const auto ottavaOf = [] (int kind, int pitch) {
        return [kind, pitch] (CScore& score) {
            EXPECT_EQ (OnlyItem<COttava> (DirectionItems (score, OTTAVA_OBJ)).GetOttavaType(), kind);
            const auto notes = DirectionItems (score, NOTE_OBJ);
            ASSERT_EQ (notes.size(), 4u);
            // The three rows reach the same 72 from different sides: C6 is 84 less 12, C4 is 60
            // plus 12, and C7 is 96 less 24.
            EXPECT_EQ (static_cast<CRawNote&> (*notes[0]).m_firstPart.m_pitch, pitch);
            // After the stop the octave is read as written.
            EXPECT_EQ (static_cast<CRawNote&> (*notes[1]).m_firstPart.m_pitch, 72);
        };
    };
    const TCase cases[] = {
        // MusicXML writes the sounding pitch; "down" shows the notes an
        // octave lower under an 8va.
        { "down 8 is an 8va over notes written an octave lower", shifted ("down", 8, 6), ottavaOf (COttava::OTTAVA_ALTA, 72) },
        { "up 8 is an 8vb over notes written an octave higher", shifted ("up", 8, 4), ottavaOf (COttava::OTTAVA_BASSA, 72) },
        { "down 15 is a 15ma over notes written two octaves lower", shifted ("down", 15, 7), ottavaOf (COttava::QUINDICESIMA_ALTA, 72) },
        { "stops without a start are passed over",
          DirectionMeasure (1, DirectionOf ("<wedge type=\"stop\" number=\"2\"/>") + DirectionOf ("<octave-shift type=\"stop\"/>")
                          + DirectionOf ("<pedal type=\"stop\"/>") + DirectionOf ("<pedal type=\"change\" line=\"yes\"/>") + DirectionQuarters()),
          [] (CScore& score) {
              // A stop or a change needs an open item to act on. With none it leaves nothing
              // behind, neither an empty item nor a guess at where a start might have been.
              EXPECT_TRUE (DirectionItems (score, HAIRPIN_OBJ).empty());
              EXPECT_TRUE (DirectionItems (score, OTTAVA_OBJ).empty());
              EXPECT_TRUE (DirectionItems (score, PEDAL_OBJ).empty());
              // The notes after the stray directions still come in, so passing one over does not
              // break off the measure.
              EXPECT_EQ (DirectionItems (score, NOTE_OBJ).size(), 4u);
          } },
        { "a second pedal start while one is open ends that one where it begins",
          DirectionMeasure (1, DirectionOf ("<pedal type=\"start\" line=\"yes\"/>") + DirectionQuarter() + DirectionOf ("<pedal type=\"start\" line=\"yes\"/>")
                          + DirectionQuarter() + DirectionOf ("<pedal type=\"stop\" line=\"yes\"/>") + DirectionQuarter() + DirectionQuarter()),
          [] (CScore& score) {
              // Both starts keep their item. The single stop belongs to the second, which is the
              // one open at that time.
              const auto pedals = DirectionItems (score, PEDAL_OBJ);
              ASSERT_EQ (pedals.size(), 2u);
              CTrkBar& trkBar = *score.GetTrkBar (0, 0);
              EXPECT_EQ (pedals[0]->m_clock, 0);
              // The first pedal ends at clock 480, exactly where the second begins, so the two
              // meet without a gap or an overlap.
              EXPECT_EQ (static_cast<CPedal&> (*pedals[0]).m_endSlot, trkBar.ClockToSlot (480));
              EXPECT_EQ (pedals[1]->m_clock, 480);
              EXPECT_EQ (static_cast<CPedal&> (*pedals[1]).m_endSlot, trkBar.ClockToSlot (960));
          } },
        { "a huge tempo and a huge offset stay in their fields",
          DirectionMeasure (1, DirectionOf ("<words>Presto</words>", {}, "<offset>99999999</offset><sound tempo=\"99999999\"/>") + DirectionQuarters()),
          [] (CScore& score) {
              // The mark is looked for in the first measure: an offset far beyond the measure must
              // not carry it out or lose it.
              const auto tempos = DirectionTempos (score, 0);
              ASSERT_EQ (tempos.size(), 1u);
              // The value is capped at 30000 hundredths, a tempo of 300, and does not wrap around
              // in its field.
              EXPECT_EQ (tempos[0]->m_displayedValue, 30000);
          } },
        { "a long text is cut on a character boundary",
          DirectionMeasure (1, DirectionOf ("<words>" + juce::String::repeatedString (juce::CharPointer_UTF8 ("\xc3\xa9"), 700) + "</words>") + DirectionQuarters()),
          [] (CScore& score) {
              // Every letter takes two bytes in UTF-8, so the 512 characters that remain are 1024
              // bytes. A cut through the middle of a letter would leave a stray byte, which the
              // check for that one letter would catch.
              const juce::String text = OnlyItem<CText> (DirectionItems (score, TEXT_OBJ)).GetText();
              EXPECT_EQ (text.length(), 512);
              EXPECT_TRUE (text.containsOnly (juce::CharPointer_UTF8 ("\xc3\xa9")));
          } },
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE (c.what);
        ASSERT_EQ (ImportMeasures (c.measures), 0);
        c.check (*m_score);
    }
}

TEST_F (MusicXmlDirectionsTest, PedalChangesThatMoveTheBufferKeepThePedalWhole)
{
    // Every change grows the pedal record and the track-bar's buffer with it;
    // the points must land in the pedal wherever the buffer went.
    juce::String content = DirectionOf ("<pedal type=\"start\" line=\"yes\"/>");
    // A word goes in before each change, so other items join the buffer between one growth of the
    // pedal and the next. The first change comes before any note, at the pedal's own start, where
    // its distance is smallest.
    for (int i = 0; i < 24; ++i)
        content += DirectionOf ("<words>w" + juce::String (i) + "</words>") + DirectionOf ("<pedal type=\"change\" line=\"yes\"/>")
                   + "<note><pitch><step>C</step><octave>5</octave></pitch><duration>1</duration><type>16th</type></note>";
    content += DirectionOf ("<pedal type=\"stop\" line=\"yes\"/>");
    // The measure is written by hand because DirectionMeasure is fixed to divisions of 1 and 4/4.
    // With divisions of 4 a duration of 1 is a sixteenth, and 24 of them make the six quarters of
    // 6/4.
    const juce::String measure = "<measure number=\"1\"><attributes><divisions>4</divisions><time><beats>6</beats><beat-type>4</beat-type></time></attributes>"
                                 + content + "</measure>";
    ASSERT_EQ (ImportMeasures (measure), 0);
    auto& pedal = OnlyItem<CPedal> (DirectionItems (*m_score, PEDAL_OBJ));
    // The count is fatal because the loop below reads all 24 points.
    ASSERT_EQ (pedal.m_numPoints, 24);
    // Ten bytes a point, as in the shorter pedal line: 240 bytes over the bare record.
    EXPECT_EQ (pedal.m_length, CBend::RECORD_LENGTH + 24 * 10);
    // Newest first: the slots fall from the last change to the first.
    for (int i = 1; i < 24; ++i)
        EXPECT_LE (pedal.GetPointSlot (i), pedal.GetPointSlot (i - 1)) << i;
    // The texts are the neighbours in the buffer. If the pedal had grown over them or been written
    // to its old place, some would be missing.
    EXPECT_EQ (DirectionItems (*m_score, TEXT_OBJ).size(), 24u);
}

// The text is added by a direct call, with no direction read, so a request that gives both a clock
// and an x can be checked by itself.
TEST_F (MusicXmlDirectionsTest, TextPlacedByDefaultXTakesClockZero)
{
    // The starting value is not the one for success, so a run that leaves the result alone fails
    // the assertion.
    int result = -1;
    const auto context = RunContext (Document ("<score-part id=\"P1\"/>", "<part id=\"P1\">" + DirectionMeasure (1, DirectionQuarters(), 240) + "</part>"), result);
    ASSERT_EQ (result, 0);
    // The request names only a measure. The part comes from the context, so it is set to the first
    // one before the call.
    context->m_currentPart = context->m_partIndex = 0;
    TXmlText request;
    request.measure = 0;
    // The clock and the x disagree in kind but not in place: both mean the middle of the measure.
    // The clock checked afterwards is what shows which of them was used.
    request.clock = 960;
    request.x = 120;
    request.text = "mid";
    request.font = gFallbackFont;
    ASSERT_TRUE (CMusicXmlDirectionItems (*context).AddText (request));
    const CText* text = TextItem (*m_score, "mid");
    ASSERT_NE (text, nullptr);
    // 120 of a width of 240 is half the measure, and half of its 1024 slots is 512.
    EXPECT_EQ (text->m_slot, 512);
    // The clock asked for was 960. A text placed by its x drops it and keeps 0, so the slot alone
    // says where it stands.
    EXPECT_EQ (text->m_clock, 0);
    // The x is used up by the slot; kept as an offset too, it would move the text twice.
    EXPECT_EQ (text->m_hOffset, 0);
    ASSERT_NE (text->GetSingleFont(), nullptr);
    EXPECT_EQ (text->GetSingleFont()->m_id, gFallbackFont.m_id);
}

namespace
{
    // What a bracket draws: its line's style (0 solid, 1 dashed), the side
    // of the staff it stands on, and the hooks at its start and end (-1 up,
    // 1 down, 0 none).
    struct TDrawnBracket
    {
        // No row expects a style of -1, so a bracket that drew nothing cannot pass for one that
        // was meant.
        int style = -1;
        bool above = false;
        int startHook = 0;
        int endHook = 0;
        // All four fields take part, so a right line with a wrong hook still differs.
        bool operator== (const TDrawnBracket&) const = default;
    };

    // GoogleTest prints a failed comparison through this operator, so the message tells the style,
    // side and hooks in words.
    std::ostream& operator<< (std::ostream& out, const TDrawnBracket& b)
    {
        return out << "style " << b.style << (b.above ? " above" : " below") << ", hooks " << b.startHook << " / " << b.endHook;
    }

    // Each expression of track 0 with a hook, drawn on the laid-out first
    // page: its horizontal line, where it stands and the upright strokes
    // at the line's two ends.
    std::vector<TDrawnBracket> DrawnBrackets (CScore& score)
    {
        // The page has to be laid out before an item is drawn again by itself, since the line's
        // ends and the staff's place come from the layout.
        MusicXmlFixture::DrawFirstPageOnce (score, 100);
        std::vector<TDrawnBracket> found;
        for (int b = 0; b < score.GetNumBars(); ++b)
            for (CBarItem* item : Items (*score.GetTrkBar (0, b), EXPRESSION_OBJ))
            {
                auto& line = static_cast<CExpression&> (*item);
                // Expressions without an end cap are other texts or lines of the same file and
                // would spoil the count of one that the test asserts.
                if (line.GetEndCap() == 0)
                    continue;
                CRecordingArtist artist;
                // The recording artist stands in only for this pass of the loop, and each
                // expression gets a new one, so the strokes of one bracket cannot mix with those
                // of the next.
                const CArtistSwap recording (artist);
                // The chain is linked before the current staff is read and before the item is
                // drawn; in the other order both could still belong to the measure before.
                score.GetTrkBar (0, b)->LinkChain();
                const CStaff* staff = gCurStaff;
                line.Draw();
                TDrawnBracket drawn;
                std::vector<CRecordingArtist::TCall> strokes;
                for (const auto& call : artist.TopLevel())
                    if (call.m_name == "DrawStyledLine")
                        strokes.push_back (call);
                // The function returns a list, so a fatal assertion is not possible here. The
                // untouched default goes in instead: the count stays right and the comparison
                // fails.
                if (strokes.empty() || staff == nullptr)
                {
                    found.push_back (drawn);
                    continue;
                }
                // The first stroke is taken as the line itself and the rest as hooks. The first
                // four arguments are the x and y of the start, then of the end; the fifth is the
                // style.
                const auto& level = strokes.front().m_args;
                drawn.style = static_cast<int> (level[4]);
                // Heights grow downwards on the page, so a smaller y than the staff's top means
                // the line is above.
                drawn.above = level[1] < staff->GetTop (0);
                EXPECT_EQ (level[1], level[3]) << "the line is level";
                EXPECT_GT (level[2], level[0]) << "the line runs to the right";
                for (std::size_t i = 1; i < strokes.size(); ++i)
                {
                    const auto& a = strokes[i].m_args;
                    EXPECT_EQ (a[0], a[2]) << "a hook stands upright";
                    // A hook is drawn from the line to its free end, so an end with a smaller y
                    // points up.
                    const int side = a[3] < a[1] ? -1 : 1;
                    // The x has to equal an end of the line exactly. A stroke at neither end sets
                    // no hook, and the bracket then differs from the one meant.
                    if (a[0] == level[0])
                        drawn.startHook = side;
                    else if (a[0] == level[2])
                        drawn.endHook = side;
                }
                found.push_back (drawn);
            }
        return found;
    }
}

// A bracket direction draws its line from its start to its stop, solid or
// dashed, on the side of the staff its placement names, with the hooks its
// line ends give: the suite's bracket under measure 10 hooked up at both
// ends, a dashed one above across a barline hooked down, one hooked at its
// stop alone; and each again after the export wrote it out.
TEST_F (MusicXmlDirectionsTest, BracketsDrawTheirLineAndHooks)
{
    // The extra attributes are only used for the line type. The row that leaves it out at its
    // start expects a solid line.
    const auto bracket = [] (const char* type, const char* lineEnd, const char* more = "") {
        return juce::String ("<bracket type=\"") + type + "\" line-end=\"" + lineEnd + "\"" + more + "/>";
    };
    // The rows hold files and not measures because one of them is the suite's own document.
    struct TCase
    {
        juce::File file;
        TDrawnBracket meant;
    };
    // The files are written while the table is built. In the dashed row only the start names the
    // line type, so the style has to carry over the barline to the stop. The last row has a start
    // without a hook, which shows that each end keeps its own.
    const TCase cases[] = {
        { SuiteFile ("31a-Directions.xml"), { 0, false, -1, -1 } },
        { WriteFile ("dashed.xml",
                     Document ("<score-part id=\"P1\"/>",
                               "<part id=\"P1\">"
                                   + DirectionMeasure (1, DirectionQuarter() + DirectionQuarter ("D")
                                                              + DirectionOf (bracket ("start", "down", " line-type=\"dashed\""), " placement=\"above\"")
                                                              + DirectionQuarter ("E") + DirectionQuarter ("F"))
                                   + DirectionMeasure (2, DirectionQuarter ("G") + DirectionOf (bracket ("stop", "down"), " placement=\"above\"")
                                                              + DirectionQuarter ("A") + DirectionQuarter ("B") + DirectionQuarter ("C"))
                                   + "</part>")),
          { 1, true, 1, 1 } },
        { WriteFile ("stop-hook.xml",
                     Document ("<score-part id=\"P1\"/>",
                               "<part id=\"P1\">"
                                   + DirectionMeasure (1, DirectionOf (bracket ("start", "none"), " placement=\"below\"") + DirectionQuarter()
                                                              + DirectionQuarter ("D") + DirectionQuarter ("E")
                                                              + DirectionOf (bracket ("stop", "up"), " placement=\"below\"") + DirectionQuarter ("F"))
                                   + "</part>")),
          { 0, false, 0, -1 } },
    };
    for (const auto& [file, meant] : cases)
    {
        ASSERT_EQ (Import (file), 0) << file.getFileName();
        std::vector<TDrawnBracket> drawn = DrawnBrackets (*m_score);
        // One bracket is asserted before it is indexed, which also rules out a second line made
        // from the stop.
        ASSERT_EQ (drawn.size(), 1u) << file.getFileName();
        EXPECT_EQ (drawn[0], meant) << file.getFileName();

        // Written out as a bracket and read back, it draws the same.
        CMusicXmlExport context;
        // Each row exports through a new context, so nothing carries over from the file before.
        const juce::String written = MakeScorePartwiseText (context, *m_score);
        EXPECT_EQ (MusicXmlExportFixture::SchemaErrors (written), "") << file.getFileName();
        ASSERT_EQ (Import (WriteFile ("again.xml", written)), 0) << file.getFileName();
        // The second import has replaced the score's content, so the brackets are drawn and
        // gathered anew; the earlier list describes the first reading.
        drawn = DrawnBrackets (*m_score);
        ASSERT_EQ (drawn.size(), 1u) << file.getFileName() << " written again";
        // The comparison is with what was meant and not with the first drawing, so the same
        // expectation judges both readings.
        EXPECT_EQ (drawn[0], meant) << file.getFileName() << " written again";
    }
}
