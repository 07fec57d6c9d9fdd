#pragma once
// The switches of the data module that the run-time status reads and sets:
// version and online checks, offline mode, proxy, debug mode, TLS and the PDF
// viewer, and the two pages of the reachability test.
#include <QString>

struct TCommSwitches {
    bool VerCheck = true;
    bool OnlineCheck = true;
    bool UseProxy = false;
    bool SystemProxyFound = false;
    int ProxyPort = 0;
    QString ProxyAddress;
    QString ProxyUserName;
    QString ProxyPassWord; // in the clear in memory only
    bool OFFLine = false;
    bool DebugMode = false;
    bool OpenPDFViewer = false;
    bool UseSSL = true;
    QString InternetCheckUrl1;
    QString InternetCheckUrl2;
};

// Set once from the server's control table at start: the account check then
// goes through the server's ASSY_AUTH.
extern bool EC70Flag;
