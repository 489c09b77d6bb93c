#include "audio/COutputProcessor.h"

#include "audio/COutputParameter.h"
#include "platform/CSafeXmlReader.h"
#include "platform/DataFolders.h"
#include "platform/AsciiCase.h"
#include "platform/ScopedCMessages.h"

#include <cerrno>
#include <cmath>
#include <thread>

std::atomic<bool> gExportMono { false };
std::atomic<int> gRenderType { 0 };

namespace
{
    constexpr int OUTPUT_STREAM_BUFFER = 16384;
    constexpr int RENDER_MODE_MONITOR = 2;
    constexpr int RENDER_MODE_OFFLINE = 0;
    constexpr float PAN_LAW_SCALE = 1.25f;
    // How long a stopping thread is given to end by itself.
    constexpr int THREAD_END_LIMIT_MS = 60000;
}

// "Output", at gain 0.75 and the centre.
COutputProcessor::COutputProcessor() : COutputProcessor ("Output")
{
}

// Gain and pan as the two working parameters; the level follows the gain.
COutputProcessor::COutputProcessor (const juce::String& name)
    : CPluginInstance (0, CPluginParameter::Text::empty), m_name (name)
{
    addHostedParameter (std::make_unique<COutputParameter> ("Gain", m_gain, DEFAULT_GAIN, [this] { UpdateGainDb(); }));
    addHostedParameter (std::make_unique<COutputParameter> ("Pan", m_pan, DEFAULT_PAN, nullptr));
    UpdateGainDb();
}

// A file being written is finished first.
COutputProcessor::~COutputProcessor()
{
    StopRecording();
}

// "Output" or "Send".
const juce::String COutputProcessor::getName() const
{
    return m_name;
}

// The fader curve: +6 dB at the top, about 0 dB at 0.82, steeper below,
// silence under 0.05.
double COutputProcessor::GainToDecibels (float gain)
{
    const double x = 1.0 - (double) gain;

    if (x == 0.0)  return 6.0;
    if (x < 0.18)  return (0.18 - x) * 6.0 / 0.18;
    if (x < 0.36)  return (0.36 - x) * 6.0 / 0.18 - 6.0;
    if (x < 0.5)   return (0.5 - x) * 6.0 / 0.14 - 12.0;
    if (x < 0.6)   return (0.6 - x) * 6.0 / 0.1 - 18.0;
    if (x < 0.7)   return (0.7 - x) * 6.0 / 0.1 - 24.0;
    if (x < 0.825) return (0.825 - x) * 96.0 - 36.0;
    if (x < 0.95)  return (0.95 - x) * 96.0 - 48.0;
    return -100.0;
}

// The level of the current fader position.
void COutputProcessor::UpdateGainDb()
{
    m_gainDb = GainToDecibels (m_gain.load());
}

// Through the parameter object, so that a host sees the change.
void COutputProcessor::SetGain (float gain)
{
    getHostedParameter (0)->setValue (gain);
}

// Through the parameter object.
void COutputProcessor::SetPan (float pan)
{
    getHostedParameter (1)->setValue (pan);
}

// Muted: silence. Otherwise the constant-power pan (about 0.884 a side at
// the centre, 1.25 on the side panned to), the gain, the peaks, and the
// block to the export file, held under full scale; the device then gets
// silence unless the export monitors. MIDI passes untouched.
void COutputProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    if (isSuspended())
    {
        if (! buffer.hasBeenCleared())
            buffer.clear();
        return;
    }

    const int channels = buffer.getNumChannels();
    const int samples = buffer.getNumSamples();
    const float pan = m_pan.load();
    const float factors[2] = { std::sin ((1.0f - pan) * juce::MathConstants<float>::halfPi) * PAN_LAW_SCALE,
                               std::sin (pan * juce::MathConstants<float>::halfPi) * PAN_LAW_SCALE };

    if (! buffer.hasBeenCleared())
    {
        for (int channel = 0; channel < std::min (channels, 2); ++channel)
        {
            if (factors[channel] == 0.0f)
                juce::FloatVectorOperations::clear (buffer.getWritePointer (channel), samples);
            else if (factors[channel] != 1.0f)
                buffer.applyGain (channel, 0, samples, factors[channel]);
        }
    }

    const double gainDb = m_gainDb.load();
    buffer.applyGain (gainDb > -100.0 ? (float) std::pow (10.0, gainDb / 20.0) : 0.0f);

    m_peakLeft = channels >= 1 ? buffer.getMagnitude (0, 0, samples) : 0.0f;
    m_peakRight = channels >= 2 ? buffer.getMagnitude (1, 0, samples) : 0.0f;

    if (m_recording.load())
    {
        const juce::ScopedLock lock (m_writerLock);

        if (m_activeWriter != nullptr)
        {
            m_exportLimiter.Process (buffer.getArrayOfWritePointers(), channels, samples);
            WriteBlock (buffer);

            if (gRenderType.load() != RENDER_MODE_MONITOR)
                buffer.clear();
        }
    }
}

// The block (or its average as one channel) to the threaded writer. When the
// writer's buffer is full an offline export waits for the disk thread; a
// real-time one must not hold the audio thread, so the block is dropped and
// counted.
void COutputProcessor::WriteBlock (const juce::AudioBuffer<float>& buffer)
{
    const int samples = buffer.getNumSamples();
    const float* const* channels = buffer.getArrayOfReadPointers();

    if (gExportMono.load() && buffer.getNumChannels() > 0)
    {
        m_monoBlock.setSize (1, samples, false, false, true);
        m_monoBlock.clear();

        for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
            m_monoBlock.addFrom (0, 0, buffer, channel, 0, samples, 1.0f / (float) buffer.getNumChannels());

        channels = m_monoBlock.getArrayOfReadPointers();
    }

    while (! m_activeWriter->write (channels, samples))
    {
        if (gRenderType.load() != RENDER_MODE_OFFLINE)
        {
            ++m_droppedBlocks;
            return;
        }

        std::this_thread::yield();
    }
    m_framesWritten += samples;
}

// "OutputSettings" with "gain" and "pan".
void COutputProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    juce::XmlElement state ("OutputSettings");
    state.setAttribute ("gain", (double) m_gain.load());
    state.setAttribute ("pan", (double) m_pan.load());
    copyXmlToBinary (state, destData);
}

// Taken when the tag is "OutputSettings" in any letter case; a missing
// value takes its default; anything else changes nothing.
void COutputProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    const auto state = CSafeXmlReader::ParseBinaryState (data, sizeInBytes);

    if (state == nullptr || ! AsciiCase::Equal (state->getTagName(), "OutputSettings"))
        return;

    m_gain = (float) state->getDoubleAttribute ("gain", DEFAULT_GAIN);
    m_pan = (float) state->getDoubleAttribute ("pan", DEFAULT_PAN);
    UpdateGainDb();
}

// "Output Processor", an internal processor with two channels in and out.
void COutputProcessor::fillInPluginDescription (juce::PluginDescription& description) const
{
    FillInternalDescription (description, "Output Processor", "Internal Processor", false, 2, 2);
}

// The writer of the format, or null when the format cannot take these
// settings (a bit depth the WAV format does not offer, no encoder).
std::unique_ptr<juce::AudioFormatWriter> COutputProcessor::MakeWriter (juce::OutputStream* stream, int format,
                                                                       int sampleRate, int channels,
                                                                       int bitsPerSample) const
{
    switch (format)
    {
        case formatMp3:
        {
            // The encoder is fed through a WAV file of this depth, which the
            // framework's writer would silently fail to make.
            if (! juce::WavAudioFormat().getPossibleBitDepths().contains (bitsPerSample))
                return nullptr;
            juce::LAMEEncoderAudioFormat mp3 { juce::File (GetMp3EncoderPath()) };
            return std::unique_ptr<juce::AudioFormatWriter> (
                mp3.createWriterFor (stream, sampleRate, (unsigned int) channels, bitsPerSample, {}, 0));
        }
        case formatWav:
        {
            juce::WavAudioFormat wav;

            if (! wav.getPossibleBitDepths().contains (bitsPerSample))
                return nullptr;

            // The time reference is where the file starts on the timeline: 0.
            const auto metadata = juce::WavAudioFormat::createBWAVMetadata ("Wave File", gMakerName, {},
                                                                          juce::Time::getCurrentTime(), 0, {});
            return std::unique_ptr<juce::AudioFormatWriter> (
                wav.createWriterFor (stream, sampleRate, (unsigned int) channels, bitsPerSample, metadata, 0));
        }
        case formatAiff:
        {
            juce::AiffAudioFormat aiff;
            return std::unique_ptr<juce::AudioFormatWriter> (
                aiff.createWriterFor (stream, sampleRate, (unsigned int) channels, bitsPerSample, {}, 0));
        }
        default:
            return nullptr;
    }
}

// A target that a file cannot replace (a folder, a file without write
// access) is left alone; otherwise the writer writes into a temporary file
// beside it, and a writer that cannot be made leaves nothing.
juce::Result COutputProcessor::StartRecording (const juce::File& file, int format, int sampleRate, int bitsPerSample)
{
    StopRecording (false);
    const juce::ScopedLock lock (m_writerLock);

    if (file == juce::File())
        return juce::Result::fail (TRANS ("The file has no full path."));

    if (file.exists() && (file.isDirectory() || ! file.hasWriteAccess()))
        return juce::Result::fail (TRANS ("Something that cannot be replaced stands at this name (a folder, or a file you may not change)."));

    const ScopedCMessages cMessages;
    auto tempFile = std::make_unique<juce::TemporaryFile> (file);
    auto stream = std::make_unique<juce::FileOutputStream> (tempFile->getFile(), OUTPUT_STREAM_BUFFER);

    if (! stream->openedOk())
        return juce::Result::fail (TRANS ("The folder cannot be written to") + " (" + ScopedCMessages::Words (errno) + ").");

    const int channels = gExportMono.load() ? 1 : 2;
    auto writer = MakeWriter (stream.get(), format, sampleRate, channels, bitsPerSample);

    if (writer == nullptr)
    {
        stream = nullptr;   // closed before its temporary file goes
        tempFile = nullptr;
        return juce::Result::fail (TRANS ("This file format cannot be written at") + " " + juce::String (bitsPerSample)
                                   + " " + TRANS ("bits and") + " " + juce::String (sampleRate) + " Hz.");
    }

    stream.release();   // the writer owns it now
    m_file = file;
    m_format = format;
    m_tempFile = std::move (tempFile);
    m_droppedBlocks = 0;
    m_framesWritten = 0;
    m_activeWriter = std::make_unique<juce::AudioFormatWriter::ThreadedWriter> (writer.release(), m_recorderThread,
                                                                               WRITER_BUFFER_SAMPLES);
    m_recorderThread.startThread();
    m_exportLimiter.Prepare (sampleRate);
    m_recording = true;
    return juce::Result::ok();
}

// The writer writes what it still holds and closes the file; a complete
// file then replaces the target. The temporary file object removes what is
// left when it goes.
juce::Result COutputProcessor::StopRecording (bool keepFile)
{
    const juce::ScopedLock lock (m_writerLock);
    m_recording = false;
    m_activeWriter = nullptr;
    // A thread killed by force may leave the writer half-way; a loaded
    // machine is given the time it takes to let the thread end by itself.
    m_recorderThread.stopThread (THREAD_END_LIMIT_MS);

    auto result = juce::Result::ok();
    if (m_tempFile != nullptr && keepFile)
    {
        if (m_droppedBlocks.load() > 0)
            result = juce::Result::fail (TRANS ("Part of the sound was lost while writing in real time; the Offline render writes it all."));
        else if (! IsComplete (m_tempFile->getFile()))
            result = juce::Result::fail (TRANS ("The file could not be written completely (is the disk full?)."));
        else if (! m_tempFile->overwriteTargetFileWithTemporary())
            result = juce::Result::fail (TRANS ("The finished file could not be put in place of the old one."));
    }
    m_tempFile = nullptr;
    m_file = juce::File();
    return result;
}

// An AIFF or WAV file must read back with every frame written; an MP3 file
// (which the framework cannot read) must at least hold something.
bool COutputProcessor::IsComplete (const juce::File& written) const
{
    if (m_format == formatMp3)
        return written.getSize() > 0;
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    const std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (written));
    return reader != nullptr && reader->lengthInSamples == m_framesWritten.load();
}
