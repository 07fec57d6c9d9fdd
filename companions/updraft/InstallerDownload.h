#pragma once
// The updater's requests: the HEAD that finds the installer (one 302 followed
// to its Location), the GET that streams it into a file, and the GET of its
// signature. Widget-free; the caller shows what happens.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

class QFileDevice;

struct TDownloadConnection {
    QString ProxyHost; // empty: the environment's, if any
    int ProxyPort = 0;
    QString ProxyUserName;
    QString ProxyPassWord;
    QString CaFile; // trusted besides the system store; empty: none
};

struct THeadResult {
    bool Found = false;
    QString Url;             // the address that answered (after a 302)
    qint64 ContentLength = 0; // 0: none announced
    QStringList Log;          // status lines, for the log
    QString Error;            // why not found
};

// Bytes received so far; false stops the transfer.
using TProgressHandler = std::function<bool(qint64 received)>;

// HEAD of url; a 302 answer is followed once to its Location (never from
// https to http). Found only with a 2xx answer.
THeadResult HeadInstaller(const QString &url, const TDownloadConnection &connection,
                          const TProgressHandler &progress = {});

struct TFileResult {
    bool Ok = false;
    qint64 Received = 0;
    QString StatusLine;
    QString Error; // why not, in the user's words
};

// GET url into the open file. It counts only with status 200, no transfer
// error and, when a length was announced (by the answer, else by the HEAD
// before), exactly that many bytes; the caller deletes the file otherwise.
TFileResult GetInstaller(const QString &url, qint64 headLength, QFileDevice &file,
                         const TDownloadConnection &connection, const TProgressHandler &progress);

struct TSignatureResult {
    bool Ok = false;
    QByteArray Signature;
    QString Error;
};

// GET of the detached signature at url (at most the largest signature).
TSignatureResult GetSignature(const QString &url, const TDownloadConnection &connection);
