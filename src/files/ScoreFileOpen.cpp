#include "files/ScoreFileOpen.h"

#include "model/items/TemplatePreview.h"
#include "files/BinaryScoreFile.h"
#include "files/MacScoreFile.h"
#include "files/PCScoreFile.h"
#include "files/FileResult.h"
#include "files/ScoreFileLinks.h"
#include "files/ScoreXmlFile.h"
#include "interchange/CMusicXmlImport.h"
#include "interchange/MidiFileImport.h"
#include "items/CBend.h"
#include "items/CDynamic.h"
#include "items/CGlissando.h"
#include "items/CHairpin.h"
#include "items/CLyric.h"
#include "items/CSlur.h"
#include "items/CSymbol.h"
#include "items/CTie.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/score/CScore.h"
#include "model/items/TError.h"
#include "platform/ScopedCMessages.h"
#include "prefs/TPrefs.h"
#include "platform/AsciiCase.h"

#include <algorithm>
#include <new>
#include <string>

namespace
{
    // Whether the extension (with its dot) is one of the list, any case.
    bool HasExtension (const juce::File& file, std::initializer_list<const char*> extensions)
    {
        const juce::String extension = file.getFileExtension();
        return std::any_of (extensions.begin(), extensions.end(),
                            [&extension] (const char* e) { return AsciiCase::Equal (extension, e); });
    }

    // The first four bytes of the file as text (fewer when it is shorter).
    std::string ReadMagic (const juce::File& file)
    {
        const ScopedCMessages cMessages;
        juce::FileInputStream in (file);
        char magic[4] = {};
        const int got = in.openedOk() ? in.read (magic, 4) : 0;
        return std::string (magic, static_cast<size_t> (std::max (0, got)));
    }

    // The warning before a reader that reads only part of its files: true
    // when the user goes on (always while previewing, when nothing is asked).
    bool AcceptPartialReader (const juce::String& line, const juce::String& line2)
    {
        if (gPreviewOpen || ! gScoreFileLinks.askYesCancel)
            return true;
        return gScoreFileLinks.askYesCancel (TRANS ("Warning"), line, line2);
    }

    // A score read from an old binary file without a track, a measure or a
    // page is no score: the file is damaged, whatever its reader made of it.
    TErrorCode RefuseEmptyScore (const CScore& score, TErrorCode code)
    {
        if (code == ERROR_NONE && (score.GetNumTracks() == 0 || score.GetNumBars() == 0 || score.GetNumPages() == 0))
            return ERROR_CORRUPTED_FILE;
        return code;
    }

    // The steps every opened score takes.
    void FinishOpenedScore (CScore& score, const juce::File& file)
    {
        if (! gPreviewOpen)
        {
            file.setLastAccessTime (juce::Time::getCurrentTime());
            int next = 0;
            for (int t = 0; t < score.GetNumTracks(); ++t)
                next = std::max (next, score.GetTrack (t)->m_uniqueId + 1);
            score.m_nextTrackId = next;

            // Tracks on MIDI ports and built-in players get their sounds
            // now; plug-ins keep theirs in the graph's saved state.
            if (! gPreviewOpen)
            {
                score.CreateTrackInstances (false);
                for (int t = 0; t < score.GetNumTracks(); ++t)
                    if (CTrack* track = score.GetTrack (t); track->m_voices[0].deviceId < 2000)
                        track->SendVoiceSetup();
            }
        }
        // A score read from a file that keeps no parts (an import, an old
        // format) gets one part per track, as a native file without them does.
        if (score.m_pParts == nullptr)
            score.RebuildParts();
        score.UpdateLayout();
        if (score.GetNumTracks() > 0 && score.GetNumBars() > 0)
            score.SetCurPosition (0, -1, 0, -1);
    }
}

namespace
{
    // Every live item of the list that keeps offsets copied from a linked
    // item clears them.
    void ClearListOffsets (CItemArray* items)
    {
        if (items == nullptr)
            return;
        for (CBarItem* item : items->GetLiveRecords())
            switch (item->GetType())
            {
                case DYNAMIC_OBJ:   static_cast<CDynamic&> (*item).CopyChildOffset (nullptr); break;
                case BEND_OBJ:      static_cast<CBend&> (*item).CopyChildOffset (nullptr); break;
                case LYRIC_OBJ:     static_cast<CLyric&> (*item).CopyChildOffset (nullptr); break;
                case GLISSANDO_OBJ: static_cast<CGlissando&> (*item).CopyChildOffset (nullptr); break;
                case SYMBOL_OBJ:    static_cast<CSymbol&> (*item).CopyChildOffset (nullptr); break;
                case HAIRPIN_OBJ:   static_cast<CHairpin&> (*item).CopyChildOffset (nullptr); break;
                case TIE_OBJ:       static_cast<CTie&> (*item).CopyChildOffset (nullptr); break;
                case SLUR_OBJ:      static_cast<CSlur&> (*item).CopyChildOffset (nullptr); break;
                default:            break;
            }
    }
}

// The items of every track-bar and the bar-level items of every measure.
void ClearCopiedOffsets (CScore& score)
{
    for (int t = 0; t < score.GetNumTracks(); ++t)
        for (int b = 0; b < score.GetNumBars(); ++b)
            if (CTrkBar* trkBar = score.GetTrkBar (t, b))
                ClearListOffsets (trkBar->GetItems());
    for (int b = 0; b < score.GetNumBars(); ++b)
        ClearListOffsets (score.GetBar (b)->GetItems());
}

// The reader's code, or the code of what it throws.
TErrorCode RunScoreReader (const std::function<TErrorCode()>& reader)
{
    gErrorCode = ERROR_NONE;
    try
    {
        return reader();
    }
    catch (const TError& error)
    {
        return error.m_code != ERROR_NONE ? error.m_code : ERROR_CORRUPTED_FILE;
    }
    catch (const std::bad_alloc&)
    {
        return ERROR_OUT_OF_MEMORY;
    }
    catch (...)
    {
        return ERROR_CORRUPTED_FILE;
    }
}

// Lower case, in the order the chooser lists them.
const juce::StringArray& GetMusicXmlExtensions()
{
    static const juce::StringArray extensions { ".xml", ".mxl", ".musicxml" };
    return extensions;
}

// The extension with its dot, compared in any case.
bool IsMusicXmlFile (const juce::File& file)
{
    return AsciiCase::IndexIn (GetMusicXmlExtensions(), file.getFileExtension()) >= 0;
}

// MIDI first, then each MusicXML extension.
juce::String GetImportFilePattern()
{
    juce::StringArray patterns { "*.mid" };
    for (const juce::String& extension : GetMusicXmlExtensions())
        patterns.add ("*" + extension);
    return patterns.joinIntoString ("; ");
}

// Path test, reader by extension, then the common steps.
TErrorCode LoadScoreFile (CScore& score, const juce::File& file)
{
    if (file.getFullPathName().isEmpty() || ! file.existsAsFile())
        return ERROR_FILE_NOT_FOUND;

    TErrorCode code = ERROR_INVALID_FILE;
    if (HasExtension (file, { ".stvml", ".stvx", ".lrwx" }))
    {
        code = RunScoreReader ([&] { return ReadScoreXmlFile (score, file); });
        if (code == ERROR_NONE)
            score.SetFilePath (file.withFileExtension (NATIVE_EXTENSION));
    }
    else if (IsMusicXmlFile (file))
    {
        gPrefs.m_importInputFolder = file.getParentDirectory().getFullPathName();
        code = RunScoreReader ([&] { return static_cast<TErrorCode> (ImportMusicXmlFile (score, file)); });
        if (code == ERROR_NONE)
            ClearCopiedOffsets (score);
    }
    else if (HasExtension (file, { ".mid" }))
    {
        gPrefs.m_importInputFolder = file.getParentDirectory().getFullPathName();
        code = RunScoreReader ([&] { return static_cast<TErrorCode> (LoadMidiScoreFile (score, file)); });
        if (code == ERROR_NONE)
            ClearCopiedOffsets (score);
    }
    else if (HasExtension (file, { ".stv", ".lrw" }))
    {
        // The binary formats are told apart by their first four bytes. The
        // old Mac and version-2 files are read only in part: the user is
        // warned first (not while previewing), and a refusal reads nothing.
        const std::string magic = ReadMagic (file);
        if (magic == "STSC")
        {
            code = RunScoreReader ([&] { return ReadBinaryScore (score, file); });
            code = RefuseEmptyScore (score, code);
            if (code == ERROR_NONE)
                ClearCopiedOffsets (score);
        }
        else if (magic == "STDC")
        {
            if (! AcceptPartialReader (TRANS ("Opening old Mac files is not complete and only basic symbols can be read.\nStaverly may even crash!"),
                                       TRANS ("Do you wish to continue?")))
                return ERROR_CANCELLED;
            code = RunScoreReader ([&] { return ReadMacScore (score, file); });
            code = RefuseEmptyScore (score, code);
            if (code == ERROR_NONE)
                ClearCopiedOffsets (score);
        }
        else if (magic == "STP0" || magic == "STP1")
        {
            if (! AcceptPartialReader (TRANS ("Opening old version 2 files is not complete and only basic symbols can be read."), {}))
                return ERROR_CANCELLED;
            code = RunScoreReader ([&] { return ReadPCScore (score, file); });
            code = RefuseEmptyScore (score, code);
            if (code == ERROR_NONE)
                ClearCopiedOffsets (score);
        }
    }
    if (code != ERROR_NONE)
        return code;

    FinishOpenedScore (score, file);
    return ERROR_NONE;
}

// Page view for the write, the view restored afterwards.
TErrorCode SaveScoreFile (CScore& score, const juce::File& target)
{
    const bool linear = score.m_bLinearView;
    score.m_bLinearView = false;
    const TErrorCode code = WriteScoreFile (score, target);
    score.m_bLinearView = linear;
    return code;
}
