#include "wallet/JOVBalanecVC.h"

#include "foundation/ui/JOVBarTitleButtons.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

using namespace platform::ui;

void JOVBalanecVC::viewDidLoad()
{
    JOVBaseViewController::viewDidLoad();
    setMainView();
}

void JOVBalanecVC::setMainView()
{
    // The bar shows the two titles instead of one of its own.
    auto titleButtons = JOVBarTitleButtons::make(*bNaviView, bTitleLab, { "平台币", "绑币" }, firstTitleTag);
    m_titleButtons = std::move(titleButtons.buttons);
    lineMutArr = std::move(titleButtons.lines);
    if (m_index >= 0 && static_cast<std::size_t>(m_index) < m_titleButtons.size()) {
        selectBtn = m_titleButtons[static_cast<std::size_t>(m_index)];
        JOVBarTitleButtons::showChosen(*selectBtn, *lineMutArr[static_cast<std::size_t>(m_index)]);
    }
}
