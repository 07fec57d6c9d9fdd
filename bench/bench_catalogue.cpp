// A catalogue page (records, strip and matrix cells) built from a generated
// catalogue of 5,000 navi rows, 250 pages of 20 products, with the tables
// shared, against one platform::IniFile parse of the navi table. The
// "page_per_parse" counter is the ratio of the two in the same run; it is to
// stay at 0.1 or below.
#include "main/catalogue/PartsPage.h"
#include "platform/AnsiQt.h"
#include "platform/IniFile.h"
#include "shared/catalogue/PartsTables.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kPages = 250;
constexpr int kPerPage = 20;

struct Catalogue {
    QTemporaryDir dir;
    QString naviPath;

    Catalogue()
    {
        QString navi = QStringLiteral("[NAVICODE]\r\n"), groups = QStringLiteral("[GROUP]\r\n");
        QString matrix = QStringLiteral("[MATRIX]\r\nCNT=%1\r\n").arg(kPages * 2 * 9);
        QString pages = QStringLiteral("[PAGE_NAME]\r\nCNT=%1\r\n").arg(kPages);
        int label = 0;
        for (int p = 1; p <= kPages; ++p) {
            const QString page = QStringLiteral("%1").arg(p, 4, 10, QChar(u'0'));
            pages += QStringLiteral("%1=\"%2\",\"%3100-0\",\"ページ%2\",,,0,0,S,x\r\n").arg(p).arg(page).arg(p % 90 + 10);
            for (int g = 0; g < 2; ++g) {
                const QString gid = QStringLiteral("G%1_%2").arg(p).arg(g);
                groups += QStringLiteral("%1=%2,%3,グループ%3,T,0,0,%3\r\n").arg(gid, page).arg(g + 1);
                for (int c = 1; c <= 5; ++c)
                    matrix += QStringLiteral("%1=M%2,0横軸,%3,材質%3\r\n").arg(++label).arg(gid).arg(c);
                for (int r = 1; r <= 4; ++r)
                    matrix += QStringLiteral("%1=M%2,1縦軸,%3,寸法%3\r\n").arg(++label).arg(gid).arg(r);
            }
            for (int n = 0; n < kPerPage; ++n) {
                const int g = n / 10, cell = n % 10;
                navi += QStringLiteral("N%1-%2=\"%3\",N,0,G%1_%4,0,MG%1_%4,%5,%6,N,シャフト製品%2,注記,%2,0,0,P%3.pdf,"
                                       "P%3-P.pdf\r\n")
                            .arg(p)
                            .arg(n)
                            .arg(page)
                            .arg(g)
                            .arg(cell / 5 + 1)
                            .arg(cell % 5 + 1);
            }
        }
        write(partstables::kNaviTable, navi);
        write(partstables::kGroupTable, groups);
        write(partstables::kMatrixTable, matrix);
        write(partstables::kPageTable, pages);
        naviPath = dir.filePath(QString::fromLatin1(partstables::kNaviTable));
    }

    void write(const char *name, const QString &text)
    {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        const QByteArray bytes = platform::ansi::fromUnicode(text);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            std::abort();
    }
};

const Catalogue &catalogue()
{
    static const Catalogue c;
    return c;
}

void buildPage(const partstables::TPartsTables &tables, int n)
{
    TPartsPage page;
    const QString number = QStringLiteral("%1").arg(n % kPages + 1, 4, 10, QChar(u'0'));
    if (!page.Load(tables, number, false))
        std::abort();
    TCellPaths paths;
    paths.DocFolder = catalogue().dir.path() + QStringLiteral("/Doc/");
    benchmark::DoNotOptimize(page.StripCells(0, paths));
    benchmark::DoNotOptimize(page.Fill(u'M' + page.Groups.front().GroupId, QString(), paths));
}

void BM_IniParseOfNaviTable(benchmark::State &state)
{
    for (auto _ : state) {
        platform::IniFile ini(catalogue().naviPath);
        benchmark::DoNotOptimize(ini.readString(QStringLiteral("NAVICODE"), QStringLiteral("N1-0"), QString()));
    }
}

void BM_PageFromSharedTables(benchmark::State &state)
{
    int n = 0;
    for (auto _ : state)
        buildPage(partstables::OpenPartsTables(catalogue().dir.path()), n++);
}

// Both in one run: the ratio of one page to one parse.
void BM_PagePerParse(benchmark::State &state)
{
    partstables::OpenPartsTables(catalogue().dir.path());
    double parse = 0, page = 0;
    int n = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        platform::IniFile ini(catalogue().naviPath);
        benchmark::DoNotOptimize(ini.readString(QStringLiteral("NAVICODE"), QStringLiteral("N1-0"), QString()));
        parse += double(t.nsecsElapsed());
        t.restart();
        for (int i = 0; i < 10; ++i)
            buildPage(partstables::OpenPartsTables(catalogue().dir.path()), n++);
        page += double(t.nsecsElapsed()) / 10;
    }
    state.counters["page_per_parse"] = page / parse;
}

} // namespace

BENCHMARK(BM_IniParseOfNaviTable)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageFromSharedTables)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PagePerParse)->Unit(benchmark::kMillisecond)->Iterations(20);
