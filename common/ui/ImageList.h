#pragma once

#include <QHash>
#include <QPixmap>
#include <QString>

// A list of pictures asked for by key, as the windows' tool-bar image lists.
namespace cv {

class ImageList final {
public:
    // Adds every PNG picture of a folder (a resource folder such as
    // ":/pictures/toolbar/frmOrganizer/imgListToolbar"), keyed by its file
    // name without ".png". Returns how many were added.
    int LoadFolder(const QString& folder);

    void Add(const QString& key, const QPixmap& picture);
    bool Contains(const QString& key) const { return m_pictures.contains(key); }
    int Count() const { return int(m_pictures.size()); }

    // The picture for key; raises cv::RaisedError 35601 when there is none.
    const QPixmap& ItemPicture(const QString& key) const;

private:
    QHash<QString, QPixmap> m_pictures;
};

} // namespace cv
