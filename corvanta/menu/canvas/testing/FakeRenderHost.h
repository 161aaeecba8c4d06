#pragma once

#include "RenderHost.h"

#include <QStringList>

// A RenderHost for tests: the selection is set by the test, every call is
// recorded in order ("SetHighlight 1", "PositionButtonStuff 2 0").
namespace cv::menu {

class FakeRenderHost final : public RenderHost {
public:
    std::optional<ObjectRef> selected;
    FrontPageItemType selectedType = ItemNone;
    bool addingButton = false;
    QStringList calls;

    std::optional<ObjectRef> SelectedItem() const override { return selected; }
    FrontPageItemType itemTypeSelected() const override { return selectedType; }
    bool AddingButton() const override { return addingButton; }
    void SetHighlight(bool visible) override;
    void PositionButtonStuff(int index, bool evenIfAdding) override;
};

} // namespace cv::menu
