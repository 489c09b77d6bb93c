#include "platform/CMovieComponent.h"

#include <gst/app/gstappsink.h>
#include <gst/gst.h>
#include <gst/video/video.h>

#include <algorithm>
#include <cmath>
#include <cstring>

juce::String gMovieAudioSink = "autoaudiosink";

namespace
{
    constexpr int LOAD_WAIT_MS = 10000;
    constexpr int SEEK_WAIT_MS = 3000;
    constexpr int BUS_POLL_MS = 50;
    constexpr double NS_PER_SECOND = 1.0e9;

    // GStreamer once per process; false when it cannot start.
    bool StartGStreamer()
    {
        static const bool started = [] {
            GError* error = nullptr;
            const bool ok = gst_init_check (nullptr, nullptr, &error) != FALSE;
            if (error != nullptr)
                g_error_free (error);
            return ok;
        }();
        return started;
    }

    // The sink's gain for hundredths of a decibel: 10^(dB / 20), and
    // nothing at all at the bottom of the range.
    double GainOfVolume (int hundredthsOfDb)
    {
        if (hundredthsOfDb <= CMovieComponent::MIN_VOLUME)
            return 0.0;
        return std::pow (10.0, hundredthsOfDb / 2000.0);
    }
}

// The playbin, its picture sink and the last frame, which GStreamer's
// streaming thread writes under the lock.
struct CMovieComponent::TPipeline
{
    GstElement* playbin = nullptr;
    juce::AsyncUpdater* owner = nullptr;
    juce::CriticalSection lock;
    juce::Image frame;
    int width = 0;
    int height = 0;

    // Stops every thread of the pipeline before it goes.
    ~TPipeline()
    {
        if (playbin != nullptr)
        {
            gst_element_set_state (playbin, GST_STATE_NULL);
            gst_object_unref (playbin);
        }
    }

    // Copies a sample's picture (BGRA, the framework's ARGB order on this
    // machine) into the frame and tells the component.
    void TakeSample (GstSample* sample)
    {
        if (sample == nullptr)
            return;
        GstVideoInfo info;
        GstCaps* caps = gst_sample_get_caps (sample);
        GstBuffer* buffer = gst_sample_get_buffer (sample);
        GstVideoFrame video;
        if (caps != nullptr && buffer != nullptr && gst_video_info_from_caps (&info, caps)
            && gst_video_frame_map (&video, &info, buffer, GST_MAP_READ))
        {
            const int w = GST_VIDEO_FRAME_WIDTH (&video);
            const int h = GST_VIDEO_FRAME_HEIGHT (&video);
            if (w > 0 && h > 0)
            {
                juce::Image picture (juce::Image::ARGB, w, h, false);
                {
                    juce::Image::BitmapData target (picture, juce::Image::BitmapData::writeOnly);
                    const auto* source = static_cast<const std::uint8_t*> (GST_VIDEO_FRAME_PLANE_DATA (&video, 0));
                    const int stride = GST_VIDEO_FRAME_PLANE_STRIDE (&video, 0);
                    const size_t rowBytes = static_cast<size_t> (w) * 4;
                    for (int y = 0; y < h; ++y)
                        std::memcpy (target.getLinePointer (y), source + static_cast<size_t> (y) * static_cast<size_t> (stride), rowBytes);
                }
                const juce::ScopedLock hold (lock);
                frame = picture;
                width = w;
                height = h;
            }
            gst_video_frame_unmap (&video);
        }
        gst_sample_unref (sample);
        owner->triggerAsyncUpdate();
    }

    // Whether the file gave a picture or a sound stream at all.
    bool HasStream() const
    {
        gint videos = 0;
        gint sounds = 0;
        g_object_get (playbin, "n-video", &videos, "n-audio", &sounds, nullptr);
        return videos > 0 || sounds > 0;
    }

    // The sink's two callbacks: the paused film's first frame and each
    // frame while it plays.
    static GstFlowReturn OnPreroll (GstAppSink* sink, gpointer self)
    {
        static_cast<TPipeline*> (self)->TakeSample (gst_app_sink_pull_preroll (sink));
        return GST_FLOW_OK;
    }
    static GstFlowReturn OnSample (GstAppSink* sink, gpointer self)
    {
        static_cast<TPipeline*> (self)->TakeSample (gst_app_sink_pull_sample (sink));
        return GST_FLOW_OK;
    }
};

// Empty and black until a film is loaded.
CMovieComponent::CMovieComponent()
{
    setOpaque (true);
}

// The pipeline's threads end before the component goes.
CMovieComponent::~CMovieComponent()
{
    CloseMovie();
}

// playbin with the application sink for the pictures and the chosen sink for
// the sound, paused, and waited for until its first frame is there.
bool CMovieComponent::LoadMovie (const juce::File& file)
{
    CloseMovie();
    if (! file.existsAsFile() || ! StartGStreamer())
        return false;

    auto pipeline = std::make_unique<TPipeline>();
    pipeline->owner = this;
    pipeline->playbin = gst_element_factory_make ("playbin", nullptr);
    if (pipeline->playbin == nullptr)
        return false;
    gst_object_ref_sink (pipeline->playbin);

    GstElement* pictures = gst_element_factory_make ("appsink", nullptr);
    GstElement* sound = gst_element_factory_make (gMovieAudioSink.toRawUTF8(), nullptr);
    if (sound == nullptr)
        sound = gst_element_factory_make ("fakesink", nullptr);
    if (pictures == nullptr || sound == nullptr)
    {
        if (pictures != nullptr)
            gst_object_unref (gst_object_ref_sink (pictures));
        if (sound != nullptr)
            gst_object_unref (gst_object_ref_sink (sound));
        return false;
    }
    if (gMovieAudioSink == "fakesink")
        g_object_set (sound, "sync", TRUE, nullptr);

    GstCaps* caps = gst_caps_from_string ("video/x-raw,format=BGRA");
    g_object_set (pictures, "caps", caps, "sync", TRUE, "max-buffers", 2u, "drop", TRUE, nullptr);
    gst_caps_unref (caps);
    GstAppSinkCallbacks callbacks {};
    callbacks.new_preroll = &TPipeline::OnPreroll;
    callbacks.new_sample = &TPipeline::OnSample;
    gst_app_sink_set_callbacks (GST_APP_SINK (pictures), &callbacks, pipeline.get(), nullptr);

    gchar* uri = gst_filename_to_uri (file.getFullPathName().toRawUTF8(), nullptr);
    g_object_set (pipeline->playbin, "uri", uri, "video-sink", pictures, "audio-sink", sound,
                  "volume", GainOfVolume (m_volume), nullptr);
    g_free (uri);

    m_pipeline = std::move (pipeline);
    if (gst_element_set_state (m_pipeline->playbin, GST_STATE_PAUSED) == GST_STATE_CHANGE_FAILURE
        || ! WaitForStateChange (LOAD_WAIT_MS) || ! m_pipeline->HasStream())
    {
        CloseMovie();
        return false;
    }

    gint64 length = 0;
    m_duration = gst_element_query_duration (m_pipeline->playbin, GST_FORMAT_TIME, &length) && length > 0
                     ? static_cast<double> (length) / NS_PER_SECOND
                     : 0.0;
    m_file = file;
    m_position = 0.0;
    startTimer (BUS_POLL_MS);
    return true;
}

// The pipeline goes first, so that no frame arrives after.
void CMovieComponent::CloseMovie()
{
    stopTimer();
    m_pipeline.reset();
    cancelPendingUpdate();
    m_file = juce::File();
    m_playing = false;
    m_atEnd = false;
    m_position = 0.0;
    m_duration = 0.0;
    repaint();
}

// See the header.
bool CMovieComponent::IsMovieOpen() const
{
    return m_pipeline != nullptr;
}

// See the header.
juce::File CMovieComponent::GetMovieFile() const
{
    return m_file;
}

// A film at its end starts again from its start.
void CMovieComponent::Play()
{
    if (m_pipeline == nullptr)
        return;
    ReadBus();
    if (m_atEnd)
        SetPosition (0.0);
    gst_element_set_state (m_pipeline->playbin, GST_STATE_PLAYING);
    m_playing = true;
}

// Paused, so that the frame and position stay.
void CMovieComponent::Stop()
{
    if (m_pipeline == nullptr)
        return;
    m_position = GetPosition();
    if (gst_element_set_state (m_pipeline->playbin, GST_STATE_PAUSED) == GST_STATE_CHANGE_ASYNC)
        WaitForStateChange (SEEK_WAIT_MS);
    m_playing = false;
}

// See the header.
bool CMovieComponent::IsPlaying()
{
    ReadBus();
    return m_playing;
}

// The pipeline's position when it can tell, else the last known one.
double CMovieComponent::GetPosition()
{
    if (m_pipeline == nullptr)
        return 0.0;
    gint64 now = 0;
    if (gst_element_query_position (m_pipeline->playbin, GST_FORMAT_TIME, &now) && now >= 0)
        m_position = static_cast<double> (now) / NS_PER_SECOND;
    return m_position;
}

// The length read at loading, asked again when it was not known then.
double CMovieComponent::GetDuration()
{
    if (m_pipeline != nullptr && m_duration <= 0.0)
    {
        gint64 length = 0;
        if (gst_element_query_duration (m_pipeline->playbin, GST_FORMAT_TIME, &length) && length > 0)
            m_duration = static_cast<double> (length) / NS_PER_SECOND;
    }
    return m_duration;
}

// A flushing, accurate seek; a paused film is waited for until its frame at
// the new place has arrived.
void CMovieComponent::SetPosition (double seconds)
{
    if (m_pipeline == nullptr)
        return;
    seconds = std::max (0.0, seconds);
    if (GetDuration() > 0.0)
        seconds = std::min (seconds, m_duration);
    const auto target = static_cast<gint64> (std::llround (seconds * NS_PER_SECOND));
    if (gst_element_seek_simple (m_pipeline->playbin, GST_FORMAT_TIME,
                                 static_cast<GstSeekFlags> (GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE), target))
    {
        m_atEnd = false;
        m_position = seconds;
        if (! m_playing)
            WaitForStateChange (SEEK_WAIT_MS);
    }
}

// See the header.
void CMovieComponent::GetMovieSize (int& width, int& height) const
{
    width = 0;
    height = 0;
    if (m_pipeline == nullptr)
        return;
    const juce::ScopedLock hold (m_pipeline->lock);
    width = m_pipeline->width;
    height = m_pipeline->height;
}

// Kept in range and handed to the pipeline as a gain.
void CMovieComponent::SetVolume (int hundredthsOfDb)
{
    m_volume = std::clamp (hundredthsOfDb, MIN_VOLUME, 0);
    if (m_pipeline != nullptr)
        g_object_set (m_pipeline->playbin, "volume", GainOfVolume (m_volume), nullptr);
}

// See the header.
int CMovieComponent::GetVolume() const
{
    return m_volume;
}

// See the header.
void CMovieComponent::SetMovieVolume (float fraction)
{
    const float f = std::clamp (fraction, 0.0f, 1.0f);
    SetVolume (static_cast<int> (std::lround (f * 10000.0f)) + MIN_VOLUME);
}

// See the header.
float CMovieComponent::GetMovieVolume() const
{
    return static_cast<float> (m_volume - MIN_VOLUME) / 10000.0f;
}

// As the pipeline holds it.
double CMovieComponent::GetAppliedGain() const
{
    if (m_pipeline == nullptr)
        return 0.0;
    gdouble gain = 0.0;
    g_object_get (m_pipeline->playbin, "volume", &gain, nullptr);
    return gain;
}

// See the header.
bool CMovieComponent::HasFrame() const
{
    if (m_pipeline == nullptr)
        return false;
    const juce::ScopedLock hold (m_pipeline->lock);
    return m_pipeline->frame.isValid();
}

// See the header.
juce::Image CMovieComponent::GetFrame() const
{
    if (m_pipeline == nullptr)
        return {};
    const juce::ScopedLock hold (m_pipeline->lock);
    return m_pipeline->frame.createCopy();
}

// See the header.
void CMovieComponent::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);
    if (m_pipeline == nullptr)
        return;
    juce::Image picture;
    {
        const juce::ScopedLock hold (m_pipeline->lock);
        picture = m_pipeline->frame;
    }
    if (picture.isValid())
        g.drawImage (picture, getLocalBounds().toFloat(), juce::RectanglePlacement::centred);
}

// See the header.
void CMovieComponent::handleAsyncUpdate()
{
    repaint();
}

// See the header.
void CMovieComponent::timerCallback()
{
    ReadBus();
}

// See the header.
void CMovieComponent::ReadBus()
{
    if (m_pipeline == nullptr)
        return;
    GstBus* bus = gst_element_get_bus (m_pipeline->playbin);
    while (GstMessage* message = gst_bus_pop_filtered (bus, static_cast<GstMessageType> (GST_MESSAGE_EOS | GST_MESSAGE_ERROR)))
    {
        if (GST_MESSAGE_TYPE (message) == GST_MESSAGE_EOS)
        {
            m_position = GetDuration();
            m_atEnd = true;
        }
        m_playing = false;
        gst_message_unref (message);
    }
    gst_object_unref (bus);
}

// The pipeline's own wait for a pending state change (a flushing seek makes
// one too).
bool CMovieComponent::WaitForStateChange (int milliseconds)
{
    const GstStateChangeReturn result = gst_element_get_state (m_pipeline->playbin, nullptr, nullptr,
                                                               static_cast<GstClockTime> (milliseconds) * GST_MSECOND);
    return result == GST_STATE_CHANGE_SUCCESS || result == GST_STATE_CHANGE_NO_PREROLL;
}

// See the header.
void ResetMovieAudio()
{
    gMovieAudioSink = "autoaudiosink";
}
