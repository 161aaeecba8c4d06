#pragma once

#include "TransitionCompositor.h"

#include <QDialog>
#include <QImage>

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace cv {
class Grid;
class PictureBox;
class Timer;
} // namespace cv

// The four values through which the options grid and the slide list hand a
// transition to the chooser and read the choice back.
struct TransitionChoiceValues {
    qint16 TransitionChoice = 0;       // 0, 300, 1 to 114, or -1 for the slideshow default
    qint32 TransitionChoiceTime = 1500; // milliseconds
    qint16 TransitionChoiceRate = 0;    // 0 steady, 1 speed up, 2 slow down
    qint16 TransitionChoiceBounce = 0;  // 1 bounce
};

// "Select a Transition": the catalogue in groups, the transition's time, rate
// and bounce, and a sample that plays on two small pictures. Loaded at its
// first use and afterwards only hidden, so open groups, the sample's
// direction and the compositor stay from one use to the next.
class frmTransitions final : public QDialog {
    Q_OBJECT
public:
    explicit frmTransitions(QWidget* parent = nullptr);
    ~frmTransitions() override;

    // The window of the program, loaded on first use.
    static frmTransitions& Get();

    // The opener's call: shows the chooser modally for a slide's transition
    // (forSlide: with "Use Slideshow Default") or for the slideshow's default.
    // After OK the values hold the choice and true is returned; Cancel, Esc
    // and the close box leave them as they were.
    static bool Choose(TransitionChoiceValues& values, const TransitionChoiceValues& slideshowDefault, bool forSlide,
                       QWidget* parent = nullptr);

    // The advisory message shown after opening (message 3); the program sets
    // it at start. Answers like the numbered messages: true when not shown.
    using DisplayMessageFn = std::function<bool(int)>;
    static void SetDisplayMessage(DisplayMessageFn fn);

    // The opener's steps before the window is shown, and what OK gave.
    void BeginOpen(const TransitionChoiceValues& values, const TransitionChoiceValues& slideshowDefault, bool forSlide);
    bool Accepted() const { return m_accepted; }
    const TransitionChoiceValues& Values() const { return m_values; }

    // The internal name of a transition, as the catalogue keeps it.
    static QString TransitionText(int number);

    // Procedures of the window.
    void PopulateGrid();
    void AddSectionHeader(const QString& theText, const QString& theIcon, bool expandable);
    void AddSingleItem(int theNumber);
    void CheckEnables();
    void LaunchTransition();
    void SetComposeImages();
    void SetTime(int theMilliseconds);
    void grid_CurCellChange(int row, int col);
    void grid_MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y, int row, int col);
    void cmdOK_Click();
    void cmdCancel_Click();

    // Rows: the tag ("spacer", "-1" or the number) and the first cell's icon.
    QString RowTag(int row) const;
    QString RowIcon(int row) const;
    // Where a row's caption is drawn and in which font: a header's bold
    // caption steps down from 3 points larger until it fits its room, an
    // item's variant name has the picture column beside it too.
    QRect CaptionRect(int row) const;
    QFont CaptionFont(int row, const QFont& base) const;
    int ChosenTransition() const { return m_chosen; }
    int PreviewedTransition() const { return m_previewed; }
    bool Forward() const { return m_forward; }
    int SampleFramesDrawn() const { return m_framesDrawn; }
    const QImage& SampleImage(int which) const { return which == 1 ? m_sample1 : m_sample2; }

    // Controls.
    cv::Grid* grid = nullptr;
    QLabel* lblTime = nullptr;
    QComboBox* cboTime = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* lblRate = nullptr;
    QComboBox* cboRate = nullptr;
    QCheckBox* chkBounce = nullptr;
    QCheckBox* chkUseDefaultDuration = nullptr;
    QCheckBox* chkSample = nullptr;
    cv::PictureBox* pctSample = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QLabel* imgHelpSmall = nullptr;
    std::unique_ptr<cv::Timer> tmrFirstTime;
    std::unique_ptr<cv::Timer> tmrStartPreview;
    std::unique_ptr<cv::Timer> tmrDoTransition;
    std::unique_ptr<cv::Timer> tmrEndOfTransition;

public Q_SLOTS:
    void reject() override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void tmrFirstTime_Timer();
    void tmrStartPreview_Timer();
    void tmrDoTransition_Timer();
    void tmrEndOfTransition_Timer();
    void cboTime_Click();
    void cboRate_Click();
    void chkBounce_Click();
    void chkSample_Click();
    void chkUseDefaultDuration_Click();
    // Makes the row of a transition current as the first tick does: the
    // header for "None" and "Random", the group opened for a hidden row.
    void SelectTransitionRow(int number);
    void ShowSample(const QImage& image);
    int RowForHeaderAbove(int row) const;

    cv::TransitionCompositor VideoCompose1;
    QImage m_sample1, m_sample2; // the two sample pictures
    QImage m_imageA, m_imageB, m_imageOut;
    TransitionChoiceValues m_values;
    TransitionChoiceValues m_default;
    int m_chosen = 0;
    int m_previewed = 0;
    bool m_forward = true;
    qint64 m_sampleStart = 0;
    qint64 m_sampleEnd = 0;
    int m_framesDrawn = 0;
    quint32 m_runs = 0;
    bool m_accepted = false;
    bool m_busyPointer = false; // the hourglass from opening to the first tick
};
