#include "platform/CInstanceLink.h"

#include <juce_events/juce_events.h>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace
{
    constexpr int CONNECT_TIMEOUT_MS = 500;
    constexpr juce::uint32 MAGIC = 0x53544c4b;   // marks our messages on the pipe
}

// One end of the pipe: the listening end hands messages on and reopens when
// the second start has gone.
class CInstanceLink::CPipeEnd : public juce::InterprocessConnection
{
public:
    // The listening end calls back on the message thread; a sending end
    // (no owner) needs no message loop.
    CPipeEnd (CInstanceLink* owner) : juce::InterprocessConnection (owner != nullptr, MAGIC), m_pOwner (owner) {}
    ~CPipeEnd() override { disconnect(); }

    void connectionMade() override {}

    // The listening end opens a fresh pipe for the next start.
    void connectionLost() override
    {
        if (m_pOwner != nullptr)
        {
            auto* owner = m_pOwner;
            juce::MessageManager::callAsync ([owner, alive = m_alive] {
                if (*alive)
                    owner->Reopen();
            });
        }
    }

    void messageReceived (const juce::MemoryBlock& message) override
    {
        if (m_pOwner != nullptr && m_pOwner->m_received)
            m_pOwner->m_received (message.toString());
    }

    std::shared_ptr<bool> m_alive = std::make_shared<bool> (true);

private:
    CInstanceLink* m_pOwner;
};

// Keeps the name and the receiver; nothing is opened yet.
CInstanceLink::CInstanceLink (const juce::String& pipeName, std::function<void (const juce::String&)> received)
    : m_pipeName (pipeName), m_received (std::move (received))
{
}

// Closes the pipe.
CInstanceLink::~CInstanceLink()
{
    if (m_pPipe != nullptr)
        *m_pPipe->m_alive = false;

    m_pPipe = nullptr;
}

// Creates the pipe, or takes over one a program that ended left behind
// (nobody answered on it, or this program would not be starting).
bool CInstanceLink::Listen()
{
    m_pPipe = std::make_unique<CPipeEnd> (this);

    if (m_pPipe->createPipe (m_pipeName, -1, true) || m_pPipe->createPipe (m_pipeName, -1, false))
        return true;

    m_pPipe = nullptr;
    return false;
}

// The old end goes, a new one listens.
void CInstanceLink::Reopen()
{
    if (m_pPipe != nullptr)
        *m_pPipe->m_alive = false;

    m_pPipe = std::make_unique<CPipeEnd> (this);

    if (! m_pPipe->createPipe (m_pipeName, -1, false))
        m_pPipe = nullptr;
}

// A listening program holds its end of the pipe open for reading all the
// time; opening the other end for writing without waiting fails at once
// when nobody does (no such file, or a pipe a program that ended left
// behind). The framework's connect would retry that for its whole timeout,
// which every start of the program paid.
bool CInstanceLink::IsListenedTo (const juce::String& pipeName)
{
    const int end = ::open ((pipeName + "_in").toRawUTF8(), O_WRONLY | O_NONBLOCK);

    if (end < 0)
        return false;

    ::close (end);
    return true;
}

// Connects as a client, writes the line and lets go.
bool CInstanceLink::SendToRunningInstance (const juce::String& pipeName, const juce::String& commandLine)
{
    if (! IsListenedTo (pipeName))
        return false;

    CPipeEnd client (nullptr);

    if (! client.connectToPipe (pipeName, CONNECT_TIMEOUT_MS))
        return false;

    const juce::MemoryBlock message (commandLine.toRawUTF8(), commandLine.getNumBytesAsUTF8());
    const bool sent = client.sendMessage (message);
    client.disconnect();
    return sent;
}

// "<maker>-<application>-<user>" without blanks, in the temporary folder.
juce::String CInstanceLink::DefaultName (const juce::String& makerName, const juce::String& appName)
{
    const auto name = (makerName + "-" + appName + "-" + juce::SystemStats::getLogonName()).removeCharacters (" /");
    return juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile (name).getFullPathName();
}
