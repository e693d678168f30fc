#pragma once

// A screen of the binding flow: the form for a number and its code screen. The success page at the
// flow's end goes back past all of them, without knowing each.
class BindingStep {
public:
    virtual ~BindingStep() = default;
};
