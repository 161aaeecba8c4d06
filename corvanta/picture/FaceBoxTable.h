#pragma once

#include "FaceLabelRecord.h"

#include <QList>
#include <QSet>
#include <QString>

// The boxes of the picture being edited, by box index (index 0 is never a
// box). A deleted box keeps its emptied entry; a new box takes the index one
// above the highest box still loaded, so deleting the highest lets the next
// new box take its index and overwrite its entry.
struct FaceBox {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
    QString text;
    bool operator==(const FaceBox&) const = default;
};

class FaceBoxTable final {
public:
    // Empties the table and sizes it to indices 1 .. count (0 alone for 0).
    void Reset(qsizetype count = 0);
    qsizetype UpperBound() const { return m_entries.size() - 1; }
    const FaceBox& Entry(int index) const { return m_entries.at(index); }
    FaceBox& Entry(int index) { return m_entries[index]; }
    bool Loaded(int index) const { return m_loaded.contains(index); }
    int HighestLoaded() const;

    // Loads a box at the next index, growing the table when it must, and
    // answers the index.
    int Add(const QString& text, double left, double top, double width, double height);
    // Unloads the box and empties its text; the entry stays.
    void Delete(int index);

    // The loaded boxes' labels in index order, for the record writer (which
    // leaves out blank texts).
    QList<cv::facelabels::FaceLabel> Labels() const;

    // Fills the table from a record: sized to every sub-object, then each box
    // added in order.
    void Load(const cv::facelabels::FaceLabelRecord& record);

private:
    QList<FaceBox> m_entries {FaceBox {}};
    QSet<int> m_loaded;
};

// Where a dragged box may go, in view pixels: not left of or above 0, and at
// least 3 pixels inside the right and bottom edges.
double ClampBoxPosition(double wanted, double boxSize, double viewSize);
