#pragma once

#include <QImage>
#include <QListWidget>
#include <QString>

// The list of picture thumbnails that the image library, the copy-page dialog
// and the jump-start wizard show: each item a picture with a caption under it,
// a caller's tag and a selected flag. AddFromFile decodes the picture at once,
// so a file overwritten right after the call is already in the list.
namespace cv {

class ThumbnailList;

class ThumbnailItem final {
public:
    ThumbnailItem() = default;
    QString Text() const;
    void SetText(const QString& text);
    QString Tag() const;
    void SetTag(const QString& tag);
    bool Selected() const;
    bool IsNull() const { return m_item == nullptr; }

private:
    friend class ThumbnailList;
    explicit ThumbnailItem(QListWidgetItem* item) : m_item(item) { }
    QListWidgetItem* m_item = nullptr;
};

class ThumbnailList final : public QListWidget {
    Q_OBJECT
public:
    explicit ThumbnailList(QWidget* parent = nullptr);

    void Clear();
    // 0 when the picture was read and appended as the last item; otherwise
    // non-zero and nothing is appended. bits, flags and pages are kept for
    // the callers (pictures are always held at 32 bits).
    int AddFromFile(const QString& file, int bits = 32, int flags = 0, int pages = 1);
    // The same for a picture already read; non-zero for a null picture.
    int AddPicture(const QImage& picture);
    int Count() const { return count(); }
    int SelectedCount() const;
    // The item at index (0-based); a null item out of range.
    ThumbnailItem Item(int index) const;
    // The n-th selected item in index order; a null item when there is none.
    ThumbnailItem SelectedItemAt(int n) const;
    // Selects the one item at index (-1 clears the selection).
    void SelectItem(int index);

    // The cell's picture area; pictures are drawn at their own size inside it,
    // scaled down only when larger.
    static constexpr int kCellWidth = 110;
    static constexpr int kCellHeight = 96;

Q_SIGNALS:
    void ItemClick(int index);
    void ItemDblClick();
    void SelectionChange(int count);
};

} // namespace cv
