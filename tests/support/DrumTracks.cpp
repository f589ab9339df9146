#include "tests/support/DrumTracks.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string_view>

namespace DrumTracks
{
namespace
{
//==============================================================================
// The kit

enum class Instrument
{
    Kick,
    Snare,
    Tom1,
    Tom2,
    FloorTom,
    HiHat,
    Crash,
    Ride
};

struct InstrumentInfo
{
    Instrument instrument;
    const char* kitName; // the instrument's name in drumkit.xml
    float pan;           // -1 left .. 1 right, for the bleed of stereo tracks
};

constexpr std::array<InstrumentInfo, 8> instruments { {
    { Instrument::Kick, "Kick", 0.0f },
    { Instrument::Snare, "Snare", -0.2f },
    { Instrument::Tom1, "Tom 1", -0.15f },
    { Instrument::Tom2, "Tom 2", 0.15f },
    { Instrument::FloorTom, "Floor Tom", 0.5f },
    { Instrument::HiHat, "Hat Closed", -0.5f },
    { Instrument::Crash, "Crash", -0.6f },
    { Instrument::Ride, "Ride", 0.6f },
} };

const InstrumentInfo& infoFor (Instrument instrument)
{
    return instruments[static_cast<size_t> (instrument)];
}

/** One velocity layer of an instrument, resampled to the track's rate. The WAV's leading
    silence is cut to a short pre-roll, so the sound starts onsetIndex samples into the buffer. */
struct Layer
{
    float minVelocity = 0.0f;
    float maxVelocity = 1.0f;
    juce::AudioBuffer<float> audio; // mono
    int onsetIndex = 0;
    float sourcePeak = 0.0f; // peak of the WAV as recorded
};

constexpr float onsetLevelDb = -30.0f; // a hit starts where it first reaches this, relative to its peak
constexpr int maxPreRollSamples = 32;  // kept before the onset in the WAV's own rate (0.7 ms)
constexpr double fadeOutSeconds = 0.005;

juce::AudioBuffer<float> readMonoWav (const juce::File& file, double& sampleRate)
{
    juce::AudioFormatManager formats;
    formats.registerFormat (new juce::WavAudioFormat(), true);
    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));
    if (reader == nullptr)
        throw std::runtime_error ("cannot read " + file.getFullPathName().toStdString());

    const auto length = static_cast<int> (reader->lengthInSamples);
    const auto channels = static_cast<int> (reader->numChannels);
    juce::AudioBuffer<float> source (channels, length);
    reader->read (&source, 0, length, 0, true, true);

    juce::AudioBuffer<float> mono (1, length);
    mono.clear();
    for (int ch = 0; ch < channels; ++ch)
        mono.addFrom (0, 0, source, ch, 0, length, 1.0f / static_cast<float> (channels));

    sampleRate = reader->sampleRate;
    return mono;
}

/** Reads a WAV, trims it to the pre-roll before its onset, fades its ends and resamples it. */
Layer loadLayer (const juce::File& file, double trackRate)
{
    double fileRate = 0.0;
    const auto source = readMonoWav (file, fileRate);
    const auto* x = source.getReadPointer (0);
    const auto length = source.getNumSamples();

    Layer layer;
    layer.sourcePeak = source.getMagnitude (0, 0, length);
    if (length == 0 || layer.sourcePeak <= 0.0f)
        throw std::runtime_error ("silent sample " + file.getFullPathName().toStdString());

    const auto onsetThreshold = layer.sourcePeak * juce::Decibels::decibelsToGain (onsetLevelDb);
    int onset = 0;
    while (std::abs (x[onset]) < onsetThreshold)
        ++onset;

    // Keep the pre-roll (faded in, so the cut makes no click) and fade out the WAV's last
    // milliseconds, some of which end above the noise floor.
    const auto preRoll = std::min (onset, maxPreRollSamples);
    const auto trimmedLength = length - (onset - preRoll);
    std::vector<float> trimmed (x + (onset - preRoll), x + length);
    for (int i = 0; i < preRoll; ++i)
        trimmed[static_cast<size_t> (i)] *= static_cast<float> (i) / static_cast<float> (preRoll);
    const auto fadeOut = std::min (trimmedLength, static_cast<int> (fadeOutSeconds * fileRate));
    for (int i = 0; i < fadeOut; ++i)
        trimmed[static_cast<size_t> (trimmedLength - 1 - i)] *= static_cast<float> (i) / static_cast<float> (fadeOut);

    if (juce::approximatelyEqual (fileRate, trackRate))
    {
        layer.audio.setSize (1, trimmedLength);
        layer.audio.copyFrom (0, 0, trimmed.data(), trimmedLength);
        layer.onsetIndex = preRoll;
        return layer;
    }

    // The interpolator delays its output by its base latency (in input samples); that many
    // output samples are produced on top and dropped from the front.
    const auto speedRatio = fileRate / trackRate;
    const auto latency = static_cast<double> (juce::WindowedSincInterpolator::getBaseLatency()) / speedRatio;
    const auto skip = static_cast<int> (std::lround (latency));
    const auto outputLength = static_cast<int> (std::ceil (static_cast<double> (trimmedLength) / speedRatio));

    std::vector<float> resampled (static_cast<size_t> (outputLength + skip));
    juce::WindowedSincInterpolator interpolator;
    interpolator.process (speedRatio, trimmed.data(), resampled.data(), outputLength + skip, trimmedLength, 0);

    layer.audio.setSize (1, outputLength);
    layer.audio.copyFrom (0, 0, resampled.data() + skip, outputLength);
    layer.onsetIndex = static_cast<int> (std::lround (static_cast<double> (preRoll) / speedRatio));
    return layer;
}

/** The velocity layers of one instrument, as drumkit.xml lists them. */
struct KitInstrument
{
    std::vector<Layer> layers;

    const Layer& layerFor (float velocity) const
    {
        for (const auto& layer : layers)
            if (velocity >= layer.minVelocity && velocity <= layer.maxVelocity)
                return layer;
        return layers.back();
    }

    /** Peak of the WAV of the top layer: what a full-velocity hit reaches. */
    float fullVelocityPeak() const { return layerFor (1.0f).sourcePeak; }
};

const juce::XmlElement* findInstrument (const juce::XmlElement& kit, const char* name)
{
    if (const auto* list = kit.getChildByName ("instrumentList"))
        for (const auto* instrument : list->getChildWithTagNameIterator ("instrument"))
            if (const auto* nameElement = instrument->getChildByName ("name"))
                if (nameElement->getAllSubText().trim() == name)
                    return instrument;
    return nullptr;
}

KitInstrument loadInstrument (const juce::XmlElement& kit, const char* name, double trackRate)
{
    const auto* instrument = findInstrument (kit, name);
    if (instrument == nullptr)
        throw std::runtime_error (std::string ("drumkit.xml has no instrument ") + name);

    // Newer kits keep the layers inside an instrumentComponent, older ones directly.
    const auto* layerParent = instrument->getChildByName ("instrumentComponent");
    if (layerParent == nullptr)
        layerParent = instrument;

    KitInstrument result;
    for (const auto* layerElement : layerParent->getChildWithTagNameIterator ("layer"))
    {
        const auto text = [layerElement] (const char* tag)
        {
            const auto* child = layerElement->getChildByName (tag);
            return child != nullptr ? child->getAllSubText().trim() : juce::String();
        };
        auto layer = loadLayer (kitFolder().getChildFile (text ("filename")), trackRate);
        layer.minVelocity = text ("min").getFloatValue();
        layer.maxVelocity = text ("max").getFloatValue();
        result.layers.push_back (std::move (layer));
    }
    if (result.layers.empty())
        throw std::runtime_error (std::string ("drumkit.xml lists no samples for ") + name);

    std::sort (result.layers.begin(), result.layers.end(),
               [] (const Layer& a, const Layer& b) { return a.minVelocity < b.minVelocity; });
    return result;
}

/** The kit at one sample rate. Loading and resampling take a while, so each rate is loaded
    once per test run and shared (read-only) between the tracks built at it. */
using Kit = std::array<KitInstrument, instruments.size()>;

std::shared_ptr<const Kit> kitAt (double trackRate)
{
    static std::mutex mutex;
    static std::map<double, std::shared_ptr<const Kit>> loaded;

    const std::scoped_lock lock (mutex);
    if (auto found = loaded.find (trackRate); found != loaded.end())
        return found->second;

    if (! isKitInstalled())
        throw std::runtime_error ("the drum kit is not installed (expected at "
                                  + kitFolder().getFullPathName().toStdString()
                                  + "): install the Debian package " + kitPackage);

    const auto xml = juce::parseXML (kitFolder().getChildFile ("drumkit.xml"));
    if (xml == nullptr)
        throw std::runtime_error ("cannot parse drumkit.xml of the drum kit");

    auto kit = std::make_shared<Kit>();
    for (const auto& info : instruments)
        (*kit)[static_cast<size_t> (info.instrument)] = loadInstrument (*xml, info.kitName, trackRate);

    loaded[trackRate] = kit;
    return kit;
}

//==============================================================================
// The grooves

constexpr double tempoBpm = 100.0;
constexpr double stepSeconds = 60.0 / tempoBpm / 4.0; // sixteenths
constexpr double leadInSeconds = 0.5;
constexpr double tailSeconds = 1.0;
constexpr double timingJitterSeconds = 0.003;
constexpr float velocityJitter = 0.05f;
constexpr float targetPeakDb = -6.0f;

/** A part of the groove: one character per sixteenth ('|' between bars, for reading only):
    '.' rest, 'X' 1.0 (accent), 'x' 0.8, 'o' 0.62, 'g' 0.45 (soft). levelDb is the peak of a
    full-velocity hit relative to a full-velocity hit of the target (0 for the target itself). */
struct Part
{
    Instrument instrument;
    float levelDb;
    std::string_view pattern;
};

struct Groove
{
    Instrument target;
    juce::Range<float> bleedPeakRangeDb;
    std::vector<Part> parts;
};

// Kick: the kick drops out in bar 3 while the toms play a fill; the snare sits 20 dB under the
// kick, the hi-hat and cymbals 30 dB and more.
Groove kickGroove()
{
    return { Instrument::Kick, { -22.0f, -16.0f }, {
        { Instrument::Kick, 0.0f,      "X.....x.X.......|X.....x.X.....g.|................|X.....o.X.x.X..." },
        { Instrument::Snare, -20.0f,   "....X.......X...|....X.......X..o|....X.......X...|....X.......X..." },
        { Instrument::HiHat, -30.0f,   "x.o.x.o.x.o.x.o.|x.o.x.o.x.o.x.o.|................|x.o.x.o.x.o.x.o." },
        { Instrument::Ride, -32.0f,    "................|................|x.o.x.o.x.o.....|................" },
        { Instrument::Tom1, -24.0f,    "................|................|............Xx..|................" },
        { Instrument::Tom2, -24.0f,    "................|................|..............x.|................" },
        { Instrument::FloorTom, -22.0f,"................|................|...............X|................" },
        { Instrument::Crash, -30.0f,   "X...............|................|................|X..............." },
    } };
}

// Snare: backbeat with a ghost note, a bar on the ride without snare, a closing double; the
// hi-hat sits right next to the snare and bleeds in strongly.
Groove snareGroove()
{
    return { Instrument::Snare, { -20.0f, -12.0f }, {
        { Instrument::Snare, 0.0f,     "....X.......X...|....X..g....X..o|................|....X.......X.xX" },
        { Instrument::Kick, -20.0f,    "X.....x.X.......|X.....x.X.....x.|X.....x.X.x.....|X.....x.X......." },
        { Instrument::HiHat, -18.0f,   "x.o.x.o.x.o.x.o.|x.o.x.o.x.o.x.o.|................|x.o.x.o.x.o.x.o." },
        { Instrument::Ride, -28.0f,    "................|................|x.o.x.o.x.o.x.o.|................" },
        { Instrument::Tom1, -18.0f,    "................|................|........x.o.....|................" },
        { Instrument::Tom2, -20.0f,    "................|................|............o...|................" },
        { Instrument::FloorTom, -22.0f,"................|................|..............x.|................" },
        { Instrument::Crash, -24.0f,   "X...............|................|................|X..............." },
    } };
}

// Tom ("Tom 1", the high rack tom): two fills and a single hit in six bars of groove; the snare
// is the loudest bleed, 14 dB under the tom.
Groove tomGroove()
{
    return { Instrument::Tom1, { -16.0f, -10.0f }, {
        { Instrument::Tom1, 0.0f,      "................|............Xx..|................|....o...x.......|................|X.x.o.x.....o..." },
        { Instrument::Snare, -14.0f,   "....X.......X...|....X.......X...|....X.......X...|....X.......X...|....X.......X...|................" },
        { Instrument::Tom2, -16.0f,    "................|..............x.|................|................|................|........x.o....." },
        { Instrument::Crash, -18.0f,   "................|................|X...............|................|................|X..............." },
        { Instrument::FloorTom, -20.0f,"................|...............X|................|................|................|............X.x." },
        { Instrument::Kick, -22.0f,    "X.....x.X.......|X.....x.X.......|X.....x.X.......|X.....x.X.......|X.....x.X.......|X..............." },
        { Instrument::HiHat, -24.0f,   "x.o.x.o.x.o.x.o.|x.o.x.o.x.o.....|x.o.x.o.x.o.x.o.|x.o.x.o.x.o.x.o.|................|................" },
        { Instrument::Ride, -24.0f,    "................|................|................|................|x.o.x.o.x.o.x.o.|................" },
    } };
}

Groove grooveFor (Target target)
{
    switch (target)
    {
        case Target::Kick:  return kickGroove();
        case Target::Snare: return snareGroove();
        case Target::Tom:   return tomGroove();
    }
    throw std::invalid_argument ("unknown drum target");
}

std::optional<float> velocityOf (char symbol)
{
    switch (symbol)
    {
        case 'X': return 1.0f;
        case 'x': return 0.8f;
        case 'o': return 0.62f;
        case 'g': return 0.45f;
        default:  return std::nullopt;
    }
}

int stepsIn (std::string_view pattern)
{
    return static_cast<int> (std::count_if (pattern.begin(), pattern.end(), [] (char c) { return c != '|'; }));
}

/** Where a stereo track puts a bleed source: the balance law leaves the nearer channel at the
    mono level. */
float channelGain (float pan, int channel, int numChannels)
{
    if (numChannels == 1)
        return 1.0f;
    return channel == 0 ? std::min (1.0f, 1.0f - pan) : std::min (1.0f, 1.0f + pan);
}

/** Where the target is silent while the groove plays (between the lead-in and the end of its
    last bar), in stretches of at least 50 ms. */
std::vector<SampleRange> silentRegions (std::vector<SampleRange> sounding, SampleRange groove, double sampleRate)
{
    std::sort (sounding.begin(), sounding.end(), [] (auto a, auto b) { return a.start < b.start; });

    const auto minimumLength = static_cast<int> (0.05 * sampleRate);
    const auto length = groove.end;
    std::vector<SampleRange> regions;
    auto position = groove.start;
    const auto addUpTo = [&] (int end)
    {
        end = std::min (end, length);
        if (end - position >= minimumLength)
            regions.push_back ({ position, end });
    };
    for (const auto& span : sounding)
    {
        addUpTo (span.start);
        position = std::max (position, span.end);
    }
    addUpTo (length);
    return regions;
}
} // namespace

//==============================================================================
juce::File kitFolder()
{
    return juce::File ("/usr/share/hydrogen/data/drumkits/GMRockKit");
}

bool isKitInstalled()
{
    return kitFolder().getChildFile ("drumkit.xml").existsAsFile()
           && kitFolder().getChildFile ("Kick-Hardest.wav").existsAsFile();
}

const char* targetName (Target target)
{
    switch (target)
    {
        case Target::Kick:  return "Kick";
        case Target::Snare: return "Snare";
        case Target::Tom:   return "Tom";
    }
    return "?";
}

juce::Range<float> bleedPeakRangeDb (Target target)
{
    return grooveFor (target).bleedPeakRangeDb;
}

Track makeTrack (const Options& options)
{
    if (options.numChannels != 1 && options.numChannels != 2)
        throw std::invalid_argument ("drum tracks are mono or stereo");
    // The kit is recorded at 44.1 kHz; resampling it down would need a low-pass first.
    if (! (options.sampleRate >= 44100.0 && options.sampleRate <= 384000.0))
        throw std::invalid_argument ("drum tracks run at 44.1 to 384 kHz");

    const auto kit = kitAt (options.sampleRate);
    const auto groove = grooveFor (options.target);
    const auto fs = options.sampleRate;

    int steps = 0;
    for (const auto& part : groove.parts)
        steps = std::max (steps, stepsIn (part.pattern));
    const SampleRange grooveRange { static_cast<int> (std::lround (leadInSeconds * fs)),
                                    static_cast<int> (std::lround ((leadInSeconds + steps * stepSeconds) * fs)) };
    const auto length = static_cast<int> (std::ceil ((leadInSeconds + steps * stepSeconds + tailSeconds) * fs));

    Track track;
    track.target = options.target;
    track.sampleRate = fs;
    track.fullVelocityPeak = juce::Decibels::decibelsToGain (targetPeakDb);
    track.targetOnly.setSize (options.numChannels, length);
    track.bleedOnly.setSize (options.numChannels, length);
    track.targetOnly.clear();
    track.bleedOnly.clear();

    juce::Random random (options.seed);
    std::vector<SampleRange> targetSounding;

    for (const auto& part : groove.parts)
    {
        const auto& instrument = (*kit)[static_cast<size_t> (part.instrument)];
        const auto isTarget = part.instrument == groove.target;
        auto& stem = isTarget ? track.targetOnly : track.bleedOnly;
        const auto levelGain = juce::Decibels::decibelsToGain (targetPeakDb + part.levelDb) / instrument.fullVelocityPeak();

        int step = 0;
        for (const auto symbol : part.pattern)
        {
            if (symbol == '|')
                continue;

            if (const auto baseVelocity = velocityOf (symbol))
            {
                const auto jitter = (2.0 * random.nextDouble() - 1.0) * timingJitterSeconds;
                const auto velocity = juce::jlimit (0.05f, 1.0f, *baseVelocity + (2.0f * random.nextFloat() - 1.0f) * velocityJitter);
                const auto onset = static_cast<int> (std::lround ((leadInSeconds + step * stepSeconds + jitter) * fs));

                // The lead-in keeps every start inside the track.
                const auto& layer = instrument.layerFor (velocity);
                const auto start = onset - layer.onsetIndex;
                const auto count = std::min (layer.audio.getNumSamples(), length - start);
                for (int ch = 0; ch < options.numChannels; ++ch)
                {
                    const auto pan = isTarget ? 0.0f : infoFor (part.instrument).pan;
                    stem.addFrom (ch, start, layer.audio, 0, 0, count, velocity * levelGain * channelGain (pan, ch, options.numChannels));
                }

                if (isTarget)
                {
                    track.hits.push_back ({ onset, velocity });
                    targetSounding.push_back ({ start, start + count });
                }
                else
                {
                    track.bleedHits.push_back (onset);
                }
            }
            ++step;
        }
    }

    if (options.noiseFloorDb.has_value())
    {
        // Uniform white noise: an amplitude of sqrt (3) times the RMS.
        const auto amplitude = std::sqrt (3.0f) * juce::Decibels::decibelsToGain (*options.noiseFloorDb, -200.0f);
        for (int ch = 0; ch < options.numChannels; ++ch)
            for (int i = 0; i < length; ++i)
                track.bleedOnly.addSample (ch, i, amplitude * (2.0f * random.nextFloat() - 1.0f));
    }

    track.audio.makeCopyOf (track.targetOnly);
    for (int ch = 0; ch < options.numChannels; ++ch)
        track.audio.addFrom (ch, 0, track.bleedOnly, ch, 0, length);

    std::sort (track.hits.begin(), track.hits.end(), [] (auto a, auto b) { return a.sample < b.sample; });
    std::sort (track.bleedHits.begin(), track.bleedHits.end());
    track.bleedOnlyRegions = silentRegions (std::move (targetSounding), grooveRange, fs);
    return track;
}

//==============================================================================
float peak (const juce::AudioBuffer<float>& buffer, SampleRange range)
{
    const auto start = std::max (0, range.start);
    const auto end = std::min (buffer.getNumSamples(), range.end);
    return end > start ? buffer.getMagnitude (start, end - start) : 0.0f;
}

float rms (const juce::AudioBuffer<float>& buffer, SampleRange range)
{
    const auto start = std::max (0, range.start);
    const auto end = std::min (buffer.getNumSamples(), range.end);
    if (end <= start || buffer.getNumChannels() == 0)
        return 0.0f;

    double sum = 0.0;
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
    {
        const auto level = static_cast<double> (buffer.getRMSLevel (ch, start, end - start));
        sum += level * level;
    }
    return static_cast<float> (std::sqrt (sum / buffer.getNumChannels()));
}

float toDb (float gain)
{
    return juce::Decibels::gainToDecibels (gain, -200.0f);
}
} // namespace DrumTracks
