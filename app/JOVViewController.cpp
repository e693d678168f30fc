#include "app/JOVViewController.h"

#include "platform/ui/View.h"

void JOVViewController::viewDidLoad()
{
    view()->setBackgroundColor(platform::graphics::Color::white());
}
