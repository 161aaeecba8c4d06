#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The update and news file: lines "name=value". The product key names the
// latest version, "item<i>" a heading (i = 0..99) and "subitem<i>-<j>" a
// link under it (j = 0..99) as "caption|address".
namespace sx {

struct UpdateLink {
    enum Picture { HeadingPicture = 0, LinkPicture = 1, ZipPicture = 2, ProgramPicture = 3 };
    QString caption;
    QString address; // at most 128 characters
    int picture = LinkPicture;
    // Only http and https addresses are offered to the browser; any other
    // address is shown as text.
    bool openable = false;
};

struct UpdateHeading {
    QString text;
    QList<UpdateLink> links;
};

class UpdateFile final {
public:
    UpdateFile() = default;
    explicit UpdateFile(QStringList lines) : m_lines(std::move(lines)) { }
    // UTF-8 when valid, else the Windows code page; CR LF or LF lines.
    static QStringList SplitLines(const QByteArray& bytes);

    const QStringList& Lines() const { return m_lines; }
    // The value of the first line whose name matches without regard to case.
    QString Value(const QString& name) const;
    // Empty without a version; else the new-version or latest-version text.
    QString VersionMessage(const QString& key, const QString& currentVersion, const QString& product) const;
    QList<UpdateHeading> Headings() const;

private:
    QStringList m_lines;
};

// The server's not-found answer: the first line holds "404".
bool IsNotFoundAnswer(const QStringList& lines);

} // namespace sx
