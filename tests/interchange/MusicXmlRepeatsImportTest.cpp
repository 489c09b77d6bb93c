// An imported score plays its form: a file with repeat signs, endings or
// jumps comes in with repeats played, one without them (or with signs that
// only mark where a jump lands) keeps the new score's setting off.

#include "model/score/CScore.h"
#include "support/MusicXmlFixture.h"

namespace
{
    // With one division to the quarter, a duration of 4 fills the 4/4 measure, so the divisions
    // and the note's duration below must change together.
    const juce::String REPEATS_HEAD = "<attributes><divisions>1</divisions><time><beats>4</beats><beat-type>4</beat-type></time>"
                              "<clef><sign>G</sign><line>2</line></clef></attributes>";
    const juce::String REPEATS_WHOLE = "<note><pitch><step>C</step><octave>4</octave></pitch>"
                                       "<duration>4</duration><type>whole</type></note>";

    // Only measure 1 carries the attributes, so a score built from these must start with number 1.
    // The content stands before the whole note even when it is a right barline; its location
    // attribute alone tells which edge it belongs to.
    juce::String FormMeasure (int number, const juce::String& content)
    {
        return "<measure number=\"" + juce::String (number) + "\">" + (number == 1 ? REPEATS_HEAD : juce::String()) + content
               + REPEATS_WHOLE + "</measure>";
    }

    // The types are finished direction-type elements and the sound is raw attribute text with its
    // own quotes, such as segno="s"; neither is escaped here.
    juce::String SoundDirection (const juce::String& types, const juce::String& sound)
    {
        return "<direction placement=\"above\">" + types + "<sound " + sound + "/></direction>";
    }

    class MusicXmlRepeatsImportTest : public MusicXmlFixture::Test
    {
    };
}

TEST_F (MusicXmlRepeatsImportTest, AFileWithRepeatsOrJumpsPlaysThem)
{
    const juce::String backward = "<barline location=\"right\"><bar-style>light-heavy</bar-style>"
                                  "<repeat direction=\"backward\"/></barline>";
    const juce::String forward = "<barline location=\"left\"><bar-style>heavy-light</bar-style><repeat direction=\"forward\"/></barline>";
    struct TCase
    {
        const char* name;
        juce::String second;   // the content of measure 2 of three
        bool played;
    };
    // The endings case has no repeat sign, so the brackets alone must turn repeats on. Fine alone
    // counts too, though nothing jumps back, while a segno or a forward repeat alone does not.
    const TCase cases[] = {
        { "plain measures", {}, false },
        { "a forward repeat alone", forward, false },
        { "a segno alone", SoundDirection ("<direction-type><segno/></direction-type>", "segno=\"s\""), false },
        { "a backward repeat", backward, true },
        { "a forward and a backward repeat", forward + backward, true },
        { "endings", "<barline location=\"left\"><ending number=\"1\" type=\"start\"/></barline>"
                     "<barline location=\"right\"><ending number=\"1\" type=\"stop\"/></barline>", true },
        { "D.C. al Fine", SoundDirection ("<direction-type><words>D.C. al Fine</words></direction-type>", "dacapo=\"yes\""), true },
        { "Fine", SoundDirection ("<direction-type><words>Fine</words></direction-type>", "fine=\"yes\""), true },
    };
    for (const TCase& c : cases)
    {
        // Plain measures surround the one under test, so only its content can change the setting.
        // A failed import ends the whole test, leaving later cases unchecked.
        ASSERT_EQ (ImportMeasures (FormMeasure (1, {}) + FormMeasure (2, c.second) + FormMeasure (3, {})), 0) << c.name;
        ASSERT_EQ (m_score->GetNumBars(), 3) << c.name;
        // A mismatch here is reported under the case's name and the loop goes on.
        EXPECT_EQ (m_score->m_settings.playRepeats, c.played) << c.name;
    }
}
