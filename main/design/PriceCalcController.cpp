/*
 * Prices a design code through a server-side SQL function, once or for a list of materials, and
 * writes the results into the view. Calculate builds a queue of steps. runNext then runs each step
 * from the event loop with a zero-delay timer, so StopRequested can end the run between steps.
 * Each step asks for an INI or TXT answer and counts the outcome as OK or NG. finish stops the dot
 * timer, sets the summary caption, ends the busy state and emits finished.
 */
#include "main/design/PriceCalcController.h"

#include "platform/AnsiQt.h"
#include "platform/Formats.h"
#include "shared/sql/RemoteSql.h"
#include "shared/sql/SqlLiteral.h"
#include "shared/status/ScreenContext.h"
#include "shared/status/WorkStatus.h"
#include "shared/text/BrixoError.h"
#include "shared/text/Clock.h"

#include <QRegularExpression>

namespace {

const QString kPriceRule = QStringLiteral(
    "■==============================================================================================================");

// The value of a "name=value" line of an INI answer; empty when none.
QString priceIniValue(const QString &answer, const QString &name)
{
    const QString prefix = name + u'=';
    for (const QString &line : answer.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")))) {
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed();
    }
    return QString();
}

} // namespace

TPriceCalcController::TPriceCalcController(TPriceCalcContext context, TPriceCalcView &view, QObject *parent)
    : QObject(parent), ctx_(std::move(context)), view_(view)
{
    timer2_.setInterval(1000);
    connect(&timer2_, &QTimer::timeout, this, &TPriceCalcController::Timer2Timer);
}

QString TPriceCalcController::MaterialOf(const QString &code)
{
    // The material is the second dash-separated item: for AB-SUS-10 it is SUS. A code without a
    // dash has no material.
    const QStringList items = code.split(u'-');
    return items.size() >= 2 ? items.at(1) : QString();
}

QString TPriceCalcController::WithMaterial(const QString &code, const QString &material)
{
    QStringList items = code.split(u'-');
    // Returns empty when the second item is missing or empty; Calculate treats that as a code
    // whose material cannot be replaced. AB-SUS-10 with SS becomes AB-SS-10.
    if (items.size() < 2 || items.at(1).isEmpty())
        return QString();
    items[1] = material;
    return items.join(u'-');
}

QString TPriceCalcController::PadRight(const QString &text, int width)
{
    // Width is counted in ANSI bytes, so a character that takes two bytes fills two columns. Text
    // already at or over the width comes back unchanged and is never cut.
    const qsizetype bytes = platform::ansi::ansiLength(text);
    return bytes >= width ? text : text + QString(width - bytes, u' ');
}

QString TPriceCalcController::PadLeft(const QString &text, int width)
{
    const qsizetype bytes = platform::ansi::ansiLength(text);
    return bytes >= width ? text : QString(width - bytes, u' ') + text;
}

void TPriceCalcController::Calculate()
{
    // started_ is never reset, so each controller calculates only once.
    if (started_)
        return;
    started_ = true;
    running_ = true;
    startMs_ = screencontext::ClockOr(ctx_.Clock).now().toMSecsSinceEpoch();
    screencontext::UiOr(ctx_.Ui).beginBusy();
    timer2_.start();
    view_.SetRunning(true);
    OkCount = NgCount = Total = 0;
    view_.SetResultText(QString());

    const QString current = MaterialOf(InternalCode);
    // In per-material mode, one INI step is queued for each listed material under a table header.
    // Otherwise the first step prices the code as it stands as text, and each other listed
    // material follows as a text step.
    if (PerMaterialMode && Materials) {
        Total = int(Materials->size());
        view_.AppendResultText(PadRight(QStringLiteral("■材質別"), 8) + QStringLiteral("  ") +
                               PadLeft(QStringLiteral("1個単価"), 8) + QStringLiteral("  納期"));
        view_.AppendResultText(QStringLiteral("--------------------------------"));
        for (const QString &material : *Materials)
            steps_.push_back({material, true});
    } else {
        steps_.push_back({QString(), false});
        if (Materials) {
            Total = int(Materials->size());
            // The first call priced the code's own material.
            for (const QString &material : *Materials)
                if (material != current)
                    steps_.push_back({material, false});
        }
    }
    // If the queue ends with material steps and either code lacks a material item, all those steps
    // are removed and counted as NG. Only the first step is left in the ordinary mode, and nothing
    // in per-material mode.
    const bool varies = !steps_.empty() && !steps_.back().Material.isEmpty();
    if (varies && (WithMaterial(Code, current).isEmpty() || WithMaterial(InternalCode, current).isEmpty())) {
        // Without a material item no other material can be priced.
        int others = 0;
        while (!steps_.empty() && !steps_.back().Material.isEmpty()) {
            steps_.pop_back();
            ++others;
        }
        NgCount += others;
        view_.AppendResultText(QStringLiteral("エラー：材質を置き換えられません（") + InternalCode + u'）');
    }
    QTimer::singleShot(0, this, &TPriceCalcController::runNext);
}

void TPriceCalcController::runNext()
{
    // A stop request still lets the unreplaced first step run, but ends the run before any
    // material step.
    if (steps_.empty() || (StopRequested && !steps_.front().Material.isEmpty())) {
        finish();
        return;
    }
    const Step step = steps_.front();
    steps_.pop_front();
    try {
        runStep(step);
    } catch (const std::exception &e) {
        // An exception from a step clears the rest of the queue and finishes before the message
        // shows, so the caption and busy state are reset even on failure.
        steps_.clear();
        finish();
        platform::MessageRequest request;
        request.kind = platform::MessageKind::Error;
        request.text = ErrorMessageOf(e);
        screencontext::UiOr(ctx_.Ui).showMessage(request);
        return;
    }
    QTimer::singleShot(0, this, &TPriceCalcController::runNext);
}

QString TPriceCalcController::callPrice(const QString &a, const QString &b, const QString &kind)
{
    // With no SQL connection in the context, it falls back to the screen's status. No connection
    // at all throws, and runNext turns that into an error message.
    TRemoteSql *sql = ctx_.Sql;
    if (!sql) {
        TWorkStatus *status = screencontext::StatusOr(nullptr);
        sql = status ? status->context().Sql : nullptr;
    }
    if (!sql)
        throw TBrixoError(QStringLiteral("サーバーに接続できません。"));
    const QString statement = QStringLiteral("select brixo_calcprice_pkg.brixopcalc(") + SqlQuoted(a) +
                              QStringLiteral(", ") + SqlQuoted(b) + QStringLiteral(", 0, ") + SqlQuoted(kind) +
                              QStringLiteral(") Result From dual");
    const std::vector<TSqlRecordSet> sets = sql->execute({statement}, {{QStringLiteral("Result")}});
    return sets.empty() ? QString() : sets.front().value(0, QStringLiteral("Result"));
}

QString TPriceCalcController::framed(const QString &a, const QString &b, const QString &answer) const
{
    return kPriceRule + QStringLiteral("\r\n　発注型式：") + a + QStringLiteral("\r\n内部コード：") + b +
           QStringLiteral("\r\n") + answer + QStringLiteral("\r\n") + kPriceRule + QStringLiteral("\r\n");
}

void TPriceCalcController::runStep(const Step &step)
{
    const QString a = step.Material.isEmpty() ? Code : WithMaterial(Code, step.Material);
    const QString b = step.Material.isEmpty() ? InternalCode : WithMaterial(InternalCode, step.Material);
    if (step.Ini) {
        const QString answer = callPrice(a, b, QStringLiteral("INI"));
        const QString price = priceIniValue(answer, QStringLiteral("R1_URI"));
        bool isNumber = false;
        // OK only when R1_URI is present and numeric; otherwise the whole answer is shown as the
        // error.
        const double value = price.toDouble(&isNumber);
        if (!price.isEmpty() && isNumber) {
            view_.AppendResultText(PadRight(step.Material, 8) + QStringLiteral("  ") +
                                   PadLeft(platform::FormatFloat(QStringLiteral("###,###"), value) + u'円', 8) +
                                   QStringLiteral("  実") + priceIniValue(answer, QStringLiteral("R1_NOUKI")) +
                                   QStringLiteral("日目出荷"));
            ++OkCount;
        } else {
            view_.AppendResultText(PadRight(step.Material, 8) + QStringLiteral("  エラー：") + answer);
            ++NgCount;
        }
        return;
    }
    const QString answer = callPrice(a, b, QStringLiteral("TXT"));
    // A text answer is good when it contains the marker text. Any other answer is framed with both
    // codes, so the failure shows which pair was sent.
    const bool good = answer.contains(QStringLiteral("作成日時"));
    const QString shown = good ? answer : framed(a, b, answer);
    // The unreplaced step replaces the whole result text; material steps are appended after it.
    if (step.Material.isEmpty())
        view_.SetResultText(shown);
    else
        view_.AppendResultText(QStringLiteral("\r\n\r\n") + shown);
    ++(good ? OkCount : NgCount);
}

void TPriceCalcController::finish()
{
    running_ = false;
    view_.ScrollResultToEnd();
    timer2_.stop();
    const QString head = QStringLiteral("価格計算結果（規格未チェック）");
    // With no material list Total stays 0 and the caption shows no counts. With three materials,
    // for example, it shows 3 with the OK and NG counts and the elapsed seconds.
    if (Total < 1) {
        view_.SetCaption(head);
    } else {
        const qint64 elapsed = screencontext::ClockOr(ctx_.Clock).now().toMSecsSinceEpoch() - startMs_;
        view_.SetCaption(head + QStringLiteral("：全%1件（OK=%2件　NG=%3件） 処理時間＝%4秒")
                                    .arg(Total)
                                    .arg(OkCount)
                                    .arg(NgCount)
                                    .arg(platform::FormatFloat(QStringLiteral(",0.000"), elapsed / 1000.0)));
    }
    screencontext::UiOr(ctx_.Ui).endBusy();
    view_.SetRunning(false);
    emit finished();
}

void TPriceCalcController::Timer2Timer()
{
    // Dots stop growing once their byte length passes kMaxDotBytes, but the caption is still
    // refreshed every second.
    if (platform::ansi::ansiLength(Dots) <= kMaxDotBytes)
        Dots += QStringLiteral("・");
    view_.SetCaption(kCaptionPrefix + Dots);
}

QStringList TPriceCalcController::PrintLines(const QString &resultText) const
{
    QStringList lines;
    // Each line, whatever its line end, gets the same full-width indent.
    for (const QString &line : resultText.split(QRegularExpression(QStringLiteral("\r\n|\n|\r"))))
        lines << QStringLiteral("　　　") + line;
    return lines;
}
