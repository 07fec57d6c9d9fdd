/*
 * Keeps a QTabBar, a QStackedWidget and the registry in step, so that tab index i, registry entry
 * i and the shown form name the same screen. Adding puts the registry entry in before the tab, and
 * removing takes the registry entry out before the tab. This order matters because the tab bar's
 * currentChanged reaches TabSetChange during those calls and reads the registry by index. Drags by
 * the user reach the registry through tabMoved. Close buttons only emit closeRequested with the
 * tab's current index; CloseTab runs the registry's checks, the form's close work and the removal.
 */
#include "main/shell/BrixoTabSet.h"

#include "main/shell/BrixoJobScreens.h"
#include "main/shell/BrixoScreenKinds.h"
#include "shared/text/CommMessages.h"
#include "shared/widgets/BrixoCustomForm.h"

#include <QStackedWidget>
#include <QStyle>
#include <QTabBar>
#include <QToolButton>

TBrixoTabSet::TBrixoTabSet(QTabBar *tabSet, QStackedWidget *frmDisplay, QObject *parent)
    : QObject(parent), tabSet_(tabSet), frmDisplay_(frmDisplay)
{
    tabSet_->setMovable(true);
    connect(tabSet_, &QTabBar::currentChanged, this, &TBrixoTabSet::TabSetChange);
    connect(tabSet_, &QTabBar::tabMoved, this, &TBrixoTabSet::TabSetTabMoved);
}

TBrixoTabSet::~TBrixoTabSet() = default;

void TBrixoTabSet::AddForm(TBrixoCustomForm *Form, const QString &Code)
{
    Q_UNUSED(Code);
    Registry.Append(Form);
    const QString caption = Form->windowTitle();
    // The new entry exists before the tab, so that the change the tab bar
    // signals finds its form.
    const int index = tabSet_->addTab(caption);
    tabSet_->setTabToolTip(index, caption);
    addCloseButton(index);
    // This is the only call with First set to true, so OpenDesignPage runs once per form; the show
    // that Activate triggers passes false.
    ShowForm(Form, true);
    Activate(index);
}

void TBrixoTabSet::ShowForm(TBrixoCustomForm *Form, bool First)
{
    const TBrixoScreenKind *kind = GetScreenKind(Form->ClassName());
    // Kinds missing from the screen table and undocked kinds become top-level windows of their own
    // and stay out of the stacked display.
    if (!kind || !kind->Docked) {
        Form->setWindowFlag(Qt::Window, true);
        Form->show();
        Form->raise();
        return;
    }
    if (frmDisplay_->indexOf(Form) < 0)
        frmDisplay_->addWidget(Form);
    frmDisplay_->setCurrentWidget(Form);
    Form->show();
    if (First)
        if (auto *design = qobject_cast<TBrixoDesignScreen *>(Form))
            design->OpenDesignPage();
}

void TBrixoTabSet::Activate(int index)
{
    if (index < 0 || index >= Count())
        return;
    // setCurrentIndex emits nothing when the index is already current, so the change handler is
    // called directly to show the form and report its caption.
    if (tabSet_->currentIndex() == index)
        TabSetChange(index);
    else
        tabSet_->setCurrentIndex(index);
}

int TBrixoTabSet::ActiveIndex() const
{
    return tabSet_->currentIndex();
}

bool TBrixoTabSet::CloseTab(int index)
{
    // Indexes above 100 are refused, as well as those outside the registry.
    if (index < 0 || index > 100 || index >= Count())
        return false;
    try {
        if (!Registry.ConfirmClose(index))
            return false;
        TBrixoCustomForm *form = FormAt(index);
        // The form's close work runs before its removal; if it throws, the catch shows the error
        // and both the tab and the form remain.
        if (form)
            form->RunCloseWork();
        removeForm(index);
        // The form is deleted only once control returns to the event loop; until then other
        // QPointers to it stay non-null, which is why lookups check for its tab.
        if (form)
            form->deleteLater();
        return true;
    } catch (const std::exception &e) {
        ShowErrorMessage(QString::fromUtf8(e.what()));
        return false;
    }
}

void TBrixoTabSet::CloseAll()
{
    // Set first so that the current-tab changes caused by the removals show nothing and emit no
    // caption.
    Registry.SuppressChange = true;
    // Runs from the last tab down, so each removal does not shift the indexes still to visit; a
    // form whose close work throws is still removed and deleted.
    for (int i = Count() - 1; i >= 0; --i) {
        TBrixoCustomForm *form = FormAt(i);
        try {
            if (form)
                form->RunCloseWork();
        } catch (const std::exception &e) {
            ShowErrorMessage(QString::fromUtf8(e.what()));
        }
        removeForm(i);
        delete form;
    }
}

QString TBrixoTabSet::TabCaption(int index) const
{
    return tabSet_->tabText(index);
}

void TBrixoTabSet::SetTabCaptionAt(int index, const QString &caption)
{
    if (index < 0 || index >= tabSet_->count())
        return;
    tabSet_->setTabText(index, caption);
    tabSet_->setTabToolTip(index, caption);
}

void TBrixoTabSet::TabSetChange(int index)
{
    if (Registry.SuppressChange || index < 0 || index >= Count())
        return;
    if (TBrixoCustomForm *form = FormAt(index))
        ShowForm(form, false);
    // Emitted even when the entry's form is gone, so the window title follows the tab.
    emit activeCaptionChanged(tabSet_->tabText(index));
}

void TBrixoTabSet::TabSetTabMoved(int from, int to)
{
    // Only the registry needs moving, because the stacked display switches by widget and not by
    // index.
    Registry.Move(from, to);
}

void TBrixoTabSet::addCloseButton(int index)
{
    auto *button = new QToolButton(tabSet_);
    button->setAutoRaise(true);
    button->setIcon(button->style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    // Tabs move: the button's tab is looked up when it is clicked.
    connect(button, &QToolButton::clicked, this, [this, button] {
        // Close buttons sit on the left side, so that is the side searched.
        for (int i = 0; i < tabSet_->count(); ++i)
            if (tabSet_->tabButton(i, QTabBar::LeftSide) == button) {
                emit closeRequested(i);
                return;
            }
    });
    tabSet_->setTabButton(index, QTabBar::LeftSide, button);
}

void TBrixoTabSet::removeForm(int index)
{
    TBrixoCustomForm *form = FormAt(index);
    // Registry first: the tab bar signals the change while it removes the tab.
    Registry.RemoveAt(index);
    if (form)
        frmDisplay_->removeWidget(form);
    if (index < tabSet_->count())
        tabSet_->removeTab(index);
}
