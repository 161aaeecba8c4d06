#pragma once

#include "AnchorHost.h"

#include <QDialog>
#include <QList>

class QCheckBox;
class QKeyEvent;
class QLabel;
class QPushButton;
class QRadioButton;
class QScrollBar;

namespace cv {
class PictureBox;
}

// The frame the importer wizards share: a fixed dialog of 7500 x 7230 twips,
// a heading and a line under it, pages stacked at one place with one shown
// at a time (each with a drop shadow), and the buttons "< &Back",
// "&Next >" and "&Cancel". It applies the common look at its first show and
// at every resize, and unloads the hidden graphics window when it closes.
// Escape and the close box both close it through closeEvent, so a wizard
// does its closing steps in one place.
namespace cv::importers {

class ImportWizardFrame : public QDialog, public cv::AnchorHost {
    Q_OBJECT
public:
    explicit ImportWizardFrame(QWidget* parent = nullptr);
    ~ImportWizardFrame() override;

    QLabel* lblTitle;
    QLabel* lblSubtitle;
    QPushButton* cmdBack;
    QPushButton* cmdNext;
    QPushButton* cmdCancel;

    // A new page at the page place, hidden until shown.
    cv::PictureBox* AddPage(const QString& name);
    void ShowPage(cv::PictureBox* page);
    cv::PictureBox* CurrentPage() const { return m_current; }

    // Helpers for building pages, all in twips.
    static QRect Twips(int left, int top, int width, int height);
    // White text on the page colour.
    static QLabel* PageLabel(const QString& name, const QString& caption, const QRect& place, QWidget* page);
    // A page label that wraps, from its top left.
    static QLabel* WrappedLabel(const QString& name, const QString& caption, const QRect& place, QWidget* page);
    // A check box on a page's dark panel, white on the panel's colour.
    static QCheckBox* PageCheck(const QString& name, const QString& caption, const QRect& place, QWidget* page);
    // A frame on a page: a lighter line around it.
    static QWidget* PageBox(const QString& name, const QRect& place, QWidget* page);
    // The keyboard starts on the page's first control; a page without one
    // hands it to the window, so no key meant for a page lands on a hidden
    // button.
    static void FocusFirstControl(QWidget* page);
    // A key in a generations box: Up and Down step its spin bar, only digits
    // are typed; the answer is the event filter's (true: swallowed).
    static bool GenerationBoxKeyPress(QKeyEvent* key, QScrollBar* spin);
    // A page's bold heading, 5600 twips wide.
    static QLabel* PageHeading(const QString& name, const QString& caption, QWidget* page, int top = 240);
    // An option button in white on the page colour.
    static QRadioButton* PageOption(const QString& name, const QString& caption, const QRect& place, QWidget* page);
    // A caption with its bold, right-aligned value beside it; the value.
    static QLabel* ValueRow(const QString& name, const QString& caption, const QString& value, int top, QWidget* page);
    // The small help picture at the top right; the common look gives it its
    // picture and tooltip.
    QLabel* AddHelpPicture();

    // The look of the frame's buttons, for buttons on the pages too.
    static void StyleButton(QPushButton* button);
    // White text on the page colour.
    static void StyleCheckBox(QCheckBox* box);
    static const QColor& PageColor();

public Q_SLOTS:
    // Escape, caught by the window before its controls, closes it as the
    // close box does.
    void reject() override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QList<cv::PictureBox*> m_pages;
    cv::PictureBox* m_current = nullptr;
};

} // namespace cv::importers
