/*
 * Mixes two pictures of equal size into one frame of a transition, for a given progress and effect
 * number. Compose first settles bad sizes, unknown effects and the two ends of the run. Many
 * effects then work from a mask that holds, for each pixel, the progress at which it turns from A
 * to B; masks are built once and kept in a small cache. The other effects are drawn directly in
 * one large switch, many of them by moving or stretching rectangles with Blit. Block sizes and the
 * seed are members that a caller sets beforehand.
 */
#include "TransitionCompositor.h"

#include <QImage>
#include <QRect>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <numbers>
#include <numeric>
#include <random>
#include <vector>

namespace cv {

namespace {

// Thresholds stay below 1 so that a pixel can turn to B before the run ends; a pixel is B once its
// threshold is less than the progress.
constexpr float kMaxThreshold = 0.99999f;
constexpr double kPi = std::numbers::pi;

float Threshold(double v)
{
    return float(std::clamp(v, 0.0, double(kMaxThreshold)));
}

// Mixes the bits with shifts and odd multipliers, so neighbouring pixel numbers give unrelated
// values. There is no state: the same input gives the same noise in each frame. Zero stays zero.
quint32 Hash(quint32 x)
{
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

// A uniform value in [0, 1) for pixel i of a run (seedHash: Hash of the run's seed).
double Unit(quint32 i, quint32 seedHash)
{
    // The top 24 bits divided by 2 to the power of 24 stay below 1. The multiplication binds
    // before the xor, so the pixel number is spread first and then combined with the seed.
    return double(Hash(i * 2654435761U ^ seedHash) >> 8) / 16777216.0;
}

// atan2 to about 1e-5 radians and rising with the true angle, at a fraction
// of its cost: the clock masks take one per pixel.
double FastAtan2(double y, double x)
{
    const double ax = std::abs(x);
    const double ay = std::abs(y);
    const double hi = std::max(ax, ay);
    // At the origin the division below would be 0 / 0.
    if (hi == 0.0)
        return 0.0;
    const double a = std::min(ax, ay) / hi;
    const double s = a * a;
    // The polynomial covers 0 to 45 degrees; the lines below unfold it to the full circle. For y =
    // 1, x = -1 it gives about 0.785, and the left half turns that into about 2.356.
    double r = ((-0.0464964749 * s + 0.15931422) * s - 0.327622764) * s * a + a;
    if (ay > ax)
        r = kPi / 2 - r;
    if (x < 0)
        r = kPi - r;
    return y < 0 ? -r : r;
}

// Blends two channels per multiplication: red with blue, then alpha with green. The weight al runs
// from 0 (all a) to 256 (all b) and must not exceed 256, or ia wraps round. Channels of 100 and
// 200 at al = 64 give (100 * 192 + 200 * 64) / 256 = 125.
QRgb Lerp(QRgb a, QRgb b, quint32 al)
{
    const quint32 ia = 256 - al;
    const quint32 rb = (((a & 0xFF00FFU) * ia + (b & 0xFF00FFU) * al) >> 8) & 0xFF00FFU;
    // These two channels were shifted down by 8 before multiplying, so the products already stand
    // in their final place and need no shift back.
    const quint32 ag = (((a >> 8) & 0xFF00FFU) * ia + ((b >> 8) & 0xFF00FFU) * al) & 0xFF00FF00U;
    return rb | ag;
}

// Gives Lerp its weight, 0.5 becoming 128. Staggered fades pass values below 0 or above 1 for
// blocks that have not begun or are done, and rely on the clamp.
quint32 Alpha(double p)
{
    return quint32(std::lround(std::clamp(p, 0.0, 1.0) * 256.0));
}

// Rows are read as 32-bit pixels, so the images must have a 32-bit format. constScanLine never
// detaches, which keeps reading free of hidden copies.
const QRgb* Line(const QImage& image, int y)
{
    return reinterpret_cast<const QRgb*>(image.constScanLine(y));
}

// scanLine detaches an image whose data is shared, so writing here cannot alter another QImage
// that holds the same pixels.
QRgb* Line(QImage& image, int y)
{
    return reinterpret_cast<QRgb*>(image.scanLine(y));
}

void Copy(QImage& out, const QImage& src)
{
    const std::size_t bytes = std::size_t(src.width()) * sizeof(QRgb);
    // Copied row by row because each image may have its own row stride. out must be at least as
    // large as src.
    for (int y = 0; y < src.height(); ++y)
        std::memcpy(Line(out, y), Line(src, y), bytes);
}

// Halves round away from zero, so offsets that differ in sign alone round to the same distance.
int Round(double v)
{
    return int(std::lround(v));
}

// Draws the rectangle sr of src scaled (nearest pixel) into the rectangle dr
// of out, only where it falls inside clip.
void Blit(QImage& out, const QImage& src, const QRect& dr, const QRect& sr, const QRect& clip)
{
    // Empty rectangles are normal here: a stretched part has no width near the start or end of a
    // run. Returning also keeps the divisions below from dividing by zero.
    if (dr.width() <= 0 || dr.height() <= 0 || sr.width() <= 0 || sr.height() <= 0)
        return;
    // Clipping limits which pixels are written. Source positions are still worked out from dr, so
    // a clipped picture is cut off, not shifted.
    const QRect vis = dr & clip & out.rect();
    if (vis.isEmpty())
        return;
    const bool sameWidth = dr.width() == sr.width();
    // Kept between calls, one per thread, so that effects with many strips don't allocate a column
    // table for each piece.
    thread_local std::vector<int> xs;
    if (!sameWidth) {
        xs.resize(std::size_t(vis.width()));
        // Maps each visible column to its source: with dr 50 wide and sr 100 wide, offset 10 reads
        // offset 20. The offset is below dr's width, so the result stays inside sr. The 64-bit
        // product avoids overflow.
        for (int x = vis.left(); x <= vis.right(); ++x)
            xs[std::size_t(x - vis.left())] = sr.x() + int(qint64(x - dr.x()) * sr.width() / dr.width());
    }
    for (int y = vis.top(); y <= vis.bottom(); ++y) {
        const int sy = sr.y() + int(qint64(y - dr.y()) * sr.height() / dr.height());
        const QRgb* s = Line(src, sy);
        QRgb* o = Line(out, y) + vis.left();
        if (sameWidth) {
            // With equal widths a row is one block copy. If dr starts at -30 and the visible part
            // at 0, copying starts 30 pixels into the source row.
            std::memcpy(o, s + sr.x() + (vis.left() - dr.x()), std::size_t(vis.width()) * sizeof(QRgb));
        } else {
            for (int i = 0; i < vis.width(); ++i)
                o[i] = s[xs[std::size_t(i)]];
        }
    }
}

void Blit(QImage& out, const QImage& src, const QRect& dr, const QRect& sr)
{
    Blit(out, src, dr, sr, out.rect());
}

// Places all of src at an offset.
void Place(QImage& out, const QImage& src, int dx, int dy)
{
    Blit(out, src, QRect(dx, dy, src.width(), src.height()), src.rect());
}

// Lists the effects drawn from thresholds alone. Each code here needs its case in CellThresholds
// or BuildMask; without one its mask stays at zero and the whole picture would turn to B as soon
// as progress leaves 0.
bool IsMaskEffect(int code)
{
    return (code >= 101 && code <= 103) || (code >= 105 && code <= 119) || (code >= 201 && code <= 204)
           || (code >= 401 && code <= 406) || code == 501 || code == 502 || (code >= 601 && code <= 608)
           || (code >= 701 && code <= 708) || (code >= 3001 && code <= 3006) || (code >= 4501 && code <= 4504)
           || code == 4901;
}

// --- Masks: the progress at which each pixel turns to picture B ------------

// The cell size of the block effects: about eight cells across the shorter side.
int MosaicCell(int w, int h)
{
    // Integer division after adding 4 rounds to the nearest: a 1920 x 1080 frame gives 1084 / 8 =
    // 135. The minimum of 2 keeps tiny frames from dividing by zero.
    return std::max(2, (std::min(w, h) + 4) / 8);
}

// Order of the cells of the block effects, as a threshold per cell.
std::vector<float> CellThresholds(int code, int nx, int ny, quint32 seed)
{
    // Most orders give each cell a rank from 0 to n - 1 and divide by a count, so cells turn
    // evenly over the run. With 120 cells, rank 30 turns at 0.25.
    const int n = nx * ny;
    std::vector<float> t(static_cast<std::size_t>(n), 0.0f);
    auto at = [&](int cx, int cy) -> float& { return t[std::size_t(cy * nx + cx)]; };
    const double count = n;
    switch (code) {
    case 107: { // random
        std::vector<int> order(static_cast<std::size_t>(n));
        std::iota(order.begin(), order.end(), 0);
        // Seeded from the run's seed, so building the mask again gives the same order.
        std::mt19937 engine(Hash(seed ^ 0x6d6f73U));
        std::shuffle(order.begin(), order.end(), engine);
        // order[r] is the cell that turns as number r, so the rank is stored at that cell, not at
        // r.
        for (int r = 0; r < n; ++r)
            t[std::size_t(order[std::size_t(r)])] = Threshold(r / count);
        break;
    }
    case 101: // spiral in
    case 102: { // spiral out
        // The four bounds enclose the ring still to be walked, and r counts the cells visited so
        // far.
        int top = 0, bottom = ny - 1, left = 0, right = nx - 1, r = 0;
        auto put = [&](int cx, int cy) {
            // Both spirals walk inwards; spiral out just counts the ranks backwards, so the cell
            // reached last turns first.
            const double rank = code == 101 ? r : n - 1 - r;
            at(cx, cy) = Threshold(rank / count);
            ++r;
        };
        while (top <= bottom && left <= right) {
            // One ring clockwise: top, right, bottom, left. Each side starts after the corner that
            // the side before it has taken.
            for (int x = left; x <= right; ++x)
                put(x, top);
            for (int y = top + 1; y <= bottom; ++y)
                put(right, y);
            // When a single row is left, the top side has covered it already; walking it again
            // would overwrite its ranks. The test for a single column below does the same.
            if (top < bottom)
                for (int x = right - 1; x >= left; --x)
                    put(x, bottom);
            if (left < right)
                for (int y = bottom - 1; y > top; --y)
                    put(left, y);
            ++top, --bottom, ++left, --right;
        }
        break;
    }
    case 103: // strips: row by row, turning at each end
        // Odd rows count from the right, so the path goes on directly below where it stopped: with
        // nx = 4, column 3 has rank 3 in row 0 and rank 4 in row 1.
        for (int cy = 0; cy < ny; ++cy)
            for (int cx = 0; cx < nx; ++cx)
                at(cx, cy) = Threshold((cy * nx + ((cy % 2) ? nx - 1 - cx : cx)) / count);
        break;
    case 105: // rotate clockwise from twelve o'clock
    case 106:
        for (int cy = 0; cy < ny; ++cy)
            for (int cx = 0; cx < nx; ++cx) {
                // With x first and y negated, the angle is 0 straight up and grows clockwise. The
                // left half comes out negative and is moved up by a full turn, so three o'clock is
                // 0.25 and nine o'clock 0.75.
                double a = std::atan2((cx + 0.5) - nx / 2.0, -((cy + 0.5) - ny / 2.0)) / (2 * kPi);
                if (a < 0)
                    a += 1.0;
                at(cx, cy) = Threshold(code == 105 ? a : 1.0 - a);
            }
        break;
    case 108: // diagonals from a corner
    case 109:
    case 110:
    case 111: {
        // The number of diagonals. The largest fx + fy is one less, so the last corner still gets
        // a threshold below 1.
        const double steps = nx + ny - 1;
        for (int cy = 0; cy < ny; ++cy)
            for (int cx = 0; cx < nx; ++cx) {
                // Mirroring the cell moves the starting corner: 108 top left, 109 top right, 110
                // bottom right, 111 bottom left.
                const int fx = (code == 109 || code == 110) ? nx - 1 - cx : cx;
                const int fy = (code == 110 || code == 111) ? ny - 1 - cy : cy;
                at(cx, cy) = Threshold((fx + fy) / steps);
            }
        break;
    }
    case 112: // walls: column by column (or row by row), built from one end
    case 113:
        for (int cy = 0; cy < ny; ++cy)
            for (int cx = 0; cx < nx; ++cx) {
                const int col = code == 112 ? cx : nx - 1 - cx;
                // Within a column the cells rise from the bottom: with ny = 8, the lowest cell of
                // the second column has rank 8, right after the top of the first.
                at(cx, cy) = Threshold((col * ny + (ny - 1 - cy)) / count);
            }
        break;
    case 114:
    case 115:
        for (int cy = 0; cy < ny; ++cy)
            for (int cx = 0; cx < nx; ++cx) {
                const int row = code == 114 ? cy : ny - 1 - cy;
                at(cx, cy) = Threshold((row * nx + cx) / count);
            }
        break;
    case 116: // chess: one colour of the board sweeps across, then the other
    case 117:
    case 118:
    case 119: {
        const bool across = code == 116 || code == 117;
        const int lines = across ? nx : ny;
        for (int cy = 0; cy < ny; ++cy)
            for (int cx = 0; cx < nx; ++cx) {
                int pos = across ? cx : cy;
                if (code == 117 || code == 119)
                    pos = lines - 1 - pos;
                const int parity = (cx + cy) & 1;
                // Even squares take the first half of the run and odd ones the second. With 8
                // lines, position 3 turns at 3 / 16 or at 11 / 16.
                at(cx, cy) = Threshold((parity * lines + pos) / (2.0 * lines));
            }
        break;
    }
    default:
        break;
    }
    return t;
}

// Returns one threshold per pixel, row after row. Codes below 200 share one value per block; the
// others are computed from the pixel's place. Only the strip effects 501 and 502 use bw and bh
// here.
std::vector<float> BuildMask(int code, int w, int h, int bw, int bh, quint32 seed)
{
    std::vector<float> mask(std::size_t(w) * std::size_t(h), 0.0f);
    if (code < 200) {
        const int cell = MosaicCell(w, h);
        // Rounded up, so the narrower cells at the right and bottom edges have thresholds too:
        // 1920 pixels in cells of 135 make 15 columns.
        const int nx = (w + cell - 1) / cell;
        const int ny = (h + cell - 1) / cell;
        const std::vector<float> cells = CellThresholds(code, nx, ny, seed);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                mask[std::size_t(y) * w + x] = cells[std::size_t((y / cell) * nx + x / cell)];
        return mask;
    }
    const double cx = w / 2.0;
    const double cy = h / 2.0;
    const double radius = std::hypot(cx, cy);
    const quint32 seedHash = Hash(seed);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const double u = (x + 0.5) / w; // 0..1 across
            const double v = (y + 0.5) / h; // 0..1 down
            // du and dv are 0 on the centre lines and nearly 1 at the edges. Positions are taken
            // at pixel centres, so u and v never reach 0 or 1 exactly.
            const double du = std::abs(u - 0.5) * 2.0;
            const double dv = std::abs(v - 0.5) * 2.0;
            const quint32 i = quint32(y) * quint32(w) + quint32(x);
            double t = 0;
            switch (code) {
            // Half position and half noise make a ragged front: pixels at the left edge turn
            // between 0 and 0.5, those at the right edge between 0.5 and 1.
            case 201: t = 0.5 * u + 0.5 * Unit(i, seedHash); break;
            case 202: t = 0.5 * (1 - u) + 0.5 * Unit(i, seedHash); break;
            case 203: t = 0.5 * v + 0.5 * Unit(i, seedHash); break;
            case 204: t = 0.5 * (1 - v) + 0.5 * Unit(i, seedHash); break;
            // Stops at 0.75 because Compose shows noise for a further 0.25 after each threshold.
            // The two numbers must add up to 1, or some pixels would still be noise when the run
            // ends.
            case 4901: t = 0.75 * Unit(i, seedHash); break;
            case 401: t = 1 - du; break; // from both sides to the middle
            case 402: t = du; break;
            case 403: t = 1 - dv; break;
            case 404: t = dv; break;
            case 405: t = std::abs(u - v); break; // opening along a diagonal
            case 406: t = std::abs(u + v - 1); break;
            // Every other strip runs the opposite way, with the strip number taken from whole
            // blocks of bw pixels.
            case 501: t = ((x / std::max(1, bw)) % 2) ? 1 - v : v; break;
            case 502: t = ((y / std::max(1, bh)) % 2) ? 1 - u : u; break;
            case 601: t = u; break;
            case 602: t = 1 - u; break;
            case 603: t = v; break;
            case 604: t = 1 - v; break;
            case 605: t = (u + v) / 2; break;
            case 606: t = (u + 1 - v) / 2; break;
            case 607: t = (2 - u - v) / 2; break;
            case 608: t = (1 - u + v) / 2; break;
            case 701: t = 1 - std::max(du, dv); break; // box
            case 702: t = std::max(du, dv); break;
            case 703: t = 1 - (du + dv) / 2; break; // diamond
            case 704: t = (du + dv) / 2; break;
            // Measured in pixels, not fractions, so the circle stays round in a wide frame. The
            // radius is half the diagonal, which keeps the corners within range.
            case 705: t = 1 - std::sqrt((x + 0.5 - cx) * (x + 0.5 - cx) + (y + 0.5 - cy) * (y + 0.5 - cy)) / radius; break; // circle
            case 706: t = std::sqrt((x + 0.5 - cx) * (x + 0.5 - cx) + (y + 0.5 - cy) * (y + 0.5 - cy)) / radius; break;
            // The smaller distance is 0 along both centre lines, so 707 begins at the corners and
            // leaves a shrinking cross of A, while 708 grows a cross of B.
            case 707: t = 1 - std::min(du, dv); break; // cross
            case 708: t = std::min(du, dv); break;
            // The angle at a corner spans a quarter turn, so dividing by pi / 2 gives 0 to 1.
            // Flipping u or v in the next three cases moves the pivot to another corner.
            case 4501: t = FastAtan2(v, u) / (kPi / 2); break; // a hand turning about a corner
            case 4502: t = FastAtan2(1 - v, u) / (kPi / 2); break;
            case 4503: t = FastAtan2(v, 1 - u) / (kPi / 2); break;
            case 4504: t = FastAtan2(1 - v, 1 - u) / (kPi / 2); break;
            case 3001: // hands about the middle of the bottom edge
            case 3002:
            case 3003:
            case 3004: // ... or of the top edge
            case 3005:
            case 3006: {
                const bool bottom = code <= 3003;
                const double a = FastAtan2(bottom ? 1 - v : v, (u - 0.5) * 2.0); // 0 right .. pi left
                // Variant 0 turns clockwise, variant 1 the other way, and variant 2 moves two
                // hands from both ends until they meet in the middle.
                const int variant = (code - 3001) % 3;
                if (variant == 2)
                    t = std::min(a, kPi - a) / (kPi / 2);
                else if ((variant == 0) == bottom)
                    t = (kPi - a) / kPi;
                else
                    t = a / kPi;
                break;
            }
            default: break;
            }
            mask[i] = Threshold(t);
        }
    }
    return mask;
}

} // namespace

// Masks of the last few transitions, so a run builds its mask once.
struct TransitionCompositor::Masks {
    struct Entry {
        int code, w, h, bw, bh;
        quint32 seed;
        std::vector<float> mask;
    };
    // Newest first. A hit doesn't move its entry, so the mask dropped is the one built longest
    // ago. Each holds a float per pixel, about 8 MB for 1920 x 1080.
    std::deque<Entry> entries;

    // Finds a mask by its inputs or builds it. The reference stays good while its entry is in the
    // cache, so use it before asking for further masks.
    const std::vector<float>& Get(int code, int w, int h, int bw, int bh, quint32 seed)
    {
        // Only the strips and the random orders depend on block size and seed.
        const bool usesBlocks = code == 501 || code == 502;
        const bool usesSeed = code == 107 || (code >= 201 && code <= 204) || code == 4901;
        // Inputs that a mask doesn't depend on are set to 0, so changing them causes no rebuild.
        // An effect that starts to use blocks or the seed must be added to these tests, or it
        // would get 0 and share one mask for all values.
        if (!usesBlocks)
            bw = bh = 0;
        if (!usesSeed)
            seed = 0;
        for (const Entry& e : entries)
            if (e.code == code && e.w == w && e.h == h && e.bw == bw && e.bh == bh && e.seed == seed)
                return e.mask;
        if (entries.size() >= 4)
            entries.pop_back();
        entries.push_front(Entry{code, w, h, bw, bh, seed, BuildMask(code, w, h, bw, bh, seed)});
        return entries.front().mask;
    }
};

TransitionCompositor::TransitionCompositor() : m_masks(std::make_unique<Masks>()) { }
// Defined here because deleting the masks needs the complete Masks type, which only this source
// file has.
TransitionCompositor::~TransitionCompositor() = default;

// Stored as given; Compose clamps it to between 1 and the frame's width, so zero or an oversized
// value does no harm.
void TransitionCompositor::SetBlockWidth(int px)
{
    m_blockWidth = px;
}

void TransitionCompositor::SetBlockHeight(int px)
{
    m_blockHeight = px;
}

// True for the first call on this compositor and false from then on, so whatever a caller guards
// with it happens once.
bool TransitionCompositor::ClaimSizeReport()
{
    const bool first = !m_sizeReported;
    m_sizeReported = true;
    return first;
}

// Must agree with the switch in Compose: a code missing here is shown as a cut even if it has a
// case there.
bool TransitionCompositor::IsEffect(int c)
{
    return (c >= 1 && c <= 3) || IsMaskEffect(c) || (c >= 301 && c <= 304) || (c >= 801 && c <= 806) || c == 901
           || c == 902 || (c >= 1001 && c <= 1008) || c == 1107 || c == 1108 || (c >= 1201 && c <= 1204)
           || c == 1301 || c == 1302 || (c >= 1401 && c <= 1404) || (c >= 1501 && c <= 1504) || c == 1601
           || c == 1602 || (c >= 1701 && c <= 1708) || c == 1801 || c == 1802 || (c >= 2405 && c <= 2408)
           || c == 4101 || c == 4102;
}

// Writes the frame for this progress into out, which the caller must have allocated at the same
// size as a and b. out must be a separate image object, since many effects go on reading a and b
// after they have begun to write.
void TransitionCompositor::Compose(const QImage& a, const QImage& b, QImage& out, double progress, int effect)
{
    const int w = a.width();
    const int h = a.height();
    // With sizes that differ, out keeps its old contents and nothing is reported.
    if (w <= 0 || h <= 0 || b.size() != a.size() || out.size() != a.size())
        return;
    // NaN is tested first because clamp would pass it on.
    const double p = std::isnan(progress) ? 0.0 : std::clamp(progress, 0.0, 1.0);
    if (!IsEffect(effect)) { // a cut
        Copy(out, p >= 1.0 ? b : a);
        return;
    }
    // At both ends the exact picture is copied. Below this point p lies strictly between 0 and 1,
    // which the turning effects need because they divide by p or q.
    if (p <= 0.0) {
        Copy(out, a);
        return;
    }
    if (p >= 1.0) {
        Copy(out, b);
        return;
    }
    const int bw = std::clamp(m_blockWidth, 1, w);
    const int bh = std::clamp(m_blockHeight, 1, h);
    // An odd pixel goes to the second half: w = 101 gives 50 and w - hw = 51. Code that splits the
    // frame must use w - hw, not hw twice.
    const int hw = w / 2;
    const int hh = h / 2;
    const double q = 1.0 - p;

    if (IsMaskEffect(effect)) {
        const std::vector<float>& mask = m_masks->Get(effect, w, h, bw, bh, m_seed);
        const float fp = float(p);
        if (effect == 4901) { // colour noise between the pictures
            const float band = 0.25f;
            const quint32 noiseSeed = Hash(m_seed ^ 0x6e6f6973U);
            for (int y = 0; y < h; ++y) {
                const QRgb* la = Line(a, y);
                const QRgb* lb = Line(b, y);
                QRgb* lo = Line(out, y);
                const float* m = mask.data() + std::size_t(y) * w;
                for (int x = 0; x < w; ++x) {
                    // A pixel with threshold 0.4 shows A up to progress 0.4, noise up to 0.65 and
                    // B after that.
                    if (m[x] + band < fp)
                        lo[x] = lb[x];
                    else if (m[x] < fp)
                        lo[x] = 0xFF000000U | Hash(quint32(y * w + x) ^ noiseSeed);
                    else
                        lo[x] = la[x];
                }
            }
            return;
        }
        for (int y = 0; y < h; ++y) {
            const QRgb* la = Line(a, y);
            const QRgb* lb = Line(b, y);
            QRgb* lo = Line(out, y);
            const float* m = mask.data() + std::size_t(y) * w;
            for (int x = 0; x < w; ++x)
                lo[x] = m[x] < fp ? lb[x] : la[x];
        }
        return;
    }

    switch (effect) {
    case 1: { // fade
        const quint32 al = Alpha(p);
        for (int y = 0; y < h; ++y) {
            const QRgb* la = Line(a, y);
            const QRgb* lb = Line(b, y);
            QRgb* lo = Line(out, y);
            for (int x = 0; x < w; ++x)
                lo[x] = Lerp(la[x], lb[x], al);
        }
        return;
    }
    case 2: // fade by the squares of a board, one colour after the other
    case 3: { // fade block by block along the diagonals
        const int nx = (w + bw - 1) / bw;
        const int ny = (h + bh - 1) / bh;
        std::vector<quint32> alphas(std::size_t(nx) * std::size_t(ny));
        for (int cy = 0; cy < ny; ++cy)
            for (int cx = 0; cx < nx; ++cx) {
                double local;
                if (effect == 2) {
                    // Even squares fade in the first half and odd ones in the second: at p = 0.25
                    // they get 0.5 and -0.5, and Alpha turns the latter into 0.
                    local = 2 * p - ((cx + cy) & 1);
                } else {
                    // The delay runs from 0 at the top left to 1 at the bottom right, and each
                    // block fades for half the run: the last one starts at p = 0.5. The max keeps
                    // a single block from dividing by zero.
                    const double delay = double(cx + cy) / std::max(1, nx + ny - 2);
                    local = (p - 0.5 * delay) * 2;
                }
                alphas[std::size_t(cy) * nx + cx] = Alpha(local);
            }
        for (int y = 0; y < h; ++y) {
            const QRgb* la = Line(a, y);
            const QRgb* lb = Line(b, y);
            QRgb* lo = Line(out, y);
            const quint32* row = alphas.data() + std::size_t(y / bh) * nx;
            for (int x = 0; x < w; ++x)
                lo[x] = Lerp(la[x], lb[x], row[x / bw]);
        }
        return;
    }
    case 301: // turning and growing in, or turning and shrinking away
    case 302:
    case 303:
    case 304: {
        const bool in = effect <= 302;
        const int turns = (effect == 302 || effect == 304) ? 2 : 1;
        const QImage& back = in ? a : b;
        const QImage& front = in ? b : a;
        const double scale = in ? p : q;
        const double angle = (in ? q : p) * 2 * kPi * turns;
        // Works backwards from each output pixel to its source, which leaves no holes. Dividing by
        // the scale does the shrinking: at scale 0.5 a pixel 100 from the centre reads a point 200
        // from it.
        const double ca = std::cos(angle) / scale;
        const double sa = std::sin(angle) / scale;
        const double cx = w / 2.0;
        const double cy = h / 2.0;
        for (int y = 0; y < h; ++y) {
            const QRgb* lback = Line(back, y);
            QRgb* lo = Line(out, y);
            const double dy = y + 0.5 - cy;
            for (int x = 0; x < w; ++x) {
                const double dx = x + 0.5 - cx;
                const double sx = ca * dx + sa * dy + cx;
                const double sy = -sa * dx + ca * dy + cy;
                // Compared before the cast to int, since a value such as -0.5 would be cut to 0
                // and smear the edge.
                if (sx >= 0 && sy >= 0 && sx < w && sy < h)
                    lo[x] = Line(front, int(sy))[int(sx)];
                else
                    lo[x] = lback[x];
            }
        }
        return;
    }
    case 801: // two halves of B close over A
        Copy(out, a);
        // B's halves start just outside the frame and close in as q falls: for w = 100 at p = 0.5
        // they stand at -25 and 75.
        Blit(out, b, QRect(-Round(q * hw), 0, hw, h), QRect(0, 0, hw, h));
        Blit(out, b, QRect(hw + Round(q * (w - hw)), 0, w - hw, h), QRect(hw, 0, w - hw, h));
        return;
    case 802: // two halves of A open over B
        Copy(out, b);
        Blit(out, a, QRect(-Round(p * hw), 0, hw, h), QRect(0, 0, hw, h));
        Blit(out, a, QRect(hw + Round(p * (w - hw)), 0, w - hw, h), QRect(hw, 0, w - hw, h));
        return;
    case 803:
        Copy(out, a);
        Blit(out, b, QRect(0, -Round(q * hh), w, hh), QRect(0, 0, w, hh));
        Blit(out, b, QRect(0, hh + Round(q * (h - hh)), w, h - hh), QRect(0, hh, w, h - hh));
        return;
    case 804:
        Copy(out, b);
        Blit(out, a, QRect(0, -Round(p * hh), w, hh), QRect(0, 0, w, hh));
        Blit(out, a, QRect(0, hh + Round(p * (h - hh)), w, h - hh), QRect(0, hh, w, h - hh));
        return;
    case 805:
        Copy(out, a);
        Place(out, b, -Round(q * w), -Round(q * h));
        return;
    case 806:
        Copy(out, a);
        Place(out, b, Round(q * w), -Round(q * h));
        return;
    case 901: // strips of B slide in from alternate ends
        Copy(out, a);
        // Steps by whole blocks, and the last strip is cut to what is left of the width. Even
        // strips come from the top, odd ones from the bottom.
        for (int x0 = 0, s = 0; x0 < w; x0 += bw, ++s) {
            const int sw = std::min(bw, w - x0);
            const int off = Round(q * h);
            Blit(out, b, QRect(x0, (s % 2) ? off : -off, sw, h), QRect(x0, 0, sw, h));
        }
        return;
    case 902:
        Copy(out, a);
        for (int y0 = 0, s = 0; y0 < h; y0 += bh, ++s) {
            const int sh = std::min(bh, h - y0);
            const int off = Round(q * w);
            Blit(out, b, QRect((s % 2) ? off : -off, y0, w, sh), QRect(0, y0, w, sh));
        }
        return;
    case 1001: case 1002: case 1003: case 1004: case 1005: case 1006: case 1007: case 1008: {
        // B slides in from a side or a corner.
        static constexpr int kDir[8][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
        // A sign of -1 starts B beyond the left or top edge and 1 beyond the right or bottom;
        // corner directions use both.
        const int* d = kDir[effect - 1001];
        Copy(out, a);
        Place(out, b, d[0] * Round(q * w), d[1] * Round(q * h));
        return;
    }
    case 1107: // the quarters of B slide in from the corners
    case 1108: { // the quarters of A slide out to the corners
        const bool in = effect == 1107;
        const QImage& moving = in ? b : a;
        Copy(out, in ? a : b);
        const double f = in ? q : p;
        const QRect quarters[4] = {QRect(0, 0, hw, hh), QRect(hw, 0, w - hw, hh), QRect(0, hh, hw, h - hh),
                                   QRect(hw, hh, w - hw, h - hh)};
        for (int i = 0; i < 4; ++i) {
            const QRect& r = quarters[i];
            // i counts left to right, then top to bottom, so its remainder picks the column and
            // its half the row. That decides which way the quarter moves.
            const int dx = (i % 2) ? Round(f * (w - hw)) : -Round(f * hw);
            const int dy = (i / 2) ? Round(f * (h - hh)) : -Round(f * hh);
            Blit(out, moving, r.translated(dx, dy), r);
        }
        return;
    }
    case 1201: // B's halves push A's halves into the middle
    case 1203: {
        const bool vertical = effect == 1201;
        const int half = vertical ? hw : hh;
        const int size = vertical ? w : h;
        const int far = size - half;
        // Builds a rectangle along the axis of movement, so the same four draws serve left and
        // right halves as well as top and bottom ones.
        auto rect = [&](int pos, int start, int len) {
            return vertical ? QRect(pos, 0, len, h) : QRect(0, pos, w, len);
        };
        // Each draw is clipped to its own half; without that, A's halves would run across the
        // middle into each other.
        Blit(out, b, rect(-Round(q * half), 0, half), rect(0, 0, half), rect(0, 0, half));
        Blit(out, a, rect(Round(p * half), 0, half), rect(0, 0, half), rect(0, 0, half));
        Blit(out, b, rect(half + Round(q * far), 0, far), rect(half, 0, far), rect(half, 0, far));
        Blit(out, a, rect(half - Round(p * far), 0, far), rect(half, 0, far), rect(half, 0, far));
        return;
    }
    case 1202: // A's halves push out, B's halves follow from the middle
    case 1204: {
        const bool vertical = effect == 1202;
        const int half = vertical ? hw : hh;
        const int size = vertical ? w : h;
        const int far = size - half;
        auto rect = [&](int pos, int start, int len) {
            return vertical ? QRect(pos, 0, len, h) : QRect(0, pos, w, len);
        };
        // One rounded offset moves A out and B after it, so the two always touch with neither gap
        // nor overlap.
        const int s1 = Round(p * half);
        const int s2 = Round(p * far);
        Blit(out, a, rect(-s1, 0, half), rect(0, 0, half), rect(0, 0, half));
        Blit(out, b, rect(half - s1, 0, half), rect(0, 0, half), rect(0, 0, half));
        Blit(out, a, rect(half + s2, 0, far), rect(half, 0, far), rect(half, 0, far));
        Blit(out, b, rect(half + s2 - far, 0, far), rect(half, 0, far), rect(half, 0, far));
        return;
    }
    case 1301: // strips of B push strips of A out at alternate ends
        for (int x0 = 0, s = 0; x0 < w; x0 += bw, ++s) {
            const int sw = std::min(bw, w - x0);
            const QRect strip(x0, 0, sw, h);
            const int off = Round(p * h);
            const int dir = (s % 2) ? -1 : 1;
            // The strip serves as source and as clip, so pictures leaving it don't spill over. B
            // uses the same offset one frame height behind A, which joins the two.
            Blit(out, a, strip.translated(0, dir * off), strip, strip);
            Blit(out, b, strip.translated(0, dir * (off - h)), strip, strip);
        }
        return;
    case 1302:
        for (int y0 = 0, s = 0; y0 < h; y0 += bh, ++s) {
            const int sh = std::min(bh, h - y0);
            const QRect strip(0, y0, w, sh);
            const int off = Round(p * w);
            const int dir = (s % 2) ? -1 : 1;
            Blit(out, a, strip.translated(dir * off, 0), strip, strip);
            Blit(out, b, strip.translated(dir * (off - w), 0), strip, strip);
        }
        return;
    case 1401: case 1402: case 1403: case 1404: { // B pushes A out of the frame
        static constexpr int kDir[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        const int* d = kDir[effect - 1401];
        const int sx = Round(p * w) * d[0];
        const int sy = Round(p * h) * d[1];
        // B stands exactly one frame behind A: at p = 0.25 and w = 800 for 1401, A is at 200 and B
        // at -600. Together they cover the frame, so no background copy is needed.
        Place(out, a, sx, sy);
        Place(out, b, sx - d[0] * w, sy - d[1] * h);
        return;
    }
    case 1501: // B's halves stretch in from the sides, A is squeezed
    case 1503: {
        const bool vertical = effect == 1501;
        const int half = vertical ? hw : hh;
        const int size = vertical ? w : h;
        auto rect = [&](int pos, int len) { return vertical ? QRect(pos, 0, len, h) : QRect(0, pos, w, len); };
        // B's parts get l and r pixels and A whatever remains, so the three fill the frame: size
        // 100 at p = 0.4 gives 20, 60 and 20.
        const int l = Round(p * half);
        const int r = Round(p * (size - half));
        Blit(out, b, rect(0, l), rect(0, half));
        Blit(out, a, rect(l, size - l - r), rect(0, size));
        Blit(out, b, rect(size - r, r), rect(half, size - half));
        return;
    }
    case 1502: // B stretches out from the middle, A's halves are squeezed
    case 1504: {
        const bool vertical = effect == 1502;
        const int half = vertical ? hw : hh;
        const int size = vertical ? w : h;
        auto rect = [&](int pos, int len) { return vertical ? QRect(pos, 0, len, h) : QRect(0, pos, w, len); };
        // The edges of B's growing part: size 100 at p = 0.4 gives 30 and 70. A's halves are
        // squeezed into what lies outside.
        const int c0 = half - Round(p * half);
        const int c1 = half + Round(p * (size - half));
        Blit(out, a, rect(0, c0), rect(0, half));
        Blit(out, b, rect(c0, c1 - c0), rect(0, size));
        Blit(out, a, rect(c1, size - c1), rect(half, size - half));
        return;
    }
    case 1601: // in each strip B stretches in from alternate ends
        for (int x0 = 0, s = 0; x0 < w; x0 += bw, ++s) {
            const int sw = std::min(bw, w - x0);
            // B gets e rows and A the other h - e, which fill the strip exactly. When rounding
            // makes either of them 0, Blit skips that part.
            const int e = Round(p * h);
            if (s % 2) {
                Blit(out, a, QRect(x0, 0, sw, h - e), QRect(x0, 0, sw, h));
                Blit(out, b, QRect(x0, h - e, sw, e), QRect(x0, 0, sw, h));
            } else {
                Blit(out, b, QRect(x0, 0, sw, e), QRect(x0, 0, sw, h));
                Blit(out, a, QRect(x0, e, sw, h - e), QRect(x0, 0, sw, h));
            }
        }
        return;
    case 1602:
        for (int y0 = 0, s = 0; y0 < h; y0 += bh, ++s) {
            const int sh = std::min(bh, h - y0);
            const int e = Round(p * w);
            if (s % 2) {
                Blit(out, a, QRect(0, y0, w - e, sh), QRect(0, y0, w, sh));
                Blit(out, b, QRect(w - e, y0, e, sh), QRect(0, y0, w, sh));
            } else {
                Blit(out, b, QRect(0, y0, e, sh), QRect(0, y0, w, sh));
                Blit(out, a, QRect(e, y0, w - e, sh), QRect(0, y0, w, sh));
            }
        }
        return;
    case 1701: case 1702: case 1703: case 1704: { // B stretches in from a side, A is squeezed
        const int ew = Round(p * w);
        const int eh = Round(p * h);
        switch (effect) {
        case 1701:
            Blit(out, b, QRect(0, 0, ew, h), b.rect());
            Blit(out, a, QRect(ew, 0, w - ew, h), a.rect());
            break;
        case 1702:
            Blit(out, a, QRect(0, 0, w - ew, h), a.rect());
            Blit(out, b, QRect(w - ew, 0, ew, h), b.rect());
            break;
        case 1703:
            Blit(out, b, QRect(0, 0, w, eh), b.rect());
            Blit(out, a, QRect(0, eh, w, h - eh), a.rect());
            break;
        default:
            Blit(out, a, QRect(0, 0, w, h - eh), a.rect());
            Blit(out, b, QRect(0, h - eh, w, eh), b.rect());
            break;
        }
        return;
    }
    case 1705: case 1706: case 1707: case 1708: { // B grows out of a corner
        const int ew = Round(p * w);
        const int eh = Round(p * h);
        const bool right = effect == 1707 || effect == 1708;
        const bool bottom = effect == 1706 || effect == 1707;
        Copy(out, a);
        // The whole of B is scaled into the small rectangle, anchored at top left for 1705, bottom
        // left for 1706, bottom right for 1707 and top right for 1708.
        Blit(out, b, QRect(right ? w - ew : 0, bottom ? h - eh : 0, ew, eh), b.rect());
        return;
    }
    case 1801: { // B grows from the middle
        const int ew = Round(p * w);
        const int eh = Round(p * h);
        Copy(out, a);
        Blit(out, b, QRect((w - ew) / 2, (h - eh) / 2, ew, eh), b.rect());
        return;
    }
    case 1802: { // A shrinks into the middle
        const int ew = Round(q * w);
        const int eh = Round(q * h);
        Copy(out, b);
        Blit(out, a, QRect((w - ew) / 2, (h - eh) / 2, ew, eh), a.rect());
        return;
    }
    case 4101: // a fade through a wave across the rows
    case 4102: { // ... or down the columns
        const bool rows = effect == 4101;
        const quint32 al = Alpha(p);
        // The sine makes the wave swell and die away, so the run starts and ends undistorted. A
        // frame 1000 wide is shifted by up to 80 pixels at the middle of the run.
        const double amplitude = (rows ? w : h) * 0.08 * std::sin(kPi * p);
        const int lines = rows ? h : w;
        std::vector<int> shift(static_cast<std::size_t>(lines));
        // Three waves fit across the lines, and the term with p moves them on by three full waves
        // during the run.
        for (int i = 0; i < lines; ++i)
            shift[std::size_t(i)] = Round(amplitude * std::sin(2 * kPi * 3.0 * (i + 0.5) / lines + 6 * kPi * p));
        for (int y = 0; y < h; ++y) {
            QRgb* lo = Line(out, y);
            for (int x = 0; x < w; ++x) {
                int sx = x, sy = y;
                // Clamping repeats the edge pixel where the wave would reach outside. Both
                // pictures are read at the same shifted place, so they ripple together while they
                // fade.
                if (rows)
                    sx = std::clamp(x + shift[std::size_t(y)], 0, w - 1);
                else
                    sy = std::clamp(y + shift[std::size_t(x)], 0, h - 1);
                lo[x] = Lerp(Line(a, sy)[sx], Line(b, sy)[sx], al);
            }
        }
        return;
    }
    case 2405: case 2406: case 2407: case 2408: { // A is turned over from a corner
        const bool right = effect == 2407 || effect == 2408;
        const bool bottom = effect == 2406 || effect == 2407;
        // The fold is a straight line at right angles to the direction (ux, uy), which points
        // along the diagonal from the lifted corner. X and Y are measured from that corner, so one
        // calculation serves all four.
        const double len = std::hypot(double(w), double(h));
        const double ux = w / len;
        const double uy = h / len;
        // The added 2 pixels carry the fold just past the far corner by the end of the run.
        const double fold = p * (len + 2.0);
        const double shadow = 16.0 * q;
        for (int y = 0; y < h; ++y) {
            QRgb* lo = Line(out, y);
            const double Y = bottom ? h - y - 0.5 : y + 0.5;
            for (int x = 0; x < w; ++x) {
                const double X = right ? w - x - 0.5 : x + 0.5;
                const double t = X * ux + Y * uy;
                if (t <= fold) { // the page has lifted off here: B, shaded near the fold
                    QRgb c = Line(b, y)[x];
                    // The weight runs from 150 at the fold, about 59 % of B's brightness, to 256
                    // at the shadow's outer edge. The shadow narrows from 16 pixels to nothing as
                    // the run ends.
                    if (shadow > 0 && t > fold - shadow)
                        c = Lerp(0xFF000000U, c, quint32(150 + 106 * (fold - t) / shadow));
                    lo[x] = c;
                    continue;
                }
                // Mirrors the point across the fold to find which part of A lies turned over it:
                // at distance 120 with the fold at 100, the back shows what was at 80.
                const double back = 2 * (t - fold);
                const double bx = X - back * ux;
                const double by = Y - back * uy;
                if (bx >= 0 && by >= 0 && bx < w && by < h) { // the back of the turned page
                    // Turns the mirrored coordinate back into a column. When bx is 0 the result
                    // would be w, one past the last column, hence the min.
                    const int px = right ? std::min(w - 1, int(w - bx)) : int(bx);
                    const int py = bottom ? std::min(h - 1, int(h - by)) : int(by);
                    // About two thirds paper colour, so the picture shows faintly on the back of
                    // the page.
                    lo[x] = Lerp(Line(a, py)[px], 0xFFF4F0E8U, 170);
                } else {
                    lo[x] = Line(a, y)[x];
                }
            }
        }
        return;
    }
    // Reached only if IsEffect accepts a code that has no case here; A then stays until the end of
    // the run.
    default:
        Copy(out, a);
        return;
    }
}

} // namespace cv
