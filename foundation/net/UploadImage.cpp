#include "foundation/net/UploadImage.h"

#include "platform/graphics/Image.h"

UploadImage UploadImage::from(const platform::graphics::Image& image)
{
    UploadImage upload;
    upload.png = image.pngData();
    if (!upload.png || upload.png->empty())
        upload.jpeg = image.jpegData(1.0).value_or("");
    return upload;
}
