/*
 * Creates the job screens from each kind's row and picks the class by the Qt interface that row
 * names, so the work window's class and interface checks meet what a real screen gives. Tests can
 * change this: wrongClass changes the class name a screen claims, plain gives a screen without its
 * row's interface, and a kind with no row yields null.
 */
#include "tests/main/shell/FakeJobScreens.h"

#include "main/shell/BrixoScreenKinds.h"

namespace {

// Compares meta-objects by address, so only the exact interface named in the row matches, not a
// class derived from it.
template <class Interface> bool is(const TBrixoScreenKind &kind)
{
    return kind.Interface == &Interface::staticMetaObject;
}

} // namespace

TBrixoCustomForm *FakeJobFactory::CreateJobScreen(TBrixoScreen kind, const TBrixoOpenRequest &request, QWidget *owner)
{
    const TBrixoScreenKind *row = FindScreenKind(kind);
    if (!row)
        return nullptr;
    const auto wrong = wrongClass.find(kind);
    const QString className = wrong != wrongClass.end() ? wrong->second : row->Name();
    // Drops the first four characters of the row's name and numbers by kind, so the second Orun is
    // Orun2; a screen later refused still uses up its number.
    const QString caption = row->Name().mid(4) + QString::number(++serial_[kind]);
    // Counts every screen made, including those the work window refuses and frees.
    ++created;
    if (plain.count(kind))
        return new FakeSingleton(className, caption, log_, owner);
    if (is<TBrixoOrunScreen>(*row)) {
        auto *form = new FakeOrun(className, caption, log_, owner);
        form->request = request;
        return form;
    }
    if (is<TBrixoDesignScreen>(*row))
        return new FakePelt(className, caption, log_, owner);
    if (is<TBrixoGuideScreen>(*row))
        return new FakeGuide(className, caption, log_, owner);
    if (is<TBrixoRedesignScreen>(*row))
        return new FakeRedesign(className, caption, log_, owner);
    if (is<TBrixoSavedPartsScreen>(*row))
        return new FakeSavedParts(className, caption, log_, owner);
    if (is<TBrixoKikakugaiScreen>(*row))
        return new FakeKikakugai(className, caption, log_, owner);
    return new FakeSingleton(className, caption, log_, owner);
}
