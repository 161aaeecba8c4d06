#pragma once

#include "MenuPage.h"

// New texts and shapes for the designer's Text and Shape tools, and the
// layout of a button's parts on its box: the plain forms the shell needs to
// add objects, each at the lowest free index, above everything painted so
// far.
namespace cv::menu {

class ObjectRenderers;

// The new text's index, -1 when every index is taken. It reads "(enter text
// below)" in Arial 16, or takes the look of the last selected text.
int AddPlainText(MenuPage& page, ObjectRenderers& renderers);
// A shape of the code, 100 x 100 pixels in the page's top-left area, with
// the look of the last selected shape when there is one; -1 when full.
int AddPlainShape(MenuPage& page, ObjectRenderers& renderers, int shapeCode);
// The shape and picture take the button's box; the text is centred on the
// button's text centre (the middle for a link, whose box is the text's).
void LayOutButtonParts(MenuPage& page, int index);

} // namespace cv::menu
