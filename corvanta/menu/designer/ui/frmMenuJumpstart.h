#pragma once

#include "JumpstartBuilder.h"

#include <QDialog>

#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace cv {
class ThumbnailList;
class Timer;
}

// "Menu Jumpstart": four pages from a template to a first presentation menu
// (template, title and credits, a showcase picture, the buttons), built on
// the fifth. The lists fill on the clock's timers, 10 ms after they show.
namespace cv::menu {

class frmMenuJumpstart final : public QDialog {
    Q_OBJECT
public:
    explicit frmMenuJumpstart(const JumpstartArguments& args, QWidget* parent = nullptr);
    ~frmMenuJumpstart() override;

    // 1 when a menu was built and is to be used.
    int JumpstartBuilt = 0;
    int WizardStep = 0;
    bool PicturesLoaded = false;
    // Finish after an import opens the designer on Temp; tests put their own here.
    std::function<void()> openDesignerOnTemp;

    QWidget* pctPanel[5] {};
    cv::ThumbnailList* imgList = nullptr;
    cv::ThumbnailList* imgListPic = nullptr;
    QLabel *pctLoading = nullptr, *pctLoading2 = nullptr, *pctNoPictures = nullptr, *Label8 = nullptr, *Label9 = nullptr;
    QLineEdit *txtTitle = nullptr, *txtCredits = nullptr, *txtEmail = nullptr, *txtWeb = nullptr;
    QCheckBox *chkFTMFile = nullptr, *chkInstallFTM = nullptr, *chkScrapbook = nullptr, *chkEmail = nullptr,
              *chkWeb = nullptr, *chkSearch = nullptr;
    QPushButton *cmdBack = nullptr, *cmdNext = nullptr, *cmdCancel = nullptr;
    std::unique_ptr<cv::Timer> tmrLoadTemplates, tmrLoadingPictures;

    void SetStep(int theStep);
    void cmdNext_Click();
    void cmdBack_Click();
    void cmdCancel_Click();
    void tmrLoadTemplates_Timer();
    void tmrLoadingPictures_Timer();
    // What the build reads from the pages.
    JumpstartChoices Choices() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* NewPanel(int index, const QString& heading, const QString& heading2 = QString());
    void ListClicked(cv::ThumbnailList* list);

    JumpstartArguments m_args;
    JumpstartBuilder m_builder;
    QString m_familyFileTag, m_scrapbookTag;
};

// Stores the arguments, shows the wizard modally; true when a menu was
// built and is to be used. An empty source program counts as "nobody".
bool StartMenuJumpstart(JumpstartArguments args, QWidget* parent = nullptr);

} // namespace cv::menu
