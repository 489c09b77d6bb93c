#pragma once

#include "audio/CPeakLimiter.h"
#include "audio/CPluginInstance.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <atomic>
#include <memory>

// The end of every mixer bus: pans and scales the strip's two channels,
// measures their peaks for the meter, falls silent while suspended (muted),
// and on the master bus writes the mix to a file while an export runs.
// Parameter 0 "Gain" is the fader position 0-1 (0.75 at first; 0.82 is
// about 0 dB, 1.0 +6 dB, below 0.05 silence), parameter 1 "Pan" 0 left,
// 0.5 centre, 1 right. Its state is the element "OutputSettings".
class COutputProcessor : public CPluginInstance
{
public:
    enum TFormat { formatAiff = 0, formatWav = 1, formatMp3 = 2 };
    static constexpr float DEFAULT_GAIN = 0.75f;
    static constexpr float DEFAULT_PAN = 0.5f;
    static constexpr int WRITER_BUFFER_SAMPLES = 32768;

    COutputProcessor();
    ~COutputProcessor() override;

    const juce::String getName() const override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using CPluginInstance::processBlock;
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    void fillInPluginDescription (juce::PluginDescription& description) const override;

    // The fader position's level in decibels (-100 is silence).
    static double GainToDecibels (float gain);

    float GetGain() const { return m_gain.load(); }
    float GetPan() const { return m_pan.load(); }
    void SetGain (float gain);
    void SetPan (float pan);
    double GetGainDb() const { return m_gainDb.load(); }
    // Peaks of channels 0 and 1 of the last block, after pan and gain.
    float GetPeakLeft() const { return m_peakLeft.load(); }
    float GetPeakRight() const { return m_peakRight.load(); }

    // Starts writing every following block to the file (format AIFF, WAV or
    // MP3, at the rate and bit depth, mono when gExportMono). The blocks go
    // to a temporary file beside it, which StopRecording puts in its place,
    // so the old file stays until a new one is complete. When the file
    // cannot be written (a target that cannot be replaced, a folder without
    // write access, no writer for the format and bit depth) the answer is
    // the reason, nothing is recorded and nothing is left behind.
    juce::Result StartRecording (const juce::File& file, int format, int sampleRate, int bitsPerSample);
    // Stops writing and finishes the file. Kept, the finished file replaces
    // the target, unless it is incomplete (blocks lost in real time, fewer
    // samples on disk than were written) or cannot be put in place: then
    // the answer is the reason and the target stays as it was. Not kept,
    // the temporary file is removed. Ok when nothing was recorded.
    juce::Result StopRecording (bool keepFile = true);
    bool IsRecording() const { return m_recording.load(); }
    // Blocks a real-time export had to drop because the writer was full.
    int GetDroppedBlocks() const { return m_droppedBlocks.load(); }

protected:
    // A send processor is the same processor under another name.
    explicit COutputProcessor (const juce::String& name);

private:
    void UpdateGainDb();
    // Hands the block to the writer; false when it was dropped.
    void WriteBlock (const juce::AudioBuffer<float>& buffer);
    // Whether the closed temporary file holds every frame that was written.
    bool IsComplete (const juce::File& written) const;
    std::unique_ptr<juce::AudioFormatWriter> MakeWriter (juce::OutputStream* stream, int format, int sampleRate,
                                                         int channels, int bitsPerSample) const;

    juce::String m_name;
    std::atomic<float> m_gain { DEFAULT_GAIN };
    std::atomic<float> m_pan { DEFAULT_PAN };
    std::atomic<double> m_gainDb { 0.0 };
    std::atomic<float> m_peakLeft { 0.0f };
    std::atomic<float> m_peakRight { 0.0f };

    std::atomic<bool> m_recording { false };
    std::atomic<int> m_droppedBlocks { 0 };
    // Sample frames handed to the writer since recording started.
    std::atomic<juce::int64> m_framesWritten { 0 };
    int m_format = formatWav;
    juce::File m_file;
    std::unique_ptr<juce::TemporaryFile> m_tempFile;
    std::unique_ptr<juce::AudioFormatWriter::ThreadedWriter> m_activeWriter;
    juce::TimeSliceThread m_recorderThread { "Audio Recorder" };
    juce::CriticalSection m_writerLock;
    juce::AudioBuffer<float> m_monoBlock;
    // The export's mix is held under full scale before it is written, so a
    // 16-bit or 24-bit file never clips.
    CPeakLimiter m_exportLimiter;
};

// The export's channel format (mono) and render mode (0 "Offline", 1 "Real
// Time (Silent)", 2 "Real Time (Monitor)"), owned by the export settings.
extern std::atomic<bool> gExportMono;
extern std::atomic<int> gRenderType;
