// Ties made in the running program: in a new Piano score with step input
// on, a C5 is typed, ";" pressed and C5 typed again after it (in the next
// measure, or later in the same one). The two heads are joined: the first
// ties out, the second ties in, the tie reaches the second note, File >
// Export MIDI strikes the key once for the pair and File > Export MusicXML
// writes the start on the first note and the stop on the second. With the
// selection tool, a click on the second of two equal notes and ";" join
// them the same way.

#include "app/CMainView.h"
#include "app/CPagePane.h"
#include "app/CommandIds.h"
#include "commands/EditKeys.h"
#include "items/CTie.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/items/CTrkBarSearch.h"
#include "model/items/HeadFields.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "notation/CRawNote.h"
#include "notation/TToolState.h"
#include "support/MidiFileNotes.h"
#include "support/MusicXmlExportFixture.h"
#include "support/ProgramFixture.h"
#include "support/TestEnvironment.h"
#include "tasks/core/CSelect.h"
#include "ui/palettes/CNoteTools.h"
#include "ui/palettes/CSymbolPanel.h"
#include "ui/palettes/CToolPanel.h"

#include <gtest/gtest.h>

namespace
{
    constexpr int C5 = 72;

    class TieScenariosTest : public ProgramFixture
    {
    protected:
        // The C5 notes of the first track in score order: measure, clock
        // and the tie marks of their C5 head ("1:0 in out").
        static juce::StringArray TiedCs()
        {
            juce::StringArray found;
            for (int m = 0; m < Score()->GetNumBars(); ++m)
                for (CBarItem* item : Score()->GetTrkBar (0, m)->GetItems()->GetLiveRecords())
                {
                    if (item->m_type != NOTE_OBJ || item->GetStaff() != 0)
                        continue;
                    const auto& note = static_cast<const CRawNote&> (*item);
                    for (int h = 0; h < note.m_numParts; ++h)
                        if (note.GetPart (h)->m_pitch == C5)
                        {
                            const int links = note.GetPart (h)->m_links;
                            juce::String text = juce::String (m) + ":" + juce::String (item->m_clock);
                            if ((links & THeadPart::TIE_IN) != 0)
                                text << " in";
                            if ((links & THeadPart::TIE_OUT) != 0)
                                text << " out";
                            found.add (text);
                        }
                }
            return found;
        }

        // A new score with step input switched on by the note box's button
        // and the note value chosen by its key; the typed pitch moved up an
        // octave from middle C.
        void StartStepInput (const juce::String& valueKey)
        {
            ASSERT_TRUE (NewScoreFromTemplate ("Piano"));
            ASSERT_TRUE (RunLoopUntil ([] { return gToolPanelPane != nullptr && gToolPanelPane->isShowing() && gSlidingPanel == nullptr; }));
            CNoteTools& notes = *gSymbolPanel->GetNoteBox();
            if (! gStepInputOn)
            {
                ASSERT_TRUE (ClickNow (notes.m_stepInputBtn));
            }
            ASSERT_TRUE (RunLoopUntil ([] { return gStepInputOn; }));
            ASSERT_TRUE (PressKey (valueKey));
            while (gToolState.m_stepPitch < C5 - 6)
                ASSERT_TRUE (PressKey ("o"));
            while (gToolState.m_stepPitch > C5 + 6)
                ASSERT_TRUE (PressKey ("Shift+o"));
        }

        // Typed keys, each taken.
        void Type (std::initializer_list<const char*> keys)
        {
            for (const char* key : keys)
                ASSERT_TRUE (PressKey (juce::String (key))) << key;
            RunPostedMessages();
        }

        // File > Export MIDI: the note-ons of C5 as ticks.
        std::vector<int> ExportedC5Strikes()
        {
            const auto midi = m_root.getChildFile ("Tied.mid");
            EXPECT_TRUE (ExportMidi (midi));
            std::vector<int> ticks;
            for (const auto& [tick, pitch] : MidiFileNotes::AllNoteOns (MidiFileNotes::ReadTracks (midi)))
                if (pitch == C5)
                    ticks.push_back (tick);
            return ticks;
        }

        // File > Export MusicXML: per C5 note of the first part, its "tie"
        // and "tied" types ("tie:start tied:start").
        juce::StringArray ExportedC5Ties()
        {
            const auto xml = m_root.getChildFile ("Tied.xml");
            xml.deleteFile();
            AnswerFileChooser (xml);
            EXPECT_TRUE (Perform (CMD_EXPORT_MUSICXML));
            juce::StringArray found;
            auto root = juce::parseXML (xml);
            if (root == nullptr)
                return { "no document" };
            EXPECT_EQ (MusicXmlExportFixture::SchemaErrors (xml.loadFileAsString()), "");
            auto* part = root->getChildByName ("part");
            for (auto* note : MusicXmlExportFixture::Descendants (*part, "note"))
            {
                if (MusicXmlExportFixture::TextAt (*note, "pitch/step") != "C" || MusicXmlExportFixture::TextAt (*note, "pitch/octave") != "5")
                    continue;
                juce::StringArray marks;
                for (auto* tie : MusicXmlExportFixture::Descendants (*note, "tie"))
                    marks.add ("tie:" + tie->getStringAttribute ("type"));
                for (auto* tied : MusicXmlExportFixture::Descendants (*note, "tied"))
                    marks.add ("tied:" + tied->getStringAttribute ("type"));
                found.add (marks.joinIntoString (" "));
            }
            return found;
        }
    };
}

// The tied pair typed in step input joins whether the first note starts
// its measure or not, and the two exports read the pair as one sound.
TEST_F (TieScenariosTest, StepInputTieJoinsTheNextNoteOfThePitch)
{
    struct TCase
    {
        const char* name;
        const char* valueKey;
        std::vector<const char*> before;   // keys entering notes ahead of the tied C
        juce::StringArray expected;        // TiedCs after the second C
        std::vector<int> strikes;          // C5 note-ons in the MIDI file
    };
    const std::vector<TCase> cases = {
        { "a whole note into the next measure", "1", {}, { "0:0 out", "1:0 in" }, { 0 } },
        { "a half note at mid-measure into the next", "2", { "c", "Return" }, { "0:0", "0:960 out", "1:0 in" }, { 0, 960 } },
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE (c.name);
        StartStepInput (c.valueKey);
        for (const char* key : c.before)
            ASSERT_TRUE (PressKey (juce::String (key))) << key;
        Type ({ "c", "Return", ";", "c", "Return" });
        EXPECT_EQ (TiedCs().joinIntoString (", "), c.expected.joinIntoString (", "));

        // The tie reaches the second C.
        CTrkBar& first = *Score()->GetTrkBar (0, 0);
        CBarItem* tie = nullptr;
        for (CBarItem* item : first.GetItems()->GetLiveRecords())
            if (item->m_type == TIE_OBJ)
                tie = item;
        ASSERT_NE (tie, nullptr);
        int head = 0;
        first.LinkChain();
        CBarItem* end = CTrkBarSearch (first).FindTiedHead (*tie, head, false);
        ASSERT_NE (end, nullptr) << "the tie ends on no note";
        EXPECT_EQ (static_cast<CRawNote*> (end)->GetPart (head)->m_pitch, C5);

        EXPECT_EQ (ExportedC5Strikes(), c.strikes);
        juce::StringArray ties;
        for (const auto& mark : c.expected)
            ties.add (mark.endsWith ("in") ? "tie:stop tied:stop" : mark.endsWith ("out") ? "tie:start tied:start" : "");
        EXPECT_EQ (ExportedC5Ties().joinIntoString (", "), ties.joinIntoString (", "));
    }
}

// Two equal whole notes, typed plainly or with ";" after the first: the
// second is clicked with the selection tool and ";" ties the first to it
// (the menus' "Tie", back from the note before for the first note of a
// measure).
TEST_F (TieScenariosTest, TieKeyOnTheSecondOfTwoEqualNotesJoinsThem)
{
    for (const bool tiedWhileTyping : { false, true })
    {
        SCOPED_TRACE (tiedWhileTyping ? "after a tie typed" : "typed plainly");
        StartStepInput ("1");
        if (tiedWhileTyping)
            Type ({ "c", "Return", ";", "c", "Return" });
        else
            Type ({ "c", "Return", "c", "Return" });
        ASSERT_TRUE (ChooseTool (CMD_SELECTION_TOOL));
        ASSERT_NE (PaintedPagePane (0), nullptr);
        // C5 is the third space, one step above the middle line.
        ClickPage (0, PagePoint (1, 0, 1));
        ASSERT_TRUE (RunLoopUntil ([] { return Selection().m_numSelected > 0; })) << "the click selected nothing";
        ASSERT_TRUE (PressKey (";"));
        RunPostedMessages();
        EXPECT_EQ (TiedCs().joinIntoString (", "), "0:0 out, 1:0 in");
        EXPECT_EQ (Score()->GetUndoText(), "Undo Add Tie");
        EXPECT_EQ (ExportedC5Strikes(), std::vector<int> ({ 0 }));
        EXPECT_EQ (ExportedC5Ties().joinIntoString (", "), "tie:start tied:start, tie:stop tied:stop");
    }
}
