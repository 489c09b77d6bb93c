#pragma once

#include "synth/MFile.h"

#include <cstdint>
#include <memory>
#include <vector>

// A whole file image in memory with the read, seek and tell of a file. The
// image is either loaded from a bank file or attached from the caller (not
// owned). A loaded image has the size of its file and is shared by every
// reader that loads the same unchanged file, so the two synthesizer
// instances keep one copy of the bank. Codes as MFile's, plus 8 seek
// outside the image, 13 image cannot be allocated, 22 missing image or bad
// seek mode.
class MFileMem : public MFile
{
public:
    MFileMem() = default;
    ~MFileMem() override;

    // Reads the whole file at path into an image of its own size.
    virtual int Load (const char* path);
    // Uses the caller's image of size bytes without owning it; an image of
    // size 0 has nothing to read.
    virtual int Attach (const void* image, int size);
    virtual const std::uint8_t* GetImage() const { return m_pImage; }
    // A fresh image of size bytes owned by this reader (13 when refused).
    virtual int Allocate (int size);
    // Forgets the image; a shared image goes when its last reader lets go.
    virtual int Release();

    int Close() override;
    int GetSize() const override { return m_imageSize; }
    int Read (void* destination, int n) override;
    int Seek (int offset, int mode) override;
    int Tell() const override { return static_cast<int> (m_cursor); }

    // Forgets the table of shared images; images in use stay with their
    // readers. Part of the program-wide reset.
    static void ForgetSharedImages();

protected:
    const std::uint8_t* m_pImage = nullptr;
    int m_bOwnsImage = 0;
    std::int64_t m_cursor = 0;      // bytes from the image start
    int m_imageSize = 0;

private:
    // Fills a newly allocated image from the open file.
    int ReadWholeFile();

    std::shared_ptr<std::vector<std::uint8_t>> m_pOwned;
};
