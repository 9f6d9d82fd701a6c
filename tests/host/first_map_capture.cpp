// Starts a program under X11 and reads its top-level window the moment the X server maps it, before
// the program can react to being mapped; then again once the program reports its first frame
// ("first-frame" on its standard output, as plotwright does with PLOTWRIGHT_FIRST_FRAME_CLOCK).
// Prints the window's geometry, how many colours the mapped window showed and which share of its
// pixels already were those of the drawn frame (both pictures go to $FIRST_MAP_PICTURES when set).
// Usage: plotwright-first-map-capture program [arguments…]
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

std::vector<std::uint32_t> capture(xcb_connection_t* c, xcb_window_t window, int width, int height) {
    Reply<xcb_get_image_reply_t> image(
        xcb_get_image_reply(c,
                            xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0,
                                          static_cast<std::uint16_t>(width),
                                          static_cast<std::uint16_t>(height), ~0U),
                            nullptr),
        &std::free);
    std::vector<std::uint32_t> pixels;
    if (!image || xcb_get_image_data_length(image.get()) !=
                      static_cast<int>(static_cast<std::size_t>(width) * height * 4)) {
        return pixels;
    }
    pixels.resize(static_cast<std::size_t>(width) * height);
    std::memcpy(pixels.data(), xcb_get_image_data(image.get()), pixels.size() * 4);
    for (auto& pixel : pixels) {
        pixel &= 0xFFFFFFU;
    }
    return pixels;
}

// For looking at a failure: the picture as a PPM file.
void save(const std::vector<std::uint32_t>& pixels, int width, int height, const std::string& path) {
    FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr) {
        return;
    }
    std::fprintf(out, "P6\n%d %d\n255\n", width, height);
    for (const std::uint32_t pixel : pixels) {
        const unsigned char rgb[3] = {static_cast<unsigned char>(pixel >> 16),
                                      static_cast<unsigned char>(pixel >> 8),
                                      static_cast<unsigned char>(pixel)};
        std::fwrite(rgb, 1, 3, out);
    }
    std::fclose(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s program [arguments…]\n", argv[0]);
        return 64;
    }
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c) != 0) {
        std::fprintf(stderr, "no X display\n");
        return 1;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c);

    int out[2];
    if (pipe(out) != 0) {
        return 1;
    }
    const pid_t child = fork();
    if (child == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        execvp(argv[1], argv + 1);
        _exit(127);
    }
    close(out[1]);

    xcb_window_t window = 0;
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> atMap;
    while (window == 0) {
        Reply<xcb_generic_event_t> event(xcb_wait_for_event(c), &std::free);
        if (!event) {
            std::fprintf(stderr, "X connection lost\n");
            return 1;
        }
        if ((event->response_type & 0x7F) != XCB_MAP_NOTIFY) {
            continue;
        }
        const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event.get());
        if (map->override_redirect != 0) {
            continue;
        }
        // The geometry and the picture come in this order from the server, before any reply of
        // the program to the map can be drawn by it (its own requests queue behind ours).
        xcb_grab_server(c);
        Reply<xcb_get_geometry_reply_t> geometry(
            xcb_get_geometry_reply(c, xcb_get_geometry(c, map->window), nullptr), &std::free);
        if (geometry) {
            window = map->window;
            width = geometry->width;
            height = geometry->height;
            atMap = capture(c, window, width, height);
            std::printf("mapped %dx%d+%d+%d\n", width, height, geometry->x, geometry->y);
        }
        xcb_ungrab_server(c);
        xcb_flush(c);
    }

    // Wait for the program's own first frame.
    FILE* programOut = fdopen(out[0], "r");
    char line[256];
    bool framed = false;
    while (std::fgets(line, sizeof line, programOut) != nullptr) {
        if (std::strncmp(line, "first-frame ", 12) == 0) {
            framed = true;
            break;
        }
    }
    // Its put-image requests reach the server shortly after it reports the frame, later on a busy
    // machine: read the window until two readings 100 ms apart agree (at most 5 s).
    std::vector<std::uint32_t> drawn;
    for (int reading = 0; reading < 50; ++reading) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        std::vector<std::uint32_t> now = capture(c, window, width, height);
        const bool settled = !now.empty() && now == drawn;
        drawn = std::move(now);
        if (settled) {
            break;
        }
    }
    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);
    if (!framed || atMap.empty() || drawn.size() != atMap.size()) {
        std::fprintf(stderr, "no frame to compare (reported: %d)\n", framed ? 1 : 0);
        return 1;
    }
    if (const char* folder = std::getenv("FIRST_MAP_PICTURES")) {
        save(atMap, width, height, std::string(folder) + "/at-map.ppm");
        save(drawn, width, height, std::string(folder) + "/drawn.ppm");
    }
    const std::set<std::uint32_t> colours(atMap.begin(), atMap.end());
    std::size_t same = 0;
    for (std::size_t i = 0; i < atMap.size(); ++i) {
        same += atMap[i] == drawn[i] ? 1 : 0;
    }
    std::printf("colours-at-map %zu\n", colours.size());
    std::printf("same-as-frame %.4f\n", static_cast<double>(same) / static_cast<double>(atMap.size()));
    xcb_disconnect(c);
    return 0;
}
