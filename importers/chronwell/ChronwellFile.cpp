/*
 * Serves the rows of a Jet database's Topics table as a stream of topics; the constructor opens
 * the table or throws, and Next() gives one row a call.
 */
#include "ChronwellFile.h"

#include "JetError.h"
#include "JetTable.h"
#include "MdbTableSource.h"

namespace cv::importers::chronwell {

ChronwellFile::ChronwellFile(const QString& path) : m_source(std::make_unique<jet::MdbTableSource>(path))
{
    // Any Access database opens; one without topics is another program's.
    m_source->RequireTables({QStringLiteral("Topics")}, path, QStringLiteral("Chronwell"));
    m_topics = m_source->OpenTable(QStringLiteral("Topics"));
}

ChronwellFile::~ChronwellFile() = default;

void ChronwellFile::Rewind()
{
    // The move to the first row waits for the following Next().
    m_started = false;
}

std::optional<Topic> ChronwellFile::Next()
{
    if (!m_started) {
        m_topics->MoveFirst();
        m_started = true;
    } else {
        m_topics->MoveNext();
    }
    if (m_topics->AtEnd())
        return std::nullopt;
    Topic t;
    if (const std::optional<QByteArray> title = m_topics->Bytes(QStringLiteral("Title"), 1 << 20))
        t.title = QString::fromUtf8(*title);
    // A row without Title or Data is still returned; the import pass skips it.
    t.data = m_topics->Bytes(QStringLiteral("Data"), kTopicCap);
    return t;
}

QString NotChronwellText()
{
    return QStringLiteral("This doesn't appear to be a valid Chronwell file.");
}

} // namespace cv::importers::chronwell
