#pragma once

#include <QFile>
#include <QString>

#include <sys/inotify.h>
#include <unistd.h>

// Tells whether anybody, this process included, opened a file since the
// watch began: the kernel reports every open of the watched file.
class NyFileWatch
{
public:
    explicit NyFileWatch(const QString& path)
        : fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        if (fd >= 0)
            wd = inotify_add_watch(fd, QFile::encodeName(path).constData(), IN_OPEN | IN_ACCESS);
    }
    ~NyFileWatch()
    {
        if (fd >= 0)
            ::close(fd);
    }
    NyFileWatch(const NyFileWatch&) = delete;
    NyFileWatch& operator=(const NyFileWatch&) = delete;

    bool isWatching() const { return fd >= 0 && wd >= 0; }

    // True when an open or a read was reported since the last call.
    bool opened()
    {
        bool seen = false;
        alignas(inotify_event) char buffer[4096];
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n <= 0)
                break;
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if (event->mask & (IN_OPEN | IN_ACCESS))
                    seen = true;
                at += ssize_t(sizeof(inotify_event)) + event->len;
            }
        }
        return seen;
    }

private:
    int fd = -1;
    int wd = -1;
};
