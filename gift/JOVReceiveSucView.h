#pragma once

#include "foundation/ui/JOVBaseView.h"

#include <memory>
#include <string>

// The pop-up after a successful claim: a dimmed full-screen overlay with a white card that shows the
// claimed code, added by the claiming screen to the key window. For now it shows the code and closes
// with its "关闭" button; copying and the way to the user's gifts come with the gift screens.
class JOVReceiveSucView : public JOVBaseView {
public:
    static std::shared_ptr<JOVReceiveSucView> initWithGiftNovice(const std::string& novice);

    JOVReceiveSucView();
    std::string className() const override { return "JOVReceiveSucView"; }

    const std::string& noviceStr() const { return m_noviceStr; }
    void clickExitBtn();

private:
    void setMainView();

    std::string m_noviceStr;
};
