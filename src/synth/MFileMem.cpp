#include "synth/MFileMem.h"

#include <cstring>
#include <map>
#include <mutex>
#include <new>

namespace
{
    // Loaded images by file, so that readers of one bank share its bytes.
    struct TSharedImages
    {
        std::mutex lock;
        std::map<juce::String, std::weak_ptr<std::vector<std::uint8_t>>> byFile;
    };

    TSharedImages& SharedImages()
    {
        static TSharedImages images;
        return images;
    }

    // Names a file's current content: its path, size and modification time.
    juce::String ImageKey (const juce::File& file)
    {
        return file.getFullPathName() + "|" + juce::String (file.getSize()) + "|"
               + juce::String (file.getLastModificationTime().toMilliseconds());
    }
}

// Lets go of the image.
MFileMem::~MFileMem()
{
    Release();
}

// Takes a shared image of the same file when one is loaded, else reads it.
int MFileMem::Load (const char* path)
{
    Release();

    int result = Open (path);

    if (result != 0)
        return result;

    const juce::File file (path);
    const auto key = ImageKey (file);

    {
        auto& shared = SharedImages();
        const std::lock_guard<std::mutex> guard (shared.lock);
        const auto found = shared.byFile.find (key);

        if (found != shared.byFile.end())
        {
            if (auto image = found->second.lock(); image != nullptr && image->size() == static_cast<size_t> (m_size))
            {
                m_pOwned = std::move (image);
                m_pImage = m_pOwned->data();
                m_imageSize = m_size;
                m_bOwnsImage = 1;
                m_cursor = 0;
                MFile::Close();
                return 0;
            }
        }
    }

    result = Allocate (m_size);

    if (result == 0)
        result = ReadWholeFile();

    MFile::Close();

    if (result != 0)
    {
        Release();
        return result;
    }

    auto& shared = SharedImages();
    const std::lock_guard<std::mutex> guard (shared.lock);
    shared.byFile[key] = m_pOwned;
    return 0;
}

// Copies the open file into the image from its first byte.
int MFileMem::ReadWholeFile()
{
    const int size = MFile::GetSize();
    const int result = MFile::Read (m_pOwned->data(), size);
    m_cursor = 0;
    return result;
}

// Reads from the caller's bytes from now on.
int MFileMem::Attach (const void* image, int size)
{
    Release();

    if (image == nullptr || size < 0)
        return 22;

    m_pImage = static_cast<const std::uint8_t*> (image);
    m_imageSize = size;
    m_cursor = 0;
    return 0;
}

// A new image of exactly size bytes: a later, larger bank never writes past
// an image made for a smaller one.
int MFileMem::Allocate (int size)
{
    Release();

    if (size < 0)
        return 13;

    try
    {
        m_pOwned = std::make_shared<std::vector<std::uint8_t>> (static_cast<size_t> (size));
    }
    catch (const std::bad_alloc&)
    {
        return 13;
    }

    m_pImage = m_pOwned->data();
    m_imageSize = size;
    m_bOwnsImage = 1;
    m_cursor = 0;
    return 0;
}

// Forgets the image and its size.
int MFileMem::Release()
{
    m_pOwned.reset();
    m_pImage = nullptr;
    m_imageSize = 0;
    m_bOwnsImage = 0;
    m_cursor = 0;
    return 0;
}

// For an in-memory file, closing lets go of the image too.
int MFileMem::Close()
{
    MFile::Close();
    return Release();
}

// Copies n bytes only when all of them lie inside the image.
int MFileMem::Read (void* destination, int n)
{
    if (m_pImage == nullptr)
        return 9;

    if (destination == nullptr || n < 0 || m_cursor < 0 || m_cursor + n > m_imageSize)
        return 5;

    if (n > 0)
        std::memcpy (destination, m_pImage + m_cursor, static_cast<size_t> (n));

    m_cursor += n;
    return 0;
}

// Moves the cursor; a cursor outside the image is refused with 8.
int MFileMem::Seek (int offset, int mode)
{
    if (m_pImage == nullptr)
        return 9;

    std::int64_t target = 0;

    if (mode == 0)
        target = offset;
    else if (mode == 1)
        target = m_cursor + offset;
    else if (mode == 2)
        target = static_cast<std::int64_t> (m_imageSize) + offset;
    else
        return 22;

    if (target < 0 || target > m_imageSize)
        return 8;

    m_cursor = target;
    return 0;
}

// Empties the table of shared images.
void MFileMem::ForgetSharedImages()
{
    auto& shared = SharedImages();
    const std::lock_guard<std::mutex> guard (shared.lock);
    shared.byFile.clear();
}
