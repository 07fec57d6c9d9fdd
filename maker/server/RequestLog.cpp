/*
 * Appends one entry per request to a file opened once at construction; with no file, write returns
 * at once. Each entry is built outside the lock, then printed and flushed under the mutex, so
 * entries from concurrent requests do not interleave.
 */
#include "maker/server/RequestLog.h"

#include "maker/server/LogMask.h"

#include <ctime>
#include <fcntl.h>
#include <stdexcept>
#include <unistd.h>

namespace maker {

RequestLog::RequestLog(const std::string &path)
{
    if (path.empty())
        return;
    // Mode 0600 restricts a newly created file to its owner; O_APPEND puts every write at the end.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    // On success fdopen takes over the descriptor and the destructor's fclose closes it; the
    // descriptor is closed here only when fdopen fails.
    if (fd < 0 || !(file_ = ::fdopen(fd, "a"))) {
        if (fd >= 0)
            ::close(fd);
        throw std::runtime_error("cannot open the request log " + path);
    }
}

RequestLog::~RequestLog()
{
    if (file_)
        std::fclose(file_);
}

void RequestLog::write(const std::string &peer, const std::string &path, const std::string &result, long long millis,
                       const std::vector<std::string> &statements)
{
    if (!file_)
        return;
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
    std::string line = std::string(stamp) + " " + peer + " " + path + " " + std::to_string(millis) + "ms " + result;
    for (const std::string &s : statements) {
        std::string masked = maskSecrets(s);
        // Line breaks become spaces so each masked statement stays on its own indented
        // continuation line.
        for (char &c : masked) {
            if (c == '\n' || c == '\r')
                c = ' ';
        }
        line += "\n    " + masked;
    }
    std::lock_guard lock(mutex_);
    std::fprintf(file_, "%s\n", line.c_str());
    std::fflush(file_);
}

} // namespace maker
