#pragma once
// "エラーを報告" of the design and job screens: online the maker's
// error-report form for the screen's page group and code, on the production
// host whichever SQL server the program talks to; offline the communication
// card, a FAX form in the program folder's "pdf", after a message that says
// what to do with it.
#include <QString>
#include <QUrl>

#include <functional>

namespace brixo {

// The offline message and the card's place below the program folder.
extern const char *const kCommunicationCardMessage;
extern const char *const kCommunicationCardFile;

// The form's address: https, the host, "/kapa1/mailform/errform.php" and the
// query "page=...&CATALOGCODE=...", each value percent-encoded.
QUrl ErrorReportUrl(const QString &host, const QString &page, const QString &code);

struct TErrorReportContext {
    std::function<bool()> CheckInternet;
    // Shows the offline message (an information box).
    std::function<void(const QString &text)> Inform;
    // Opens a file or address with its associated program; the screen tells
    // a failed start.
    std::function<void(const QString &fileOrUrl)> Open;
    QString ProgramFolder;
    QString Host; // empty: the build's production host
};

void ReportError(const TErrorReportContext &context, const QString &page, const QString &code);

} // namespace brixo
