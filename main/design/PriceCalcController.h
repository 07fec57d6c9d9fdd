#pragma once
// The price window without its widgets: asks the server's price function for
// one order code, or for the same code in each material of its type, and
// lists the answers with their counts. One server call runs per turn of the
// event loop, so that "中止" is seen before the next material.
#include "platform/UserInterface.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <deque>
#include <optional>

class TClock;
class TRemoteSql;

// What the controller tells its window.
class TPriceCalcView {
public:
    virtual ~TPriceCalcView() = default;
    virtual void SetCaption(const QString &caption) = 0;
    virtual void SetResultText(const QString &text) = 0;
    virtual void AppendResultText(const QString &text) = 0;
    // Running: stop enabled, print, copy and close disabled; and back.
    virtual void SetRunning(bool running) = 0;
    virtual void ScrollResultToEnd() = 0;
};

struct TPriceCalcContext {
    TRemoteSql *Sql = nullptr;             // none: the run-time status's
    const TClock *Clock = nullptr;         // none: the system's
    platform::UserInterface *Ui = nullptr; // none: the current one
};

class TPriceCalcController : public QObject {
    Q_OBJECT
public:
    static inline const QString kCaptionPrefix = QStringLiteral("価格計算中：");
    static constexpr int kMaxDotBytes = 120;

    TPriceCalcController(TPriceCalcContext context, TPriceCalcView &view, QObject *parent = nullptr);

    QString Code;
    QString InternalCode;
    std::optional<QStringList> Materials;
    bool PerMaterialMode = false;
    QString Dots;
    bool StopRequested = false;
    int OkCount = 0;
    int NgCount = 0;
    int Total = 0;

    // The calculation, run once; finished() follows its end step.
    void Calculate();
    bool Running() const { return running_; }
    // One second of progress dots.
    void Timer2Timer();
    void btnStopClick() { StopRequested = true; }
    // The result's lines as printed: each behind three full-width spaces.
    QStringList PrintLines(const QString &resultText) const;
    // The sheet's orientation: portrait for the per-material list.
    bool PrintLandscape() const { return !PerMaterialMode; }

    // The code with its second '-' item (the material) replaced; empty when
    // the code has no such item.
    static QString WithMaterial(const QString &code, const QString &material);
    // The material of a code: its second '-' item, or empty.
    static QString MaterialOf(const QString &code);
    // text padded with spaces to width CP932 bytes, on the right (left
    // aligned) or on the left.
    static QString PadRight(const QString &text, int width);
    static QString PadLeft(const QString &text, int width);

signals:
    void finished();

private:
    struct Step {
        QString Material; // empty: the code itself
        bool Ini = false;
    };
    void runNext();
    QString callPrice(const QString &a, const QString &b, const QString &kind);
    void runStep(const Step &step);
    void finish();
    QString framed(const QString &a, const QString &b, const QString &answer) const;

    TPriceCalcContext ctx_;
    TPriceCalcView &view_;
    QTimer timer2_;
    std::deque<Step> steps_;
    qint64 startMs_ = 0;
    bool running_ = false;
    bool started_ = false;
};
