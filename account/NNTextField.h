#pragma once

#include "platform/ui/TextField.h"

// The text field of the code boxes: it refuses every action of the edit menu, so a code can be
// neither pasted, copied nor selected there.
class NNTextField : public platform::ui::TextField {
public:
    explicit NNTextField(platform::ui::Rect frame = {});

    std::string className() const override { return "NNTextField"; }
};
