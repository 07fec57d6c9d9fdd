/*
 * Uploads files and texts through commands. TSQLDrawCmd::readFile loads a whole file as bytes for
 * a command. TSQLDraw copies each queued command into a list that encodeDrawBody turns into one
 * body, and Execute posts it to the Draw URL through the system proxy read at construction. Only
 * checkResult looks at the answer; nothing of it is kept.
 */
#include "remdb/SqlDraw.h"

#include "platform/AnsiCodec.h"
#include "remdb/SqlClient.h"
#include "remdb/SystemProxy.h"
#include "remdb/Transport.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sys/stat.h>

namespace remdb {

std::string TSQLDrawCmd::readFile(const std::string &fileName)
{
    struct stat st {};
    // stat comes first so that a missing path reports the errno text, and a path that exists but
    // is no regular file can be refused.
    if (::stat(fileName.c_str(), &st) != 0)
        throw RemdbError("Cannot open file \"" + fileName + "\". " + std::strerror(errno));
    // A directory, device or pipe is refused here, before the stream is opened.
    if (!S_ISREG(st.st_mode))
        throw RemdbError("Cannot open file \"" + fileName + "\". Not a regular file");
    std::ifstream in(fileName, std::ios::binary);
    if (!in)
        throw RemdbError("Cannot open file \"" + fileName + "\". " + std::strerror(errno));
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Reaching the end of the file is not an error; only badbit marks a failed read. An empty file
    // gives an empty string.
    if (in.bad())
        throw RemdbError("Cannot read file \"" + fileName + "\".");
    return bytes;
}

TSQLDraw::TSQLDraw()
{
    std::string h;
    int p = 0;
    if (ReadSystemProxy(h, p)) {
        proxyHost_ = h;
        proxyPort_ = p;
    }
}

std::string TSQLDraw::GetDrawUrl() const
{
    return serverUrl(enableSsl, host, "Draw");
}

std::string TSQLDraw::GetBody() const
{
    std::vector<DrawCommand> cmds;
    // commands_ holds owning pointers while encodeDrawBody takes values, so each command is copied
    // as its DrawCommand base.
    for (const auto &c : commands_)
        cmds.push_back(*c);
    return encodeDrawBody(cmds);
}

void TSQLDraw::Execute()
{
    PostOptions options;
    options.url = GetDrawUrl();
    options.body = GetBody();
    options.proxyHost = proxyHost_;
    options.proxyPort = proxyPort_;
    options.progress = progress;
    options.animation = animation;
    const platform::HttpResult result = post(options);
    // Uploads send no proxy user or password.
    checkResult(headersOf(result), platform::ansi::decode(result.body));
}

} // namespace remdb
