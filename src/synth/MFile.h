#pragma once

#include <juce_core/juce_core.h>

#include <memory>

// A bank file opened for reading through the framework's file stream. The
// result codes are the synthesizer's file codes: 0 done, 1 cannot open,
// 5 read failure, 6 short read, 9 no file open.
class MFile
{
public:
    MFile() = default;
    virtual ~MFile();

    MFile (const MFile&) = delete;
    MFile& operator= (const MFile&) = delete;

    // Opens an existing file for reading (closing any open one) and seeks
    // to its start; 1 when it cannot be opened.
    virtual int Open (const char* path);
    virtual int Close();
    virtual int GetSize() const { return m_size; }
    // Reads n bytes: 5 when nothing is open or the read fails, 6 when
    // fewer than n arrive.
    virtual int Read (void* destination, int n);
    // Mode 0 from the start, 1 from the current position, 2 from the end;
    // a position before the start counts as the start, past the end as
    // the end. 9 when nothing is open.
    virtual int Seek (int offset, int mode);
    virtual int Tell() const { return m_bOpen ? m_pos : 0; }

protected:
    std::unique_ptr<juce::FileInputStream> m_pStream;
    int m_bOpen = 0;
    int m_size = 0;     // bytes
    int m_pos = 0;      // bytes from the start
};
