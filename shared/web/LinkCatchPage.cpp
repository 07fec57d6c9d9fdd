/*
 * Installs a capture-phase click listener into every document and frame, in a script world the
 * page's own scripts cannot reach, and gets its reports back as console lines that start with a
 * random token. javaScriptConsoleMessage recognises the token, parses the JSON after it into a
 * TPageLink and hands it to OnLink on a later turn of the event loop. Each window asked for
 * through createWindow gets a NewWindowCatcher page, which reports its first real main-frame
 * address through the owner and then deletes itself. SetCaughtAddresses reinstalls the script, so
 * new markers hold only for documents created afterwards.
 */
#include "shared/web/LinkCatchPage.h"

#include "shared/pages/PageScript.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QRandomGenerator>
#include <QTimer>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

namespace linkcatch {

// installScript looks up the earlier copy by this name and removes it, so the page holds at most
// one copy of the listener.
const QString kScriptName = QStringLiteral("brixo-link-catch");
// A link's inner HTML is reported up to this length.
constexpr int kInnerHtmlMax = 8192;

// The click listener. %1: the report prefix, %2: the markers (an array of
// script strings), %3: the inner HTML limit.
const char *const kScript = R"JS(
(function () {
  var prefix = %1, markers = [%2], limit = %3;
  function linkOf(node) {
    while (node && !(node.nodeName && node.nodeName.toLowerCase() === 'a' &&
                     typeof node.href === 'string' && node.hasAttribute('href')))
      node = node.parentNode;
    return node;
  }
  function ticked(lower) {
    var mark = 'javascript:getdesignurl';
    if (lower.indexOf(mark) < 0) return '';
    var name = 'naviCode_' + lower.split(mark).join('').replace(/[()]/g, '');
    var inputs = document.getElementsByName(name);
    for (var i = 0; i < inputs.length && i < 10; ++i)
      if (inputs[i].checked) return String(inputs[i].value);
    return '';
  }
  function newWindow(a, e) {
    if (e.ctrlKey || e.shiftKey || e.metaKey || e.button === 1) return true;
    var t = (a.getAttribute('target') || '').toLowerCase();
    return t !== '' && t !== '_self' && t !== '_top' && t !== '_parent' && t !== String(window.name).toLowerCase();
  }
  function onClick(e) {
    var a = linkOf(e.target);
    if (!a) return;
    var address = String(a.href), lower = address.toLowerCase(), wanted = newWindow(a, e), take = wanted;
    for (var i = 0; !take && i < markers.length; ++i)
      if (lower.indexOf(markers[i]) >= 0) take = true;
    if (!take) return;
    e.preventDefault();
    e.stopImmediatePropagation();
    console.log(prefix + JSON.stringify({
      address: address, target: a.getAttribute('target') || '', innerHtml: String(a.innerHTML).substring(0, limit),
      ticked: ticked(lower), newWindow: wanted }));
  }
  window.addEventListener('click', onClick, true);
  window.addEventListener('auxclick', function (e) { if (e.button === 1) onClick(e); }, true);
})();
)JS";

// The page of a window a script asked for: its first address is reported,
// then it goes.
class NewWindowCatcher : public TBrixoWebPage {
public:
    // Parented to the owner, so it goes with the owner at the latest; report_ is the owner's
    // report, guarded by a QPointer.
    NewWindowCatcher(TLinkCatchPage *owner, std::function<void(const TPageLink &)> report)
        : TBrixoWebPage(owner), report_(std::move(report))
    {
        // A window that never loads anything does not stay.
        QTimer::singleShot(10000, this, &QObject::deleteLater);
    }

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType, bool isMainFrame) override
    {
        // Subframe loads, empty addresses and the blank start page go ahead unreported, because a
        // new window is often created blank before it is sent to its real address.
        if (!isMainFrame || url.isEmpty() || url.toString() == QStringLiteral("about:blank"))
            return true;
        if (report_) {
            TPageLink link;
            link.Address = url.toString(QUrl::FullyEncoded);
            link.NewWindow = true;
            link.FromLink = false;
            // std::exchange empties report_ before the call, so a second navigation that arrives
            // before deleteLater takes effect reports nothing.
            std::exchange(report_, nullptr)(link);
        }
        // Cancelling and deleting means the window never shows anything; its address reaches the
        // screen only as a reported link.
        deleteLater();
        return false;
    }

private:
    std::function<void(const TPageLink &)> report_;
};

} // namespace linkcatch

TLinkCatchPage::TLinkCatchPage(QObject *parent) : TBrixoWebPage(parent)
{
    // Two 64-bit system random values, each written as 16 zero-padded hex digits, give
    // "brixo-link:" plus 32 hex digits and ":", so the page's own console lines are unlikely to
    // start with the token.
    const quint64 a = QRandomGenerator::system()->generate64(), b = QRandomGenerator::system()->generate64();
    token_ = QStringLiteral("brixo-link:%1%2:").arg(a, 16, 16, QChar(u'0')).arg(b, 16, 16, QChar(u'0'));
    installScript();
}

void TLinkCatchPage::SetCaughtAddresses(const QStringList &markers)
{
    // Empty markers are dropped: in the script, indexOf('') is 0 for any address, so an empty
    // marker would take every link.
    QStringList lower;
    for (const QString &m : markers)
        if (!m.isEmpty())
            lower << m.toLower();
    // Compared after lower-casing and dropping empties, so an unchanged list does not reinstall
    // the script.
    if (lower == markers_)
        return;
    markers_ = lower;
    installScript();
}

void TLinkCatchPage::installScript()
{
    QWebEngineScriptCollection &collection = scripts();
    for (const QWebEngineScript &old : collection.find(linkcatch::kScriptName))
        collection.remove(old);
    QStringList markers;
    for (const QString &m : markers_)
        markers << ScriptString(m);
    QWebEngineScript script;
    script.setName(linkcatch::kScriptName);
    // Injected at document creation, so the listener is registered before the page's scripts can
    // add theirs; in the application world, so page scripts cannot see or remove it; on subframes
    // too, so links in frames are caught.
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(QWebEngineScript::ApplicationWorld);
    script.setRunsOnSubFrames(true);
    // The three-argument arg replaces %1, %2 and %3 in one pass, so a "%" inside a marker or the
    // token is not substituted again.
    script.setSourceCode(QString::fromUtf8(linkcatch::kScript)
                             .arg(ScriptString(token_), markers.join(u','), QString::number(linkcatch::kInnerHtmlMax)));
    collection.insert(script);
}

void TLinkCatchPage::report(const TPageLink &link)
{
    // With OnLink unset, taken links are dropped; the click was still prevented in the page.
    if (OnLink)
        OnLink(link);
}

bool TLinkCatchPage::acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame)
{
    // When set, OnNavigation alone decides; the base page's rule is not consulted.
    if (OnNavigation)
        return OnNavigation(url, type, isMainFrame);
    return TBrixoWebPage::acceptNavigationRequest(url, type, isMainFrame);
}

QWebEnginePage *TLinkCatchPage::createWindow(WebWindowType)
{
    // The catcher's callback reaches this page only while it still exists.
    QPointer<TLinkCatchPage> self(this);
    return new linkcatch::NewWindowCatcher(this, [self](const TPageLink &link) {
        if (self)
            self->report(link);
    });
}

void TLinkCatchPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString &message,
                                              int lineNumber, const QString &sourceID)
{
    // Console lines without the token are ordinary page messages and go to the base handler.
    if (!message.startsWith(token_)) {
        TBrixoWebPage::javaScriptConsoleMessage(level, message, lineNumber, sourceID);
        return;
    }
    // Invalid JSON or a value that is not an object yields an empty object, and such a line is
    // dropped silently.
    const QJsonObject o = QJsonDocument::fromJson(message.mid(token_.size()).toUtf8()).object();
    if (o.isEmpty())
        return;
    TPageLink link;
    link.Address = o.value(QStringLiteral("address")).toString();
    link.Target = o.value(QStringLiteral("target")).toString();
    link.InnerHtml = o.value(QStringLiteral("innerHtml")).toString();
    // Empty unless the link was a "javascript:getdesignurl" link and a matching naviCode_ input
    // was checked.
    link.TickedNaviCode = o.value(QStringLiteral("ticked")).toString();
    link.NewWindow = o.value(QStringLiteral("newWindow")).toBool();
    // Reported after the click's turn, never inside the browser's callback.
    QPointer<TLinkCatchPage> self(this);
    // A zero-delay single shot runs the report after this callback returns; self keeps it from
    // reaching a page deleted in between.
    QTimer::singleShot(0, this, [self, link] {
        if (self)
            self->report(link);
    });
}
