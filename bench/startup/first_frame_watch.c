// Times a program's start the same way for every program, from outside it, as an X client:
//
//   first_frame_watch stamp <file> <program> [arguments…]
//       writes "<pid> <CLOCK_MONOTONIC ns>" to <file> and becomes <program> (same pid): the launch.
//   first_frame_watch watch <file> <timeout ms> <command…>
//       runs <command> (which ends in a `stamp <file>` of the program, e.g. behind
//       dbus-run-session) and waits for the first top-level window to be mapped. From then on, at
//       the map and at every DAMAGE report on that window, it reads a fixed 16 × 16 grid of single
//       pixels (so the cost does not depend on the window's size); the first time they are not
//       all one colour is the first frame. The program is stopped there, its peak memory (VmHWM)
//       and CPU time (on-CPU time of its threads, schedstat) are read, and it is killed.
//       Prints: first_frame_ms cpu_ms peak_kib width height
#define _GNU_SOURCE
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>

enum { grid = 16 };

static long long nowNs(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (long long)t.tv_sec * 1000000000LL + t.tv_nsec;
}

static int stamp(const char* file, char** command) {
    FILE* out = fopen(file, "w");
    if (out == NULL) {
        return 127;
    }
    fprintf(out, "%d %lld\n", (int)getpid(), nowNs());
    fclose(out);
    execvp(command[0], command);
    return 127;
}

// True when the sampled pixels are not all one colour.
static int drawn(xcb_connection_t* c, xcb_window_t window, int width, int height) {
    xcb_get_image_cookie_t cookies[grid * grid];
    for (int row = 0; row < grid; ++row) {
        for (int column = 0; column < grid; ++column) {
            const int x = (2 * column + 1) * width / (2 * grid);
            const int y = (2 * row + 1) * height / (2 * grid);
            cookies[row * grid + column] = xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, window,
                                                         (int16_t)x, (int16_t)y, 1, 1, ~0U);
        }
    }
    uint32_t first = 0;
    int haveFirst = 0;
    int varied = 0;
    for (int i = 0; i < grid * grid; ++i) {
        xcb_get_image_reply_t* reply = xcb_get_image_reply(c, cookies[i], NULL);
        if (reply == NULL) {
            continue;
        }
        uint32_t pixel = 0;
        if (xcb_get_image_data_length(reply) >= 4) {
            memcpy(&pixel, xcb_get_image_data(reply), 4);
            pixel &= 0xFFFFFFU;
            if (!haveFirst) {
                first = pixel;
                haveFirst = 1;
            } else if (pixel != first) {
                varied = 1;
            }
        }
        free(reply);
    }
    return varied;
}

static long peakKib(int pid) {
    char path[64];
    snprintf(path, sizeof path, "/proc/%d/status", pid);
    FILE* in = fopen(path, "r");
    long kib = -1;
    char line[256];
    while (in != NULL && fgets(line, sizeof line, in) != NULL) {
        if (sscanf(line, "VmHWM: %ld", &kib) == 1) {
            break;
        }
    }
    if (in != NULL) {
        fclose(in);
    }
    return kib;
}

static double cpuMs(int pid) {
    char path[64];
    snprintf(path, sizeof path, "/proc/%d/task", pid);
    DIR* tasks = opendir(path);
    long long ns = 0;
    struct dirent* task;
    while (tasks != NULL && (task = readdir(tasks)) != NULL) {
        if (task->d_name[0] == '.') {
            continue;
        }
        char file[320];
        snprintf(file, sizeof file, "/proc/%d/task/%s/schedstat", pid, task->d_name);
        FILE* in = fopen(file, "r");
        long long onCpu = 0;
        if (in != NULL) {
            if (fscanf(in, "%lld", &onCpu) == 1) {
                ns += onCpu;
            }
            fclose(in);
        }
    }
    if (tasks != NULL) {
        closedir(tasks);
    }
    return (double)ns / 1e6;
}

static int watch(const char* file, int timeoutMs, char** command) {
    xcb_connection_t* c = xcb_connect(NULL, NULL);
    if (xcb_connection_has_error(c)) {
        fprintf(stderr, "first_frame_watch: no X display\n");
        return 2;
    }
    xcb_damage_query_version_reply_t* version =
        xcb_damage_query_version_reply(c, xcb_damage_query_version(c, 1, 1), NULL);
    const xcb_query_extension_reply_t* damage = xcb_get_extension_data(c, &xcb_damage_id);
    if (version == NULL || damage == NULL || !damage->present) {
        fprintf(stderr, "first_frame_watch: the X server has no DAMAGE extension\n");
        return 2;
    }
    free(version);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c);
    unlink(file);

    const pid_t child = fork();
    if (child == 0) {
        // The program's own output goes to $PROGRAM_OUTPUT (plotwright's phase clocks), or nowhere.
        const char* output = getenv("PROGRAM_OUTPUT");
        const int out = open(output != NULL ? output : "/dev/null", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out >= 0) {
            dup2(out, STDOUT_FILENO);
            dup2(out, STDERR_FILENO);
            close(out);
        }
        execvp(command[0], command);
        _exit(127);
    }
    xcb_window_t window = 0;
    int width = 0;
    int height = 0;
    long long frame = 0;
    const long long deadline = nowNs() + (long long)timeoutMs * 1000000LL;
    struct pollfd fd = {xcb_get_file_descriptor(c), POLLIN, 0};
    while (frame == 0 && nowNs() < deadline) {
        xcb_generic_event_t* event = xcb_poll_for_event(c);
        if (event == NULL) {
            if (xcb_connection_has_error(c)) {
                break;
            }
            poll(&fd, 1, 20);
            continue;
        }
        const int type = event->response_type & 0x7F;
        if (type == XCB_MAP_NOTIFY && window == 0) {
            const xcb_map_notify_event_t* map = (const xcb_map_notify_event_t*)event;
            xcb_get_geometry_reply_t* geometry =
                xcb_get_geometry_reply(c, xcb_get_geometry(c, map->window), NULL);
            if (!map->override_redirect && geometry != NULL && geometry->width >= 64 &&
                geometry->height >= 64) {
                window = map->window;
                width = geometry->width;
                height = geometry->height;
                xcb_damage_create(c, xcb_generate_id(c), window,
                                  XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
                // A window may be painted by the server as it is mapped (its background).
                if (drawn(c, window, width, height)) {
                    frame = nowNs();
                }
            }
            free(geometry);
        } else if (type == XCB_CONFIGURE_NOTIFY && window != 0) {
            const xcb_configure_notify_event_t* configure = (const xcb_configure_notify_event_t*)event;
            if (configure->window == window) {
                width = configure->width;
                height = configure->height;
            }
        } else if (type == damage->first_event + XCB_DAMAGE_NOTIFY && window != 0) {
            const xcb_damage_notify_event_t* notify = (const xcb_damage_notify_event_t*)event;
            xcb_damage_subtract(c, notify->damage, XCB_NONE, XCB_NONE);
            if (drawn(c, window, width, height)) {
                frame = nowNs();
            }
        }
        free(event);
    }

    int pid = 0;
    long long start = 0;
    FILE* in = fopen(file, "r");
    if (in != NULL) {
        if (fscanf(in, "%d %lld", &pid, &start) != 2) {
            pid = 0;
        }
        fclose(in);
    }
    double cpu = -1;
    long kib = -1;
    if (pid > 0) {
        kill(pid, SIGSTOP);
        cpu = cpuMs(pid);
        kib = peakKib(pid);
        kill(pid, SIGKILL);
    }
    // dbus-run-session ends with its program.
    for (int i = 0; i < 200 && waitpid(child, NULL, WNOHANG) == 0; ++i) {
        usleep(10000);
    }
    if (waitpid(child, NULL, WNOHANG) == 0) {
        kill(child, SIGKILL);
        waitpid(child, NULL, 0);
    }
    xcb_disconnect(c);
    if (frame == 0 || pid == 0) {
        printf("no-frame\n");
        return 1;
    }
    printf("%.1f %.1f %ld %d %d\n", (double)(frame - start) / 1e6, cpu, kib, width, height);
    return 0;
}

int main(int argc, char** argv) {
    if (argc >= 4 && strcmp(argv[1], "stamp") == 0) {
        return stamp(argv[2], argv + 3);
    }
    if (argc >= 5 && strcmp(argv[1], "watch") == 0) {
        return watch(argv[2], atoi(argv[3]), argv + 4);
    }
    fprintf(stderr, "usage: %s stamp <file> <program…> | watch <file> <timeout ms> <command…>\n",
            argv[0]);
    return 64;
}
