#pragma once
// The operations of the parts design screen on the part in hand: the price
// sheet, the drawing view, the DXF file, the add-on machining manager, the
// special-estimate request, the estimate and order screen, reading a saved
// part back into the page, the error report, the settings and the hidden
// maintenance tools. They work on the screen's controller through its public
// interface; what they need of the view beyond the controller's view is
// TOrunOperationsView. Operations whose screen or program this build does not
// have say so through Offered, and the view hides their buttons.
#include <QString>
#include <QStringList>

#include <optional>

class TOrunController;

// What the price window is opened with.
struct TPriceWindowRequest {
    QString Code;         // the order code
    QString InternalCode; // the second code handed to the server: the same order code
    // The materials of the code's type, for the all-materials and the
    // per-material runs; none for the code alone.
    std::optional<QStringList> Materials;
    bool PerMaterialMode = false;
};

// What the operations ask of the screen's view beyond the controller's view.
class TOrunOperationsView {
public:
    virtual ~TOrunOperationsView() = default;

    // A one-line input box; nothing when it was cancelled.
    virtual std::optional<QString> InputBox(const QString &caption, const QString &prompt) = 0;

    // The maintenance tabs ("ログ", "Web連携ログ" and the page sheet) and the
    // tools btnDebugInput, sbtnWeightCalc and sbtnCalcPrice shown or hidden;
    // while they show, btnKikakugai is visible and enabled.
    virtual void ShowMaintenance(bool shown) = 0;

    // The price window, modal; HasPriceWindow false when the program has none.
    virtual bool HasPriceWindow() const = 0;
    virtual void ShowPriceWindow(const TPriceWindowRequest &request) = 0;

    // The log viewer, modal, with the lines of the server log.
    virtual bool HasLogViewer() const = 0;
    virtual void ShowLogViewer(const QStringList &lines) = 0;

    // The settings form on a page, modal; true when it asks for the program
    // to close. HasSettingsForm false when the program has none.
    virtual bool HasSettingsForm() const = 0;
    virtual bool ShowSettingsForm(int page) = 0;
    // Closes the top window, and with it the program.
    virtual void CloseTopWindow() = 0;

    // The top window's member registration.
    virtual void OpenMemberRegistration() = 0;
};
