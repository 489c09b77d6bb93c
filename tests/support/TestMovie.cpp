/*
 * Makes small media files by writing a GStreamer pipeline as text and running it until the stream
 * ends. MakeFilm and MakeSound differ only in the description they build; both hand it to
 * RunPipeline, which blocks the caller, and both answer an empty juce::File when the run fails or
 * leaves an empty file.
 */
#include "support/TestMovie.h"

#include <gst/gst.h>

namespace
{
    // Runs a pipeline description to its end; false on an error or after 30 s.
    bool RunPipeline (const juce::String& description)
    {
        // May be called for every film: once GStreamer is initialised, further calls do nothing.
        // Unlike gst_init, it answers false instead of ending the program.
        if (! gst_init_check (nullptr, nullptr, nullptr))
            return false;
        GstElement* pipeline = gst_parse_launch (description.toRawUTF8(), nullptr);
        if (pipeline == nullptr)
            return false;
        gst_element_set_state (pipeline, GST_STATE_PLAYING);
        GstBus* bus = gst_element_get_bus (pipeline);
        // Other messages are dropped while waiting; a timeout gives null, which counts as failure
        // below.
        GstMessage* message = gst_bus_timed_pop_filtered (bus, 30 * GST_SECOND,
                                                          static_cast<GstMessageType> (GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
        const bool ended = message != nullptr && GST_MESSAGE_TYPE (message) == GST_MESSAGE_EOS;
        if (message != nullptr)
            gst_message_unref (message);
        gst_object_unref (bus);
        // An element must be back in the NULL state before its last reference goes; this also
        // closes the output file before its size is read.
        gst_element_set_state (pipeline, GST_STATE_NULL);
        gst_object_unref (pipeline);
        return ended;
    }
}

// See the header.
juce::File TestMovie::MakeFilm (const juce::File& folder, int width, int height, int frames)
{
    // The name holds only the size, so another film of the same size in this folder replaces the
    // first.
    const juce::File file = folder.getChildFile ("film-" + juce::String (width) + "x" + juce::String (height) + ".avi");
    const juce::String description = "videotestsrc num-buffers=" + juce::String (frames)
        + " ! video/x-raw,width=" + juce::String (width) + ",height=" + juce::String (height)
        + ",framerate=25/1 ! jpegenc ! avimux ! filesink location=\"" + file.getFullPathName() + "\"";
    return RunPipeline (description) && file.getSize() > 0 ? file : juce::File();
}

// See the header.
juce::File TestMovie::MakeSound (const juce::File& folder, int milliseconds)
{
    const juce::File file = folder.getChildFile ("tone.wav");
    // Whole blocks of 1024 samples, rounded down: 1000 ms is 44100 samples, so 43 blocks or about
    // 998 ms. Below one block, max still gives 1.
    const int blocks = std::max (1, milliseconds * 44100 / 1000 / 1024);
    const juce::String description = "audiotestsrc num-buffers=" + juce::String (blocks)
        + " samplesperbuffer=1024 ! audio/x-raw,format=S16LE,rate=44100,channels=1 ! wavenc ! filesink location=\""
        + file.getFullPathName() + "\"";
    return RunPipeline (description) && file.getSize() > 0 ? file : juce::File();
}
