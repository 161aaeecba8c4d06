/*
 * Keeps face boxes in slots numbered from 1, with slot 0 unused, and converts them from and to
 * label records. The list holds the boxes, while a separate set records which slots are taken.
 * Loading resets both before adding the labels in order.
 */
#include "FaceBoxTable.h"

#include <algorithm>

void FaceBoxTable::Reset(qsizetype count)
{
    m_entries = QList<FaceBox>(std::max<qsizetype>(count, 0) + 1);
    m_loaded.clear();
}

int FaceBoxTable::HighestLoaded() const
{
    int highest = 0;
    for (int i : m_loaded)
        highest = std::max(highest, i);
    return highest;
}

// Appends after the highest taken slot, so gaps stay: with 1, 2 and 3 taken, deleting 2 makes the
// next index 4, but deleting 3 gives 3 again.
int FaceBoxTable::Add(const QString& text, double left, double top, double width, double height)
{
    const int index = HighestLoaded() + 1;
    if (index > UpperBound())
        m_entries.resize(index + 1);
    m_entries[index] = FaceBox {left, top, width, height, text};
    m_loaded.insert(index);
    return index;
}

void FaceBoxTable::Delete(int index)
{
    if (index < 1 || index > UpperBound())
        return;
    // Labels skips boxes with empty text, so clearing it hides the slot without moving the others.
    m_entries[index].text.clear();
    m_loaded.remove(index);
}

QList<cv::facelabels::FaceLabel> FaceBoxTable::Labels() const
{
    QList<cv::facelabels::FaceLabel> out;
    for (int i = 1; i <= UpperBound(); ++i) {
        const FaceBox& b = m_entries[i];
        if (!b.text.isEmpty())
            out.append({b.text, b.left, b.top, b.width, b.height});
    }
    return out;
}

void FaceBoxTable::Load(const cv::facelabels::FaceLabelRecord& record)
{
    Reset(record.objectCount);
    for (const cv::facelabels::FaceLabel& l : record.labels)
        Add(l.text, l.left, l.top, l.width, l.height);
}

double ClampBoxPosition(double wanted, double boxSize, double viewSize)
{
    if (wanted < 0)
        return 0;
    // For a box of 50 in a view of 100 the bound is 47, so 60 becomes 47 and 20 stays.
    const float bound = float(viewSize - boxSize - 3);
    return float(wanted) > bound ? double(bound) : wanted;
}
