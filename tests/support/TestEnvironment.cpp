#include "support/TestEnvironment.h"

#include "render/CArtist.h"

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
        gArtist = &gScreenArtist;
        gScreenArtist.SetGraphics (&g);
        gScreenArtist.SetColour (juce::Colours::black);
        draw();
        gScreenArtist.SetGraphics (nullptr);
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
}
