// The rest of the program's outside input, from one text:
// - each line as an address of the top menu's and the product search's
//   pages: a route goes only where its kind may (installers only from the
//   maker's hosts, pages by their number, outside only over the web);
// - the first four lines as the add-on machining manager's arguments, the
//   next ones as the titles of its designer's window and the last as the
//   order code the server sends: the designer's address keeps its host,
//   page and key, and a downloaded part file lies in the part folder;
// - the whole text as the drawing programs' result files and as the
//   desktop's mimeapps.list.
#include "fuzz/FuzzSupport.h"
#include "kapa1man/Kapa1ManController.h"
#include "main/catalogue/ProductSearchRoutes.h"
#include "main/shell/TopMenuRoutes.h"
#include "platform/MimeDefaults.h"
#include "platform/Registry.h"
#include "shared/drawing/QexInterface.h"
#include "tests/kapa1man/Kapa1ManFakes.h"

#include <QFileInfo>
#include <QUrl>
#include <QUrlQuery>

#include <functional>

namespace {

const TTopMenuHosts kHosts{QStringLiteral("https://www.brixo.example"), QStringLiteral("https://parts.brixo.example:8443"),
                           QStringLiteral("https://manual.brixo.example")};
const QString kDesignerHost = QStringLiteral("kapa1.example:8443");

bool webAddress(const QString &address, bool fileToo = false)
{
    const QString scheme = QUrl(address).scheme().toLower();
    return scheme == u"http" || scheme == u"https" || (fileToo && scheme == u"file");
}

bool sameHost(const QUrl &a, const QString &b)
{
    const QUrl host(b);
    return a.host() == host.host() && a.port() == host.port() && a.scheme().toLower() == host.scheme();
}

bool digits(const QString &text)
{
    for (const QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return !text.isEmpty();
}

void checkRoutes(const QString &address, const QString &innerHtml)
{
    const TTopRoute list = RouteProductList(address);
    const bool marked = address.contains(QLatin1String(kBrixoLinkMarker), Qt::CaseInsensitive);
    if ((list.Kind == TTopRouteKind::Load) == marked ||
        (list.Kind == TTopRouteKind::Node && (!digits(list.Value) || list.Value.toInt() > 999)))
        __builtin_trap();

    const TTopRoute news = RouteNewsAddress(address, kHosts);
    if (news.Kind == TTopRouteKind::Installer) {
        const QUrl from(news.Value);
        if (!sameHost(from, kHosts.Production) && !sameHost(from, kHosts.PartsSite))
            __builtin_trap();
    }
    if ((news.Kind == TTopRouteKind::CatalogPage && (news.Value.size() != 4 || !digits(news.Value))) ||
        (news.Kind == TTopRouteKind::Manual && !news.Value.startsWith(kHosts.Manual + u'/')))
        __builtin_trap();
    const TTopRoute window = RouteNewsNewWindow(address, kHosts);
    if (window.Kind == TTopRouteKind::Outside && (window.Value != address || !webAddress(address)))
        __builtin_trap();

    if (RouteSearchAddress(address, true) != TSearchRoute{})
        __builtin_trap();
    const TSearchRoute search = RouteSearchAddress(address, false);
    if (search.Kind == TSearchRouteKind::Page && search.Value.size() > 8)
        __builtin_trap();
    if (search.Kind == TSearchRouteKind::Category && search.Value != BrixoLinkCategory(address))
        __builtin_trap();
    TPageLink link;
    link.Address = address;
    link.InnerHtml = innerHtml;
    link.TickedNaviCode = innerHtml.left(20);
    link.NewWindow = true;
    const TSearchRoute opened = RouteSearchNewWindow(link);
    if ((opened.Kind == TSearchRouteKind::Outside && (opened.Value != address || !webAddress(address, true))) ||
        (opened.Kind == TSearchRouteKind::Design && opened.Value != DesignLinkCode(link)))
        __builtin_trap();
}

// ---- the add-on machining manager --------------------------------------------

// Each look at the designer's window finds the next line as its title, then
// none (the window is gone).
class TitleLines : public kapa1test::FakeDesigner {
public:
    QString Title() const override { return titles.isEmpty() ? QString() : titles.takeFirst(); }
    mutable QStringList titles;
};

void checkAddOnManager(const QStringList &lines)
{
    using namespace kapa1test;
    const QString partFolder = fuzzsupport::runFolder() + QStringLiteral("/parts");
    QDir(partFolder).removeRecursively();
    TitleLines designer;
    designer.loaded = true;
    designer.titles = lines.mid(4, 8);
    ManualScheduler scheduler;
    QStringList calls;
    TKapa1ManContext c;
    c.Arguments = lines.mid(0, 4);
    c.Designer = &designer;
    c.PartFolder = partFolder;
    // The server names the part by the last line.
    c.NewDBMan = [&calls, code = lines.last()] {
        return std::make_unique<DesignDBMan>(DesignDBMan::Answer{1, {}, code}, calls);
    };
    c.DesignerHost = kDesignerHost;
    c.DesignerTestHost = kDesignerHost;
    c.Schedule = [&scheduler](int ms, std::function<void()> step) { scheduler.add(ms, std::move(step)); };
    RecordingView view;
    TKapa1ManController manager(std::move(c), view);
    const auto parsed = TKapa1ManController::ParseArguments(lines.mid(0, 4));
    if (manager.FormCreate() != bool(parsed))
        __builtin_trap();
    if (!parsed)
        return;
    manager.FormShow();
    scheduler.runUntil([] { return false; }, 64);
    manager.FormDestroy();
    for (const QUrl &url : designer.opened) {
        if (!url.isValid() || url.authority() != kDesignerHost || url.path() != QStringLiteral("/kapa1/brixo-login.php") ||
            QUrlQuery(url).queryItemValue(QStringLiteral("ORDER"), QUrl::FullyDecoded) != parsed->OrderKey)
            __builtin_trap();
    }
    for (const QFileInfo &made : QDir(partFolder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System))
        if (!made.isFile() || made.suffix() != QStringLiteral("nvf"))
            __builtin_trap();
    // Whatever the server calls the part, its file goes into the part folder.
    QString saved;
    if (manager.DownloadDesign(saved) && QFileInfo(saved).absolutePath() != partFolder)
        __builtin_trap();
}

// ---- files other programs write -----------------------------------------------

void checkResultFiles(const QByteArray &bytes)
{
    const QString root = fuzzsupport::runFolder() + QStringLiteral("/drawing");
    static platform::Registry machine(root + QStringLiteral("/machine"));
    TQexContext context;
    context.ProgramFolder = root;
    context.UserFolder = root;
    context.MachineStore = &machine;
    TQexInterMan qex(context);
    QDir().mkpath(qex.WorkFolder());
    fuzzsupport::writeFile(qex.WorkFolder() + QStringLiteral("pdf.msg"), bytes);
    fuzzsupport::writeFile(qex.WorkFolder() + QStringLiteral("pdf_name.ini"), bytes);
    const QString message = qex.ReadResultMessage();
    if (message.contains(u'\n') || message.endsWith(u'\r'))
        __builtin_trap();
    for (const int code : {4, 5, 22})
        if (!TQexInterMan::GetResultText(code, message).startsWith(message))
            __builtin_trap();
    (void)qex.GetPdfName();
    (void)qex.GetDxfName();
}

void checkMimeApps(const QByteArray &bytes)
{
    const QString root = fuzzsupport::runFolder() + QStringLiteral("/xdg");
    static const bool empty = [&root] {
        // Only the input's list: no desktop or system lists of the machine.
        QDir().mkpath(root + QStringLiteral("/config"));
        QDir().mkpath(root + QStringLiteral("/data"));
        qputenv("XDG_CONFIG_DIRS", (root + QStringLiteral("/data")).toUtf8());
        qputenv("XDG_DATA_DIRS", (root + QStringLiteral("/data")).toUtf8());
        qunsetenv("XDG_CURRENT_DESKTOP");
        qunsetenv("XDG_MENU_PREFIX");
        return true;
    }();
    (void)empty;
    fuzzsupport::writeFile(root + QStringLiteral("/config/mimeapps.list"), bytes);
    for (const QString &type : {QStringLiteral("application/pdf"), QStringLiteral("image/tiff"),
                               QStringLiteral("x-scheme-handler/https")}) {
        const QString id = platform::defaultInMimeApps(bytes, type);
        if (id.contains(u';') || id.contains(u'\n') ||
            platform::defaultDesktopEntry(type, {root + QStringLiteral("/data"), root + QStringLiteral("/config")},
                                          [](const QString &) { return true; }) != id)
            __builtin_trap();
        if (platform::firstListed(bytes, type).contains(u';'))
            __builtin_trap();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzsupport::quietMessages();
    const QByteArray bytes = fuzzsupport::bytesOf(data, size);
    const QStringList lines = fuzzsupport::linesOf(bytes);
    for (qsizetype i = 0; i < lines.size() && i < 16; ++i)
        checkRoutes(lines[i], lines.value(i + 1));
    checkAddOnManager(lines);
    checkResultFiles(bytes);
    checkMimeApps(bytes);
    return 0;
}
