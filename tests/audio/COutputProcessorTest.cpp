// The bus output processor measured on a 1 kHz sine: its fader curve, pan
// law, mute and meters, its saved state, and the export file it writes
// (read back through the framework's readers), including the targets it
// must not touch.

#include "app/ProgramGlobals.h"
#include "audio/COutputProcessor.h"
#include "audio/CSendProcessor.h"
#include "audio/InternalPluginFormat.h"
#include "platform/DataFolders.h"
#include "support/TestEnvironment.h"
#include "support/ToolRun.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
    constexpr int kOutputRate = 44100;
    constexpr int kOutputBlock = 441;   // ten cycles of 1 kHz

    class COutputProcessorTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            ResetProgramGlobals();
            SetProgramNames ("Kestrelbay", "Staverly 5");
            m_processor.prepareToPlay (kOutputRate, kOutputBlock);
        }

        void TearDown() override
        {
            m_processor.StopRecording();
            ResetProgramGlobals();
        }

        // Two channels of a 1 kHz sine of amplitude 0.5 through the processor.
        juce::AudioBuffer<float> Process (COutputProcessor& processor)
        {
            juce::AudioBuffer<float> buffer (2, kOutputBlock);
            for (int i = 0; i < kOutputBlock; ++i)
            {
                const float v = 0.5f * std::sin (juce::MathConstants<float>::twoPi * 1000.0f * (float) i / kOutputRate);
                buffer.setSample (0, i, v);
                buffer.setSample (1, i, v);
            }
            juce::MidiBuffer midi;
            processor.processBlock (buffer, midi);
            return buffer;
        }

        // A channel's level against the input sine, in dB.
        static double LevelDb (const juce::AudioBuffer<float>& buffer, int channel)
        {
            const double rms = buffer.getRMSLevel (channel, 0, kOutputBlock);
            return rms > 0.0 ? 20.0 * std::log10 (rms / (0.5 / std::sqrt (2.0))) : -1000.0;
        }

        // The peak of one channel of the whole file.
        static float Peak (juce::AudioFormatReader& reader, int channel)
        {
            juce::AudioBuffer<float> all ((int) reader.numChannels, (int) reader.lengthInSamples);
            reader.read (&all, 0, (int) reader.lengthInSamples, 0, true, true);
            return all.getMagnitude (channel, 0, all.getNumSamples());
        }

        COutputProcessor m_processor;
    };

    // The pan law at the centre, in dB: sin(pi/4) x 1.25.
    const double kCentreDb = 20.0 * std::log10 (std::sin (juce::MathConstants<double>::pi / 4) * 1.25);
}

// The fader curve: 1.0 is +6 dB, 0.82 about 0 dB, the processor's own 0.75
// -2.33 dB, a new strip's 0.81 -0.33 dB, below 0.05 silence.
TEST_F (COutputProcessorTest, TheFaderCurveScalesTheSine)
{
    const std::pair<float, double> cases[] = { { 1.0f, 6.0 }, { 0.82f, 0.0 }, { 0.75f, -2.333 }, { 0.81f, -0.333 },
                                               { 0.5f, -12.0 }, { 0.2f, -33.6 } };
    EXPECT_EQ (m_processor.GetGain(), COutputProcessor::DEFAULT_GAIN);

    for (const auto& [gain, db] : cases)
    {
        m_processor.SetGain (gain);
        const auto out = Process (m_processor);
        EXPECT_NEAR (LevelDb (out, 0) - kCentreDb, db, 0.01) << gain;
        EXPECT_NEAR (LevelDb (out, 1) - kCentreDb, db, 0.01) << gain;
    }

    m_processor.SetGain (0.04f);
    const auto silent = Process (m_processor);
    EXPECT_EQ (silent.getMagnitude (0, 0, kOutputBlock), 0.0f);
    EXPECT_EQ (silent.getMagnitude (1, 0, kOutputBlock), 0.0f);
}

// Pan 0 takes the left channel 1.25 times and writes zeros to the right,
// pan 1 the reverse, the centre 0.884 each; the meters read the peaks after
// pan and gain; a muted processor is silent.
TEST_F (COutputProcessorTest, PanMetersAndMute)
{
    m_processor.SetGain (0.82f);
    ASSERT_NEAR (m_processor.GetGainDb(), 0.0, 1e-4);
    const std::tuple<float, float, float> cases[] = { { 0.0f, 1.25f, 0.0f }, { 1.0f, 0.0f, 1.25f },
                                                      { 0.5f, 0.8839f, 0.8839f } };

    for (const auto& [pan, left, right] : cases)
    {
        m_processor.SetPan (pan);
        const auto out = Process (m_processor);
        EXPECT_NEAR (out.getMagnitude (0, 0, kOutputBlock), 0.5f * left, 1e-3f) << pan;
        EXPECT_NEAR (out.getMagnitude (1, 0, kOutputBlock), 0.5f * right, 1e-3f) << pan;
        EXPECT_EQ (m_processor.GetPeakLeft(), out.getMagnitude (0, 0, kOutputBlock)) << pan;
        EXPECT_EQ (m_processor.GetPeakRight(), out.getMagnitude (1, 0, kOutputBlock)) << pan;
        if (right == 0.0f)
        {
            EXPECT_EQ (out.getSample (1, 7), 0.0f);
        }
    }

    m_processor.suspendProcessing (true);
    const auto muted = Process (m_processor);
    EXPECT_EQ (muted.getMagnitude (0, 0, kOutputBlock), 0.0f);
    EXPECT_EQ (muted.getMagnitude (1, 0, kOutputBlock), 0.0f);
}

// "OutputSettings" keeps gain and pan; a tag in other letter case is taken,
// one without "pan" centres it, another tag changes nothing.
TEST_F (COutputProcessorTest, SavedStateIsReadTolerantly)
{
    m_processor.SetGain (0.6f);
    m_processor.SetPan (0.2f);
    juce::MemoryBlock saved;
    m_processor.getStateInformation (saved);
    ASSERT_EQ (juce::AudioProcessor::getXmlFromBinary (saved.getData(), (int) saved.getSize())->getTagName(), "OutputSettings");

    COutputProcessor restored;
    restored.setStateInformation (saved.getData(), (int) saved.getSize());
    EXPECT_FLOAT_EQ (restored.GetGain(), 0.6f);
    EXPECT_FLOAT_EQ (restored.GetPan(), 0.2f);
    EXPECT_DOUBLE_EQ (restored.GetGainDb(), COutputProcessor::GainToDecibels (0.6f));

    const auto restore = [&restored] (const char* text)
    {
        juce::MemoryBlock data;
        juce::AudioProcessor::copyXmlToBinary (*juce::parseXML (text), data);
        restored.setStateInformation (data.getData(), (int) data.getSize());
    };
    restore (R"(<outputSETTINGS gain="0.9"/>)");
    EXPECT_FLOAT_EQ (restored.GetGain(), 0.9f);
    EXPECT_FLOAT_EQ (restored.GetPan(), 0.5f);
    restore (R"(<ReverbSettings gain="0.1" pan="0.1"/>)");
    EXPECT_FLOAT_EQ (restored.GetGain(), 0.9f);
    restored.setStateInformation ("junk", 4);
    EXPECT_FLOAT_EQ (restored.GetGain(), 0.9f);
}

// Both describe themselves as internal processors and the internal format
// makes them by those names.
TEST_F (COutputProcessorTest, OutputAndSendAreInternalProcessors)
{
    const InternalPluginFormat format;
    const std::tuple<int, const char*, const char*> rows[] = {
        { InternalPluginFormat::kOutputProcessor, "Output Processor", "Output" },
        { InternalPluginFormat::kSendProcessor, "Send Processor", "Send" },
    };

    for (const auto& [index, name, shortName] : rows)
    {
        const auto& description = format.GetDescription (index);
        EXPECT_EQ (description.name, name);
        EXPECT_EQ (description.category, "Internal Processor");
        EXPECT_EQ (description.manufacturerName, "Kestrelbay");
        const auto made = format.CreateInstance (description);
        ASSERT_NE (made, nullptr) << name;
        EXPECT_EQ (made->getName(), shortName);
        EXPECT_EQ (made->getParameters().size(), 2);
        EXPECT_EQ (made->getParameters()[1]->getName (10), "Pan");
    }
}

// A recording writes every block, after pan and gain, into the target, and
// the device then gets silence unless the export monitors; mono averages
// the channels. The old file stays until the new one is complete.
TEST_F (COutputProcessorTest, RecordingWritesTheMixAndReplacesTheTargetAtTheEnd)
{
    const auto folder = TestEnvironment::MakeTempFolder ("record");
    const auto target = folder.getChildFile ("mix.wav");
    ASSERT_TRUE (target.replaceWithText ("old"));
    m_processor.SetGain (0.82f);
    m_processor.SetPan (0.0f);

    ASSERT_TRUE (m_processor.StartRecording (target, COutputProcessor::formatWav, kOutputRate, 16));
    EXPECT_EQ (target.loadFileAsString(), "old");
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ (Process (m_processor).getMagnitude (0, 0, kOutputBlock), 0.0f);
    gRenderType = 2;
    EXPECT_GT (Process (m_processor).getMagnitude (0, 0, kOutputBlock), 0.6f);
    m_processor.StopRecording();

    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (target.createInputStream().release(), true));
    ASSERT_NE (reader, nullptr);
    EXPECT_EQ (reader->numChannels, 2u);
    EXPECT_EQ (reader->bitsPerSample, 16u);
    EXPECT_EQ (reader->lengthInSamples, 11 * kOutputBlock);
    EXPECT_EQ (reader->metadataValues["bwav description"], "Wave File");
    EXPECT_EQ (reader->metadataValues["bwav originator"], "Kestrelbay");
    EXPECT_NEAR (Peak (*reader, 0), 0.625f, 0.002f);
    EXPECT_EQ (Peak (*reader, 1), 0.0f);
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles), 1);

    gExportMono = true;
    gRenderType = 0;
    const auto aiff = folder.getChildFile ("mono.aiff");
    ASSERT_TRUE (m_processor.StartRecording (aiff, COutputProcessor::formatAiff, kOutputRate, 24));
    Process (m_processor);
    m_processor.StopRecording();
    juce::AiffAudioFormat aiffFormat;
    std::unique_ptr<juce::AudioFormatReader> monoReader (aiffFormat.createReaderFor (aiff.createInputStream().release(), true));
    ASSERT_NE (monoReader, nullptr);
    EXPECT_EQ (monoReader->numChannels, 1u);
    EXPECT_NEAR (Peak (*monoReader, 0), 0.3125f, 0.002f);
}

// A mix pushed past full scale by the fader and the pan (0.5 x 2 x 1.25)
// goes into the file under it, not clipped flat at it; the device side is
// left to the player (what the meters read stays the mix's own level).
TEST_F (COutputProcessorTest, ARecordingOverFullScaleIsWrittenUnderIt)
{
    const auto folder = TestEnvironment::MakeTempFolder ("record");
    const auto target = folder.getChildFile ("loud.aiff");
    m_processor.SetGain (1.0f);
    m_processor.SetPan (0.0f);

    ASSERT_TRUE (m_processor.StartRecording (target, COutputProcessor::formatAiff, kOutputRate, 24));
    for (int i = 0; i < 20; ++i)
        Process (m_processor);
    EXPECT_NEAR (m_processor.GetPeakLeft(), 1.25f, 0.01f);
    m_processor.StopRecording();

    juce::AiffAudioFormat aiff;
    std::unique_ptr<juce::AudioFormatReader> reader (aiff.createReaderFor (target.createInputStream().release(), true));
    ASSERT_NE (reader, nullptr);
    EXPECT_LT (Peak (*reader, 0), 0.9995f) << "no sample at full scale";
    EXPECT_GT (Peak (*reader, 0), 0.99f) << "brought to it, not far below";
}

// A folder standing at the target is refused with the reason and nothing is
// recorded or left behind; a bit depth the WAV format does not offer fails
// and leaves the existing file as it was; a recording that is not kept (an
// export stopped part way) leaves the old file and no temporary one.
TEST_F (COutputProcessorTest, ATargetThatCannotBeWrittenRecordsNothing)
{
    const auto folder = TestEnvironment::MakeTempFolder ("blocked");
    const auto blocked = folder.getChildFile ("mix.wav");
    ASSERT_TRUE (blocked.createDirectory());

    const auto refused = m_processor.StartRecording (blocked, COutputProcessor::formatWav, kOutputRate, 16);
    EXPECT_TRUE (refused.failed());
    EXPECT_TRUE (refused.getErrorMessage().contains ("cannot be replaced")) << refused.getErrorMessage();
    EXPECT_FALSE (m_processor.IsRecording());
    EXPECT_TRUE (blocked.isDirectory());

    const auto existing = folder.getChildFile ("kept.wav");
    ASSERT_TRUE (existing.replaceWithText ("keep me"));
    const auto noWriter = m_processor.StartRecording (existing, COutputProcessor::formatWav, kOutputRate, 12);
    EXPECT_TRUE (noWriter.getErrorMessage().contains ("12 bits")) << noWriter.getErrorMessage();
    EXPECT_FALSE (m_processor.IsRecording());
    Process (m_processor);
    EXPECT_TRUE (m_processor.StopRecording().wasOk());
    EXPECT_EQ (existing.loadFileAsString(), "keep me");
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 2);

    ASSERT_TRUE (m_processor.StartRecording (existing, COutputProcessor::formatWav, kOutputRate, 16));
    for (int i = 0; i < 5; ++i)
        Process (m_processor);
    EXPECT_TRUE (m_processor.StopRecording (false).wasOk());
    EXPECT_EQ (existing.loadFileAsString(), "keep me");
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 2);
}

// An MP3 recording goes through the system's LAME encoder; decoded again by
// the same program it holds the mix at its length (give or take the
// encoder's padding) and level.
TEST_F (COutputProcessorTest, AnMp3RecordingDecodesToTheMix)
{
    const auto folder = TestEnvironment::MakeTempFolder ("mp3");
    const auto target = folder.getChildFile ("mix.mp3");
    m_processor.SetGain (0.82f);

    ASSERT_TRUE (m_processor.StartRecording (target, COutputProcessor::formatMp3, kOutputRate, 16));
    for (int i = 0; i < 50; ++i)
        Process (m_processor);
    m_processor.StopRecording();
    ASSERT_TRUE (target.existsAsFile());

    const auto decoded = folder.getChildFile ("decoded.wav");
    const auto lame = ToolRun::Run ({ GetMp3EncoderPath(), "--quiet", "--decode", target.getFullPathName(),
                                      decoded.getFullPathName() }, true, 20000);
    ASSERT_TRUE (lame.started);
    ASSERT_TRUE (lame.ended) << lame.output;
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (decoded.createInputStream().release(), true));
    ASSERT_NE (reader, nullptr);
    EXPECT_EQ (reader->numChannels, 2u);
    EXPECT_NEAR ((double) reader->lengthInSamples, 50.0 * kOutputBlock, 2400.0);
    EXPECT_NEAR (Peak (*reader, 0), 0.5f * 0.8839f, 0.05f);
}
