/*
 * Builds the row's three views on first use, placed from left to right: the dot hangs on the row's
 * left edge, the time on the dot, and the name takes the rest up to the right margin. Each
 * accessor first makes the view its own anchors refer to, so the page may ask for them in any
 * order.
 */
#include "game/JOVServerTableViewCell.h"

#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/UILabelAttribute.h"
#include "foundation/ui/UIViewAttribute.h"
#include "platform/ui/Anchors.h"
#include "platform/ui/Label.h"

using namespace platform::ui;
using namespace design;

View& JOVServerTableViewCell::pointView()
{
    if (!m_pointView) {
        m_pointView = View::make();
        viewRadiusPT(*m_pointView, whole(w(8)), hex("#D8D8D8"));
        baseView().addSubview(m_pointView);
        m_pointView->anchors().left(parent().left(), w(53)).centerY(parent().centerY()).width(w(16)).height(h(16));
    }
    return *m_pointView;
}

Label& JOVServerTableViewCell::start_timeLab()
{
    if (!m_startTimeLab) {
        // Called for its effect: the anchors below use m_pointView itself, which is null until
        // this has run.
        pointView();
        m_startTimeLab = View::make<Label>();
        labelText(*m_startTimeLab, "", hex("#333333"), whole(w(40)));
        baseView().addSubview(m_startTimeLab);
        m_startTimeLab->anchors()
            .left(of(m_pointView).right(), w(24))
            .centerY(parent().centerY())
            .width(w(450))
            .height(h(44));
    }
    return *m_startTimeLab;
}

Label& JOVServerTableViewCell::server_nameLab()
{
    if (!m_serverNameLab) {
        start_timeLab();
        m_serverNameLab = View::make<Label>();
        labelText(*m_serverNameLab, "", hex("#2089FE"), whole(w(40)));
        m_serverNameLab->setTextAlignment(platform::graphics::TextAlignment::right);
        baseView().addSubview(m_serverNameLab);
        // No width is set: the time label's right edge and the row's margin fix it.
        m_serverNameLab->anchors()
            .left(of(m_startTimeLab).right())
            .right(parent().right(), -w(70))
            .centerY(parent().centerY())
            .height(h(44));
    }
    return *m_serverNameLab;
}
