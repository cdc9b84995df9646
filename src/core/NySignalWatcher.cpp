/*
 * Carries SIGTERM and SIGINT to the event loop through a pipe. The handler writes the signal
 * number as one byte, a socket notifier on the read end wakes the owning thread, and onReadable
 * emits stopRequested once per byte. The descriptors are static, shared by all instances, because
 * the handler reaches no object.
 */
#include "core/NySignalWatcher.h"

#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

NySignalWatcher::NySignalWatcher(QObject* parent)
    : QObject(parent)
{
    // When the pipe cannot be made, no handler is installed and both signals keep their default
    // action.
    if (pipe2(pipeFds, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    notifier = new QSocketNotifier(pipeFds[0], QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, &NySignalWatcher::onReadable);
    struct sigaction action = {};
    action.sa_handler = &NySignalWatcher::handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

NySignalWatcher::~NySignalWatcher()
{
    // Default actions come back before the descriptors close, so the handler stops running first.
    signal(SIGTERM, SIG_DFL);
    signal(SIGINT, SIG_DFL);
    delete notifier;
    for (int& fd : pipeFds) {
        if (fd >= 0)
            ::close(fd);
        // Reset to -1 so the handler's check skips a closed descriptor.
        fd = -1;
    }
}

void NySignalWatcher::handler(int signalNumber)
{
    // Only async-signal-safe work here: hand the number to the event loop.
    const unsigned char byte = static_cast<unsigned char>(signalNumber);
    if (pipeFds[1] >= 0) {
        ssize_t written = ::write(pipeFds[1], &byte, 1);
        (void)written;
    }
}

void NySignalWatcher::onReadable()
{
    unsigned char byte = 0;
    // The read end is non-blocking, so the loop ends when the pipe is drained.
    while (::read(pipeFds[0], &byte, 1) == 1)
        Q_EMIT stopRequested(byte);
}
