/*
 * Drives the choice of a page size: it supplies the preset rows, finds the row that fits an
 * existing page, turns a typed side into a plain number and applies the limits to the result. The
 * functions share no state, and the only side effects are the prompts raised while a size is
 * checked.
 */
#include "PageSizeChoices.h"

#include "Prompt.h"
#include "mdlKNVL.h"

namespace cv::menu {

QList<PageSizeOption> PageSizeOptions(bool pal)
{
    QList<PageSizeOption> o;
    o.append({0, QStringLiteral("500 x 400   Good for a Presentation Menu"), QSize(500, 400)});
    QString vcd = QStringLiteral("352 x 240   Best for a frame in a VCD Slideshow Movie");
    QString svcd = QStringLiteral("480 x 480   Best for a frame in a Super VCD Slideshow Movie");
    QString dvd = QStringLiteral("720 x 480   Best for a frame in a DVD Slideshow Movie");
    if (pal) {
        vcd.replace(QStringLiteral("240"), QStringLiteral("288"));
        // The whole text is replaced because replace() changes every match: swapping 480 alone
        // would give 576 x 576 instead of 480 x 576.
        svcd.replace(QStringLiteral("480 x 480"), QStringLiteral("480 x 576"));
        dvd.replace(QStringLiteral("480"), QStringLiteral("576"));
    }
    o.append({1, vcd, pal ? QSize(352, 288) : QSize(352, 240)});
    o.append({2, svcd, pal ? QSize(480, 576) : QSize(480, 480)});
    // The index skips 3, which belongs to "Other" in the last row, so an index is not a row
    // position.
    o.append({4, dvd, pal ? QSize(720, 576) : QSize(720, 480)});
    o.append({kSizeOther, QStringLiteral("Other"), QSize()});
    return o;
}

int OptionForPageSize(int width, int height)
{
    if (width == 500 && height == 400)
        return 0;
    if (width == 352 && height == 240)
        return 1;
    if (width == 480 && height == 480)
        return 2;
    return kSizeOther;
}

QString SideText(const QString& typed)
{
    return QString::number(mdlKNVL::IntFromDigits(typed));
}

bool AcceptPageSize(int w, int h)
{
    // The limits are exclusive: 2000 is still only asked about, and 1000 passes unasked. A 1500 x
    // 10 page draws two questions, one for its width and one for its height, and needs a Yes to
    // both.
    if (w > 2000 || h > 2000) {
        cv::ShowMessage(QStringLiteral("This will product and image that's too large."), cv::PromptIcon::Exclamation);
        return false;
    }
    if (w > 1000 || h > 1000) {
        if (cv::Ask(QStringLiteral("This will produce a very large image.  Are you sure?"), cv::PromptButtons::YesNo,
                cv::PromptIcon::Question)
            != cv::PromptAnswer::Yes)
            return false;
    }
    // A page needs at least one pixel each way; there is nothing to ask.
    if (w < 1 || h < 1) {
        cv::ShowMessage(QStringLiteral("The width and the height must each be at least 1 pixel."), cv::PromptIcon::Exclamation);
        return false;
    }
    if (w < 15 || h < 15) {
        if (cv::Ask(QStringLiteral("This will produce a very small image.  Are you sure?"), cv::PromptButtons::YesNo,
                cv::PromptIcon::Question)
            != cv::PromptAnswer::Yes)
            return false;
    }
    return true;
}

} // namespace cv::menu
