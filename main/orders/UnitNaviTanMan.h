#pragma once
// "ナビ短コードFAX依頼": the parts saved offline that wait for a short code,
// in one of three modes (print the FAX requests, enter the codes faxed back,
// correct them). What the controls do is its controller's
// (TNaviTanManController).
#include "main/orders/NaviTanManController.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QStackedWidget;
class QTableWidget;

class TfrmNaviTanMan : public QDialog {
    Q_OBJECT
public:
    explicit TfrmNaviTanMan(QWidget *owner = nullptr, TNaviTanManContext context = {},
                            platform::IniFile *brixoWIni = nullptr);
    ~TfrmNaviTanMan() override;

    // Before the window is shown.
    void SetMode(int mode);
    TNaviTanManController &Controller() { return ctrl_; }

    QTableWidget *PartsListView = nullptr;
    QStackedWidget *PageControl = nullptr;
    QLabel *lbCount1 = nullptr;
    QLabel *lbCount2 = nullptr;
    QPushButton *sbtnPrint = nullptr;
    QPushButton *sbtnSelAll = nullptr;
    QPushButton *sbtnDelete = nullptr;
    QPushButton *sbtnSumi = nullptr;
    QPushButton *sbtnReset = nullptr;
    QPushButton *sbtnClose = nullptr;

    // The list's columns: the request number (with the check box), then the
    // controller's cells Status .. Entry, then the hidden request number.
    static constexpr int kDrawingColumn = 4;
    static constexpr int kEntryColumn = 9;

public slots:
    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void refresh();
    void cellClicked(int row, int column);
    platform::IniFile *ini() const;

    TNaviTanManController ctrl_;
    platform::IniFile *ini_;
    bool filling_ = false;
};
