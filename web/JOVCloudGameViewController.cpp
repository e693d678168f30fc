#include "web/JOVCloudGameViewController.h"

JOVCloudGameViewController::JOVCloudGameViewController()
{
    setIsFullScreen(true);
}

std::string JOVCloudGameViewController::className() const
{
    return "JOVCloudGameViewController";
}
