// The editors of the built-in equalizer and reverb: their sizes and
// controls, what the controls do to the processor, the labels and preset
// names they show, and a picture of each written beside the test program
// ("EQComponent.png", "ReverbComponent.png").

#include "app/ProgramGlobals.h"
#include "audio/CEQProcessor.h"
#include "audio/CReverbProcessor.h"
#include "render/BundledResources.h"
#include "ui/panels/CEQComponent.h"
#include "ui/panels/CReverbComponent.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
    class EffectEditorsTest : public testing::Test
    {
    protected:
        void SetUp() override { ResetProgramGlobals(); }
        void TearDown() override { ResetProgramGlobals(); }
    };

    // The editor's picture written beside the test program.
    void WriteEditorPicture (juce::Component& editor, const char* name)
    {
        const auto picture = editor.createComponentSnapshot (editor.getLocalBounds());
        const auto file = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getSiblingFile (name);
        file.deleteFile();
        juce::FileOutputStream out (file);
        ASSERT_TRUE (out.openedOk());
        EXPECT_TRUE (juce::PNGImageFormat().writeImageToStream (picture, out));
    }
}

// The processors hand out their own editors through the installed makers.
TEST_F (EffectEditorsTest, ProcessorsMakeTheirEditors)
{
    CEQProcessor eq;
    CReverbProcessor reverb;
    std::unique_ptr<juce::AudioProcessorEditor> eqEditor (eq.createEditor());
    std::unique_ptr<juce::AudioProcessorEditor> reverbEditor (reverb.createEditor());
    EXPECT_NE (dynamic_cast<CEQComponent*> (eqEditor.get()), nullptr);
    EXPECT_NE (dynamic_cast<CReverbComponent*> (reverbEditor.get()), nullptr);
}

// 460 x 332 with fifteen knobs in three rows of five, each at its value;
// turning a knob sets its parameter; the frequency labels switch to kHz at
// 1000 Hz.
TEST_F (EffectEditorsTest, EqualizerEditorKnobsAndLabels)
{
    CEQProcessor eq;
    eq.SetParameter (7, 0.3f);
    CEQComponent editor (eq);
    EXPECT_EQ (editor.getWidth(), 460);
    EXPECT_EQ (editor.getHeight(), 332);
    EXPECT_EQ (editor.GetKnob (0).getBounds(), juce::Rectangle<int> (26, 210, 30, 30));
    EXPECT_EQ (editor.GetKnob (14).getBounds(), juce::Rectangle<int> (26 + 84 * 4, 282, 30, 30));
    EXPECT_DOUBLE_EQ (editor.GetKnob (7).getValue(), 0.3);

    editor.GetKnob (13).setValue (0.8, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (eq.GetParameter (13), 0.8f);

    const struct { float hertz; const char* text; } labels[] = {
        { 20.0f, "20.0Hz" }, { 999.9f, "999.9Hz" }, { 1000.0f, "1.0kHz" }, { 1019.0f, "1.0kHz" }, { 20000.0f, "20.0kHz" },
    };
    for (const auto& l : labels)
        EXPECT_EQ (CEQComponent::FrequencyLabel (l.hertz), l.text) << l.hertz;

    EXPECT_EQ (CEQProcessor::KindName (0), "Low Pass");
    EXPECT_EQ (CEQProcessor::KindName (4), "Peak");
    WriteEditorPicture (editor, "EQComponent.png");
}

// The reverb editor is as wide as its picture but at least 200, 220 below
// the picture; the preset button names the room size's preset, and a preset
// chosen from its menu sets the room size; the sliders set their fields.
TEST_F (EffectEditorsTest, ReverbEditorPresetsAndSliders)
{
    CReverbProcessor reverb;
    auto editor = std::make_unique<CReverbComponent> (reverb);
    const int pictureHeight = LoadResourceImage ("Reverb_png").getHeight();
    ASSERT_GT (pictureHeight, 0);
    EXPECT_EQ (editor->getWidth(), 200);
    EXPECT_EQ (editor->getHeight(), pictureHeight + 220);
    EXPECT_EQ (editor->GetSlider (0).getName(), "Damping");
    EXPECT_EQ (editor->GetSlider (0).getBounds(), juce::Rectangle<int> (90, pictureHeight + 60, 200, 12));
    EXPECT_EQ (editor->GetSlider (4).getName(), "Wet");
    EXPECT_EQ (editor->GetPresetButton().getBounds(), juce::Rectangle<int> (0, pictureHeight + 6, 200, 18));

    const struct { float roomSize; const char* preset; } presets[] = {
        { 0.0f, "Small Room" }, { 0.55f, "Large Chamber" }, { 1.0f, "Cathedral" },
    };
    for (const auto& p : presets)
    {
        editor->GetSlider (1).setValue (p.roomSize, juce::sendNotificationSync);
        EXPECT_FLOAT_EQ (reverb.GetParameter (CReverbProcessor::roomSize), p.roomSize);
        EXPECT_EQ (editor->GetPresetButton().getButtonText(), p.preset) << p.roomSize;
        reverb.SetParameter (CReverbProcessor::roomSize, p.roomSize);
        CReverbComponent fresh (reverb);
        EXPECT_EQ (fresh.GetPresetButton().getButtonText(), p.preset) << p.roomSize;
    }

    const auto menu = editor->BuildPresetMenu();
    int items = 0, ticked = 0;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        ++items;
        if (it.getItem().isTicked)
            ticked = it.getItem().itemID;
    }
    EXPECT_EQ (items, 11);
    EXPECT_EQ (ticked, 11);

    editor->ChoosePreset (6);
    EXPECT_FLOAT_EQ (reverb.GetParameter (CReverbProcessor::roomSize), 0.5f);
    EXPECT_DOUBLE_EQ (editor->GetSlider (1).getValue(), 0.5);
    EXPECT_EQ (editor->GetPresetButton().getButtonText(), "Large Chamber");
    editor->ChoosePreset (0);
    EXPECT_FLOAT_EQ (reverb.GetParameter (CReverbProcessor::roomSize), 0.5f);

    editor->GetSlider (2).setValue (0.3, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (reverb.GetReverbParameters().width, 0.3f);
    editor->GetSlider (3).setValue (0.7, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (reverb.GetReverbParameters().dryLevel, 0.7f);
    WriteEditorPicture (*editor, "ReverbComponent.png");
}
