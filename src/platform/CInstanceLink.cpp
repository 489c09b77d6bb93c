#include "platform/CInstanceLink.h"

#include <juce_events/juce_events.h>

#include <map>
#include <mutex>

#include <algorithm>
#include <cerrno>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
    constexpr juce::uint32 MAGIC = 0x53544c4b;        // marks the start of each message on a pipe
    constexpr size_t LONGEST_MESSAGE = 1 << 20;        // more is no message of ours
    constexpr int POLL_MS = 100;                        // how often a wait looks again
    constexpr int ANSWER_WRITE_LIMIT_MS = 5000;
    constexpr int THREAD_END_LIMIT_MS = 60000;

    // The claims this process holds: the lock file's descriptor of each name.
    std::mutex gClaimsLock;
    std::map<juce::String, int> gClaims;

    // The lock file beside the pipe.
    juce::String ClaimFileOf (const juce::String& pipeName)
    {
        return pipeName + ".lock";
    }

    // The lock second starts take in turn: two senders at once would mix
    // their messages on the one pipe and take each other's answers.
    juce::String SendLockFileOf (const juce::String& pipeName)
    {
        return pipeName + ".send";
    }

    juce::String InPipeOf (const juce::String& pipeName) { return pipeName + "_in"; }
    juce::String OutPipeOf (const juce::String& pipeName) { return pipeName + "_out"; }

    // Milliseconds left until the end, never below zero.
    int MsLeft (juce::uint32 end)
    {
        const auto now = juce::Time::getMillisecondCounter();
        return now >= end ? 0 : static_cast<int> (end - now);
    }

    // A message as it goes on a pipe: the mark, the length (both 32-bit
    // little-endian) and the UTF-8 text.
    std::string Frame (const juce::String& text)
    {
        const auto length = static_cast<juce::uint32> (text.getNumBytesAsUTF8());
        std::string frame (8, '\0');
        for (int i = 0; i < 4; ++i)
        {
            frame[static_cast<size_t> (i)] = static_cast<char> ((MAGIC >> (8 * i)) & 0xff);
            frame[static_cast<size_t> (4 + i)] = static_cast<char> ((length >> (8 * i)) & 0xff);
        }
        return frame + std::string (text.toRawUTF8(), length);
    }

    // The first whole message in what was read, taken out of it. Bytes
    // before a mark are dropped (what a sender that died half-way left on
    // the pipe), so one damaged message never silences the link.
    std::optional<juce::String> TakeFrame (std::string& read)
    {
        const std::string mark = Frame ({}).substr (0, 4);
        for (;;)
        {
            const auto at = read.find (mark);
            if (at == std::string::npos)
            {
                // Keep what may be the start of a mark.
                if (read.size() > 3)
                    read.erase (0, read.size() - 3);
                return std::nullopt;
            }
            read.erase (0, at);
            if (read.size() < 8)
                return std::nullopt;

            juce::uint32 length = 0;
            for (int i = 0; i < 4; ++i)
                length |= static_cast<juce::uint32> (static_cast<unsigned char> (read[static_cast<size_t> (4 + i)])) << (8 * i);
            if (length > LONGEST_MESSAGE)
            {
                read.erase (0, 1);
                continue;
            }
            if (read.size() < 8 + static_cast<size_t> (length))
                return std::nullopt;

            auto text = juce::String::fromUTF8 (read.data() + 8, static_cast<int> (length));
            read.erase (0, 8 + static_cast<size_t> (length));
            return text;
        }
    }

    // Writes all the bytes to a non-blocking descriptor within the time.
    bool WriteAll (int fd, const std::string& bytes, juce::uint32 end)
    {
        size_t done = 0;
        while (done < bytes.size())
        {
            const auto written = ::write (fd, bytes.data() + done, bytes.size() - done);
            if (written > 0)
            {
                done += static_cast<size_t> (written);
                continue;
            }
            if (written < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
                return false;
            if (MsLeft (end) == 0)
                return false;
            pollfd ready { fd, POLLOUT, 0 };
            ::poll (&ready, 1, std::min (MsLeft (end), POLL_MS));
        }
        return true;
    }

    // Reads what a non-blocking descriptor holds now onto the end of read;
    // false when the descriptor failed.
    bool ReadAvailable (int fd, std::string& read)
    {
        char buffer[4096];
        for (;;)
        {
            const auto got = ::read (fd, buffer, sizeof (buffer));
            if (got > 0)
            {
                read.append (buffer, static_cast<size_t> (got));
                continue;
            }
            return got == 0 || errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
        }
    }

    // A FIFO at the path: one made, or one already there; anything else of
    // that name is removed first.
    bool MakeFifo (const juce::String& path)
    {
        struct stat info {};
        if (::lstat (path.toRawUTF8(), &info) == 0)
        {
            if (S_ISFIFO (info.st_mode))
                return true;
            ::unlink (path.toRawUTF8());
        }
        return ::mkfifo (path.toRawUTF8(), 0600) == 0 || errno == EEXIST;
    }

    // Closes a descriptor that may be none.
    void CloseIfOpen (int& fd)
    {
        if (fd >= 0)
            ::close (fd);
        fd = -1;
    }
}

// The listening end. It holds the in-pipe open for reading and writing, so
// that a second start can always open it for writing and the pipe never
// reads as ended; each whole message goes to the message thread, and its
// answer is written to the out-pipe, opened for that answer alone. Closing
// the out-pipe after each answer lets the system drop whatever a sender left
// unread there, so no answer is ever read by the next sender.
class CInstanceLink::CListener : public juce::Thread
{
public:
    // The end pipe wakes the thread when the listener goes; without one the
    // thread looks for its end every POLL_MS.
    CListener (CInstanceLink& owner, int inPipe)
        : juce::Thread ("Instance link"), m_owner (owner), m_inPipe (inPipe)
    {
        int ends[2] = { -1, -1 };
        if (::pipe2 (ends, O_CLOEXEC | O_NONBLOCK) == 0)
        {
            m_endRead = ends[0];
            m_endWrite = ends[1];
        }
    }

    // Told to stop, woken through the end pipe, and awaited: a loaded
    // machine may take long to let it run, and a thread killed by force
    // leaves its locks behind.
    ~CListener() override
    {
        *m_alive = false;
        signalThreadShouldExit();
        if (m_endWrite >= 0)
        {
            [[maybe_unused]] const auto written = ::write (m_endWrite, "x", 1);
        }
        stopThread (THREAD_END_LIMIT_MS);
        CloseIfOpen (m_inPipe);
        CloseIfOpen (m_endRead);
        CloseIfOpen (m_endWrite);
    }

    // Sleeps until a sender writes or the listener goes, and reads until
    // told to stop; each message goes to the message thread.
    void run() override
    {
        std::string read;
        const int limitMs = m_endRead >= 0 ? -1 : POLL_MS;
        while (! threadShouldExit())
        {
            pollfd ready[2] = { { m_inPipe, POLLIN, 0 }, { m_endRead, POLLIN, 0 } };
            if (::poll (ready, 2, limitMs) <= 0 || (ready[0].revents & (POLLIN | POLLERR | POLLHUP)) == 0)
                continue;
            if (! ReadAvailable (m_inPipe, read))
                return;
            while (auto message = TakeFrame (read))
            {
                // "<sender's tag>\n<message>": the tag goes back with the answer.
                const auto tag = message->upToFirstOccurrenceOf ("\n", false, false);
                const auto text = message->fromFirstOccurrenceOf ("\n", false, false);
                juce::MessageManager::callAsync ([owner = &m_owner, alive = m_alive, tag, text] {
                    if (*alive)
                        owner->Answer (tag, text);
                });
            }
        }
    }

    std::shared_ptr<bool> m_alive = std::make_shared<bool> (true);

private:
    CInstanceLink& m_owner;
    int m_inPipe;
    int m_endRead = -1;    // readable once the listener goes; -1 without the pipe
    int m_endWrite = -1;
};

// Keeps the name and the receiver; nothing is opened or claimed yet.
CInstanceLink::CInstanceLink (const juce::String& pipeName, TReceiver received)
    : m_pipeName (pipeName), m_received (std::move (received))
{
}

// Stops listening, removes the pipes, then lets the next start have the name.
CInstanceLink::~CInstanceLink()
{
    if (m_pListener != nullptr)
    {
        m_pListener = nullptr;
        ::unlink (InPipeOf (m_pipeName).toRawUTF8());
        ::unlink (OutPipeOf (m_pipeName).toRawUTF8());
    }
    Unclaim (m_pipeName);
}

// Whoever holds the claim owns the pipes, so pipes that exist belong to a
// program that ended and are taken over.
bool CInstanceLink::Listen()
{
    if (! Claim (m_pipeName))
        return false;

    if (! MakeFifo (InPipeOf (m_pipeName)) || ! MakeFifo (OutPipeOf (m_pipeName)))
        return false;

    const int inPipe = ::open (InPipeOf (m_pipeName).toRawUTF8(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (inPipe < 0)
        return false;

    m_pListener = std::make_unique<CListener> (*this, inPipe);
    if (m_pListener->startThread())
        return true;

    m_pListener = nullptr;
    return false;
}

// The receiver's answer to one message, written back under the sender's
// tag while its sender waits; a sender that has gone gets nothing.
void CInstanceLink::Answer (const juce::String& tag, const juce::String& message)
{
    const auto answer = tag + "\n" + (m_received ? m_received (message) : juce::String());

    int outPipe = ::open (OutPipeOf (m_pipeName).toRawUTF8(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (outPipe < 0)
        return;
    WriteAll (outPipe, Frame (answer), juce::Time::getMillisecondCounter() + ANSWER_WRITE_LIMIT_MS);
    CloseIfOpen (outPipe);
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

// Waits for its turn among second starts, writes the message and reads the
// one answer. The out-pipe is opened first, so that the answer has a reader
// to go to as soon as the message is in.
std::optional<juce::String> CInstanceLink::Send (const juce::String& pipeName, const juce::String& message,
                                                 int answerLimitMs)
{
    if (! IsListenedTo (pipeName))
        return std::nullopt;

    const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (juce::jmax (0, answerLimitMs));

    int turn = ::open (SendLockFileOf (pipeName).toRawUTF8(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    while (turn >= 0 && ::flock (turn, LOCK_EX | LOCK_NB) != 0)
    {
        if (MsLeft (end) == 0)
        {
            CloseIfOpen (turn);
            return std::nullopt;
        }
        juce::Thread::sleep (10);
    }

    // The tag tells this sender's answer from a late answer to a sender
    // that gave up waiting before.
    const auto tag = juce::String (static_cast<int> (::getpid())) + "-" + juce::String::toHexString (juce::Random().nextInt64());

    std::optional<juce::String> answer;
    int outPipe = ::open (OutPipeOf (pipeName).toRawUTF8(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    int inPipe = ::open (InPipeOf (pipeName).toRawUTF8(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);

    if (outPipe >= 0 && inPipe >= 0 && WriteAll (inPipe, Frame (tag + "\n" + message), end))
    {
        std::string read;
        while (! answer.has_value() && MsLeft (end) > 0)
        {
            pollfd ready { outPipe, POLLIN, 0 };
            if (::poll (&ready, 1, std::min (MsLeft (end), POLL_MS)) > 0 && ! ReadAvailable (outPipe, read))
                break;
            while (auto frame = TakeFrame (read))
                if (frame->upToFirstOccurrenceOf ("\n", false, false) == tag)
                    answer = frame->fromFirstOccurrenceOf ("\n", false, false);
        }
    }

    CloseIfOpen (inPipe);
    CloseIfOpen (outPipe);
    CloseIfOpen (turn);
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
