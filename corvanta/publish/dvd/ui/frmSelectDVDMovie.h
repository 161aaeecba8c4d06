#pragma once

#include "DvdMovieSelection.h"

#include <QDialog>

#include <memory>

class QLabel;
class QPushButton;
namespace cv {
class Grid;
class Timer;
} // namespace cv

// "Select DVD Movie": the project's slideshows and video items with the
// disc movie found for each; only a row with a DVD movie can be chosen for
// a DVD-menu button.
class frmSelectDVDMovie final : public QDialog {
    Q_OBJECT
public:
    explicit frmSelectDVDMovie(QWidget* parent = nullptr);
    ~frmSelectDVDMovie() override;

    // In: the button's movie key (or ""); out: the chosen key and title.
    QString FileChosen;
    QString TitleChosen;
    bool cancelPressed = false;
    // The Files folder listed; by default the current project's.
    QString filesFolder;

    QLabel* lblInstructions;
    cv::Grid* grid;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
    std::unique_ptr<cv::Timer> Timer1;

    void LoadSlideshows();
    void LayOutInstructions();
    void CheckEnablesMovie();
    void cmdOK_Click();
    void cmdCancel_Click();
    const QList<DvdMovieSelection::Row>& Rows() const { return m_rows; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    QList<DvdMovieSelection::Row> m_rows;
    bool m_loaded = false;
};

// The DVD menu's movie chooser: shows the window with the button's current
// movie key; true (and the key and title) when the user chose one.
bool ChooseDvdMovie(QWidget* owner, const QString& current, QString& key, QString& title);
