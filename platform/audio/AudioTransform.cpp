/*
 * Does sample arithmetic in double and clips only the finished value, so a sum beyond 16 bits
 * saturates instead of wrapping. Both operations fill a new array and leave their inputs alone.
 */
#include "AudioTransform.h"

#include <algorithm>
#include <cmath>

namespace cv {

namespace {

qint16 Clip(double v)
{
    // NaN passes through std::clamp and has no defined rounding; an infinity becomes 0 here too,
    // not full scale.
    if (!std::isfinite(v))
        return 0;
    return static_cast<qint16>(std::lround(std::clamp(v, -32768.0, 32767.0)));
}

} // namespace

SampleArray AudioTransform::Mix(const SampleArray& a, double weightA, const SampleArray& b, double weightB)
{
    if (a.size() != b.size())
        return {};
    SampleArray out(a.size());
    const double wa = weightA / 100.0, wb = weightB / 100.0;
    for (qsizetype i = 0; i < a.size(); ++i)
        out[i] = Clip(a[i] * wa + b[i] * wb);
    return out;
}

SampleArray AudioTransform::ChangeVolume(const SampleArray& samples, double fromPercent, double toPercent, int channels)
{
    channels = std::max(1, channels);
    SampleArray out(samples.size());
    // A trailing part frame counts as one: 5 values in 2 channels make 3 frames, with t at 0, 0.5
    // and 1.
    const qsizetype frames = samples.size() / channels + (samples.size() % channels ? 1 : 0);
    for (qsizetype f = 0; f < frames; ++f) {
        const double t = frames > 1 ? double(f) / double(frames - 1) : 0.0;
        const double factor = (fromPercent + (toPercent - fromPercent) * t) / 100.0;
        for (int c = 0; c < channels; ++c) {
            const qsizetype i = f * channels + c;
            if (i < samples.size())
                out[i] = Clip(samples[i] * factor);
        }
    }
    return out;
}

} // namespace cv
