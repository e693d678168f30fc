#include "foundation/ui/UIDeviceTFDevice.h"

#include "platform/core/Device.h"

void UIDeviceTFDevice::switchNewOrientation(int orientation)
{
    auto& device = platform::core::Device::current();
    device.setOrientation(0);
    device.setOrientation(orientation);
}
