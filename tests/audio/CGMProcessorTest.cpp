/*
 * Tests the GM Player processor from outside, by queueing MIDI events, rendering blocks of 512
 * samples and examining the sound that comes out. Most tests first set up a sounds folder, then
 * build a player, then feed it through a block helper that joins both channels into one vector, so
 * two renders can be compared whole or reduced to a peak. The order matters: a core reports its
 * bank result right after construction with no load call between, so the folder has to exist by
 * then and outlive the player. Program globals are shared state and are reset around each test.
 */
#include "app/ProgramGlobals.h"
#include "audio/CGMCore.h"
#include "audio/CGMProcessor.h"
#include "audio/CGMProcessorEditor.h"
#include "audio/InternalPluginFormat.h"
#include "support/GMSoundsFolder.h"
#include "support/Sf2Builder.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
    constexpr int kBlock = 512;

    class CGMProcessorTest : public ::testing::Test
    {
    protected:
        void SetUp() override { ResetProgramGlobals(); }
        void TearDown() override { ResetProgramGlobals(); }
    };

    // The processor prepared at 44100 Hz for blocks of 512.
    std::unique_ptr<CGMProcessor> PreparedPlayer()
    {
        // Tests with a sounds folder must create it before calling this, because the bank is
        // looked up without any later load step.
        auto player = std::make_unique<CGMProcessor> (0);
        player->prepareToPlay (44100.0, kBlock);
        return player;
    }

    // One block of the processor with the events at their positions, both
    // outputs joined (left then right).
    std::vector<float> PlayBlock (CGMProcessor& player, std::initializer_list<std::pair<juce::MidiMessage, int>> events = {})
    {
        // Events are queued on the player itself and taken up by the processBlock call below; the
        // MIDI buffer passed there stays empty, so it can show that nothing is written back.
        for (const auto& [message, position] : events)
            player.addMidiEvent (0, message, position);

        // JUCE leaves the samples of a new buffer unset, so a peak of exactly zero also proves
        // that the player overwrites the whole block.
        juce::AudioBuffer<float> buffer (2, kBlock);
        juce::MidiBuffer midi;
        player.processBlock (buffer, midi);
        // A non-fatal check is needed here, since gtest's ASSERT macros only work in functions
        // returning void.
        EXPECT_TRUE (midi.isEmpty()) << "the player makes no MIDI";

        // Left sample i lands at index i and right sample i at kBlock + i, giving 1024 values;
        // OutputIsTwiceThePool relies on this layout.
        std::vector<float> out (buffer.getReadPointer (0), buffer.getReadPointer (0) + kBlock);
        out.insert (out.end(), buffer.getReadPointer (1), buffer.getReadPointer (1) + kBlock);
        return out;
    }

    float Peak (const std::vector<float>& samples)
    {
        // Starting from zero makes an empty vector count as silence.
        float peak = 0.0f;
        for (const float s : samples)
            peak = std::max (peak, std::abs (s));
        return peak;
    }

    // JUCE counts channels from 1, so this is status byte 0x90 on the wire, the same note the raw
    // message in OutputIsTwiceThePool carries. The cast picks the overload taking velocity as 0 to
    // 127 instead of the float one.
    const juce::MidiMessage kNoteOn = juce::MidiMessage::noteOn (1, 60, static_cast<juce::uint8> (100));
}

// what the graph and the port menus read of the player
TEST_F (CGMProcessorTest, NamesChannelsParametersAndPrograms)
{
    TGMSoundsFolder folder;
    CGMProcessor player (1);

    EXPECT_EQ (player.getName(), "GM Player");
    EXPECT_EQ (player.GetInstanceNumber(), 1);
    EXPECT_EQ (player.getTotalNumInputChannels(), 0);
    EXPECT_EQ (player.getTotalNumOutputChannels(), 2);

    // Outputs are named by stereo pair and inputs singly, both counted from 1: index 2 gives
    // "Out(3+4)" and "3". The names follow from the index alone, even past the two outputs the
    // player has.
    const struct { int channel; const char* output; const char* input; } names[] = {
        { 0, "Out(1+2)", "1" }, { 1, "Out(1+2)", "2" }, { 2, "Out(3+4)", "3" }, { 3, "Out(3+4)", "4" },
    };
    for (const auto& n : names)
    {
        EXPECT_EQ (player.getOutputChannelName (n.channel), n.output);
        EXPECT_EQ (player.getInputChannelName (n.channel), n.input);
    }
    EXPECT_TRUE (player.isOutputChannelStereoPair (0));

    const auto& parameters = player.getParameters();
    // Fatal on a mismatch, because the lines below index up to 1055, the last parameter.
    ASSERT_EQ (parameters.size(), 1056);
    // The parameters are placeholders: a value set on one is discarded and reads back as 0.
    parameters[1055]->setValue (0.5f);
    EXPECT_EQ (parameters[1055]->getValue(), 0.0f);
    EXPECT_EQ (parameters[1055]->getText (parameters[1055]->getValue(), 100), "0.00");
    EXPECT_EQ (parameters[3]->getName (100), juce::String());

    EXPECT_EQ (player.getNumPrograms(), 1);
    EXPECT_EQ (player.getProgramName (0), "Preset 1");
    EXPECT_TRUE (player.acceptsMidi());
    EXPECT_FALSE (player.producesMidi());
    EXPECT_FALSE (player.silenceInProducesSilenceOut());
    EXPECT_TRUE (player.hasEditor());

    juce::MemoryBlock state;
    // The player saves no state of its own, so the block must stay empty.
    player.getStateInformation (state);
    EXPECT_EQ (state.getSize(), 0u);
}

// the description the internal format keeps, and the player made through it
// by the exact name alone
TEST_F (CGMProcessorTest, DescriptionAndCreationByName)
{
    TGMSoundsFolder folder;
    juce::PluginDescription d;
    CGMProcessor (0).fillInPluginDescription (d);

    // The id has its top bit set, so it is negative in the signed field; the cast allows
    // comparison with the hex form.
    EXPECT_EQ (static_cast<std::uint32_t> (d.uniqueId), 0x8920377Bu);
    EXPECT_LT (d.uniqueId, 0);
    EXPECT_EQ (d.name, "GM Player");
    EXPECT_EQ (d.category, "Internal Processor");
    EXPECT_EQ (d.manufacturerName, "Kestrelbay");
    EXPECT_TRUE (d.isInstrument);
    EXPECT_EQ (d.numInputChannels, 0);
    EXPECT_EQ (d.numOutputChannels, 2);

    InternalPluginFormat format;
    EXPECT_EQ (format.GetDescription (InternalPluginFormat::kGMPlayer).uniqueId, d.uniqueId);

    juce::PluginDescription asked;
    asked.name = "GM Player";
    // Format, id and instrument flag are deliberately wrong here, showing that creation looks at
    // none of them.
    asked.pluginFormatName = "VST3";
    asked.uniqueId = 7;
    asked.isInstrument = false;
    auto made = format.CreateInstance (asked);
    auto* player = dynamic_cast<CGMProcessor*> (made.get());
    ASSERT_NE (player, nullptr);
    EXPECT_EQ (player->GetInstanceNumber(), 0);

    // Case, a trailing or leading space and an added number each make the name a different one,
    // and creation then returns null.
    for (const char* name : { "gm player", "GM Player ", " GM Player", "GM Player 1" })
    {
        asked.name = name;
        EXPECT_EQ (format.CreateInstance (asked), nullptr) << name;
    }
}

// the block is the voice pool's render at twice its level
TEST_F (CGMProcessorTest, OutputIsTwiceThePool)
{
    TGMSoundsFolder folder (Sf2Builder::SineBank().Build());
    auto player = PreparedPlayer();
    // A bare core serves as the reference. It needs the same rate, block size and note as the
    // player, or the two renders would drift apart.
    CGMCore core;
    ASSERT_EQ (core.GetBankResult(), 0);
    core.SetSampleRate (44100.0f);
    core.SetBlockSize (kBlock);

    const std::uint8_t bytes[] = { 60, 100, 0 };
    TMidMessage message;
    message.status = 0x90;
    // The message only points at the bytes, so the array must stay alive while the message is
    // used.
    message.data = bytes;
    core.ShortMsg (message);
    player->addMidiEvent (0, kNoteOn, 0);

    std::vector<float> left (kBlock), right (kBlock);
    float* outputs[] { left.data(), right.data() };

    // Each pass renders exactly one block on both sides, keeping them in step.
    for (int block = 0; block < 4; ++block)
    {
        const auto played = PlayBlock (*player);
        core.Render (outputs, kBlock);
        // Without this, two silent renders would match and the test would prove nothing.
        ASSERT_GT (Peak (played), 0.01f);

        for (int i = 0; i < kBlock; ++i)
        {
            // Exact comparison is sound because doubling a float loses no precision.
            ASSERT_EQ (played[static_cast<size_t> (i)], 2.0f * left[static_cast<size_t> (i)]) << block << " " << i;
            ASSERT_EQ (played[static_cast<size_t> (kBlock + i)], 2.0f * right[static_cast<size_t> (i)]) << block << " " << i;
        }
    }
}

// queued events inside the block play; those before or past it are lost,
// not kept for the next block
TEST_F (CGMProcessorTest, EventsOutsideTheBlockAreDropped)
{
    TGMSoundsFolder folder (Sf2Builder::SineBank().Build());

    // Valid positions run from 0 to 511, so these are one before the block, the first one past it
    // and one well past it.
    for (const int position : { -1, kBlock, kBlock + 100 })
    {
        auto player = PreparedPlayer();
        EXPECT_EQ (Peak (PlayBlock (*player, { { kNoteOn, position } })), 0.0f) << position;
        // An empty queue shows the event was discarded, and the silent block after it shows that
        // it did not start a late note.
        EXPECT_EQ (player->GetNumPendingEvents(), 0);
        EXPECT_EQ (Peak (PlayBlock (*player)), 0.0f) << position;
    }

    // The last sample of the block is inside it: the note starts there and
    // sounds on in the next block.
    auto player = PreparedPlayer();
    PlayBlock (*player, { { kNoteOn, kBlock - 1 } });
    EXPECT_GT (Peak (PlayBlock (*player)), 0.01f);
}

// a note-on of velocity 0 ends the note exactly as a note-off; system
// exclusive in the stream is skipped
TEST_F (CGMProcessorTest, VelocityZeroIsANoteOffAndSystemExclusiveIsSkipped)
{
    TGMSoundsFolder folder (Sf2Builder::SineBank().Build());
    auto withNoteOff = PreparedPlayer();
    auto withVelocityZero = PreparedPlayer();

    PlayBlock (*withNoteOff, { { kNoteOn, 0 } });
    PlayBlock (*withVelocityZero, { { kNoteOn, 0 } });
    const auto released = PlayBlock (*withNoteOff, { { juce::MidiMessage::noteOff (1, 60, static_cast<juce::uint8> (0)), 0 } });
    EXPECT_EQ (PlayBlock (*withVelocityZero, { { juce::MidiMessage::noteOn (1, 60, static_cast<juce::uint8> (0)), 0 } }),
               released);
    // The block after the release is compared too, so the tails must also agree.
    EXPECT_EQ (PlayBlock (*withNoteOff), PlayBlock (*withVelocityZero));

    // A GS Reset would bring the volume back to 100: skipped, the part stays silent.
    const std::uint8_t gsReset[] = { 0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41 };
    auto player = PreparedPlayer();
    // The note sits one sample later, so the volume change and the reset message are both handled
    // before it starts.
    PlayBlock (*player, { { juce::MidiMessage::controllerEvent (1, 7, 0), 0 },
                          { juce::MidiMessage::createSysExMessage (gsReset, sizeof (gsReset)), 0 },
                          { kNoteOn, 1 } });
    EXPECT_EQ (Peak (PlayBlock (*player)), 0.0f);
}

// without a readable bank the player renders silence and says nothing
TEST_F (CGMProcessorTest, MissingOrDamagedBankPlaysSilence)
{
    for (const bool present : { false, true })
    {
        // The pointer lets one variable hold either kind of folder and keeps it in place until the
        // end of the pass.
        const auto folder = present ? std::make_unique<TGMSoundsFolder> (std::vector<std::uint8_t> (600, 0x52))
                                    : std::make_unique<TGMSoundsFolder>();
        auto player = PreparedPlayer();
        EXPECT_NE (player->GetCore().GetBankResult(), 0) << present;

        for (int block = 0; block < 3; ++block)
            EXPECT_EQ (Peak (PlayBlock (*player, { { kNoteOn, 0 } })), 0.0f) << present;
        EXPECT_EQ (juce::TopLevelWindow::getNumTopLevelWindows(), 0) << "no message is shown";
    }
}

// the editor's two rotary sliders move without changing the sound, and the
// window opens within its corner's limits
TEST_F (CGMProcessorTest, EditorSlidersChangeNoSound)
{
    TGMSoundsFolder folder (Sf2Builder::SineBank().Build());
    auto plain = PreparedPlayer();
    auto edited = PreparedPlayer();
    // Declared after the processor so that it is destroyed first; a JUCE editor must not outlive
    // its processor.
    std::unique_ptr<juce::AudioProcessorEditor> window (edited->createEditor());
    auto* editor = dynamic_cast<CGMProcessorEditor*> (window.get());
    ASSERT_NE (editor, nullptr);

    EXPECT_EQ (editor->GetGainSlider().getName(), "gain");
    EXPECT_EQ (editor->GetDelaySlider().getBounds(), juce::Rectangle<int> (200, 60, 150, 40));
    EXPECT_EQ (editor->GetDelaySlider().getInterval(), 0.01);
    EXPECT_GE (editor->getHeight(), editor->GetResizeLimits().getMinimumHeight());

    // Equal first blocks establish that both players start alike, so a later difference could only
    // come from the sliders.
    EXPECT_EQ (PlayBlock (*plain, { { kNoteOn, 0 } }), PlayBlock (*edited, { { kNoteOn, 0 } }));
    // Synchronous notification runs the listeners before setValue returns, so any effect would
    // already show in the next block.
    editor->GetGainSlider().setValue (0.0, juce::sendNotificationSync);
    editor->GetDelaySlider().setValue (1.0, juce::sendNotificationSync);
    EXPECT_EQ (PlayBlock (*plain), PlayBlock (*edited));
}

// in a processor graph the player is a two-output instrument whose queued
// MIDI sounds at the graph's output
TEST_F (CGMProcessorTest, PlaysInsideAProcessorGraph)
{
    TGMSoundsFolder folder (Sf2Builder::SineBank().Build());
    using TGraphIO = juce::AudioProcessorGraph::AudioGraphIOProcessor;
    juce::AudioProcessorGraph graph;
    graph.setPlayConfigDetails (0, 2, 44100.0, kBlock);
    auto output = graph.addNode (std::make_unique<TGraphIO> (TGraphIO::audioOutputNode));
    auto node = graph.addNode (std::make_unique<CGMProcessor> (0));
    for (int channel = 0; channel < 2; ++channel)
        ASSERT_TRUE (graph.addConnection ({ { node->nodeID, channel }, { output->nodeID, channel } }));
    // Preparing the graph prepares its nodes, which is why this player is built without
    // PreparedPlayer; the sample rate check below confirms it.
    graph.prepareToPlay (44100.0, kBlock);

    auto* player = dynamic_cast<CGMProcessor*> (node->getProcessor());
    ASSERT_NE (player, nullptr);
    EXPECT_EQ (player->GetPreparedSampleRate(), 44100.0);
    // The note goes into the player's own queue, not through the MIDI buffer handed to the graph.
    player->addMidiEvent (0, kNoteOn, 0);

    juce::AudioBuffer<float> buffer (2, kBlock);
    juce::MidiBuffer midi;
    float peak = 0.0f;
    for (int block = 0; block < 4; ++block)
    {
        graph.processBlock (buffer, midi);
        // Measuring channel 1 shows that the second connection carries sound as well.
        peak = std::max (peak, buffer.getMagnitude (1, 0, kBlock));
    }
    EXPECT_GT (peak, 0.01f);
    graph.releaseResources();
}
