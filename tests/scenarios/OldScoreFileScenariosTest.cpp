// A score file of the program's early version-2 format opened in the running
// program: File > Open chooses it, the question box "Warning" is answered
// "Yes", and the opened score holds its staff text and its page text, both
// drawn on the first page.

#include "app/CommandIds.h"
#include "commands/TOpenScoreList.h"
#include "items/CText.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/score/CScore.h"
#include "support/ProgramFixture.h"
#include "support/ScenarioClicks.h"
#include "support/TestEnvironment.h"
#include "support/Version2ScoreBytes.h"
#include "ui/controls/CYesNoCancel.h"

#include <gtest/gtest.h>

namespace
{
    class OldScoreFileScenariosTest : public ProgramFixture
    {
    protected:
        // The first live text of the list, or null.
        static CText* FirstText (CItemArray* items)
        {
            if (items == nullptr)
                return nullptr;
            for (CBarItem* item : items->GetLiveRecords())
                if (item->GetType() == TEXT_OBJ || item->GetType() == PAGETEXT_OBJ)
                    return static_cast<CText*> (item);
            return nullptr;
        }
    };
}

TEST_F (OldScoreFileScenariosTest, OpenAVersion2FileWithItsTexts)
{
    const juce::File folder = TestEnvironment::MakeTempFolder ("version2-scenario");
    const juce::File file = folder.getChildFile ("early.stv");
    const auto bytes = Version2ScoreBytes::WholeFile ({});
    ASSERT_TRUE (file.replaceWithData (bytes.bytes.data(), bytes.bytes.size()));

    AnswerFileChooser (file);
    juce::String question;
    AnswerModal ("Warning", [&question] (juce::Component& modal) {
        question = modal.getName();
        auto* box = dynamic_cast<CYesNoCancel*> (OwnerDialog (modal));
        if (box == nullptr)
        {
            FailAndDismiss (modal, "the old file's Yes/No/Cancel question");
            return;
        }
        ScenarioClicks::ClickWithPointer (box->m_yes, [] {});
    });
    ASSERT_TRUE (Perform (CMD_OPEN));
    ASSERT_TRUE (RunLoopUntil ([] { return Score() != nullptr && Score()->GetNumTracks() == 3; }));
    EXPECT_EQ (question, "Warning");

    CText* staffText = FirstText (Score()->GetTrkBar (0, 0)->GetItems());
    CText* pageText = FirstText (Score()->m_pPageItems.get());
    ASSERT_NE (staffText, nullptr);
    ASSERT_NE (pageText, nullptr);
    EXPECT_EQ (staffText->GetText(), juce::String::fromUTF8 ("dolce\xc3\xa9"));
    EXPECT_EQ (pageText->GetText(), "Preface");

    ASSERT_NE (PaintedPagePane (0), nullptr);
    for (CText* text : { staffText, pageText })
    {
        juce::Rectangle<int> bounds;
        text->GetBounds (bounds);
        EXPECT_FALSE (bounds.isEmpty()) << text->GetText();
        EXPECT_GT (InkedIn (bounds), 10) << text->GetText() << " is not drawn at " << bounds.toString();
    }
    TestEnvironment::WritePictureBesideProgram (Screenshot(), "scenario-version2-texts.png");
}
