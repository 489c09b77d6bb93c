#include "files/ScoreXmlFile.h"

#include "model/items/AlertLinks.h"
#include "files/CSafeXmlReader.h"
#include "files/CScoreXml.h"
#include "files/FileResult.h"
#include "files/ScoreRepairs.h"
#include "model/score/CScore.h"
#include "prefs/TEngraverSettings.h"

bool gSavingScore = false;

namespace
{
    // zlib settings of the file: deflate level 9; window bits 0 ask the
    // framework for its default, the 15-bit window with the zlib header.
    constexpr int COMPRESSION_LEVEL = 9;
    constexpr int WINDOW_BITS = 0;
    constexpr int OUTPUT_BUFFER_SIZE = 16384;

    // A name "temp_<hex>.tempx" that does not exist yet in the folder.
    juce::File MakeTempFile (const juce::File& folder)
    {
        juce::Random& random = juce::Random::getSystemRandom();
        for (;;)
        {
            const juce::File candidate = folder.getChildFile (
                "temp_" + juce::String::toHexString (static_cast<juce::uint32> (random.nextInt())) + TEMP_EXTENSION);
            if (! candidate.exists())
                return candidate;
        }
    }

    // The document compressed into the file; false when the file could not
    // be created or any byte could not be written.
    bool WriteCompressed (const juce::String& text, const juce::File& file)
    {
        juce::FileOutputStream out (file, OUTPUT_BUFFER_SIZE);
        if (! out.openedOk())
            return false;
        bool written = false;
        {
            juce::GZIPCompressorOutputStream zip (out, COMPRESSION_LEVEL, WINDOW_BITS);
            written = zip.write (text.toRawUTF8(), text.getNumBytesAsUTF8());
            zip.flush();
        }
        out.flush();
        return written && out.getStatus().wasOk();
    }

    // The inflated bytes of a zlib stream, or nothing when the file is not
    // one or inflates beyond the limit.
    bool Inflate (const juce::File& file, juce::MemoryBlock& result)
    {
        juce::FileInputStream in (file);
        if (! in.openedOk())
            return false;
        juce::GZIPDecompressorInputStream zip (&in, false, juce::GZIPDecompressorInputStream::zlibFormat);
        juce::MemoryOutputStream out (result, false);
        char buffer[OUTPUT_BUFFER_SIZE];
        for (;;)
        {
            const int n = zip.read (buffer, sizeof (buffer));
            if (n <= 0)
                break;
            if (out.getDataSize() + static_cast<size_t> (n) > static_cast<size_t> (MAX_INFLATED_SIZE))
                return false;
            out.write (buffer, static_cast<size_t> (n));
        }
        out.flush();
        return result.getSize() > 0;
    }

    // Sets gSavingScore for its lifetime, so that the flag is cleared on
    // every way out of a save, an exception's included.
    class CSavingFlag
    {
    public:
        CSavingFlag() { gSavingScore = true; }
        ~CSavingFlag() { gSavingScore = false; }
        CSavingFlag (const CSavingFlag&) = delete;
        CSavingFlag& operator= (const CSavingFlag&) = delete;
    };
}

// The declaration, an empty line, then the indented "Score" element.
juce::String WriteScoreXmlText (CScore& score)
{
    juce::XmlElement root ("Score");
    CScoreXml::WriteXml (score, root);
    return root.toString();
}

// Writes beside the target, then renames over it. This is the file
// boundary: whatever the model or a link throws while the document is built
// becomes the result code.
TErrorCode WriteScoreFile (CScore& score, const juce::File& target)
{
    bool saved = false;
    {
        const CSavingFlag saving;
        const juce::File folder = target.getParentDirectory();
        if (folder.isDirectory() && ! target.isDirectory() && (! target.exists() || target.hasWriteAccess()))
        {
            const juce::File temp = MakeTempFile (folder);
            try
            {
                saved = WriteCompressed (WriteScoreXmlText (score), temp) && temp.replaceFileIn (target);
            }
            catch (...)
            {
                saved = false;   // the document could not be built: nothing replaced
            }
            if (temp.existsAsFile())
                temp.deleteFile();
        }
    }
    if (! saved)
    {
        ShowAlert (TRANS ("The score could not be saved to") + " " + target.getFullPathName());
        return ERROR_WRITE_FAILED;
    }
    score.m_bModified = false;
    return ERROR_NONE;
}

// Inflate in memory, then read the text.
TErrorCode ReadScoreXmlFile (CScore& score, const juce::File& file)
{
    const juce::String extension = file.getFileExtension();
    if (! extension.equalsIgnoreCase (NATIVE_EXTENSION) && ! extension.equalsIgnoreCase (".lrwx"))
        return ERROR_INVALID_FILE;

    juce::MemoryBlock bytes;
    if (! Inflate (file, bytes))
        return ERROR_INVALID_FILE;
    return ReadScoreXmlText (score, bytes);
}

// Parse, then read the document.
TErrorCode ReadScoreXmlText (CScore& score, const juce::MemoryBlock& text)
{
    const std::unique_ptr<juce::XmlElement> root = CSafeXmlReader::Parse (text);
    if (root == nullptr)
        return ERROR_INVALID_FILE;
    return ReadScoreXmlDocument (score, *root);
}

// Test the version before the root, then read and repair.
TErrorCode ReadScoreXmlDocument (CScore& score, const juce::XmlElement& root)
{
    if (CScoreXml::IsLaterThanProgram (root.getStringAttribute ("minVersion")))
        return ERROR_NEWER_VERSION;
    if (root.getTagName() != "Score")
        return ERROR_INVALID_FILE;

    const TErrorCode code = CScoreXml::ReadXml (score, root);
    if (code != ERROR_NONE)
        return code;

    ScoreRepairs::AdoptEngraving (score);
    score.m_settings.version[0] = CScore::PROGRAM_VERSION;
    ScoreRepairs::FixUpAfterLoad (score);
    return ERROR_NONE;
}

// Not saving.
void ResetScoreXmlFileGlobals()
{
    gSavingScore = false;
}
