#pragma once
// What the catalogue notice does, without its widgets: the set-up's address,
// its download in the user's browser (the program never runs it), and
// "次回から表示しない", which the close writes.
#include "main/settings/SettingsPrompter.h"

#include <QString>

#include <functional>

class TCommDataM;

struct TNewsBordContext {
    TCommDataM *Settings = nullptr;        // none: CommDataM
    platform::UserInterface *Ui = nullptr; // none: the current one
    TDocumentOpener OpenDocument;          // unset: the system's
};

class TNewsBordController {
public:
    static constexpr const char *kCaption = "ブリクソ カタログPDF2011_Ver190219のインストールのご案内";

    explicit TNewsBordController(TNewsBordContext context = {});

    // Browser.ini [URLS] URL_PDF_CATALOG.
    QString CatalogUrl() const;
    // "ダウンロード" and the link: the address with its associated program.
    void DownloadClick();
    // Ticking "次回から表示しない" says where the download stays.
    void NoMoreClick(bool ticked);
    // "閉じる(&C)": a ticked box turns the notice off for later starts.
    void CloseClick(bool ticked);

private:
    TNewsBordContext ctx_;
    TSettingsPrompter prompts_;
};
