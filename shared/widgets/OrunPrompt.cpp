/*
 * Asks the drawing request's questions through TBrixoMessageDlg. Ask offers Yes and No, plus a
 * special-estimate button when asked to, and maps the dialog's result to an Answer. Inform shows
 * an OK-only information box.
 */
#include "shared/widgets/OrunPrompt.h"

#include "shared/widgets/BrixoMessageDlg.h"

IUserPrompt::Answer TOrunMessagePrompt::Ask(bool warning, const QString &text, bool offerSpecial)
{
    TMsgDlgButtons buttons = mbYes | mbNo;
    QList<int> kinds{bkYes, bkNo};
    if (offerSpecial) {
        buttons |= mbOK;
        kinds << bkSpecialEstimate;
    }
    TBrixoMessageDlg dlg(owner_, text, warning ? mtWarning : mtConfirmation, buttons, kinds, bkYes);
    switch (dlg.ShowModal()) {
    case drYes: return Answer::Yes;
    case drNo: return Answer::No;
    case drSpecialEstimate: return Answer::SpecialEstimate;
    // Any result other than the three buttons, such as closing the box, gives Closed.
    default: return Answer::Closed;
    }
}

void TOrunMessagePrompt::Inform(const QString &text)
{
    TBrixoMessageDlg dlg(owner_, text, mtInformation, mbOK, {bkOK}, bkOK);
    dlg.ShowModal();
}
