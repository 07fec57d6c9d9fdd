#pragma once
// Every settings key the programs read, with its file, section and default,
// in one place. Readers go through these constants, never through literal
// key names, so a key is spelled and defaulted the same wherever it is read.
#include <QString>

namespace platform {
class IniFile;
} // namespace platform

namespace settings {

enum class Store {
    BrixoWIni,      // BrixoW.ini in the per-user folder
    ControlIni,     // Control.ini in the per-user folder
    NaviTanIni,     // NaviTan_Data.ini in the per-user folder
    Kapa1ManIni,    // Kapa1Man.ini in the per-user folder
    PagelensIni,    // Pagelens.ini in the viewer's per-user folder
    BrowserIni,     // Browser.ini beside the program
    Registry,       // user and machine stores, below kRegistryKey
    SystemRegistry, // the Internet settings of the machine store
};

inline constexpr const char *kRegistryKey = "\\Software\\NOVARI CORP\\BrixoW";
inline constexpr const char *kInternetSettingsKey = "\\Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings";

// A key: for the INI files a section and an ident, for the registry the key
// path and the value name. Texts are UTF-8; a default of nullptr is computed
// by the reader (it names the build's hosts).
template <class T> struct Key {
    Store store;
    const char *section;
    const char *name;
    T fallback;
};
using BoolKey = Key<bool>;
using IntKey = Key<int>;
using TextKey = Key<const char *>;

// BrixoW.ini window places: a section named after the form with the keys
// "TOP", "Left", "Width", "Height" and "MaxMized" (FormPlace.h reads them).
struct PlaceKey {
    const char *section;
    int left, top, width, height; // when a key is missing
    bool maximized;               // when MaxMized is missing
    bool clampToOrigin;           // a negative TOP or Left becomes 0
};
inline constexpr PlaceKey MainWindowPlace{"frmBrixowMain", 0, 0, 940, 666, false, true};
inline constexpr PlaceKey WorkWindowPlace{"frmBrixoWork", 0, 0, 900, 600, true, false};
inline constexpr PlaceKey SerchNaviCodePlace{"frmSerchNaviCode", 0, 0, 580, 280, false, false};

// BrixoW.ini [SETTING]
inline constexpr BoolKey MoveDone{Store::BrixoWIni, "SETTING", "MOVE_DONE", false};
inline constexpr BoolKey VerCheck{Store::BrixoWIni, "SETTING", "VerCheck", true};
inline constexpr BoolKey OnlineCheck{Store::BrixoWIni, "SETTING", "OnlineCheck", true};
inline constexpr BoolKey OnlineDefaultSet{Store::BrixoWIni, "SETTING", "OnlineDefaultSet", false};
inline constexpr BoolKey OffLine{Store::BrixoWIni, "SETTING", "OFFLine", false};
inline constexpr BoolKey UseProxy{Store::BrixoWIni, "SETTING", "UseProxy", false};
inline constexpr BoolKey OpenPdfViewer{Store::BrixoWIni, "SETTING", "OpenPDFViewer", false};
inline constexpr TextKey ProxyAddress{Store::BrixoWIni, "SETTING", "ProxyAddress", ""};
inline constexpr IntKey ProxyPort{Store::BrixoWIni, "SETTING", "ProxyPort", 0};
inline constexpr TextKey ProxyUserName{Store::BrixoWIni, "SETTING", "ProxyUserName", ""};
inline constexpr TextKey ProxyPassWord{Store::BrixoWIni, "SETTING", "ProxyPassWord", ""}; // protected form
inline constexpr TextKey NvfPath{Store::BrixoWIni, "SETTING", "NvfPath", ""};
inline constexpr TextKey BktPath{Store::BrixoWIni, "SETTING", "BktPath", ""};
inline constexpr TextKey OdrPath{Store::BrixoWIni, "SETTING", "OdrPath", ""}; // also the DXF folder
inline constexpr TextKey RakPath{Store::BrixoWIni, "SETTING", "RakPath", ""};
inline constexpr TextKey ExpPath{Store::BrixoWIni, "SETTING", "ExpPath", ""};
inline constexpr TextKey DocPath{Store::BrixoWIni, "SETTING", "DocPath", "Doc\\"};
inline constexpr BoolKey LocalSearch{Store::BrixoWIni, "SETTING", "doLoacalKensaku", true};
inline constexpr BoolKey WorkTopGamen{Store::BrixoWIni, "SETTING", "Work_TopGamen", true};
inline constexpr TextKey Skip{Store::BrixoWIni, "SETTING", "SKIP", "0"};
inline constexpr BoolKey PdfCatalogNotice{Store::BrixoWIni, "SETTING", "PDF_CATALOG_MES_DISP_VER190219", true};
// Set once the member registration went through.
inline constexpr BoolKey IdCheck{Store::BrixoWIni, "SETTING", "IDCHECK", false};

// BrixoW.ini list layouts, emptied once by Control.ini's reset switches.
inline constexpr TextKey PartsListColumns1{Store::BrixoWIni, "PartsList", "ListViewColInfo1", ""};
inline constexpr TextKey PartsListColumns2{Store::BrixoWIni, "PartsList", "ListViewColInfo2", ""};
inline constexpr TextKey PartsListColumns3{Store::BrixoWIni, "PartsList", "ListViewColInfo3", ""};
inline constexpr TextKey SpecialListColumns{Store::BrixoWIni, "KikakugaiList", "ListViewColInfo", ""};

// BrixoW.ini [PartsList]: the list settings of the saved-parts screens, each
// key ending in the screen's Mode digit (PartsList[Mode - 1]).
struct PartsListKeys {
    TextKey Columns;
    IntKey TreeWidth;
    BoolKey DispGuide;
    IntKey ClickColumn;
    BoolKey SortAscending;
};
inline constexpr PartsListKeys PartsList[3] = {
    {PartsListColumns1,
     {Store::BrixoWIni, "PartsList", "TreeViewWidth1", 190},
     {Store::BrixoWIni, "PartsList", "DispGuide1", true},
     {Store::BrixoWIni, "PartsList", "FClickColumn1", 1},
     {Store::BrixoWIni, "PartsList", "FSortjun1", true}},
    {PartsListColumns2,
     {Store::BrixoWIni, "PartsList", "TreeViewWidth2", 190},
     {Store::BrixoWIni, "PartsList", "DispGuide2", true},
     {Store::BrixoWIni, "PartsList", "FClickColumn2", 1},
     {Store::BrixoWIni, "PartsList", "FSortjun2", true}},
    {PartsListColumns3,
     {Store::BrixoWIni, "PartsList", "TreeViewWidth3", 190},
     {Store::BrixoWIni, "PartsList", "DispGuide3", true},
     {Store::BrixoWIni, "PartsList", "FClickColumn3", 1},
     {Store::BrixoWIni, "PartsList", "FSortjun3", true}},
};

// BrixoW.ini [PARTSMAN]: the favourite folders, under the keys "1" to CNT;
// CHG 1 shows only the part folder; DEF (from 0) is the one the import and export screen starts with.
inline constexpr const char *kPartsManSection = "PARTSMAN";
inline constexpr IntKey PartsManChg{Store::BrixoWIni, "PARTSMAN", "CHG", 0};
inline constexpr IntKey PartsManCnt{Store::BrixoWIni, "PARTSMAN", "CNT", 0};
inline constexpr IntKey PartsManDef{Store::BrixoWIni, "PARTSMAN", "DEF", 0};

// BrixoW.ini [USER]: the profile texts are stored scrambled, TOKUCD plain.
inline constexpr TextKey UserTokuName{Store::BrixoWIni, "USER", "TokuName", ""};
inline constexpr TextKey UserKoujou{Store::BrixoWIni, "USER", "Koujou", ""};
inline constexpr TextKey UserBukaName{Store::BrixoWIni, "USER", "BukaName", ""};
inline constexpr TextKey UserTantouName{Store::BrixoWIni, "USER", "TantouName", ""};
inline constexpr TextKey UserTel{Store::BrixoWIni, "USER", "TEL", ""};
inline constexpr TextKey UserFax{Store::BrixoWIni, "USER", "FAX", ""};
inline constexpr TextKey UserEMail{Store::BrixoWIni, "USER", "EMail", ""};
inline constexpr TextKey UserTokuCd{Store::BrixoWIni, "USER", "TOKUCD", ""};

// BrixoW.ini [BrixoSetInfo]. The maker-name key is spelled as the company's
// name; a missing key gives an empty name.
inline constexpr IntKey NaviTanKeta{Store::BrixoWIni, "BrixoSetInfo", "NaviTanKeta", 74};
inline constexpr TextKey MakerName{Store::BrixoWIni, "BrixoSetInfo", "株式会社ノヴァリ", ""};
inline constexpr TextKey Kenzu{Store::BrixoWIni, "BrixoSetInfo", "Kenzu", ""};
inline constexpr TextKey Sekkei{Store::BrixoWIni, "BrixoSetInfo", "Sekkei", ""};
inline constexpr TextKey Seizu{Store::BrixoWIni, "BrixoSetInfo", "Seizu", ""};
inline constexpr IntKey OrunOpenNum{Store::BrixoWIni, "BrixoSetInfo", "OrunOpenNum", 3};
inline constexpr IntKey PeltOpenNum{Store::BrixoWIni, "BrixoSetInfo", "PeltOpenNum", 3};

// BrixoW.ini [frmORUN]: the parts design screen's save button was used once.
inline constexpr BoolKey OrunFSaveClick{Store::BrixoWIni, "frmORUN", "FSaveClick", false};
// BrixoW.ini [BrixoGuide]: the navigator's left area and favourites height;
// [frmPartsDisp]: the catalogue page's axes were swapped once.
inline constexpr IntKey GuideFavoriteWidth{Store::BrixoWIni, "BrixoGuide", "tvFavoriteWidth", 220};
inline constexpr IntKey GuideFavoriteHeight{Store::BrixoWIni, "BrixoGuide", "tvFavoHeight", 200};
inline constexpr BoolKey PartsDispChged{Store::BrixoWIni, "frmPartsDisp", "FDispChged", false};
// BrixoW.ini [frmSerchNaviCode]: the similar-product list's column layout.
inline constexpr TextKey SerchNaviCodeColumns{Store::BrixoWIni, "frmSerchNaviCode", "ListViewColInfo1", ""};
// Pagelens.ini [STATUS]: the viewer's window and the folder of its last file.
inline constexpr IntKey PagelensTop{Store::PagelensIni, "STATUS", "top", 0};
inline constexpr IntKey PagelensLeft{Store::PagelensIni, "STATUS", "left", 0};
inline constexpr IntKey PagelensWidth{Store::PagelensIni, "STATUS", "Width", 700};
inline constexpr IntKey PagelensHeight{Store::PagelensIni, "STATUS", "Height", 480};
inline constexpr TextKey PagelensFIniDir{Store::PagelensIni, "STATUS", "FIniDir", ""};
inline constexpr BoolKey PagelensMaximized{Store::PagelensIni, "STATUS", "Maximized", false};
// Kapa1Man.ini: the add-on machining manager's window. Its size has always
// been kept in a section named after BrixoW's top window.
inline constexpr IntKey Kapa1ManTop{Store::Kapa1ManIni, "frmKapa1ManMain", "TOP", 10};
inline constexpr IntKey Kapa1ManLeft{Store::Kapa1ManIni, "frmKapa1ManMain", "Left", 10};
inline constexpr IntKey Kapa1ManWidth{Store::Kapa1ManIni, "frmBrixowMain", "Width", 430};
inline constexpr IntKey Kapa1ManHeight{Store::Kapa1ManIni, "frmBrixowMain", "Height", 320};

// Control.ini [SETTING]
inline constexpr BoolKey DebugMode{Store::ControlIni, "SETTING", "DEBUGMODE", false};
inline constexpr BoolKey UseSsl{Store::ControlIni, "SETTING", "UseSSL", true};
inline constexpr TextKey ServerIp{Store::ControlIni, "SETTING", "IP", nullptr}; // the production host
inline constexpr BoolKey ReadListViewColInfo{Store::ControlIni, "SETTING", "Read_ListViewColInfo", true};
inline constexpr BoolKey ReadErListViewColInfo{Store::ControlIni, "SETTING", "Read_ERListViewColInfo", true};
inline constexpr BoolKey KensakuSetUp{Store::ControlIni, "SETTING", "KensakuSetUp", false};
inline constexpr TextKey InternetCheckUrl1{Store::ControlIni, "SETTING", "InternetCheckUrl1", nullptr}; // the site
inline constexpr TextKey InternetCheckUrl2{Store::ControlIni, "SETTING", "InternetCheckUrl2", nullptr}; // its page
inline constexpr TextKey CaFile{Store::ControlIni, "SETTING", "CAFile", ""};
// Revocation lists (PEM) the updater checks an installer's signer against,
// besides the system store's; empty: none.
inline constexpr TextKey CrlFile{Store::ControlIni, "SETTING", "CRLFile", ""};
// Subject of the publisher whose signature a downloaded installer must carry
// (default: the build's).
inline constexpr TextKey UpdatePublisher{Store::ControlIni, "SETTING", "UpdatePublisher", nullptr};
inline constexpr IntKey ConnectTimeout{Store::ControlIni, "SETTING", "ConnectTimeout", 5000}; // ms
inline constexpr IntKey Timeout{Store::ControlIni, "SETTING", "Timeout", 60000};              // ms
inline constexpr IntKey StartupTimeout{Store::ControlIni, "SETTING", "StartupTimeout", 5000}; // ms
// Customer codes (comma-separated) whose users may open the design screens'
// hidden maintenance tools.
inline constexpr TextKey MaintenanceCustomers{Store::ControlIni, "SETTING", "MenteCustomers", ""};
// The order history's administrator password, in the secret store's
// protected form; none: the administrator mode stays off.
inline constexpr TextKey OrderedGetAdminPW{Store::ControlIni, "SETTING", "OrderedGetAdminPW", ""};

// Browser.ini [URLS]
inline constexpr TextKey UrlVerInfoDat{Store::BrowserIni, "URLS", "URLVerInfoDat", nullptr}; // the production file
inline constexpr TextKey UrlQexWeb{Store::BrowserIni, "URLS", "URLQEXWEB", ""};
inline constexpr TextKey UrlZor{Store::BrowserIni, "URLS", "URLZOR", ""};
inline constexpr TextKey UrlQexWebTop{Store::BrowserIni, "URLS", "URLQEXWEB_TOP", ""};
inline constexpr TextKey UrlZorTop{Store::BrowserIni, "URLS", "URLZOR_TOP", ""};
inline constexpr TextKey UrlRelogin{Store::BrowserIni, "URLS", "URLRELOGIN", ""};
inline constexpr TextKey UrlQexAdmin{Store::BrowserIni, "URLS", "URLQEX_ADMIN", ""};
inline constexpr TextKey UrlZorAdmin{Store::BrowserIni, "URLS", "URLZOR_ADMIN", ""};
inline constexpr TextKey UrlZorRelogin{Store::BrowserIni, "URLS", "URLZOR_RELOGIN", ""};
inline constexpr TextKey UrlZorSignUp{Store::BrowserIni, "URLS", "URLZOR_SIGNUP", ""};
inline constexpr TextKey UrlZorSingleLogin{Store::BrowserIni, "URLS", "URLZOR_SINGLELOGIN", ""};
inline constexpr TextKey NaviHomePath{Store::BrowserIni, "URLS", "NAVIHOMEPATH", ""};
// The maker's hosts (default: the build's; see MakerHosts.h).
inline constexpr TextKey ProductionHost{Store::BrowserIni, "URLS", "PRODUCTION_HOST", nullptr};
inline constexpr TextKey TestSqlHost{Store::BrowserIni, "URLS", "TEST_SQL_HOST", nullptr};
inline constexpr TextKey TestWebHost{Store::BrowserIni, "URLS", "TEST_WEB_HOST", nullptr};
// The add-on machining designer's hosts (production, and test in debug mode;
// default: the build's) and the customer site its messages point to
// (default: the production designer host's top page).
inline constexpr TextKey Kapa1Host{Store::BrowserIni, "URLS", "KAPA1_HOST", nullptr};
inline constexpr TextKey Kapa1TestHost{Store::BrowserIni, "URLS", "KAPA1_TEST_HOST", nullptr};
inline constexpr TextKey UrlCustomerSite{Store::BrowserIni, "URLS", "URL_CUSTOMER_SITE", nullptr};
// The product search page: online (default: its page at the production host)
// and offline (relative to the program folder).
inline constexpr TextKey UrlBrixoKensaku{Store::BrowserIni, "URLS", "URL_BRIXO_KENSAKU", nullptr};
inline constexpr TextKey UrlBrixoKensakuTop{Store::BrowserIni, "URLS", "URL_BRIXO_KENSAKU_TOP", "Doc\\products\\index.html"};
// The ordering addresses the top window takes over at start (default: the
// addresses read before).
inline constexpr TextKey VantaUrlQexWeb{Store::BrowserIni, "URLS", "VANTA_URLQEXWEB", nullptr};
inline constexpr TextKey VantaUrlZor{Store::BrowserIni, "URLS", "VANTA_URLZOR", nullptr};
// The member pages and the catalogue set-up (default: the path beside each
// at the maker's host, see makerUrl).
inline constexpr TextKey UrlIdTouroku{Store::BrowserIni, "URLS", "URL_ID_TOUROKU", nullptr}; // a new EC-service ID
inline constexpr const char *kUrlIdTourokuPath = "/zor/login/regist/index.jsp";
inline constexpr TextKey UrlPwFind{Store::BrowserIni, "URLS", "URL_PW_FIND", nullptr}; // forgotten password
inline constexpr const char *kUrlPwFindPath = "/EcServiceMember/Idpw/Forgot.aspx";
inline constexpr TextKey UrlMyPage{Store::BrowserIni, "URLS", "URL_MYPAGE", nullptr}; // the member's own page
inline constexpr const char *kUrlMyPagePath = "/mypage/";
inline constexpr TextKey UrlFirstCustomer{Store::BrowserIni, "URLS", "URL_FIRST_CUSTOMER", nullptr}; // a new account
inline constexpr const char *kUrlFirstCustomerPath = "/torihiki/index.html";
inline constexpr TextKey UrlPdfCatalog{Store::BrowserIni, "URLS", "URL_PDF_CATALOG", nullptr};
inline constexpr const char *kUrlPdfCatalogPath = "/cp/brixo/Setup_CatalogPDF2011_Ver190219.exe";
// The top menu screen's pages: the product list and the offline news page
// (relative to the program folder) and the maker's news page (default: its
// page at the production host).
inline constexpr TextKey UrlBrixoPartsList{Store::BrowserIni, "URLS", "URL_BRIXO_PARTS_LIST", "doc\\partslist\\index.html"};
inline constexpr TextKey UrlBrixoNews{Store::BrowserIni, "URLS", "URL_BRIXO_NEWS", nullptr};
inline constexpr const char *kUrlBrixoNewsPath = "/brixow/news/index.html";
inline constexpr TextKey UrlBrixoLocal{Store::BrowserIni, "URLS", "URL_BRIXO_LOCAL", "doc\\news\\index.html"};
// The maker's parts site and online manual (default: the path beside each
// at the maker's host).
inline constexpr TextKey UrlPartsSite{Store::BrowserIni, "URLS", "URL_PARTS_SITE", nullptr};
inline constexpr const char *kUrlPartsSitePath = "/novaricp/index2.html";
inline constexpr TextKey UrlManual{Store::BrowserIni, "URLS", "URL_MANUAL", nullptr};
inline constexpr const char *kUrlManualPath = "/brixo_operatingmanual/pageview/pageview.html";
// The maker's guide to asking for a special order (the order pop-up's link).
inline constexpr TextKey UrlTokuchuGuide{Store::BrowserIni, "URLS", "URL_TOKUCHU_GUIDE", nullptr};
inline constexpr const char *kUrlTokuchuGuidePath = "/novaricp/tokuchu/guide.html";
// The three lines of the forgotten-ID box; the second names the support desk
// (default: its name and telephone number below).
inline constexpr TextKey IdMes1{
    Store::BrowserIni, "URLS", "ID_MES1",
    "ログインIDがおわかりにならない場合は、恐れ入りますがこちらまでお電話にてお問合せ下さい。"};
inline constexpr TextKey IdMes2{Store::BrowserIni, "URLS", "ID_MES2", nullptr};
inline constexpr TextKey IdMes3{Store::BrowserIni, "URLS", "ID_MES3",
                                "（お問合せ受付時間 9:00～12:00　13:00～18:00　日曜・年末年始を除く）"};

// Browser.ini [PDF]: documents in the program folder's "pdf".
inline constexpr TextKey TourokuPdf{Store::BrowserIni, "PDF", "TOUROKU_PDF", "Web接続状況別の利用可否.pdf"};
inline constexpr TextKey FindTokuCdPdf{Store::BrowserIni, "PDF", "FINDTOKUCD_PDF", "お客様コードの調べ方.pdf"};
inline constexpr TextKey TourokuFax{Store::BrowserIni, "PDF", "TOUROKU_FAX", "ブリクソクラブ会員登録用紙.pdf"};

// Browser.ini [SUPPORT]: the maker's support desk (default home page: the
// maker's host).
inline constexpr TextKey SupportName{Store::BrowserIni, "SUPPORT", "NAME", "ブリクソサポートデスク"};
inline constexpr TextKey SupportTel{Store::BrowserIni, "SUPPORT", "TEL", "0120-000-000"};
inline constexpr TextKey SupportFax{Store::BrowserIni, "SUPPORT", "FAX", "0120-000-001"};
inline constexpr TextKey SupportMail{Store::BrowserIni, "SUPPORT", "MAIL", "support@brixo.example.jp"};
inline constexpr TextKey SupportHp{Store::BrowserIni, "SUPPORT", "HP", nullptr};

// Registry values below kRegistryKey (user store; the machine store has the
// same values, written by the installer). Missing values read as "".
inline constexpr TextKey RegAdminLevel{Store::Registry, kRegistryKey, "Admin_Level", ""};
inline constexpr TextKey RegSysVersion{Store::Registry, kRegistryKey, "SYS_Version", ""};
inline constexpr TextKey RegExeVersion{Store::Registry, kRegistryKey, "EXE_Version", ""};
inline constexpr TextKey RegInstallPath{Store::Registry, kRegistryKey, "InstallPath", ""};
inline constexpr TextKey RegLoginId{Store::Registry, kRegistryKey, "LoginID", ""};
inline constexpr TextKey RegLoginPw{Store::Registry, kRegistryKey, "LoginPW", ""}; // protected form
inline constexpr TextKey RegZorId{Store::Registry, kRegistryKey, "ZORID", ""};
inline constexpr TextKey RegMc{Store::Registry, kRegistryKey, "MC", ""};
inline constexpr TextKey RegMemberType{Store::Registry, kRegistryKey, "MemberType", ""}; // EC, ZOR or NOHAVE
inline constexpr TextKey RegCstNo{Store::Registry, kRegistryKey, "CST_NO", ""};
inline constexpr TextKey RegCheckDone{Store::Registry, kRegistryKey, "CHECK_DONE", ""}; // "1": usage row sent
inline constexpr BoolKey RegPdfCatalogNotice{Store::Registry, kRegistryKey, "PDF_Catalog_Ver190219", false}; // shown

// The machine's proxy.
inline constexpr IntKey ProxyEnable{Store::SystemRegistry, kInternetSettingsKey, "ProxyEnable", 0};
inline constexpr TextKey ProxyServer{Store::SystemRegistry, kInternetSettingsKey, "ProxyServer", ""};

template <class T> QString section(const Key<T> &key)
{
    return QString::fromUtf8(key.section);
}
template <class T> QString name(const Key<T> &key)
{
    return QString::fromUtf8(key.name);
}

bool read(const platform::IniFile &ini, const BoolKey &key);
int read(const platform::IniFile &ini, const IntKey &key);
// A key without a default of its own takes computed.
QString read(const platform::IniFile &ini, const TextKey &key, const QString &computed = QString());
void write(platform::IniFile &ini, const BoolKey &key, bool value);
void write(platform::IniFile &ini, const IntKey &key, int value);
void write(platform::IniFile &ini, const TextKey &key, const QString &value);

// An address at the maker's host (the build's default host) for a path.
QString makerUrl(const QString &path);
// A Browser.ini address whose default is the path at the maker's host.
QString readUrl(const platform::IniFile &ini, const TextKey &key, const char *path);

} // namespace settings
