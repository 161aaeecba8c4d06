#pragma once

#include <cstdint>

// A decoded picture as the video decoders give it and the MPEG encoders
// take it: 8-bit planar YUV 4:2:0 (TV range), Y at full size and U and V at
// half size each way. It lends the planes of whoever filled it, valid until
// that one's next call. Copying a movie this way spares the two colour
// conversions through a 32-bit picture.
namespace cv {

struct YuvFrame {
    int width = 0;
    int height = 0;
    const uint8_t* planes[3] = {nullptr, nullptr, nullptr};
    int strides[3] = {0, 0, 0};
};

} // namespace cv
