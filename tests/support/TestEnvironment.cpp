#include "support/TestEnvironment.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "render/CArtist.h"
#include "render/CArtistSwap.h"
#include "render/CArtistScope.h"

namespace
{
    juce::File gTestHome;
}

namespace TestEnvironment
{
    // The source tree's tests/ folder, written by the build.
    extern const char* const gTestDataRoot;
}

namespace TestEnvironment
{
    // Sets $HOME to a new temporary folder; called once by the test main.
    void SetUpHome()
    {
        char pattern[] = "/tmp/staverly-test-home-XXXXXX";
        const char* made = mkdtemp (pattern);
        jassert (made != nullptr);
        gTestHome = juce::File (juce::String (made));

        setenv ("HOME", made, 1);
        // Temporary files, and with them the named pipe of the program's
        // one-instance link, lie in the home as well: test programs run side
        // by side then never reach each other's running application.
        const auto temporary = gTestHome.getChildFile ("tmp");
        temporary.createDirectory();
        setenv ("TMPDIR", temporary.getFullPathName().toRawUTF8(), 1);
        unsetenv ("XDG_CONFIG_HOME");
        unsetenv ("XDG_DATA_HOME");
        unsetenv ("XDG_CACHE_HOME");
        unsetenv ("XDG_DOCUMENTS_DIR");
    }

    // Removes the temporary home; called once by the test main at the end.
    void TearDownHome()
    {
        if (gTestHome != juce::File())
            gTestHome.deleteRecursively();
    }

    // Gives the temporary home folder.
    juce::File HomeFolder()
    {
        return gTestHome;
    }

    // Gives tests/<topic>_data in the source tree.
    juce::File DataFolder (const juce::String& topic)
    {
        return juce::File (gTestDataRoot).getChildFile (topic + "_data");
    }

    // Paints the drawing on white through the screen artist.
    juce::Image PaintPicture (int width, int height, const std::function<void()>& draw)
    {
        juce::Image image (juce::Image::ARGB, width, height, true);
        juce::Graphics g (image);
        g.fillAll (juce::Colours::white);
        {
            const CArtistSwap screen (gScreenArtist);
            const CArtistScope drawing (gScreenArtist, g);
            gScreenArtist.SetColour (juce::Colours::black);
            draw();
        }
        return image;
    }

    // Replaces the file with the picture's PNG form.
    bool WritePictureBesideProgram (const juce::Image& image, const juce::String& name)
    {
        const auto file = juce::File::getSpecialLocation (juce::File::currentExecutableFile)
                              .getParentDirectory()
                              .getChildFile (name);
        file.deleteFile();
        juce::FileOutputStream out (file);
        juce::PNGImageFormat png;
        return out.openedOk() && png.writeImageToStream (image, out);
    }

    // Numbered in the folder, never over an older copy.
    void KeepOpenedFile (const juce::File& file, const juce::String& prefix)
    {
        const juce::String folder = juce::SystemStats::getEnvironmentVariable ("STAVERLY_KEEP_OPENED_FILES", {});
        if (folder.isEmpty() || ! juce::File::isAbsolutePath (folder))
            return;
        const juce::File kept (folder);
        if (kept.createDirectory().wasOk())
            file.copyFileTo (kept.getNonexistentChildFile (prefix, file.getFileExtension(), false));
    }

    // Gives the parent of the tests/ folder.
    juce::File SourceFolder()
    {
        return juce::File (gTestDataRoot).getParentDirectory();
    }

    // Creates a new empty folder under the temporary home.
    juce::File MakeTempFolder (const juce::String& prefix)
    {
        auto folder = gTestHome.getNonexistentChildFile (prefix, {}, false);
        folder.createDirectory();
        return folder;
    }

    // Makes a folder refuse new files, or accept them again: by its
    // permissions, and for the superuser (whom permissions do not stop) by
    // the file system's immutable flag. False when neither can be had.
    bool LockFolder (const juce::File& folder, bool locked)
    {
        const char* path = folder.getFullPathName().toRawUTF8();
        // An immutable folder's permissions cannot change: they are set
        // before the flag when locking and after it when unlocking.
        if (locked && chmod (path, 0555) != 0)
            return false;
        bool done = true;
        if (geteuid() == 0)
        {
            const int fd = open (path, O_RDONLY | O_DIRECTORY);
            int flags = 0;
            done = fd >= 0 && ioctl (fd, FS_IOC_GETFLAGS, &flags) == 0;
            flags = locked ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            done = done && ioctl (fd, FS_IOC_SETFLAGS, &flags) == 0;
            if (fd >= 0)
                close (fd);
        }
        return done && (locked || chmod (path, 0755) == 0);
    }
}
