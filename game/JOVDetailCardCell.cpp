/*
 * Builds the card and the empty line separately, each by the first call of its accessor, and
 * returns the same view on later calls.
 */
#include "game/JOVDetailCardCell.h"

#include "foundation/ui/DesignUnits.h"
#include "game/JOVEmptyRowLabel.h"
#include "platform/ui/Anchors.h"

using namespace platform::ui;
using namespace design;

JOVDetailCardCell::JOVDetailCardCell(std::string reuseIdentifier, std::string emptyText)
    : JOVBaseCell(std::move(reuseIdentifier))
    , m_emptyText(std::move(emptyText))
{
}

View& JOVDetailCardCell::baseView()
{
    if (!m_baseView) {
        m_baseView = View::make();
        m_baseView->setBackgroundColor(hex("#F8F8F8"));
        contentView().addSubview(m_baseView);
        // Pinned to the row's top and bottom, so the card follows the row's height and leaves no
        // gap to the rows next to it.
        m_baseView->anchors().left(parent().left(), w(30)).right(parent().right(), -w(30)).top(parent().top()).bottom(
            parent().bottom());
    }
    return *m_baseView;
}

Label& JOVDetailCardCell::emptyLab()
{
    if (!m_emptyLab)
        m_emptyLab = JOVEmptyRowLabel::addTo(contentView(), m_emptyText);
    return *m_emptyLab;
}
