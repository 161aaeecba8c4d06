#pragma once

#include "ChronwellImport.h"

#include <memory>

namespace jet {
class JetTable;
class MdbTableSource;
}

// The topics of a Chronwell file (a Jet database), read-only: the rows of
// its table "Topics" with their "Title" and "Data".
namespace cv::importers::chronwell {

class ChronwellFile final : public TopicSource {
public:
    // Raises jet::JetError when the file is not a Jet database, is damaged
    // or has no "Topics" table (an Access database of another program).
    explicit ChronwellFile(const QString& path);
    ~ChronwellFile() override;

    void Rewind() override;
    std::optional<Topic> Next() override;

private:
    std::unique_ptr<jet::MdbTableSource> m_source;
    std::unique_ptr<jet::JetTable> m_topics;
    bool m_started = false;
};

// The text shown for a file that is not a Chronwell file.
QString NotChronwellText();

} // namespace cv::importers::chronwell
