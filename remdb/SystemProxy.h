#pragma once
// The platform's proxy setting, shared by the query and upload clients: the
// user's (the environment's https_proxy or http_proxy), then the machine's
// ("proxy.conf" in the machine settings folder, one "host:port" line).
#include <functional>
#include <string>

namespace remdb {

enum class ProxyLevel { User, Machine };

// Returns the raw setting of a level; empty when it has none.
using ProxySource = std::function<std::string(ProxyLevel)>;

// Reads the environment and the machine file.
std::string defaultProxySetting(ProxyLevel level);

// Tests replace the source; an empty function restores the default.
void setProxySource(ProxySource source);

// True with host and port when a level gives a host and a port other than 0.
bool ReadSystemProxy(std::string &host, int &port);

// One setting as host and port: "http=" and a scheme removed, host before
// the first ':', the port after it (0 when not a number).
bool parseProxySetting(std::string text, std::string &host, int &port);

} // namespace remdb
