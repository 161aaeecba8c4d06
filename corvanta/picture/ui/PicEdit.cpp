/*
 * Runs one editing session: converts the narration if needed, loads the picture, fills the form,
 * shows it modally and copies the results out. ParseFaceLabels feeds the boxes and the label
 * style, and the other texts go through FillDetails. The first EditPicture leaves its results in
 * the Pic fields; the second wraps it and hands them back as one value. A picture that fails to
 * load ends the session before the window shows.
 */
#include "PicEdit.h"

#include "AppInfo.h"
#include "ErrorReport.h"
#include "ImageStatus.h"
#include "Prompt.h"
#include "RichTextBox.h"
#include "frmPicEdit.h"
#include "frmSaveOrPrintImage.h"
#include "mdlKNVL.h"
#include "mdlKNVLFonts.h"
#include "mdlRaredoSoundConversion.h"
#include "mdlSettings.h"

#include <QLineEdit>
#include <QTimer>

PicEdit::PicEdit()
{
    frmSaveOrPrintImage::Install();
}

std::function<void(frmPicEdit&)>& PicEdit::WhenShown()
{
    // Returned by reference so a caller can set it; while it is empty, no call is scheduled.
    static std::function<void(frmPicEdit&)> hook;
    return hook;
}

namespace {

void Report(const QString& what)
{
    cv::ReportError(QStringLiteral("EditPicture"), 0, what);
}

// The narration in the other recording format becomes the set one before
// the window shows.
void ConvertNarration(const QString& itemPath)
{
    const QString pattern = mdlKNVL::AutoPlaySoundFile(itemPath, false);
    const QString match = mdlKNVL::AutoPlaySoundFile(itemPath, true);
    // An answer equal to the pattern counts as no match.
    if (match == pattern || !mdlKNVL::FileExists(match))
        return;
    const QString name = mdlKNVL::GetFileNamePart(match);
    const QString path = mdlKNVL::GetFolderPart(pattern) + name;
    switch (mdlPicEdit::NarrationConversionFor(name, Preferences.AudioRecordingFormat)) {
    case mdlPicEdit::NarrationConversion::ToWav:
        mdlRaredo::ConvertToWAV(path, false);
        break;
    case mdlPicEdit::NarrationConversion::ToOgg:
        mdlRaredo::ConvertToOGG(path, false);
        break;
    case mdlPicEdit::NarrationConversion::None:
        break;
    }
}

} // namespace

qint16 PicEdit::EditPicture(const QString& theFilename, const QString& theCaption, const QString& theTitle,
    const QString& theDate, const QString& theFaces, const QString& theNewFilename)
{
    const cv::facelabels::FaceLabelRecord faces = cv::facelabels::ParseFaceLabels(theFaces);
    const QString itemPath = theNewFilename.isEmpty() ? theFilename : theNewFilename;
    frmPicEdit form;
    form.PictureFileName = theFilename;
    // Narration errors are reported and the session goes on; with separate try blocks a failed
    // conversion does not keep the panel from being set up.
    try {
        ConvertNarration(itemPath);
    } catch (const std::exception& e) {
        Report(QString::fromUtf8(e.what()));
    }
    try {
        // The narration lives beside the item: the panel attaches and records
        // into the item's own folder.
        form.ShowNarration(
            mdlKNVL::AutoPlaySoundFile(itemPath, false), mdlKNVL::GetFolderPart(itemPath));
    } catch (const std::exception& e) {
        Report(QString::fromUtf8(e.what()));
    }
    const int status = form.LoadPicture(theFilename);
    if (status == cv::ImgErrFileDamaged || status == cv::ImgErrFormatNotSupported) {
        cv::ShowMessage(QStringLiteral("This is not a valid picture file:\r\n\r\n") + theFilename,
            cv::PromptIcon::Exclamation, App::Title());
        return 0;
    }
    if (status != 0) {
        cv::ReportError(QStringLiteral("EditPicture"), status, cv::ImageStatusText(status));
        return 0;
    }
    const mdlPicEdit::DetailsFill fill = mdlPicEdit::FillDetails(theFilename, theTitle, theCaption, theDate);
    form.txtTitle->setText(fill.title);
    form.rtfCaption->SetTextRTF(fill.caption);
    form.txtDate->setText(fill.date);
    form.faceBoxes.Load(faces);
    // Starts from the form's style, so a colour that is not valid leaves the form's own in place.
    cv::facelabels::FaceLabelStyle style = form.faceStyle;
    if (faces.backColorValid)
        style.backColor = faces.style.backColor;
    if (faces.fontColorValid)
        style.fontColor = faces.style.fontColor;
    QString font = faces.style.font;
    style.font = mdlKNVL::GetValidFontName(font);
    form.ApplyFaceLabelStyle(style);
    if (!faces.backColorValid || !faces.fontColorValid)
        Report(QStringLiteral("A face label colour is not a number."));
    form.ShowLoadedFaceLabels();
    // Taken after the fields are filled, so that the opening texts are what later edits are
    // compared with.
    form.TakeBaseline();
    // The zero timer is set before exec(), which blocks until the window closes, and fires once
    // exec() runs the event loop.
    if (WhenShown())
        QTimer::singleShot(0, &form, [&form] { WhenShown()(form); });
    form.exec();
    const qint16 result = form.result;
    // On 0 the Pic fields keep their earlier values, so the result has to be checked before they
    // are read.
    if (result != 0) {
        PicTitle = form.txtTitle->text();
        PicCaption = form.rtfCaption->TextRTF();
        PicDate = form.txtDate->text();
        PicFaces = form.BuildFaceLabelText();
    }
    return result;
}

std::optional<PictureDetails> PicEdit::EditPicture(
    const QString& fileName, const PictureDetails& current, const QString& newFileName)
{
    // Any result but -1 gives nullopt, even though the call stores the fields for every nonzero
    // one. Caption comes before title here and below; both are strings, so a swap would still
    // compile.
    if (EditPicture(fileName, current.caption, current.title, current.date, current.faces, newFileName) != -1)
        return std::nullopt;
    return PictureDetails {PicCaption, PicTitle, PicDate, PicFaces};
}
