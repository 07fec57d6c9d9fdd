#pragma once
// Whether the parts page has settled after its start: nothing left to send,
// the answers about its type all in (the last of them redraws the dimension
// inputs, so a key before it would be lost) and the screen waiting for
// nothing.
#include "main/design/UnitOrun.h"
#include "tests/shared/web/WebPageWaits.h"

#include <QWebEngineView>

namespace orunpage {

inline bool settled(TfrmOrun &screen)
{
    QWebEnginePage &page = *screen.OrunBrowser->page();
    return webwaits::evaluate(page, QStringLiteral("typeof Flash === 'undefined' ? '' : String(Flash.pending())")) ==
               QStringLiteral("0") &&
           webwaits::evaluate(page, QStringLiteral("String(Orun.state.navicode !== '' && "
                                                   "Orun.state.shownFor === Orun.state.navicode)")) ==
               QStringLiteral("true") &&
           !screen.Busy() && screen.Controller().Session().HeldCount() == 0;
}

} // namespace orunpage
