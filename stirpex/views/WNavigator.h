#pragma once

#include <QString>

#include <functional>
#include <memory>

class WABSCollection;
class WIntStack;

// The navigator's state without its widgets: the scroll position over the
// individuals of the open file (the current individual) and the Back and
// Forward history. Only user scrolling clears the Forward history; going to
// a person records where the user came from.
class WNavigator final {
public:
    WNavigator();
    ~WNavigator();
    WNavigator(const WNavigator&) = delete;
    WNavigator& operator=(const WNavigator&) = delete;

    // Called on every move of the position, so a scroll bar can follow.
    std::function<void()> OnPositionMoved;
    // The position-changed step: the caption and buttons are rebuilt here.
    std::function<void()> OnPositionChanged;
    // Raised whenever the current individual may have changed.
    std::function<void()> OnChange;

    // A different collection (or none) resets the history and goes to 1.
    void SetCollection(WABSCollection* collection);
    WABSCollection* Collection() const { return m_collection; }

    // The scroll range: enabled only with individuals to scroll over.
    bool ScrollEnabled() const { return m_scrollEnabled; }
    qint32 Minimum() const { return m_minimum; }
    qint32 Maximum() const { return m_maximum; }
    qint32 LargeChange() const { return m_largeChange; }
    qint32 Position() const { return m_position; }
    // Moves the position (kept inside the range) as the scroll bar does.
    void SetPosition(qint32 position);

    qint32 Current() const;
    // Ignored without a collection and for numbers of 0 or below.
    void GoTo(qint32 individual);
    // The user is about to scroll (every scroll action except dragging the
    // thumb, and the end of a drag): records the individual shown now.
    void UserScroll();
    void Back();
    void Forward();
    bool CanGoBack() const;
    bool CanGoForward() const;
    qint32 LastRecorded() const { return m_lastRecorded; }

private:
    void Reset();
    void PositionChanged();

    WABSCollection* m_collection = nullptr;
    std::unique_ptr<WIntStack> m_back;
    std::unique_ptr<WIntStack> m_forward;
    qint32 m_lastRecorded = 1;
    bool m_scrollEnabled = false;
    qint32 m_minimum = 0;
    qint32 m_maximum = 0;
    qint32 m_largeChange = 1;
    qint32 m_position = 0;
};

namespace sx {

// " n - display name, birth date, birth place"; empty when n is no one.
QString NavigatorCaption(WABSCollection* collection, qint32 individual);

} // namespace sx
