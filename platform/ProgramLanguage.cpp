/*
 * Switches a Qt program to Japanese while a ProgramLanguage object lives: it sets the default
 * locale, installs Qt's catalogue when one loads, and installs a translator backed by a fixed
 * table. Qt asks the most recently installed translator first, so the table is consulted before
 * the catalogue, and an empty answer from it lets the lookup fall through. The destructor undoes
 * the steps in reverse order.
 */
#include "platform/ProgramLanguage.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <cstring>

namespace platform {
namespace {

// One table row: the context and English source text as Qt passes them, and the UTF-8 Japanese
// text returned for them.
struct OwnText {
    const char *context;
    const char *source;
    const char *japanese;
};

// The browser engine's context-menu items, by the English texts it asks
// for: Debian ships no Japanese catalogue of Qt WebEngine. And the file
// dialogs' types that Debian's catalogue of Qt lacks (a file's type is its
// MIME type's comment, in the default locale's language).
const OwnText kOwnTexts[] = {
    {"QAbstractFileIconProvider", "Folder", "フォルダー"},
    {"QAbstractFileIconProvider", "Drive", "ドライブ"},
    {"QAbstractFileIconProvider", "Shortcut", "ショートカット"},
    {"QAbstractFileIconProvider", "Unknown", "不明"},
    {"QAbstractFileIconProvider", "File", "ファイル"},
    {"RenderViewContextMenuQt", "Back", "戻る"},
    {"RenderViewContextMenuQt", "Forward", "進む"},
    {"RenderViewContextMenuQt", "Reload", "再読み込み"},
    {"RenderViewContextMenuQt", "Cut", "切り取り"},
    {"RenderViewContextMenuQt", "Copy", "コピー"},
    {"RenderViewContextMenuQt", "Paste", "貼り付け"},
    {"RenderViewContextMenuQt", "Undo", "元に戻す"},
    {"RenderViewContextMenuQt", "Redo", "やり直し"},
    {"RenderViewContextMenuQt", "Select all", "すべて選択"},
    {"RenderViewContextMenuQt", "Paste and match style", "書式なしで貼り付け"},
    {"RenderViewContextMenuQt", "Open link in new window", "リンクを新しいウィンドウで開く"},
    {"RenderViewContextMenuQt", "Open link in new tab", "リンクを新しいタブで開く"},
    {"RenderViewContextMenuQt", "Copy link address", "リンクのアドレスをコピー"},
    {"RenderViewContextMenuQt", "Save link", "リンク先を保存"},
    {"RenderViewContextMenuQt", "Copy image", "画像をコピー"},
    {"RenderViewContextMenuQt", "Copy image address", "画像のアドレスをコピー"},
    {"RenderViewContextMenuQt", "Save image", "画像を保存"},
    {"RenderViewContextMenuQt", "Copy media address", "メディアのアドレスをコピー"},
    {"RenderViewContextMenuQt", "Show controls", "コントロールを表示"},
    {"RenderViewContextMenuQt", "Loop", "ループ再生"},
    {"RenderViewContextMenuQt", "Save media", "メディアを保存"},
    {"RenderViewContextMenuQt", "Inspect", "検証"},
    {"RenderViewContextMenuQt", "Exit full screen", "全画面表示を終了"},
    {"RenderViewContextMenuQt", "Save page", "ページを保存"},
    {"RenderViewContextMenuQt", "View page source", "ページのソースを表示"},
    {"QWebEnginePage", "Stop", "中止"},
    {"QWebEnginePage", "Reload and Bypass Cache", "キャッシュを使わずに再読み込み"},
    {"QWebEnginePage", "Open link in this window", "リンクをこのウィンドウで開く"},
    {"QWebEnginePage", "Open link in new background tab", "リンクを新しいバックグラウンドタブで開く"},
    {"QWebEnginePage", "Toggle Play/Pause", "再生／一時停止"},
    {"QWebEnginePage", "Toggle Mute", "ミュートの切り替え"},
    {"QWebEnginePage", "Unselect", "選択を解除"},
    {"QWebEnginePage", "Close Page", "ページを閉じる"},
};

class OwnTranslator : public QTranslator {
public:
    // Matches context and source exactly by a linear scan, ignoring disambiguation and plural
    // count; an empty string means no translation, so Qt tries the next translator or keeps the
    // English text.
    QString translate(const char *context, const char *sourceText, const char * = nullptr,
                      int = -1) const override
    {
        if (!context || !sourceText)
            return {};
        for (const OwnText &t : kOwnTexts) {
            if (std::strcmp(t.context, context) == 0 && std::strcmp(t.source, sourceText) == 0)
                return QString::fromUtf8(t.japanese);
        }
        return {};
    }
    // A QTranslator with no catalogue loaded reports itself empty; this one has texts because its
    // table is compiled in.
    bool isEmpty() const override { return false; }
};

} // namespace

// previous_ is built from QLocale() before the body runs, so it holds the default locale in effect
// before the switch.
ProgramLanguage::ProgramLanguage()
    : previous_(QLocale()), qt_(std::make_unique<QTranslator>()), own_(std::make_unique<OwnTranslator>())
{
    QLocale::setDefault(locale());
    // "qt" loads the module catalogues it names (qtbase_ja).
    qtLoaded_ = qt_->load(locale(), QStringLiteral("qt"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    // A failed load leaves Qt's texts English and only logs a warning; the table translator is
    // installed either way.
    if (qtLoaded_)
        QCoreApplication::installTranslator(qt_.get());
    else
        qWarning("Qt's Japanese catalogue was not found in %s; Qt's own texts stay English",
                 qUtf8Printable(QLibraryInfo::path(QLibraryInfo::TranslationsPath)));
    QCoreApplication::installTranslator(own_.get());
}

ProgramLanguage::~ProgramLanguage()
{
    // The table translator goes first, and Qt's only when it was installed.
    QCoreApplication::removeTranslator(own_.get());
    if (qtLoaded_)
        QCoreApplication::removeTranslator(qt_.get());
    QLocale::setDefault(previous_);
}

QLocale ProgramLanguage::locale()
{
    return QLocale(QLocale::Japanese, QLocale::Japan);
}

QString ProgramLanguage::pageLanguage()
{
    // bcp47Name drops the territory when it is the language's usual one, so Japanese in Japan
    // gives "ja".
    return locale().bcp47Name();
}

} // namespace platform
