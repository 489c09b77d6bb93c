// Playback scenarios on a machine without a sound card, and the Audio
// Settings window: the assembled program started through its own start-up,
// driven through its main window, judged by the play position, the view
// and what the window shows.

#include "app/CommandIds.h"
#include "audio/CAudioEngine.h"
#include "audio/TapeDeckSeams.h"
#include "commands/CurrentScore.h"
#include "commands/PlayFollower.h"
#include "platform/CSilentAudioDevice.h"
#include "support/ProgramFixture.h"
#include "support/ScenarioClicks.h"
#include "support/TestEnvironment.h"
#include "ui/dialogs/CAudioSetupDlg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace
{
    // The program started on a machine whose sound system has no device.
    class PlaybackScenariosTest : public ProgramFixture
    {
    protected:
        PlaybackScenariosTest() { m_withoutSoundCard = true; }
    };

    // The program as the other scenarios start it, and a look at the
    // pixels of its windows.
    class AudioSettingsScenariosTest : public ProgramFixture
    {
    protected:
        // The contrast ratio of two colours (1 to 21) by their relative
        // luminance, as readability of text on a background is judged.
        static double Contrast (juce::Colour a, juce::Colour b)
        {
            const auto luminance = [] (juce::Colour c) {
                const auto channel = [] (juce::uint8 v) {
                    const double s = v / 255.0;
                    return s <= 0.03928 ? s / 12.92 : std::pow ((s + 0.055) / 1.055, 2.4);
                };
                return 0.2126 * channel (c.getRed()) + 0.7152 * channel (c.getGreen())
                     + 0.0722 * channel (c.getBlue());
            };
            const double la = luminance (a), lb = luminance (b);
            return (std::max (la, lb) + 0.05) / (std::min (la, lb) + 0.05);
        }

        // The colour most pixels of an area of a picture have: the ground
        // the text of a label stands on.
        static juce::Colour GroundOf (const juce::Image& picture, juce::Rectangle<int> area)
        {
            std::map<juce::uint32, int> counts;
            area = area.getIntersection (picture.getBounds());

            for (int y = area.getY(); y < area.getBottom(); ++y)
                for (int x = area.getX(); x < area.getRight(); ++x)
                    ++counts[picture.getPixelAt (x, y).getARGB()];

            auto most = counts.begin();
            for (auto it = counts.begin(); it != counts.end(); ++it)
                if (it->second > most->second)
                    most = it;

            return most == counts.end() ? juce::Colour() : juce::Colour (most->first);
        }

        // The pixel of an area that stands out most from its ground: the
        // ink of the text drawn there.
        static juce::Colour InkOf (const juce::Image& picture, juce::Rectangle<int> area, juce::Colour ground)
        {
            juce::Colour ink = ground;
            area = area.getIntersection (picture.getBounds());

            for (int y = area.getY(); y < area.getBottom(); ++y)
                for (int x = area.getX(); x < area.getRight(); ++x)
                    if (const auto pixel = picture.getPixelAt (x, y); Contrast (pixel, ground) > Contrast (ink, ground))
                        ink = pixel;

            return ink;
        }

        // Every showing label with text under a component, but those that
        // are the text of a combo box (drawn on the combo's own face).
        static void CollectLabels (juce::Component& parent, juce::Array<juce::Label*>& labels)
        {
            for (auto* child : parent.getChildren())
            {
                if (auto* label = dynamic_cast<juce::Label*> (child); label != nullptr && label->isShowing()
                                                                       && label->getText().isNotEmpty()
                                                                       && dynamic_cast<juce::ComboBox*> (&parent) == nullptr)
                    labels.add (label);

                CollectLabels (*child, labels);
            }
        }
    };
}

// With no sound card the program plays on a silent output that keeps time
// itself: Play from Start lights Play, the play position runs through the
// first two measures without a clock driven by the test, the play line
// follows it in the score view, and Stop ends playback.
TEST_F (PlaybackScenariosTest, PlayMovesThePositionAndTheView)
{
    ASSERT_NE (gAudioEngine, nullptr);
    auto* device = gAudioEngine->GetDeviceManager().getCurrentAudioDevice();
    EXPECT_EQ (device != nullptr ? device->getName() : juce::String ("none"),
               juce::String (CSilentAudioDevice::DEVICE_NAME));
    EXPECT_GT (gAudioEngine->GetSampleRate(), 0.0f);

    ASSERT_TRUE (NewScoreFromTemplate ("Piano"));
    ASSERT_TRUE (ChooseTool (CMD_SELECTION_TOOL));
    PlayTwoMeasuresWithTheViewFollowing();
}

// Audio/MIDI > Audio Settings... shows the device selector; in the picture
// of the screen every label of it reads clearly on the ground it is drawn
// on, as the labels of the program's other dialogs do (the picture is
// written as audio-settings.png).
TEST_F (AudioSettingsScenariosTest, LabelsReadOnTheDialogsGround)
{
    bool answered = false;
    AnswerDialog<CAudioSetupDlg> ("Audio Settings", [&answered] (CAudioSetupDlg& dialog) {
        answered = true;
        // The picture once the dialog has ink on the screen.
        EXPECT_TRUE (RunLoopUntil ([&dialog] { return InkedOnScreen (dialog.m_frame) > 200; }));
        const auto picture = Screenshot();
        TestEnvironment::WritePictureBesideProgram (picture, "audio-settings.png");

        juce::Array<juce::Label*> labels;
        CollectLabels (*dialog.m_pSelector, labels);
        EXPECT_FALSE (labels.isEmpty()) << "the device selector shows no label";

        for (auto* label : labels)
        {
            const auto ground = GroundOf (picture, label->getScreenBounds());
            const auto ink = InkOf (picture, label->getScreenBounds(), ground);
            EXPECT_GE (Contrast (ink, ground), 4.5)
                << "\"" << label->getText() << "\": text " << ink.toDisplayString (true) << " on "
                << ground.toDisplayString (true);
        }

        ScenarioClicks::ClickWithPointer (dialog.m_done, [] {});
    });
    EXPECT_TRUE (Perform (CMD_AUDIO_SETTINGS));
    EXPECT_TRUE (RunLoopUntil ([&answered] { return answered && NoModal(); }));
}
