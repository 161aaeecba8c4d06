#pragma once

#include "AudioFile.h"

// The audio transform: mixes two blocks of 16-bit samples with percentage
// weights and changes a block's volume across it. Pure arithmetic on
// interleaved values; the result is clipped to 16 bits.
namespace cv {

class AudioTransform final {
public:
    // Each value: a x weightA / 100 + b x weightB / 100, clipped. Blocks of
    // different lengths are not mixed: the answer is empty.
    static SampleArray Mix(const SampleArray& a, double weightA, const SampleArray& b, double weightB);
    // The block with its volume moving linearly from fromPercent at its first
    // frame to toPercent at its last (a frame keeps one factor for all its
    // channels), clipped.
    static SampleArray ChangeVolume(const SampleArray& samples, double fromPercent, double toPercent, int channels = 2);
};

} // namespace cv
