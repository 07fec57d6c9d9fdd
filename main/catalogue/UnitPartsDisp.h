#pragma once
// The catalogue page form: the page title with the photo and drawing choice
// and the axes-swap button, the group strip and the product grid. It shows
// what TPartsDispController tells it and forwards its clicks; the navigator
// holds both.
#include "main/catalogue/PartsDispController.h"

#include <QWidget>

class QLabel;
class QMenu;
class QRadioButton;
class QToolButton;
class TElidedLabel;
class THtmlGrid;

class TfrmPartsDisp : public QWidget, public TPartsDispView {
    Q_OBJECT
public:
    explicit TfrmPartsDisp(QWidget *parent = nullptr);

    // The controller and the navigator it reports to.
    void Attach(TPartsDispController *controller, TPartsDispHost *host);

    // TPartsDispView
    void SetPageTitle(const QString &text) override;
    void ShowGroupStrip(bool visible, const std::vector<TGridCell> &cells) override;
    void ShowMatrix(const TMatrixGrid &grid) override;
    void SetCell(const TGridCell &cell) override;
    void SelectCell(int row, int col) override;
    bool SelectedCell(int &row, int &col) const override;
    void ScrollToTop() override;
    void FocusGrid() override;
    void ShowMessageHint(const QString &text) override;
    void SetDrawingChosen(bool drawing) override;

    TElidedLabel *lbPageName = nullptr;
    QRadioButton *rbtnPhoto = nullptr;
    QRadioButton *rbtnDraw = nullptr;
    QToolButton *sbtnChgXY = nullptr;
    THtmlGrid *sgdTop = nullptr;
    THtmlGrid *sgdDetail = nullptr;
    QMenu *popMenu = nullptr;

private:
    void back();

    TPartsDispController *ctrl_ = nullptr;
    TPartsDispHost *host_ = nullptr;
};
