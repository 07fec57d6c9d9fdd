// Any text as the maker's version file, read for several installed versions:
// a file of five lines or more is read, an update address is only found for
// an older installation and is the rest of one of the file's lines. The
// address then goes to the updater as the top window hands it over (with
// and without the user's proxy), and the input's first lines go to it as arguments
// of their own: arguments it takes leave a window class that names no other
// folder and a port it can use.
#include "companions/updraft/UpdraftController.h"
#include "fuzz/FuzzSupport.h"
#include "main/core/TopWindowController.h"
#include "shared/status/VersionInfo.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace {

class QuietView : public TUpdraftView {
public:
    void SetUrlText(const QString &text) override { url = text; }
    void SetStatusText(const QString &) override {}
    void SetProgressMax(qint64) override {}
    void SetProgress(qint64) override {}
    void AppendLog(const QString &) override {}
    void SetStopVisible(bool) override {}
    void SetCloseVisible(bool) override {}
    void CloseWindow() override {}
    void ProcessEvents() override {}
    QString url;
};

void checkVersionFile(const QString &text, const QStringList &lines, int installed, QString &address)
{
    const TVersionFileInfo info = ParseVersionFile(text, installed);
    if (!info.Valid) {
        if (info.CurrentVersionNo != 0 || !info.UpdateUrl.isEmpty() || !info.VersionMessage.isEmpty() ||
            info.NewLogin || info.UseHttps)
            __builtin_trap();
        return;
    }
    if (info.UpdateUrl.isEmpty())
        return;
    bool found = false;
    for (const QString &line : lines.mid(5))
        found = found || line.endsWith(u',' + info.UpdateUrl);
    if (installed >= info.CurrentVersionNo || !found)
        __builtin_trap();
    address = info.UpdateUrl;
}

void checkArguments(const QStringList &arguments)
{
    const QString root = fuzzsupport::runFolder() + QStringLiteral("/Updraft");
    TUpdraftContext c;
    c.Arguments = arguments;
    c.DownloadRoot = root;
    c.SystemProxy = [](QString &host, int &port) {
        host = QStringLiteral("system.proxy");
        port = 3128;
        return true;
    };
    QuietView view;
    TUpdraftController updraft(std::move(c), view);
    updraft.FormCreate();
    updraft.FormShow();
    if (arguments.isEmpty()) {
        if (updraft.ArgsValid)
            __builtin_trap();
        return;
    }
    if (view.url != updraft.DownloadUrl || updraft.DownloadUrl != arguments[0].trimmed() ||
        updraft.UseTls != updraft.DownloadUrl.startsWith(u"https:", Qt::CaseInsensitive))
        __builtin_trap();
    if (!updraft.ArgsValid)
        return;
    const QString &cls = updraft.WaitClass;
    const QString folder = QDir::cleanPath(root + u'/' + cls);
    if (!cls.isEmpty() && (cls.contains(u'/') || cls.contains(u'\\') || cls.contains(u'.') ||
                           QFileInfo(folder).dir().path() != root))
        __builtin_trap();
    if (updraft.ProxyGiven && (updraft.ProxyPort() < 1 || updraft.ProxyPort() > 65535 || arguments.size() != 4))
        __builtin_trap();
    if (!updraft.ProxyGiven && (updraft.ProxyHost() != QStringLiteral("system.proxy") || updraft.ProxyPort() != 3128))
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzsupport::quietMessages();
    const QByteArray bytes = fuzzsupport::bytesOf(data, size);
    const QString text = QString::fromUtf8(bytes);
    QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    QString address;
    // Also the version just below the file's own.
    const int below = std::max(VersionTextToNumber(lines.value(0)), 1) - 1;
    for (const int installed : {0, 1900, 1905, 1910, 2000, 9999, below})
        checkVersionFile(text, lines, installed, address);
    if (!address.isEmpty()) {
        const QString cls = QLatin1String(kTopWindowClass);
        checkArguments({address, cls});
        checkArguments({address, cls, QStringLiteral("proxy.example"), QStringLiteral("8080")});
    }
    checkArguments(fuzzsupport::linesOf(bytes).mid(0, 5));
    return 0;
}
