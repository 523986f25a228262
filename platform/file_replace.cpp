// The safe-save rules of file_system.h: open the file for writing first,
// replace it atomically where that keeps everything a write in place keeps,
// and write in place otherwise.
#include "file_system.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <random>

#ifdef _WIN32
#include <fstream>
#else
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/xattr.h>
#endif
#endif

namespace quelt {
namespace {

enum class OldBytes { Keep, Drop };

#ifndef _WIN32

// The old bytes are copied through a buffer of this size, however large the
// file is.
constexpr std::size_t CopyBlockSize = 64 * 1024;

Status SystemError(const std::string& what) { return Status::Error(what + ": " + std::strerror(errno)); }

// A file descriptor that is closed when it goes.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return fd_; }
    bool IsOpen() const { return fd_ >= 0; }
    void Reset(int fd) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = fd;
    }
    // Closes now; false when the close reports an error (of a delayed write).
    bool Close() {
        const int fd = fd_;
        fd_ = -1;
        return fd < 0 || ::close(fd) == 0;
    }

private:
    int fd_;
};

bool WriteAt(int fd, const uint8_t* data, std::size_t size, off_t offset) {
    while (size > 0) {
        const ssize_t written = ::pwrite(fd, data, size, offset);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            if (written == 0) errno = EIO;
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
        offset += written;
    }
    return true;
}

std::string FolderOf(const std::string& file) {
    const std::filesystem::path folder = std::filesystem::u8path(file).parent_path();
    return folder.empty() ? std::string(".") : folder.u8string();
}

// A new file beside the target, with a short name of our own rather than the
// target's name plus a suffix, so that a name as long as the file system
// allows still saves. It gets the mode any new file gets (0666 less the
// umask) and is removed when it goes, unless it was put in place.
class TemporaryFile {
public:
    explicit TemporaryFile(const std::string& folder) {
        static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
        std::mt19937 random(std::random_device{}());
        for (int attempt = 0; attempt < 100; ++attempt) {
            std::string name = folder + "/.quelt-save-";
            for (int i = 0; i < 6; ++i) name += letters[random() % (sizeof letters - 1)];
            fd_.Reset(::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
            if (fd_.IsOpen()) {
                path_ = name;
                return;
            }
            if (errno != EEXIST) return;
        }
    }
    ~TemporaryFile() {
        if (!path_.empty()) ::unlink(path_.c_str());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    bool IsOpen() const { return fd_.IsOpen(); }
    int get() const { return fd_.get(); }

    // Flushes the content to the disk (so that no file whose bytes are still
    // only in memory takes the target's place) and renames it to `target`.
    // `replace` false refuses a target that appeared in the meantime.
    bool PutInPlaceOf(const std::string& target, bool replace) {
        if (::fsync(fd_.get()) != 0 || !fd_.Close()) return false;
#ifdef RENAME_NOREPLACE
        if (!replace) {
            if (::renameat2(AT_FDCWD, path_.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) {
                path_.clear();
                return true;
            }
            if (errno != EINVAL && errno != ENOSYS) return false;  // else the file system cannot say
        }
#else
        (void)replace;
#endif
        if (::rename(path_.c_str(), target.c_str()) != 0) return false;
        path_.clear();
        return true;
    }

private:
    Descriptor fd_;
    std::string path_;
};

// The new content into the temporary file: `head`, then the old file's bytes
// from the end of `head` to `oldSize`, block by block. Holes are skipped and
// stay holes, so a sparse file stays sparse.
bool FillTemporary(int to, const std::vector<uint8_t>& head, int from, off_t oldSize) {
    if (!WriteAt(to, head.data(), head.size(), 0)) return false;
    const auto start = static_cast<off_t>(head.size());
    if (oldSize <= start) return true;
    std::vector<uint8_t> block(CopyBlockSize);
    for (off_t pos = start; pos < oldSize;) {
        off_t data = pos;
        off_t end = oldSize;
#ifdef SEEK_DATA
        data = ::lseek(from, pos, SEEK_DATA);
        if (data < 0) {
            if (errno == ENXIO) break;  // only a hole is left
            data = pos;                 // no hole support: copy it all
        } else {
            if (data >= oldSize) break;
            const off_t hole = ::lseek(from, data, SEEK_HOLE);
            if (hole > data) end = std::min(hole, oldSize);
        }
#endif
        while (data < end) {
            const auto want = static_cast<std::size_t>(std::min<off_t>(CopyBlockSize, end - data));
            const ssize_t got = ::pread(from, block.data(), want, data);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) return false;  // a read error, or the file shrank meanwhile
            if (!WriteAt(to, block.data(), static_cast<std::size_t>(got), data)) return false;
            data += got;
        }
        pos = end;
    }
    return ::ftruncate(to, oldSize) == 0;
}

bool HasAccessControlList(int fd) {
#ifdef __linux__
    return ::fgetxattr(fd, "system.posix_acl_access", nullptr, 0) >= 0;
#else
    (void)fd;
    return false;
#endif
}

// Replaces the file `target`, open as `oldFd`, atomically. False, with
// nothing changed, when the replacement could not keep the owner, group and
// permissions or could not be completed.
bool ReplaceAtomically(const std::string& target, int oldFd, const struct stat& old, const std::vector<uint8_t>& head,
                       bool copyTail) {
    TemporaryFile temporary(FolderOf(target));
    if (!temporary.IsOpen()) return false;  // e.g. the folder may not be written, or it is full
    struct stat made {};
    if (::fstat(temporary.get(), &made) != 0) return false;
    if ((made.st_uid != old.st_uid || made.st_gid != old.st_gid) &&
        ::fchown(temporary.get(), old.st_uid, old.st_gid) != 0)
        return false;
    // After the owner, since changing the owner clears set-id bits.
    if (::fchmod(temporary.get(), old.st_mode & 07777) != 0) return false;
    if (!FillTemporary(temporary.get(), head, oldFd, copyTail ? old.st_size : 0)) return false;
    return temporary.PutInPlaceOf(target, true);
}

Status CreateFile(const std::string& target, const std::vector<uint8_t>& bytes) {
    TemporaryFile temporary(FolderOf(target));
    if (!temporary.IsOpen()) return SystemError("the file cannot be created");
    if (!WriteAt(temporary.get(), bytes.data(), bytes.size(), 0)) return SystemError("the file could not be written");
    if (!temporary.PutInPlaceOf(target, false)) return SystemError("the file could not be put in place");
    return Status::Ok();
}

// Reserves the disk blocks that writing `size` bytes from the start needs,
// without changing the file's length, so that a disk too full for them
// fails before any old byte is overwritten. False only when the disk (or the
// quota) has no room; a file system that cannot reserve is written as before.
bool ReserveRoom(int fd, std::size_t size) {
#if defined(__linux__) && defined(FALLOC_FL_KEEP_SIZE)
    if (size == 0 || ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(size)) == 0) return true;
    return errno != ENOSPC && errno != EDQUOT;
#else
    (void)fd;
    (void)size;
    return true;
#endif
}

Status WriteInPlace(Descriptor& file, const std::vector<uint8_t>& head, OldBytes rest) {
    if (!ReserveRoom(file.get(), head.size()))
        return SystemError("the disk has no room for the new content, so the file was left as it was");
    if (!WriteAt(file.get(), head.data(), head.size(), 0)) return SystemError("the file could not be written");
    if (rest == OldBytes::Drop && ::ftruncate(file.get(), static_cast<off_t>(head.size())) != 0)
        return SystemError("the file could not be cut to its new length");
    if (::fsync(file.get()) != 0 || !file.Close()) return SystemError("the file could not be written");
    return Status::Ok();
}

Status Save(const std::string& path, const std::vector<uint8_t>& head, OldBytes rest) {
    const SaveTarget target = ResolveSaveTarget(path);
    if (!target.status) return target.status;
    const char* file = target.path.c_str();
    // Reading is asked for only where old bytes may have to be copied, so a
    // write-only file still opens.
    const bool readable = rest == OldBytes::Keep && ::faccessat(AT_FDCWD, file, R_OK, AT_EACCESS) == 0;
    // Not truncated: a failed open must leave the file as it was. Non-blocking,
    // so that a FIFO put in place meanwhile cannot hang the program.
    Descriptor old(::open(file, (readable ? O_RDWR : O_WRONLY) | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!old.IsOpen()) {
        if (errno == ENOENT) return CreateFile(target.path, head);
        return SystemError("the file cannot be opened for writing");
    }
    struct stat status {};
    if (::fstat(old.get(), &status) != 0) return SystemError("the file cannot be examined");
    if (!S_ISREG(status.st_mode)) return Status::Error("it is not a regular file");

    const bool copyTail = rest == OldBytes::Keep && status.st_size > static_cast<off_t>(head.size());
    if (status.st_nlink == 1 && !HasAccessControlList(old.get()) && (readable || !copyTail) &&
        ReplaceAtomically(target.path, old.get(), status, head, copyTail))
        return Status::Ok();
    return WriteInPlace(old, head, rest);
}

#else  // no POSIX file API: write in place

Status Save(const std::string& path, const std::vector<uint8_t>& head, OldBytes rest) {
    const SaveTarget target = ResolveSaveTarget(path);
    if (!target.status) return target.status;
    const std::filesystem::path file = std::filesystem::u8path(target.path);
    std::fstream out(file, std::ios::in | std::ios::out | std::ios::binary);
    if (!out.is_open() && !std::filesystem::exists(file)) out.open(file, std::ios::out | std::ios::binary);
    if (!out.is_open()) return Status::Error("the file cannot be opened for writing");
    out.write(reinterpret_cast<const char*>(head.data()), static_cast<std::streamsize>(head.size()));
    out.close();
    if (!out) return Status::Error("the file could not be written");
    std::error_code error;
    if (rest == OldBytes::Drop) std::filesystem::resize_file(file, head.size(), error);
    if (error) return Status::Error("the file could not be cut to its new length");
    return Status::Ok();
}

#endif

// Every failure becomes an error, running out of memory included.
Status SaveGuarded(const std::string& path, const std::vector<uint8_t>& head, OldBytes rest) {
    try {
        return Save(path, head, rest);
    } catch (const std::exception& error) {
        return Status::Error(std::string("the file could not be saved: ") + error.what());
    }
}

}  // namespace

Status WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes) {
    return SaveGuarded(path, bytes, OldBytes::Drop);
}

Status WriteFileHead(const std::string& path, const std::vector<uint8_t>& head) {
    return SaveGuarded(path, head, OldBytes::Keep);
}

}  // namespace quelt
