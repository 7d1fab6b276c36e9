/* Types keys into a window with XTest and watches the window's damage
 * (XDamage): the time from a key press to the first drawing the window
 * shows, and keys typed at a steady rate.
 *
 * Usage:
 *   key_to_damage TITLE latency N
 *       N keys one at a time: press, wait for the window's first damage,
 *       release, let the window settle. Prints one line: "median MS p95 MS
 *       min MS max MS lost N" (lost: keys that drew nothing within 2 s).
 *   key_to_damage TITLE paced N RATE
 *       N keys at RATE keys a second, not waiting for the window, then waits
 *       until it has drawn nothing for 0.5 s. Twelve keys typed one at a time
 *       before tell how many damage events a key's picture makes (R). Prints
 *       "sent N in S s, damage D (R a key), drawn D/R, behind at most K": K
 *       is the most keys typed that the window had not drawn yet. With RATE
 *       0 nothing is typed: it only waits for a quiet window.
 *   key_to_damage TITLE same-after N RATE
 *       The window's pixels, then "paced N RATE", then its pixels again.
 *       Prints "same" when they agree, else "differs" (N a multiple of 4
 *       brings a cursor back to where it was, if no key was dropped).
 *
 * The keys cycle Down, Right, Up, Left, so that no key follows itself and
 * nothing takes them for a held key's repeat. The window must be a child
 * of the root window (as it is without a window manager). */
#define _DEFAULT_SOURCE
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

static Display* display;
static Window window;
static int damage_event;
static KeyCode keys[4];

static double now_ms(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec * 1e3 + (double)t.tv_nsec / 1e6;
}

static void sleep_until_ms(double when) {
    struct timespec t;
    t.tv_sec = (time_t)(when / 1e3);
    t.tv_nsec = (long)((when - (double)t.tv_sec * 1e3) * 1e6);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &t, NULL) != 0) {
    }
}

static int ignore_errors(Display* d, XErrorEvent* e) {
    (void)d;
    (void)e;
    return 0;
}

static int viewable(Window w) {
    XWindowAttributes a;
    return XGetWindowAttributes(display, w, &a) && a.map_state == IsViewable;
}

static Window find_window(const char* title) {
    Window root = DefaultRootWindow(display);
    Window parent = 0;
    Window* children = NULL;
    unsigned count = 0;
    Window found = 0;
    if (!XQueryTree(display, root, &root, &parent, &children, &count)) return 0;
    for (unsigned i = 0; i < count && found == 0; ++i) {
        /* Any type: chessboard's title is UTF-8, and it goes on with the
         * side to move ("Chess Program — White to move"). */
        Atom type = None;
        int format = 0;
        unsigned long items = 0;
        unsigned long left = 0;
        unsigned char* name = NULL;
        if (XGetWindowProperty(display, children[i], XA_WM_NAME, 0, 256, False, AnyPropertyType,
                               &type, &format, &items, &left, &name) == Success &&
            name != NULL) {
            if (format == 8 && strncmp((const char*)name, title, strlen(title)) == 0 &&
                viewable(children[i]))
                found = children[i];
            XFree(name);
        }
    }
    if (children != NULL) XFree(children);
    return found;
}

/* Waits up to timeout_ms for the next damage of the window; returns its
 * arrival time, or a negative number. Other events are dropped. */
static double next_damage(double timeout_ms) {
    const double deadline = now_ms() + timeout_ms;
    for (;;) {
        while (XPending(display) > 0) {
            XEvent e;
            XNextEvent(display, &e);
            if (e.type == damage_event + XDamageNotify) return now_ms();
        }
        const double left = deadline - now_ms();
        if (left <= 0) return -1;
        struct pollfd p = {ConnectionNumber(display), POLLIN, 0};
        poll(&p, 1, (int)(left + 1));
    }
}

/* Counts damage until the window has drawn nothing for quiet_ms. */
static long settle(double quiet_ms) {
    long count = 0;
    while (next_damage(quiet_ms) >= 0)
        ++count;
    return count;
}

static void key(int index, Bool press) {
    XTestFakeKeyEvent(display, keys[index % 4], press, CurrentTime);
}

static int compare_doubles(const void* a, const void* b) {
    const double x = *(const double*)a;
    const double y = *(const double*)b;
    return x < y ? -1 : x > y;
}

static int latency(int n) {
    double* times = calloc((size_t)n, sizeof(double));
    int measured = 0;
    if (times == NULL) return 1;
    settle(200);
    for (int i = 0; i < n; ++i) {
        const double start = now_ms();
        key(i, True);
        XFlush(display);
        const double drawn = next_damage(2000);
        key(i, False);
        XFlush(display);
        if (drawn >= 0) times[measured++] = drawn - start;
        settle(15);
    }
    const int lost = n - measured;
    if (measured == 0) {
        printf("median - p95 - min - max - lost %d\n", lost);
        free(times);
        return 1;
    }
    qsort(times, (size_t)measured, sizeof(double), compare_doubles);
    const double median =
        measured % 2 ? times[measured / 2] : (times[measured / 2 - 1] + times[measured / 2]) / 2;
    int p95 = (int)(0.95 * measured + 0.5) - 1;
    if (p95 < 0) p95 = 0;
    printf("median %.3f p95 %.3f min %.3f max %.3f lost %d\n", median, times[p95], times[0],
           times[measured - 1], lost);
    free(times);
    return 0;
}

static void paced(int n, double rate) {
    /* How many damage events one key's picture makes (a window may draw a
     * key's picture in several rectangles): twelve keys one at a time, the
     * last eight counted. */
    double per_key = 1;
    if (rate > 0) {
        long calibration = 0;
        settle(100);
        for (int i = 0; i < 12; ++i) {
            key(i, True);
            key(i, False);
            XFlush(display);
            const long drawn = settle(15);
            if (i >= 4) calibration += drawn;
        }
        if (calibration > 0) per_key = calibration / 8.0;
    }
    const double start = now_ms();
    long damage = 0;
    double behind = 0;
    for (int i = 0; i < n && rate > 0; ++i) {
        sleep_until_ms(start + i * 1e3 / rate);
        key(i, True);
        key(i, False);
        XFlush(display);
        while (XPending(display) > 0) {
            XEvent e;
            XNextEvent(display, &e);
            if (e.type == damage_event + XDamageNotify) ++damage;
        }
        /* Keys typed that the window has not drawn yet: how far behind it
         * has fallen. */
        const double late = i + 1 - damage / per_key;
        if (late > behind) behind = late;
    }
    const double typed = (now_ms() - start) / 1e3;
    damage += settle(500);
    printf("sent %d in %.3f s, damage %ld (%.2f a key), drawn %.0f, behind at most %.0f\n",
           rate > 0 ? n : 0, typed, damage, per_key, damage / per_key, behind);
}

static XImage* snapshot(void) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(display, window, &a)) return NULL;
    return XGetImage(display, window, 0, 0, (unsigned)a.width, (unsigned)a.height, AllPlanes,
                     ZPixmap);
}

static int same_images(XImage* a, XImage* b) {
    if (a == NULL || b == NULL || a->width != b->width || a->height != b->height) return 0;
    for (int y = 0; y < a->height; ++y) {
        for (int x = 0; x < a->width; ++x) {
            if (XGetPixel(a, x, y) != XGetPixel(b, x, y)) return 0;
        }
    }
    return 1;
}

int main(int argc, char** argv) {
    if (argc < 4) {
        fprintf(stderr,
                "usage: key_to_damage TITLE latency N | paced N RATE | same-after N RATE\n");
        return 2;
    }
    display = XOpenDisplay(NULL);
    if (display == NULL) {
        fprintf(stderr, "key_to_damage: cannot open display\n");
        return 1;
    }
    XSetErrorHandler(ignore_errors);
    int error_base = 0;
    int major = 0;
    int minor = 0;
    if (!XDamageQueryExtension(display, &damage_event, &error_base) ||
        !XTestQueryExtension(display, &error_base, &error_base, &major, &minor)) {
        fprintf(stderr, "key_to_damage: the X server lacks XDamage or XTest\n");
        return 1;
    }
    for (int tries = 0; tries < 200 && window == 0; ++tries) {
        window = find_window(argv[1]);
        if (window == 0) sleep_until_ms(now_ms() + 50);
    }
    if (window == 0) {
        fprintf(stderr, "key_to_damage: no window titled \"%s\"\n", argv[1]);
        return 1;
    }
    const KeySym syms[4] = {XK_Down, XK_Right, XK_Up, XK_Left};
    for (int i = 0; i < 4; ++i)
        keys[i] = XKeysymToKeycode(display, syms[i]);
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    XDamageCreate(display, window, XDamageReportRawRectangles);
    XSync(display, False);

    const char* mode = argv[2];
    const int n = atoi(argv[3]);
    if (strcmp(mode, "latency") == 0) return latency(n);
    if (argc < 5) {
        fprintf(stderr, "key_to_damage: %s needs N and RATE\n", mode);
        return 2;
    }
    const double rate = atof(argv[4]);
    if (strcmp(mode, "paced") == 0) {
        paced(n, rate);
        return 0;
    }
    if (strcmp(mode, "same-after") == 0) {
        settle(300);
        XImage* before = snapshot();
        paced(n, rate);
        XImage* after = snapshot();
        printf("%s\n", same_images(before, after) ? "same" : "differs");
        return 0;
    }
    fprintf(stderr, "key_to_damage: unknown mode %s\n", mode);
    return 2;
}
