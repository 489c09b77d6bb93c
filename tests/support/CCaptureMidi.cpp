#include "support/CCaptureMidi.h"

#include "audio/CScorePlayer.h"

// Takes the program hub's place.
CCaptureMidi::CCaptureMidi()
    : m_previous (gMidi)
{
    gMidi = this;
}

// Gives it back.
CCaptureMidi::~CCaptureMidi()
{
    gMidi = m_previous;
}

// Kept with its port, bus and tick; refused once the accepted count runs out.
bool CCaptureMidi::SendMessage (int port, int bus, const juce::MidiMessage& message)
{
    const std::lock_guard<std::mutex> hold (m_lock);
    if (acceptCount == 0)
        return false;
    if (acceptCount > 0)
        --acceptCount;
    if (port < 0)
        return true;
    TSent entry;
    entry.tick = gScorePlayer.now.load();
    entry.port = port;
    entry.bus = bus;
    for (int i = 0; i < message.getRawDataSize(); ++i)
        entry.bytes.push_back (message.getRawData()[i]);
    sent.push_back (entry);
    return true;
}

// The messages of one status byte, or of one kind on any channel.
std::vector<CCaptureMidi::TSent> CCaptureMidi::WithStatus (int status, bool anyChannel) const
{
    std::vector<TSent> found;
    for (const TSent& entry : sent)
        if (! entry.bytes.empty() && (anyChannel ? (entry.bytes[0] & 0xF0) == status : entry.bytes[0] == status))
            found.push_back (entry);
    return found;
}

// The tempo with its tick, then the hub's own handling.
bool CCaptureMidi::SetTempo (int tempo, int numerator, int denominator)
{
    {
        const std::lock_guard<std::mutex> hold (m_lock);
        tempos.push_back ({ gScorePlayer.now.load(), tempo });
    }
    return CMidi::SetTempo (tempo, numerator, denominator);
}

// The key with its tick.
bool CCaptureMidi::KeySignature (int, int, int key)
{
    const std::lock_guard<std::mutex> hold (m_lock);
    keys.push_back ({ gScorePlayer.now.load(), key });
    return true;
}
