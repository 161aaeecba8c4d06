/*
 * Copies a parsed face label record into the plain set that the drawing uses.
 */
#include "FaceLabels.h"

#include "FaceLabelRecord.h"

FaceLabelSet RecordFaceLabelReader::Read(const QString& recordText) const
{
    const cv::facelabels::FaceLabelRecord record = cv::facelabels::ParseFaceLabels(recordText);
    FaceLabelSet set;
    set.font = record.style.font;
    set.backgroundColor = record.style.backColor;
    set.fontColor = record.style.fontColor;
    set.labels.reserve(size_t(record.labels.size()));
    // Filled by position, so the order must stay that of FaceLabel's fields: text, left, top,
    // width, height.
    for (const cv::facelabels::FaceLabel& l : record.labels)
        set.labels.push_back(FaceLabel{l.text, l.left, l.top, l.width, l.height});
    return set;
}
