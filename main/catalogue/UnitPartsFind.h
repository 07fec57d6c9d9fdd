#pragma once
// The thumbnail finder form "分類表示": the strip of sub-categories over the
// grid of pages. It shows what TPartsFindController tells it and forwards
// its clicks; the navigator docks it in its display.
#include "main/catalogue/PartsFindController.h"

#include <QWidget>

#include <memory>

class THtmlGrid;

class TfrmPartsFind : public QWidget, public TPartsFindView {
    Q_OBJECT
public:
    TfrmPartsFind(QWidget *parent, TPartsFindHost &host, TPartsFindContext context = {});
    ~TfrmPartsFind() override;

    TPartsFindController &Controller() { return *ctrl_; }

    // TPartsFindView
    void ResetGrids(bool withStrip) override;
    int PageGridWidth() const override;
    int ScrollBarHeight() const override;
    void ShowStrip(const TFinderGrid &grid) override;
    void ShowPages(const TFinderGrid &grid) override;
    void FocusPages() override;

    THtmlGrid *sgdTop = nullptr;
    THtmlGrid *sgdDetail = nullptr;

private:
    void showGrid(THtmlGrid *target, const TFinderGrid &grid);

    std::unique_ptr<TPartsFindController> ctrl_;
};
