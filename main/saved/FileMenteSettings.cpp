// The list settings and favourite folders of the saved-parts screens, and
// the switches between them.
#include "main/saved/FileMenteController.h"

#include "platform/IniFile.h"
#include "shared/status/CommData.h"
#include "shared/status/SettingsKeys.h"
#include "shared/status/WorkStatus.h"

#include <algorithm>

namespace filementesettings {

// Toggle caption used while the flow guide is visible; kFlowHidden goes with a hidden guide, as
// LoadSettings and sbtnFlowClick choose by the guide's state.
const QString kFlowShown = QStringLiteral("操作ﾌﾛｰ\n非表示");
const QString kFlowHidden = QStringLiteral("操作ﾌﾛｰ\n表示");

// Menu captions wrap the folder in angle brackets, so "D:/Parts" shows as "<D:/Parts>" while the
// bare folder travels as the item's value.
QString favoriteCaption(const QString &folder)
{
    return u'<' + folder + u'>';
}

// Strips every trailing slash or backslash but never the last character, so "D:/Parts//" becomes
// "D:/Parts" and a lone "/" stays as it is.
QString withoutTrailingDelimiter(QString folder)
{
    while (folder.size() > 1 && (folder.endsWith(u'/') || folder.endsWith(u'\\')))
        folder.chop(1);
    return folder;
}

} // namespace filementesettings

// Gives the program's settings when Ini() has them; otherwise a controller-owned IniFile made on
// first use, so later reads see earlier writes, and the const_cast lets const readers create it.
platform::IniFile &TFileMenteController::settingsIni() const
{
    if (platform::IniFile *ini = Ini())
        return *ini;
    // A screen without the program's settings keeps them for its own life.
    auto &self = const_cast<TFileMenteController &>(*this);
    if (!self.ownIni_)
        self.ownIni_ = std::make_unique<platform::IniFile>();
    return *self.ownIni_;
}

QString TFileMenteController::PartFolder() const
{
    const TWorkStatus *status = Status();
    // Empty without a work status; the delimiter stripped here is the one writeFavorites appends
    // when it stores the part folder.
    return status ? filementesettings::withoutTrailingDelimiter(status->Ini.PartFolder) : QString();
}

void TFileMenteController::LoadSettings()
{
    platform::IniFile &ini = settingsIni();
    const settings::PartsListKeys &keys = listKeys();
    view_.SetTreeWidth(settings::read(ini, keys.TreeWidth));
    const bool guide = settings::read(ini, keys.DispGuide);
    view_.SetGuide(guide, guide ? filementesettings::kFlowShown : filementesettings::kFlowHidden);
    FClickColumn = settings::read(ini, keys.ClickColumn);
    // An index of -1, or of kColumnCount or beyond, falls back to the key's default, so the sort
    // column always names an existing column.
    if (FClickColumn < 0 || FClickColumn >= savedparts::kColumnCount)
        FClickColumn = keys.ClickColumn.fallback;
    FSortjun = settings::read(ini, keys.SortAscending);
    SortColumn = FClickColumn;
    SortAscending = FSortjun;

    // A first run keeps the part folder as the one favourite.
    if (settings::read(ini, settings::PartsManChg) != 1 && settings::read(ini, settings::PartsManCnt) == 0) {
        // After seeding, CHG is 0 and the count 1, so addFavorites reads this single stored entry
        // back rather than the live part folder.
        settings::write(ini, settings::PartsManChg, 0);
        settings::write(ini, settings::PartsManCnt, 1);
        ini.writeString(QLatin1String(settings::kPartsManSection), QStringLiteral("1"), PartFolder());
    }
    view_.ClearFavorites();
    addFavorites();
}

QStringList TFileMenteController::StoredFavorites() const
{
    const platform::IniFile &ini = settingsIni();
    const int count = settings::read(ini, settings::PartsManCnt);
    QStringList folders;
    // Entries are numbered from 1 up to the stored count; blank ones are dropped, so the result
    // can be shorter than the count, and no delimiter is stripped.
    for (int i = 1; i <= count; ++i) {
        const QString folder =
            ini.readString(QLatin1String(settings::kPartsManSection), QString::number(i), QString()).trimmed();
        if (!folder.isEmpty())
            folders << folder;
    }
    return folders;
}

void TFileMenteController::addFavorites()
{
    const platform::IniFile &ini = settingsIni();
    QStringList folders;
    // CHG set to 1 or a count of 0 shows only the current part folder and ignores anything stored.
    if (settings::read(ini, settings::PartsManChg) == 1 || settings::read(ini, settings::PartsManCnt) == 0)
        folders << PartFolder();
    else
        folders = StoredFavorites();
    for (const QString &folder : folders)
        view_.AddFavorite(filementesettings::favoriteCaption(folder), folder);
}

void TFileMenteController::RebuildFavorites()
{
    view_.ClearFavorites();
    addFavorites();
}

void TFileMenteController::writeFavorites(const QStringList &folders)
{
    if (folders.isEmpty())
        return;
    platform::IniFile &ini = settingsIni();
    // Entries above the new count left from a longer earlier list stay in the file, but
    // StoredFavorites never reads past the count.
    for (int i = 0; i < folders.size(); ++i)
        ini.writeString(QLatin1String(settings::kPartsManSection), QString::number(i + 1), folders[i]);
    settings::write(ini, settings::PartsManCnt, int(folders.size()));
    // The first favourite is the part folder.
    const QString partFolder = folders.first() + u'/';
    settings::write(ini, settings::NvfPath, partFolder);
    if (TWorkStatus *status = Status())
        status->Ini.PartFolder = partFolder;
}

void TFileMenteController::SaveSettings()
{
    SaveListSettings();
    const QStringList folders = view_.FavoriteFolders();
    // List settings are always saved, but an empty favourites view leaves the stored list and CHG
    // untouched.
    if (folders.isEmpty())
        return;
    writeFavorites(folders);
    // CHG at 0 makes the next addFavorites show the stored list instead of the part folder alone.
    settings::write(settingsIni(), settings::PartsManChg, 0);
}

void TFileMenteController::N12Click(int tag, const QString &folder)
{
    try {
        // Tag 1 stores the current folder, tag 2 opens the editor and tags 4 to 999 open the
        // folder passed in; any other tag does nothing.
        if (tag == 1) {
            if (currentFolder_.isEmpty())
                return;
            view_.AddFavorite(filementesettings::favoriteCaption(currentFolder_), currentFolder_);
            // Added to what is stored now, so that another screen's additions
            // and a list that CHG hides stay.
            QStringList stored = StoredFavorites();
            if (stored.isEmpty())
                stored << PartFolder();
            stored << currentFolder_;
            writeFavorites(stored);
        } else if (tag == 2) {
            view_.EditFavorites();
        } else if (tag >= 4 && tag <= 999) {
            showFolder(folder, true);
        }
    } catch (const std::exception &e) {
        ShowError(e);
    }
}

// ------------------------------------------------------------------ screens

TBrixoScreen TFileMenteController::OwnScreen() const
{
    // Modes 2 and 3 pick their screens; every other value, 0 and 1 included, counts as the
    // redesign screen.
    switch (Mode) {
    case 2:
        return TBrixoScreen::NaviCalcExp;
    case 3:
        return TBrixoScreen::EsteOrder;
    default:
        return TBrixoScreen::ReDesignKapa1;
    }
}

bool TFileMenteController::Offered(TFileMenteCommand command) const
{
    // A switch command is offered only for a screen other than this one that the work object
    // allows to open.
    const auto other = [this](TBrixoScreen kind) { return kind != OwnScreen() && work_.CanOpen(kind); };
    switch (command) {
    case TFileMenteCommand::SwitchReDesign:
        return other(TBrixoScreen::ReDesignKapa1);
    case TFileMenteCommand::SwitchNaviCalc:
        return other(TBrixoScreen::NaviCalcExp);
    case TFileMenteCommand::SwitchEsteOrder:
        return other(TBrixoScreen::EsteOrder);
    case TFileMenteCommand::FavoriteEditor:
        return true;
    case TFileMenteCommand::FileCommands:
        return true;
    }
    return false;
}

void TFileMenteController::SwitchScreen(TBrixoScreen kind)
{
    if (!work_.CanOpen(kind))
        return;
    // With no row selected the target screen opens on the current folder; otherwise it gets the
    // selected row's file path and an empty folder.
    const int row = SelectedRow();
    if (row < 0)
        work_.OpenSavedParts(kind, currentFolder_, QString());
    else
        work_.OpenSavedParts(kind, QString(), Row(row).Path());
}

void TFileMenteController::sbtnFlowClick()
{
    // The new state is the inverse of what the view shows now, not of a stored value.
    const bool guide = !view_.GuideVisible();
    view_.SetGuide(guide, guide ? filementesettings::kFlowShown : filementesettings::kFlowHidden);
}
