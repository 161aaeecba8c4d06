#pragma once

#include <QDialog>

#include <optional>

class QLabel;
class QPushButton;
class QTableWidget;

// "Font List": the program's one font chooser. It lists the installed fonts,
// each with a sample in the font itself. The caller sets SelectedFontName to
// its current font and shows it modally; OK (or Enter, or a double click)
// puts the current row's font there; Cancel, Esc and the close box leave it.
class frmFonts final : public QDialog {
    Q_OBJECT
public:
    explicit frmFonts(QWidget* parent = nullptr);
    ~frmFonts() override;

    // In: the caller's font, selected when the list shows; out: the choice.
    QString SelectedFontName;

    // The list, one row per font keyed by its name in upper case; False when
    // the key is there already.
    bool TryToAddUniqueRow(const QString& theKey);
    void Form_Load();
    void Form_Activate();
    void cmdOK_Click();
    void cmdCancel_Click();

    // Shows the list on current; the font chosen when it differs.
    static std::optional<QString> Choose(const QString& current, QWidget* parent);

    QWidget* Picture1;
    QTableWidget* grid;
    QLabel* imgHelpSmall;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};
