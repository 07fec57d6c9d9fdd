/*
 * Handles the catalogue notice's actions. The download opens the configured address through the
 * prompter. Ticking the box only shows where the download can be found later. Closing with the box
 * ticked writes the setting that turns the notice off.
 */
#include "main/settings/NewsBordController.h"

#include "platform/IniFile.h"
#include "shared/status/CommData.h"
#include "shared/status/SettingsKeys.h"
#include "shared/text/BrixoError.h"

TNewsBordController::TNewsBordController(TNewsBordContext context)
    : ctx_(std::move(context)), prompts_(kCaption, ctx_.Ui, ctx_.OpenDocument)
{
    if (!ctx_.Settings)
        ctx_.Settings = CommDataM;
    // The data module is required because every action reads or writes its ini controls.
    if (!ctx_.Settings)
        throw TBrixoError("the catalogue notice needs the data module");
}

QString TNewsBordController::CatalogUrl() const
{
    return settings::readUrl(*ctx_.Settings->BrowserIniCtrl, settings::UrlPdfCatalog, settings::kUrlPdfCatalogPath);
}

void TNewsBordController::DownloadClick()
{
    prompts_.open(CatalogUrl());
}

void TNewsBordController::NoMoreClick(bool ticked)
{
    if (ticked)
        prompts_.tell(
            platform::MessageKind::Information,
            QStringLiteral(
                "後でダウンロードする場合は、「ヘルプ」メニューの\r\n「ブリクソ カタログPDFセットアップダウンロ"
                "ード」からダウンロードできます。"));
}

void TNewsBordController::CloseClick(bool ticked)
{
    // An unticked box writes nothing, so an earlier setting stays as it was.
    if (ticked)
        settings::write(*ctx_.Settings->IniCtrl, settings::PdfCatalogNotice, false);
}
