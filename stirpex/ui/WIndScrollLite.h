#pragma once

#include <QList>
#include <QWidget>

#include <memory>

class QLabel;
class QScrollBar;
class QToolButton;
class WABSCollection;
class WNavigator;
class WSelectionButton;

// The navigator bar above the tabs. It owns the current individual of the
// whole program: a scroll bar over all individuals, a caption naming the
// current one, "F", "M" and "S" to jump to the father, the mother or a
// spouse or child, and the Back and Forward history.
class WIndScrollLite final : public QWidget {
    Q_OBJECT
public:
    explicit WIndScrollLite(QWidget* parent);
    ~WIndScrollLite() override;

    void SetCollection(WABSCollection* collection);
    WABSCollection* Collection() const;
    qint32 CurrentIndividual() const;
    void GoTo(qint32 individual);
    void Back();
    void Forward();
    bool CanGoBack() const;
    bool CanGoForward() const;
    // After the display options changed.
    void RefreshCaption();
    WNavigator& Navigator() { return *m_navigator; }
    // The individuals behind the "S" list's items.
    const QList<qint32>& Relatives() const { return m_relatives; }
    // Fills the "S" list as pressing the button does.
    void FillRelatives();

    QScrollBar* ScrollBar;
    QToolButton* btnFather;
    QToolButton* btnMother;
    WSelectionButton* btnSpouses;
    QLabel* lblCaption;

Q_SIGNALS:
    void OnChange();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void PositionChanged();
    void SyncScrollBar();
    void SpouseChosen();

    std::unique_ptr<WNavigator> m_navigator;
    QList<qint32> m_relatives;
    bool m_syncing = false;
};
