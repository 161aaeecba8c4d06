#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// The question whether to delete the projects found in the per-user projects
// folder. It writes Module1::ConfirmFlag: true only after "Delete Projects"
// and Yes in the box that makes sure; "Do NOT Delete Projects", Escape or
// closing the window leave it false.
class frmDeleteProjects final : public QDialog {
    Q_OBJECT
public:
    explicit frmDeleteProjects(QWidget* parent = nullptr);
    ~frmDeleteProjects() override;

    QLabel* Label1;
    QLabel* lblPath;
    QLabel* Label2;
    QPushButton* cmdDelete;
    QPushButton* cmdDoNotDelete;

    // Shows the window modally for the projects folder (the program's
    // projects question).
    static void Ask(const QString& projectsFolder);

private:
    void DeleteClicked();
    void DoNotDeleteClicked();
};
