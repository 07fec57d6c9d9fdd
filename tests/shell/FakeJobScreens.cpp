/*
 * Maps each screen kind to a class name and caption, then builds the matching recording screen for
 * the work window under test. CreateJobScreen lets a test swap the class name a kind reports
 * through wrongClass. It numbers captions per kind through serial_, counts every screen it makes
 * in created, and hands each screen the one shared log. Only the Orun screen keeps the job
 * arguments, and every kind without a case of its own becomes a FakeSingleton.
 */
#include "FakeJobScreens.h"

namespace {

struct KindInfo {
    const char *className;
    const char *caption;
};

// Kinds with no case here, Setting among them, get "TfrmUnknown" and "Unknown".
KindInfo infoOf(TBrixoScreen kind)
{
    switch (kind) {
    case TBrixoScreen::Orun:
        return {"TfrmOrun", "Orun"};
    case TBrixoScreen::Pelt:
        return {"TfrmPelt", "Pelt"};
    case TBrixoScreen::BrixoGuide:
        return {"TfrmBrixoGuide", "Guide"};
    case TBrixoScreen::STDChg:
        return {"TfrmSTDChg", "STDChg"};
    case TBrixoScreen::ImpExp:
        return {"TfrmImpExp", "ImpExp"};
    case TBrixoScreen::ReDesignKapa1:
        return {"TfrmReDesignKapa1", "ReDesign"};
    case TBrixoScreen::NaviCalcExp:
        return {"TfrmNaviCalcExp", "NaviCalc"};
    case TBrixoScreen::EsteOrder:
        return {"TfrmEsteOrder", "EsteOrder"};
    case TBrixoScreen::B1K1Check:
        return {"TfrmB1K1Check", "B1K1"};
    case TBrixoScreen::OrderedGet:
        return {"TfrmOrderedGet", "OrderedGet"};
    case TBrixoScreen::KikakugaiList:
        return {"TfrmKikakugaiList", "Kikakugai"};
    default:
        return {"TfrmUnknown", "Unknown"};
    }
}

} // namespace

TBrixoCustomForm *FakeJobFactory::CreateJobScreen(TBrixoScreen kind, const TBrixoJobArgs &args, QWidget *owner)
{
    const KindInfo info = infoOf(kind);
    const auto wrong = wrongClass.find(kind);
    // A kind listed in wrongClass reports the other class name, so the window's class check can be
    // made to refuse a screen of the right type.
    const QString className = wrong != wrongClass.end() ? wrong->second : QString::fromLatin1(info.className);
    // The pre-increment starts each kind at 1. The first Orun is "Orun1" and the next "Orun2", and
    // the count never goes back down when screens are freed.
    const QString caption = QString::fromLatin1(info.caption) + QString::number(++serial_[kind]);
    ++created;
    switch (kind) {
    case TBrixoScreen::Orun: {
        auto *form = new FakeOrun(className, caption, log_, owner);
        form->args = args;
        return form;
    }
    case TBrixoScreen::Pelt:
        return new FakePelt(className, caption, log_, owner);
    case TBrixoScreen::ReDesignKapa1:
    case TBrixoScreen::NaviCalcExp:
    case TBrixoScreen::EsteOrder:
        return new FakeSavedParts(className, caption, log_, owner);
    case TBrixoScreen::KikakugaiList:
        return new FakeKikakugai(className, caption, log_, owner);
    default:
        return new FakeSingleton(className, caption, log_, owner);
    }
}
