#include "synth/MFile.h"

#include "platform/ScopedCMessages.h"

// Closes the file when it is still open.
MFile::~MFile()
{
    m_pStream.reset();
}

// Opens only a file that exists, for shared reading, and starts at byte 0.
int MFile::Open (const char* path)
{
    Close();

    if (path == nullptr || ! juce::File::isAbsolutePath (path))
        return 1;

    const juce::File file (path);

    if (! file.existsAsFile())
        return 1;

    const ScopedCMessages cMessages;
    auto stream = std::make_unique<juce::FileInputStream> (file);

    if (stream->failedToOpen())
        return 1;

    const auto length = stream->getTotalLength();

    // The reader counts in 32-bit ints: a bank of 2 GB or more is refused.
    if (length < 0 || length > 0x7fffffff)
        return 1;

    m_pStream = std::move (stream);
    m_size = static_cast<int> (length);
    m_bOpen = 1;
    return MFile::Seek (0, 0);
}

// Lets go of the file so that others may change it again.
int MFile::Close()
{
    m_pStream.reset();
    m_bOpen = 0;
    m_pos = 0;
    return 0;
}

// Copies n bytes from the position and advances the position by them.
int MFile::Read (void* destination, int n)
{
    if (! m_bOpen || destination == nullptr || n < 0)
        return 5;

    const int got = m_pStream->read (destination, n);

    if (got < 0)
        return 5;

    m_pos += got;
    return got < n ? 6 : 0;
}

// Moves the position, keeping it within the file as the system's seek does.
int MFile::Seek (int offset, int mode)
{
    if (! m_bOpen)
        return 9;

    juce::int64 target = 0;

    if (mode == 0)
        target = offset < 0 ? 0 : offset;
    else if (mode == 1)
        target = static_cast<juce::int64> (m_pos) + offset;
    else if (mode == 2)
        target = static_cast<juce::int64> (m_size) + (offset > 0 ? 0 : offset);
    else
        return 22;

    target = juce::jlimit<juce::int64> (0, m_size, target);

    if (! m_pStream->setPosition (target))
        return 5;

    m_pos = static_cast<int> (target);
    return 0;
}
