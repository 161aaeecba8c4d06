// A second program for the lock tests: takes a project lock the way every
// program of the system does, says "locked" (or "busy", "failed") on its
// standard output, and holds the lock until its standard input closes.
#include "ProjectLock.h"

#include <QString>

#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    cv::ProjectLock lock;
    const auto result = lock.Take(QString::fromLocal8Bit(argv[1]));
    const char* word = result == cv::ProjectLock::TakeResult::Taken ? "locked\n"
        : result == cv::ProjectLock::TakeResult::HeldElsewhere      ? "busy\n"
                                                                    : "failed\n";
    std::fputs(word, stdout);
    std::fflush(stdout);
    char c;
    while (::read(0, &c, 1) > 0) { }
    return 0;
}
