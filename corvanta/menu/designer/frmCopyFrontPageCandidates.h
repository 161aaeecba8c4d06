#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>

class QIODevice;

// What the copy dialog lists and what its OK gives: another project's pages
// (mode 1), the templates of the library (modes 2 and 3), the thumbnail
// that leads every template file, and the cleaning of a new template's name.
namespace cv::menu {

enum CopyPageModeCode : int {
    CopyModeAnotherProject = 1,
    CopyModeTemplateLibrary = 2,
    CopyModeSaveTemplate = 3,
};

// The texts of a mode: window title, instruction, OK caption, the empty-list
// text; the title box shows only in mode 3.
struct CopyPageModeTexts {
    QString windowTitle;
    QString instruction;
    QString okCaption;
    QString nothingText;
    bool titleBox = false;
};
CopyPageModeTexts TextsForCopyMode(int mode);

// One entry of the list.
struct CopyPageCandidate {
    QString text; // the caption under the picture
    QString tag; // mode 1: the page folder (ending with "/"); else the .fim path
    QString thumbnailPath; // the file the picture was read from
    QImage picture;
};

// The first 50 bytes every template file starts with: the thumbnail entry.
inline constexpr char kTemplateThumbHeader[] = "~@~0000000063~!~FrontPageThumb.jpg~!~0000000064~!~";

// Reading the thumbnail of one template file.
struct TemplateThumbRead {
    enum class Outcome {
        Skipped, // too short or not in the thumbnail layout: left out without a word
        Read, // jpeg holds the thumbnail's bytes
        Failed, // damaged: reported under "LoadSingleTemplate"
    };
    Outcome outcome = Outcome::Skipped;
    QByteArray jpeg;
    QString error;
};
// size: the file's length in bytes. A file of 100 bytes or fewer is not read.
TemplateThumbRead ReadTemplateThumb(QIODevice& file, qint64 size);

// The templates of the library in listing order; each one's thumbnail is
// written to Temp/FrontPageThumb.jpg and taken in at once. A damaged one is
// reported (LogError, "LoadSingleTemplate", "Couldn't load " and the path) and
// the scan goes on; a picture that does not load is left out.
QList<CopyPageCandidate> TemplateCandidates();

// The pages of every project but the current one, in the order of the project
// list, each project's presentation menu, DVD menu and disc label.
QList<CopyPageCandidate> ProjectPageCandidates();

// Mode 1's refusal for a page of the older format (no "Image.knvl" yet); empty
// when the folder can be copied.
QString ConversionMessageFor(const CopyPageCandidate& candidate);

// Mode 3: the template's name as typed, cleaned; empty leaves OK off.
QString CleanTemplateTitle(const QString& typed);
// The library file of a cleaned name.
QString TemplatePathFor(const QString& cleanTitle);
// The "Overwrite?" question for an existing template.
QString OverwriteQuestionFor(const QString& cleanTitle);

} // namespace cv::menu
