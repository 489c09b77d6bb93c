#include "platform/CInstanceLink.h"

#include <juce_events/juce_events.h>

#include <map>
#include <mutex>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace
{
    constexpr int CONNECT_TIMEOUT_MS = 500;
    constexpr juce::uint32 MAGIC = 0x53544c4b;   // marks our messages on the pipe

    // The claims this process holds: the lock file's descriptor of each name.
    std::mutex gClaimsLock;
    std::map<juce::String, int> gClaims;

    // The lock file beside the pipe.
    juce::String ClaimFileOf (const juce::String& pipeName)
    {
        return pipeName + ".lock";
    }
}

// One end of the pipe. The listening end answers each message and reopens
// when the second start has gone; a sending end keeps the answer it reads.
class CInstanceLink::CPipeEnd : public juce::InterprocessConnection
{
public:
    // The listening end calls back on the message thread; a sending end
    // (no owner) reads on the connection's own thread, with no message loop.
    CPipeEnd (CInstanceLink* owner) : juce::InterprocessConnection (owner != nullptr, MAGIC), m_pOwner (owner) {}
    ~CPipeEnd() override { disconnect(); }

    void connectionMade() override {}

    // The listening end opens a fresh pipe for the next start; a sending end
    // stops waiting for an answer that cannot come any more.
    void connectionLost() override
    {
        if (m_pOwner == nullptr)
        {
            m_answered.signal();
            return;
        }

        auto* owner = m_pOwner;
        juce::MessageManager::callAsync ([owner, alive = m_alive] {
            if (*alive)
                owner->Reopen();
        });
    }

    // The listening end answers; a sending end keeps the answer.
    void messageReceived (const juce::MemoryBlock& message) override
    {
        if (m_pOwner == nullptr)
        {
            {
                const std::scoped_lock lock (m_answerLock);
                m_answer = message.toString();
            }
            m_answered.signal();
            return;
        }

        const auto answer = m_pOwner->m_received ? m_pOwner->m_received (message.toString()) : juce::String();
        sendMessage (juce::MemoryBlock (answer.toRawUTF8(), answer.getNumBytesAsUTF8()));
    }

    // The answer read, once it came (a sending end).
    std::optional<juce::String> WaitForAnswer (int limitMs)
    {
        m_answered.wait (limitMs);
        const std::scoped_lock lock (m_answerLock);
        return m_answer;
    }

    std::shared_ptr<bool> m_alive = std::make_shared<bool> (true);

private:
    CInstanceLink* m_pOwner;
    juce::WaitableEvent m_answered;
    std::mutex m_answerLock;
    std::optional<juce::String> m_answer;
};

// Keeps the name and the receiver; nothing is opened or claimed yet.
CInstanceLink::CInstanceLink (const juce::String& pipeName, TReceiver received)
    : m_pipeName (pipeName), m_received (std::move (received))
{
}

// Closes the pipe, then lets the next start have the name.
CInstanceLink::~CInstanceLink()
{
    if (m_pPipe != nullptr)
        *m_pPipe->m_alive = false;

    m_pPipe = nullptr;
    Unclaim (m_pipeName);
}

// Whoever holds the claim owns the pipe, so a pipe that exists belongs to a
// program that ended and is taken over.
bool CInstanceLink::Listen()
{
    if (! Claim (m_pipeName))
        return false;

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

// An exclusive lock on a file beside the pipe. The system lets go of it when
// the process ends however it ends, so a program that crashed leaves no
// claim behind; a lock file in the machine's shared folder named after the
// application alone would stop every other user and display.
bool CInstanceLink::Claim (const juce::String& pipeName)
{
    const std::scoped_lock lock (gClaimsLock);

    if (gClaims.count (pipeName) != 0)
        return true;

    const int file = ::open (ClaimFileOf (pipeName).toRawUTF8(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);

    if (file < 0)
        return false;

    if (::flock (file, LOCK_EX | LOCK_NB) != 0)
    {
        ::close (file);
        return false;
    }

    gClaims[pipeName] = file;
    return true;
}

// Closing the descriptor ends the lock.
void CInstanceLink::Unclaim (const juce::String& pipeName)
{
    const std::scoped_lock lock (gClaimsLock);
    const auto found = gClaims.find (pipeName);

    if (found == gClaims.end())
        return;

    ::close (found->second);
    gClaims.erase (found);
}

// A listening program holds its end of the pipe open for reading all the
// time; opening the other end for writing without waiting fails at once
// when nobody does (no such file, or a pipe a program that ended left
// behind). The framework's connect would retry that for its whole timeout,
// which every start of the program paid.
bool CInstanceLink::IsListenedTo (const juce::String& pipeName)
{
    const int end = ::open ((pipeName + "_in").toRawUTF8(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);

    if (end < 0)
        return false;

    ::close (end);
    return true;
}

// Connects as a client, writes the message and reads the one answer.
std::optional<juce::String> CInstanceLink::Send (const juce::String& pipeName, const juce::String& message,
                                                 int answerLimitMs)
{
    if (! IsListenedTo (pipeName))
        return std::nullopt;

    CPipeEnd client (nullptr);

    // The framework takes the connect's time as the limit of each read too;
    // a running program busy for half a second would lose the answer.
    if (! client.connectToPipe (pipeName, juce::jmax (CONNECT_TIMEOUT_MS, answerLimitMs)))
        return std::nullopt;

    if (! client.sendMessage (juce::MemoryBlock (message.toRawUTF8(), message.getNumBytesAsUTF8())))
        return std::nullopt;

    const auto answer = client.WaitForAnswer (answerLimitMs);
    client.disconnect();
    return answer;
}

// "<maker>-<application>-<user>-<display>-<home>" without blanks, in the
// temporary folder; the home folder goes in as a hash of its path.
juce::String CInstanceLink::DefaultName (const juce::String& makerName, const juce::String& appName)
{
    const auto home = juce::SystemStats::getEnvironmentVariable ("HOME", {});
    const auto display = juce::SystemStats::getEnvironmentVariable ("DISPLAY", {});
    const auto name = (makerName + "-" + appName + "-" + juce::SystemStats::getLogonName()).removeCharacters (" /")
                    + "-" + DisplayKey (display) + "-" + juce::String::toHexString (home.hashCode64());
    return juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile (name).getFullPathName();
}

// "host:number.screen": the screen is dropped (one server, one desktop);
// what may not stand in a file name becomes "_".
juce::String CInstanceLink::DisplayKey (const juce::String& display)
{
    auto server = display.trim();
    const int colon = server.lastIndexOfChar (':');

    if (colon >= 0 && server.indexOfChar (colon, '.') > colon)
        server = server.substring (0, server.indexOfChar (colon, '.'));

    if (server.isEmpty())
        return "nodisplay";

    juce::String key;
    for (const auto c : server)
        key += (juce::CharacterFunctions::isLetterOrDigit (c) || c == '-') ? juce::String::charToString (c) : juce::String ("_");
    return key;
}
