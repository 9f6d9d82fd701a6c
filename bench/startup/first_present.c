// Preloaded into a program under X11: the first time it puts pixels on a window (rather than on a
// pixmap), it writes "first-frame <CLOCK_MONOTONIC nanoseconds>" to $FIRST_FRAME_FILE and ends the
// process, so that its peak memory is that of reaching the first frame. Qt 5 and Qt 6 widgets and
// the Qt Quick software scene graph present through xcb (MIT-SHM or not), Mesa's software OpenGL
// through Xlib, so every program here is timed by the same event. The prototypes are written out
// to need no X11 headers; the IDs are 32-bit and xcb's void cookie is one unsigned int.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

// Returned by value from the xcb wrappers, so the program gets the sequence number of the real
// request unchanged and can still use it to check that request for errors.
typedef struct {
    unsigned int sequence;
} cookie_t;

// Drawables created as pixmaps: images put there are not yet on screen.
static uint32_t pixmaps[4096];
// Number of slots in use. They fill from index 0, and isPixmap reads no further than this.
static int pixmapCount;

// Stores the ID in the next free slot without looking for duplicates, since a repeated ID does not
// change what isPixmap answers. The bound keeps the write inside the array: once 4096 IDs are
// held, later ones are not recorded.
static void rememberPixmap(uint32_t id) {
    if (pixmapCount < (int)(sizeof pixmaps / sizeof pixmaps[0])) {
        pixmaps[pixmapCount++] = id;
    }
}

// Scans the recorded IDs from the oldest and stops at the first match. An ID that was never
// recorded gives 0 and so counts as a window, which is why each creation wrapper has to record its
// pixmap before the program can draw to it.
static int isPixmap(uint32_t id) {
    for (int i = 0; i < pixmapCount; ++i) {
        if (pixmaps[i] == id) {
            return 1;
        }
    }
    return 0;
}

// Returns only for a recorded pixmap. For any other drawable it writes the time and ends the
// process, so the drawing wrappers reach their real function only when the target is a pixmap.
static void presented(uint32_t drawable) {
    if (isPixmap(drawable)) {
        return;
    }
    struct timespec now;
    // Read before the environment lookup and the file work, so that their cost is not part of the
    // measured time.
    clock_gettime(CLOCK_MONOTONIC, &now);
    const char* path = getenv("FIRST_FRAME_FILE");
    if (path != NULL) {
        char line[64];
        // Seconds are widened to long long before the multiplication, so the product does not
        // depend on the width of time_t: 12 s and 345 ns give 12000000345. The longest possible
        // line fits well within 64 bytes, so length is the number of bytes to write, without the
        // terminating null.
        const int length = snprintf(line, sizeof line, "first-frame %lld\n",
                                    (long long)now.tv_sec * 1000000000LL + now.tv_nsec);
        // O_TRUNC drops the line of an earlier run, so the file holds one time only.
        const int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) {
            if (write(fd, line, (size_t)length) < 0) {
                // Nothing to do about it: the run then has no time.
            }
            close(fd);
        }
    }
    // Reached whether or not a time could be written. Unlike exit, _exit runs no atexit handlers
    // or static destructors, so the program's own teardown cannot add to its peak memory.
    _exit(0);
}

// Finds the next definition of the same symbol after this library in the search order; a plain
// call by name would come back to the wrapper. The pointer type is taken from the wrapper's own
// declaration, so each prototype here has to match the real function in argument order and widths.
#define NEXT(name) ((__typeof__(&name))dlsym(RTLD_NEXT, #name))

unsigned long XCreatePixmap(void* display, unsigned long drawable, unsigned width,
                            unsigned height, unsigned depth) {
    // Xlib chooses the ID itself, so the real call has to come first. In the xcb wrappers the
    // caller passes the ID in, and it can be recorded beforehand.
    const unsigned long id = NEXT(XCreatePixmap)(display, drawable, width, height, depth);
    rememberPixmap((uint32_t)id);
    return id;
}

cookie_t xcb_create_pixmap(void* c, uint8_t depth, uint32_t pid, uint32_t drawable, uint16_t width,
                           uint16_t height) {
    rememberPixmap(pid);
    return NEXT(xcb_create_pixmap)(c, depth, pid, drawable, width, height);
}

cookie_t xcb_create_pixmap_checked(void* c, uint8_t depth, uint32_t pid, uint32_t drawable,
                                   uint16_t width, uint16_t height) {
    rememberPixmap(pid);
    return NEXT(xcb_create_pixmap_checked)(c, depth, pid, drawable, width, height);
}

// The pixmap's pixels live in a shared memory segment, but it is still off screen. The frame
// counts once it is copied to a window, which xcb_copy_area sees.
cookie_t xcb_shm_create_pixmap(void* c, uint32_t pid, uint32_t drawable, uint16_t width,
                               uint16_t height, uint8_t depth, uint32_t shmseg, uint32_t offset) {
    rememberPixmap(pid);
    return NEXT(xcb_shm_create_pixmap)(c, pid, drawable, width, height, depth, shmseg, offset);
}

cookie_t xcb_shm_create_pixmap_checked(void* c, uint32_t pid, uint32_t drawable, uint16_t width,
                                       uint16_t height, uint8_t depth, uint32_t shmseg,
                                       uint32_t offset) {
    rememberPixmap(pid);
    return NEXT(xcb_shm_create_pixmap_checked)(c, pid, drawable, width, height, depth, shmseg,
                                               offset);
}

// The check comes before the real call, so the time is that of the program asking for its first
// image on a window, not of the server drawing it.
cookie_t xcb_put_image(void* c, uint8_t format, uint32_t drawable, uint32_t gc, uint16_t width,
                       uint16_t height, int16_t x, int16_t y, uint8_t leftPad, uint8_t depth,
                       uint32_t length, const uint8_t* data) {
    presented(drawable);
    return NEXT(xcb_put_image)(c, format, drawable, gc, width, height, x, y, leftPad, depth,
                               length, data);
}

cookie_t xcb_put_image_checked(void* c, uint8_t format, uint32_t drawable, uint32_t gc,
                               uint16_t width, uint16_t height, int16_t x, int16_t y,
                               uint8_t leftPad, uint8_t depth, uint32_t length,
                               const uint8_t* data) {
    presented(drawable);
    return NEXT(xcb_put_image_checked)(c, format, drawable, gc, width, height, x, y, leftPad,
                                       depth, length, data);
}

cookie_t xcb_shm_put_image(void* c, uint32_t drawable, uint32_t gc, uint16_t totalWidth,
                           uint16_t totalHeight, uint16_t srcX, uint16_t srcY, uint16_t srcWidth,
                           uint16_t srcHeight, int16_t dstX, int16_t dstY, uint8_t depth,
                           uint8_t format, uint8_t sendEvent, uint32_t shmseg, uint32_t offset) {
    presented(drawable);
    return NEXT(xcb_shm_put_image)(c, drawable, gc, totalWidth, totalHeight, srcX, srcY, srcWidth,
                                   srcHeight, dstX, dstY, depth, format, sendEvent, shmseg,
                                   offset);
}

cookie_t xcb_shm_put_image_checked(void* c, uint32_t drawable, uint32_t gc, uint16_t totalWidth,
                                   uint16_t totalHeight, uint16_t srcX, uint16_t srcY,
                                   uint16_t srcWidth, uint16_t srcHeight, int16_t dstX,
                                   int16_t dstY, uint8_t depth, uint8_t format, uint8_t sendEvent,
                                   uint32_t shmseg, uint32_t offset) {
    presented(drawable);
    return NEXT(xcb_shm_put_image_checked)(c, drawable, gc, totalWidth, totalHeight, srcX, srcY,
                                           srcWidth, srcHeight, dstX, dstY, depth, format,
                                           sendEvent, shmseg, offset);
}

// Only the destination decides. With a back buffer recorded as pixmap 5 and a window 9, copying 5
// to 9 is the first frame, while copying 9 to 5 is passed on.
cookie_t xcb_copy_area(void* c, uint32_t src, uint32_t dst, uint32_t gc, int16_t srcX,
                       int16_t srcY, int16_t dstX, int16_t dstY, uint16_t width, uint16_t height) {
    presented(dst);
    return NEXT(xcb_copy_area)(c, src, dst, gc, srcX, srcY, dstX, dstY, width, height);
}

cookie_t xcb_copy_area_checked(void* c, uint32_t src, uint32_t dst, uint32_t gc, int16_t srcX,
                               int16_t srcY, int16_t dstX, int16_t dstY, uint16_t width,
                               uint16_t height) {
    presented(dst);
    return NEXT(xcb_copy_area_checked)(c, src, dst, gc, srcX, srcY, dstX, dstY, width, height);
}

int XPutImage(void* display, unsigned long drawable, void* gc, void* image, int srcX, int srcY,
              int dstX, int dstY, unsigned width, unsigned height) {
    presented((uint32_t)drawable);
    return NEXT(XPutImage)(display, drawable, gc, image, srcX, srcY, dstX, dstY, width, height);
}

int XShmPutImage(void* display, unsigned long drawable, void* gc, void* image, int srcX, int srcY,
                 int dstX, int dstY, unsigned width, unsigned height, int sendEvent) {
    presented((uint32_t)drawable);
    return NEXT(XShmPutImage)(display, drawable, gc, image, srcX, srcY, dstX, dstY, width, height,
                              sendEvent);
}

// Here width and height come before the destination position, the reverse of xcb_copy_area, so the
// two argument lists cannot be swapped for each other.
int XCopyArea(void* display, unsigned long src, unsigned long dst, void* gc, int srcX, int srcY,
              unsigned width, unsigned height, int dstX, int dstY) {
    presented((uint32_t)dst);
    return NEXT(XCopyArea)(display, src, dst, gc, srcX, srcY, width, height, dstX, dstY);
}
