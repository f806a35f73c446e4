// Copying cairo images to windows. Where the server offers MIT-SHM (and can attach our segments:
// not across machines) each window has a shared image as large as the last one it showed; the
// rectangle is copied into it and put from there. Otherwise XPutImage sends the pixels over the
// connection. Either way cairo's 32-bit pixels are the server's x8r8g8b8 pixels as they are.

#include "platform/desktop/x11/x11_state.h"

#include <cairo.h>

#include <cstring>
#include <stdexcept>
#include <sys/ipc.h>
#include <sys/shm.h>

namespace desktop::x11 {

void X11Desktop::free_shm(ShmImage& shm)
{
    if (!shm.image)
        return;
    if (shm.busy)
        XSync(m.display, False);
    XShmDetach(m.display, &shm.info);
    shm.image->data = nullptr;
    XDestroyImage(shm.image);
    shmdt(shm.info.shmaddr);
    shm = {};
}

bool X11Desktop::ensure_shm(WindowRecord& w, int width, int height)
{
    if (w.shm.image && w.shm.image->width >= width && w.shm.image->height >= height)
        return true;
    free_shm(w.shm);
    ShmImage& shm = w.shm;
    shm.image = XShmCreateImage(m.display, m.visual, static_cast<unsigned>(m.depth), ZPixmap, nullptr,
        &shm.info, static_cast<unsigned>(width), static_cast<unsigned>(height));
    if (!shm.image)
        return false;
    size_t bytes = static_cast<size_t>(shm.image->bytes_per_line) * static_cast<size_t>(height);
    shm.info.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    void* address = shm.info.shmid >= 0 ? shmat(shm.info.shmid, nullptr, 0) : reinterpret_cast<void*>(-1);
    if (address == reinterpret_cast<void*>(-1)) {
        if (shm.info.shmid >= 0)
            shmctl(shm.info.shmid, IPC_RMID, nullptr);
        XDestroyImage(shm.image);
        shm = {};
        m.shm = false;
        return false;
    }
    shm.info.shmaddr = shm.image->data = static_cast<char*>(address);
    shm.info.readOnly = False;
    bool attached = false;
    {
        ErrorTrap trap(m.display);
        attached = XShmAttach(m.display, &shm.info) && !trap.failed();
    }
    // Marked for removal now: it goes when both sides have detached, even if we die.
    shmctl(shm.info.shmid, IPC_RMID, nullptr);
    if (!attached) {
        shm.image->data = nullptr;
        XDestroyImage(shm.image);
        shmdt(address);
        shm = {};
        m.shm = false; // a server that cannot attach one segment attaches none
        return false;
    }
    return true;
}

void X11Desktop::present(WindowId id, cairo_surface_t* image, Rect rect)
{
    WindowRecord& w = m.get(id);
    if (!image || cairo_surface_status(image) != CAIRO_STATUS_SUCCESS
        || cairo_surface_get_type(image) != CAIRO_SURFACE_TYPE_IMAGE
        || (cairo_image_surface_get_format(image) != CAIRO_FORMAT_ARGB32
            && cairo_image_surface_get_format(image) != CAIRO_FORMAT_RGB24))
        throw std::invalid_argument("x11 desktop: present needs an ARGB32 or RGB24 image surface");
    cairo_surface_flush(image);
    int width = cairo_image_surface_get_width(image), height = cairo_image_surface_get_height(image);
    int stride = cairo_image_surface_get_stride(image);
    unsigned char* data = cairo_image_surface_get_data(image);
    Rect r = rect.intersected({ 0, 0, width, height })
                 .intersected({ 0, 0, std::max(1, w.bounds.width), std::max(1, w.bounds.height) });
    if (r.empty() || !data)
        return;
    auto uw = static_cast<unsigned>(r.width), uh = static_cast<unsigned>(r.height);

    // The first frame of a window goes by XPutImage: setting up a shared segment takes round trips
    // that would delay it. Later frames go through the segment, made right after.
    bool first = !w.shm.image && !w.presented;
    w.presented = true;
    if (m.shm && !first && ensure_shm(w, width, height)) {
        ShmImage& shm = w.shm;
        if (shm.busy) {
            XSync(m.display, False); // the server has read the previous put once it answers
            shm.busy = false;
        }
        for (int y = r.y; y < r.bottom(); ++y)
            std::memcpy(shm.image->data + static_cast<ptrdiff_t>(y) * shm.image->bytes_per_line + r.x * 4,
                data + static_cast<ptrdiff_t>(y) * stride + r.x * 4, static_cast<size_t>(r.width) * 4);
        XShmPutImage(m.display, w.xid, m.gc, shm.image, r.x, r.y, r.x, r.y, uw, uh, True);
        shm.busy = true;
    } else {
        XImage* x = XCreateImage(m.display, m.visual, static_cast<unsigned>(m.depth), ZPixmap, 0,
            reinterpret_cast<char*>(data), static_cast<unsigned>(width), static_cast<unsigned>(height), 32,
            stride);
        if (!x)
            throw std::runtime_error("x11 desktop: XCreateImage failed");
        XPutImage(m.display, w.xid, m.gc, x, r.x, r.y, r.x, r.y, uw, uh);
        x->data = nullptr; // cairo owns the pixels
        XDestroyImage(x);
        if (first && m.shm) {
            XFlush(m.display);
            ensure_shm(w, width, height);
        }
    }
    XFlush(m.display);
}

} // namespace desktop::x11
