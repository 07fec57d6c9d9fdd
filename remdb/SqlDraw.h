#pragma once
// The upload client: one command inserting or updating a server row with a
// file, sent to the Draw path. Texts are UTF-8; file names are local paths.
#include "remdb/DrawCommand.h"

#include <memory>
#include <string>
#include <vector>

namespace remdb {

class TSQLDrawCmd : public DrawCommand {
public:
    // Loads the whole file; a missing or unreadable file throws RemdbError.
    void AddFile(const std::string &name, const std::string &fileName) { addFile(name, readFile(fileName), true); }
    void AddFileRaw(const std::string &name, const std::string &fileName) { addFile(name, readFile(fileName), false); }

    static std::string readFile(const std::string &fileName);
};

class TSQLDraw {
public:
    TSQLDraw(); // applies the system proxy when one is set

    std::string host;
    bool progress = true;
    bool animation = true;
    bool enableSsl = true;

    void AddCommand(std::unique_ptr<TSQLDrawCmd> cmd) { commands_.push_back(std::move(cmd)); }
    std::string GetDrawUrl() const;
    std::string GetBody() const;
    // Sends the commands; throws RemdbError.
    void Execute();

private:
    std::string proxyHost_;
    int proxyPort_ = 0;
    std::vector<std::unique_ptr<TSQLDrawCmd>> commands_;
};

} // namespace remdb
