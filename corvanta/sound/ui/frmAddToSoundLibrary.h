#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

// "Add to sound library": copies theSoundFile into an existing or a new
// category under a short description. One add per showing; the window closes
// after the copy, whatever its outcome.
class frmAddToSoundLibrary final : public QDialog {
    Q_OBJECT
public:
    explicit frmAddToSoundLibrary(QWidget* parent = nullptr);
    ~frmAddToSoundLibrary() override;

    // Set by the caller before the window shows: the sound to add.
    QString theSoundFile;

    // Enables the boxes for the chosen option and OK for complete answers.
    void CheckEnables();
    void cmdOK_Click();
    void cmdCancel_Click();

    QRadioButton* optExisting;
    QListWidget* lstCategories;
    QRadioButton* optNew;
    QLineEdit* txtNewCategory;
    QLabel* lblDescription;
    QLineEdit* txtDescription;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
};
