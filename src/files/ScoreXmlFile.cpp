#include "files/ScoreXmlFile.h"

#include "model/items/AlertLinks.h"
#include "platform/CSafeXmlReader.h"
#include "files/CScoreXml.h"
#include "files/CStreamPipe.h"
#include "files/CXmlTextWriter.h"
#include "files/FileResult.h"
#include "files/ScoreRepairs.h"
#include "model/score/CScore.h"
#include "platform/ScopedCMessages.h"
#include "prefs/TEngraverSettings.h"
#include "platform/AsciiCase.h"

bool gWritingScore = false;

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

    // The document compressed into the file as it is written, the text made
    // while a second thread compresses what came before; false when the
    // file could not be created or any byte could not be written.
    bool WriteCompressed (CScore& score, const juce::File& file)
    {
        const ScopedCMessages cMessages;
        juce::FileOutputStream out (file, OUTPUT_BUFFER_SIZE);
        if (! out.openedOk())
            return false;
        bool written = false;
        {
            juce::GZIPCompressorOutputStream zip (out, COMPRESSION_LEVEL, WINDOW_BITS);
            {
                CStreamPipe pipe (zip);
                CXmlTextWriter writer (pipe);
                CScoreXml::WriteXml (score, writer);
                written = writer.Finish();
                written = pipe.Close() && written;
            }
            zip.flush();
        }
        out.flush();
        return written && out.getStatus().wasOk();
    }

    // Sets gWritingScore for its lifetime, so that the flag is cleared on
    // every way out of a save, an exception's included.
    class CSavingFlag
    {
    public:
        CSavingFlag() { gWritingScore = true; }
        ~CSavingFlag() { gWritingScore = false; }
        CSavingFlag (const CSavingFlag&) = delete;
        CSavingFlag& operator= (const CSavingFlag&) = delete;
    };
}

// The declaration, an empty line, then the indented "Score" element.
juce::String WriteScoreXmlText (CScore& score)
{
    juce::MemoryOutputStream text;
    {
        CXmlTextWriter writer (text);
        CScoreXml::WriteXml (score, writer);
    }
    return text.toUTF8();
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
                saved = WriteCompressed (score, temp) && temp.replaceFileIn (target);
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

namespace
{
    // The steps after a read that succeeded: the program takes the score's
    // engraving, the score the program's version, then the load repairs.
    TErrorCode FinishScoreRead (CScore& score, TErrorCode code)
    {
        if (code != ERROR_NONE)
            return code;
        ScoreRepairs::AdoptEngraving (score);
        score.m_settings.version[0] = CScore::PROGRAM_VERSION;
        ScoreRepairs::FixUpAfterLoad (score);
        return ERROR_NONE;
    }

    // Parsed as it is read: the root's version is tested before its name,
    // and a text refused further on answers 3 whatever its root says.
    TErrorCode ReadScoreXmlStream (CScore& score, juce::InputStream& text)
    {
        CSafeXmlReader reader (text, MAX_INFLATED_SIZE);
        if (! reader.NextChild() || reader.Current().isTextElement())
            return ERROR_INVALID_FILE;
        const juce::XmlElement rootHead (reader.Current());

        if (CScoreXml::IsLaterThanProgram (rootHead.getStringAttribute ("minVersion")))
            return reader.Finish() ? ERROR_NEWER_VERSION : ERROR_INVALID_FILE;
        if (rootHead.getTagName() != "Score")
            return ERROR_INVALID_FILE;

        reader.EnterCurrent();
        return FinishScoreRead (score, CScoreXml::ReadXml (score, reader, rootHead));
    }
}

// Inflated as it is parsed and read.
TErrorCode ReadScoreXmlFile (CScore& score, const juce::File& file)
{
    const juce::String extension = file.getFileExtension();
    if (! AsciiCase::Equal (extension, NATIVE_EXTENSION) && ! AsciiCase::Equal (extension, ".lrwx"))
        return ERROR_INVALID_FILE;

    const ScopedCMessages cMessages;
    juce::FileInputStream in (file);
    if (! in.openedOk())
        return ERROR_INVALID_FILE;
    juce::GZIPDecompressorInputStream zip (&in, false, juce::GZIPDecompressorInputStream::zlibFormat);
    return ReadScoreXmlStream (score, zip);
}

// The same reading from text in memory.
TErrorCode ReadScoreXmlText (CScore& score, const juce::MemoryBlock& text)
{
    juce::MemoryInputStream in (text, false);
    return ReadScoreXmlStream (score, in);
}

// Test the version before the root, then read the tree and repair.
TErrorCode ReadScoreXmlDocument (CScore& score, const juce::XmlElement& root)
{
    if (CScoreXml::IsLaterThanProgram (root.getStringAttribute ("minVersion")))
        return ERROR_NEWER_VERSION;
    if (root.getTagName() != "Score")
        return ERROR_INVALID_FILE;
    return FinishScoreRead (score, CScoreXml::ReadXml (score, root));
}

// Not saving.
void ResetScoreXmlFileGlobals()
{
    gWritingScore = false;
}
