#pragma once
// The association tool's window: a small tool window on top of the others
// with one status line and a close button that opens when the work is done.
#include "companions/brixomente/BrixoMenteController.h"

#include <QWidget>

#include <memory>

namespace Ui {
class TfrmBrixoMente;
}

class TfrmBrixoMente : public QWidget, private TBrixoMenteView {
    Q_OBJECT
public:
    explicit TfrmBrixoMente(TBrixoMenteContext context, QWidget *parent = nullptr);
    ~TfrmBrixoMente() override;

    // The command line, program first; false: the program ends at once.
    bool FormCreate(const QStringList &arguments);
    TBrixoMenteController &Controller() { return controller_; }
    void btnCloseClick();

signals:
    void closed();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // TBrixoMenteView
    void SetStatus(const QString &text) override;
    void Repaint() override;
    void EnableClose() override;
    void CloseForm() override;

    std::unique_ptr<Ui::TfrmBrixoMente> ui_;
    TBrixoMenteController controller_;
};
