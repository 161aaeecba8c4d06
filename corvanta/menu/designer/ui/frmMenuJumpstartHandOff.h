#pragma once

// The main window's jump start after an import: the wizard with what the
// import handed back. Header only: included by the program that links both
// the imports and the designer's windows.
#include "ImportHandOffs.h"
#include "frmMenuJumpstart.h"

#include <QApplication>

namespace cv::menu {

class MenuJumpstartHandOff final : public ImportHandOffs::MenuJumpstart {
public:
    void RunMenuJumpstart(bool afterImport, const QString& familyFile, const QString& scrapbookFolder,
        const QString& sourceCode, const QString& name, const QString& softwareUrl) override
    {
        JumpstartArguments args;
        args.afterImport = afterImport;
        args.dataFile = familyFile;
        args.scrapbookFolder = scrapbookFolder;
        args.sourceProgram = sourceCode;
        args.description = name;
        args.getSoftwareUrl = softwareUrl;
        StartMenuJumpstart(args, QApplication::activeWindow());
    }
};

} // namespace cv::menu
