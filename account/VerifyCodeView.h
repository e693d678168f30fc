#pragma once

#include "platform/ui/View.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class NNTextField;

namespace platform::ui {
class Label;
}

// A verification code as a row of equal boxes, one character a box, typed into a field that lies
// invisible under them: the boxes let taps through, so a tap anywhere on the row raises the number
// pad. The owner learns the whole text after every edit. The text never holds more characters than
// there are boxes: an insertion that would overflow them is cut to fit, and after every change box i
// shows character i and the boxes past the text's end are empty.
//
// The boxes are laid out once, from the frame given at creation, which must be final.
class VerifyCodeView : public platform::ui::View {
public:
    using CodeBlock = std::function<void(const std::string& code)>;

    // The gap between boxes in design pixels, whatever distance the creator gives.
    static constexpr int boxGap = 36;

    VerifyCodeView(platform::ui::Rect frame, long labelCount, double labelDistance);

    std::string className() const override { return "VerifyCodeView"; }

    long labelCount() const { return m_labelCount; }
    double labelDistance() const { return m_labelDistance; }
    const std::vector<std::shared_ptr<platform::ui::Label>>& labelArr() const { return m_labelArr; }
    const std::shared_ptr<NNTextField>& codeTextField() const { return m_codeTextField; }

    void setCodeBlock(CodeBlock block) { m_codeBlock = std::move(block); }

    // The field's filter and display update.
    bool textFieldShouldChangeCharacters(std::size_t location, std::size_t length, const std::string& replacement);
    void textFieldDidChange();

private:
    void setupViews();

    long m_labelCount;
    double m_labelDistance;
    std::vector<std::shared_ptr<platform::ui::Label>> m_labelArr;
    std::shared_ptr<NNTextField> m_codeTextField;
    CodeBlock m_codeBlock;
};
