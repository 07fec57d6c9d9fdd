#pragma once
// The base of the design pages' handlers: the answer to a page request, the
// program's own requests to the parts page, and the page host they run on.
#include "shared/pages/FlashMessages.h"
#include "shared/records/OrunParts.h"

#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class TClock;
class TFlashLog;
class TQStack;

// A loaded design page, as far as the bridge needs it. runScript runs the
// script in the page's window later (the page is asynchronous) and reports
// through done: the error text, empty when the script ran.
class IPageHost {
public:
    virtual ~IPageHost() = default;
    virtual bool HasDocument() const = 0;
    virtual void RunScript(const QString &script, std::function<void(const QString &error)> done) = 0;
};

class TFlashXML {
public:
    // answerFunction: the page's answer function ("ORUN_SetResult" or
    // "PELT_SetResult").
    explicit TFlashXML(QString answerFunction = QStringLiteral("ORUN_SetResult"));
    virtual ~TFlashXML();
    TFlashXML(const TFlashXML &) = delete;
    TFlashXML &operator=(const TFlashXML &) = delete;

    IPageHost *Browser = nullptr;
    QStringList ResultRows;
    QString ResultXml;
    const TFlashData *Data = nullptr;
    QString ErrorText;
    TQStack *Stack = nullptr;
    TFlashLog *Log = nullptr;
    // The screen's latest response text; requests empty it before they ask.
    QString *Response = nullptr;
    const TClock *Clock = nullptr; // the system's when not set

    void Clear();
    void SetFlashData(const TFlashData *data);

    // Runs the answer function with "0" and xml; false when no page is loaded.
    // The page runs it later: a script that fails then sets ErrorText (while
    // the handler lives) and the log.
    bool SendResult(const QString &xml);
    // Runs script in the page; false when no page is loaded. A script that
    // fails sets ErrorText and frees a pending request at once.
    bool CallPageFunction(const QString &script);

    // The page request in Data: waits while a request of the program is
    // pending, runs the handler of its number and sends ResultXml.
    bool Execute();

    // Hands the page a code and its design state; 0 when the page accepted
    // it (or sent a message), the page's status otherwise, -998 for a status
    // that is no number, -999 when nothing usable came back.
    int RequestCodeInput(const QString &sinacd, const QString &catalogcd, QString &response, QString &message,
                         const QString &inputparts, const QString &stackpanel, const QString &position,
                         const QString &mode);
    // Asks the page for its part data; 0 and part filled when the whole
    // answer came, -1 and part unchanged otherwise.
    int RequestPartsInfo(brixo::TOrunParts &part, const QString &typeid_, QString &response);

protected:
    // The handler of Data's function number; false for a number without one.
    virtual bool RunFunction(int functionNo);
    // True when the last handler answered by itself (or must not answer).
    virtual bool AnsweredItself() const { return false; }

    void AddLog(const QString &line) const;

private:
    // Pushes request onto the stack, runs script and waits for the answer.
    void Ask(const TFlashData &request, const QString &script);

    // What the page's later reports reach: this handler while it lives.
    std::shared_ptr<TFlashXML *> self_;
    QString answerFunction_;
};
