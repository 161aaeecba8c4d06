#pragma once

#include <QImage>
#include <QString>

#include <gtest/gtest.h>

namespace cv::testing {

// How far a rendered picture may stray from its reviewed PNG: every channel
// within kGoldenChannelTolerance, and at most kGoldenPixelShare of the pixels
// beyond it.
constexpr int kGoldenChannelTolerance = 3;
constexpr double kGoldenPixelShare = 0.002;

// Counts the pixels of two equal-size pictures whose red, green, blue or
// alpha differ by more than the tolerance; -1 when the sizes differ.
qsizetype CountDifferingPixels(const QImage& a, const QImage& b, int tolerance = kGoldenChannelTolerance);

// Compares a picture with the reviewed PNG at goldenPath. On a mismatch (or
// a missing PNG) the picture is written beside it as "<name>.actual.png" for
// review, and for a picture of the same size "<name>.diff.png" marks in red
// the pixels beyond the tolerance. With CV_UPDATE_GOLDEN=1 in the environment the PNG is (re)written
// instead and the comparison passes: the new picture then needs a person's
// review before it is committed.
::testing::AssertionResult MatchesGolden(const QImage& actual, const QString& goldenPath);

}  // namespace cv::testing
