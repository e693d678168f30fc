#include "web/JOVTabTransViewController.h"

std::string JOVTabTransViewController::className() const
{
    return "JOVTabTransViewController";
}
