#pragma once
// The redesign screen "設計変更・追加工カパワン" without its widgets: the part
// of the selected file shown with its codes, names, stamps and materials; its
// drawing information edited and saved; the part reopened in a parts design
// tab; the add-on machining manager started for it; its drawing shown and its
// product name fetched again.
#include "main/saved/FileMenteController.h"

#include <QString>
#include <QStringList>

// The read-only displays of the redesign sheet.
struct TReDesignDisplay {
    QString OrderCode;        // edtSinacd
    QString OrderCodeLength;  // lbSinaKeta
    QString ShortCode;        // edtNavitancd
    QString ShortCodeLength;
    QString NaviCode;         // edtNavicd
    QString PartName;         // edtSinaname
    QString Created;          // lbSaveday, "20yy/mm/dd hh:nn"
    QString Updated;          // lbKousinday
    QString Kapa1;            // lbKapa1: "対象" or "対象外"
    QString FileName;         // lbFileName
    QString Material;         // edtMate
    QString SurfaceValue;     // edtFace
    QString HeatValue;        // edtNetu
    QString SurfaceLabel;     // lbFace, "表面処理：" when the table has none
    QString HeatLabel;        // lbNetu, "熱処理："
    bool operator==(const TReDesignDisplay &) const = default;
};

// The drawing-information edits as their texts.
struct TReDesignFields {
    QString UserPartName; // edtUserSinaname, 60
    QString UserPartCode; // edtUserSinacd, 74
    QString PartNo;       // edtBuban, 4
    QString Quantity;     // edtSuryo, 5 digits, at most 65535
    QString Checker;      // edtKenzu, 10
    QString Designer;     // edtSekkei, 10
    QString Drafter;      // edtSeizu, 10
    QString Company;      // edtShamei, 30
    QString Comment;      // memZuBikou, 200, one line
    QString Weight;       // edtWeight, grams, at most 65535
    bool operator==(const TReDesignFields &) const = default;
};

// The CP932 bytes of the part's fields, the digits of the counts.
struct TReDesignLimits {
    static constexpr int UserPartName = 60;
    static constexpr int UserPartCode = 74;
    static constexpr int PartNo = 4;
    static constexpr int Quantity = 5;
    static constexpr int Checker = 10;
    static constexpr int Designer = 10;
    static constexpr int Drafter = 10;
    static constexpr int Company = 30;
    static constexpr int Comment = 200;
    static constexpr int MaxCount = 65535; // quantity and weight are 16 bits
};

enum class TReDesignCommand {
    ReDesign, // sbtnReDesign " 設計変更" and its menu item
    Kapa1,    // sbtnKapa1 "追加工カパワン" and its menu item "カパワン"
    Preview,  // sbtnPreview "図面表示" and its menu item
    ZuKousin, // sbtnZuKousin "図面情報\r\n　更新！"
    GetName,  // sbtnGetName "..."
};

// What the redesign controller tells its form beyond the base's view.
class TReDesignView {
public:
    virtual ~TReDesignView() = default;
    virtual void ShowDisplay(const TReDesignDisplay &display) = 0;
    virtual TReDesignFields Fields() const = 0;
    virtual void ShowFields(const TReDesignFields &fields) = 0;
    // Editable on white, or read-only on the button face; the label above
    // them says which.
    virtual void SetFieldsEditable(bool editable, const QString &label, bool labelRed) = 0;
    virtual void SetCommandEnabled(TReDesignCommand command, bool enabled) = 0;
    virtual bool CommandEnabled(TReDesignCommand command) const = 0;
    // The add-on commands stay hidden while the program has no Kapa1Man.
    virtual void SetReDesignCommandVisible(TReDesignCommand command, bool visible) = 0;
    // The top window's member registration.
    virtual void OpenMemberRegistration() = 0;
};

// Which commands a selected part offers.
struct TReDesignCommands {
    bool ReDesign = false;
    bool Kapa1 = false;
    bool Preview = false;
    bool operator==(const TReDesignCommands &) const = default;
};
TReDesignCommands ReDesignCommandsOf(const brixo::OrunPartsRecord &part, const QString &caption);

// A design code without its "-(...)" groups, its first "-[...]" and "-{...}"
// groups, its first "PELT-" and every "@" and "$" (the code the add-on
// machining check and manager take).
QString NormalizeDesignCode(const QString &code);

// What the redesign hands the parts design tab for the part file at path.
TOrunHandOver ReDesignHandOver(const brixo::OrunPartsRecord &part, const QString &path);

// The two codes Kapa1Man takes for a part; empty Error when they were made.
struct TKapa1Codes {
    QString First;  // the add-on key
    QString Second; // the catalogue code
    QString Error;  // the message that stops the start
    QString Warning;
};

class TReDesignController : public TFileMenteController {
    Q_OBJECT
public:
    TReDesignController(TFileMenteContext context, TFileMenteView &baseView, TReDesignView &view,
                        TFileMenteWorkLink &work, QObject *parent = nullptr);

    // The file named to LocateFile.
    QString LocatePath;
    // sbtnPreview's Tag: 100 shows the stored drawing, 0 draws the part.
    int PreviewTag = 0;
    // What Kapa1Man is told this program is; 0: this process's id.
    qint64 WindowId = 0;

    TReDesignView &ReView() { return view_; }

    void FormCreate();
    // Selects the part file given by its full path (the command line's).
    void LocateFile(const QString &fileName);

    void ShowPart(const brixo::OrunPartsRecord &part, const QString &fileName);
    void ClearPart();
    // A drawing-information edit changed.
    void FieldEdited();

    void sbtnReDesignClick();
    void sbtnKapa1Click();
    void sbtnPreviewClick();
    void sbtnZuKousinClick();
    void sbtnGetNameClick();
    void lvPartsListDblClick();
    bool Kapa1Offered() const;

    // The add-on machining type of a code ("1", "2" or empty).
    QString GetKapa1Type(const QString &code) const;
    // The codes Kapa1Man is started with for the part (RunCheck through the
    // drawing driver for parts of system version 285 or older).
    TKapa1Codes Kapa1Codes(brixo::OrunPartsRecord &part);

protected:
    void RowSelected(int row, bool loaded) override;
    void NoRowSelected() override;

private:
    void setCommands(const TReDesignCommands &commands);
    brixo::TOrunParts &part();

    TReDesignView &view_;
    TReDesignDisplay shown_;
};
