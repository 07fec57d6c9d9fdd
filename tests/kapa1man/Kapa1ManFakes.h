#pragma once
// What the add-on machining manager's controller tests share: a designer
// window whose load and title the test sets, a view that records, a
// scheduler the test steps by hand and a manager that answers with a design.
#include "kapa1man/Kapa1ManController.h"

#include <QList>
#include <QStringList>

#include <deque>
#include <utility>

namespace kapa1test {

class FakeDesigner : public IKapa1Designer {
public:
    bool Open(const QUrl &address) override
    {
        opened << address;
        return opens;
    }
    bool Loaded() const override { return loaded; }
    bool StartFailed() const override { return startFailed; }
    QString Title() const override { return closed ? QString() : title; }
    void Close() override
    {
        ++closes;
        closed = true;
    }

    QList<QUrl> opened;
    bool opens = true;
    bool loaded = false;
    bool startFailed = false;
    bool closed = false;
    QString title;
    int closes = 0;
};

class RecordingView : public TKapa1ManView {
public:
    void AppendLog(const QString &line) override { log << line; }
    void SetTitleFlashing(bool on) override { flashing = on; }
    void SetStopEnabled(bool enabled) override { stopEnabled = enabled; }
    void SetCloseEnabled(bool enabled) override { closeEnabled = enabled; }
    void SetPlace(const QRect &p) override { place = p; }
    QRect Place() const override { return place; }
    bool IsMaximized() const override { return maximized; }
    void CloseWindow() override { ++closes; }

    // Whether a log line (after its time stamp) holds the text.
    bool logged(const QString &text) const
    {
        for (const QString &line : log)
            if (line.mid(20).contains(text))
                return true;
        return false;
    }

    QStringList log;
    bool flashing = false;
    bool stopEnabled = false;
    bool closeEnabled = false;
    QRect place;
    bool maximized = false;
    int closes = 0;
};

// Steps run when the test says, in the order they were asked for.
class ManualScheduler {
public:
    void add(int milliseconds, std::function<void()> step) { steps.emplace_back(milliseconds, std::move(step)); }
    // Runs the next step and gives its delay; -1 when none waits.
    int runNext()
    {
        if (steps.empty())
            return -1;
        auto [ms, step] = std::move(steps.front());
        steps.pop_front();
        step();
        return ms;
    }
    // Runs steps until none waits or the condition holds; the steps run.
    int runUntil(const std::function<bool()> &done, int most = 200)
    {
        int n = 0;
        while (!steps.empty() && !done() && n < most) {
            runNext();
            ++n;
        }
        return n;
    }
    std::deque<std::pair<int, std::function<void()>>> steps;
};

// The order database manager as the download sees it.
class DesignDBMan : public IZorDBMan {
public:
    struct Answer {
        int result = 1;
        QString msg;
        QString sinacd = QStringLiteral("K1-WEB-000007");
    };
    explicit DesignDBMan(Answer answer, QStringList &calls) : answer_(std::move(answer)), calls_(calls) {}

    void BindBrowser(IBrowserHost *) override {}
    void SetLogMemo(ILogSink *) override {}
    void WriteLog(const QString &) override {}
    int NaviTanAtWeb(brixo::TOrunFILERec &, QString &) override { return -1; }
    int CalcPriceAtWeb(int, brixo::TOrunFILERec &, QString &) override { return -1; }
    QString PriceRemark() const override { return {}; }
    QString EstimateMessage() const override { return {}; }
    int GetKapa1Parts(const QString &key, const QString &catalogCode, QString &msg, brixo::TOrunFILE &file) override
    {
        calls_ << key + "|" + catalogCode;
        msg = answer_.msg;
        if (answer_.result == 1) {
            file.PartCount.set(1);
            file.Version.set(150);
            brixo::TOrunParts &part = file.Parts.front();
            part.sinacd.setText(answer_.sinacd);
            part.catalogcd.setText(catalogCode + "-K1");
            part.Kapa1Flag.set(1);
            part.checkstatus.setCh('1');
        }
        return answer_.result;
    }

private:
    Answer answer_;
    QStringList &calls_;
};

} // namespace kapa1test
