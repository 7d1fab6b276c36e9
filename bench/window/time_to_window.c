/* Starts a program and prints, in milliseconds, how long it took until a
 * top-level window titled TITLE was mapped and showed something other than
 * black at pixel (X, Y). The program is left running; its pid goes to
 * standard error as "pid N".
 *
 * Usage: time_to_window TITLE X Y PROGRAM [ARGS...]
 */
#define _DEFAULT_SOURCE
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>
#include <time.h>
#include <unistd.h>

static double now_ms(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec * 1e3 + (double)t.tv_nsec / 1e6;
}

static int titled(Display* d, Window w, const char* title) {
    char* name = NULL;
    int match = 0;
    if (XFetchName(d, w, &name) && name != NULL) {
        match = strcmp(name, title) == 0;
        XFree(name);
    }
    return match;
}

static int ignore_errors(Display* d, XErrorEvent* e) {
    (void)d;
    (void)e;
    return 0;
}

int main(int argc, char** argv) {
    if (argc < 5) {
        fprintf(stderr, "usage: time_to_window TITLE X Y PROGRAM [ARGS...]\n");
        return 2;
    }
    const char* title = argv[1];
    const int px = atoi(argv[2]);
    const int py = atoi(argv[3]);
    Display* d = XOpenDisplay(NULL);
    if (d == NULL) {
        fprintf(stderr, "time_to_window: cannot open display\n");
        return 1;
    }
    XSetErrorHandler(ignore_errors);
    Window root = DefaultRootWindow(d);
    XSelectInput(d, root, SubstructureNotifyMask);
    XSync(d, False);

    const double start = now_ms();
    pid_t pid = fork();
    if (pid == 0) {
        /* Our standard output is for the figures alone. */
        if (freopen("/dev/null", "w", stdout) == NULL) _exit(127);
        execvp(argv[4], argv + 4);
        _exit(127);
    }
    fprintf(stderr, "pid %d\n", (int)pid);

    /* A program may destroy its first window and open another (SDL does so
     * for an OpenGL renderer): the clock stops at the first titled window
     * that shows something. */
    Window window = 0;
    double mapped = 0;
    const double deadline = start + 10000;
    while (now_ms() < deadline) {
        while (XPending(d) > 0) {
            XEvent e;
            XNextEvent(d, &e);
            if (e.type == MapNotify && titled(d, e.xmap.window, title)) {
                window = e.xmap.window;
                mapped = now_ms();
            } else if (e.type == DestroyNotify && e.xdestroywindow.window == window) {
                window = 0;
            }
        }
        if (window != 0) {
            XImage* image = XGetImage(d, window, px, py, 1, 1, AllPlanes, ZPixmap);
            if (image != NULL) {
                const unsigned long pixel = XGetPixel(image, 0, 0);
                XDestroyImage(image);
                if ((pixel & 0xFFFFFF) != 0) {
                    printf("%.1f %.1f\n", now_ms() - start, mapped - start);
                    return 0;
                }
            }
        }
        usleep(200);
    }
    if (window == 0) {
        fprintf(stderr, "time_to_window: no window titled \"%s\"\n", title);
        return 1;
    }
    fprintf(stderr, "time_to_window: the window stayed black\n");
    return 1;
}
