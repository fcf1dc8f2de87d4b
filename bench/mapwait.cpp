// Starts a program and times it to the moment its top-level window titled TITLE is mapped,
// then reads its resident memory: at that moment, and once more after it has had time to
// paint and settle. Finally it asks the window to close as a window manager does
// (WM_DELETE_WINDOW) and ends the program outright if it is still running 10 s later.
// Used by startup.sh; it needs a display without a window manager, such as a bare Xvfb.
//
//   mapwait TITLE PROGRAM [ARGS...]
//
// Prints one line: milliseconds to the mapped window, the CPU milliseconds the program used
// until then (all its threads; a figure that another load on the machine hardly moves),
// VmRSS at the map, VmRSS settled and VmHWM settled, the three in KiB. Exit code 0 on success, 1 on any failure (named on
// standard error).
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {
constexpr int kMapTimeoutMs = 30000;
constexpr int kSettleMs = 1000;
constexpr int kExitTimeoutMs = 10000;

double nowMs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

void sleepMs(int ms)
{
    const timespec t{ms / 1000, (ms % 1000) * 1000000L};
    nanosleep(&t, nullptr);
}

// A field of /proc/PID/status in KiB, or -1.
long statusKiB(pid_t pid, const char *field)
{
    const std::string path = "/proc/" + std::to_string(pid) + "/status";
    FILE *file = std::fopen(path.c_str(), "r");
    if (!file)
        return -1;
    char line[256];
    long value = -1;
    const size_t length = std::strlen(field);
    while (std::fgets(line, sizeof line, file)) {
        if (std::strncmp(line, field, length) == 0 && line[length] == ':') {
            value = std::strtol(line + length + 1, nullptr, 10);
            break;
        }
    }
    std::fclose(file);
    return value;
}

// CPU time of all the program's threads so far, from the scheduler's statistics, or -1.
double cpuMs(pid_t pid)
{
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR *dir = opendir(tasks.c_str());
    if (!dir)
        return -1;
    double total = 0;
    while (const dirent *entry = readdir(dir)) {
        if (entry->d_name[0] == '.')
            continue;
        FILE *file = std::fopen((tasks + "/" + entry->d_name + "/schedstat").c_str(), "r");
        if (!file)
            continue;
        unsigned long long ns = 0;
        if (std::fscanf(file, "%llu", &ns) == 1)
            total += ns / 1e6;
        std::fclose(file);
    }
    closedir(dir);
    return total;
}

std::string textProperty(Display *display, Window window, Atom property)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    std::string text;
    if (XGetWindowProperty(display, window, property, 0, 1024, False, AnyPropertyType, &type,
                           &format, &count, &after, &data) == Success && data) {
        if (format == 8)
            text.assign(reinterpret_cast<const char *>(data), count);
        XFree(data);
    }
    return text;
}

// The window's title as the toolkit set it: the EWMH name first, then the ICCCM one.
std::string windowTitle(Display *display, Window window)
{
    std::string title = textProperty(display, window, XInternAtom(display, "_NET_WM_NAME", False));
    return title.empty() ? textProperty(display, window, XA_WM_NAME) : title;
}

bool exited(pid_t pid, int *status)
{
    return waitpid(pid, status, WNOHANG) == pid;
}

// Waits for a MapNotify of a top-level window with the title; 0 when the program ended or
// the time ran out.
Window waitForMappedWindow(Display *display, const char *title, pid_t pid, double deadline)
{
    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    int status = 0;
    while (nowMs() < deadline) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && !event.xmap.override_redirect
                && windowTitle(display, event.xmap.window) == title)
                return event.xmap.window;
        }
        if (exited(pid, &status)) {
            std::fprintf(stderr, "mapwait: the program ended before its window was mapped\n");
            return 0;
        }
        poll(&connection, 1, 20);
    }
    std::fprintf(stderr, "mapwait: no window titled \"%s\" within %d ms\n", title, kMapTimeoutMs);
    return 0;
}

void askToClose(Display *display, Window window)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
}

// Ends the program: politely through its window when there is one, then by force.
bool endProgram(Display *display, Window window, pid_t pid)
{
    int status = 0;
    if (window) {
        askToClose(display, window);
        const double deadline = nowMs() + kExitTimeoutMs;
        while (nowMs() < deadline) {
            if (exited(pid, &status))
                return WIFEXITED(status) && WEXITSTATUS(status) == 0;
            sleepMs(10);
        }
        std::fprintf(stderr, "mapwait: the program did not end after WM_DELETE_WINDOW\n");
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return false;
}
} // namespace

int main(int argc, char *argv[])
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: mapwait TITLE PROGRAM [ARGS...]\n");
        return 2;
    }
    const char *title = argv[1];
    Display *display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "mapwait: cannot open the display\n");
        return 1;
    }
    fcntl(ConnectionNumber(display), F_SETFD, FD_CLOEXEC);
    // Without a window manager a top-level map shows up as the root's substructure event.
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);

    const double start = nowMs();
    const pid_t pid = fork();
    if (pid < 0) {
        std::fprintf(stderr, "mapwait: cannot start %s: %s\n", argv[2], std::strerror(errno));
        return 1;
    }
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL); // whoever ends this launcher ends the program too
        execv(argv[2], argv + 2);
        std::fprintf(stderr, "mapwait: cannot run %s: %s\n", argv[2], std::strerror(errno));
        _exit(127);
    }

    const Window window = waitForMappedWindow(display, title, pid, start + kMapTimeoutMs);
    const double mappedMs = nowMs() - start;
    const double cpuAtMap = cpuMs(pid);
    const long rssAtMap = statusKiB(pid, "VmRSS");
    sleepMs(kSettleMs);
    const long rssSettled = statusKiB(pid, "VmRSS");
    const long hwmSettled = statusKiB(pid, "VmHWM");

    const bool clean = endProgram(display, window, pid);
    XCloseDisplay(display);
    if (!window)
        return 1;
    if (!clean) {
        std::fprintf(stderr, "mapwait: %s did not close cleanly with exit code 0\n", argv[2]);
        return 1;
    }
    std::printf("%.1f %.1f %ld %ld %ld\n", mappedMs, cpuAtMap, rssAtMap, rssSettled, hwmSettled);
    return 0;
}
