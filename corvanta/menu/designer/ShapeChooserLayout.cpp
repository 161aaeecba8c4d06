/*
 * Turns a table of shape codes and row heights into the fixed list of picture positions for a
 * two-column chooser, and looks codes up in it. The list is built on the first request and then
 * shared by reference, so an element number stays the same for the whole run.
 */
#include "ShapeChooserLayout.h"

namespace cv::menu {

namespace {

struct Row {
    int y;
    QList<int> left; // at x = 24, 72, 120, 168, 216
    QList<int> right; // at x = 304, 352, 400, 448
};

QList<ShapePicture> Build()
{
    // Pictures step by 48 pixels, so the third on the left is at x = 24 + 48 * 2 = 120. The 59
    // codes here plus the hidden twin make up kShapePictures; adding or moving a code renumbers
    // the elements after it.
    const Row rows[] = {
        {24, {2000, 2001, 10002, 10001, 10000}, {5006, 5004, 5005, 5007}},
        {72, {}, {5008, 5009, 5010, 5011}},
        {96, {8000}, {}},
        {144, {8011, 8012, 8010, 8009}, {9000, 9001, 9002, 9003}},
        {192, {8005, 8007, 8006, 8008}, {9005, 9004}},
        {240, {8001, 8003, 8004, 8002}, {}},
        {264, {}, {11001, 11000, 11002, 11003}},
        {304, {3000, 3001, 3002, 3003}, {}},
        {312, {}, {11009, 11007, 11006, 11011}},
        {360, {4000, 4001, 4002, 4003}, {11013, 11010, 11004, 11005}},
        {408, {}, {11008, 11012, 11014}},
        {424, {6000, 6002, 6003, 6001}, {}},
    };
    QList<ShapePicture> visible;
    for (const Row& r : rows) {
        for (int i = 0; i < r.left.size(); ++i)
            visible.append({r.left[i], QPoint(24 + 48 * i, r.y), true});
        for (int i = 0; i < r.right.size(); ++i)
            visible.append({r.right[i], QPoint(304 + 48 * i, r.y), true});
    }
    // Element 0 is the visible 8001; the rest follow in reading order, with
    // the hidden twin of 8001 at element 46.
    QList<ShapePicture> all;
    for (const ShapePicture& p : visible)
        if (p.code == 8001)
            all.append(p);
    for (const ShapePicture& p : visible) {
        if (p.code == 8001)
            continue;
        // True just once, when 8001 and 45 others are in: the twin lands between 4001 (element 45)
        // and 4002 (element 47).
        if (all.size() == kHiddenShapeElement)
            all.append({8001, QPoint(-232, 240), false}); // left -3480 twips
        all.append(p);
    }
    return all;
}

} // namespace

const QList<ShapePicture>& ShapeChooserPictures()
{
    static const QList<ShapePicture> pictures = Build();
    return pictures;
}

const QList<QLine>& ShapeChooserLines()
{
    // Each line runs through a gap between rows of its own column, so its y must follow when the
    // row table changes.
    static const QList<QLine> lines = {
        QLine(24, 80, 248, 80),
        QLine(24, 288, 248, 288),
        QLine(24, 408, 248, 408),
        QLine(304, 128, 488, 128),
        QLine(304, 248, 488, 248),
    };
    return lines;
}

int ShapeElementForCode(int code)
{
    const QList<ShapePicture>& p = ShapeChooserPictures();
    for (int i = 0; i < p.size(); ++i)
        if (p[i].code == code)
            return i;
    return -1;
}

} // namespace cv::menu
