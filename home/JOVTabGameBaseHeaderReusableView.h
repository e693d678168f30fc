#pragma once

#include "platform/ui/CollectionReusableView.h"

// The recommend section's header: the rounded top edge of the section's white card, reaching 3 px
// over the first card so that no seam shows.
class JOVTabGameBaseHeaderReusableView : public platform::ui::CollectionReusableView {
public:
    JOVTabGameBaseHeaderReusableView();

    std::string className() const override { return "JOVTabGameBaseHeaderReusableView"; }
};
