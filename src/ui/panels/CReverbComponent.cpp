/*
 * Builds and runs the reverb's editor, where the processor holds the values and the controls
 * mirror them. The constructor copies the five parameters into the sliders, and a moved slider
 * then writes its own parameter back through sliderValueChanged. The preset text is worked out
 * afresh from the processor's room size, so it has no state of its own. A preset picked from the
 * menu moves the room-size slider and so takes the same path. One table ties slider, caption and
 * parameter together by row index.
 */
#include "ui/panels/CReverbComponent.h"

#include "audio/CReverbProcessor.h"
#include "render/BundledResources.h"
#include "render/MusicNameTables.h"

namespace
{
    // Slider rows top to bottom: name, caption, parameter.
    struct TReverbSliderRow
    {
        const char* name;
        const char* caption;
        int parameter;
    };

    // The index here is also the index into m_sliders, and ChoosePreset addresses the room size as
    // slider 1, so reordering the rows means changing that too.
    constexpr std::array<TReverbSliderRow, CReverbComponent::NUM_SLIDERS> kReverbSliderRows { {
        { "Damping", "Damping:", CReverbProcessor::damping },
        { "Room Size", "Room Size:", CReverbProcessor::roomSize },
        { "Stereo Width", "Stereo Width:", CReverbProcessor::width },
        { "Dry", "Dry:", CReverbProcessor::dryLevel },
        { "Wet", "Wet:", CReverbProcessor::wetLevel },
    } };

    constexpr int kReverbSliderX = 90;
    constexpr int kReverbSliderWidth = 200;
    constexpr int kReverbSliderHeight = 12;
}

// The picture, the preset button and the five sliders at their values.
CReverbComponent::CReverbComponent (CReverbProcessor& processor)
    : juce::AudioProcessorEditor (processor), m_processor (processor), m_picture (LoadResourceImage ("Reverb_png"))
{
    // Without a picture both sizes count as 0 and the controls move up: the editor is then 200 by
    // 220, with the first slider at y 60.
    const int pictureHeight = m_picture.isValid() ? m_picture.getHeight() : 0;
    const int pictureWidth = m_picture.isValid() ? m_picture.getWidth() : 0;
    const int width = pictureWidth > 200 ? pictureWidth : 200;

    for (int row = 0; row < NUM_SLIDERS; ++row)
    {
        auto& slider = m_sliders[(size_t) row];
        const auto& info = kReverbSliderRows[(size_t) row];
        slider.setLookAndFeel (nullptr);
        slider.setSliderStyle (juce::Slider::LinearHorizontal);
        slider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
        slider.setRange (0.0, 1.0, 0.01);
        slider.setName (info.name);
        slider.SetValueName (info.name);
        if (info.parameter == CReverbProcessor::roomSize)
            slider.m_displayScale = 10.0;
        if (info.parameter == CReverbProcessor::width)
            slider.m_displayMode = 2;
        // Set silently and before the listener is added, so opening the editor doesn't write
        // values rounded to 0.01 back to the processor.
        slider.setValue (m_processor.GetParameter (info.parameter), juce::dontSendNotification);
        slider.setBounds (kReverbSliderX, pictureHeight + 60 + 30 * row, kReverbSliderWidth, kReverbSliderHeight);
        slider.addListener (this);
        addAndMakeVisible (slider);
    }

    // 6 + 18 + 6 fills the 30-pixel silver strip that paint draws below the picture.
    m_preset.setBounds ((width - 200) / 2, pictureHeight + 6, 200, 18);
    m_preset.addListener (this);
    addAndMakeVisible (m_preset);
    UpdatePresetText();

    setSize (width, pictureHeight + 220);
}

// The controls stop listening before they go.
CReverbComponent::~CReverbComponent()
{
    for (auto& slider : m_sliders)
        slider.removeListener (this);
    m_preset.removeListener (this);
}

// Picture, silver strip, dark panel, then the right-aligned captions.
void CReverbComponent::paint (juce::Graphics& g)
{
    const int pictureHeight = m_picture.isValid() ? m_picture.getHeight() : 0;
    const auto centre = getLocalBounds().getCentre().toFloat();

    if (m_picture.isValid())
        g.drawImageAt (m_picture, 0, 0);
    g.setColour (juce::Colour (0xffc0c0c0));
    g.fillRect (0, pictureHeight, getWidth(), 30);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff09091d), centre, juce::Colour (0xff1d1d2d), centre, true));
    g.fillRect (0, pictureHeight + 30, getWidth(), getHeight() - pictureHeight - 30);

    g.setColour (juce::Colours::white);
    g.setFont (juce::Font (juce::Font::getDefaultSansSerifFontName(), 11.0f, juce::Font::bold));
    for (int row = 0; row < NUM_SLIDERS; ++row)
    {
        const auto bounds = m_sliders[(size_t) row].getBounds();
        // A slider at y 60 has its centre at 66, giving baseline 68 and a caption box from 58 to
        // 70, which ends 4 pixels left of the slider.
        const int baseline = bounds.getCentreY() + 2;
        g.drawText (kReverbSliderRows[(size_t) row].caption, 0, baseline - 10, kReverbSliderX - 4, 12,
                    juce::Justification::bottomRight, false);
    }
}

// The slider's parameter on the processor; the room size renames the preset.
void CReverbComponent::sliderValueChanged (juce::Slider* slider)
{
    for (int row = 0; row < NUM_SLIDERS; ++row)
        if (slider == &m_sliders[(size_t) row])
            m_processor.SetParameter (kReverbSliderRows[(size_t) row].parameter, (float) slider->getValue());
    // Runs for every slider; only a changed room size can alter the name.
    UpdatePresetText();
}

// The editor has no combo box of its own.
void CReverbComponent::comboBoxChanged (juce::ComboBox*)
{
}

// The preset menu under the button; the choice sets the room size.
void CReverbComponent::buttonClicked (juce::Button* button)
{
    if (button != &m_preset)
        return;

    // The menu returns at once and answers later, when the editor may already be deleted; the safe
    // pointer is then null and the choice is dropped.
    juce::Component::SafePointer<CReverbComponent> self (this);
    BuildPresetMenu().showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&m_preset),
                                     [self] (int id) {
                                         if (self != nullptr)
                                             self->ChoosePreset (id);
                                     });
}

// Ids 1-11 in the order of the names.
juce::PopupMenu CReverbComponent::BuildPresetMenu() const
{
    juce::PopupMenu menu;
    // Item ids start at 1 because JUCE reports a dismissed menu as 0.
    const int current = GetReverbPresetIndex (m_processor.GetParameter (CReverbProcessor::roomSize));
    for (int i = 0; i < (int) gReverbPresetNames.size(); ++i)
        menu.addItem (i + 1, gReverbPresetNames[(size_t) i], true, i == current);
    return menu;
}

// Through the room-size slider, so the processor and the text follow.
void CReverbComponent::ChoosePreset (int id)
{
    if (id < 1 || id > (int) gReverbPresetNames.size())
        return;
    // Id 4 gives 0.3. The synchronous notification runs sliderValueChanged before the next line.
    m_sliders[1].setValue ((id - 1) / 10.0, juce::sendNotificationSync);
    // Still needed when the slider doesn't move: a room size of 0.304 shows as 0.30, so choosing
    // 0.3 sends no notification.
    m_processor.SetParameter (CReverbProcessor::roomSize, (float) (id - 1) / 10.0f);
    UpdatePresetText();
}

// The name at the room size's preset index.
void CReverbComponent::UpdatePresetText()
{
    // The index is used unchecked, so it has to lie within the names.
    const int index = GetReverbPresetIndex (m_processor.GetParameter (CReverbProcessor::roomSize));
    m_preset.setButtonText (gReverbPresetNames[(size_t) index]);
}
