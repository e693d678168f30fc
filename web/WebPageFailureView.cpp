#include "web/WebPageFailureView.h"

#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/UIButtonAttribute.h"
#include "platform/ui/Button.h"
#include "platform/ui/RefreshHeader.h"

using namespace platform::ui;
using namespace design;

WebPageFailureView::WebPageFailureView(std::function<void()> reload)
    : m_reload(std::move(reload))
{
    setBackgroundColor(hex("#ffffff"));
    // A view no taller than its content still follows a finger that pulls it down.
    setAlwaysBounceVertical(true);
    setShowsVerticalScrollIndicator(false);
    m_button = View::make<Button>();
    // In the body text's colour: a list's light grey of an empty state is hard to read on white.
    buttonTitle(*m_button, failureText, fontPt(42), hex("#333333"));
    m_button->setTitleNumberOfLines(0);
    m_button->addAction([this] { askForReload(); });
    addSubview(m_button);
    setRefreshHeader(RefreshHeader::make([this] { askForReload(); }));
}

void WebPageFailureView::layoutSubviews()
{
    ScrollView::layoutSubviews();
    // The whole view is the tap's target; the text lies in its middle.
    m_button->setFrame({ 0, 0, bounds().width(), bounds().height() });
}

void WebPageFailureView::askForReload()
{
    // As a list's controls do, the pull ends as soon as the reload is asked for: the host shows the
    // page, or this view again, as it goes.
    if (const auto& header = refreshHeader())
        header->endRefreshing();
    if (m_reload)
        m_reload();
}
