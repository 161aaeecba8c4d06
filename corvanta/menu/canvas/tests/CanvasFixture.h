#pragma once

#include "FakeRenderHost.h"
#include "MenuPage.h"
#include "ObjectRenderers.h"

#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

// A page with a temporary working folder, the renderers over it and a
// recorder of every error report.
namespace cv::menu::testing {

struct Reported {
    QString procedure;
    int number = 0;
    bool silent = false;
};

class CanvasFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Loads the object's controls with its box at left 0, top 0, w x h pixels.
    void AddObject(FrontPageItemType kind, int index, int w, int h);
    // Writes a picture file into the working folder.
    void WritePicture(const QString& name, const QImage& image);
    QString GoldenPath(const QString& name) const;

    QTemporaryDir dir;
    MenuPage page;
    FakeRenderHost host;
    std::unique_ptr<ObjectRenderers> renderers;
    QList<Reported> reports;
};

// Starts a fresh project (number 1 in a temporary projects folder) whose
// files folder holds the sample project's folder list, which the sample
// menu's folder buttons name.
void UseFreshSampleProject();

// A colourful picture drawn by the test.
QImage Picture(int w, int h);
// A mask: white with a black disc in the middle (or the other way round).
QImage DiscMask(int w, int h, bool blackDisc);
// The colours and alpha of an image control's current bitmap as one ARGB
// picture (colours as stored, not unweighted).
QImage AsArgb(const cv::ImageControl& lead);
// Pictures side by side on a checkerboard, each drawn premultiplied, as the
// page draws composed bitmaps; a sheet for the reviewed goldens.
QImage Sheet(const QList<QImage>& composed, int columns, int cell);

} // namespace cv::menu::testing
