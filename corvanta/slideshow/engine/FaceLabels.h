#pragma once

#include <QString>
#include <QtGlobal>

#include <vector>

// The face labels of one picture as the drawing reads them: the caption
// font and colours and one box per person, the box as fractions of the
// picture's width and height. The record text they come from belongs to the
// picture editor; a FaceLabelReader turns it into this.
struct FaceLabel {
    QString text;
    double boxLeft = 0;
    double boxTop = 0;
    double boxWidth = 0;
    double boxHeight = 0;
};

struct FaceLabelSet {
    QString font = QStringLiteral("Arial");
    qint32 backgroundColor = 12648447; // RGB(255, 255, 192)
    qint32 fontColor = 0;
    std::vector<FaceLabel> labels;
};

class FaceLabelReader {
public:
    virtual ~FaceLabelReader() = default;
    // The labels of a "Face Labels" record text; an empty set for an empty
    // or unreadable text.
    virtual FaceLabelSet Read(const QString& recordText) const = 0;
};

// Reads the record text with the picture editor's face-label codec, so both
// read one record by the same rules.
class RecordFaceLabelReader final : public FaceLabelReader {
public:
    FaceLabelSet Read(const QString& recordText) const override;
};
