#pragma once

#include <QString>

#include <cstring>
#include <unistd.h>
#include <utility>

// An open file descriptor, closed when it goes out of scope. The unpacking and the install work
// on descriptors so that every step below a folder is taken without following a link.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd = -1) : mFd(fd) {}
    ~FileDescriptor() { reset(); }
    FileDescriptor(const FileDescriptor &) = delete;
    FileDescriptor &operator=(const FileDescriptor &) = delete;

    int get() const { return mFd; }
    bool isOpen() const { return mFd >= 0; }
    void reset(int fd = -1)
    {
        if (mFd >= 0)
            ::close(mFd);
        mFd = fd;
    }
    int release() { return std::exchange(mFd, -1); }

    // The system's text for an errno value.
    static QString ErrorText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

private:
    int mFd;
};
