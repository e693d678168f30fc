#include "foundation/ui/KZSubControlTableViewCell.h"

#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/KZSubControlEntity.h"
#include "platform/graphics/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

using namespace platform::ui;
using namespace design;

KZSubControlTableViewCell::KZSubControlTableViewCell()
{
    setBackgroundColor(Color::clear());
    m_iconImg = View::make<ImageView>();
    m_iconImg->setContentMode(platform::graphics::ContentMode::scaleAspectFit);
    contentView().addSubview(m_iconImg);

    m_nameLabel = View::make<Label>();
    // The design's size exactly, not cut to whole points.
    m_nameLabel->setFont(platform::graphics::Font::system(JOVToolClass::sizeWithPX(40)));
    m_nameLabel->setTextAlignment(platform::graphics::TextAlignment::center);
    contentView().addSubview(m_nameLabel);

    m_lineView = View::make();
    m_lineView->setBackgroundColor(hex("#2089FE"));
    m_lineView->setHidden(true);
    contentView().addSubview(m_lineView);
}

void KZSubControlTableViewCell::setEntityData(const KZSubControlEntity& entity)
{
    m_textItem = entity.imgName.empty();
    m_iconImg->setHidden(m_textItem);
    m_iconImg->setImage(m_textItem ? nullptr : platform::graphics::Image::named(entity.imgName));
    m_nameLabel->setHidden(entity.name.empty());
    m_nameLabel->setText(entity.name);
    m_nameLabel->setTextColor(m_textItem ? Color::black() : Color::white());
    m_lineView->setHidden(!entity.isSelect);
    setAccessibilityIdentifier(entity.imgName);
    setNeedsLayout();
}

void KZSubControlTableViewCell::layoutSubviews()
{
    CollectionViewCell::layoutSubviews();
    const Rect area = contentView().bounds();
    const double iconSide = w(90);
    m_iconImg->setFrame({ (area.width() - iconSide) / 2, 0, iconSide, iconSide });
    const double titleHeight = m_nameLabel->sizeThatFits({ area.width(), 0 }).height;
    const double titleTop = m_textItem ? iconSide - h(45) : iconSide + h(15);
    m_nameLabel->setFrame({ 0, titleTop, area.width(), titleHeight });
    m_lineView->setFrame({ (area.width() - w(100)) / 2, area.height() - h(6), w(100), h(6) });
}
