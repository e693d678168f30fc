#pragma once

typedef struct _cairo_surface cairo_surface_t;

namespace platform::graphics {

// Where the pixels of new ARGB32 surfaces live. A large surface (a full-screen picture or frame)
// gets memory mapped for it alone, which goes back to the system the moment the surface is let
// go: the allocator would keep a freed full-screen picture's megabytes for later use, and the
// process would stay as large as its peak. Its whole 2 MB stretches are asked for as large pages:
// a full screen at 3x is some 2,700 small pages, and the fault taken at the first touch of each
// costs more than drawing into it (tens of milliseconds on a virtual machine), where a large page
// costs one fault. The stretch past the last whole 2 MB keeps small pages, so a surface holds no
// more memory than its pixels need.
class PixelMemory {
public:
    // A new surface of that many pixels, all clear; an error surface (as Cairo's own) when the size
    // is unusable or no memory is left.
    static cairo_surface_t* newSurface(int width, int height);

    // Makes the memory of `count` surfaces of that size ready ahead, on a thread of its own: mapped
    // and faulted in, for the next new surfaces of that size to take. A launch draws a full-screen
    // picture and a full-screen frame as its very first work, and faulting in a full screen of new
    // memory costs more than drawing it; done ahead, it passes while the app starts. Memory that no
    // surface took within `holdSeconds` goes back to the system. Once a process; any thread.
    static void prepareSurfaces(int width, int height, int count);

    static constexpr double holdSeconds = 3;

    // Surfaces from this size on get a mapping of their own.
    static constexpr long ownMappingFrom = 1 << 20;
    static constexpr long largePage = 2 << 20;
};

} // namespace platform::graphics
