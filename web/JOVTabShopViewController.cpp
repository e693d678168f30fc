#include "web/JOVTabShopViewController.h"

std::string JOVTabShopViewController::className() const
{
    return "JOVTabShopViewController";
}
