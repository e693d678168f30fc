#pragma once

#include "platform/ui/View.h"

#include <memory>
#include <string>

namespace platform::ui {

// A view that a list shows, takes back when it scrolls out of sight, and hands out again for another
// place under its reuse identifier. A reused view keeps whatever it showed until it is filled again;
// prepareForReuse runs just before it is handed out. Subviews go into the content view, which fills
// the view.
class ReusableView : public View {
public:
    explicit ReusableView(std::string reuseIdentifier = {});

    std::string className() const override { return "ReusableView"; }

    const std::string& reuseIdentifier() const { return m_reuseIdentifier; }
    View& contentView() const { return *m_contentView; }

    virtual void prepareForReuse() { }

    void layoutSubviews() override;

private:
    // A view made by a registered maker takes the identifier it was asked for.
    friend class ReusePool;

    std::string m_reuseIdentifier;
    std::shared_ptr<View> m_contentView;
};

} // namespace platform::ui
