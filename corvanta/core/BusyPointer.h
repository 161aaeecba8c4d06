#pragma once

// The busy (hourglass) mouse pointer for as long as the object lives. Does
// nothing in a process without a windowing application (tests, tools).
namespace cv {

class BusyPointer final {
public:
    BusyPointer();
    ~BusyPointer();
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;

    // Gives the normal pointer back early (and takes the busy one again).
    void Restore();
    void Busy();

private:
    bool m_busy = false;
};

} // namespace cv
