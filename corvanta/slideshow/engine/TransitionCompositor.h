#pragma once

#include <QtGlobal>

#include <memory>

class QImage;

namespace cv {

// Composes one frame of a transition between two equal-size RGB32 pictures
// at a progress from 0 (picture A) to 1 (picture B), by effect code. The
// block sizes shape the chess and grid fades and the strips; random orders
// come from the seed, which a caller sets once for a run of a transition, so
// a frame repeats exactly and a revealed pixel stays revealed. An unknown
// code is a cut: picture A until progress 1. Masks are kept between frames,
// so one compositor serves one transition after another at any frame size.
class TransitionCompositor final {
public:
    TransitionCompositor();
    ~TransitionCompositor();
    TransitionCompositor(const TransitionCompositor&) = delete;
    TransitionCompositor& operator=(const TransitionCompositor&) = delete;

    void SetBlockWidth(int px);
    void SetBlockHeight(int px);
    int BlockWidth() const { return m_blockWidth; }
    int BlockHeight() const { return m_blockHeight; }

    void SetSeed(quint32 seed) { m_seed = seed; }
    quint32 Seed() const { return m_seed; }

    static bool IsEffect(int code);

    // Writes the frame into out, which must have the size of a and b (else
    // nothing is written).
    void Compose(const QImage& a, const QImage& b, QImage& out, double progress, int effect);

    // True only the first time it is asked: refused frames are reported once.
    bool ClaimSizeReport();

private:
    struct Masks;
    std::unique_ptr<Masks> m_masks;
    int m_blockWidth = 0;
    int m_blockHeight = 0;
    quint32 m_seed = 1;
    bool m_sizeReported = false;
};

} // namespace cv
