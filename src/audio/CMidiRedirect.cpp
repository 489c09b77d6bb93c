#include "audio/CMidiRedirect.h"

#include "audio/CMidiFileWriter.h"

// A capturing hub: the input queue stays the program's.
CMidiRedirect::CMidiRedirect (CMidiFileWriter& writer) : m_writer (writer)
{
}

// The message as sent, with its own status byte.
bool CMidiRedirect::SendMessage (int, int, const juce::MidiMessage& message)
{
    const int size = message.getRawDataSize();
    if (size <= 0)
        return true;
    if (message.isSysEx())
    {
        // A system exclusive message: F0, the length, then the rest of its bytes.
        const juce::uint8* raw = message.getRawData();
        m_writer.WriteMidiDelta();
        const juce::uint8 f0 = 0xF0;
        m_writer.WriteMidiBytes (&f0, 1);
        m_writer.WriteMidiVarLen (static_cast<std::uint32_t> (size - 1));
        m_writer.WriteMidiBytes (raw + 1, size - 1);
        return true;
    }
    // Real-time and system common bytes have no place in a file.
    if (message.getRawData()[0] >= 0xF0)
        return true;
    m_writer.WriteMidiDelta();
    m_writer.WriteMidiBytes (message.getRawData(), size);
    return true;
}

// The writer formats the syllable.
bool CMidiRedirect::Lyric (const juce::String& text, bool joined, bool extra)
{
    m_writer.WriteMidiLyric (text, joined, extra);
    return true;
}

// The writer formats the key.
bool CMidiRedirect::KeySignature (int, int, int key)
{
    m_writer.WriteMidiKeySig (key);
    return true;
}

// Nothing: the conductor track carries the tempos.
bool CMidiRedirect::SetTempo (int, int, int)
{
    return true;
}
