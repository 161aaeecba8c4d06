/*
 * Reads the sample project from the program folder and follows its references from file to file:
 * project.knvl, then the folder list, then each folder's Items.knvl, then the files named there.
 * Objects does the reading at both list levels, and nothing is written.
 */
#include "TestEnvironment.h"
#include "mdlFileFormat.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QSet>

#include <gtest/gtest.h>

namespace {

// CV_BIN_DIR has to be defined by the build as a string literal, since it is joined to the rest of
// the path at compile time.
const QString kSample = QStringLiteral(CV_BIN_DIR "/Sample Project/");

// Returns the objects of exactly this name, in file order. That order is what the check on parents
// relies on.
QList<ParsedRecord> Objects(const QString& path, const QString& name)
{
    QList<ParsedRecord> records;
    const ParsedRecord file = mdlFileFormat::ParseRecord(mdlFileFormat::LoadFile(path));
    for (qsizetype i = 0; i < file.ObjectCount; ++i)
        if (file.ObjectNames[i] == name)
            records << mdlFileFormat::ParseRecord(file.ObjectBodies[i]);
    return records;
}

// The shipped sample project is a project as the programs write it: a
// record, a folder list whose parents come first, and in every folder an item
// list that names files that are there.
TEST(SampleProject, IsAWellFormedProject)
{
    const ParsedRecord project = mdlFileFormat::ParseRecord(mdlFileFormat::LoadFile(kSample + "project.knvl"));
    EXPECT_EQ(mdlFileFormat::GetField(project, "title", ""), "Sample Project");
    EXPECT_FALSE(mdlFileFormat::GetField(project, "Corvanta version", "").isEmpty());

    const QList<ParsedRecord> folders = Objects(kSample + "Files/Folders.knvl", "Folder");
    ASSERT_GE(folders.size(), 2);
    QSet<QString> seen;
    int pictures = 0;
    for (const ParsedRecord& folder : folders) {
        const QString key = mdlFileFormat::GetField(folder, "name", "");
        const QString parent = mdlFileFormat::GetField(folder, "parent", "");
        // "FILES" and 8 more characters make 13.
        EXPECT_TRUE(key.startsWith("FILES") && key.size() == 13) << key.toStdString();
        // The folder's own key is added only afterwards, so a folder that names itself as its
        // parent fails too.
        EXPECT_TRUE(parent == "(root)" || seen.contains(parent)) << parent.toStdString();
        seen.insert(key);
        const QString dir = kSample + "Files/" + key + "/";
        ASSERT_TRUE(QFileInfo(dir + "Items.knvl").isFile()) << key.toStdString();
        for (const QString& kind : {QStringLiteral("Picture"), QStringLiteral("File")}) {
            for (const ParsedRecord& item : Objects(dir + "Items.knvl", kind)) {
                const QString file = mdlFileFormat::GetField(item, "filename", "");
                // An empty filename fails as well, because the path is then the folder itself.
                ASSERT_TRUE(QFileInfo(dir + file).isFile()) << file.toStdString();
                EXPECT_FALSE(mdlFileFormat::GetField(item, "title", "").isEmpty());
                if (kind == "Picture") {
                    // A picture must also decode, since QImage is null for data it cannot read.
                    // Other files need only exist.
                    EXPECT_FALSE(QImage(dir + file).isNull()) << file.toStdString();
                    ++pictures;
                }
            }
        }
    }
    EXPECT_GE(pictures, 5);
}

} // namespace
