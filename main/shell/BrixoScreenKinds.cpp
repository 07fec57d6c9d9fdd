/*
 * Keeps the constant table of job-screen rows and finds a row either by screen id, as a direct
 * index, or by class name, by linear scan. Compile-time checks bind the table's order to
 * TBrixoScreen, which is what lets the id lookup index without searching.
 */
#include "main/shell/BrixoScreenKinds.h"

#include "main/shell/BrixoJobScreens.h"
#include "shared/status/WorkStatus.h"

namespace {

using P = TBrixoToolPopup;
using R = TBrixoOpenRule;
using S = TBrixoScreen;
using Step = TBrixoToolStep;

// Captions of the toolbar items are the pop-ups' own: the control's text
// where it has one, else the control's name.
constexpr TBrixoScreenKind kKinds[] = {
    {S::Orun,
     "TfrmOrun",
     4,
     true,
     &TBrixoOrunScreen::staticMetaObject,
     R::Limited,
     {&TBrixoSetInfo::OrunOpenNum,
      "設計画面の同時オープン数が、制限値を超えています。\r\n不要な画面を閉じてください。現在の設定値を変更しますか？",
      "設計画面の同時オープン数が、最大値（１０）を超えています。\r\nこれ以上画面を開くことは出来ません。"},
     {{{P::Design, 1, "sbtnGoOrun", Step::OrderCode}}}},
    {S::Pelt,
     "TfrmPelt",
     5,
     true,
     &TBrixoDesignScreen::staticMetaObject,
     R::Limited,
     {&TBrixoSetInfo::PeltOpenNum,
      "ブラクソの同時オープン数が、制限値を超えています。\r\n不要な画面を閉じてください。現在の設定値を変更しますか？",
      "ブラクソの同時オープン数が、最大値（１０）を超えています。\r\nこれ以上画面を開くことは出来ません。"},
     {{{P::Kensaku, 5, "tbtnPelt"}, {P::Design, 2, "tbtnPelt"}}}},
    {S::BrixoGuide,
     "TfrmBrixoGuide",
     2,
     true,
     &TBrixoGuideScreen::staticMetaObject,
     R::One,
     {},
     {{{P::Kensaku, 1, "tsbnPartsList", Step::SelectRoot},
       {P::Kensaku, 2, "sbtnFindNavi", Step::NaviCodeSearch},
       {P::Kensaku, 4, "sbtnFindName", Step::NameSearch}}}},
    {S::STDChg,
     "TfrmSTDChg",
     23,
     true,
     &TBrixoCustomForm::staticMetaObject,
     R::One,
     {},
     {{{P::Kensaku, 6, "tbtnRuijiKensaku"}}}},
    {S::ImpExp,
     "TfrmImpExp",
     14,
     true,
     &TBrixoCustomForm::staticMetaObject,
     R::One,
     {},
     {{{P::Mente, 1, "tbtnInpExp"}}}},
    {S::ReDesignKapa1,
     "TfrmReDesignKapa1",
     17,
     true,
     &TBrixoRedesignScreen::staticMetaObject,
     R::One,
     {},
     {{{P::Design, 3, "tbtnReDesign"}}}},
    {S::NaviCalcExp,
     "TfrmNaviCalcExp",
     18,
     true,
     &TBrixoSavedPartsScreen::staticMetaObject,
     R::One,
     {},
     {{{P::Kanri, 1, "tbtnReDesign"}}}},
    {S::EsteOrder,
     "TfrmEsteOrder",
     19,
     true,
     &TBrixoSavedPartsScreen::staticMetaObject,
     R::One,
     {},
     {{{P::Order, 1, "tbtnOrderMan"}}}},
    {S::B1K1Check,
     "TfrmB1K1Check",
     20,
     true,
     &TBrixoCustomForm::staticMetaObject,
     R::One,
     {},
     {{{P::Mente, 3, "設計済み型式確認\r\n（B1・K1型式確認）", Step::Open, "「B1-～」・「K1-～」の型式検索"}}}},
    {S::OrderedGet,
     "TfrmOrderedGet",
     21,
     true,
     &TBrixoCustomForm::staticMetaObject,
     R::One,
     {},
     {{{P::Kanri, 2, "tbtnJisseki"}}}},
    {S::KikakugaiList,
     "TfrmKikakugaiList",
     22,
     true,
     &TBrixoKikakugaiScreen::staticMetaObject,
     R::One,
     {},
     {{{P::Order, 2, "tbtnMitumoriIrai"}}}},
};

// Row index is id minus this; with 11 rows, Orun maps to 0 and KikakugaiList to 10.
constexpr int kFirstJob = static_cast<int>(S::Orun);

// Runs at compile time: returns false at the first row whose id is not the first job id plus the
// row's position.
constexpr bool inEnumOrder()
{
    for (int i = 0; i < static_cast<int>(std::size(kKinds)); ++i)
        if (static_cast<int>(kKinds[i].Id) != kFirstJob + i)
            return false;
    return true;
}
// Stops the build when rows are reordered or an id is skipped.
static_assert(inEnumOrder(), "one row per job screen, in the order of TBrixoScreen");
// With rows in order, this forces the last row to be KikakugaiList, so the 11 rows cover exactly
// Orun through KikakugaiList.
static_assert(kFirstJob + std::size(kKinds) == static_cast<int>(S::KikakugaiList) + 1,
              "every job screen of TBrixoScreen has its row");

} // namespace

// The span views the static table, so it stays valid for the whole program.
std::span<const TBrixoScreenKind> BrixoScreenKinds()
{
    return kKinds;
}

const TBrixoScreenKind *FindScreenKind(TBrixoScreen id)
{
    // Example: Pelt gives index 1, the second row; an id below Orun gives a negative index and
    // nullptr.
    const int index = static_cast<int>(id) - kFirstJob;
    // The upper bound rejects any id past KikakugaiList, whose index would be 11 or more.
    return index >= 0 && index < static_cast<int>(std::size(kKinds)) ? &kKinds[index] : nullptr;
}

const TBrixoScreenKind *GetScreenKind(const QString &className)
{
    // Exact, case-sensitive match of the whole name; the first matching row wins.
    for (const TBrixoScreenKind &kind : kKinds)
        if (className == QLatin1String(kind.ClassName))
            return &kind;
    return nullptr;
}
