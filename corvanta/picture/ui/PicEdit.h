#pragma once

#include "EditorSeams.h"
#include "mdlPicEdit.h"

#include <QString>

#include <functional>

class frmPicEdit;

// The picture editor's entry: one editing session per EditPicture, with the
// results of the last session that ended with OK in the four properties.
class PicEdit final : public PictureEditorSeam {
public:
    // Also installs the save-or-print window behind the print and save-as
    // buttons.
    PicEdit();

    // -1 after OK, 0 after every other ending (also when the picture cannot
    // be loaded: the window never shows then).
    qint16 EditPicture(const QString& theFilename, const QString& theCaption = mdlPicEdit::kNothing,
        const QString& theTitle = mdlPicEdit::kNothing, const QString& theDate = mdlPicEdit::kNothing,
        const QString& theFaces = QString(), const QString& theNewFilename = QString());

    QString PicTitle;
    QString PicCaption;
    QString PicDate;
    QString PicFaces;

    // The organizer's Details command.
    std::optional<PictureDetails> EditPicture(
        const QString& fileName, const PictureDetails& current, const QString& newFileName) override;

    // Called with the window once it shows modally (tests drive it there).
    static std::function<void(frmPicEdit&)>& WhenShown();
};
