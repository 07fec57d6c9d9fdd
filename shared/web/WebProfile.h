#pragma once
// The one browser profile of a program: every browser view of the program
// uses it, so that a login made in one view (its session cookie) holds in
// all of them. Its pages trust a certificate the system does not know only
// when its chain ends in the CA of the "CAFile" setting; certificate
// checking itself is never switched off. Its pages are told the program's
// language ("ja").
#include <QList>
#include <QSslCertificate>
#include <QString>
#include <QWebEnginePage>

class QWebEngineProfile;

// Where the profile keeps its cookies and cache; call before the first
// ApplicationWebProfile(). Unset: the profile's default place for name.
void SetApplicationWebStorage(const QString &name, const QString &folder);

// Created at the first call, released when the application ends.
QWebEngineProfile *ApplicationWebProfile();

// Whether the chain (leaf first) verifies against the CAs of caFile (PEM)
// and its leaf is made out to host (a name or an IP address).
bool CertificateChainTrusted(const QList<QSslCertificate> &chain, const QString &caFile, const QString &host);

// A page on the program's profile whose certificate errors are decided by
// CertificateChainTrusted with the CA file of the HTTP settings.
class TBrixoWebPage : public QWebEnginePage {
    Q_OBJECT
public:
    explicit TBrixoWebPage(QObject *parent = nullptr);
};
