#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// Pull Chronwell without a window: a Chronwell file's topics hold their text
// zlib-compressed; each picture in it is an "<image" element naming its kind
// and carrying its bytes, zlib-compressed again, as hexadecimal text. The
// passes count the pictures (preview) or write each one into one new project
// folder with its item record (import). The file itself is only read.
namespace cv::importers::chronwell {

// Inflates zlib data as a stream; none when it is damaged, incomplete, or
// would grow past cap bytes.
std::optional<QByteArray> Inflate(const QByteArray& compressed, qint64 cap);

// The most a topic's text or one picture may inflate to.
constexpr qint64 kTopicCap = 64LL * 1024 * 1024;
constexpr qint64 kPictureCap = 512LL * 1024 * 1024;

// The text of one topic's Data, or "" when it does not inflate.
QString Decompress(const QByteArray& data);

struct PictureElement {
    QString kind; // "jpeg", "bitmap" or "metafile"
    QString extension; // "jpg", "bmp" or "wmf"
    QString hex;
};

// The picture elements of known kinds in a topic's text, in order. Each runs
// from "<image" to the next double quote followed by " />"; its kind and data
// are read inside it. An element without that closing marker ends the search.
QList<PictureElement> FindPictures(const QString& text);

// The bytes of hexadecimal text, two digits a byte, high digit first, in
// either case; none for an odd length or any other character.
std::optional<QByteArray> HexBytes(const QString& hex);

// Decodes, inflates and writes one picture file; false when any of that
// fails (nothing is left at path then).
bool WriteHexPicture(const QString& hex, const QString& path);

// One row of the "Topics" table.
struct Topic {
    std::optional<QString> title;
    std::optional<QByteArray> data;
};

// The topics of an open Chronwell file, in their stored order.
class TopicSource {
public:
    virtual ~TopicSource() = default;
    // Back to the first topic.
    virtual void Rewind() = 0;
    // The next topic; none after the last.
    virtual std::optional<Topic> Next() = 0;
};

class MemoryTopicSource final : public TopicSource {
public:
    QList<Topic> topics;
    void Rewind() override { m_next = 0; }
    std::optional<Topic> Next() override
    {
        if (m_next >= topics.size())
            return std::nullopt;
        return topics[m_next++];
    }

private:
    qsizetype m_next = 0;
};

// What the passes show while they run.
class ChronwellHost {
public:
    virtual ~ChronwellHost() = default;
    virtual void ShowPreviewMessage(const QString&) { }
    virtual void ShowPictures(const QString&) { }
    virtual void ShowFilesImported(const QString&) { }
    virtual void ShowProgressText(const QString&) { }
    virtual void ShowProgress(float) { }
    virtual void ProcessEvents() { }
};

class ChronwellImport {
public:
    explicit ChronwellImport(ChronwellHost& host);

    QString projectFolder; // without a trailing separator
    QString targetFolder; // FILES + 8 digits, made at the first picture
    bool passRunning = false;
    bool previewPass = true;
    bool stopRequested = false; // the window closes: the pass stops
    qint64 pictureCount = 0;
    qint64 estimatedBytes = 0;
    float progressTotal = 0;
    float progressDone = 0;
    QString progressSuffix;

    enum class Verdict { NoPictures, Good, NotValid };
    Verdict DoPreview(TopicSource& topics);
    static QString VerdictText(Verdict v);
    // False when the pass was stopped by an error.
    bool ProcessEverything(TopicSource& topics);
    bool LoopThroughTopics(TopicSource& topics);
    void IncrementProgress();

    // The file name of a picture of the topic: the topic's safe title
    // ("Picture" when none is left), cut at 150 characters, and " 1", " 2"
    // ... while the name is taken in the folder.
    static QString PictureName(const QString& title, const QString& extension, const QString& folderPath);

private:
    void ImportPicture(const QString& title, const PictureElement& picture);

    ChronwellHost& m_host;
};

} // namespace cv::importers::chronwell
