// A catalogue page (records, strip and matrix cells) built from a generated
// catalogue of 5,000 navi rows, 250 pages of 20 products, with the tables
// shared, against one platform::IniFile parse of the navi table. The
// "page_per_parse" counter is the ratio of the two in the same run; it is to
// stay at 0.1 or below.
// The finder's name search matching every row of a 5,000-row navi table and
// 356 pages, against one parse of both files: "find_per_parse" is to stay at
// 1 or below.
#include "main/catalogue/CategoryTree.h"
#include "main/catalogue/PartsFindController.h"
#include "main/catalogue/PartsPage.h"
#include "platform/AnsiQt.h"
#include "platform/IniFile.h"
#include "shared/catalogue/PartsTables.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// The 250 pages of 20 products give 5,000 navi rows. Page numbers are written as four-digit
// zero-padded text, so page 7 is "0007".
constexpr int kPages = 250;
constexpr int kPerPage = 20;

// Writes the group, matrix, page and navi tables once into a temporary directory that is removed
// with the object. naviPath is kept for the plain parse that the page timings are compared
// against.
struct Catalogue {
    QTemporaryDir dir;
    QString naviPath;

    Catalogue()
    {
        QString navi = QStringLiteral("[NAVICODE]\r\n"), groups = QStringLiteral("[GROUP]\r\n");
        // Each page has two groups of nine matrix entries (five from the c loop and four from the
        // r loop). So CNT is 250 × 2 × 9 = 4,500, and label numbers the entries 1 to 4,500 without
        // gaps.
        QString matrix = QStringLiteral("[MATRIX]\r\nCNT=%1\r\n").arg(kPages * 2 * 9);
        QString pages = QStringLiteral("[PAGE_NAME]\r\nCNT=%1\r\n").arg(kPages);
        int label = 0;
        for (int p = 1; p <= kPages; ++p) {
            const QString page = QStringLiteral("%1").arg(p, 4, 10, QChar(u'0'));
            // The second quoted field is p % 90 + 10 followed by "100-0", so page 7 gets "17100-0"
            // and page 90 gets "10100-0".
            pages += QStringLiteral("%1=\"%2\",\"%3100-0\",\"ページ%2\",,,0,0,S,x\r\n").arg(p).arg(page).arg(p % 90 + 10);
            for (int g = 0; g < 2; ++g) {
                // Group ids take the form G<page>_<group>, such as G7_1. The matrix entries of
                // that group are keyed M plus the id (MG7_1), which is the same text each navi row
                // writes in its sixth field.
                const QString gid = QStringLiteral("G%1_%2").arg(p).arg(g);
                groups += QStringLiteral("%1=%2,%3,グループ%3,T,0,0,%3\r\n").arg(gid, page).arg(g + 1);
                for (int c = 1; c <= 5; ++c)
                    matrix += QStringLiteral("%1=M%2,0横軸,%3,材質%3\r\n").arg(++label).arg(gid).arg(c);
                for (int r = 1; r <= 4; ++r)
                    matrix += QStringLiteral("%1=M%2,1縦軸,%3,寸法%3\r\n").arg(++label).arg(gid).arg(r);
            }
            for (int n = 0; n < kPerPage; ++n) {
                // Products 0–9 of a page go to group 0 and 10–19 to group 1. The last two numbers
                // are cell / 5 + 1 (1–2) and cell % 5 + 1 (1–5), so n = 13 gives group 1 with 1
                // and 4; both stay within the counts the matrix loops wrote.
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
        // Each table is encoded with platform::ansi::fromUnicode before it is written.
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
        // A failed open or a short write ends the process, so no benchmark runs on a partial
        // catalogue.
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            std::abort();
    }
};

const Catalogue &catalogue()
{
    // A function-local static, generated on the first call and shared by every benchmark in the
    // process; the files stay until exit.
    static const Catalogue c;
    return c;
}

// Loads page n % kPages + 1 (n = 250 wraps back to "0001") and aborts if it does not load. It then
// builds the strip cells and the first group's matrix fill, both passed to DoNotOptimize so the
// work is kept.
void buildPage(const partstables::TPartsTables &tables, int n)
{
    TPartsPage page;
    const QString number = QStringLiteral("%1").arg(n % kPages + 1, 4, 10, QChar(u'0'));
    if (!page.Load(tables, number, false))
        std::abort();
    TCellPaths paths;
    paths.DocFolder = catalogue().dir.path() + QStringLiteral("/Doc/");
    benchmark::DoNotOptimize(page.StripCells(0, paths));
    // The fill key is M plus the first group's id, matching the MG… keys in the matrix table;
    // every generated page has two groups.
    benchmark::DoNotOptimize(page.Fill(u'M' + page.Groups.front().GroupId, QString(), paths));
}

void BM_IniParseOfNaviTable(benchmark::State &state)
{
    // Each iteration parses the whole navi table again and reads the first product of page 1, so
    // one iteration costs one full parse.
    for (auto _ : state) {
        platform::IniFile ini(catalogue().naviPath);
        benchmark::DoNotOptimize(ini.readString(QStringLiteral("NAVICODE"), QStringLiteral("N1-0"), QString()));
    }
}

void BM_PageFromSharedTables(benchmark::State &state)
{
    int n = 0;
    // OpenPartsTables runs on every iteration, so the time covers getting the tables as well as
    // building one page.
    for (auto _ : state)
        buildPage(partstables::OpenPartsTables(catalogue().dir.path()), n++);
}

// Both in one run: the ratio of one page to one parse.
void BM_PagePerParse(benchmark::State &state)
{
    // Called once before timing, so generating the catalogue and the first open fall outside both
    // measured parts.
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
        // Ten pages are built per parse and the total is divided by ten. Because n keeps rising,
        // successive iterations move through different pages.
        for (int i = 0; i < 10; ++i)
            buildPage(partstables::OpenPartsTables(catalogue().dir.path()), n++);
        page += double(t.nsecsElapsed()) / 10;
    }
    // The ratio of summed per-page averages to summed parse times: 1.2 ms a page over 15 ms a
    // parse gives 0.08.
    state.counters["page_per_parse"] = page / parse;
}

// Row n goes to page n % 356 + 1. Since 5,000 = 356 × 14 + 16, pages 1–16 get 15 rows each and the
// other pages get 14.
constexpr int kFinderPages = 356;
constexpr int kFinderNavi = 5000;

// Every title and every navi row holds "シャフト".
struct FinderCatalogue {
    // Writes only the navi and page tables, which are the two files the parse side of
    // BM_FindByNamePerParse reads.
    QTemporaryDir dir;

    FinderCatalogue()
    {
        QString navi = QStringLiteral("[NAVICODE]\r\n");
        QString pages = QStringLiteral("[PAGE_NAME]\r\nCNT=%1\r\n").arg(kFinderPages);
        for (int p = 1; p <= kFinderPages; ++p)
            pages += QStringLiteral("%1=\"%2\",\"%3100-0\",\"シャフト%1\",,,0,0,S,x\r\n")
                         .arg(p)
                         .arg(p, 4, 10, QChar(u'0'))
                         .arg(p % 90 + 10);
        for (int n = 0; n < kFinderNavi; ++n)
            navi += QStringLiteral("F%1=\"%2\",F,0,G,0,MG,1,1,F,ｼｬﾌﾄ製品%1,注記,1,0,0,P.pdf,P-P.pdf\r\n")
                        .arg(n)
                        .arg(n % kFinderPages + 1, 4, 10, QChar(u'0'));
        write(partstables::kNaviTable, navi);
        write(partstables::kPageTable, pages);
    }

    QString path(const char *name) const { return dir.filePath(QString::fromLatin1(name)); }

    void write(const char *name, const QString &text)
    {
        QFile f(path(name));
        const QByteArray bytes = platform::ansi::fromUnicode(text);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            std::abort();
    }
};

const FinderCatalogue &finderCatalogue()
{
    static const FinderCatalogue c;
    return c;
}

// Acts as both host and view for the controller, with every UI call doing nothing. Only the
// folder, the cell paths, the grid sizes and the grid handed to ShowPages carry data.
class BenchFinderHost : public TPartsFindHost, public TPartsFindView {
public:
    const TCategoryTree &CategoryTree() const override { return tree; }
    int SelectedCategory() const override { return 0; }
    void SelectNode(int) override {}
    void PushHistory(const QString &, int, const QString &) override {}
    bool BackEnabled() const override { return false; }
    void sbtnBackClick() override {}
    void SetNavigating(bool) override {}
    void BringToFront(TGuideDisplay) override {}
    void ShowProgress(bool, int, int) override {}
    // Returns false for every page, so no page is loaded on the finder's behalf.
    bool LoadPage(const QString &) override { return false; }
    void SetPageTitle(const QString &) override {}
    void SelectFirstProduct() override {}
    QString BrixodbFolder() const override { return finderCatalogue().dir.path(); }
    TCellPaths CellPaths() const override
    {
        TCellPaths p;
        p.DocFolder = finderCatalogue().dir.path() + QStringLiteral("/Doc/");
        return p;
    }
    void ResetGrids(bool) override {}
    int PageGridWidth() const override { return 16 + 151 * 6; }
    int ScrollBarHeight() const override { return 16; }
    void ShowStrip(const TFinderGrid &) override {}
    // The grid's cells go to DoNotOptimize so producing them is kept.
    void ShowPages(const TFinderGrid &grid) override { benchmark::DoNotOptimize(grid.Cells.data()); }
    void FocusPages() override {}

    TCategoryTree tree;
};

void BM_FindByNamePerParse(benchmark::State &state)
{
    BenchFinderHost host;
    // One controller serves all 300 iterations, so each search starts from whatever state the
    // previous search left.
    TPartsFindController finder(TPartsFindContext{}, host, host);
    partstables::OpenPartsTables(finderCatalogue().dir.path());
    double parse = 0, find = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        // Both files are parsed, and one entry is read from each, so the parse side covers the
        // same two tables the search matches against.
        platform::IniFile navi(finderCatalogue().path(partstables::kNaviTable));
        platform::IniFile pages(finderCatalogue().path(partstables::kPageTable));
        benchmark::DoNotOptimize(navi.readString(QStringLiteral("NAVICODE"), QStringLiteral("F1"), QString()));
        benchmark::DoNotOptimize(pages.readString(QStringLiteral("PAGE_NAME"), QStringLiteral("1"), QString()));
        parse += double(t.nsecsElapsed());
        t.restart();
        // The run aborts unless the query, written in hiragana, succeeds and returns exactly 356
        // pages. The titles and rows hold the word in full-width and half-width katakana, so the
        // check passes only if the search treats those forms as equal.
        if (!finder.FindByName(QStringLiteral("しゃふと")) || finder.Pages().size() != size_t(kFinderPages))
            std::abort();
        find += double(t.nsecsElapsed());
    }
    state.counters["find_per_parse"] = find / parse;
}

} // namespace

// Iteration counts are fixed, since the ratio counters are set once per run from times summed over
// all iterations.
BENCHMARK(BM_FindByNamePerParse)->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK(BM_IniParseOfNaviTable)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageFromSharedTables)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PagePerParse)->Unit(benchmark::kMillisecond)->Iterations(20);
