/*
 * Builds the slideshow window alone and checks its title.
 */
#include "frmSlideShow.h"

#include <gtest/gtest.h>

TEST(SlideshowWindows, Build)
{
    frmSlideShow w;
    EXPECT_EQ(w.windowTitle(), "Slideshow Creator");
}
